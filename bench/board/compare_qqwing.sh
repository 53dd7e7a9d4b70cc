#!/usr/bin/env bash
# Times velvane-engine as a whole process side by side with Debian's qqwing on the same
# inputs: the uniqueness test (solution counting) of the 17-clue and hardest samples, and
# puzzle generation per level. Each figure is the median of REPS runs of the whole
# command, divided by the number of puzzles; the empty-input run shows process start-up.
#
#   bench/board/compare_qqwing.sh [path/to/velvane-engine] [data folder] [reps]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engine="${1:-$here/../../build/tools/engine/velvane-engine}"
data="${2:-$here/../../../shared/data}"
reps="${3:-5}"
qqwing="$(command -v qqwing || echo /usr/games/qqwing)"
[ -x "$engine" ] || { echo "velvane-engine not found: $engine" >&2; exit 2; }
[ -x "$qqwing" ] || { echo "qqwing not found (apt-get install qqwing)" >&2; exit 2; }

# median_ms CMD... : median wall time of REPS runs in milliseconds (stdout discarded).
median_ms() {
  local times=()
  for ((i = 0; i < reps; i++)); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'
}

per_item() { awk -v ms="$1" -v n="$2" 'BEGIN {printf "%.1f", ms * 1000 / n}'; }

echo "# start-up (empty input), ms"
printf 'velvane-engine %s   qqwing %s\n' \
  "$(median_ms sh -c "'$engine' unique - < /dev/null")" \
  "$(median_ms sh -c "'$qqwing' --solve --count-solutions < /dev/null")"

for sample in sudoku17-sample hardest-sample; do
  f="$data/$sample.txt"
  [ -f "$f" ] || { echo "missing $f" >&2; continue; }
  n=$(wc -l < "$f")
  e=$(median_ms sh -c "'$engine' unique - < '$f'")
  q=$(median_ms sh -c "'$qqwing' --solve --count-solutions --nosolution --one-line < '$f'")
  echo "# uniqueness, $sample ($n puzzles): total ms and us per puzzle"
  printf 'velvane-engine unique -      %8s ms  %8s us\n' "$e" "$(per_item "$e" "$n")"
  printf 'qqwing --count-solutions     %8s ms  %8s us\n' "$q" "$(per_item "$q" "$n")"
  awk -v e="$e" -v q="$q" 'BEGIN {printf "ratio qqwing / velvane-engine: %.2f\n", q / e}'
done

# Generation: our five score bands against qqwing's four difficulty levels.
count=20
echo "# generation of $count puzzles: total ms and ms per puzzle"
for band in "Beginner 30 0 100" "Easy 81 0 100" "Normal 81 100 1000" "Hard 81 1000 10000" "Extreme 81 10000 2147483647"; do
  set -- $band
  n=$count
  [ "$1" = Extreme ] && n=5
  e=$(median_ms "$engine" gen 1 "$2" "$3" "$4" "$n")
  printf 'velvane-engine gen 1 %s %s %s %s  (%s)  %8s ms  %8s ms/puzzle\n' "$2" "$3" "$4" "$n" "$1" "$e" \
    "$(awk -v ms="$e" -v n="$n" 'BEGIN {printf "%.2f", ms / n}')"
done
for level in simple easy intermediate expert; do
  q=$(median_ms "$qqwing" --generate "$count" --difficulty "$level" --one-line)
  printf 'qqwing --generate %s --difficulty %-12s  %8s ms  %8s ms/puzzle\n' "$count" "$level" "$q" \
    "$(awk -v ms="$q" -v n="$count" 'BEGIN {printf "%.2f", ms / n}')"
done
