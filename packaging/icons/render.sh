#!/usr/bin/env bash
# Renders the PNG sizes of the icons from their SVGs (rsvg-convert, Debian
# librsvg2-bin). Run it after changing an SVG and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/${svg%.svg}.png"
  done
done
