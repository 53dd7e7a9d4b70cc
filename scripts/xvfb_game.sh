# Sourced by the scripts that run the real game in a window on a private
# Xvfb display (the window tests, the idle-CPU benchmark, the start-up bench).
#
#   source scripts/xvfb_game.sh
#   xvfb_start "$work"            # a free display; exports DISPLAY, sets xpid
#   game_start "$work" GAME ARGS  # fresh data folder; sets gpid and win
#   window_focus                  # the keyboard's focus on $win
#   window_layout; expect_screen WHAT X Y R G B   # a screen by its colours
#   trap 'xvfb_cleanup "$work"' EXIT
#
# Each returns non-zero with a line on standard output when it fails.
# XVFB_KEEP_SHOT=FILE keeps the screenshot that failed an expect_screen.
#
# Nothing here sleeps for a fixed time and hopes: each step waits for what it
# needs (a display that answers, a window that is mapped, the focus) and
# gives up only after XVFB_WAIT seconds, 60 unless set. A loaded machine or a
# sanitizer build makes the game slow, never the test wrong.
xpid=""; gpid=""; win=""; shot=""
XVFB_WAIT="${XVFB_WAIT:-60}"

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (status 0) or SECONDS of wall time have passed (status 1).
wait_until() {
  local limit="$1" end
  shift
  end=$((SECONDS + limit))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# The display number, once Xvfb has written the whole line (a number read
# half-written would name some other test's display).
_xvfb_display_ready() {
  IFS= read -r disp 2>/dev/null <"$1/display" && [ -n "$disp" ] && return 0
  kill -0 "$xpid" 2>/dev/null || return 2
  return 1
}

xvfb_start() {
  local work="$1" disp=""
  shot="$work/shot.png"
  # Xvfb picks a free display itself and writes its number (-displayfd) once
  # it listens, so scripts that start at the same moment never take the same one.
  # -noreset: an X server resets when its last client leaves (an xdotool
  # call, the first of two games) and refuses connections while it does;
  # a game starting in that moment found no display.
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/display" 2>"$work/xvfb.log" &
  xpid=$!
  local end=$((SECONDS + XVFB_WAIT)) rc
  while :; do
    _xvfb_display_ready "$work"; rc=$?
    [ "$rc" -eq 0 ] && break
    if [ "$rc" -eq 2 ] || [ "$SECONDS" -ge "$end" ]; then
      echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$disp"
  wait_until "$XVFB_WAIT" xdotool getmouselocation >/dev/null 2>&1 && return 0
  echo "FAIL: Xvfb on $DISPLAY did not answer"; cat "$work/xvfb.log"; return 1
}

# The game's window once it is mapped (viewable): before that, clicks, keys,
# the focus and screenshots have nowhere to go. Fails at once when the game
# has ended.
_game_window_mapped() {
  win=$(xdotool search --onlyvisible --name "Velvane Sudoku" 2>/dev/null | head -1)
  [ -n "$win" ] && return 0
  kill -0 "$gpid" 2>/dev/null || return 2
  return 1
}

# A fresh settings folder, never the player's; the game's output goes to
# $work/game.log. Sound goes to SDL's dummy driver unless XVFB_AUDIO names
# another.
game_start() {
  local work="$1" game="$2"
  shift 2
  # In a sanitizer build the windowed game runs without leak detection: the
  # X11 libraries SDL loads and unloads keep memory that the leak checker
  # reports from an unloaded module, which no suppression can name. The
  # headless suite checks the game's own objects for leaks.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    XDG_DATA_HOME="$work/data" HOME="$work" SDL_AUDIODRIVER="${XVFB_AUDIO:-dummy}" "$game" "$@" >"$work/game.log" 2>&1 &
  gpid=$!
  win=""
  local end=$((SECONDS + XVFB_WAIT)) rc
  while :; do
    _game_window_mapped; rc=$?
    [ "$rc" -eq 0 ] && return 0
    [ "$rc" -eq 2 ] && { echo "FAIL: the game ended before its window showed (on $DISPLAY)"; cat "$work/game.log"; return 1; }
    [ "$SECONDS" -ge "$end" ] && break
    sleep 0.1
  done
  echo "FAIL: no game window appeared in ${XVFB_WAIT} s (on $DISPLAY)"; cat "$work/game.log"; return 1
}

# Gives the keyboard's focus to $win and waits until the server says it has
# it: xdotool's key presses go to the focused window.
_window_has_focus() {
  xdotool windowfocus "$win" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]
}
window_focus() {
  wait_until "$XVFB_WAIT" _window_has_focus && return 0
  echo "FAIL: the game's window did not take the focus"; return 1
}

# window_layout: $win's place and size (X Y WIDTH HEIGHT) and where the
# 800 x 1400 design area lands in it: one scale S, centred at OX, OY.
window_layout() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  read -r S OX OY <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 800; if (h / 1400 < s) s = h / 1400; printf "%f %f %f", s, (w - 800 * s) / 2, (h - 1400 * s) / 2 }')"
}
# A design point in window pixels (design y grows upwards).
design_wx() { awk -v x="$1" -v s="$S" -v o="$OX" 'BEGIN { printf "%d", o + x * s }'; }
design_wy() { awk -v y="$1" -v s="$S" -v o="$OY" 'BEGIN { printf "%d", o + (1400 - y) * s }'; }

# design_rgb X Y: "r,g,b" at a design point on a fresh screenshot, kept as
# $shot.
design_rgb() {
  import -window root "$shot"
  local px=$((X + $(design_wx "$1"))) py=$((Y + $(design_wy "$2")))
  convert "$shot" -format "%[fx:int(255*p{$px,$py}.r+.5)],%[fx:int(255*p{$px,$py}.g+.5)],%[fx:int(255*p{$px,$py}.b+.5)]" info:
}
# rgb_near "r,g,b" R G B TOLERANCE
rgb_near() {
  awk -F, -v R="$2" -v G="$3" -v B="$4" -v T="$5" '{ d1=$1-R; d2=$2-G; d3=$3-B; if (d1<0)d1=-d1; if (d2<0)d2=-d2; if (d3<0)d3=-d3;
    exit !(d1<=T && d2<=T && d3<=T) }' <<<"$1"
}

# expect_screen WHAT X Y R G B: waits until design point (X, Y) shows the
# colour (within 12) and still shows it half a second and a second later.
# Input that reaches the game during a scene transition is dropped, so a
# test looks where only the finished screen has that colour (a point that
# a sliding or turning scene reaches on its last frames) before it clicks
# or types again.
expect_screen() {
  local what="$1" x="$2" y="$3" end=$((SECONDS + XVFB_WAIT)) got
  shift 3
  while :; do
    got=$(design_rgb "$x" "$y")
    if rgb_near "$got" "$@" 12; then
      sleep 0.5; got=$(design_rgb "$x" "$y")
      if rgb_near "$got" "$@" 12; then
        sleep 0.5; got=$(design_rgb "$x" "$y")
        if rgb_near "$got" "$@" 12; then echo "ok: $what ($got at design $x, $y)"; return 0; fi
      fi
    fi
    [ "$SECONDS" -ge "$end" ] && break
    sleep 0.2
  done
  echo "FAIL: $what: design ($x, $y) shows $got, expected $1,$2,$3 (waited ${XVFB_WAIT} s)"
  [ -n "${XVFB_KEEP_SHOT:-}" ] && cp "$shot" "$XVFB_KEEP_SHOT"
  return 1
}

# The game first (while its display still exists), then the display.
xvfb_cleanup() {
  local work="$1"
  if [ -n "$gpid" ]; then
    kill "$gpid" 2>/dev/null
    kill -CONT "$gpid" 2>/dev/null # a test may have stopped it
    for _ in $(seq 1 50); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$gpid" 2>/dev/null
    wait "$gpid" 2>/dev/null
  fi
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  rm -rf "$work"
}
