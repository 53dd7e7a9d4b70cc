#!/usr/bin/env bash
# Durability under kill -9: velvane-server killed 50 times while posts stream
# in; every answered post must be in the database afterwards.
#   bash scripts/server_kill9.sh [sqlite|postgresql] [ROUNDS]
# PostgreSQL is one of the script's own (initdb in a temporary folder, a
# loopback port, fsync on); only the web server is killed.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-sqlite}"
rounds="${2:-50}"
bin=build/server/velvane-server
[ -x "$bin" ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build build -j6 --target velvane-server; }
# shellcheck source=scripts/pg_temp.sh
source scripts/pg_temp.sh
work=$(mktemp -d /tmp/velvane-kill9-XXXXXX)
chmod 755 "$work" # PostgreSQL runs as nobody below it
trap 'pg_temp_stop; rm -rf "$work"' EXIT
case "$kind" in
  sqlite) url="sqlite:$work/server.db" ;;
  postgresql) pg_temp_start "$work/pg"; url="$PG_URL" ;;
  *) echo "usage: server_kill9.sh [sqlite|postgresql] [ROUNDS]" >&2; exit 2 ;;
esac
echo "== $kind: $rounds x kill -9 under posts"
python3 scripts/server_kill9.py --server "$bin" --database "$url" --rounds "$rounds"
