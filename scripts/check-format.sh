#!/usr/bin/env bash
# Checks every tracked *.cpp and *.h file against the committed .clang-format.
# Exit status: 0 all formatted, 1 files to format (listed), 2 could not run.
# bash scripts/format.sh formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format-files.sh
find_clang_format
list_sources

unformatted=()
for f in "${SOURCES[@]}"; do
  if ! report="$("$CLANG_FORMAT" --dry-run --Werror --style=file "$f" 2>&1)"; then
    if [[ "$report" == *clang-format-violations* ]]; then
      unformatted+=("$f")
    else
      # a broken .clang-format or an unreadable file, not a layout question
      echo "check-format: clang-format could not check $f:" >&2
      echo "$report" >&2
      exit 2
    fi
  fi
done

if [ ${#unformatted[@]} -ne 0 ]; then
  echo "check-format: ${#unformatted[@]} of ${#SOURCES[@]} files are not formatted with .clang-format ($("$CLANG_FORMAT" --version)):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "Format them with: bash scripts/format.sh" >&2
  exit 1
fi
echo "check-format: all ${#SOURCES[@]} files are formatted."
