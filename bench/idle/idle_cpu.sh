#!/usr/bin/env bash
# Idle CPU of the windowed game: starts it on a private Xvfb display (the
# software OpenGL of Mesa, llvmpipe, draws), lets the screen settle, and
# reports the share of one core the game's process used over a still
# period, read from /proc/PID/stat (user + system time).
#
#   bash bench/idle/idle_cpu.sh GAME [SCREEN] [SECONDS]
#
# IDLE_SHOT=FILE saves a screenshot of what was measured.
# SCREEN: "top" (the first screen, default), "puzzle" (a puzzle opened
# with --puzzle) or "solved" (that puzzle solved by the keyboard: the solved
# screen with its star burst; the measured period starts 5 s after the last
# key, and the first 5 s are reported on a line of their own). SECONDS: the
# measured period, 10 by default. Prints one line: "idle SCREEN: P % of a
# core over S s". GAME_ADS=none|house|scripted passes --ads to the game.
set -u
GAME="${1:?usage: idle_cpu.sh GAME [top|puzzle] [SECONDS]}"
SCREEN="${2:-top}"
SECS="${3:-10}"
GAME_ARGS=()
# The puzzle screen on a bank puzzle of the Normal level, opened from the command line.
PUZZLE="..394.5.2.6.......2..3....47.2.9....6..2.4..7....5.8.63....5..1.......4.9.7.632.."
[ "$SCREEN" = "puzzle" ] || [ "$SCREEN" = "solved" ] && GAME_ARGS=(--puzzle "$PUZZLE")
[ -n "${GAME_ADS:-}" ] && GAME_ARGS+=(--ads "$GAME_ADS")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/velvane-idle-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" "${GAME_ARGS[@]}" || exit 1
sleep 2 # the top screen's first work and its entrance

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$gpid/stat"; }
# share T0 T1 S0 S1: the share of a core between two readings.
share() { awk -v a="$1" -v b="$2" -v s0="$3" -v s1="$4" -v hz="$ticks" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / (s1 - s0) }'; }

if [ "$SCREEN" = "solved" ]; then
  # The answer typed in with the arrows and digits, as the keyboard test
  # does: Up puts the cursor on the centre cell (40).
  engine_cli="${ENGINE:-$(dirname "$GAME")/tools/engine/velvane-engine}"
  solution=$("$engine_cli" unique "$PUZZLE" | awk '{ print $3 }')
  [ ${#solution} -eq 81 ] || { echo "FAIL: no solution from $engine_cli"; exit 1; }
  keys=(Up); at=40
  for i in $(seq 0 80); do
    [ "${PUZZLE:$i:1}" != "." ] && continue
    for _ in $(seq $((at % 9)) $((i % 9 - 1))); do keys+=(Right); done
    for _ in $(seq $((i % 9)) $((at % 9 - 1))); do keys+=(Left); done
    for _ in $(seq $((at / 9)) $((i / 9 - 1))); do keys+=(Up); done
    for _ in $(seq $((i / 9)) $((at / 9 - 1))); do keys+=(Down); done
    keys+=("${solution:$i:1}"); at=$i
  done
  window_focus || exit 1
  xdotool key --delay 15 "${keys[@]}"
  u0=$(cpu); v0=$(date +%s.%N)
  sleep 5
  u1=$(cpu); v1=$(date +%s.%N)
  echo "solved, its first 5 s: $(share "$u0" "$u1" "$v0" "$v1") % of a core"
fi

t0=$(cpu); s0=$(date +%s.%N)
sleep "$SECS"
t1=$(cpu); s1=$(date +%s.%N)
kill -0 "$gpid" 2>/dev/null || { echo "FAIL: the game ended"; cat "$work/game.log"; exit 1; }
# IDLE_SHOT=FILE keeps a picture of the screen measured.
if [ -n "${IDLE_SHOT:-}" ] && command -v import >/dev/null 2>&1; then import -window root "$IDLE_SHOT"; fi
echo "idle $SCREEN: $(share "$t0" "$t1" "$s0" "$s1") % of a core over $(awk -v a="$s0" -v b="$s1" 'BEGIN { printf "%.1f", b - a }') s"
