#!/usr/bin/env bash
# Draws the desktop icons into content/desktop/: the 256-point PNG with
# ImageMagick's own drawing (the same picture as the hand-written SVG beside
# it, which is the scalable icon), then 128 and 48 from it.
#   bash tools/content/make_icons.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/content/desktop"
font="$root/content/fonts/LiberationSans-Bold.ttf"
big="$out/com.example.VelvaneSudoku-256.png"
convert -size 256x256 xc:none \
  -fill '#00b894' -draw 'roundrectangle 8,8 247,247 40,40' \
  -fill '#ffffff' -draw 'roundrectangle 40,40 215,215 8,8' \
  -fill '#e0e0e0' -draw 'rectangle 99,40 157,98' -draw 'rectangle 40,99 98,157' \
  -draw 'rectangle 158,99 215,157' -draw 'rectangle 99,158 157,215' \
  -fill none -stroke '#212121' -strokewidth 5 -draw 'roundrectangle 40,40 215,215 8,8' \
  -draw 'line 98.7,40 98.7,216' -draw 'line 157.3,40 157.3,216' \
  -draw 'line 40,98.7 216,98.7' -draw 'line 40,157.3 216,157.3' \
  -stroke none -font "$font" -pointsize 46 -fill '#212121' \
  -draw 'text 56,86 "5"' -draw 'text 174,86 "3"' -draw 'text 56,203 "9"' -draw 'text 174,203 "1"' \
  -fill '#1e88e5' -draw 'text 115,144 "7"' \
  "$big"
for s in 128 48; do convert "$big" -resize ${s}x${s} "$out/com.example.VelvaneSudoku-$s.png"; done
