#!/usr/bin/env bash
# Installs what is missing, builds (Release) and runs every test.
#
#   bash scripts/test.sh             the suite on a Release build, and the board
#                                    engine's tests once more under ASan + UBSan
#   bash scripts/test.sh --sanitize  the suite on a Release build, and then the
#                                    whole suite again on a build with
#                                    AddressSanitizer, UndefinedBehaviorSanitizer
#                                    and leak detection (build-sanitize/); any
#                                    report fails its test
set -euo pipefail
cd "$(dirname "$0")/.."
mode=quick
case "${1:-}" in
  "") ;;
  --sanitize) mode=sanitize ;;
  -h|--help) sed -n '2,10p' "$0" | cut -c3-; exit 0 ;;
  *) echo "scripts/test.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
esac
bash scripts/setup.sh
jobs="$(nproc)"

# Warnings are errors here (VELVANE_WERROR), in both builds.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELVANE_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 1500)

# The browser build, and its tests in headless chromium (playwright-core from
# npm, installed into tests/web/node_modules), compared with the desktop's
# velvane-drive and velvane-engine just built.
bash scripts/web.sh build
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
VELVANE_DRIVE="$PWD/build/tools/drive/velvane-drive" VELVANE_ENGINE="$PWD/build/tools/engine/velvane-engine" \
  node --test tests/web/

# Reads past a bit plane, use after free, leaks and undefined behaviour survive
# an optimised build silently, not this one.
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
# GCC's -Wmaybe-uninitialized sees std::regex's and std::function's insides as
# uninitialised under the sanitizers (it does not in the Release build, which
# keeps it an error): here it stays a warning.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVANE_WERROR=ON \
  -DCMAKE_CXX_FLAGS="$san -Wno-error=maybe-uninitialized" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
if [ "$mode" = sanitize ]; then
  cmake --build build-sanitize -j"$jobs"
  cd build-sanitize && ctest --output-on-failure -j"$jobs" --timeout 1500
else
  cmake --build build-sanitize -j"$jobs" --target board_tests engine_cli_tests board_differential_test velvane-engine
  for t in board/board_tests board/engine_cli_tests board_checks/board_differential_test; do
    echo "== sanitized $t"
    ./build-sanitize/tests/$t --gtest_brief=1
  done
fi
