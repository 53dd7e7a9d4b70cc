#!/usr/bin/env bash
# The flake hunt: builds as scripts/test.sh does, runs the whole suite N
# times and lists every test that failed at least once, with how often.
#
#   bash scripts/flakes.sh N             N runs of the Release suite and the
#                                        browser tests
#   bash scripts/flakes.sh --sanitize N  each run also the suite on the ASan +
#                                        UBSan build (build-sanitize/)
#   bash scripts/flakes.sh --no-web N    without the browser tests
#
# Runs as many tests at once as there are processors it may use (nproc), so
# `taskset -c 0,1 bash scripts/flakes.sh 3` is a run on two cores; put load
# beside it (stress-ng --cpu 2) for a loaded machine. Each failed run's
# output is kept in build/flakes/. FLAKES_JOBS=N sets how many at once.
# Exit status 0 when no test failed.
set -uo pipefail
cd "$(dirname "$0")/.."
sanitize=0 web=1 runs=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --no-web) web=0 ;;
    -h|--help) sed -n '2,16p' "$0" | cut -c3-; exit 0 ;;
    *[!0-9]*|"") echo "scripts/flakes.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
    *) runs="$1" ;;
  esac
  shift
done
[ -n "$runs" ] && [ "$runs" -ge 1 ] || { echo "scripts/flakes.sh: how many runs? (try --help)" >&2; exit 2; }
set -e
bash scripts/setup.sh >/dev/null
jobs="${FLAKES_JOBS:-$(nproc)}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELVANE_WERROR=ON >/dev/null
cmake --build build -j"$jobs" >/dev/null
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ "$sanitize" = 1 ]; then
  # The builds as scripts/test.sh configures them.
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVANE_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$san -Wno-error=maybe-uninitialized" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
  cmake --build build-sanitize -j"$jobs" >/dev/null
fi
if [ "$web" = 1 ]; then
  bash scripts/web.sh build >/dev/null
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
set +e

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
logs="$PWD/build/flakes"
rm -rf "$logs"
mkdir -p "$logs"
failed="$logs/failed.txt" # one line per failure: "suite name"
: >"$failed"

# ctest_run DIR SUITE N: the ctest suite in DIR; its failed tests go to $failed.
ctest_run() {
  local dir="$1" suite="$2" n="$3" out="$logs/$2-$3.log"
  (cd "$dir" && rm -f Testing/Temporary/LastTestsFailed.log &&
     ctest --output-on-failure -j"$jobs" --timeout 1500 >"$out" 2>&1)
  local rc=$?
  if [ -s "$dir/Testing/Temporary/LastTestsFailed.log" ]; then
    cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" | sed "s/^/$suite /" >>"$failed"
  elif [ "$rc" -ne 0 ]; then
    echo "$suite (ctest itself, status $rc)" >>"$failed"
  else
    rm -f "$out"
  fi
}

for n in $(seq 1 "$runs"); do
  start=$SECONDS
  ctest_run build release "$n"
  if [ "$web" = 1 ]; then
    out="$logs/web-$n.log"
    VELVANE_DRIVE="$PWD/build/tools/drive/velvane-drive" VELVANE_ENGINE="$PWD/build/tools/engine/velvane-engine" \
      node --test --test-reporter=tap tests/web/ >"$out" 2>&1
    rc=$?
    if grep -q '^not ok ' "$out"; then
      sed -n 's/^not ok [0-9]* - \(.*\)$/browser \1/p' "$out" >>"$failed"
    elif [ "$rc" -ne 0 ]; then
      echo "browser (node --test itself, status $rc)" >>"$failed"
    else
      rm -f "$out"
    fi
  fi
  [ "$sanitize" = 1 ] && ctest_run build-sanitize sanitized "$n"
  echo "run $n of $runs: $((SECONDS - start)) s, $(wc -l <"$failed") failures so far"
done

if [ -s "$failed" ]; then
  echo "failed at least once (times, suite, test) in $runs runs on $jobs processors:"
  sort "$failed" | uniq -c | sort -rn
  echo "logs: $logs"
  exit 1
fi
echo "no test failed in $runs runs on $jobs processors"
