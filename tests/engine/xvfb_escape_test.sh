#!/usr/bin/env bash
# Escape from the puzzle screen in the real window shows the screen below at
# once, with no ads and with the house ads. The road: the top screen, Random
# Questions, Normal, then Escape back to the random screen. A pop comes
# without a scene transition and the random screen changes none of its nodes
# when it comes back, so a pop that did not mark its frame to be drawn left
# the puzzle (its clock stuck) on the window until something else redrew it:
# with no ads, for good.
#
#   xvfb_escape_test.sh GAME
#
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
set -u
GAME="$1"
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/velvane-escape-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1

click() { xdotool mousemove --window "$win" "$(design_wx "$1")" "$(design_wy "$2")" click 1; }
_shows() { got=$(design_rgb "$1" "$2") && rgb_near "$got" "$3" "$4" "$5" 12; }
for ads in none house; do
  game_start "$work" "$GAME" --ads "$ads" || exit 1
  window_layout
  expect_screen "--ads $ads: top screen" 200 1340 220 237 200 || exit 1
  click 400 550
  expect_screen "--ads $ads: random screen, its title bar's left end" 4 1340 0 184 148 || exit 1
  click 400 800
  expect_screen "--ads $ads: Random Normal, the board's grey top-left box" 20 1255 224 224 224 || exit 1
  window_focus || exit 1
  xdotool key --window "$win" Escape
  # Design (400, 1100) is a cell of the board on the puzzle screen and the
  # background above the lines on the random screen.
  if wait_until "$XVFB_WAIT" _shows 400 1100 220 237 200; then
    echo "ok: --ads $ads: Escape shows the random screen ($got at design 400, 1100)"
  else
    echo "FAIL: --ads $ads: after Escape design (400, 1100) still shows $got, not the random screen's 220,237,200"
    exit 1
  fi
  kill "$gpid"; wait "$gpid" 2>/dev/null; gpid=""
  rm -rf "$work/data"
done
