#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers into ./build-asan
# and runs every test there. QUORREL_WERROR=ON (implied by CI=true) treats
# warnings as errors here too: the sanitizer build is warning-free as well.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/werror.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORREL_SANITIZE=ON "${WERROR_ARGS[@]}"
cmake --build build-asan --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd build-asan
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
