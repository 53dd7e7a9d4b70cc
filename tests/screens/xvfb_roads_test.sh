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
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"   # X Y WIDTH HEIGHT

# Where a design point lands: the whole 800 x 1400 area at one scale, centred.
read -r S OX OY <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 800; if (h / 1400 < s) s = h / 1400; printf "%f %f %f", s, (w - 800 * s) / 2, (h - 1400 * s) / 2 }')"
wx() { awk -v x="$1" -v s="$S" -v o="$OX" 'BEGIN { printf "%d", o + x * s }'; }
wy() { awk -v y="$1" -v s="$S" -v o="$OY" 'BEGIN { printf "%d", o + (1400 - y) * s }'; }

# After a click or a key the next check waits for its screen (expect polls).
click() { # click X Y (design points)
  xdotool mousemove --window "$win" "$(wx "$1")" "$(wy "$2")" click 1
}
escape() {
  xdotool key --window "$win" Escape
}
rgb_at() { # rgb_at X Y (design points) on a fresh screenshot
  import -window root "$work/shot.png"
  local px=$(( X + $(wx "$1") )) py=$(( Y + $(wy "$2") ))
  convert "$work/shot.png" -format "%[fx:int(255*p{$px,$py}.r+.5)],%[fx:int(255*p{$px,$py}.g+.5)],%[fx:int(255*p{$px,$py}.b+.5)]" info:
}
fail=0
near() { # near "r,g,b" R G B
  awk -F, -v R="$2" -v G="$3" -v B="$4" '{ d1=$1-R; d2=$2-G; d3=$3-B; if (d1<0)d1=-d1; if (d2<0)d2=-d2; if (d3<0)d3=-d3;
    exit !(d1<=12 && d2<=12 && d3<=12) }' <<<"$1"
}
expect() { # expect WHAT X Y R G B: the colour shows there within 8 s, and
  local got i  # stays for a moment (the transition has ended)
  for i in $(seq 1 40); do
    got=$(rgb_at "$2" "$3")
    if near "$got" "$4" "$5" "$6"; then
      sleep 0.6
      got=$(rgb_at "$2" "$3")
      if near "$got" "$4" "$5" "$6"; then echo "ok: $1 ($got at design $2, $3)"; return; fi
    fi
    sleep 0.2
  done
  echo "FAIL: $1: design ($2, $3) shows $got, expected $4,$5,$6"; fail=1
  [ -n "${ROADS_KEEP_SHOT:-}" ] && cp "$work/shot.png" "$ROADS_KEEP_SHOT"
}

expect "top screen background left of the language switch" 200 1340 220 237 200
click 400 675
expect "pack list title bar" 200 1340 0 184 148
click 400 1150
expect "level screen: the current page's orange dot" 200 210 253 161 38
escape
expect "pack list again" 200 1340 0 184 148
escape
expect "top screen again" 200 1340 220 237 200
click 750 1200
expect "help title bar" 200 1340 46 204 113
escape
expect "top screen after help" 200 1340 220 237 200

if ! kill -0 "$gpid" 2>/dev/null; then echo "FAIL: the game ended"; cat "$work/game.log"; fail=1; fi

# Escape on the top screen asks; Yes ends the program by itself, with status 0.
escape
expect "exit question's dark overlay over the background" 200 1340 55 59 50
click 264 615
for _ in $(seq 1 50); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$gpid" 2>/dev/null; then
  echo "FAIL: the game still runs after Yes"; fail=1
else
  wait "$gpid"; status=$?; gpid=""
  if [ "$status" -eq 0 ]; then echo "ok: Yes ended the game with status 0"
  else echo "FAIL: the game ended with status $status"; cat "$work/game.log"; fail=1; fi
fi
exit $fail
