#!/usr/bin/env bash
# Idle CPU of the windowed game: starts it on a private Xvfb display (the
# software OpenGL of Mesa, llvmpipe, draws), lets the screen settle, and
# reports the share of one core the game's process used over a still
# period, read from /proc/PID/stat (user + system time).
#
#   bash bench/idle/idle_cpu.sh GAME [SCREEN] [SECONDS]
#
# IDLE_SHOT=FILE saves a screenshot of what was measured.
# SCREEN: "top" (the first screen, default) or "puzzle" (a puzzle opened
# with --puzzle). SECONDS: the measured
# period, 10 by default. Prints one line: "idle SCREEN: P % of a core over S s".
set -u
GAME="${1:?usage: idle_cpu.sh GAME [top|puzzle] [SECONDS]}"
SCREEN="${2:-top}"
SECS="${3:-10}"
GAME_ARGS=()
# The puzzle screen on a bank puzzle of the Normal level, opened from the command line.
[ "$SCREEN" = "puzzle" ] && GAME_ARGS=(--puzzle "..394.5.2.6.......2..3....47.2.9....6..2.4..7....5.8.63....5..1.......4.9.7.632..")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/velvane-idle-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" "${GAME_ARGS[@]}" || exit 1
sleep 2 # the top screen's first work and its entrance

# IDLE_SHOT=FILE keeps a picture of the screen measured.
if [ -n "${IDLE_SHOT:-}" ] && command -v import >/dev/null 2>&1; then import -window root "$IDLE_SHOT"; fi

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$gpid/stat"; }
t0=$(cpu); s0=$(date +%s.%N)
sleep "$SECS"
t1=$(cpu); s1=$(date +%s.%N)
kill -0 "$gpid" 2>/dev/null || { echo "FAIL: the game ended"; cat "$work/game.log"; exit 1; }
awk -v a="$t0" -v b="$t1" -v s0="$s0" -v s1="$s1" -v hz="$ticks" -v scr="$SCREEN" \
  'BEGIN { printf "idle %s: %.2f %% of a core over %.1f s\n", scr, 100 * (b - a) / hz / (s1 - s0), s1 - s0 }'
