#!/usr/bin/env bash
# Configures and builds the suite into ./build.
# QUORREL_WERROR=ON (set by CI, implied by CI=true) treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/werror.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${WERROR_ARGS[@]}"
cmake --build build --parallel "$(nproc)"
