# Sourced by the scripts that run the real game in a window on a private
# Xvfb display (the window test, the idle-CPU benchmark, the keyboard e2e).
#
#   source scripts/xvfb_game.sh
#   xvfb_start "$work"            # a free display; exports DISPLAY, sets xpid
#   game_start "$work" GAME ARGS  # fresh data folder; sets gpid and win
#   trap 'xvfb_cleanup "$work"' EXIT
#
# Each returns non-zero with a line on standard output when it fails.
xpid=""; gpid=""; win=""

xvfb_start() {
  local work="$1" disp=""
  # Xvfb picks a free display itself and writes its number (-displayfd), so
  # scripts that start at the same moment never take the same one.
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 100); do
    disp=$(head -n1 "$work/display" 2>/dev/null)
    [ -n "$disp" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.05
  done
  [ -z "$disp" ] && { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$disp"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "FAIL: Xvfb did not answer"; cat "$work/xvfb.log"; return 1
}

# A fresh settings folder, never the player's; the game's output goes to
# $work/game.log.
game_start() {
  local work="$1" game="$2"
  shift 2
  # In a sanitizer build the windowed game runs without leak detection: the
  # X11 libraries SDL loads and unloads keep memory that the leak checker
  # reports from an unloaded module, which no suppression can name. The
  # headless suite checks the game's own objects for leaks.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    XDG_DATA_HOME="$work/data" HOME="$work" SDL_AUDIODRIVER=dummy "$game" "$@" >"$work/game.log" 2>&1 &
  gpid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "Velvane Sudoku" 2>/dev/null | head -1)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  echo "FAIL: no game window appeared"; cat "$work/game.log"; return 1
}

# The game first (while its display still exists), then the display.
xvfb_cleanup() {
  local work="$1"
  if [ -n "$gpid" ]; then
    kill "$gpid" 2>/dev/null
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
