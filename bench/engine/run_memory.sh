#!/usr/bin/env bash
# Resident memory of the running game.
#   bash bench/engine/run_memory.sh BUILD_DIR
# The real game in a window under Xvfb, 3 s after start: VmRSS and VmHWM.
# Also the peak of a headless run that opens the top screen and draws it.
set -u
BUILD="${1:?build folder}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
printf 'wait 1\nshot s\n' >"$tmp/s.txt"
/usr/bin/time -f "%M" -o "$tmp/peak" "$BUILD/tools/drive/velvane-drive" --out "$tmp" "$tmp/s.txt" >/dev/null 2>&1
echo "headless (velvane-drive, top screen drawn): peak RSS $(( $(cat "$tmp/peak") / 1024 )) MB"
if command -v Xvfb >/dev/null && [ -x "$BUILD/velvane" ]; then
  disp=""
  for n in $(seq 71 99); do [ ! -e "/tmp/.X$n-lock" ] && { disp=$n; break; }; done
  Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 1
  DISPLAY=":$disp" XDG_DATA_HOME="$tmp/data" "$BUILD/velvane" >/dev/null 2>&1 &
  gpid=$!
  sleep 3
  grep -E "VmRSS|VmHWM" "/proc/$gpid/status" | sed 's/^/window (velvane under Xvfb, 3 s): /'
  kill "$gpid"; wait "$gpid" 2>/dev/null
  kill "$xpid"; wait "$xpid" 2>/dev/null
fi
