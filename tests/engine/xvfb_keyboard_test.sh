#!/usr/bin/env bash
# The real game in a window on Xvfb, played with the keyboard alone: from the
# top screen Tab and Return reach "Pack Questions", the first pack and its
# first question; the arrows and the digit keys fill in the solution; the
# store then counts the solve. Then the window is moved and resized, the game
# ends (SIGTERM, as a desktop session ends it) and a second start puts the
# window back where it was.
# Each key waits for its screen to have finished arriving (the game drops
# input during a scene transition), read off screenshots at points that only
# the finished screen colours.
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or python3 are not installed.
set -u
GAME="$1"
ENGINE="$2"
CONTENT="$3"
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/velvane-keys-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" || exit 1
window_layout
expect_screen "top screen" 200 1340 220 237 200 || exit 1
window_focus || exit 1
press() { xdotool key --delay 40 "$@"; }
tabs() { for _ in $(seq 1 "$1"); do press Tab; done; }

tabs 9; press Return
expect_screen "Pack Questions: its title bar's left end" 4 1340 0 184 148 || exit 1
tabs 3; press Return
expect_screen "BeginnerPack-1: the current page's orange dot" 200 210 253 161 38 || exit 1
tabs 5; press Return
# Question 1 after the flip: the grey top-left box at the board's left edge.
expect_screen "question 1: the board's grey top-left box" 20 1255 224 224 224 || exit 1

puzzle=$(head -n1 "$CONTENT/bank/BeginnerPack1.txt" | cut -c1-81)
solution=$("$ENGINE" unique "$puzzle" | awk '{ print $3 }')
[ ${#solution} -eq 81 ] || fail "no solution for $puzzle"
# One xdotool call with every key: Up shows the cursor in the centre (cell
# 40), then each blank is reached by arrows and typed.
keys=(Up)
at=40
for i in $(seq 0 80); do
  c=${puzzle:$i:1}
  [ "$c" != "." ] && continue
  for _ in $(seq $((at % 9)) $((i % 9 - 1))); do keys+=(Right); done
  for _ in $(seq $((i % 9)) $((at % 9 - 1))); do keys+=(Left); done
  for _ in $(seq $((at / 9)) $((i / 9 - 1))); do keys+=(Up); done
  for _ in $(seq $((i / 9)) $((at / 9 - 1))); do keys+=(Down); done
  keys+=("${solution:$i:1}")
  at=$i
done
xdotool key --delay 15 "${keys[@]}"

store="$work/data/Velvane/Sudoku/settings.db"
value() { python3 - "$store" "$1" <<'PY'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = con.execute("SELECT value FROM settings WHERE key = ?", (sys.argv[2],)).fetchone()
print("" if row is None else row[0])
PY
}
counted() { [ "$(value nGamePB-1)" = "1" ]; }
wait_until "$XVFB_WAIT" counted || fail "the solve was not counted (nGamePB-1 = '$(value nGamePB-1)')"
echo "ok: a pack puzzle solved with the keyboard alone in the window"

# The window's place and size come back at the next start.
xdotool windowsize --sync "$win" 500 880 2>/dev/null
xdotool windowmove --sync "$win" 123 45 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$win")"
want="$X $Y $WIDTH $HEIGHT"
kill -TERM "$gpid"
game_gone() { ! kill -0 "$gpid" 2>/dev/null; }
wait_until "$XVFB_WAIT" game_gone || fail "the game did not end on SIGTERM within ${XVFB_WAIT} s"
wait "$gpid" 2>/dev/null
gpid=""
game_start "$work" "$GAME" || exit 1
placed() { eval "$(xdotool getwindowgeometry --shell "$win")"; got="$X $Y $WIDTH $HEIGHT"; [ "$got" = "$want" ]; }
wait_until "$XVFB_WAIT" placed
[ "$got" = "$want" ] || fail "the window came back at $got, it was left at $want"
echo "ok: the window came back at $got"
