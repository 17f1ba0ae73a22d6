/*
 * Checks what elements and attributes write once the scanner has recognised them: their strings,
 * the captured title, dropped script text, message language and column alignment. Most tests
 * format a short document and compare readable text. One instead builds formatter states by hand
 * and requires AppendFixedText and AppendText to leave the same output and state. Each fixture
 * loads its own configuration, on which the expected texts depend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "formatter/element_dispatch.h"
#include "formatter/formatter_fixture.h"
#include "formatter/line_builder.h"
#include "formatter/table_model.h"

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
  // In the OUT_DATA case the unquoted abc is not written, but the request stays pending and falls
  // to the next quoted value. That is why q is followed by a line break before the closing "]" of
  // IMG.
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
  // The leading blank is dropped while the inner pair and the trailing one stay, which makes 8
  // characters. Centred in 80 columns that leaves (80 - 8) / 2 = 36 blanks in front.
  EXPECT_EQ(carry.title.str(), std::string(36, ' ') + "My  Doc ");

  const std::string sixty(60, 't');
  EXPECT_EQ(Readable(Format("<HTML><TITLE>" + sixty + "</TITLE>")),
            "Title: \n" + std::string(40, 't') + "\n" + std::string(20, 't') + "\n");
  // The carried title is cut to 50 characters plus "...", 53 in all, and (80 - 53) / 2 rounds down
  // to 13 blanks. The page text above keeps all sixty, wrapped at 40.
  EXPECT_EQ(carry.title.str(), std::string(13, ' ') + std::string(50, 't') + "...");

  const std::string long300(300, 'u');
  const std::string text = Readable(Format("<HTML><TITLE>" + long300 + "</TITLE>"));
  EXPECT_NE(text.find(std::string(10, 'u') + "...\n"), std::string::npos);
  std::size_t us = 0;
  for (const char c : text) us += c == 'u';
  // Of the 300 letters 230 reach the page, the last of them followed by "...". The "Title: "
  // heading has no u, so counting over the whole text is exact.
  EXPECT_EQ(us, 230u);
}

TEST_F(ElementProcedures, CommentTextIsDroppedEvenWithATitle) {
  // A recognisable value set beforehand: had the script text been stored as a title, it would be
  // gone afterwards.
  carry.title = "? ? ?";
  EXPECT_EQ(Readable(Format("<HTML>a<SCRIPT>var x = 1;</SCRIPT>b")), "ab\n");
  EXPECT_EQ(carry.title.str(), "? ? ?");
}

// The short path for fixed texts against AppendText, on two runs in the same state: random
// texts of the bytes it takes (and a few it leaves to AppendText), in every mode, in and out
// of a cell, preformatted or not, with the line, the blank flags, the page top, a capture
// and a marker set at random.
TEST_F(ElementProcedures, FixedTextsAppendAsAppendText) {
  // "\x10" and "EQ" are separate literals because E is a hexadecimal digit and would be taken into
  // the escape.
  const std::string pieces[] = {"a",
                                "xyz",
                                " ",
                                "  ",
                                "\r",
                                "\r\r",
                                std::string(1, kHardBlank),
                                std::string(1, kNonBreakingBlank),
                                "-",
                                "w-w",
                                "\t",
                                "\x10"
                                "EQ",
                                std::string(30, 'l'),
                                "1. ",
                                "+",
                                "(c)"};
  // Lines short of, at and past the width (40) and LINE_BREAK, which is set below.
  const std::string lines[] = {"",
                               "ab",
                               "ab ",
                               std::string(34, 'k'),
                               std::string(35, 'k') + " ",
                               std::string(37, 'k'),
                               std::string(39, 'k'),
                               std::string(70, 'k')};
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t n = 1 + random() % 4; n > 0; --n) text += pieces[random() % std::size(pieces)];
    const auto mode = static_cast<AppendMode>(random() % 7);
    const std::string& line = lines[random() % std::size(lines)];
    const bool inCell = random() % 3 == 0;
    // The low seven bits switch seven settings independently. Capture and marker depend on
    // remainders by 97 and 89, so each comes up in roughly thirty of the 3000 rounds. The trace
    // prints only the low seven bits, so those two have to be found again from the round number
    // and the fixed seed.
    const unsigned flags = static_cast<unsigned>(random());
    SCOPED_TRACE(::testing::Message()
                 << "round " << round << " text \"" << Readable(text) << "\" mode " << int(mode)
                 << " line \"" << line << "\" cell " << inCell << " flags " << (flags % 128));
    std::string shown[2];
    // Nothing is drawn at random inside this loop, so both passes start from the same state. Each
    // has its own sink, carry and run, which keeps the first from affecting the second.
    for (const bool fixed : {true, false}) {
      MemoryTextSink sink;
      FormatterCarry runCarry;
      FormatterContext runContext{settings, tables, messages, store,    runtime,      utilities,
                                  input,    sink,   host,     runCarry, {true, false}};
      FormatterRun run(runContext);
      FormatterState& s = run.state;
      std::unique_ptr<TableRecord> table;
      if (inCell) {
        // Sets up by hand what table tags would: a table, a row in it, then column 1 as the
        // selected one. The width of 12 is less than the 30-letter piece, so texts wider than the
        // cell occur too.
        table = NewTable(nullptr, settings, "");
        table->currentRow = NewRow(*table);
        ASSERT_TRUE(SelectColumn(*table, 1, settings));
        table->currentColumn->width = 12;
        s.tables.currentTable = table.get();
        s.cellMode = true;
      }
      s.line = line;
      s.preformatted = (flags & 1) != 0;
      s.lastWasSpace = (flags & 2) != 0;
      s.lastLineBlank = (flags & 4) != 0;
      s.topOfPage = (flags & 8) != 0;
      s.indentLevel = (flags & 16) != 0 ? 1 : 0;
      runCarry.hangingIndent = (flags & 32) != 0;
      // One value lies below the width of 40 and one above it. Against 36 the prepared lines of
      // 34, 36 and 37 characters fall short, exactly on and past the break; the line of 70 comes
      // close to 72.
      settings.lineBreak = (flags & 64) != 0 ? 36 : 72;
      s.captureMode = flags % 97 == 0;
      s.markerNext = flags % 89 == 0;
      if (s.captureMode) runCarry.title = " ";
      if (fixed) {
        AppendFixedText(run, text, mode);
      } else {
        AppendText(run, text, mode);
      }
      // The unfinished line and the flags are compared along with the written text, since a wrong
      // flag might otherwise show only in some later append.
      shown[fixed] = Readable(sink.text) + "line [" + s.line.str() + "] " +
                     std::to_string(s.invisibleCount) + (s.lastWasSpace ? " space" : "") +
                     (s.lastLineBlank ? " blank" : "") + (s.topOfPage ? " top" : "") +
                     (s.markerNext ? " marker" : "") + " title [" + runCarry.title.str() + "]";
      if (table != nullptr) {
        const CellLines& cellLines = table->currentCell->lines;
        for (std::size_t i = 0; i < cellLines.size(); ++i) {
          shown[fixed] += " cell " + std::to_string(cellLines[i].lead) + "[" + cellLines[i].text +
                          "]" + std::to_string(cellLines[i].trail);
        }
      }
    }
    ASSERT_EQ(shown[true], shown[false]);
  }
}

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
  // The opening report is still English because it is made before LANG is read; the fatal text
  // that follows is already German. The choice outlasts the document, so the next one is announced
  // with "Formatiere" until its own LANG=en switches back.
  EXPECT_THROW(Format("<HTML LANG=\"de\"><IMG ALT=\"" + std::string(260, 'x') + "\">"),
               support::ProgramExit);
  EXPECT_EQ(runtime.fatalText.substr(0, 9), "Zu lang: ");
  EXPECT_EQ(host.reports, std::vector<std::string>{"Formatting DOC.HTM"});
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
  // One blank, 14 columns, a blank, 13 columns and a last blank fill the 30. ALIGN on a cell also
  // holds for later rows: c is right-aligned like a, ending at offset 14. The centred d stands at
  // offset 22, the middle of 16 to 28, and f follows it there. MIDDLE changes nothing, so e stays
  // at the right.
  const std::string text = Readable(
      Format("<HTML><TABLE><TR><TD ALIGN=right>a<TD>b</TR><TR><TD>c<TD ALIGN=center>d</TR>"
             "<TR><TD ALIGN=middle>e<TD>f</TR></TABLE>"));
  EXPECT_EQ(text, std::string(14, ' ') + "a b\n" + std::string(14, ' ') + "c       d\n" +
                      std::string(14, ' ') + "e       f\n");
}

}  // namespace
}  // namespace formatter::testing
