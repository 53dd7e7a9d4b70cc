#!/usr/bin/env bash
# The console on a run without a sound device: the game's own line, once, and
# nothing from the sound library underneath. An empty ALSA configuration has
# no "default" device, which is what a machine without a sound card gives.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -u
GAME="$1"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d /tmp/velvane-console-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
: >"$work/alsa.conf"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/alsa.conf" \
  XDG_DATA_HOME="$work/data" HOME="$work" "$GAME" >"$work/game.log" 2>&1 &
pid=$!
shown() { xdotool search --onlyvisible --name "Velvane Sudoku" >/dev/null 2>&1; }
wait_until "$XVFB_WAIT" shown || { echo "FAIL: no window within ${XVFB_WAIT} s"; cat "$work/game.log"; exit 1; }
kill -TERM "$pid"
wait "$pid"
pid=""
lines=$(grep -c . "$work/game.log")
if [ "$lines" -ne 1 ] || ! grep -q "^\[audio\] no audio device" "$work/game.log"; then
  echo "FAIL: expected the one audio line, got $lines line(s):"
  cat "$work/game.log"
  exit 1
fi
echo "ok: $(cat "$work/game.log")"
