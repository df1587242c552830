# shellcheck shell=bash
# Sourced by check-format.sh and format.sh: finds clang-format and lists the
# C++ files git tracks. Run from the top of the tree.

# Debian 12's clang-format is version 14, the one CI checks with; other versions
# may lay the same code out differently. CLANG_FORMAT picks another binary.
find_clang_format() {
  CLANG_FORMAT="${CLANG_FORMAT:-}"
  if [ -z "$CLANG_FORMAT" ]; then
    for candidate in clang-format-14 clang-format; do
      if command -v "$candidate" > /dev/null; then CLANG_FORMAT="$candidate"; break; fi
    done
  fi
  if [ -z "$CLANG_FORMAT" ] || ! command -v "$CLANG_FORMAT" > /dev/null; then
    echo "clang-format not found; install it (bash scripts/install-deps.sh)." >&2
    exit 2
  fi
  local version
  version="$("$CLANG_FORMAT" --version)"
  if ! [[ "$version" =~ version\ 14\. ]]; then
    echo "warning: $version is not clang-format 14, the version CI checks with." >&2
  fi
}

# Fills the array SOURCES with the tracked *.cpp and *.h files that exist.
list_sources() {
  local listing
  if ! listing="$(git -c core.quotePath=off ls-files -- '*.cpp' '*.h')"; then
    echo "git ls-files failed: is this a git checkout?" >&2
    exit 2
  fi
  SOURCES=()
  local f
  while IFS= read -r f; do
    if [ -n "$f" ] && [ -f "$f" ]; then SOURCES+=("$f"); fi
  done <<< "$listing"
  if [ ${#SOURCES[@]} -eq 0 ]; then
    echo "no tracked *.cpp or *.h files found." >&2
    exit 2
  fi
}
