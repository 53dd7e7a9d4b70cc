#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target velvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "velvane: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop session or under Xvfb." >&2
  exit 1
fi
exec ./build/velvane "$@"
