#!/usr/bin/env python3
"""How long velvane-drive takes to end on SIGTERM or SIGINT, timed as whole
processes: from the signal to the exit (store closed, lock free), in the
middle of long waits and while reading its script from a pipe that stays
open. The signal goes once the driver's output shows it got there.

    python3 bench/engine/run_stop.py BUILD_DIR [RUNS]

Prints the median and the slowest of RUNS runs for each case (the game
means to end within a second)."""
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def line_from(p, limit=60.0):
    """One line of the driver's output, or None when none came."""
    r, _, _ = select.select([p.stdout], [], [], limit)
    return p.stdout.readline().decode().strip() if r else None


def one_stop(drive, folder, sig, interactive, n):
    store = os.path.join(folder, f"stop{n}.db")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if interactive:
        args = [drive, "--store", store, "-"]
    else:
        script = os.path.join(folder, "waits.txt")
        args = [drive, "--store", store, script]
    p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        if interactive:
            p.stdin.write(b"echo inside\n")
            p.stdin.flush()
        if line_from(p) != "inside":
            raise RuntimeError("the driver did not get to its script")
        t0 = time.monotonic()
        p.send_signal(sig)
        rc = p.wait(timeout=60)
        took = (time.monotonic() - t0) * 1000
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        p.stdin.close()
        p.stdout.close()
    if rc != 128 + sig:
        raise RuntimeError(f"exit status {rc}, not {128 + sig}")
    return took


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    drive = os.path.join(sys.argv[1], "tools/drive/velvane-drive")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory(prefix="velvane-stop-") as folder:
        with open(os.path.join(folder, "waits.txt"), "w") as f:
            f.write("echo inside\n" + "wait 1000000\n" * 100)
        n = 0
        for sig in (signal.SIGTERM, signal.SIGINT):
            for interactive in (False, True):
                times = []
                for _ in range(runs):
                    n += 1
                    times.append(one_stop(drive, folder, sig, interactive, n))
                where = "reading a pipe" if interactive else "in a long wait"
                print(f"{signal.Signals(sig).name} {where}: median {statistics.median(times):.1f} ms, "
                      f"slowest {max(times):.1f} ms over {runs} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
