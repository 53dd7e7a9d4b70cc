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
window_layout
# Click into the window on the empty background.
xdotool mousemove --window "$win" "$((WIDTH / 2))" "$((HEIGHT * 3 / 4))" click 1

px() { echo $((X + $(design_wx "$1"))); }
py() { echo $((Y + $(design_wy "$1"))); }
rgb_at() { convert "$shot" -format "%[fx:int(255*p{$1,$2}.r+.5)],%[fx:int(255*p{$1,$2}.g+.5)],%[fx:int(255*p{$1,$2}.b+.5)]" info:; }

# The first scene on one screenshot: the background at design (20, 700) and,
# in the title box (580 x 70 from design (110, 1235)), white and the title
# colour. The window shows before its first frame is drawn, so screenshots
# are taken until one has both or XVFB_WAIT seconds have passed.
cx=$(px 110); cy=$(py 1235); cw=$(awk -v s="$S" 'BEGIN { printf "%d", 580 * s }'); ch=$(awk -v s="$S" 'BEGIN { printf "%d", 70 * s }')
first_scene_shown() {
  import -window root "$shot"
  bg=$(rgb_at "$(px 20)" "$(py 700)")
  convert "$shot" -crop "${cw}x${ch}+${cx}+${cy}" +repage -depth 8 txt:- | tail -n +2 |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' >"$work/box.txt"
  white=$(awk '$1>=253 && $2>=253 && $3>=253' "$work/box.txt" | wc -l)
  dark=$(awk '$1>=64 && $1<=68 && $2<=2 && $3<=2' "$work/box.txt" | wc -l)
  rgb_near "$bg" 220 237 200 2 && [ "$white" -gt 0 ] && [ "$dark" -gt 0 ]
}
wait_until "$XVFB_WAIT" first_scene_shown

fail=0
if rgb_near "$bg" 220 237 200 2; then echo "ok: design (20, 700) shows $bg"
else echo "FAIL: design (20, 700) shows $bg, expected 220,237,200"; fail=1; fi
if [ "$white" -gt 0 ] && [ "$dark" -gt 0 ]; then echo "ok: title box has $white white and $dark title-coloured pixels"
else echo "FAIL: title box has $white white and $dark (66, 0, 0) pixels"; fail=1; fi

# Xvfb has no direct rendering, so OpenGL would run on the processor: the
# window is drawn without any GL library loaded.
gl=$(grep -oE '/[^ ]*(libGL|libEGL|libGLX|libLLVM|_dri\.so)[^ ]*' "/proc/$gpid/maps" 2>/dev/null | sort -u)
if [ -z "$gl" ]; then echo "ok: no OpenGL library loaded"
else echo "FAIL: OpenGL libraries loaded on Xvfb:"; echo "$gl"; fail=1; fi

if ! kill -0 "$gpid" 2>/dev/null; then echo "FAIL: the game ended"; cat "$work/game.log"; fail=1; fi
# A normal run prints nothing (no web or analytics lines on the console).
if [ -s "$work/game.log" ]; then echo "FAIL: the game printed:"; cat "$work/game.log"; fail=1
else echo "ok: the console stayed quiet"; fi
exit $fail
