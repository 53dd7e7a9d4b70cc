#!/usr/bin/env bash
# Start-up to first frame, timed as whole processes.
#   bash bench/engine/run_startup.sh BUILD_DIR [RUNS]
# 1. headless: velvane-drive starts the game, runs frame 0 and draws it into
#    a shot (PNG writing included) - median wall time of RUNS processes;
# 2. in a window under Xvfb (when installed): from starting `velvane` until
#    the background colour is on the screen (polled; an upper bound);
#    PEERS=1 adds the peers' window to first content (run_startup.sh below).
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

# colours WINDOW: the number of distinct colours the window shows (0 when
# it cannot be read yet).
colours() { local k; k=$(import -window "$1" -format %k info: 2>/dev/null); echo "${k:-0}"; }

# first_content NAME WANT COMMAND...: from starting COMMAND until its window
# NAME shows drawn content: the game's background colour (WANT = bg) or, for
# the peers, more than two colours (WANT = any) - polled, an upper bound.
# Each run has fresh home, cache and Mesa shader cache folders (a fresh
# graphics cache) and runs pinned to core PIN (1).
first_content() {
  local name="$1" want="$2" t0 w c
  shift 2
  local data
  data=$(mktemp -d "$tmp/run-XXXXXX")
  mkdir -p "$data/share" "$data/config" "$data/cache"
  t0=$(date +%s%N)
  HOME="$data" XDG_DATA_HOME="$data/share" XDG_CONFIG_HOME="$data/config" XDG_CACHE_HOME="$data/cache" \
    MESA_SHADER_CACHE_DIR="$data/mesa" taskset -c "${PIN:-1}" "$@" >/dev/null 2>&1 &
  gpid=$!
  while :; do
    w=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
    if [ -n "$w" ]; then
      if [ "$want" = bg ]; then
        c=$(import -window "$w" -crop 1x1+10+300 -depth 8 txt:- 2>/dev/null | tail -1)
        case "$c" in *"(220,237,200"*) break ;; esac
      elif [ "$(colours "$w")" -gt 2 ]; then
        break
      fi
    fi
    [ $((($(date +%s%N) - t0) / 1000000)) -gt 10000 ] && break
  done
  echo $((($(date +%s%N) - t0) / 1000000))
  kill "$gpid"; wait "$gpid" 2>/dev/null
}

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null && [ -x "$GAME" ]; then
  disp=""
  for n in $(seq 71 99); do [ ! -e "/tmp/.X$n-lock" ] && { disp=$n; break; }; done
  # -noreset: between two runs the server would reset and refuse the next game.
  Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=":$disp"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  for _ in $(seq 1 5); do first_content "Velvane Sudoku" bg "$GAME"; done >"$tmp/window.ms"
  echo "window: start to background on screen (polled, upper bound): median $(median <"$tmp/window.ms") ms over 5 runs"
  # PEERS=1: two Sudoku games of Debian on the same display, the same way.
  if [ -n "${PEERS:-}" ]; then
    for _ in $(seq 1 5); do first_content "Velvane Sudoku" any "$GAME"; done >"$tmp/any.ms"
    echo "window: start to content (more than two colours), velvane: median $(median <"$tmp/any.ms") ms over 5 runs"
    for peer in "gnome-sudoku:(Sudoku|Select Difficulty)" sgt-solo:Solo; do
      prog=/usr/games/${peer%%:*}
      [ -x "$prog" ] || continue
      for _ in $(seq 1 5); do first_content "^${peer#*:}\$" any "$prog"; done >"$tmp/peer.ms"
      echo "window: start to content (more than two colours), ${peer%%:*}: median $(median <"$tmp/peer.ms") ms over 5 runs"
    done
  fi
  kill "$xpid"; wait "$xpid" 2>/dev/null
fi
