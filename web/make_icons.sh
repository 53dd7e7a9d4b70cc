#!/usr/bin/env bash
# Draws the home-screen icons web/icons/icon-{192,512}.png and their maskable
# forms icon-maskable-{192,512}.png (committed):
# a 3 x 3 block of a Sudoku board with a few digits on the top screen's green.
# Needs ImageMagick. Run from the source root: bash web/make_icons.sh
set -euo pipefail
font=content/fonts/LiberationSans-Bold.ttf
out=web/icons
mkdir -p "$out"
args=(-size 512x512 xc:'#dcedc8' -fill white -stroke '#420000' -strokewidth 10
      -draw 'roundrectangle 86,86 426,426 24,24' -strokewidth 4
      -draw 'line 199,86 199,426' -draw 'line 312,86 312,426'
      -draw 'line 86,199 426,199' -draw 'line 86,312 426,312'
      -stroke none -fill '#420000' -font "$font" -pointsize 92 -gravity northwest)
digits=("1 110 96" "5 336 96" "9 223 209" "3 110 322" "7 336 322")
for d in "${digits[@]}"; do
  set -- $d
  args+=(-draw "text $2,$3 '$1'")
done
convert "${args[@]}" "$out/icon-512.png"
convert "$out/icon-512.png" -resize 192x192 "$out/icon-192.png"
# The maskable icons: the same drawing at 70 %, on the green to the edges, so
# that the board stays inside the safe circle (80 % across) whatever mask the
# launcher cuts.
convert "$out/icon-512.png" -resize 70% -gravity center -background '#dcedc8' -extent 512x512 \
        "$out/icon-maskable-512.png"
convert "$out/icon-maskable-512.png" -resize 192x192 "$out/icon-maskable-192.png"
