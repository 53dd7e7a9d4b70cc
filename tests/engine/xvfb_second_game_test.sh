#!/usr/bin/env bash
# One game per store: with the game running, a second copy on the same data
# folder says so in one line on the console and in a message box, and ends
# with status 1 once the box is closed, writing nothing. (Where SDL can show
# no box - Xvfb without the X core fonts - the console line is all there is;
# the box is closed with Return when it shows.) Exits 77 (skipped) when Xvfb
# or the X tools are not installed.
set -u
GAME="$1"
for tool in Xvfb xdotool sha256sum; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d /tmp/velvane-second-XXXXXX)
source "$(dirname "$0")/../../scripts/xvfb_game.sh"
second=""
trap '[ -n "$second" ] && kill -9 "$second" 2>/dev/null; xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" || exit 1
store="$work/data/Velvane/Sudoku/settings.db"
[ -f "$store" ] || { echo "FAIL: the first game has no store at $store"; exit 1; }
# The first game is stopped (SIGSTOP) while the second runs: it keeps its
# lock, and whatever it would write on its own (a late web answer, its first
# screen's work on a slow machine) cannot be taken for a write of the second.
sum() { cat "$store" "$store-wal" 2>/dev/null | sha256sum | cut -d' ' -f1; }
# SIGSTOP takes effect when each of the game's threads next enters the
# kernel: the sum is taken once every one of them shows as stopped ("T"),
# not while one may still be finishing a write.
all_stopped() {
  local t state
  for t in /proc/"$gpid"/task/*/stat; do
    state=$(sed 's/.*) //' "$t" 2>/dev/null | cut -d' ' -f1)
    [ "$state" = T ] || [ "$state" = t ] || return 1
  done
}
kill -STOP "$gpid"
wait_until "$XVFB_WAIT" all_stopped || { echo "FAIL: the first game did not stop"; exit 1; }
before=$(sum)

ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  XDG_DATA_HOME="$work/data" HOME="$work" SDL_AUDIODRIVER=dummy "$GAME" >"$work/second.log" 2>&1 &
second=$!
# The message box appears as a second window; Return presses its button.
closed=0
end=$((SECONDS + XVFB_WAIT))
while kill -0 "$second" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
  for w in $(xdotool search --onlyvisible --name "Velvane Sudoku" 2>/dev/null); do
    [ "$w" = "$win" ] && continue
    xdotool windowactivate --sync "$w" key Return 2>/dev/null || xdotool key --window "$w" Return 2>/dev/null
    closed=1
  done
  sleep 0.1
done
if kill -0 "$second" 2>/dev/null; then echo "FAIL: the second game still runs after ${XVFB_WAIT} s (box closed: $closed)"; exit 1; fi
wait "$second"; rc=$?
second=""
[ "$rc" -eq 1 ] || { echo "FAIL: the second game ended with $rc"; cat "$work/second.log"; exit 1; }
grep -q "already running" "$work/second.log" || { echo "FAIL: no console line"; cat "$work/second.log"; exit 1; }
[ "$(grep -c . "$work/second.log")" -eq 1 ] || { echo "FAIL: more than one line:"; cat "$work/second.log"; exit 1; }
after=$(sum)
[ "$before" = "$after" ] || { echo "FAIL: the second game changed the store"; exit 1; }
kill -CONT "$gpid"
kill -0 "$gpid" 2>/dev/null || { echo "FAIL: the first game ended"; exit 1; }
echo "ok: second game refused with one line (box closed: $closed), store unchanged"
