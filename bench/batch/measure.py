#!/usr/bin/env python3
"""Runs a command RUNS times and prints "seconds peak-KB cpu-seconds": the shortest wall time
(the machine may be busy with other work), the largest peak memory, and the user and system time
of the shortest run. The time is taken around the child alone, from fork to its exit, so that
starting the timer costs no process of its own; the peak memory comes from one more run under
/usr/bin/time, whose small process adds nothing to it (a child forked from Python counts Python's
memory until it runs the command). Usage: measure.py RUNS command [args...]"""
import os
import subprocess
import sys
import tempfile
import time


def peak_kb(command):
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name] + command,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        return int(out.read().split()[-1])


def main():
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    best = None
    cpu = 0.0
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        took = time.perf_counter() - start
        child.returncode = 0  # reaped by wait4 above
        if best is None or took < best:
            best = took
            cpu = usage.ru_utime + usage.ru_stime
    print("%.6f %d %.2f" % (best, peak_kb(command), cpu))


if __name__ == "__main__":
    main()
