/*
 * Checks what elements and attributes do to the output: the strings they write, the captured
 * title, the message language and column alignment. Most tests format a small document under a
 * configuration chosen by their fixture. The test of short texts works lower down: it puts a line
 * builder into a given state, appends one text and reads back the line, flags and cell lines. The
 * title and the language outlive a single run, so tests can read them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formatter/element_dispatch.h"
#include "formatter/formatter_fixture.h"
#include "formatter/line_builder.h"
#include "formatter/table_model.h"
#include "formatter/text_helpers.h"

namespace formatter::testing {
namespace {

class ElementProcedures : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("basic"); }
};

struct ProcedureCase {
  const char* name;
  std::string document;
  std::string expected;
};

TEST_F(ElementProcedures, WriteElementAndAttributeStrings) {
  // A closing part goes behind the last non-blank and the pending blank after it, hence "[IMG: b]
  // c". OUT_DATA stays pending beyond its tag: the unquoted abc writes nothing, so the next quoted
  // value, q, is written with a line end.
  const ProcedureCase cases[] = {
      {"attribute text between the parts of %S", "<HTML>a <IMG ALT=\"cat\"> b", "a [IMG: cat] b\n"},
      {"closing part after the last non-blank", "<HTML><IMG ALT=\"b \">c", "[IMG: b] c\n"},
      {"empty value writes nothing", "<HTML><IMG ALT=\"\">", "[IMG:]\n"},
      {"CR_ ends the line, the next blank goes", "<HTML>a<BR> b", "a\nb\n"},
      {"unquoted OUT_DATA value is not written; the next quoted one is",
       "<HTML><X DATA=abc>t<IMG ALT=\"q\">", "t[IMG: q\n]\n"},
      {"a value written straight leaves no quote to the next attribute",
       "<HTML><X DATA=\"d\" TITLE=t>x<X DATA='e'\nTITLE=\"u\">", "d\n(t)xe\n(u)\n"},
      {"collected entities, the last without ;", "<HTML><CODE>amp;lt;amp</CODE>", "&<&\n"},
      {"a text line that reads as a link line gets a blank", "<HTML>{:AR:1:}<BR>{:AN:x.2:}",
       "{:AR:1:} \n{:AN:x.2:} \n"},
  };
  for (const ProcedureCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document)), c.expected);
  }
}

TEST_F(ElementProcedures, TitleIsCapturedAndCentred) {
  EXPECT_EQ(Readable(Format("<HTML>a<TITLE> My  Doc </TITLE>b")), "a\nb\n");
  // The leading blank is dropped but the trailing one stays and counts: 8 characters get (80 - 8)
  // / 2 = 36 blanks in front.
  EXPECT_EQ(carry.title.str(), std::string(36, ' ') + "My  Doc ");

  // The stored title is cut to 50 letters and three dots, and (80 - 53) / 2 rounds down to 13
  // blanks. The text receives all 60 letters, in lines of 40.
  const std::string sixty(60, 't');
  EXPECT_EQ(Readable(Format("<HTML><TITLE>" + sixty + "</TITLE>")),
            "Title: \n" + std::string(40, 't') + "\n" + std::string(20, 't') + "\n");
  EXPECT_EQ(carry.title.str(), std::string(13, ' ') + std::string(50, 't') + "...");

  const std::string long300(300, 'u');
  const std::string text = Readable(Format("<HTML><TITLE>" + long300 + "</TITLE>"));
  EXPECT_NE(text.find(std::string(10, 'u') + "...\n"), std::string::npos);
  // Counting the letters ignores the line breaks between them, and "Title: " contains no u.
  std::size_t us = 0;
  for (const char c : text) us += c == 'u';
  EXPECT_EQ(us, 230u);
}

TEST_F(ElementProcedures, CommentTextIsDroppedEvenWithATitle) {
  // A known title is set first, so script text that reached the title would show up as a change.
  carry.title = "? ? ?";
  EXPECT_EQ(Readable(Format("<HTML>a<SCRIPT>var x = 1;</SCRIPT>b")), "ab\n");
  EXPECT_EQ(carry.title.str(), "? ? ?");
}

// The short texts of element strings, list marks and entities, appended to a line in a given
// state: what is written, the line left and its flags.
struct ShortTextCase {
  const char* name;
  std::string line;
  std::string text;
  AppendMode mode;
  unsigned flags;  ///< 1 preformatted, 2 lastWasSpace, 4 lastLineBlank, 8 topOfPage, 16 in a cell
  std::string shown;
};

TEST_F(ElementProcedures, ShortTextsFollowTheLineRules) {
  constexpr unsigned kPre = 1, kSpace = 2, kBlank = 4, kTop = 8, kCell = 16;
  const std::string hard(1, kHardBlank);
  const std::string nonBreaking(1, kNonBreakingBlank);
  // `shown` holds the written text, the pending line, its flags and any cell lines as
  // lead[text]trail. In the LINE_WIDTH case 30 + 1 + 9 characters make 40, so x moves the nine k
  // to a new line. In the 12-wide cell, "eleven char" and a blank fill the column; the 1 pushes
  // out "eleven ", which leaves a trail of 12 - 7 = 5.
  const ShortTextCase cases[] = {
      {"blanks collapse", "ab", "  c  d ", AppendMode::Plain, 0, "line [ab c d ] space"},
      {"a blank after a blank is dropped", "ab ", " x", AppendMode::Plain, kSpace, "line [ab x]"},
      {"hard and non-breaking blanks are kept", "ab", hard + nonBreaking + "x", AppendMode::Plain,
       kSpace, "line [ab  x]"},
      {"preformatted blanks are hard", "", "a  b", AppendMode::Plain, kPre, "line [a  b]"},
      {"a line end writes the line", "ab", "\rcd", AppendMode::Plain, 0, "ab\nline [cd]"},
      {"no empty line after an empty one", "", "\r\r", AppendMode::Plain, kBlank,
       "line [] blank"},
      {"no empty line at the top of a page", "", "\r", AppendMode::Plain, kTop, "line [] top"},
      {"a blank is dropped after a list mark", "", "+", AppendMode::SpaceAfter, 0,
       "line [+] space"},
      {"an empty line after the string is dropped", "", "x\r", AppendMode::BlankLineAfter, 0,
       "x\nline [] blank"},
      {"a blank at LINE_BREAK ends the line", std::string(72, 'k'), " y", AppendMode::Plain, 0,
       std::string(72, 'k') + "\nline [y]"},
      {"a word at LINE_WIDTH wraps after the last blank",
       std::string(30, 'k') + " " + std::string(9, 'k'), "xyz", AppendMode::Plain, 0,
       std::string(30, 'k') + " \nline [kkkkkkkkkxyz]"},
      {"a list mark in a cell wraps in its column", "eleven char", " 1. ", AppendMode::Plain,
       kCell, "line [char 1. ] space cell 0[eleven ]5"},
  };
  for (const ShortTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    output.text.clear();
    context.options.viewerMode = false;
    FormatterRun run(context);
    FormatterState& s = run.state;
    std::unique_ptr<TableRecord> table;
    if ((c.flags & kCell) != 0) {
      // The order matters: the row needs its table, and SelectColumn provides the current column
      // and cell used below.
      table = NewTable(nullptr, settings, "");
      table->currentRow = NewRow(*table);
      ASSERT_TRUE(SelectColumn(*table, 1, settings));
      table->currentColumn->width = 12;
      s.tables.currentTable = table.get();
      s.cellMode = true;
    }
    s.preformatted = (c.flags & kPre) != 0;
    run.lines.SetStateForTest(c.line, 0, (c.flags & kSpace) != 0, (c.flags & kBlank) != 0,
                              (c.flags & kTop) != 0);
    run.lines.Append(c.text, c.mode);
    const LineBuilder& lines = run.lines;
    // The line is read before any flush, which would move the pending text to the output.
    std::string shown = Readable(output.text) + "line [" + std::string(lines.line()) + "]" +
                        (lines.lastWasSpace() ? " space" : "") +
                        (lines.lastLineBlank() ? " blank" : "") + (lines.topOfPage() ? " top" : "");
    if (table != nullptr) {
      const CellLines& cellLines = table->currentCell->lines;
      for (std::size_t i = 0; i < cellLines.size(); ++i) {
        shown += " cell " + std::to_string(cellLines[i].lead) + "[" + cellLines[i].text + "]" +
                 std::to_string(cellLines[i].trail);
      }
    }
    EXPECT_EQ(shown, c.shown);
  }
}

// A quote goes only if there is one at each end of at least two characters, so a lone quote stays.
// The two need not be of the same kind.
TEST(Unquote, RemovesAQuoteAtEachEnd) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"\"a\"", "a"}, {"'a'", "a"},   {"'a\"", "a"}, {"\"\"", ""},
      {"\"", "\""},   {"\"a", "\"a"}, {"a", "a"},    {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Unquote(c.text), c.expected);
  }
}

class LanguageProcedure : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("languages"); }
};

TEST_F(LanguageProcedure, LangAttributeChoosesTheMessages) {
  // The report is already out in English when LANG is read; the overlong ALT value then fails in
  // German.
  EXPECT_THROW(Format("<HTML LANG=\"de\"><IMG ALT=\"" + std::string(260, 'x') + "\">"),
               support::ProgramExit);
  EXPECT_EQ(runtime.fatalText.substr(0, 9), "Zu lang: ");
  EXPECT_EQ(host.reports, std::vector<std::string>{"Formatting DOC.HTM"});
  // German outlasts the stop, so this document is still reported in it. LANG=en is read after that
  // and shows in the next message.
  Format("<HTML LANG=en>x");
  EXPECT_EQ(host.reports.back(), "Formatiere DOC.HTM");
  EXPECT_EQ(messages.GetMessage("P11", "a"), "Formatting a");
}

}  // namespace
}  // namespace formatter::testing

namespace formatter::testing {
namespace {

class ColumnAlignProcedure : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("columns"); }
};

// Two columns of 14 and 13 share the 30-column line; MIDDLE is no word of COL_ALIGN.
TEST_F(ColumnAlignProcedure, AlignSetsTheColumnDefault) {
  // ALIGN also holds for later cells of its column, so c stands right like a. b comes before
  // ALIGN=center and stays left, while f is centred: one blank between columns plus (13 - 1) / 2 =
  // 6. The unknown word leaves e on the right.
  const std::string text = Readable(
      Format("<HTML><TABLE><TR><TD ALIGN=right>a<TD>b</TR><TR><TD>c<TD ALIGN=center>d</TR>"
             "<TR><TD ALIGN=middle>e<TD>f</TR></TABLE>"));
  EXPECT_EQ(text, std::string(14, ' ') + "a b\n" + std::string(14, ' ') + "c       d\n" +
                      std::string(14, ' ') + "e       f\n");
}

}  // namespace
}  // namespace formatter::testing
