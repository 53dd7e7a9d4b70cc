# A PostgreSQL of our own for the server's scripts, sourced:
#   pg_temp_start DIR   initdb in DIR/data and a postgres on a free loopback
#                       port, as the user nobody when run as root (PostgreSQL
#                       refuses root); sets PG_URL and PG_PID
#   pg_temp_stop        fast shutdown
# fsync stays on: the scripts measure durable commits.
PG_BIN=/usr/lib/postgresql/15/bin

# setpriv changes the user and execs, so the pid we keep is postgres's own.
pg_temp_as() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; else "$@"; fi
}

pg_temp_start() {
  local dir="$1"
  mkdir -p "$dir"
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  pg_temp_as "$PG_BIN/initdb" -D "$dir/data" -A trust -U velvane -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
    { echo "initdb failed: $dir/initdb.log" >&2; return 1; }
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  local as=()
  # PG_TEMP_CORES pins the server and its backends to those cores.
  [ -n "${PG_TEMP_CORES:-}" ] && as=(taskset -c "$PG_TEMP_CORES")
  [ "$(id -u)" -eq 0 ] && as+=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  # shellcheck disable=SC2086
  "${as[@]}" "$PG_BIN/postgres" -D "$dir/data" -p "$port" -k "$dir" -c listen_addresses=127.0.0.1 \
    -c max_connections=300 -c shared_buffers=256MB ${PG_TEMP_OPTIONS:-} >"$dir/postgres.log" 2>&1 &
  PG_PID=$!
  for _ in $(seq 1 600); do
    "$PG_BIN/pg_isready" -q -h 127.0.0.1 -p "$port" && break
    kill -0 "$PG_PID" 2>/dev/null || { echo "postgres ended: $dir/postgres.log" >&2; return 1; }
    sleep 0.1
  done
  "$PG_BIN/psql" -q -h 127.0.0.1 -p "$port" -U velvane -d postgres -c 'CREATE DATABASE velvane' >/dev/null
  PG_URL="postgresql://velvane@127.0.0.1:$port/velvane"
}

pg_temp_stop() {
  [ -n "${PG_PID:-}" ] || return 0
  # SIGINT is postgres's fast shutdown.
  kill -INT "$PG_PID" 2>/dev/null
  wait "$PG_PID" 2>/dev/null
  PG_PID=
}
