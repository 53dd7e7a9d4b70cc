#!/usr/bin/env bash
# Starts the real game in a window on a private Xvfb display, clicks into it,
# takes a screenshot and checks the first scene's colours where the design
# says they are: design point (20, 700) is the background (220, 237, 200),
# and the title box holds white and the title colour (66, 0, 0).
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -u
GAME="$1"
for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed; the window test needs Xvfb, xdotool and ImageMagick"
    exit 77
  fi
done

work=$(mktemp -d /tmp/velvane-xvfb-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" || exit 1
eval "$(xdotool getwindowgeometry --shell "$win")"   # X Y WIDTH HEIGHT
# Click into the window on the empty background, let it draw a few frames.
xdotool mousemove --window "$win" $((WIDTH / 2)) $((HEIGHT * 3 / 4)) click 1
sleep 0.5
import -window root "$work/shot.png"

# Where a design point lands: the whole 800 x 1400 area at one scale, centred.
read -r S OX OY <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 800; if (h / 1400 < s) s = h / 1400; printf "%f %f %f", s, (w - 800 * s) / 2, (h - 1400 * s) / 2 }')"
px() { awk -v x="$1" -v s="$S" -v o="$OX" -v X="$X" 'BEGIN { printf "%d", X + o + x * s }'; }
py() { awk -v y="$1" -v s="$S" -v o="$OY" -v Y="$Y" 'BEGIN { printf "%d", Y + o + (1400 - y) * s }'; }

rgb_at() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r+.5)],%[fx:int(255*p{$1,$2}.g+.5)],%[fx:int(255*p{$1,$2}.b+.5)]" info:; }
near() { # near "r,g,b" R G B
  awk -F, -v R="$2" -v G="$3" -v B="$4" '{ d1=$1-R; d2=$2-G; d3=$3-B; if (d1<0)d1=-d1; if (d2<0)d2=-d2; if (d3<0)d3=-d3;
    exit !(d1<=2 && d2<=2 && d3<=2) }' <<<"$1"
}

fail=0
bg=$(rgb_at "$(px 20)" "$(py 700)")
if near "$bg" 220 237 200; then echo "ok: design (20, 700) shows $bg"
else echo "FAIL: design (20, 700) shows $bg, expected 220,237,200"; fail=1; fi

# The title box: 600 wide around x = 400, around y = 1200.
cx=$(px 110); cy=$(py 1235); cw=$(awk -v s="$S" 'BEGIN { printf "%d", 580 * s }'); ch=$(awk -v s="$S" 'BEGIN { printf "%d", 70 * s }')
convert "$work/shot.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -depth 8 txt:- | tail -n +2 |
  sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' >"$work/box.txt"
white=$(awk '$1>=253 && $2>=253 && $3>=253' "$work/box.txt" | wc -l)
dark=$(awk '$1>=64 && $1<=68 && $2<=2 && $3<=2' "$work/box.txt" | wc -l)
if [ "$white" -gt 0 ] && [ "$dark" -gt 0 ]; then echo "ok: title box has $white white and $dark title-coloured pixels"
else echo "FAIL: title box has $white white and $dark (66, 0, 0) pixels"; fail=1; fi

if ! kill -0 "$gpid" 2>/dev/null; then echo "FAIL: the game ended"; cat "$work/game.log"; fail=1; fi
# A normal run prints nothing (no web or analytics lines on the console).
if [ -s "$work/game.log" ]; then echo "FAIL: the game printed:"; cat "$work/game.log"; fail=1
else echo "ok: the console stayed quiet"; fi
exit $fail
