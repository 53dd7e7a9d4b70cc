#!/usr/bin/env python3
"""Kills velvane-server with SIGKILL while posts stream in, again and again,
and checks that every post that got its answer is in the database.

    python3 scripts/server_kill9.py --server build/server/velvane-server \
        --database sqlite:/tmp/x.db [--rounds 50] [--posters 16]

Each post is an install of its own (a fresh userid and secret and a name
that says which post it is), so the ranking of the day lists every stored
post once. After the last round the server is started once more and its
rank.json (today's and, past midnight, yesterday's) must hold every
answered post with the values it was sent with.
"""
import argparse
import datetime
import http.client
import json
import os
import random
import signal
import socket
import subprocess
import sys
import threading
import time


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Server:
    def __init__(self, binary, database):
        self.binary, self.database = binary, database
        self.proc = None
        self.port = free_port()

    def start(self):
        self.proc = subprocess.Popen(
            [self.binary, "--listen", "127.0.0.1:%d" % self.port, "--database", self.database,
             "--posts-per-minute", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.time() + 60
        while time.time() < deadline:
            if self.proc.poll() is not None:
                sys.exit("server ended: " + self.proc.stderr.read().decode())
            try:
                c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
                c.request("GET", "/healthz")
                if c.getresponse().status == 200:
                    return
            except OSError:
                time.sleep(0.02)
        sys.exit("server did not answer")

    def kill9(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--database", required=True)
    ap.add_argument("--rounds", type=int, default=50)
    ap.add_argument("--posters", type=int, default=16)
    args = ap.parse_args()

    server = Server(args.server, args.database)
    answered = {}  # name -> (userid, nClear, bestTime)
    lock = threading.Lock()
    stop = threading.Event()
    tries = [0]

    def poster(n):
        rnd = random.Random(n * 7919 + os.getpid())
        seq = 0
        conn = None
        while not stop.is_set():
            seq += 1
            name = "k%d-%d-%d" % (os.getpid(), n, seq)
            userid = rnd.randrange(1000000)
            n_clear = rnd.randint(1, 300)
            best = rnd.randint(90, 900)
            body = ("act=post&userName=%s&userid=%d&curStreak=1&longestStreak=2&nClear=%d&totalTime=%d"
                    "&bestTime=%d&version=A1.236&key=kill9secret%06d%08d" % (name, userid, n_clear, n_clear * 1000, best, n, seq))
            with lock:
                tries[0] += 1
            try:
                if conn is None:
                    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=10)
                conn.request("POST", "/games/Sudoku/form/postStat.php", body,
                             {"Content-Type": "application/x-www-form-urlencoded"})
                r = conn.getresponse()
                r.read()
                if r.status == 200:
                    with lock:
                        answered[name] = (userid, n_clear, best)
                elif r.status != 503:
                    sys.exit("unexpected answer %d" % r.status)
            except (OSError, http.client.HTTPException):
                # The server was killed or is starting again: no answer, nothing promised.
                conn = None
                time.sleep(0.005)

    server.start()
    threads = [threading.Thread(target=poster, args=(n,), daemon=True) for n in range(args.posters)]
    for t in threads:
        t.start()
    per_round = []
    for rnd in range(args.rounds):
        before = len(answered)
        time.sleep(random.uniform(0.15, 0.5))
        server.kill9()
        per_round.append(len(answered) - before)
        server.start()
    stop.set()
    for t in threads:
        t.join()
    server.stop()

    server.start()
    stored = {}
    today = datetime.date.today()
    for day in {today, today - datetime.timedelta(days=1)}:
        c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
        c.request("GET", "/games/Sudoku/form/rank.json?day=" + day.isoformat())
        for row in json.loads(c.getresponse().read()):
            stored[row["userName"]] = (row["userid"], row["nClear"], row["bestTime"])
    server.stop()

    lost = [n for n in answered if stored.get(n) != answered[n]]
    print("rounds: %d kill -9, posts tried: %d, answered: %d, in the database: %d, answered but missing or changed: %d"
          % (args.rounds, tries[0], len(answered), len(stored), len(lost)))
    print("answered per round: min %d, max %d" % (min(per_round), max(per_round)))
    if lost:
        print("lost, for example:", lost[:5])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
