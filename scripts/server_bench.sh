#!/usr/bin/env bash
# Load figures of velvane-server with wrk, the server (and PostgreSQL) on
# two cores, wrk on others:
#   bash scripts/server_bench.sh [sqlite|postgresql] [SECONDS]
# Prints posts per second with every answer durable and the latency
# percentiles at 64 connections, then the ranking page's at 64 connections
# over a day of $PLAYERS standings (default 10000), then both together, and
# the server's memory at rest and under load. SERVER_CORES and WRK_CORES choose the cores
# (default 0,1 and 2-5).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-sqlite}"
secs="${2:-15}"
players="${PLAYERS:-10000}"
server_cores="${SERVER_CORES:-0,1}"
wrk_cores="${WRK_CORES:-2-5}"
bin=build/server/velvane-server
[ -x "$bin" ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build build -j6 --target velvane-server; }
command -v wrk >/dev/null || bash scripts/setup.sh
# shellcheck source=scripts/pg_temp.sh
source scripts/pg_temp.sh

work=$(mktemp -d /tmp/velvane-bench-XXXXXX)
chmod 755 "$work" # PostgreSQL runs as nobody below it
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  pg_temp_stop
  rm -rf "$work"
}
trap cleanup EXIT

database() { # a fresh database: its URL on stdout
  local n="$1"
  if [ "$kind" = sqlite ]; then
    echo "sqlite:$work/bench$n.db"
  else
    "$PG_BIN/psql" -q -h 127.0.0.1 -p "$pg_port" -U velvane -d postgres -c "CREATE DATABASE bench$n" >/dev/null
    echo "postgresql://velvane@127.0.0.1:$pg_port/bench$n"
  fi
}
if [ "$kind" = postgresql ]; then
  # PostgreSQL shares the server's two cores.
  PG_TEMP_CORES="$server_cores" pg_temp_start "$work/pg"
  pg_port=${PG_URL##*:}; pg_port=${pg_port%%/*}
elif [ "$kind" != sqlite ]; then
  echo "usage: server_bench.sh [sqlite|postgresql] [SECONDS]" >&2; exit 2
fi

start_server() {
  local url="$1" port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  taskset -c "$server_cores" "$bin" --listen "127.0.0.1:$port" --database "$url" --posts-per-minute 0 \
    --site "$work" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 300); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.05; done
  base="http://127.0.0.1:$port"
}
stop_server() { kill -TERM "$server_pid"; wait "$server_pid" || true; server_pid=; }
rss() { awk '/VmRSS/ {print $2 " kB"}' "/proc/$server_pid/status"; }
hwm() { awk '/VmHWM/ {print $2 " kB"}' "/proc/$server_pid/status"; }
figures() { grep -E 'Requests/sec|Non-2xx|Socket errors|^ +(50|90|99)%'; }
# CPU time in clock ticks of a process and its children's (utime + stime).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The server's CPU ticks, and PostgreSQL's (postmaster and backends) when it runs.
server_ticks() { ticks "$server_pid"; }
db_ticks() {
  [ -n "${PG_PID:-}" ] || { echo 0; return; }
  local sum=0 p
  for p in "$PG_PID" $(ps -o pid= --ppid "$PG_PID"); do sum=$((sum + $(ticks "$p"))); done
  echo $sum
}
# wrk with bench/server/NAME.lua at 64 connections; the memory taken halfway,
# and the CPU time a request cost the server (and the database), which a
# busy machine does not change the way it changes latency.
load() {
  local s0 d0 s1 d1 n hz
  s0=$(server_ticks); d0=$(db_ticks)
  taskset -c "$wrk_cores" wrk -t4 -c64 -d"${secs}s" --latency -s "bench/server/$1.lua" "$base" >"$work/$1.txt" 2>&1 &
  local wrk_pid=$!
  sleep $((secs / 2))
  echo "memory under load: $(rss)"
  wait "$wrk_pid"
  s1=$(server_ticks); d1=$(db_ticks)
  figures <"$work/$1.txt"
  n=$(awk '/requests in/ {print $1}' "$work/$1.txt")
  hz=$(getconf CLK_TCK)
  awk -v s=$((s1 - s0)) -v d=$((d1 - d0)) -v n="$n" -v hz="$hz" 'BEGIN {
    printf "CPU a request: server %.0f us, database %.0f us (%d requests)\n", s / hz * 1e6 / n, d / hz * 1e6 / n, n }'
}

echo "== $kind: posts, 64 connections, ${secs}s (server on cores $server_cores, wrk on $wrk_cores)"
start_server "$(database 1)"
echo "memory at rest: $(rss)"
load post
curl -s "$base/metrics" | grep -E '^velvane_(posts_total\{result="stored"\}|db_transactions_total|errors_total)'
echo "memory high-water mark: $(hwm)"
stop_server

echo "== $kind: ranking page over $players standings, 64 connections, ${secs}s"
start_server "$(database 2)"
python3 - "$base" "$players" <<'PY'
import http.client, sys, threading, random
base, players = sys.argv[1], int(sys.argv[2])
host, port = base[len("http://"):].split(":")
def seed(first, step):
    c = http.client.HTTPConnection(host, int(port))
    for i in range(first, players, step):
        n = random.randint(1, 300)
        body = ("act=post&userName=player%%20%d&userid=%d&curStreak=3&longestStreak=%d&nClear=%d&totalTime=%d"
                "&bestTime=%d&version=A1.236&key=seed%016d" % (i, i % 1000000, random.randint(3, 300), n, n * 400, random.randint(90, 400), i))
        c.request("POST", "/games/Sudoku/form/postStat.php", body, {"Content-Type": "application/x-www-form-urlencoded"})
        r = c.getresponse(); r.read()
        assert r.status == 200, r.status
threads = [threading.Thread(target=seed, args=(k, 16)) for k in range(16)]
[t.start() for t in threads]; [t.join() for t in threads]
PY
echo "standings: $(curl -s "$base/games/Sudoku/form/rank.json" | grep -c '"userid"')"
echo "memory at rest: $(rss)"
load rank
echo "memory high-water mark: $(hwm)"

# The page while posts stream in: each commit moves the day's state, so
# pages read the ranking again after it (32 connections of each).
echo "== $kind: ranking page and posts together, 32 + 32 connections, ${secs}s"
taskset -c "$wrk_cores" wrk -t2 -c32 -d"${secs}s" --latency -s bench/server/post.lua "$base" >"$work/mixed-post.txt" 2>&1 &
mixed_pid=$!
taskset -c "$wrk_cores" wrk -t2 -c32 -d"${secs}s" --latency -s bench/server/rank.lua "$base" >"$work/mixed-rank.txt" 2>&1
wait "$mixed_pid"
echo "posts:"; figures <"$work/mixed-post.txt"
echo "ranking pages:"; figures <"$work/mixed-rank.txt"
echo "memory high-water mark: $(hwm)"
stop_server
