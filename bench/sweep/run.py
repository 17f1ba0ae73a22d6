#!/usr/bin/env python3
"""Batch sweep: converts every HTML file under a directory (default /usr/share/doc) with the
hxv.ini beside the binary, in batch mode, one process per file with a timeout, and counts
the files that end in a fatal stop, a crash (a signal) or a hang (the timeout).

Usage: bench/sweep/run.py path/to/hxv [directory]
  JOBS=n      parallel runs (default 4)
  TIMEOUT=s   seconds per file (default 60)
Prints one line per failing file (its kind, exit code, message and path), then the summary
line. Exit code 0 when every file was converted, 1 otherwise. Not part of `make test`.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

SUFFIXES = (".html", ".htm", ".html.gz", ".htm.gz")


def documents(root):
    found = []
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            if name.lower().endswith(SUFFIXES) and os.path.isfile(path) \
                    and not os.path.islink(path):
                found.append(path)
    return sorted(found)


def last_line(text):
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    return lines[-1] if lines else ""


def convert(hxv, ini, work, path, timeout):
    """(kind, exit code, message): kind is ok, fatal, crash, hang or other."""
    directory = tempfile.mkdtemp(dir=work)
    try:
        shutil.copy(ini, directory)
        # A copy: the output file goes beside the document, which must not be the original's
        # directory.
        name = os.path.basename(path)
        shutil.copy(path, os.path.join(directory, name))
        try:
            run = subprocess.run([hxv, "-BATCH", name], cwd=directory, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 timeout=timeout, check=False)
        except subprocess.TimeoutExpired:
            return "hang", None, "no end after %d s" % timeout
        screen = run.stdout.decode("latin-1")
        code = run.returncode
        if code < 0 or code >= 128:
            return "crash", code, last_line(screen)
        if code == 1:
            return "fatal", code, last_line(screen)
        if code != 0:
            return "other", code, last_line(screen)
        if not any(name.lower() == "hxv.out" for name in os.listdir(directory)):
            return "other", code, "no output file"
        return "ok", code, ""
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(next(line for line in __doc__.splitlines() if line.startswith("Usage")))
    hxv = os.path.abspath(sys.argv[1])
    ini = os.path.join(os.path.dirname(hxv), "hxv.ini")
    root = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/doc"
    jobs = int(os.environ.get("JOBS", "4"))
    timeout = int(os.environ.get("TIMEOUT", "60"))
    paths = documents(root)
    counts = {"ok": 0, "fatal": 0, "crash": 0, "hang": 0, "other": 0}
    work = tempfile.mkdtemp(prefix="hxv-sweep-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = pool.map(lambda p: convert(hxv, ini, work, p, timeout), paths)
            for path, (kind, code, message) in zip(paths, results):
                counts[kind] += 1
                if kind != "ok":
                    print("%-5s exit %s: %s: %s" % (kind, code, message, path))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d HTML files under %s: %d fatal stops, %d crashes, %d hangs, %d other failures"
          % (len(paths), root, counts["fatal"], counts["crash"], counts["hang"], counts["other"]))
    sys.exit(0 if counts["ok"] == len(paths) else 1)


if __name__ == "__main__":
    main()
