#!/usr/bin/env python3
"""Times commands and prints, for each, "seconds peak-KB cpu-seconds": the shortest wall time
(the machine may be busy with other work), the largest peak memory, and the user and system time
of the shortest run.

The runs go in ROUNDS rounds: in each, every command runs its share of its runs back to back, so
that a busy minute of the machine falls on all of them alike rather than on whichever came
first, while every command also gets runs right after one of its own (a short run that follows
another program finds the processor's caches full of that program's data). The time is taken
around the child alone, from fork to its exit, so that starting the timer costs no process of
its own; the peak memory comes from one more run under /usr/bin/time, whose small process adds
nothing to it (a child forked from Python counts Python's memory until it runs the command).

Usage: measure.py ROUNDS RUNS command [args...] [-- RUNS command [args...]]..."""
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


def timed_run(command):
    """Wall seconds and CPU seconds of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    took = time.perf_counter() - start
    child.returncode = 0  # reaped by wait4 above
    return took, usage.ru_utime + usage.ru_stime


def parse(argv):
    """[(runs, command)] from RUNS command... groups split by "--"."""
    groups = []
    current = []
    for word in argv + ["--"]:
        if word != "--":
            current.append(word)
            continue
        if len(current) < 2 or not current[0].isdigit() or int(current[0]) < 1:
            sys.exit(__doc__.splitlines()[-1])
        groups.append((int(current[0]), current[1:]))
        current = []
    return groups


def main():
    if len(sys.argv) < 2 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.exit(__doc__.splitlines()[-1])
    rounds = int(sys.argv[1])
    groups = parse(sys.argv[2:])
    best = [None] * len(groups)
    cpu = [0.0] * len(groups)
    done = [0] * len(groups)
    for round_no in range(rounds):
        for i, (runs, command) in enumerate(groups):
            # This round's share: what is left spread over the rounds left.
            share = -(-(runs - done[i]) // (rounds - round_no))
            for _ in range(share):
                took, used = timed_run(command)
                done[i] += 1
                if best[i] is None or took < best[i]:
                    best[i] = took
                    cpu[i] = used
    for i, (_, command) in enumerate(groups):
        print("%.6f %d %.2f" % (best[i], peak_kb(command), cpu[i]), flush=True)


if __name__ == "__main__":
    main()
