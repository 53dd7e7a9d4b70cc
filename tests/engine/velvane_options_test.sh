#!/usr/bin/env bash
# velvane answers --help and --version without a window (no display here),
# and refuses an option it does not know with exit 2 and one line of reason;
# --puzzle with something that is no puzzle gets its reason and exit 2 too.
set -u
bin="${1:?velvane}"
version="${2:?version}"
fail() { echo "FAIL: $*"; exit 1; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$bin" --version); rc=$?
[ $rc -eq 0 ] || fail "--version exit $rc"
[ "$out" = "velvane $version" ] || fail "--version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$bin" --help); rc=$?
[ $rc -eq 0 ] || fail "--help exit $rc"
grep -q '^usage: velvane' <<<"$out" || fail "--help printed '$out'"
for opt in --frobnicate -x --ads=house "--ads bogus" $'bad\nline' --seed "--seed abc" "--seed -1" "--seed 4294967296"; do
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY timeout 60 "$bin" $opt 2>&1 >/dev/null); rc=$?
  [ $rc -eq 2 ] || fail "'$opt' exit $rc"
  first=$(head -n1 <<<"$err")
  grep -q 'not understood$' <<<"$first" || fail "'$opt' said '$err'"
done
# --puzzle refuses what is no puzzle, with its reason, before any window.
nosol="12345678.........9$(printf '.%.0s' $(seq 63))"
for case in "123:81 cells" "${nosol}:no solution" "1$(printf '.%.0s' $(seq 80)):more than one solution" \
            "11$(printf '.%.0s' $(seq 79)):repeat a digit"; do
  arg="${case%%:*}"; want="${case#*:}"
  err=$(env -u DISPLAY timeout 60 "$bin" --puzzle "$arg" 2>&1 >/dev/null); rc=$?
  [ $rc -eq 2 ] || fail "--puzzle '$arg' exit $rc"
  grep -q "$want" <<<"$err" || fail "--puzzle '$arg' said '$err'"
  # One readable line: the message's line breaks are spaces, not escapes.
  [ "$(wc -l <<<"$err")" -eq 1 ] && ! grep -qF '\x' <<<"$err" || fail "--puzzle '$arg' said '$err'"
done
[ "$(env -u DISPLAY timeout 60 "$bin" --puzzle 123 2>&1)" = \
  "velvane: --puzzle: A puzzle is 81 cells: the digits 1-9, and . or 0 for a blank cell." ] || fail "--puzzle 123 said something else"
echo ok
