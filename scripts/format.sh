#!/usr/bin/env bash
# Formats every tracked *.cpp and *.h file in place with the committed .clang-format
# (what scripts/check-format.sh checks).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format-files.sh
find_clang_format
list_sources
"$CLANG_FORMAT" -i --style=file "${SOURCES[@]}"
echo "format: formatted ${#SOURCES[@]} files with $("$CLANG_FORMAT" --version)."
