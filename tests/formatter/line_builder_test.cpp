/*
 * Checks how text becomes lines: wrapping, alignment, page markers, colour codes and the lines of
 * table cells. One group of tests sends a small document through Format and compares the whole
 * output. The other builds a FormatterRun, puts the line, page or cell into a given state and
 * calls a single step such as FlushLine, SplitLine or BreakLine. The fixture is made anew for
 * every test, but settings, carry and output last from case to case within one, so a loop that
 * changes them has to set them again for each case.
 */
#include "formatter/line_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formatter/formatter_fixture.h"
#include "formatter/table_model.h"

namespace formatter::testing {
namespace {

// The expected lines of the tests that leave the widths alone rest on lines.ini, where 25 letters
// in a row are cut after 20 columns; another LINE_WIDTH there changes them.
class LineBuilder : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("lines"); }
};

// Lines "L1" to "Ln", each ended by <BR>.
std::string NumberedLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "L" + std::to_string(i) + "<BR>";
  return text;
}

// "word " n times.
std::string Words(int n) {
  std::string words;
  for (int i = 0; i < n; ++i) words += "word ";
  return words;
}

// What NumberedLines gives for the same range once formatted, in the form Readable shows; page
// markers have to be added by the caller.
std::string Markers(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "L" + std::to_string(i) + "\n";
  return text;
}

struct LineCase {
  const char* name;
  std::string document;
  std::string expected;
};

// The end of a line shows how it was broken. A blank that comes at or after LINE_BREAK ends the
// line and is dropped, so nothing follows "dddd"; a word that runs into LINE_WIDTH is carried over
// whole, and the blank before it stays on the first line.
TEST_F(LineBuilder, WrapsCollapsesAndAligns) {
  settings.useColors = false;
  // Tab stops lie eight columns apart: after "ab" a tab gives six blanks, and after eight
  // characters it gives eight more, not none. The centred ten digits get half of the ten free
  // columns, five blanks, on their left.
  const LineCase cases[] = {
      {"blanks collapse", "<HTML>a   b", "a b\n"},
      {"leading blank dropped", "<HTML>   a", "a\n"},
      {"preformatted blanks kept", "<HTML>x<PRE>a   b</PRE>y", "x\na   b\ny\n"},
      {"blank at LINE_BREAK ends the line", "<HTML>aaaa bbbb cccc dddd eeee",
       "aaaa bbbb cccc dddd\neeee\n"},
      {"word carried from LINE_WIDTH", "<HTML>aaaaaaaaaaaaaaa bbbbbbbbb",
       "aaaaaaaaaaaaaaa \nbbbbbbbbb\n"},
      {"long word cut at the width", "<HTML>" + std::string(25, 'x'),
       std::string(20, 'x') + "\n" + std::string(5, 'x') + "\n"},
      {"hyphen is a break point", "<HTML>aaaaaaaaaa-bbbbbbbbbbbb", "aaaaaaaaaa-\nbbbbbbbbbbbb\n"},
      {"no hyphen break in a line starting with -", "<HTML>-aaaaaaaaa-bbbbbbbbbbbb",
       "-aaaaaaaaa-bbbbbbbbb\nbbb\n"},
      {"tab at a tab stop advances a whole step", "12345678\tx", "12345678        x\n"},
      {"tab in the middle", "ab\tc", "ab      c\n"},
      {"empty lines written once", "<HTML>a<BR><BR><BR>b", "a\n\nb\n"},
      {"no empty line first", "<HTML><BR><BR>a", "a\n"},
      {"centred", "<HTML>x<CENTER>0123456789</CENTER>y", "x\n     0123456789\ny\n"},
      {"last line without padding blanks", "abc", "abc\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document)), c.expected);
  }
}

// The marker waits for the first line with text on its page. That is why an empty document has
// none, and why an empty line that arrives on a full page disappears, while one after the page's
// first line is kept.
TEST_F(LineBuilder, WritesPageMarkersInViewerMode) {
  settings.useColors = false;
  // With 20 lines to a page, 45 lines put markers before L1, L21 and L41; the marker itself does
  // not count as a line.
  const LineCase cases[] = {
      {"a marker every SCREEN_LINES lines", "<HTML>" + NumberedLines(1, 45),
       "{:PAGE:1:}\n" + Markers(1, 20) + "{:PAGE:2:}\n" + Markers(21, 40) + "{:PAGE:3:}\n" +
           Markers(41, 45)},
      {"no empty line after a marker", "<HTML>" + NumberedLines(1, 20) + "<BR>L21",
       "{:PAGE:1:}\n" + Markers(1, 20) + "{:PAGE:2:}\nL21\n"},
      {"an empty line after the page's first line stays",
       "<HTML>" + NumberedLines(1, 21) + "<BR>L22",
       "{:PAGE:1:}\n" + Markers(1, 20) + "{:PAGE:2:}\nL21\n\nL22\n"},
      {"form feed starts a page",
       "<HTML>a\x0C"
       "b",
       "{:PAGE:1:}\na\n{:PAGE:2:}\nb\n"},
      {"empty document", "", ""},
      {"blanks only", "<HTML>   <BR>  ", ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document, true)), c.expected);
  }
}

// firstPage is the number before the first page, so 3 leads to a marker with 4. The form feed
// ahead of any text starts no further page, or the x would stand on page 5. Without viewer mode no
// page is counted and the number comes back as it went in.
TEST_F(LineBuilder, PageNumbersContinueFromTheFirstPage) {
  settings.useColors = false;
  firstPage = 3;
  EXPECT_EQ(Readable(Format("<HTML>\x0Cx", true)), "{:PAGE:4:}\nx\n");
  EXPECT_EQ(lastPage, 4);
  firstPage = 0;
  Format("<HTML>x", false);
  EXPECT_EQ(lastPage, 0);
}

// An upper-case %D is not taken for the placeholder: it stays in the marker, and the number
// follows after a blank.
TEST_F(LineBuilder, MarkerWithoutPlaceholderGetsTheNumberAppended) {
  settings.useColors = false;
  settings.newPageString = "{:PAGE:%D:}";
  EXPECT_EQ(Readable(Format("<HTML>x", true)), "{:PAGE:%D:} 1\nx\n");
}

// Line counts pass 32767 in documents of a few megabytes; the page markers must go on.
TEST_F(LineBuilder, PageMarkersGoOnPastThe16BitLineCount) {
  settings.useColors = false;
  const std::string text = Readable(Format("<HTML>" + NumberedLines(1, 40000), true));
  // Page 2000 starts after 1999 pages of 20 lines, that is 39,980 lines, so its first line is
  // L39981.
  EXPECT_NE(text.find("{:PAGE:2000:}\nL39981\n"), std::string::npos);
  EXPECT_EQ(lastPage, 2000);
}

TEST_F(LineBuilder, ShowsEveryTenthPage) {
  settings.useColors = false;
  std::string document = "<HTML>";
  // Eleven pages of one line each are enough to pass the tenth and too few to reach a second
  // report.
  for (int i = 0; i < 11; ++i) document += "p\x0C";
  Format(document, true);
  EXPECT_EQ(host.pages, std::vector<int>{10});
}

// An end tag writes the code of the colour that is open afterwards. In the second case </I> closes
// nothing, so the code of <B> is written once more and <B> stays open.
TEST_F(LineBuilder, EndTagRestoresTheColourBeforeItsStartTag) {
  // The literals are split after \x10 because a hex escape takes in every hex digit that follows,
  // and the E and B of the colour codes are such digits.
  const LineCase cases[] = {
      {"nested colours", "<HTML><B>a<I>b</I>c</B>d",
       "\x10"
       "EQa\x10"
       "BQb\x10"
       "EQc\x10"
       "QQd\n"},
      {"an end tag whose colour is not open", "<HTML><B>a</I>b",
       "\x10"
       "EQa\x10"
       "EQb\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document)), c.expected);
  }
  settings.useColors = false;
  EXPECT_EQ(Readable(Format("<HTML><B>a<I>b</I>c</B>d")), "abcd\n");
}

TEST_F(LineBuilder, EleventhColourDropsTheOldest) {
  std::string document = "<HTML>";
  for (int i = 1; i <= 11; ++i) document += "<B>" + std::to_string(i) + "<BR>";
  for (int i = 1; i <= 11; ++i) document += "</B>";
  const std::string text = Format(document + "end");
  std::string lastLine;
  // Ten colours are kept, so the eleventh <B> pushes out the first. Nine end tags uncover another
  // <B> and write EQ; the tenth empties the list and writes QQ, and the eleventh finds nothing
  // open and writes QQ again.
  for (int i = 0; i < 9; ++i)
    lastLine +=
        "\x10"
        "EQ";
  lastLine +=
      "\x10"
      "QQ\x10"
      "QQend\r\n";
  // If the text were shorter, the unsigned subtraction below would wrap around and substr would
  // throw instead of showing a mismatch.
  ASSERT_GE(text.size(), lastLine.size());
  EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
}

// The document has a single <B>, yet its code appears twice: at the start and again after the
// second marker. The nineteen lines between carry no code of their own.
TEST_F(LineBuilder, PageStartsInTheOpenColour) {
  const std::string text = Readable(Format("<HTML><B>" + NumberedLines(1, 21) + "</B>L22", true));
  EXPECT_EQ(text,
            "{:PAGE:1:}\n\x10"
            "EQL1\n" +
                Markers(2, 20) +
                "{:PAGE:2:}\n\x10"
                "EQL21\n\x10"
                "QQL22\n");
}

// A page's first line starts in the colour its text began in: when the colour changes within
// the line, that is not the colour open at the page check.
TEST_F(LineBuilder, PageStartsInTheColourItsFirstLineBeganIn) {
  // In the last case "aaaa bbbb ccccccccc" takes 19 columns and "dd" would make 21, so the last
  // word moves to page 2. That page opens with EQ, the colour in which the first part ended,
  // although QQ is open by the time the line is written.
  const LineCase cases[] = {
      {"a colour opened within the first line", "<HTML>ab <B>cd<BR>ef</B>",
       "{:PAGE:1:}\n\x10QQab \x10"
       "EQcd\nef\x10QQ\n"},
      {"a colour closed within the first line", "<HTML><B>" + NumberedLines(1, 20) + "ab</B>cd",
       "{:PAGE:1:}\n\x10"
       "EQL1\n" +
           Markers(2, 20) + "{:PAGE:2:}\n\x10" + "EQab\x10QQcd\n"},
      {"a wrapped line goes on in the colour its first part ends in",
       "<HTML>" + NumberedLines(1, 19) + "aaaa <B>bbbb ccccccccc</B>dd",
       "{:PAGE:1:}\n\x10QQL1\n" + Markers(2, 19) + "aaaa \x10" + "EQbbbb \n" + "{:PAGE:2:}\n\x10" +
           "EQccccccccc\x10QQdd\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document, true)), c.expected);
  }
}

}  // namespace
}  // namespace formatter::testing

namespace formatter::testing {
namespace {

TEST_F(LineBuilder, LinkLineOnAFullPageComesAfterTheNextMarker) {
  settings.useColors = false;
  // Set by hand, because this test writes through the run and not through Format, which otherwise
  // sets the mode.
  context.options.viewerMode = true;
  FormatterRun run(context);
  // The arguments are the page and the lines already on it. With 19 of 20 lines used the link line
  // still fits; with 20 the marker of page 2 has to come first.
  run.lines.SetPageForTest(1, 19);
  run.lines.WriteRawLine("{:AR:A.HTM.1:}");
  run.lines.SetPageForTest(1, 20);
  run.lines.WriteRawLine("{:AR:B.HTM.2:}");
  EXPECT_EQ(Readable(output.text), "{:AR:A.HTM.1:}\n{:PAGE:2:}\n{:AR:B.HTM.2:}\n");
}

TEST_F(LineBuilder, PaddedCellLinePastTheByteLimitKeepsItsText) {
  // Markers take bytes but no columns: 250 bytes of which 200 are invisible, padded for 80
  // columns, would need 280 bytes.
  const std::string text = std::string(200, '\x10') + std::string(50, 'x');
  std::string line;
  FormatterRun run(context);
  for (const std::uint8_t align : {kAlignmentLeft, kAlignmentRight, kAlignmentCentre}) {
    SCOPED_TRACE(static_cast<int>(align));
    // The text alone takes 250 of the 255 bytes, so five blanks are all that fit of the thirty
    // wanted; the padding gives way and not the text.
    FormatLine(run, text, 200, 80, align, true, line);
    EXPECT_EQ(line.size(), 255u);
    // The place is left open because the blanks stand after, before or around the text, depending
    // on the alignment.
    EXPECT_NE(line.find(text), std::string::npos);
  }
  // The string still holds 255 bytes from the loop, so this also shows that FormatLine replaces
  // its contents and does not append to them.
  FormatLine(run, "ab", 0, 5, kAlignmentRight, true, line);
  EXPECT_EQ(line, "   ab");
}

// FlushLine lays its line out in the output's room; it must write what FormatLine (pad off)
// gives, with the blank after a line the reader would take for a link or anchor line.
// A flushed line is indented (left alignment) or aligned in LINE_WIDTH, markers and colour
// codes taking no column; a line the reader would take for a link or anchor line gets a blank
// after it.
struct FlushCase {
  const char* name;
  std::string text;
  // Bytes of the text that take no column: 3 for a colour code, 8 for {:AR:1:}.
  std::int16_t invisible;
  std::uint8_t alignment;
  std::int16_t indentLevel;
  bool preformatted;
  bool hanging;
  std::int16_t lineWidth;
  std::string written;
  // Whether the hanging indent is still waiting after the flush. An indented line with text uses
  // it up; a preformatted or blank one leaves it for a later line.
  bool hangingAfter;
};

TEST_F(LineBuilder, FlushedLineIsIndentedOrAligned) {
  settings.useColors = false;
  settings.indent = 3;
  context.options.viewerMode = false;
  const std::string colour = "\x10" "EQ";
  // Level 2 at three columns a level gives six blanks, and a waiting hanging indent takes off two.
  // Centred, "two words" has 11 free columns and gets 5 on its left; right-aligned, "coloured"
  // gets 20 - 8 = 12, its code not counted. In the last case 9 blanks and 250 letters would make
  // 259 bytes, so four letters are lost.
  const FlushCase cases[] = {
      {"indented", "word", 0, kAlignmentLeft, 2, false, false, 20, "      word\r\n", false},
      {"hanging indent, taken", "word", 0, kAlignmentLeft, 2, false, true, 20, "    word\r\n",
       false},
      {"preformatted: no indent, hanging kept", "word", 0, kAlignmentLeft, 2, true, true, 20,
       "word\r\n", true},
      {"blanks only: an empty line", "   ", 0, kAlignmentLeft, 2, false, true, 20, "\r\n", true},
      {"centred", "two words", 0, kAlignmentCentre, 2, false, false, 20, "     two words\r\n",
       false},
      {"right-aligned, colour takes no column", colour + "coloured", 3, kAlignmentRight, 0, false,
       false, 20, std::string(12, ' ') + colour + "coloured\r\n", false},
      {"taken for a link line", "{:AR:1:}", 8, kAlignmentLeft, 0, false, false, 20,
       "{:AR:1:} \r\n", false},
      {"taken for an anchor line", "{:AN:2:}", 8, kAlignmentLeft, 0, false, false, 20,
       "{:AN:2:} \r\n", false},
      {"indented, no link line", "{:AR:1:}", 8, kAlignmentLeft, 1, false, false, 20,
       "   {:AR:1:}\r\n", false},
      {"not a marker", "{not a marker:}", 0, kAlignmentLeft, 0, false, false, 20,
       "{not a marker:}\r\n", false},
      {"width 0: as it is", "word", 0, kAlignmentCentre, 2, false, false, 0, "word\r\n", false},
      {"cut at 255 bytes", std::string(250, 'y'), 0, kAlignmentLeft, 3, false, false, 250,
       std::string(9, ' ') + std::string(246, 'y') + "\r\n", false},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.name);
    output.text.clear();
    settings.lineWidth = c.lineWidth;
    // The flag is kept in the carry, which outlasts the run, so each case has to set it and not
    // rely on what the case before left.
    context.carry.hangingIndent = c.hanging;
    FormatterRun run(context);
    run.state.alignment = c.alignment;
    run.state.indentLevel = c.indentLevel;
    run.state.preformatted = c.preformatted;
    // Puts the text into the open line directly, so no wrapping takes place before the flush.
    run.lines.SetStateForTest(c.text, c.invisible, false, false, false);
    run.lines.FlushLine();
    EXPECT_EQ(output.text, c.written);
    EXPECT_EQ(context.carry.hangingIndent, c.hangingAfter);
  }
}

// The blank or hyphen at the break stays with the first part, so first and rest joined give the
// whole line again. In "one two three" at width 9 the last usable blank is the eighth column, and
// the line becomes "one two " and "three".
TEST_F(LineBuilder, SplitLineBreaksAtTheLastBlankOrHyphenThatFits) {
  const struct {
    const char* name;
    std::string line;
    // Counted in columns, not bytes: "ab {:AR:1:}cd ef gh" at width 7 is cut after 14 bytes, of
    // which the marker takes eight.
    int width;
    std::string first;
    std::string rest;
  } cases[] = {
      {"at the last blank", "one two three", 9, "one two ", "three"},
      {"at a hyphen", "well-known words", 8, "well-", "known words"},
      {"hyphen ignored after a leading one", "-well-known", 8, "-well-kn", "own"},
      {"no break: cut at the width", "abcdefghij", 4, "abcd", "efghij"},
      {"blanks alone do not count", "   abcdef", 5, "   ab", "cdef"},
      {"fits: nothing split", "short", 10, "short", ""},
      {"colour codes take no column", "\x10QBab cd\x10QQ ef", 7, "\x10QBab cd\x10QQ ", "ef"},
      {"a marker takes no column", "ab {:AR:1:}cd ef gh", 7, "ab {:AR:1:}cd ", "ef gh"},
  };
  FormatterRun run(context);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::Text line = c.line;
    // The count goes in as 0 even for lines with codes or markers; SplitLine has to find these in
    // the text by itself.
    std::int16_t invisible = 0;
    const SplitRest rest = SplitLine(run, c.width, line, invisible);
    EXPECT_EQ(line.str(), c.first);
    EXPECT_EQ(rest.text, c.rest);
  }
}

// Lines of every length against the rule byte by byte: the cut comes after the last blank or
// hyphen before the width, if text stands before it (a leading "+" or "-" turns hyphens off).
TEST_F(LineBuilder, SplitLineFindsTheLastBreakInLongLines) {
  const std::string bytes = "aaaaab  --+";
  std::mt19937 random(3);
  FormatterRun run(context);
  for (int round = 0; round < 3000; ++round) {
    std::string text(1 + random() % 120, 'a');
    // About one byte in four is drawn again from the list, where blanks and hyphens make up four
    // of eleven, so breaks stay rare enough to lie at varied distances from the width.
    for (char& c : text) c = random() % 4 == 0 ? bytes[random() % bytes.size()] : c;
    // Now and then a text is all hyphens or all letters: neither has a usable break, the hyphens
    // because the line starts with one, so the cut must fall at the width.
    if (random() % 5 == 0) text.assign(text.size(), random() % 2 == 0 ? '-' : 'x');
    const int width = 1 + static_cast<int>(random() % text.size());
    SCOPED_TRACE(::testing::Message() << "\"" << text << "\" width " << width);
    const bool hyphens = text[0] != '+' && text[0] != '-';
    std::size_t cut = static_cast<std::size_t>(width);
    // j is the length of the first part, and the byte before it is the break. Starting at width -
    // 1 leaves out a blank or hyphen in the width's last column.
    for (std::size_t j = cut - 1; j > 0; --j) {
      if (text[j - 1] == ' ' || (text[j - 1] == '-' && hyphens)) {
        // If nothing but blanks stand before this break, an earlier one could not have text before
        // it either, so the search ends and the cut stays at the width.
        if (text.substr(0, j).find_first_not_of(' ') != std::string::npos) cut = j;
        break;
      }
    }
    support::Text line = text;
    std::int16_t invisible = 0;
    const SplitRest rest = SplitLine(run, width, line, invisible);
    // The bar marks the place of the cut; without it a cut in the wrong place would still join up
    // to the same text.
    EXPECT_EQ(line.str() + "|" + rest.text, text.substr(0, cut) + "|" + text.substr(cut));
  }
}

}  // namespace
}  // namespace formatter::testing

namespace formatter::testing {
namespace {

// One side of the cell comparison: a run with a one-cell table open in cell mode.
struct CellRun {
  // The width and alignment can be set once SelectColumn has made the column and cell current, so
  // these steps keep their order.
  CellRun(FormatterContext& context, int width, std::uint8_t align)
      : run(context), table(NewTable(nullptr, context.settings, "")) {
    table->currentRow = NewRow(*table);
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(SelectColumn(*table, 1, context.settings));
    table->currentColumn->width = static_cast<std::int16_t>(width);
    table->currentCell->align = align;
    // The state gets a plain pointer while CellRun owns the table, so the table has to last as
    // long as the run writes to it. With cell mode on, finished lines go to the current cell.
    run.state.tables.currentTable = table.get();
    run.state.cellMode = true;
    run.state.preformatted = false;
  }

  /// The cell lines and the line state, one text to compare.
  std::string Shown() const {
    // The namespace is needed, since the fixture of the same name hides the class here.
    const formatter::LineBuilder& builder = run.lines;
    std::string shown =
        "line [" + std::string(builder.line()) + "] invisible " +
        std::to_string(builder.invisibleCount()) + (builder.lastWasSpace() ? " space" : "") +
        (builder.lastLineBlank() ? " blank" : "") + (builder.topOfPage() ? " top" : "") + "\n";
    const CellLines& lines = table->currentCell->lines;
    // A cell line reads as blanks before, text, blanks after, invisible bytes and alignment: "2[ab
    // cd ]2 0 2" is a centred line of six columns with two blanks on either side.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      shown += std::to_string(lines[i].lead) + "[" + lines[i].text + "]" +
               std::to_string(lines[i].trail) + " " + std::to_string(lines[i].invisible) + " " +
               std::to_string(lines[i].align) + "\n";
    }
    if (table->currentColumn->nameLine) shown += "name " + table->currentColumn->nameLine->text;
    return shown;
  }

  FormatterRun run;
  std::unique_ptr<TableRecord> table;
};

// BreakLine ends a cell line: a line narrower than its column goes in as it is, trailing
// blanks dropped; a line as wide as the column or wider is cut at its last blank first.
TEST_F(LineBuilder, BreakLineEndsACellLine) {
  // The blanks and the visible text add up to the column's width: "0[abc ]7" is 0 + 4 + 7 = 11. A
  // cut leaves its blank in the line, while blanks at the end of an uncut line are dropped and
  // counted as padding.
  settings.useColors = false;
  const struct {
    const char* name;
    std::string line;
    int width;
    std::string lines;
  } cases[] = {
      {"fits", "abc def", 10, "0[abc def]3"},
      {"trailing blanks dropped", "abc   ", 10, "0[abc]7"},
      {"as wide as the column: cut at the blank", "abc defghij", 11, "0[abc ]7|0[defghij]4"},
      {"one wider: cut at the blank", "abc defghijk", 11, "0[abc ]7|0[defghijk]3"},
      {"no blank: cut at the width", "abcdefghijkl", 11, "0[abcdefghijk]0|0[l]10"},
      {"a marker takes no column", "ab {:AR:1:}cd", 6, "0[ab {:AR:1:}cd]1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CellRun cell(context, c.width, kAlignLeft);
    // The one case with a brace contains a marker of eight bytes, and the state takes this count
    // along with the text.
    const std::int16_t invisible = c.line.find('{') != std::string::npos ? 8 : 0;
    cell.run.lines.SetStateForTest(c.line, invisible, false, true, false);
    cell.run.lines.BreakLine(AppendMode::Plain);
    std::string lines;
    const CellLines& stored = cell.table->currentCell->lines;
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (i > 0) lines += "|";
      lines += std::to_string(stored[i].lead) + "[" + stored[i].text + "]" +
               std::to_string(stored[i].trail);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(cell.run.lines.line().empty());
  }
}

// Running text: words land up to LINE_BREAK, where a blank ends the line, or up to
// LINE_WIDTH, where the word is carried over; blanks and line ends between words give one
// blank, at the start of a line none; tags and the ends of input blocks inside a word change
// nothing.
TEST_F(LineBuilder, RunningTextFillsLinesToTheBreakAndTheWidth) {
  settings.useColors = false;
  // A comment leaves nothing in the line, so it can move the word to another place in the input
  // without changing the expected output.
  const std::string pad = "<!--" + std::string(4096 - 14, '-') + "-->";  // ends at byte 4090
  // In the first case the blank is column 18 and still lands, and the next word would reach 25, so
  // it is carried over. In the case with width 255 the blank after the 41st word comes at 204
  // bytes and ends the line although LINE_BREAK is far off; substr(0, 204) removes that blank from
  // the expected 205 bytes.
  const struct {
    const char* name;
    int lineWidth;
    int lineBreak;
    std::string document;
    std::string expected;
  } cases[] = {
      {"blank before LINE_BREAK lands, word carried at the width", 20, 18,
       "<HTML>aaaaaaaaaaaaaaaaa bbbbbbb cc", "aaaaaaaaaaaaaaaaa \nbbbbbbb cc\n"},
      {"blank at LINE_BREAK ends the line", 20, 10, "<HTML>aaaa bbbbb cccc dd e",
       "aaaa bbbbb\ncccc dd e\n"},
      {"blanks and line ends between words", 20, 18, "<HTML>\n  one  two\n\nthree \n four\r\nfive",
       "one two three four\nfive\n"},
      {"words across blocks of sixteen", 40, 36,
       "<HTML>alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu",
       "alpha beta gamma delta epsilon zeta eta\ntheta iota kappa lambda mu nu\n"},
      {"one long word cut at every width", 20, 18, "<HTML>" + std::string(45, 'x') + " y",
       std::string(20, 'x') + "\n" + std::string(20, 'x') + "\n" + "xxxxx y\n"},
      {"tags inside words", 20, 18, "<HTML>ab<B>cd</B>ef g <I>h</I>i j", "abcdef g hi j\n"},
      {"a word across two input blocks", 20, 18, "<HTML>" + pad + "abcdefghijkl mno",
       "abcdefghijkl mno\n"},
      {"a line ends at a blank past 200 bytes", 255, 255, "<HTML>" + Words(45),
       Words(41).substr(0, 204) + "\nword word word word\n"},
      {"preformatted blanks and words", 20, 18, "<HTML><PRE>ab  cd\nef</PRE>", "ab  cd\nef\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.lineWidth = static_cast<std::int16_t>(c.lineWidth);
    settings.lineBreak = static_cast<std::int16_t>(c.lineBreak);
    EXPECT_EQ(Readable(Format(c.document)), c.expected);
  }
}

// The text state's words in a cell: each line is cut at the last blank or hyphen that fits
// the column and padded for it; a word wider than the column is cut at the width.
struct CellWordsCase {
  const char* name;
  int width;
  std::uint8_t align;
  const char* start;  ///< already in the line
  const char* text;
  const char* shown;  ///< CellRun::Shown after the text and a BreakLine
};

// A line that would fill the column exactly is cut as well: after "one two ", the words "three
// four" take all ten columns, so "three " is stored alone and "four" goes on with "five".
TEST_F(LineBuilder, WordsInACellWrapToTheColumn) {
  settings.useColors = false;
  // An odd blank in a centred line goes to the right: "efghijk" in ten columns gets one before and
  // two after. The name is the cell's first line in upper case without its last blank. In the
  // column of 200, lines still end at LINE_BREAK, after 19 columns, and 181 blanks fill the rest.
  const CellWordsCase cases[] = {
      {"words wrap", 10, kAlignLeft, "", "one two three four five",
       "line [] invisible 0\n0[one two ]2 0 1\n0[three ]4 0 1\n0[four five]1 0 1\nname ONE TWO"},
      {"blanks collapse", 10, kAlignLeft, "", "one    two  three",
       "line [] invisible 0\n0[one two ]2 0 1\n0[three]5 0 1\nname ONE TWO"},
      {"a word wider than the column is cut", 6, kAlignLeft, "", "abcdefghijklmno p",
       "line [] invisible 0\n0[abcdef]0 0 1\n0[ghijkl]0 0 1\n0[mno p]1 0 1\nname ABCDEF"},
      {"a hyphen is a break point", 8, kAlignLeft, "", "well-known words",
       "line [] invisible 0\n0[well-]3 0 1\n0[known ]2 0 1\n0[words]3 0 1\nname WELL-"},
      {"centred lines are padded on both sides", 10, kAlignCentre, "", "ab cd efghijk",
       "line [] invisible 0\n2[ab cd ]2 0 2\n1[efghijk]2 0 2\nname AB CD"},
      {"right-aligned", 10, kAlignRight, "", "ab cd efghijk",
       "line [] invisible 0\n4[ab cd ]0 0 3\n3[efghijk]0 0 3\nname AB CD"},
      // A blank at the width itself is no break point.
      {"words after text already in the line", 10, kAlignLeft, "ab ", "cdefgh ij kl",
       "line [] invisible 0\n0[ab ]7 0 1\n0[cdefgh ]3 0 1\n0[ij kl]5 0 1\nname AB"},
      {"a wide column takes the line to LINE_BREAK", 200, kAlignLeft, "",
       "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq "
       "rrrr ssss tttt uuuu vvvv wwww xxxx yyyy zzzz",
       "line [] invisible 0\n0[aaaa bbbb cccc dddd]181 0 1\n0[eeee ffff gggg hhhh]181 0 1\n"
       "0[iiii jjjj kkkk llll]181 0 1\n0[mmmm nnnn oooo pppp]181 0 1\n"
       "0[qqqq rrrr ssss tttt]181 0 1\n0[uuuu vvvv wwww xxxx]181 0 1\n0[yyyy zzzz]191 0 1\n"
       "name AAAA BBBB CCCC DDDD"},
  };
  for (const CellWordsCase& c : cases) {
    SCOPED_TRACE(c.name);
    CellRun cell(context, c.width, c.align);
    // The start goes in with a call of its own, so the first word of the text meets a line that
    // may already hold something.
    cell.run.lines.Append(c.start, AppendMode::Plain);
    cell.run.lines.Append(c.text, AppendMode::Plain);
    // The last words stay in the open line until it is ended; without this call they would appear
    // in the "line [...]" part and not among the cell's lines.
    cell.run.lines.BreakLine(AppendMode::Plain);
    EXPECT_EQ(cell.Shown(), c.shown);
  }
}

}  // namespace
}  // namespace formatter::testing
