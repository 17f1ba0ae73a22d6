#!/usr/bin/env python3
"""Converts every UTF-8 and Latin-1 HTML document (gzipped ones unpacked first) under a
directory (default /usr/share/doc)
with the shipped configuration and looks in each output for code-page-437 misreadings: the
bytes of a character of the source read as code page 437 ("├╢" for a UTF-8 "ö", "Θ" for a
Latin-1 "é") where the source itself does not hold that text.

Usage: bench/charset/sweep.py path/to/hxv [directory]   (the hxv.ini beside hxv is used)
A document that the formatter stops on (exit code 1, for example a table width it rejects) is
counted apart: its text was not written, so it shows nothing either way. Exit status 0 when no
written document shows a misreading."""
import gzip
import os
import shutil
import subprocess
import sys
import tempfile


def kind_of(data):
    if all(b < 0x80 for b in data):
        return "ascii"
    try:
        data.decode("utf-8")
        return "utf-8"
    except UnicodeDecodeError:
        return "latin-1"


def misreadings(text, encoding):
    """{misread text: count in the source} for each distinct non-ASCII character."""
    found = {}
    for c in set(text):
        if ord(c) < 0x80:
            continue
        try:
            wrong = c.encode(encoding if encoding == "utf-8" else "cp1252").decode("cp437")
        except UnicodeEncodeError:
            continue
        if wrong != c:
            found[wrong] = text.count(wrong)
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(next(line for line in __doc__.splitlines() if line.startswith("Usage")))
    hxv = os.path.abspath(sys.argv[1])
    root = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/doc"
    documents = []
    for directory, _, names in os.walk(root):
        for name in names:
            if name.lower().endswith((".html", ".htm", ".html.gz", ".htm.gz")):
                path = os.path.join(directory, name)
                if os.path.isfile(path) and not os.path.islink(path):
                    documents.append(path)
    documents.sort()
    counts = {"ascii": 0, "utf-8": 0, "latin-1": 0}
    failed = []
    bad = []
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(os.path.dirname(hxv), "hxv.ini"), work)
        for path in documents:
            with open(path, "rb") as f:
                data = f.read()
            if path.endswith(".gz"):
                data = gzip.decompress(data)
            kind = kind_of(data)
            counts[kind] += 1
            if kind == "ascii":
                continue
            with open(os.path.join(work, "doc.htm"), "wb") as f:
                f.write(data)
            run = subprocess.run([hxv, "-batch", "doc.htm"], cwd=work, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 timeout=120, check=False)
            out_path = os.path.join(work, "HXV.out")
            if run.returncode != 0 or not os.path.exists(out_path):
                failed.append((path, run.returncode))
                continue
            with open(out_path, "rb") as f:
                written = f.read()
            # The output is UTF-8 with the shipped configuration; code page 437 without it.
            try:
                output = written.decode("utf-8")
            except UnicodeDecodeError:
                output = written.decode("cp437")
            os.remove(out_path)
            source = data.decode(kind)
            for wrong, in_source in misreadings(source, kind).items():
                if output.count(wrong) > in_source:
                    bad.append((path, kind, wrong))
                    break
    finally:
        shutil.rmtree(work)
    total = sum(counts.values())
    print("%d HTML documents under %s: %d UTF-8, %d Latin-1 or Windows-1252, %d ASCII only"
          % (total, root, counts["utf-8"], counts["latin-1"], counts["ascii"]))
    print("converted %d non-ASCII documents: %d stopped by the formatter, %d written, %d of them"
          " with a code-page-437 misreading"
          % (counts["utf-8"] + counts["latin-1"], len(failed),
             counts["utf-8"] + counts["latin-1"] - len(failed), len(bad)))
    for path, code in failed:
        print("  stopped (exit %s): %s" % (code, path))
    for path, kind, wrong in bad:
        print("  misread (%s, %r): %s" % (kind, wrong, path))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
