#!/usr/bin/env bash
# The real game in a window on a private Xvfb display, walked by mouse clicks
# and the Escape key: top screen -> Pack Questions -> the first pack's level
# screen -> back twice -> a help button -> back -> Escape and Yes, which ends
# the game. Each screen is recognised by
# the colours at design points where only it has them.
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -u
GAME="$1"
for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed; the window test needs Xvfb, xdotool and ImageMagick"
    exit 77
  fi
done

work=$(mktemp -d /tmp/velvane-xvfb-roads-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" --ads none || exit 1
window_layout

# After a click or a key the next check waits for its screen: a point that
# only the finished screen colours (the left end of a title bar is the last
# of a screen sliding in from the right to arrive).
click() { # click X Y (design points)
  xdotool mousemove --window "$win" "$(design_wx "$1")" "$(design_wy "$2")" click 1
}
escape() {
  xdotool key --window "$win" Escape
}
fail=0
expect() { expect_screen "$@" || fail=1; }

expect "top screen background left of the language switch" 200 1340 220 237 200
click 400 675
expect "pack list title bar, at its left end" 4 1340 0 184 148
click 400 1150
expect "level screen: the current page's orange dot" 200 210 253 161 38
escape
expect "pack list again" 4 1340 0 184 148
escape
expect "top screen again" 200 1340 220 237 200
click 750 1200
expect "help title bar, at its left end" 4 1340 46 204 113
escape
expect "top screen after help" 200 1340 220 237 200

if ! kill -0 "$gpid" 2>/dev/null; then echo "FAIL: the game ended"; cat "$work/game.log"; fail=1; fi

# Escape on the top screen asks; Yes ends the program by itself, with status 0.
escape
expect "exit question's dark overlay over the background" 200 1340 55 59 50
click 264 615
game_gone() { ! kill -0 "$gpid" 2>/dev/null; }
wait_until "$XVFB_WAIT" game_gone
if kill -0 "$gpid" 2>/dev/null; then
  echo "FAIL: the game still runs ${XVFB_WAIT} s after Yes"; fail=1
else
  wait "$gpid"; status=$?; gpid=""
  if [ "$status" -eq 0 ]; then echo "ok: Yes ended the game with status 0"
  else echo "FAIL: the game ended with status $status"; cat "$work/game.log"; fail=1; fi
fi
exit $fail
