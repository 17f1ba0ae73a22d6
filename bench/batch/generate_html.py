#!/usr/bin/env python3
"""Writes a large HTML document of about the given size in megabytes: paragraphs with
entities and emphasis, lists, headings, links and small tables; with "tables" as the second
argument, mostly framed tables of several rows with aligned, spanning and nested cells; with
"utf8", the mixed document in UTF-8 with a few multibyte characters a paragraph, as real
documents have them."""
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


# Letters code page 437 has, punctuation that becomes a stand-in, a no-break space.
UTF8_WORDS = ("k\u00f6nnen", "caf\u00e9", "Stra\u00dfe", "\u2014", "\u2026", "\u201cquoted\u201d",
              "5\u00a0\u20ac", "na\u00efve")


def utf8_section(rng, number):
    text = section(rng, number)
    # A few words of each paragraph's text exchanged for multibyte ones.
    words = text.split(" ")
    for _ in range(6):
        at = rng.randrange(len(words))
        if "<" not in words[at] and ">" not in words[at] and "&" not in words[at]:
            words[at] = rng.choice(UTF8_WORDS)
    return " ".join(words)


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
    kind = sys.argv[2] if len(sys.argv) > 2 else ""
    make = {"tables": table_section, "utf8": utf8_section}.get(kind, section)
    target = int(megabytes * 1024 * 1024)
    rng = random.Random(1)
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", closefd=False)
    out.write("<HTML><HEAD><TITLE>Benchmark document</TITLE></HEAD><BODY>\n")
    written = 0
    number = 0
    while written < target:
        number += 1
        text = make(rng, number)
        out.write(text)
        written += len(text)
    out.write("</BODY></HTML>\n")
    out.flush()


if __name__ == "__main__":
    main()
