#!/usr/bin/env python3
"""Kill storm: velvane-drive plays random puzzles on one store and is killed
with SIGKILL at a random moment, again and again. After every kill the store
must pass SQLite's integrity check, hold every write the driver had
acknowledged (a value it printed after the write returned), and be free for
the next start at once.

    kill_storm.py VELVANE_DRIVE [KILLS] [--seed N]

KILLS defaults to 200 (the test suite runs a few). Prints one line a kill
with -v, and a summary; exit status 0 when every check held, 1 otherwise.
"""
import argparse
import os
import random
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# Each round solves one random puzzle and prints the solve count; the
# start prints the launch count. Both are written by the game before the
# driver prints them, so a printed value is an acknowledged write.
ROUND = "open random 1\nwait 1.2\nplay solve\nstore nSolved int\nwait 1.2\nkey back\nwait 1\n"
SCRIPT = "store nStart int\n" + ROUND * 400


def stored(db_file, key):
    """Integrity check and one int value, read the way a later game reads."""
    con = sqlite3.connect(db_file)
    try:
        check = con.execute("PRAGMA integrity_check").fetchone()[0]
        # A game killed between creating the file and its first commit leaves
        # a file without the table, which the next game takes as a fresh
        # store: nothing is kept, and any acknowledged value counts as lost.
        if not con.execute("SELECT 1 FROM sqlite_master WHERE name = 'settings'").fetchone():
            return check, 0
        row = con.execute("SELECT value FROM settings WHERE key = ?", (key,)).fetchone()
        return check, (row[0] if row else 0)
    finally:
        con.close()


def side_by_side(drive):
    """Two drivers on one store, each solving 30 random puzzles: the store's
    nSolved is 30 times the runs that ended with status 0; a refused run
    says why."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="velvane-pair-") as d:
        store = os.path.join(d, "settings.db")
        script = os.path.join(d, "script.txt")
        with open(script, "w") as f:
            f.write(ROUND * 30)
        runs = [subprocess.Popen([drive, "--ads", "none", "--store", store, script], stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=env) for _ in range(2)]
        results = [(p.wait(), p.stderr.read().decode(errors="replace")) for p in runs]
        _, solved = stored(store, "nSolved")
        ok = sum(1 for rc, _ in results if rc == 0)
        refused = [err for rc, err in results if rc == 2 and "store in use" in err]
        good = solved == 30 * ok and ok + len(refused) == 2
        print(f"side by side: exit {[rc for rc, _ in results]}, nSolved {solved} = 30 x {ok}: "
              f"{'ok' if good else 'WRONG'}")
        for err in refused:
            print("  refused run said: " + [l for l in err.splitlines() if "store in use" in l][0])
        return 0 if good else 1


def main():
    ap = argparse.ArgumentParser(description="SIGKILL storm on velvane-drive's store")
    ap.add_argument("drive")
    ap.add_argument("kills", nargs="?", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-v", action="store_true", dest="verbose")
    ap.add_argument("--pair", action="store_true",
                    help="first start two drivers side by side on one store, each solving 30 puzzles")
    opts = ap.parse_args()
    if opts.pair and side_by_side(opts.drive) != 0:
        return 1
    drive, kills, seed, verbose = opts.drive, opts.kills, opts.seed, opts.verbose
    rng = random.Random(seed)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    with tempfile.TemporaryDirectory(prefix="velvane-killstorm-") as d:
        store = os.path.join(d, "settings.db")
        script = os.path.join(d, "script.txt")
        with open(script, "w") as f:
            f.write(SCRIPT)
        acked_solved = 0
        acked_start = 0
        problems = []
        started = time.monotonic()
        for k in range(kills):
            p = subprocess.Popen([drive, "--ads", "none", "--store", store, script],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
            deadline = time.monotonic() + rng.uniform(0.05, 0.6)
            lines = []
            buf = b""
            while time.monotonic() < deadline and p.poll() is None:
                r, _, _ = select.select([p.stdout], [], [], max(0.0, deadline - time.monotonic()))
                if r:
                    chunk = os.read(p.stdout.fileno(), 65536)
                    if not chunk:
                        break
                    buf += chunk
                    *done, buf = buf.split(b"\n")
                    lines += [x.decode() for x in done]
            p.send_signal(signal.SIGKILL)
            p.wait()
            # Lines already in the pipe were acknowledged before the kill too.
            rest = p.stdout.read()
            buf += rest
            lines += [x.decode() for x in buf.split(b"\n")[:-1]]
            err = p.stderr.read().decode(errors="replace")
            if "store in use" in err:
                problems.append(f"kill {k}: the store was still held: {err.strip()}")
            if lines:
                acked_start = int(lines[0])
                if len(lines) > 1:
                    acked_solved = int(lines[-1])
            if not os.path.exists(store):
                if lines:
                    problems.append(f"kill {k}: the store file is gone")
                continue
            check, solved = stored(store, "nSolved")
            _, start = stored(store, "nStart")
            if check != "ok":
                problems.append(f"kill {k}: integrity check: {check}")
            if solved < acked_solved:
                problems.append(f"kill {k}: nSolved {solved} < acknowledged {acked_solved}")
            if start < acked_start:
                problems.append(f"kill {k}: nStart {start} < acknowledged {acked_start}")
            acked_solved = max(acked_solved, solved)
            if verbose:
                print(f"kill {k}: nStart {start} nSolved {solved} ({len(lines)} lines acknowledged)")
        took = time.monotonic() - started
        print(f"{kills} kills in {took:.1f} s: {acked_solved} solves kept, "
              f"{len(problems)} problems")
        for line in problems[:20]:
            print(line)
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
