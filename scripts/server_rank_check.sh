#!/usr/bin/env bash
# The road a player takes to the ranking, end to end: velvane-server on a
# fresh database, the game (velvane-drive, the real game offscreen) solves
# the ten daily questions by taps, types a name and presses rank with
# VELVANE_WEB_BASE pointing at the server; the page the game opens is then
# taken in headless chromium in English and in Japanese.
#   bash scripts/server_rank_check.sh [OUT_DIR]     (default build/rank-check)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/rank-check}"
mkdir -p "$out"
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
work=$(mktemp -d /tmp/velvane-rank-XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
build/server/velvane-server --listen "127.0.0.1:$port" --database "sqlite:$work/server.db" >"$out/server.log" 2>&1 &
server=$!
trap 'kill -TERM $server; wait $server; rm -rf "$work"' EXIT
for _ in $(seq 1 200); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.05; done
base="http://127.0.0.1:$port/"
# Another player, so the page ranks more than one row.
curl -sf -d 'act=post&userName=Rival&userid=5&curStreak=4&longestStreak=9&nClear=12&totalTime=9000&bestTime=600&version=A1.236&key=rival-install-secret-000' \
  "${base}games/Sudoku/form/postStat.php" >/dev/null

# The ten daily questions, each left 15 s on the clock before it is solved
# (a day solved in no time is refused as beyond a human's hands).
script="wait 1\ntap 400 800\nwait 0.6\nexpect-text Daily Questions\n"
for i in 0 1 2 3 4 5 6 7 8 9; do
  script+="tap $((88 + 156 * (i % 5))) $((775 - 215 * (i / 5)))\nwait 1.2\nwait 15\nplay solve\nwait 1.2\ntap 40 1360\nwait 1.2\n"
done
script+="expect-store CountDQSolved int 1\ntap 266.7 200\n"
script+="text-backspace\ntext-backspace\ntext-backspace\ntext-backspace\ntext-backspace\ntext Hanako 花子\ntext-return\n"
script+="shot daily\ntap 533.3 200\nweb-settle 10\nurls\n"
printf "$script" | VELVANE_WEB_BASE="$base" build/tools/drive/velvane-drive --seed 5 --ads none --out "$out" - >"$out/drive.log"
url=$(grep -o "${base}games/Sudoku/form/rank.php[^ ]*" "$out/drive.log" | tail -1)
[ -n "$url" ] || { echo "the game opened no ranking page: $out/drive.log" >&2; exit 1; }
echo "the game opened: $url"
node scripts/server_shot.mjs "$url" "$out/rank-en.png" en-US
node scripts/server_shot.mjs "$url" "$out/rank-ja.png" ja-JP
node scripts/server_shot.mjs "$url" "$out/rank-en-desktop.png" en-US 1280x800
curl -s "${base}games/Sudoku/form/rank.json"
echo "screenshots: $out/rank-en.png $out/rank-ja.png $out/rank-en-desktop.png"
