#!/usr/bin/env bash
# Resident memory over whole games, timed and measured as one process:
#   bash bench/play/run_game_memory.sh BUILD_DIR
# velvane-drive starts the game, then plays three puzzles through real
# touches with shots of each solved screen: a pack question, a random puzzle
# (generated) and a rank game, each solved number first, with a wrong digit
# and the falling digits along the way. Prints the peak resident set
# (VmHWM, from the kernel at exit) and the final one.
set -u
BUILD="${1:?build folder}"
DRIVE="$BUILD/tools/drive/velvane-drive"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/game.txt" <<'SCRIPT'
wait 1
open pack 0 0
wait 1.5
play wrong
play solve
expect-text Solved.
wait 2
shot pack
key back
wait 1.5
open random 3
wait 1.5
play solve
expect-text Solved.
wait 2
shot random
key back
wait 1.5
open rank
wait 1.5
play solve
expect-text Solved.
wait 2
shot rank
SCRIPT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
/usr/bin/time -f "%M %e %U" -o "$tmp/time" "$DRIVE" --store "$tmp/store.db" --out "$tmp" "$tmp/game.txt" >"$tmp/out" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
  echo "velvane-drive failed ($rc):"; cat "$tmp/out"; exit 1
fi
for s in pack random rank; do [ -s "$tmp/$s.png" ] || { echo "no $s shot"; exit 1; }; done
read -r peak wall user <"$tmp/time"
echo "three whole games (pack, random, rank) in velvane-drive: peak RSS (VmHWM) $((peak / 1024)) MB," \
  "wall ${wall} s, user ${user} s"
