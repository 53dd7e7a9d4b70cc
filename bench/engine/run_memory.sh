#!/usr/bin/env bash
# Resident memory of the running game.
#   bash bench/engine/run_memory.sh BUILD_DIR
# 1. The peak of a headless run that opens the top screen and draws it.
# 2. The real game in a window on a private Xvfb display, 3 s after its
#    start, in English and in Japanese: resident (RSS), its own share (PSS)
#    and its anonymous memory (heap and the other private allocations), and
#    whether any OpenGL library is loaded. PEERS=1 measures two Sudoku games
#    of Debian the same way on the same display (gnome-sudoku, and Solo from
#    sgt-puzzles, when installed). Every program runs pinned to core PIN (1).
set -u
BUILD="${1:?build folder}"
PIN="${PIN:-1}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
printf 'wait 1\nshot s\n' >"$tmp/s.txt"
/usr/bin/time -f "%M" -o "$tmp/peak" "$BUILD/tools/drive/velvane-drive" --out "$tmp" "$tmp/s.txt" >/dev/null 2>&1
echo "headless (velvane-drive, top screen drawn): peak RSS $(( $(cat "$tmp/peak") / 1024 )) MB"
command -v Xvfb >/dev/null && [ -x "$BUILD/velvane" ] || exit 0

Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$tmp/display" 2>/dev/null &
xpid=$!
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$tmp/display")"
sleep 0.5

# measure LABEL LANG COMMAND...: the figures 3 s after the start.
measure() {
  local label="$1" lang="$2" data
  shift 2
  data=$(mktemp -d "$tmp/run-XXXXXX")
  mkdir -p "$data/share" "$data/config" "$data/cache"
  LANG="$lang" LC_ALL="$lang" LANGUAGE="" HOME="$data" XDG_DATA_HOME="$data/share" XDG_CONFIG_HOME="$data/config" \
    XDG_CACHE_HOME="$data/cache" taskset -c "$PIN" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then echo "$label: ended before 3 s"; return; fi
  awk -v l="$label" -v gl="$(grep -cE 'libGL|libEGL|libLLVM|_dri\.so' "/proc/$pid/maps")" '
    /^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Anonymous:/ { a = $2 }
    END { printf "%-28s RSS %6.1f MiB  PSS %6.1f MiB  anonymous %6.1f MiB  GL mappings %d\n", l, r / 1024, p / 1024, a / 1024, gl }' \
    "/proc/$pid/smaps_rollup"
  kill "$pid"; wait "$pid" 2>/dev/null
}
measure "velvane, English" en_US.UTF-8 "$BUILD/velvane"
measure "velvane, Japanese" ja_JP.UTF-8 "$BUILD/velvane"
if [ -n "${PEERS:-}" ]; then
  for peer in /usr/games/gnome-sudoku /usr/games/sgt-solo; do
    [ -x "$peer" ] && measure "$(basename "$peer")" en_US.UTF-8 "$peer"
  done
fi
kill "$xpid"; wait "$xpid" 2>/dev/null
