#!/bin/sh
# Builds a corpus of picture files from what installed packages provide:
# ImageMagick's built-in pictures, converted into every header variant the
# image header reader must know. usage: make_image_corpus.sh FOLDER
set -e
out="$1"
mkdir -p "$out"
cd "$out"
c() { convert "$@"; }

# PNG: every colour type, bit depths, interlaced
c rose: -colorspace gray -depth 8 png_gray8.png
c rose: -colorspace gray -depth 16 png_gray16.png
c rose: -depth 8 -define png:color-type=2 png_rgb8.png
c rose: -depth 16 png_rgb16.png
c rose: -colors 16 png8:png_palette.png
c logo: -colors 4 -define png:bit-depth=2 png8:png_palette2.png
c rose: -colorspace gray -alpha set -define png:color-type=4 png_grayalpha.png
c rose: -alpha set -define png:color-type=6 png_rgba8.png
c rose: -alpha set -depth 16 -define png:color-type=6 png_rgba16.png
c logo: -interlace PNG png_interlaced.png

# GIF 87a and 89a
c rose: -colors 64 gif_89a.gif
c wizard: -resize 50% gif_wizard.gif
c logo: -resize 25% -colors 8 GIF87:gif_87a.gif

# BMP: versions 2, 3 and 4 headers, bottom-up
c rose: bmp2:bmp_v2.bmp
c rose: bmp3:bmp_v3.bmp
c rose: -alpha set bmp:bmp_v4_alpha.bmp
c logo: -resize 30% -colors 16 bmp3:bmp_palette.bmp

# JPEG: baseline, progressive, grey, CMYK, large
c rose: -quality 85 jpg_baseline.jpg
c logo: -interlace plane -quality 80 jpg_progressive.jpg
c wizard: -colorspace gray jpg_gray.jpg
c rose: -colorspace cmyk jpg_cmyk.jpg
c logo: -resize 400% -quality 60 jpg_large.jpg
c granite: -sampling-factor 2x2 jpg_subsampled.jpg

# TIFF, plain and with JPEG compression (not one of the four kinds)
c rose: tif_plain.tif
c rose: -compress jpeg tif_jpeg.tif

# damaged: empty and cut short
: > empty.jpg
head -c 200 jpg_large.jpg > truncated.jpg
head -c 20 png_rgb8.png > truncated.png

# and pictures that other installed packages ship, as they are
n=0
for f in $(find /usr/share/pixmaps /usr/share/icons /usr/share/doc /usr/lib/python3/dist-packages \
             \( -iname '*.png' -o -iname '*.gif' -o -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.bmp' \) \
             -size +1k 2>/dev/null | sort | head -60); do
  n=$((n + 1))
  cp "$f" "shipped_${n}_$(basename "$f")"
done
