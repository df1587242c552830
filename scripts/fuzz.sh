#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ into ./build-fuzz (clang, with the address
# and undefined-behaviour sanitizers) and runs each for SECONDS (default 60) on
# a working copy of its seeds.
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (no TARGET: every one)
# Prints per target the executions, executions per second and coverage; exits
# non-zero on any crash, leak, timeout or sanitizer report, the input that
# caused it left in build-fuzz/findings/<target>/ and the log in build-fuzz/logs/.
# FUZZ_KEEP_CORPUS=1 goes on from the working corpus of an earlier run.
# FUZZ_RUNS=N also stops a target after N executions (the long runs: SECONDS
# 3600 and FUZZ_RUNS 10000000, whichever comes first).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if [ $# -gt 0 ]; then shift; fi
case "$seconds" in
  '' | *[!0-9]*)
    echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
    exit 2
    ;;
esac
if ! command -v clang++ > /dev/null; then
  echo "scripts/fuzz.sh needs clang++ and its libFuzzer (scripts/install-deps.sh installs them)." >&2
  exit 2
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORREL_FUZZ=ON -DQUORREL_BUILD_TESTS=OFF > /dev/null
cmake --build build-fuzz --target fuzzers --parallel "${FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# Seeds made at run time: the shipped style files and the picture corpus of the
# image header tests (its small files), when ImageMagick is there to make it.
extra_seeds() {
  local target="$1" into="$2"
  case "$target" in
    style_fuzzer) cp templates/css/jas_*-col.css "$into"/ ;;
    image_header_fuzzer | glyphon_input_fuzzer)
      if command -v convert > /dev/null; then
        local pictures=build-fuzz/picture-corpus
        [ -d "$pictures" ] || sh tests/data/make_image_corpus.sh "$pictures" > /dev/null 2>&1 || true
        find "$pictures" -type f -size -64k -exec cp {} "$into"/ \; 2> /dev/null || true
      fi
      ;;
  esac
}

# the targets write their input to a file for every run: in memory when possible
if [ -z "${FUZZ_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then FUZZ_TMPDIR=/dev/shm; fi
export TMPDIR="${FUZZ_TMPDIR:-${TMPDIR:-/tmp}}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
failed=()
printf '%-22s %12s %8s %10s %8s  %s\n' target executions exec/s coverage features result
for t in "${targets[@]}"; do
  program=build-fuzz/fuzzers/$t
  if [ ! -x "$program" ] || [ ! -d "fuzz/corpus/$t" ]; then
    echo "no fuzz target $t" >&2
    failed+=("$t")
    continue
  fi
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  log=build-fuzz/logs/$t.log
  if [ "${FUZZ_KEEP_CORPUS:-0}" != 1 ] || [ ! -d "$work" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    cp "fuzz/corpus/$t"/* "$work"/
    extra_seeds "$t" "$work"
  fi
  rm -rf "$findings"
  mkdir -p "$findings" build-fuzz/logs
  rc=0
  runs_limit=()
  if [ -n "${FUZZ_RUNS:-}" ]; then runs_limit=(-runs="$FUZZ_RUNS"); fi
  "$program" -max_total_time="$seconds" "${runs_limit[@]}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" > "$log" 2>&1 || rc=$?
  stat() { grep -m1 "^stat::$1:" "$log" | awk '{print $2}'; }
  runs=$(stat number_of_executed_units)
  speed=$(stat average_exec_per_sec)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  result=ok
  if [ "$rc" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
    result="FAILED (exit $rc): see $log"
    failed+=("$t")
  fi
  printf '%-22s %12s %8s %10s %8s  %s\n' "$t" "${runs:-?}" "${speed:-?}" \
    "$(echo "$cov" | awk '{print $2}')" "$(echo "$cov" | awk '{print $4}')" "$result"
  if [ "$result" != ok ]; then
    grep -E 'ERROR: |runtime error|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
echo "Every target ran ${seconds} s without a finding."
