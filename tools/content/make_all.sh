#!/bin/sh
# Regenerates every picture and sound under content/, the cut-down Japanese
# font and the contact sheet.
#   tools/content/make_all.sh [BUILD_DIR]     (default build-content)
# The generators are not part of the normal build; this builds the picture tool
# on its own target, runs it, then renders the sounds. Help-page screenshots are
# taken separately with take_help_shots.sh once the game's screens exist.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/build-content}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target velvane-content-images -j"$(nproc)" >/dev/null
"$BUILD/tools/content/velvane-content-images" --content "$ROOT/content"
/usr/bin/python3 "$HERE/make_game_font.py" "$ROOT"
"$HERE/make_sounds.sh" "$ROOT/content"
