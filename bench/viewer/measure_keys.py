#!/usr/bin/env python3
"""Times one command with keys on its standard input and prints "seconds peak-KB exit-code":
the shortest wall time of RUNS runs (the machine may be busy with other work), the peak memory
of one more run under /usr/bin/time (a child forked from Python would count Python's memory),
and the exit code of that run. A run past TIMEOUT seconds is stopped and counts as "timeout".

Usage: measure_keys.py RUNS TIMEOUT KEYS-FILE command [args...]"""
import os
import subprocess
import sys
import tempfile
import threading
import time


def run(command, keys, timeout, prefix=()):
    """The exit code, or None when the run was stopped. The wait blocks on the child itself:
    a polling wait would round the times to its polling steps."""
    with open(keys, "rb") as stdin:
        child = subprocess.Popen(list(prefix) + command, stdin=stdin, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        stopped = []
        timer = threading.Timer(timeout, lambda: (stopped.append(1), child.kill()))
        timer.start()
        _, status = os.waitpid(child.pid, 0)
        timer.cancel()
        child.returncode = 0  # reaped above
        return None if stopped else os.waitstatus_to_exitcode(status)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.splitlines()[-1])
    runs, timeout, keys = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    command = sys.argv[4:]
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        if run(command, keys, timeout) is None:
            print("timeout - -")
            return
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    with tempfile.NamedTemporaryFile("r") as out:
        code = run(command, keys, timeout, ["/usr/bin/time", "-f", "%M", "-o", out.name])
        peak = out.read().split()[-1] if code is not None else "-"
    print("%.6f %s %s" % (best, peak, code if code is not None else "timeout"))


if __name__ == "__main__":
    main()
