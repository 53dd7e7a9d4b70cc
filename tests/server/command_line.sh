#!/usr/bin/env bash
# velvane-server's command line: --help, refusals in one line with exit 2,
# and a server that ends with 0 on SIGTERM after it answered.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help | grep -q '^usage: velvane-server --listen HOST:PORT --database URL' || fail "--help"
for args in "--bogus" "--listen 127.0.0.1:8080" "--database mysql://x --listen 127.0.0.1:1" \
            "--database sqlite:$dir/a.db --listen nowhere" "--database sqlite:$dir/a.db --listen 127.0.0.1:99999" \
            "--database sqlite:$dir/a.db --listen 127.0.0.1:0 --threads 0" "--database sqlite:/nonexistent/dir/x.db --listen 127.0.0.1:0"; do
  # shellcheck disable=SC2086
  "$bin" $args >"$dir/out" 2>"$dir/err"
  rc=$?
  [ $rc -eq 2 ] || fail "exit $rc for: $args"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "not one line for: $args: $(cat "$dir/err")"
  grep -q '^velvane-server: ' "$dir/err" || fail "no program name for: $args"
done

"$bin" --listen 127.0.0.1:0 --database "sqlite:$dir/s.db" >"$dir/out" 2>"$dir/err" &
pid=$!
# The address line comes once the socket listens.
for _ in $(seq 1 600); do grep -q 'serving' "$dir/out" && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
url=$(sed -n 's/^velvane-server: serving \(.*\)$/\1/p' "$dir/out")
[ -n "$url" ] || fail "no address: $(cat "$dir/out" "$dir/err")"
curl -sf "${url%games/Sudoku/}healthz" | grep -q ok || fail "healthz"
# A second server on the same port is refused, not let in beside the first.
port=${url##*:}; port=${port%%/*}
"$bin" --listen "127.0.0.1:$port" --database "sqlite:$dir/t.db" >/dev/null 2>"$dir/err2"
rc=$?
[ $rc -eq 2 ] || fail "a second server on port $port: exit $rc"
grep -q "cannot listen on 127.0.0.1:$port" "$dir/err2" || fail "a second server: $(cat "$dir/err2")"
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "exit $rc on SIGTERM"

# HTTPS with a certificate of its own; a certificate that cannot be read is refused.
# Its output goes to files of its own: the shell truncates a redirected file only
# once the background job starts, so a look at the first server's file could
# still find that server's address line.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$dir/key.pem" -out "$dir/cert.pem" -days 1 -subj /CN=127.0.0.1 2>/dev/null ||
  fail "openssl"
"$bin" --listen 127.0.0.1:0 --database "sqlite:$dir/s.db" --tls-cert "$dir/cert.pem" --tls-key "$dir/key.pem" >"$dir/tls-out" 2>"$dir/tls-err" &
pid=$!
for _ in $(seq 1 600); do grep -q 'serving' "$dir/tls-out" && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
url=$(sed -n 's/^velvane-server: serving \(.*\)$/\1/p' "$dir/tls-out")
case "$url" in https://*) ;; *) fail "no https address: $(cat "$dir/tls-out" "$dir/tls-err")" ;; esac
curl -sf --cacert "$dir/cert.pem" "${url%games/Sudoku/}healthz" | grep -q ok || fail "healthz over https"
kill -TERM $pid
wait $pid || fail "https server exit $?"
"$bin" --listen 127.0.0.1:0 --database "sqlite:$dir/s.db" --tls-cert "$dir/none.pem" --tls-key "$dir/key.pem" 2>"$dir/err"
rc=$?
[ $rc -eq 2 ] && grep -q 'TLS certificate' "$dir/err" || fail "an unreadable certificate: exit $rc"
echo ok
