#!/usr/bin/env bash
# The real game in a window on Xvfb started with --puzzle: the puzzle shows
# as it is written, its first nine characters along the top row of the board
# and its last nine along the bottom, read off a screenshot (which cells of
# those rows hold a digit); Ctrl+C then puts the same text on the clipboard.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are not installed.
set -u
GAME="$1"
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/velvane-puzzle-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
puzzle="53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79"
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" --ads none --puzzle "$puzzle" || exit 1
window_layout
# The puzzle screen after its flip: the grey corner of the board's top-left box.
expect_screen "the puzzle screen: the board's grey top-left box" 20 1255 224 224 224 || exit 1

# Which cells of a board row (0 the top) hold a digit: "x" for one, "."
# for none, by the dark share of a box around each cell's centre.
cell=86.667
row_seen() {
  local r="$1" c out="" x y w h dark
  w=$(awk -v s="$S" 'BEGIN { printf "%d", 40 * s }'); h=$(awk -v s="$S" 'BEGIN { printf "%d", 50 * s }')
  for c in 0 1 2 3 4 5 6 7 8; do
    x=$((X + $(design_wx "$(awk -v c="$c" -v k="$cell" 'BEGIN { print 10 + k * c + k / 2 - 20 }')")))
    y=$((Y + $(design_wy "$(awk -v r="$r" -v k="$cell" 'BEGIN { print 490 + k * (9 - r) - k / 2 + 25 }')")))
    dark=$(convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -threshold 40% -format "%[fx:1-mean]" info:)
    if awk -v d="$dark" 'BEGIN { exit !(d > 0.08) }'; then out+="x"; else out+="."; fi
  done
  echo "$out"
}
pattern() { sed 's/[1-9]/x/g' <<<"$1"; }
import -window root "$shot"
top=$(row_seen 0); bottom=$(row_seen 8)
[ "$top" = "$(pattern "${puzzle:0:9}")" ] || fail "top row shows $top, the puzzle's first nine are ${puzzle:0:9}"
[ "$bottom" = "$(pattern "${puzzle:72:9}")" ] || fail "bottom row shows $bottom, the puzzle's last nine are ${puzzle:72:9}"
echo "ok: top row $top, bottom row $bottom"

# Ctrl+C hands other programs the text that came in (read back through Tk,
# when python3 has it).
python3 -c 'import tkinter' 2>/dev/null || { echo "ok (the clipboard not read: no tkinter)"; exit 0; }
clipboard() { python3 -c 'import tkinter; r = tkinter.Tk(); r.withdraw(); print(r.clipboard_get())' 2>/dev/null; }
copied() { [ "$(clipboard)" = "$puzzle" ]; }
window_focus || exit 1
xdotool key --window "$win" ctrl+c
wait_until "$XVFB_WAIT" copied || fail "Ctrl+C put '$(clipboard)' on the clipboard, not $puzzle"
echo "ok: Ctrl+C gives back $puzzle"
