#!/usr/bin/env bash
# Installs what is missing, builds (Release) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

# The board engine once more under AddressSanitizer and UndefinedBehaviorSanitizer:
# reads past a bit plane survive an optimised build silently, not this one.
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build build-sanitize -j"$jobs" --target board_tests engine_cli_tests board_differential_test velvane-engine
for t in board/board_tests board/engine_cli_tests board_checks/board_differential_test; do
  echo "== sanitized $t"
  ./build-sanitize/tests/$t --gtest_brief=1
done

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
cd build && ctest --output-on-failure -j"$jobs" --timeout 1500
