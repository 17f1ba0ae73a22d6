#!/usr/bin/env python3
"""Writes COUNT tag-soup documents into DIR (soup_000.htm ...): a fixed random mix of well- and
ill-formed markup (tags, attributes in every quoting, entity references and declarations,
comments, marked sections, processing instructions, tables, lists, long words and values), so
that a differential run reaches the scanner's corners. Same seed, same documents.
Usage: soup.py DIR COUNT [SEED]"""
import os
import random
import sys

ELEMENTS = ["P", "B", "I", "A", "BR", "H1", "H2", "H3", "UL", "OL", "LI", "DL", "DT", "DD",
            "PRE", "TABLE", "TR", "TD", "TH", "CAPTION", "CENTER", "HR", "IMG", "FONT",
            "TITLE", "HEAD", "BODY", "HTML", "SCRIPT", "STYLE", "DIV", "SPAN", "blockquote",
            "tt", "code", "x-unknown", "td", "tr", "table"]
ATTRIBUTES = ["HREF", "NAME", "ALIGN", "BORDER", "WIDTH", "COLSPAN", "ROWSPAN", "SRC",
              "ALT", "COLOR", "VALIGN", "CELLPADDING", "href", "align", "x-y", "TYPE",
              "START", "VALUE", "NOWRAP", "CLASS"]
VALUES = ["1", "0", "center", "RIGHT", "left", "90%", "#top", "part1.htm#s3", "a/b.htm",
          "http://example.org/x?y=1&z=2", "mailto:someone@example.org", "3", "x y z",
          "&amp;", "&lt;b&gt;", "", "-", "'", '"']
ENTITIES = ["amp", "lt", "gt", "quot", "nbsp", "copy", "#65", "#x41", "#X41", "#150",
            "#300", "#8230", "#169", "nosuch", "T", "", "AUML", "auml", "eacute", "#",
            "#0", "#32", "#128", "#999999999999", "MYENT", "E1"]
WORDS = ("the quick brown fox jumps over a lazy dog while every viewer reads its text "
         "line by line and page after page through tables lists and links").split()


def word(rng):
    r = rng.random()
    if r < 0.02:
        return "x" * rng.randint(60, 300)
    if r < 0.04:
        return "".join(chr(rng.randint(0x80, 0xff)) for _ in range(rng.randint(1, 5)))
    if r < 0.05:
        return "".join(chr(rng.choice([0, 1, 9, 12, 26, 27, 31])) for _ in range(2))
    return rng.choice(WORDS)


def space(rng):
    return rng.choice([" ", " ", " ", "\n", "\r\n", "\t", "  ", " \n "])


def value(rng):
    v = rng.choice(VALUES)
    r = rng.random()
    if r < 0.03:
        v = "v" * rng.randint(190, 260)
    q = rng.choice(['"', '"', "'", "", ""])
    if q == "" and (" " in v or v == ""):
        q = '"'
    if rng.random() < 0.02:
        return q + v  # unterminated
    return q + v + q


def tag(rng):
    name = rng.choice(ELEMENTS)
    parts = ["<", rng.choice(["", "", "", "/", " ", "/ "]), name]
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
        parts.append(space(rng))
        parts.append(rng.choice(ATTRIBUTES))
        r = rng.random()
        if r < 0.7:
            parts.append(rng.choice(["=", " = ", "= ", " ="]))
            parts.append(value(rng))
        elif r < 0.75:
            parts.append("--a comment-- ")
    parts.append(rng.choice([">", ">", ">", "/>", " />", " >", "", "<"]))
    return "".join(parts)


def special(rng):
    r = rng.randrange(12)
    if r == 0:
        return "<!-- comment %s > still -- more -->" % word(rng)
    if r == 1:
        return "<![CDATA[ hidden <b>text</b> ]]>"
    if r == 2:
        return "<?xml version=\"1.0\"?>"
    if r == 3:
        return "<!DOCTYPE html>"
    if r == 4:
        n = rng.randint(1, 4)
        decls = "".join('<!ENTITY E%d "value %d &amp; &E%d;">' % (i, i, i - 1)
                        for i in range(1, n + 1))
        return "<!DOCTYPE x [%s]>" % decls
    if r == 5:
        return "<!ENTITY MYENT 'mine'>"
    if r == 6:
        return "<-- odd -->"
    if r == 7:
        return "<![IGNORE[ x ]]>"
    if r == 8:
        return "<!--->"
    if r == 9:
        return "<A HREF=\"#s%d\">link %s</A>" % (rng.randint(1, 9), word(rng))
    if r == 10:
        return "<A NAME=s%d>anchor</A>" % rng.randint(1, 9)
    return "<!>"


def entity(rng):
    return "&" + rng.choice(ENTITIES) + rng.choice([";", ";", ";", " ", "", "<"])


def table(rng, depth):
    rows = ["<TABLE%s>" % rng.choice(["", " BORDER=1", " BORDER=0 WIDTH=\"80%\"",
                                       " border=\"1\" cellpadding=2"])]
    if rng.random() < 0.3:
        rows.append("<CAPTION>caption %s</CAPTION>" % word(rng))
    for _ in range(rng.randint(1, 12)):
        rows.append("<TR>")
        for _ in range(rng.randint(1, 7)):
            cell = rng.choice(["TD", "TH", "TD"])
            span = rng.choice(["", "", " COLSPAN=2", " ROWSPAN=2", " ALIGN=RIGHT",
                               " ALIGN=CENTER", " COLSPAN=40"])
            rows.append("<%s%s>" % (cell, span))
            if depth < 3 and rng.random() < 0.08:
                rows.append(table(rng, depth + 1))
            else:
                rows.append(text(rng, rng.randint(0, 12), depth))
        if rng.random() < 0.9:
            rows.append("</TR>")
        if rng.random() < 0.05:
            rows.append(" stray text between rows ")
    rows.append("</TABLE>")
    return "".join(rows)


def text(rng, count, depth=0):
    out = []
    for _ in range(count):
        r = rng.random()
        if r < 0.55:
            out.append(word(rng))
        elif r < 0.75:
            out.append(tag(rng))
        elif r < 0.83:
            out.append(entity(rng))
        elif r < 0.9:
            out.append(special(rng))
        elif r < 0.91 and depth < 3:
            out.append(table(rng, depth + 1))
        else:
            out.append(rng.choice(["<", ">", "&", ";", "=", '"', "'", "-", "--", "!", "[",
                                   "]", "/", "?"]))
        out.append(space(rng))
    return "".join(out)


def document(rng):
    parts = []
    if rng.random() < 0.8:
        parts.append("<HTML><HEAD><TITLE>%s</TITLE></HEAD><BODY>\n" % text(rng, 3))
    for _ in range(rng.randint(1, 40)):
        r = rng.random()
        if r < 0.15:
            parts.append(table(rng, 0))
        elif r < 0.2:
            parts.append("<PRE>%s</PRE>" % text(rng, 20))
        elif r < 0.3:
            parts.append("<UL>%s</UL>" % "".join("<LI>" + text(rng, 6) for _ in range(4)))
        else:
            parts.append("<P>" + text(rng, rng.randint(5, 120)))
        parts.append("\n")
    if rng.random() < 0.1:
        parts.append("<A HREF=\"unterminated")
    return "".join(parts)


def main():
    directory, count = sys.argv[1], int(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    os.makedirs(directory, exist_ok=True)
    for n in range(count):
        rng = random.Random(seed * 100003 + n)
        with open(os.path.join(directory, "soup_%03d.htm" % n), "wb") as out:
            out.write(document(rng).encode("latin-1"))


if __name__ == "__main__":
    main()
