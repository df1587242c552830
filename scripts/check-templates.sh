#!/usr/bin/env bash
# Regenerates the generated files of templates/css (style files, gradient pictures
# and their page) into a temporary folder with templates/tools/make_templates.py
# and compares them byte for byte with the committed files.
# Exit status: 0 the same, 1 differences (listed), 2 could not run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's python3: the python3 on PATH may be a build without Debian's modules
PYTHON=/usr/bin/python3
GENERATOR=templates/tools/make_templates.py
COMMITTED=templates/css

if ! "$PYTHON" -c 'import PIL' 2>/dev/null; then
  echo "check-templates: $PYTHON cannot import PIL; install python3-pil (bash scripts/install-deps.sh)." >&2
  exit 2
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

if ! "$PYTHON" "$GENERATOR" "$out"; then
  echo "check-templates: $GENERATOR failed." >&2
  exit 2
fi

generated=0
problems=()
text_diffs=()
for path in "$out"/*; do
  [ -f "$path" ] || continue
  name="$(basename "$path")"
  generated=$((generated + 1))
  if [ ! -f "$COMMITTED/$name" ]; then
    problems+=("$COMMITTED/$name: generated, but missing from $COMMITTED")
  elif ! cmp -s "$path" "$COMMITTED/$name"; then
    first="$(cmp "$COMMITTED/$name" "$path" 2>&1 || true)"
    if [[ "$first" == *differ:* ]]; then first="first difference at ${first##*differ: }"; else first="one ends early"; fi
    problems+=("$COMMITTED/$name: differs ($(stat -c %s "$COMMITTED/$name") bytes committed, $(stat -c %s "$path") generated; $first)")
    case "$name" in
      *.css | *.htm) text_diffs+=("$name") ;;
    esac
  fi
done

if [ "$generated" -eq 0 ]; then
  echo "check-templates: $GENERATOR wrote nothing." >&2
  exit 2
fi

if [ ${#problems[@]} -ne 0 ]; then
  echo "check-templates: ${#problems[@]} of $generated generated template files differ from the committed ones:" >&2
  printf '  %s\n' "${problems[@]}" >&2
  for name in "${text_diffs[@]}"; do
    diff -u --label "committed/$name" --label "generated/$name" "$COMMITTED/$name" "$out/$name" | head -n 40 >&2 || true
  done
  pil="$("$PYTHON" -c 'from PIL import __version__, features; print(__version__, "with libjpeg-turbo", features.version("libjpeg_turbo"))' 2>/dev/null || echo unknown)"
  echo "Generated with Pillow $pil. If the change is meant, regenerate and commit:" >&2
  echo "  $PYTHON $GENERATOR" >&2
  exit 1
fi
echo "check-templates: all $generated generated template files match the committed ones."
