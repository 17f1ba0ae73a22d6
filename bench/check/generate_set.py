#!/usr/bin/env python3
"""Writes a manual set into a directory: DOCS documents m01.htm, m02.htm, ... of about PAGES
screen pages in all, with headings that carry ids, paragraphs with links to the other documents
and their sections, to sections of the same document, web and mail links, lists and a table.

Usage: generate_set.py DIRECTORY [PAGES [DOCS]]"""
import os
import random
import sys

WORDS = ("manual chapter section the of and option value setting document page link anchor "
         "table list heading viewer batch text line width screen file name directory").split()


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


def main():
    directory = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    docs = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    rng = random.Random(29)
    # A section is a heading and three paragraphs: about one screen page of 20 lines.
    sections = max(1, pages // docs)
    os.makedirs(directory, exist_ok=True)
    for d in range(1, docs + 1):
        out = ["<html><head><title>Manual part %d</title></head><body>" % d]
        for s in range(1, sections + 1):
            out.append('<h2 id="s%d">Section %d.%d</h2>' % (s, d, s))
            for _ in range(3):
                other = rng.randint(1, docs)
                out.append("<p>%s <a href=\"m%02d.htm#s%d\">%s</a> %s <a href=\"#s%d\">%s</a> %s"
                           % (sentence(rng, 25), other, rng.randint(1, sections),
                              sentence(rng, 3), sentence(rng, 20), rng.randint(1, sections),
                              sentence(rng, 2), sentence(rng, 15)))
            if s % 5 == 0:
                out.append("<ul><li>%s <a href=\"http://example.com/%d\">web</a></li>"
                           "<li>%s <a href=\"mailto:doc@example.com\">mail</a></li></ul>"
                           % (sentence(rng, 8), s, sentence(rng, 8)))
            if s % 10 == 0:
                out.append("<table border=1><tr><th>Key</th><th>Meaning</th></tr>")
                for r in range(4):
                    out.append("<tr><td>K%d</td><td>%s <a href=\"m%02d.htm\">part</a></td></tr>"
                               % (r, sentence(rng, 6), rng.randint(1, docs)))
                out.append("</table>")
        out.append("</body></html>")
        with open(os.path.join(directory, "m%02d.htm" % d), "w") as f:
            f.write("\n".join(out) + "\n")


main()
