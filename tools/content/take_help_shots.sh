#!/bin/sh
# Takes the seven help-page pictures from the game itself with velvane-drive and
# scales them to the 480 x 816 the help screen shows:
#   topScene, dailyChallenge, dailyQuest, packScene, levelScene, randomScene, puzzleScene
#
# Each picture is one run of the driver from a fresh store (same seed, same date,
# so runs repeat), with no ads so that no banner covers the screens. Buttons are found by their label in the driver's `dump`; when a
# label is not found the script falls back to the button's design position.
#
# usage: tools/content/take_help_shots.sh [--drive PATH] [--lang en|ja] [--theme light|dark] [--out DIR]
#   --drive  the driver binary (default: build/tools/drive/velvane-drive, or $DRIVE)
#   --lang   language of the screens (default en)
#   --theme  the look the screens are drawn in (default light); the dark
#            look's pictures go to content/screen/dark, which the game
#            searches first when it shows the dark look
#   --out    where the 480 x 816 pictures go (default content/screen, or
#            content/screen/dark for --theme dark)
# needs: velvane-drive, ImageMagick's convert
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
DRIVE=${DRIVE:-$ROOT/build/tools/drive/velvane-drive}
LANG_OPT=en
THEME=light
OUT=
while [ $# -gt 0 ]; do
    case $1 in
        --drive) DRIVE=$2; shift 2 ;;
        --lang) LANG_OPT=$2; shift 2 ;;
        --theme) THEME=$2; shift 2 ;;
        --out) OUT=$2; shift 2 ;;
        *) echo "usage: $0 [--drive PATH] [--lang en|ja] [--theme light|dark] [--out DIR]" >&2; exit 2 ;;
    esac
done
case $THEME in
    light) THEME_VALUE=1; OUT=${OUT:-$ROOT/content/screen} ;;
    dark) THEME_VALUE=2; OUT=${OUT:-$ROOT/content/screen/dark} ;;
    *) echo "--theme is light or dark" >&2; exit 2 ;;
esac
[ -x "$DRIVE" ] || { echo "velvane-drive not found at $DRIVE (build it, or pass --drive)" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# The script built up so far for the current picture.
SCRIPT=""
add() { SCRIPT="$SCRIPT$1
"; }
fresh() { SCRIPT=""; add "set Theme int $THEME_VALUE"; add "wait 2"; }

# run LINE...: plays the script so far plus the given lines in a fresh game.
run() {
    rm -f "$WORK/store.db"
    { printf '%s' "$SCRIPT"; for l in "$@"; do printf '%s\n' "$l"; done; } |
        "$DRIVE" --store "$WORK/store.db" --date 2025-01-15 --time 10:00:00 --seed 1 \
            --lang "$LANG_OPT" --ads none --out "$WORK" -
}

# centre_of TEXT: the design-point centre of the first visible label showing TEXT.
centre_of() {
    run dump | awk -v want="text=\"$1\"" '
        index($0, want) && /^label / {
            for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
            printf "%.2f %.2f\n", v["x"] + v["w"] / 2, v["y"] + v["h"] / 2
            exit
        }'
}

# tap_label TEXT X Y: taps the label's centre (or X Y when it is not on screen),
# then lets the screen's transition finish.
tap_label() {
    at=$(centre_of "$1" || true)
    [ -n "$at" ] || { echo "  \"$1\" not found in the dump; tapping ($2, $3)" >&2; at="$2 $3"; }
    add "tap $at"
    add "wait 2"
}

# shot NAME: takes the picture and scales it to exactly 480 x 816, in 256
# colours (flat screens lose nothing visible, and the help screen decodes the
# seven pictures in half the time).
shot() {
    run "shot $1" >/dev/null
    convert "$WORK/$1.png" -filter Lanczos -resize '480x816!' -colors 256 -strip PNG8:"$OUT/$1.png"
    echo "$OUT/$1.png"
}

if [ "$LANG_OPT" = ja ]; then
    DAILY="毎日の問題" PACKS="パック問題" RANDOM_Q="ランダム問題" BEGINNER="入門"
else
    DAILY="Daily Questions" PACKS="Pack Questions" RANDOM_Q="Random Questions" BEGINNER="Beginner"
fi

# Top screen; the daily challenge is explained on the same screen.
fresh
shot topScene
shot dailyChallenge

# Daily questions: the first mode button.
fresh
tap_label "$DAILY" 400 800
shot dailyQuest

# Pack list, then the level screen of the first pack (the top entry of the
# first page: ten 90-point entries 10 apart, centred at y = 700).
fresh
tap_label "$PACKS" 400 675
shot packScene
add "tap 400 1150"
add "wait 2"
shot levelScene

# Random puzzles, then a Beginner puzzle (the puzzle screen flips in over 1 s).
fresh
tap_label "$RANDOM_Q" 400 550
shot randomScene
tap_label "$BEGINNER" 400 1000
add "wait 1"
shot puzzleScene

# Refresh the contact sheet when the pictures went to the game's content.
SHEET_TOOL=${SHEET_TOOL:-$ROOT/build/tools/content/velvane-content-images}
if [ "$OUT" = "$ROOT/content/screen" ] && [ -x "$SHEET_TOOL" ]; then
    "$SHEET_TOOL" --content "$ROOT/content" --sheet-only
fi
