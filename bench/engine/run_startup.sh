#!/usr/bin/env bash
# Start-up to first frame, timed as whole processes.
#   bash bench/engine/run_startup.sh BUILD_DIR [RUNS]
# 1. headless: velvane-drive starts the game, runs frame 0 and draws it into
#    a shot (PNG writing included) - median wall time of RUNS processes;
# 2. in a window under Xvfb (when installed): from starting `velvane` until
#    the background colour is on the screen (polled; an upper bound).
set -u
BUILD="${1:?build folder}"
RUNS="${2:-15}"
DRIVE="$BUILD/tools/drive/velvane-drive"
GAME="$BUILD/velvane"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'shot first\n' >"$tmp/shot.txt"
printf 'echo started\n' >"$tmp/echo.txt"

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
timeit() { # prints milliseconds of one run of "$@"
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
export SDL_AUDIODRIVER=dummy
for s in echo shot; do
  for _ in $(seq 1 "$RUNS"); do timeit "$DRIVE" --out "$tmp" "$tmp/$s.txt"; done >"$tmp/$s.ms"
done
echo "headless start-up + frame 0 (no drawing):   median $(median <"$tmp/echo.ms") ms over $RUNS runs"
echo "headless start-up + first frame drawn (shot): median $(median <"$tmp/shot.ms") ms over $RUNS runs"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null && [ -x "$GAME" ]; then
  disp=""
  for n in $(seq 71 99); do [ ! -e "/tmp/.X$n-lock" ] && { disp=$n; break; }; done
  # -noreset: between two runs the server would reset and refuse the next game.
  Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=":$disp"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  for _ in $(seq 1 5); do
    t0=$(date +%s%N)
    XDG_DATA_HOME="$tmp/data" "$GAME" >/dev/null 2>&1 &
    gpid=$!
    while :; do
      w=$(xdotool search --name "Velvane Sudoku" 2>/dev/null | head -1)
      if [ -n "$w" ]; then
        c=$(import -window "$w" -crop 1x1+10+300 -depth 8 txt:- 2>/dev/null | tail -1)
        case "$c" in *"(220,237,200"*) break ;; esac
      fi
      [ $((($(date +%s%N) - t0) / 1000000)) -gt 10000 ] && break
    done
    echo $((($(date +%s%N) - t0) / 1000000))
    kill "$gpid"; wait "$gpid" 2>/dev/null
  done >"$tmp/window.ms"
  echo "window: start to background on screen (polled, upper bound): median $(median <"$tmp/window.ms") ms over 5 runs"
  kill "$xpid"; wait "$xpid" 2>/dev/null
fi
