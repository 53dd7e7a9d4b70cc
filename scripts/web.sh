#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the WebAssembly
# site into build-web/site/ and serves it on http://127.0.0.1:8080/.
#   bash scripts/web.sh          build and serve (Ctrl+C stops the server)
#   bash scripts/web.sh build    build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Debian's emscripten finds its JavaScript modules (acorn) here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"$jobs"
echo "site: build-web/site/"
if [ "${1:-}" = "build" ]; then exit 0; fi
echo "serving http://127.0.0.1:8080/ (Ctrl+C stops)"
exec python3 scripts/web_serve.py build-web/site 8080
