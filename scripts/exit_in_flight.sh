#!/usr/bin/env bash
# The game and the driver end while an HTTPS request is under way: each run
# starts one against a loopback TLS server of this script's own that reads
# the request and never answers, waits until the server holds it, then ends
# the program and checks that it ended by itself, at once, with its normal
# status and nothing from a sanitizer on its console.
#
#   bash scripts/exit_in_flight.sh [--runs N] [--build DIR]
#   bash scripts/exit_in_flight.sh --runs 1 --drive DRIVE --game GAME   (the suite)
#
# The ways to end, each N times (1 unless --runs):
#   drive-end    velvane-drive reaches the end of its script
#   drive-term   velvane-drive gets SIGTERM while it waits for its script
#   exit         the top screen's Exit button and Yes, in a window on Xvfb
#   close        the window manager's close (WM_DELETE_WINDOW)
#   term         SIGTERM to the game in its window
# The window cases are left out (with a line saying so) when Xvfb or the X
# tools are missing. Prints one line per way with its count of clean ends;
# exits 1 when any run crashed or hung, 77 when openssl or python3 is missing.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
runs=1 build="$here/../build" drive="" game=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift ;;
    --build) build="$2"; shift ;;
    --drive) drive="$2"; shift ;;
    --game) game="$2"; shift ;;
    *) echo "usage: exit_in_flight.sh [--runs N] [--build DIR] [--drive DRIVE --game GAME]"; exit 2 ;;
  esac
  shift
done
drive="${drive:-$build/tools/drive/velvane-drive}"
game="${game:-$build/velvane}"
for tool in openssl python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
python3 -c 'import ssl' 2>/dev/null || { echo "SKIP: python3 has no ssl"; exit 77; }

work=$(mktemp -d /tmp/velvane-inflight-XXXXXX)
source "$here/xvfb_game.sh"
spid=""
trap '[ -n "$spid" ] && kill "$spid" 2>/dev/null; xvfb_cleanup "$work"' EXIT
limit="${XVFB_WAIT}" # seconds a program may take to end before it counts as hung

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/key.pem" \
  -out "$work/cert.pem" -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1 ||
  { echo "FAIL: no test certificate"; exit 1; }

# The holding server: one line in $work/held per request read, never an answer.
python3 - "$work" <<'PY' >"$work/server.log" 2>&1 &
import socket, ssl, sys, threading
work = sys.argv[1]
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(work + "/cert.pem", work + "/key.pem")
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(64)
lock = threading.Lock()
held = []
def serve(c):
    try:
        t = ctx.wrap_socket(c, server_side=True)
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = t.recv(4096)
            if not chunk:
                return
            data += chunk
        with lock:
            held.append(t)  # kept open, never answered
            with open(work + "/held", "a") as f:
                f.write(data.split(b"\r\n")[0].decode("latin-1") + "\n")
    except Exception:
        pass
with open(work + "/port.tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(work + "/port.tmp", work + "/port")
while True:
    c, _ = s.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
PY
spid=$!
have_port() { [ -s "$work/port" ]; }
wait_until "$limit" have_port || { echo "FAIL: the TLS server did not start"; cat "$work/server.log"; exit 1; }
export VELVANE_WEB_BASE="https://127.0.0.1:$(cat "$work/port")/w/"
export VELVANE_WEB_CA="$work/cert.pem"
export SDL_AUDIODRIVER=dummy
: >"$work/held"

held_count() { grep -c . "$work/held"; }
# Waits until the server holds more requests than $1.
held_more() { [ "$(held_count)" -gt "$1" ]; }

bad=0
# verdict WAY PID LOG WANTED: waits for PID to end and checks how it ended.
verdict() {
  local way="$1" pid="$2" log="$3" want="$4" rc
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  if ! wait_until "$limit" gone; then
    echo "FAIL: $way: still running ${limit} s after it was ended (hung)"
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    return 1
  fi
  wait "$pid"; rc=$?
  if [ "$rc" -ne "$want" ] || grep -q "Sanitizer\|runtime error\|Segmentation\|Aborted" "$log"; then
    echo "FAIL: $way: exit status $rc (wanted $want)"; cat "$log"
    return 1
  fi
  return 0
}

# The driver, its script from a pipe that stays open until the run ends it.
drive_run() {
  local way="$1" before rc
  before=$(held_count)
  rm -f "$work/script"; mkfifo "$work/script"
  SDL_VIDEODRIVER=dummy "$drive" - <"$work/script" >"$work/drive.log" 2>&1 &
  local pid=$!
  exec 7>"$work/script"
  echo "frames 1" >&7
  if ! wait_until "$limit" held_more "$before"; then
    echo "FAIL: $way: no request reached the server"; exec 7>&-; kill -9 "$pid"; wait "$pid" 2>/dev/null
    cat "$work/drive.log"; return 1
  fi
  if [ "$way" = drive-term ]; then
    kill -TERM "$pid"; exec 7>&-
    verdict "$way" "$pid" "$work/drive.log" 143
  else
    exec 7>&- # the end of the script
    verdict "$way" "$pid" "$work/drive.log" 0
  fi
}

# The game in a window on a fresh data folder (no rating request, no old
# game), ended the way named once its launch request is held.
close_window() {
  python3 - "$win" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
ok = x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
sys.exit(0 if ok else 1)
PY
}
window_run() {
  local way="$1" before
  before=$(held_count)
  rm -rf "$work/data"
  game_start "$work" "$game" --ads none || return 1
  if ! wait_until "$limit" held_more "$before"; then
    echo "FAIL: $way: no request reached the server"; return 1
  fi
  case "$way" in
    term) kill -TERM "$gpid" ;;
    close) close_window || { echo "FAIL: close: no close message sent"; return 1; } ;;
    exit)
      window_layout
      expect_screen "top screen" 200 1340 220 237 200 >/dev/null || { echo "FAIL: exit: no top screen"; return 1; }
      xdotool mousemove --window "$win" "$(design_wx 683.3)" "$(design_wy 200)" click 1
      # The box darkens the screen behind it; its Yes is left of the middle.
      expect_screen "exit box" 200 1340 54 59 49 >/dev/null || { echo "FAIL: exit: no exit box"; return 1; }
      xdotool mousemove --window "$win" "$(design_wx 264)" "$(design_wy 611)" click 1
      ;;
  esac
  local pid="$gpid"
  gpid=""
  verdict "$way" "$pid" "$work/game.log" 0
}

ways=(drive-end drive-term)
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 &&
  command -v import >/dev/null 2>&1 && [ -x "$game" ]; then
  xvfb_start "$work" || exit 1
  ways+=(exit close term)
else
  echo "note: no Xvfb, xdotool or ImageMagick: the window cases are left out"
fi
for way in "${ways[@]}"; do
  clean=0
  for _ in $(seq 1 "$runs"); do
    case "$way" in
      drive-*) drive_run "$way" ;;
      *) window_run "$way" ;;
    esac && clean=$((clean + 1))
  done
  echo "$way: $clean of $runs ended cleanly with the request in flight"
  [ "$clean" -eq "$runs" ] || bad=1
done
exit $bad
