#!/usr/bin/env bash
# The product folders depend one way, bottom to top:
#   board -> engine -> app -> puzzles -> ui -> online -> play -> hints -> screens -> start
# A file may include its own folder and the folders below it. This check reads
# every `#include "folder/..."` line of the product folders and fails on an
# include of a folder above, or of a folder outside the product (tools/,
# tests/), naming the file and line.
#   check_layers.sh SOURCE_ROOT
set -u
root="${1:?source root}"
cd "$root" || exit 2
order=(board engine app puzzles ui online play hints screens start)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
outside=(tools tests bench content scripts)

bad=0
checked=0
for dir in "${order[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS=: read -r line text; do
      [[ $text =~ include[[:space:]]*\"([^\"/]+)/ ]] || continue
      target=${BASH_REMATCH[1]}
      if [ -n "${rank[$target]+x}" ]; then
        if [ "${rank[$target]}" -gt "${rank[$dir]}" ]; then
          echo "$file:$line: $dir/ includes $target/, which is above it: $text"
          bad=1
        fi
      else
        for o in "${outside[@]}"; do
          if [ "$target" = "$o" ]; then
            echo "$file:$line: $dir/ includes $target/, which is not part of the game: $text"
            bad=1
          fi
        done
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$file")
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)
done
if [ "$checked" -eq 0 ]; then
  echo "no sources found under $root"
  exit 2
fi
[ $bad -eq 0 ] && echo "ok: $checked files include only their own folder and the folders below it"
exit $bad
