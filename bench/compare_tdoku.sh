#!/usr/bin/env bash
# The uniqueness test side by side with tdoku's count of up to two solutions, on the
# boards the generator tests, the 17-clue sample and the hardest sample. Both time one
# pass over the whole file in-process; each figure is the fastest of REPS runs (the
# least disturbed by other work on the machine), in microseconds per puzzle, and the
# ratio is ours / tdoku's (below 1: ours is faster). The two programs take turns.
# The answers ("R N" per puzzle) of the two are compared too.
#
#   bench/compare_tdoku.sh [build folder] [reps]
#
# tdoku (its public sources, in ../shared/tools/tdoku beside the repository) is built
# with its own build.sh into a folder outside the repository; it is a peer to measure
# against and nothing of it enters the game.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
reps="${2:-7}"
tdoku_src="$here/../../shared/tools/tdoku"
data="$here/../../shared/data"
count="$build/bench/board/board_count"
work="${TMPDIR:-/tmp}/velvane-tdoku"
[ -x "$count" ] || { echo "board_count not found in $build (build the bench targets)" >&2; exit 2; }
[ -d "$tdoku_src" ] || { echo "tdoku sources not found: $tdoku_src" >&2; exit 2; }
mkdir -p "$work"
bash "$tdoku_src/build.sh" "$work/tdoku-count"
tdoku="$work/tdoku-count"
"$count" --generator-boards > "$work/generator-boards.txt"

# one PROGRAM FILE: the "X us each" figure of one run.
one() { "$1" -q < "$2" 2>&1 >/dev/null | sed -n 's/.*, \([0-9.]*\) us each/\1/p'; }

printf '%-22s %8s %12s %12s %7s  %s\n' boards puzzles "velvane us" "tdoku us" ratio answers
for f in "$work/generator-boards.txt" "$data/sudoku17-sample.txt" "$data/hardest-sample.txt"; do
  [ -f "$f" ] || { echo "missing $f" >&2; continue; }
  n=$(grep -c . "$f")
  ours=999999; theirs=999999
  for ((i = 0; i < reps; i++)); do
    ours=$(awk -v a="$ours" -v b="$(one "$count" "$f")" 'BEGIN {print (b < a) ? b : a}')
    theirs=$(awk -v a="$theirs" -v b="$(one "$tdoku" "$f")" 'BEGIN {print (b < a) ? b : a}')
  done
  if cmp -s <("$count" < "$f" 2>/dev/null) <("$tdoku" < "$f" 2>/dev/null); then same=same; else same=DIFFER; fi
  printf '%-22s %8d %12.3f %12.3f %7.2f  %s\n' "$(basename "$f" .txt)" "$n" "$ours" "$theirs" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN {print a / b}')" "$same"
done
