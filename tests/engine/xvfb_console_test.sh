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
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
: >"$work/alsa.conf"
XVFB_AUDIO=alsa ALSA_CONFIG_PATH="$work/alsa.conf" game_start "$work" "$GAME" || exit 1
kill -TERM "$gpid"
wait "$gpid"
gpid=""
lines=$(grep -c . "$work/game.log")
if [ "$lines" -ne 1 ] || ! grep -q "^\[audio\] no audio device" "$work/game.log"; then
  echo "FAIL: expected the one audio line, got $lines line(s):"
  cat "$work/game.log"
  exit 1
fi
echo "ok: $(cat "$work/game.log")"
