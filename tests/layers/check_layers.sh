#!/usr/bin/env bash
# The product folders depend one way, in this order (the drawing of which
# folder uses which is the README's, made by scripts/layers.py):
#   board engine app puzzles ui online play hints screens start
# (server/, the web server, stands beside them on board/ alone.)
# A file may include its own folder and the folders before it. This check reads
# every `#include "folder/..."` line of the product folders and fails on an
# include of a folder above, or of a folder outside the product (tools/,
# tests/), naming the file and line.
# Then the links: the velvane_<folder> libraries that a folder's CMakeLists.txt
# links its velvane_<folder> to must be folders its files include, and every
# folder they include must be reached through those links (directly or
# through the links of the folders linked). Last the tests of each folder
# (tests/<folder>/): their programs' LIBS and their files' includes name no
# folder above it.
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
declare -A uses  # "dir target" -> 1 for every folder a folder includes
for dir in "${order[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS=: read -r line text; do
      [[ $text =~ include[[:space:]]*\"([^\"/]+)/ ]] || continue
      target=${BASH_REMATCH[1]}
      if [ -n "${rank[$target]+x}" ] && [ "$target" != "$dir" ]; then uses["$dir $target"]=1; fi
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
# The web server stands beside the game on board/ alone: it may include
# server/ and board/, nothing of the game's engine or screens.
if [ -d server ]; then
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS=: read -r line text; do
      [[ $text =~ include[[:space:]]*\"([^\"/]+)/ ]] || continue
      target=${BASH_REMATCH[1]}
      if [ "$target" != server ] && [ "$target" != board ]; then
        echo "$file:$line: server/ includes $target/; it may use board/ only: $text"
        bad=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$file")
  done < <(find server -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi
if [ "$checked" -eq 0 ]; then
  echo "no sources found under $root"
  exit 2
fi

# The links of each folder's library, to other product folders.
declare -A links
for dir in "${order[@]}"; do
  [ -f "$dir/CMakeLists.txt" ] || continue
  list=$(tr '\n' ' ' <"$dir/CMakeLists.txt" | grep -oE "target_link_libraries\(velvane_$dir [^)]*\)" | grep -oE 'velvane_[a-z]+' | sed 's/^velvane_//')
  for l in $list; do
    if [ -n "${rank[$l]+x}" ] && [ "$l" != "$dir" ]; then links[$dir]+="$l "; fi
  done
done
# Folders reached from a folder through links, itself included.
reach() {
  local seen=" $1 " todo=("$1") d l
  while [ ${#todo[@]} -gt 0 ]; do
    d=${todo[0]}
    todo=("${todo[@]:1}")
    for l in ${links[$d]:-}; do
      [[ $seen == *" $l "* ]] && continue
      seen+="$l "
      todo+=("$l")
    done
  done
  echo "$seen"
}
for dir in "${order[@]}"; do
  [ -f "$dir/CMakeLists.txt" ] || continue
  for l in ${links[$dir]:-}; do
    if [ -z "${uses["$dir $l"]+x}" ]; then
      echo "$dir/CMakeLists.txt: velvane_$dir links velvane_$l, which no file of $dir/ includes"
      bad=1
    fi
  done
  reached=$(reach "$dir")
  for t in "${order[@]}"; do
    [ -n "${uses["$dir $t"]+x}" ] || continue
    if [[ $reached != *" $t "* ]]; then
      echo "$dir/CMakeLists.txt: $dir/ includes $t/, which no link of velvane_$dir reaches"
      bad=1
    fi
  done
done

# The test programs of a folder's tests (tests/<folder>/) test that folder
# from below: their files include, and their programs link, only that folder
# and the folders below it. A test library of tests/ (add_library there)
# counts as the velvane_ libraries it links.
declare -A testlib  # test library -> the velvane_ libraries it links
for cm in tests/*/CMakeLists.txt; do
  [ -f "$cm" ] || continue
  flat=$(sed 's/#.*//' "$cm" | tr '\n' ' ')
  for name in $(grep -oE 'add_library\([A-Za-z0-9_]+' <<<"$flat" | sed 's/add_library(//'); do
    testlib[$name]=$(grep -oE "target_link_libraries\($name [^)]*\)" <<<"$flat" | grep -oE 'velvane_[a-z]+' | tr '\n' ' ')
  done
done
tested=0
for dir in "${order[@]}"; do
  cm="tests/$dir/CMakeLists.txt"
  [ -f "$cm" ] || continue
  tested=$((tested + 1))
  flat=$(sed 's/#.*//' "$cm" | tr '\n' ' ')
  while read -r prog; do
    [ -n "$prog" ] || continue
    name=${prog%% *}
    libs=$(grep -oE ' LIBS [^A-Z]*' <<<"$prog " | sed 's/^ LIBS //')
    for l in $libs; do
      via=""
      targets=$l
      if [ -n "${testlib[$l]+x}" ]; then via=" (through $l)"; targets=${testlib[$l]}; fi
      for t in $targets; do
        t=${t#velvane_}
        [ -n "${rank[$t]+x}" ] || continue
        if [ "${rank[$t]}" -gt "${rank[$dir]}" ]; then
          echo "$cm: the test program $name links velvane_$t$via, which is above $dir/"
          bad=1
        fi
      done
    done
  done < <(grep -oE 'velvane_test\([^)]*\)' <<<"$flat" | sed 's/^velvane_test(//; s/)$//')
  while IFS= read -r -d '' file; do
    while IFS=: read -r line text; do
      [[ $text =~ include[[:space:]]*\"([^\"/]+)/ ]] || continue
      target=${BASH_REMATCH[1]}
      if [ -n "${rank[$target]+x}" ] && [ "${rank[$target]}" -gt "${rank[$dir]}" ]; then
        echo "$file:$line: a test of $dir/ includes $target/, which is above it: $text"
        bad=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$file")
  done < <(find "tests/$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
done
[ $bad -eq 0 ] && echo "ok: $checked files include only their own folder and the folders below it, through the links CMake gives; the tests of $tested folders link and include no folder above their own"
exit $bad
