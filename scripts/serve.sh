#!/usr/bin/env bash
# The game's web server on http://127.0.0.1:8080/games/Sudoku/: installs what
# is missing, builds velvane-server (Release) and the browser build when it
# is not there yet, and starts the server with its SQLite database in the
# XDG data folder ($XDG_DATA_HOME/Velvane/Sudoku/server.db, ~/.local/share
# when XDG_DATA_HOME is unset, empty or relative).
#   bash scripts/serve.sh               build and serve (Ctrl+C stops)
#   bash scripts/serve.sh --no-play     without the browser build under play/
#   LISTEN=0.0.0.0:8080 DATABASE=postgresql://... bash scripts/serve.sh
set -euo pipefail
cd "$(dirname "$0")/.."
play=1
[ "${1:-}" = "--no-play" ] && play=0
bash scripts/setup.sh
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" --target velvane-server
if [ "$play" = 1 ] && [ ! -f build-web/site/index.html ]; then
  bash scripts/web.sh build
fi
data="${XDG_DATA_HOME:-}"
case "$data" in /*) ;; *) data="$HOME/.local/share" ;; esac
mkdir -p "$data/Velvane/Sudoku"
args=(--listen "${LISTEN:-127.0.0.1:8080}" --database "${DATABASE:-sqlite:$data/Velvane/Sudoku/server.db}")
[ "$play" = 1 ] && args+=(--site "$PWD/build-web/site")
exec ./build/server/velvane-server "${args[@]}"
