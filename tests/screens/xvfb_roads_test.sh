#!/usr/bin/env bash
# The real game in a window on a private Xvfb display, walked from the top
# screen by mouse clicks, drags and the Escape key along the ROADs named (all
# of them, in this order, unless some are):
#   pack    Pack Questions -> the first pack's level screen -> back twice;
#   help    the top screen's help button -> swipes and a tap on a page dot
#           move between the help pages -> back;
#   random  Random Questions -> Normal -> the puzzle solved by taps (a cell,
#           then its number button) -> back: the Normal line shows the solve;
#   daily   Daily Questions -> a question solved by taps (a number button,
#           then its cells) -> back: its check mark and time (all ten and the
#           streak with XVFB_DAILY_ALL=1);
#   exit    Escape and Yes, which ends the game.
#
#   xvfb_roads_test.sh GAME ENGINE [ROAD...]
#
# Each screen is recognised by the colours at design points where only it has
# them; what a solve changed is read from the settings store. The puzzles'
# answers come from velvane-engine: the daily ones from the store, the random
# one from the record of the game in progress, written once a digit is placed.
# Exits 77 (skipped) when Xvfb, the X tools or python3 are not installed.
set -u
GAME="$1"
ENGINE="$2"
shift 2
roads=("$@")
[ ${#roads[@]} -eq 0 ] && roads=(pack help random daily exit)
for tool in Xvfb xdotool import convert compare python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed; the window test needs Xvfb, xdotool, ImageMagick and python3"
    exit 77
  fi
done

here="$(dirname "$0")"
work=$(mktemp -d /tmp/velvane-xvfb-roads-XXXXXX)
source "$here/../../scripts/xvfb_game.sh"
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" || exit 1
game_start "$work" "$GAME" --ads none || exit 1
window_layout
store="$work/data/Velvane/Sudoku/settings.db"

# After a click or a key the next check waits for its screen: a point that
# only the finished screen colours (the left end of a title bar is the last
# of a screen sliding in from the right to arrive).
click() { # click X Y (design points)
  xdotool mousemove --window "$win" "$(design_wx "$1")" "$(design_wy "$2")" click 1
}
drag() { # drag X0 X1 Y (design points): a horizontal drag in eight steps
  local args=(mousemove --window "$win" "$(design_wx "$1")" "$(design_wy "$3")" mousedown 1) k
  for k in 1 2 3 4 5 6 7 8; do
    args+=(sleep 0.02 mousemove --window "$win" "$(design_wx "$(($1 + ($2 - $1) * k / 8))")" "$(design_wy "$3")")
  done
  xdotool "${args[@]}" mouseup 1
}
escape() {
  xdotool key --window "$win" Escape
}
value() { python3 "$here/xvfb_board.py" value "$store" "$1"; }
# rect X0 Y0 X1 Y1: a design rectangle as ImageMagick's geometry on a
# screenshot of the whole display.
rect() {
  awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v s="$S" -v ox="$OX" -v oy="$OY" -v X="$X" -v Y="$Y" 'BEGIN {
    printf "%dx%d+%d+%d", (x1 - x0) * s, (y1 - y0) * s, X + ox + x0 * s, Y + oy + (1400 - y1) * s }'
}
# dark_share X0 Y0 X1 Y1 LEVEL: the share of the rectangle's pixels on $shot
# darker than LEVEL percent grey (text on white, a check mark).
dark_share() {
  convert "$shot" -crop "$(rect "$1" "$2" "$3" "$4")" +repage -colorspace Gray -threshold "$5%" -format "%[fx:1-mean]" info:
}
greater() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# crop_to FILE X0 Y0 X1 Y1: the rectangle of a fresh screenshot.
crop_to() {
  import -window root "$shot"
  convert "$shot" -crop "$(rect "$2" "$3" "$4" "$5")" +repage "$1"
}
# differ A B N: more than N pixels of two crops differ by more than a few
# levels. A comparison that cannot be made ends the test.
differ() {
  local n
  n=$(compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1)
  [[ "$n" =~ ^[0-9.e+]+$ ]] || { echo "FAIL: comparing $1 with $2: $n"; exit 1; }
  greater "$n" "$3"
}
# A screen that a pop (back, Escape) shows comes without a transition, so
# it takes input from its first frame: one sighting of its colour will do.
_shows() { got=$(design_rgb "$1" "$2") && rgb_near "$got" "$3" "$4" "$5" 12; }
expect_shown() { # expect_shown WHAT X Y R G B
  local what="$1" got
  shift
  wait_until "$XVFB_WAIT" _shows "$@" && { echo "ok: $what ($got at design $1, $2)"; return 0; }
  echo "FAIL: $what: design ($1, $2) shows $got, expected $3,$4,$5 (waited ${XVFB_WAIT} s)"
  [ -n "${XVFB_KEEP_SHOT:-}" ] && cp "$shot" "$XVFB_KEEP_SHOT"
  return 1
}

# A road that goes wrong leaves the game on some other screen: the roads after
# it are not walked.
road() {
  "$@" && return 0
  echo "FAIL: the road '$1' went wrong; the roads after it are not walked"
  cat "$work/game.log"
  exit 1
}
bad() { echo "FAIL: $*"; return 1; }

road_pack() {
  click 400 675
  expect_screen "pack list title bar, at its left end" 4 1340 0 184 148 || return 1
  click 400 1150
  expect_screen "level screen: the current page's orange dot" 200 210 253 161 38 || return 1
  escape
  expect_shown "pack list again: its first line, at the left end" 20 1150 253 253 253 || return 1
  escape
  expect_shown "top screen again" 200 1340 220 237 200
}

# Help: the eight pages on one strip, the current one's dot orange. A swipe
# left goes to the next page, a tap on a dot to its page, a swipe right to
# the page before. What the strip shows (title, picture, text) must change
# with the page; pages 0 and 1 have the same picture.
dot_x() { awk -v k="$1" 'BEGIN { printf "%.2f", 400 + (k - 3.5) * 800 / 11 }'; }
# Pages change without a scene transition: the dot moves at once, the strip
# slides for 0.3 s; the page is kept once two screenshots in a row show the
# strip in the same place.
strip_still() { # strip_still K
  mv -f "$work/page$1.png" "$work/before-page$1.png" 2>/dev/null
  crop_to "$work/page$1.png" 80 220 720 1300
  [ -f "$work/before-page$1.png" ] && ! differ "$work/before-page$1.png" "$work/page$1.png" 0
}
help_page() { # help_page K WHAT: the dot of page K is the orange one, the strip still
  expect_shown "help page $1 ($2): its dot orange" "$(dot_x "$1")" 180 253 161 38 || return 1
  rm -f "$work/page$1.png"
  wait_until "$XVFB_WAIT" strip_still "$1" || bad "help page $1: the strip does not come to rest" || return 1
}
pages_differ() { differ "$work/page$1.png" "$work/page$2.png" 1000 || bad "help page $2 shows what page $1 showed"; }
road_help() {
  click 750 1200
  expect_screen "help title bar, at its left end" 4 1340 46 204 113 || return 1
  help_page 0 "from the top screen's button" || return 1
  drag 600 300 900
  help_page 1 "a swipe to the left" && pages_differ 0 1 || return 1
  click "$(dot_x 5)" 180
  help_page 5 "a tap on its dot" && pages_differ 1 5 || return 1
  drag 300 600 900
  help_page 4 "a swipe to the right" && pages_differ 5 4 || return 1
  escape
  expect_shown "top screen after help" 200 1340 220 237 200
}

# Random: Normal, solved by taps. The puzzle is made when the screen opens, so
# the keyboard first types 1 into every cell (the givens take nothing): the
# record of the game in progress, written after the first placement, holds the
# givens. Then each blank is tapped with its answer (cell, then number).
row_text() { # row_text Y: dark grey in the info part of the random screen's line at Y
  dark_share 420 $(($1 - 15)) 700 $(($1 + 15)) 60
}
normal_line_shows_solve() {
  import -window root "$shot"
  greater "$(row_text 800)" 0.02
}
givens_saved() { value saveData | grep -q '^cell0=[0-9]\{81\}$'; }
random_counted() { [ "$(value nGameRN)" = 1 ]; }
road_random() {
  click 400 550
  expect_screen "random screen title bar, at its left end" 4 1340 0 184 148 || return 1
  import -window root "$shot"
  greater "$(row_text 800)" 0 && { bad "the Normal line shows more than N: 0 before any solve"; return 1; }
  click 400 800
  expect_screen "Random Normal: the board's grey top-left box" 20 1255 224 224 224 || return 1
  window_focus || return 1
  local keys=(Up Down Down Down Down Left Left Left Left) r c
  for r in 0 1 2 3 4 5 6 7 8; do
    for c in 0 1 2 3 4 5 6 7 8; do
      keys+=(1)
      [ "$c" -lt 8 ] && keys+=("$([ $((r % 2)) -eq 0 ] && echo Right || echo Left)")
    done
    [ "$r" -lt 8 ] && keys+=(Up)
  done
  xdotool key --delay 3 "${keys[@]}"
  wait_until "$XVFB_WAIT" givens_saved || bad "no game record after typing (saveData: '$(value saveData | head -c 200)')" || return 1
  local puzzle solution
  puzzle=$(value saveData | sed -n 's/^cell0=//p')
  solution=$("$ENGINE" unique "$puzzle" | awk '$1 == 1 { print $3 }')
  [ ${#solution} -eq 81 ] || bad "no single solution for the random puzzle $puzzle" || return 1
  # Every blank holds 1 now; the keyboard's cursor is on cell 80, tapped last
  # if at all (tapping the cursor's cell first would take the cursor away).
  xdotool $(python3 "$here/xvfb_board.py" taps cell "$puzzle" "$solution" "$(printf '1%.0s' $(seq 81))" "$win" "$S" "$OX" "$OY")
  wait_until "$XVFB_WAIT" random_counted || bad "the Normal solve was not counted (nGameRN '$(value nGameRN)')" || return 1
  echo "ok: Random Normal solved by taps ($puzzle)"
  click 40 1360
  expect_shown "random screen again: the background above its lines" 400 1100 220 237 200 || return 1
  wait_until "$XVFB_WAIT" normal_line_shows_solve || bad "the Normal line still shows N: 0" || return 1
  greater "$(row_text 900)" 0 && { bad "the Easy line changed too"; return 1; }
  echo "ok: the Normal line shows the solve, the Easy line does not (RN: $(value nGameRN) in $(value totalSecRN) s)"
  escape
  expect_shown "top screen after the random screen" 200 1340 220 237 200
}

# Daily: questions solved by taps (a number button, then its cells), read
# from the store the daily screen fills when it opens. Each question costs
# four to six seconds, so the test solves one of them (#7, in the second row)
# unless XVFB_DAILY_ALL=1 asks for all ten: then the day is cleared, streak 1
# and clear count 1; with fewer it is not (streak 0).
mini() { # mini I: the centre of question I's miniature
  echo $((88 + 156 * ($1 % 5))) $((775 - 215 * ($1 / 5)))
}
checked() { # checked I: question I's miniature on $shot carries the black check mark
  local x y
  read -r x y <<<"$(mini "$1")"
  greater "$(dark_share $((x - 60)) $((y - 60)) $((x + 60)) $((y + 60)) 40)" 0.05
}
check_shown() { import -window root "$shot"; checked "$1"; }
daily_solved() { [ "$(value recDaily | cut -c$(($1 + 1)))" = 0 ]; }
questions_stored() { # fills questions[0..9]
  mapfile -t questions < <(python3 "$here/xvfb_board.py" value "$store" todayQ{0..9})
  local q
  for q in "${questions[@]}"; do [ ${#q} -eq 81 ] || return 1; done
  [ ${#questions[@]} -eq 10 ]
}
# The labels a solve changes: each question's time, the total time, and the
# lines from the current streak to the clear count.
label_shots() { # label_shots NAME
  local i x y
  import -window root "$shot"
  for i in 0 1 2 3 4 5 6 7 8 9; do
    read -r x y <<<"$(mini "$i")"
    convert "$shot" -crop "$(rect $((x - 75)) $((y + 72)) $((x + 75)) $((y + 104)))" +repage "$work/$1-time$i.png"
  done
  convert "$shot" -crop "$(rect 50 385 350 416)" +repage "$work/$1-total.png"
  convert "$shot" -crop "$(rect 400 1035 600 1215)" +repage "$work/$1-streak.png"
}
changed() { differ "$work/before-$1.png" "$work/after-$1.png" 20; }
road_daily() {
  local questions=() solve i x y puzzle solution started total=0 t
  if [ "${XVFB_DAILY_ALL:-0}" = 1 ]; then solve=(0 1 2 3 4 5 6 7 8 9); else solve=(6); fi
  click 400 800
  expect_screen "daily screen title bar, at its left end" 4 1340 0 184 148 || return 1
  wait_until "$XVFB_WAIT" questions_stored || bad "the store holds no ten questions for today" || return 1
  label_shots before
  for i in "${solve[@]}"; do
    puzzle=${questions[i]}
    solution=$("$ENGINE" unique "$puzzle" | awk '$1 == 1 { print $3 }')
    [ ${#solution} -eq 81 ] || bad "no single solution for daily question $((i + 1)): $puzzle" || return 1
    read -r x y <<<"$(mini "$i")"
    started=$SECONDS
    click "$x" "$y"
    expect_screen "daily question $((i + 1)): the board's grey top-left box" 20 1255 224 224 224 || return 1
    xdotool $(python3 "$here/xvfb_board.py" taps number "$puzzle" "$solution" "$puzzle" "$win" "$S" "$OX" "$OY")
    wait_until "$XVFB_WAIT" daily_solved "$i" || bad "question $((i + 1)) not solved (recDaily '$(value recDaily)')" || return 1
    t=$(value "solvingTime$i")
    [ "$t" -ge 1 ] && [ "$t" -le $((SECONDS - started + 1)) ] ||
      bad "question $((i + 1)) took $t s by the game, between 1 and $((SECONDS - started + 1)) by the test's clock" || return 1
    total=$((total + t))
    click 40 1360
    # The marks are set when the daily screen has finished arriving.
    wait_until "$XVFB_WAIT" check_shown "$i" || bad "no check mark on question $((i + 1)) after its solve" || return 1
    echo "ok: daily question $((i + 1)) solved by taps in $t s, its check mark shown"
  done
  label_shots after
  for i in 0 1 2 3 4 5 6 7 8 9; do
    if [[ " ${solve[*]} " == *" $i "* ]]; then
      checked "$i" || bad "question $((i + 1))'s check mark went" || return 1
      changed "time$i" || bad "question $((i + 1))'s time still shows 0:00" || return 1
    else
      checked "$i" && { bad "question $((i + 1)) shows a check mark unsolved"; return 1; }
      changed "time$i" && { bad "question $((i + 1))'s time changed unsolved"; return 1; }
    fi
  done
  changed total || bad "the total time did not change" || return 1
  echo "ok: the solved questions' check marks and times shown, the others' not; the total time changed"
  if [ ${#solve[@]} -eq 10 ]; then
    [ "$(value CurStreakDays)" = 1 ] || bad "streak $(value CurStreakDays) after the ten, expected 1" || return 1
    [ "$(value CountDQSolved)" = 1 ] || bad "clear count $(value CountDQSolved) after the ten, expected 1" || return 1
    [ "$(value TotalDQTime)" = "$total" ] || bad "total time $(value TotalDQTime) s, the ten took $total s" || return 1
    changed streak || bad "the streak and clear count lines did not change" || return 1
    echo "ok: the day cleared: streak 1, clear count 1, total time $total s"
  else
    [ "$(value CurStreakDays)" = 0 ] || bad "streak $(value CurStreakDays) with ${#solve[@]} of ten solved" || return 1
    changed streak && { bad "the streak lines changed with ${#solve[@]} of ten solved"; return 1; }
    echo "ok: ${#solve[@]} of ten solved: no streak yet"
  fi
  escape
  expect_shown "top screen after the daily screen" 200 1340 220 237 200
}

# Escape on the top screen asks; Yes ends the program by itself, with status 0.
game_gone() { ! kill -0 "$gpid" 2>/dev/null; }
road_exit() {
  escape
  expect_screen "exit question's dark overlay over the background" 200 1340 55 59 50 || return 1
  click 264 615
  wait_until "$XVFB_WAIT" game_gone || bad "the game still runs ${XVFB_WAIT} s after Yes" || return 1
  local status
  wait "$gpid"; status=$?; gpid=""
  [ "$status" -eq 0 ] || bad "the game ended with status $status" || return 1
  echo "ok: Yes ended the game with status 0"
}

expect_screen "top screen background left of the language switch" 200 1340 220 237 200 || exit 1
for r in "${roads[@]}"; do
  kill -0 "$gpid" 2>/dev/null || { echo "FAIL: the game ended before the road '$r'"; cat "$work/game.log"; exit 1; }
  road "road_$r"
done
