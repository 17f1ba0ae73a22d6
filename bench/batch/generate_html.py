#!/usr/bin/env python3
"""Writes a large HTML document of about the given size in megabytes: paragraphs with
entities and emphasis, lists, headings, links and small tables; with "tables" as the second
argument, mostly framed tables of several rows with aligned, spanning and nested cells."""
import random
import sys

WORDS = ("the quick brown fox jumps over a lazy dog while every viewer reads its text "
         "line by line and page after page through tables lists and links").split()


def paragraph(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words))


def section(rng, number):
    parts = [
        "<H2>Section %d</H2>\n" % number,
        "<P>%s &amp; %s &lt;tag&gt; &#169; &#8230; <B>%s</B> <I>%s</I>\n"
        % (paragraph(rng, 60), paragraph(rng, 20), paragraph(rng, 3), paragraph(rng, 4)),
        "<P>See <A HREF=\"part%d.htm#top\">part %d</A> and <A NAME=\"s%d\">here</A>.\n"
        % (number, number, number),
        "<UL><LI>%s<LI>%s<OL><LI>%s<LI>%s</OL></UL>\n"
        % (paragraph(rng, 8), paragraph(rng, 8), paragraph(rng, 5), paragraph(rng, 5)),
        "<TABLE BORDER=1><TR><TH>Name<TH>Value<TH>Note</TR>"
        "<TR><TD>%s<TD ALIGN=RIGHT>%d<TD>%s</TR></TABLE>\n"
        % (paragraph(rng, 2), number, paragraph(rng, 12)),
        "<PRE>  preformatted\tline %d\n</PRE>\n" % number,
    ]
    return "".join(parts)


def table_section(rng, number):
    rows = ["<TABLE BORDER=1 WIDTH=\"90%%\"><CAPTION>Table %d</CAPTION>"
            "<TR><TH>Name<TH>Value<TH>Note<TH>More</TR>\n" % number]
    for row in range(8):
        rows.append("<TR><TD>%s<TD ALIGN=RIGHT>%d<TD>%s<TD ALIGN=CENTER>%s</TR>\n"
                    % (paragraph(rng, 2), number * 10 + row, paragraph(rng, 10),
                       paragraph(rng, 3)))
    rows.append("<TR><TD COLSPAN=2>%s<TD COLSPAN=2><TABLE BORDER=1><TR><TD>%s<TD>%s</TR>"
                "</TABLE></TR></TABLE>\n" % (paragraph(rng, 6), paragraph(rng, 2),
                                               paragraph(rng, 2)))
    return "<H2>Section %d</H2>\n" % number + "".join(rows)


def main():
    megabytes = float(sys.argv[1])
    make = table_section if len(sys.argv) > 2 and sys.argv[2] == "tables" else section
    target = int(megabytes * 1024 * 1024)
    rng = random.Random(1)
    out = sys.stdout
    out.write("<HTML><HEAD><TITLE>Benchmark document</TITLE></HEAD><BODY>\n")
    written = 0
    number = 0
    while written < target:
        number += 1
        text = make(rng, number)
        out.write(text)
        written += len(text)
    out.write("</BODY></HTML>\n")


if __name__ == "__main__":
    main()
