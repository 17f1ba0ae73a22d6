/*
 * Feeds small documents through the formatter and checks the text, reports, log lines or fatal
 * message that result. Everything rests on one fixture, whose subclasses load the shipped
 * configuration instead of the small "basic" one. Settings and output are shared by all runs of a
 * test, so a switch such as lenientHtml has to be set before Format and stays on for later runs.
 * Several documents are padded so that a tag, value, reference or comment straddles the end of a
 * 4096-byte block.
 */
#include "formatter/document_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "formatter/formatter_fixture.h"
#include "formatter/line_builder.h"
#include "formatter/links.h"
#include "formatter/table_layout.h"
#include "support/text_utils.h"

namespace formatter::testing {
namespace {

// The fixtures derived from this one override SetUp without calling it, so "basic" is not loaded
// for them. The same image tag therefore gives "[IMG: a]" here and "[a]" with the shipped
// configuration.
class DocumentReader : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("basic"); }
};

// The document padded with blanks to exactly `size` bytes, then `tail`.
std::string Padded(std::string text, std::size_t size, std::string_view tail = {}) {
  // resize also shortens, so a text longer than `size` would lose its end. With size 4096 the tail
  // starts exactly at the second block.
  text.resize(size, ' ');
  text += tail;
  return text;
}

struct ScanCase {
  const char* name;
  std::string document;
  const char* expected;
};

TEST_F(DocumentReader, ScansDocumentsIntoText) {
  // The blank or semicolon ending a known reference is used up: "a &amp b" gives "a &b". An
  // unknown name keeps its ampersand and gets a blank for its semicolon, but a one-letter name
  // loses the ampersand, as in "ATTCorp". Literals are split after \x1A and \x0C because the
  // following b is a hex digit and would join the escape.
  const ScanCase cases[] = {
      {"ampersand before one letter", "<HTML>AT&T Corp", "ATTCorp\n"},
      {"reference ended by a blank", "<HTML>a &amp b", "a &b\n"},
      {"reference ended by a semicolon", "<HTML>x&amp;y", "x&y\n"},
      {"unknown reference", "<HTML>&nosuch;x", "&nosuch x\n"},
      {"ampersand and a blank", "<HTML>a & b", "a & b\n"},
      {"decimal reference", "<HTML>&#65;", "A\n"},
      {"hexadecimal references in either case", "<HTML>&#x41;&#X42;&#x6a;", "ABj\n"},
      {"code above 255 found by its value", "<HTML>a&#8230;b", "a...b\n"},
      {"code above 255 without a record", "<HTML>&#8482;x", "&8482 x\n"},
      {"code above 255 is not cut to its low byte", "<HTML>&#300;x", "&300 x\n"},
      {"code below 256 without a record", "<HTML>&#150;x", "&150 x\n"},
      {"references met again, around a declaration",
       "<HTML>&#65;&#8230;&#150;<!ENTITY e \"v\">&#65;&#8230;&#150;&#x41;",
       "A...&150 A...&150 A\n"},
      {"reference ended by a tag", "<HTML>&amp<B>", "&[\n"},
      {"references met again, also once declared anew",
       "<HTML><!ENTITY ee \"v\">&EE;&EE;&EE;<!ENTITY ee \"w\">&EE;&EE; &EE\n&EE;x", "vvvww wwx\n"},
      {"comment ends at the first >", "<HTML><!-- a > b -->x", "b -->x\n"},
      {"comment written after < alone", "<HTML>a<-- x -->b", "ab\n"},
      {"CDATA shows nothing", "<HTML>a<![CDATA[ <b> & x ]]>b", "ab\n"},
      {"processing instruction", "<HTML>a<?xml version='1.0'?>b", "ab\n"},
      {"element with a slash", "<HTML>a<BR/>b<BR />c", "a\nb\nc\n"},
      {"unquoted value ends at a slash", "<HTML><IMG ALT=a/b.htm>", "[IMG: a]\n"},
      {"quoted value holds < and >", "<HTML><IMG ALT=\"1<2>3\">", "[IMG: 1<2>3]\n"},
      {"single-quoted value", "<HTML><IMG ALT='it'>", "[IMG: it]\n"},
      {"entities in a value", "<HTML><IMG ALT=\"a&amp;b&lt;\">", "[IMG: a&b<]\n"},
      {"declared entity", "<HTML><!ENTITY me \"Joe &amp; co\">&ME; &me;", "Joe & co &me\n"},
      {"attributes of an unknown element", "<HTML><FOO TITLE=x>y<IMG TITLE=z>", "y[IMG: (z)]\n"},
      {"end tag without a start tag", "<HTML>a</B>b", "a]b\n"},
      {"start string drops the next blank", "<HTML>a <B> b</B>", "a [b]\n"},
      {"CAPS upper-cases text only", "<HTML><U>abc</U>d", "_ABCd\n"},
      {"ENTITY names entities", "<HTML><CODE>amp;lt</CODE>", "&<\n"},
      {"ENTITY with one name", "<HTML>a<CODE>nbsp</CODE>b", "a b\n"},
      {"OUT_DATA writes the quoted value", "<HTML><X DATA=\"hello  world\">after",
       "hello world\nafter\n"},
      {"last line without a line break", "<HTML>a<BR>last", "a\nlast\n"},
      {"carriage returns inside tags", "<HTML><I\rMG AL\rT=\"a\rb\">", "[IMG: ab]\n"},
      {"single dashes inside a comment", "<HTML>a<!-- x - y - -->b", "ab\n"},
      {"no element: preformatted", "a  b\n\tc\n", "a  b\n        c\n"},
      {"form feed in batch mode",
       "<HTML>a\x0C"
       "b",
       "a\nb\n"},
      {"byte 26 ends the input after its block",
       Padded("<HTML>a\x1A"
              "b",
              4096, "c"),
       "a\nb\n"},
      {"size a multiple of 4096", Padded("<HTML>end", 4096), "end\n"},
      // The blank padding of the last block once made an open quoted value too long.
      {"quoted value open at the end", "<HTML>kept <IMG ALT=\"open", "kept [IMG:\n"},
      {"quoted value open at a block's end", Padded("<HTML>kept", 4086, "<IMG ALT='"),
       "kept [IMG:\n"},
      {"second block", Padded("<HTML>one", 4096, "two"), "one two\n"},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document)), c.expected);
  }
}

TEST_F(DocumentReader, ConvertsAdobeText) {
  // Byte 26 does not end the input here. The plain run loses the "c" at 4096, while this one drops
  // the byte and reads on, giving "ab c" with one blank left of the padding.
  const ScanCase cases[] = {
      {"ligature", "<HTML>\xDEx", "fix\n"},
      {"bullet on a new line",
       "<HTML>a\x96"
       "b",
       "a\n*b\n"},
      {"dollar drops the next blank", "<HTML>$ a", "$a\n"},
      {"mapped to code page 437", "<HTML>\x88\x8E", "\x85\x82\n"},
      {"byte 26 is dropped",
       Padded("<HTML>a\x1A"
              "b",
              4096, "c"),
       "ab c\n"},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document, false, true)), c.expected);
  }
}

TEST_F(DocumentReader, CollapsesBlanksWhereverTheyFallInTheText) {
  // Running text is taken sixteen bytes at a time: a second blank, a line feed or a carriage
  // return at any place must still come out as the single blank between words.
  const std::string words = "abcdefg hijklmno pqrstuv wxyzabc";
  // The 32-byte text has blanks at 7, 16 and 24. Its 33 insertion places include both ends and the
  // spots beside those blanks, and each insertion shifts the bytes behind it.
  for (std::size_t at = 0; at <= words.size(); ++at) {
    for (const char* extra : {" ", "\n", "\r", " \n "}) {
      std::string text = words;
      text.insert(at, extra);
      SCOPED_TRACE(::testing::Message() << at << " " << static_cast<int>(extra[0]));
      // A blank is added only where the insertion splits a word. A carriage return vanishes
      // without splitting. At 3, " \n " turns "abcdefg" into "abc defg"; at 7 or 8 it merges with
      // the blank already there.
      const bool split = std::string_view(extra) != "\r" && at > 0 && at < words.size() &&
                         words[at - 1] != ' ' && words[at] != ' ';
      std::string expected = words;
      if (split) expected.insert(at, " ");
      EXPECT_EQ(Readable(Format("<HTML> " + text)), expected + "\n");
    }
  }
}

TEST_F(DocumentReader, ReportsTheDocumentOnce) {
  // The document fills two blocks, so a report or clear made once per block would be counted
  // twice.
  Format(Padded("<HTML>x", 8192));
  EXPECT_EQ(host.reports, std::vector<std::string>{"Formatting DOC.HTM"});
  EXPECT_EQ(host.clearCount, 1);
}

TEST_F(DocumentReader, StopsOnValuesPastTheirLimit) {
  // The opening quote counts, so 251 letters inside quotes are one too many, as are 202 without
  // quotes. The message shows the first 30 characters of the value: the quote and 29 letters, or
  // 30 letters.
  const struct {
    const char* name;
    std::string document;
    std::string fatal;
  } cases[] = {
      {"quoted", "<IMG ALT=\"" + std::string(260, 'x') + "\">",
       "Quoted value too long: \"" + std::string(29, 'x') + "..."},
      {"unquoted", "<IMG ALT=" + std::string(210, 'y') + ">",
       "Value too long: " + std::string(30, 'y') + "..."},
      {"quoted, one past", "<IMG ALT=\"" + std::string(251, 'x') + "\">",
       "Quoted value too long: \"" + std::string(29, 'x') + "..."},
      {"unquoted, one past", "<IMG ALT=" + std::string(202, 'y') + ">",
       "Value too long: " + std::string(30, 'y') + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Format(c.document), support::ProgramExit);
    EXPECT_EQ(runtime.fatalText, c.fatal);
  }
  // Just inside the limits nothing stops; a quoted value counts its opening quote.
  EXPECT_NO_THROW(Format("<IMG ALT=\"" + std::string(250, 'x') + "\">"));
  EXPECT_NO_THROW(Format("<IMG ALT=" + std::string(201, 'y') + ">"));
}

TEST_F(DocumentReader, CutsValuesAtTheirLimitWhenLenient) {
  // In strict mode these lengths end the program. Here the surplus is skipped up to the closing
  // quote or >, so "after" still follows the bracket directly.
  settings.lenientHtml = true;
  const struct {
    const char* name;
    std::string document;
    char letter;
    std::size_t kept;
  } cases[] = {
      {"quoted", "<HTML><IMG ALT=\"" + std::string(3000, 'x') + "\">after", 'x', 250},
      {"single-quoted, one past", "<HTML><IMG ALT='" + std::string(251, 'x') + "'>after", 'x', 250},
      {"unquoted", "<HTML><IMG ALT=" + std::string(3000, 'y') + ">after", 'y', 201},
      {"unquoted, one past", "<HTML><IMG ALT=" + std::string(202, 'y') + ">after", 'y', 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Readable(Format(c.document));
    // The letters are counted because line breaks may fall inside a value this long. Neither x nor
    // y occurs in "[IMG: " or "]after", so the count covers the value alone.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), c.letter)), c.kept);
    EXPECT_TRUE(text.starts_with("[IMG: ")) << text;
    EXPECT_TRUE(text.ends_with("]after\n")) << text;
  }
}

TEST_F(DocumentReader, StopsWhenTheDocumentCannotBeOpened) {
  bool conversion = false;
  EXPECT_THROW(FormatDocument(context, "MISSING.HTM", 0, conversion), support::ProgramExit);
  EXPECT_EQ(runtime.fatalText, "Cannot open MISSING.HTM");
}

TEST_F(DocumentReader, TracesEveryTagToTheLog) {
  // Names are logged in capitals, known ones with a star, and values keep their case. The slash
  // ends the unquoted ALT value, so "a/b.htm" becomes ALT*a and a second attribute, B.HTM. FOO is
  // unknown: neither it nor TITLE gets a star, and the value x is left out.
  utilities.traceOn = true;
  Format("<HTML><IMG ALT=a/b.htm></img><FOO TITLE=x><!-- c -->");
  EXPECT_EQ(runtime.logLines,
            (std::vector<std::string>{"HTML*", "IMG* ALT*a B.HTM", "/IMG*", "FOO TITLE"}));
}

// Every spelling of tags, attributes, values and references, also where a block ends inside
// them: each state takes runs of bytes, so a run that stops anywhere must leave the rows as
// they are.
TEST_F(DocumentReader, ScansTagsAndAttributesInEverySpelling) {
  // The padding decides where the first block cuts: at 4090 after "<IMG A", at 4087 just before
  // the opening quote, at 4094 after "&a" and at 4093 after "<!-". Changing a length moves the cut
  // to another scanner state.
  const ScanCase cases[] = {
      {"unquoted value", "<HTML><IMG ALT=a>", "[IMG: a]\n"},
      {"names in lower case", "<HTML><img alt=a></b>", "[IMG: a]]\n"},
      {"two attributes", "<HTML><IMG ALT=a TITLE=b>", "[IMG: a(b)]\n"},
      {"blanks around the equals sign", "<HTML><IMG ALT = a>", "[IMG: a]\n"},
      {"line feed and slash as separators", "<HTML><IMG\nALT=a/TITLE=b>", "[IMG: a(b)]\n"},
      {"double-quoted value with a blank", "<HTML><IMG ALT=\"a b\">", "[IMG: a b]\n"},
      {"single-quoted value with a double quote", "<HTML><IMG ALT='a\"b'>", "[IMG: a\"b]\n"},
      {"line end in a quoted value", "<HTML><IMG ALT=\"a\r\nb\">", "[IMG: a b]\n"},
      {"unquoted value ended by a tag", "<HTML><IMG ALT=a<B>b", "[IMG: a][b\n"},
      {"attribute without a value first", "<HTML><IMG NOWRAP ALT=a>", "[IMG: a]\n"},
      // The tag's text goes in after the last non-blank, and the blank after it.
      {"attribute without a value last", "<HTML><IMG ALT>x", "[IMG:] x\n"},
      {"equals sign without a value", "<HTML><IMG ALT=>x", "[IMG:] x\n"},
      {"comment ending a tag", "<HTML><IMG ALT=a --c-->x", "[IMG: a]x\n"},
      {"comment inside a tag runs to its end", "<HTML><IMG -- c -- ALT=a>b-->c", "[IMG:] c\n"},
      {"reference in an unquoted value", "<HTML><IMG ALT=&amp;>", "[IMG: &]\n"},
      {"element name past its limit", "<HTML>a<" + std::string(45, 'Z') + ">b", "ab\n"},
      {"attribute name past its limit", "<HTML><IMG " + std::string(45, 'A') + "=x ALT=a>",
       "[IMG: a]\n"},
      {"value not wanted", "<HTML><IMG SRC=\"" + std::string(300, 's') + "\" ALT=a>",
       "[IMG: a]\n"},
      {"references met again", "<HTML>&amp;&amp;&lt;&amp;", "&&<&\n"},
      {"references are matched exactly", "<HTML>&AMP;x", "&AMP x\n"},
      {"tag across two blocks", Padded("<HTML>kept", 4090, "<IMG ALT=abc>"), "kept [IMG: abc]\n"},
      {"value across two blocks", Padded("<HTML>kept", 4087, "<IMG ALT=\"ab cd\">"),
       "kept [IMG: ab cd]\n"},
      {"reference across two blocks", Padded("<HTML>x", 4094, "&amp;y"), "x &y\n"},
      {"comment across two blocks", Padded("<HTML>x", 4093, "<!-- a -- b -->y"), "x y\n"},
      {"marked section keyword", "<HTML>a<![cdata[ b ]]>c<![X[ d ]>e", "ace\n"},
      {"declaration keyword in lower case", "<HTML><!entity lo \"v\">&LO;", "v\n"},
      {"processing instruction ended by a tag", "<HTML>a<?x y<B>b", "a[b\n"},
  };
  // The 300 letters given to SRC do not stop the run as 251 would for ALT: the limit spares a
  // value that is not wanted. Overlong names are dropped as well.
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Readable(Format(c.document)), c.expected);
  }
}

class ShippedTables : public DocumentReader {
 protected:
  void SetUp() override { LoadShippedIni(); }

  /// FormatDocument's steps with every byte through ScanCharacter, and `between` run before
  /// byte `split`.
  std::string FormatWithCall(std::string_view document, std::size_t split = 0,
                             const std::function<void(FormatterRun&)>& between = {}) {
    // The output is shared, so text from an earlier run would otherwise be returned with this
    // one's.
    output.text.clear();
    FormatterRun run(context);
    FormatterState& s = run.state;
    bool conversion = false;
    s.scan.fileName = "DOC.HTM";
    s.scan.conversion = &conversion;
    run.lines.StartAfterPage(firstPage);
    for (std::size_t i = 0; i < document.size(); ++i) {
      // An empty function tests false, which is how the default arguments give a plain run. If
      // `split` is not below the document's size, `between` never runs, so a caller that uses find
      // must search for text that occurs.
      if (i == split && between) between(run);
      ScanCharacter(run, document[i]);
    }
    // Fills up the last block with blanks, which also end a reference still open. If the size is
    // zero or an exact multiple of kBlockSize, a whole block of blanks follows.
    for (std::size_t i = document.size() % kBlockSize; i < kBlockSize; ++i) {
      ScanCharacter(run, ' ');
    }
    // Blanks left by the padding go first, or the check for an empty line below would find them
    // and write an extra line. Open tables are closed before the last line is written.
    run.lines.DropTrailingBlanks();
    CloseOpenTables(run);
    if (!run.lines.line().empty()) run.lines.FlushLine();
    return output.text;
  }
};

// The dispatch leaves out the call of an attribute's procedure at its name, before any
// value, for every procedure that does nothing then: so they must stay that way.
TEST_F(ShippedTables, AttributeProceduresDoNothingWithoutAValue) {
  using Procedure = void (*)(FormatterRun&, std::string_view);
  // A procedure that begins to act on an empty value can leave this list only if the dispatch
  // calls it at the attribute's name again.
  const struct {
    const char* name;
    Procedure procedure;
  } cases[] = {{"TAB_COLS", TabCols},   {"TAB_WIDTH", TabWidth}, {"CEL_WIDTH", CelWidth},
               {"CEL_ALIGN", CelAlign}, {"CEL_TITLE", CelTitle}, {"TAB_BORDER", TabBorder},
               {"CEL_COLSP", CelColsp}, {"CEL_ROWSP", CelRowsp}, {"TAB_RULES", TabRules},
               {"TAB_FRAME", TabFrame}, {"A_HREF", AHref},       {"A_NAME", AName}};
  context.options.viewerMode = true;
  const std::string document =
      "<HTML><TABLE><TR><TH>n<TD>a<TD>b</TR><TR><TD>c<TD>d</TR></TABLE><A HREF=x>e</A>";
  // Taken from a plain run, so a change to the shipped strings or the table layout leaves the test
  // valid; only an effect of the extra call fails it.
  const std::string expected = FormatWithCall(document);
  // The call falls in a row that has no cell yet, in a data cell just before its letter a, and
  // after the table has ended.
  for (const std::string_view at : {"<TH>", "a<TD>", "<A"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " before " << at);
      EXPECT_EQ(FormatWithCall(document, document.find(at),
                                 [&](FormatterRun& run) { c.procedure(run, ""); }),
                expected);
    }
  }
}

// Markup of real documents, in the shipped configuration as batch mode runs it, with
// LENIENT_HTML absent and on.
class RealWorldMarkup : public DocumentReader {
 protected:
  void SetUp() override {
    LoadShippedIni();
    settings.useColors = settings.generateToc = false;
  }

  // The expected texts are bare pointers. One taken from a std::string, as in LessThanSigns, needs
  // that string alive and unchanged until Check returns.
  struct Case {
    const char* name;
    std::string body;     ///< inside <html><body> ... </body></html>
    const char* strict;   ///< LENIENT_HTML absent
    const char* lenient;  ///< LENIENT_HTML=ON
  };

  // Leaves lenientHtml on, as the lenient run comes second. The wrapper puts 12 bytes before the
  // body, so a case with two bytes of its construct in the first block pads to 4096 - 12 - 2 =
  // 4082.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (const bool lenient : {false, true}) {
        settings.lenientHtml = lenient;
        EXPECT_EQ(Readable(Format("<html><body>" + c.body + "</body></html>")),
                  lenient ? c.lenient : c.strict)
            << (lenient ? "lenient" : "strict");
      }
    }
  }
};

TEST_F(RealWorldMarkup, Ampersands) {
  // Lenient mode writes back unchanged what it cannot resolve, and keeps the blank after "&copy"
  // that strict mode uses up. Without a semicolon it accepts "&copy" but not "&hellip". Resolved
  // text is not scanned again: "&amp;lt;" in a value gives "&lt;", not "<".
  Check({
      {"letter after an ampersand", "AT&T Corp", "ATTCorp\n", "AT&T Corp\n"},
      {"unknown name with a semicolon", "R&D; lab", "RD lab\n", "R&D; lab\n"},
      {"ampersand between letters", "Q&A", "QA\n", "Q&A\n"},
      {"two ampersands in preformatted text", "<pre>a && b</pre>", "a &b\n\n", "a && b\n\n"},
      {"line break after an ampersand", "<pre>a &\nb</pre>", "a & b\n\n", "a &\nb\n\n"},
      {"known reference", "x&amp;y&lt;z", "x&y<z\n", "x&y<z\n"},
      {"HTML 4 name without a semicolon", "a &amp b &copy 2024", "a &b (c)2024\n",
       "a & b (c) 2024\n"},
      {"other name without a semicolon", "a &hellip b&hellip;", "a ...b...\n", "a &hellip b...\n"},
      {"unknown reference", "&nosuch;x", "&nosuch x\n", "&nosuch;x\n"},
      {"numeric references", "&#65;&#x42;&#67 &#;&#0;", "ABC#&0\n", "ABC &#;&#0;\n"},
      {"reference ended by a tag", "&amp<b>x</b>", "&x\n", "&x\n"},
      {"reference ended by punctuation", "fish&chips, &amp, &lt.", "fish&chips, &amp, &lt.\n",
       "fish&chips, &, <.\n"},
      {"references in a value", "<img alt=\"AT&T &amp; R&D; &nosuch; &#65;&amp;lt;\">",
       "[AT&T &amp R&D &nosuch &65 &amp lt ]\n", "[AT&T & R&D; &nosuch; A&lt;]\n"},
      // "&" at the block's last byte but one: the names run on in the next block.
      {"references across two blocks", Padded("x", 4082, "&amp;y AT&T"), "x &y ATT\n",
       "x &y AT&T\n"},
      // The scanner keeps 40 bytes of a name.
      {"name past any entity's length", "&" + std::string(45, 'n') + ";",
       "&nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\n",
       "&nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn;\n"},
  });
}

// What a reference gave is remembered until the document declares an entity.
TEST_F(RealWorldMarkup, ReferencesMetAgainAlsoOnceDeclaredAnew) {
  // The first &EE; is undeclared and written back as it stands. The declaration must clear that
  // remembered result too, or v would not appear, and the second one must replace v by w. A name
  // declared as ee is found as EE.
  settings.lenientHtml = true;
  EXPECT_EQ(Readable(Format("<html><body>&EE;&amp;<!ENTITY ee \"v\">&EE;&EE;&amp;"
                            "<!ENTITY ee \"w\">&EE;&amp</body></html>")),
            "&EE;&vv&w&\n");
}

TEST_F(RealWorldMarkup, CommentsAndDeclarations) {
  // Strict mode ends a comment at the first >, here the one of <b>, so the draft text shows.
  // Lenient mode waits for "-->" and drops the rest if none comes, yet "<!-->" and "<!--->" must
  // count as closed or the text after them would be lost.
  Check({
      {"comment holding markup", "<p>before</p><!-- <b>draft</b> not for readers --><p>after</p>",
       "before\n\ndraft not for readers -->\n\nafter\n\n", "before\n\nafter\n\n"},
      {"comment holding > and --", "a<!-- x > y -- z -->b", "a y -- z -->b\n", "ab\n"},
      {"comments closed at once", "a<!---->b<!-->c<!--->d", "abcd\n", "abcd\n"},
      {"dashes before the end", "a<!-- x --->b", "ab\n", "ab\n"},
      {"comment not closed", "a<!-- open > b", "a b\n", "a\n"},
      {"declaration beginning with one dash", "a<!-x>b", "ab\n", "ab\n"},
      // "<!" at the end of the first block, "--" at the start of the next.
      {"comment across two blocks", Padded("a", 4082, "<!-- x > y -->b"), "a y -->b\n", "a b\n"},
      {"doctype", "<!DOCTYPE html>a", "a\n", "a\n"},
      {"CDATA", "a<![CDATA[ <b> ]]>b", "ab\n", "ab\n"},
      {"processing instruction", "a<?php echo 1 ?>b", "ab\n", "ab\n"},
      {"entity declaration", "<!ENTITY me \"Joe\">&ME;", "Joe\n", "Joe\n"},
  });
}

TEST_F(RealWorldMarkup, LessThanSigns) {
  std::string paragraphs;
  // The strict result is "x" alone: there the arrow hides all fifty paragraphs after it, not just
  // the rest of its own.
  std::string lenientParagraphs = "x <- 5\n\n";
  for (int i = 1; i <= 50; ++i) {
    paragraphs += "<p>p" + std::to_string(i) + "</p>";
    lenientParagraphs += "p" + std::to_string(i) + "\n\n";
  }
  // Before a blank, digit or sign, < is text in lenient mode; a letter, or a slash and a letter,
  // makes it a tag. In "<<x>>" the first < and the last > are text and "<x>" shows nothing,
  // leaving "<>". At 4083 the < is the block's last byte, so the choice waits for the next block.
  Check({
      {"comparison in running text", "if a < b and b > c then", "if a c then\n",
       "if a < b and b > c then\n"},
      {"comparison in preformatted text", "<pre>while (i < n && j > 0)</pre>", "while (i  0)\n\n",
       "while (i < n && j > 0)\n\n"},
      {"arrow before the rest of the document", "<p>x <- 5</p>" + paragraphs, "x\n",
       lenientParagraphs.c_str()},
      {"less-than before a digit and a sign", "1<2, a<=b, <<x>>", "1>\n", "1<2, a<=b, <>\n"},
      {"slash after less-than without a letter", "a </ b> c</>d", "a cd\n", "a </ b> c</>d\n"},
      {"end tag", "<b>x</b >y</B>", "xy\n", "xy\n"},
      // "<" as the first block's last byte.
      {"less-than across two blocks", Padded("a", 4083, "<-5 </ b>"), "a\n", "a <-5 </ b>\n"},
      {"less-than at the end of a line", "a <\nb", "a\n", "a < b\n"},
  });
}

TEST_F(RealWorldMarkup, UnquotedValues) {
  // In strict mode a slash ends the value and a leading one is skipped, so "/x/y" gives "x".
  // Lenient mode reads on to a blank or >, which makes "a<b" one value instead of starting a tag.
  Check({
      {"value with slashes", "<img alt=docs/x.html>", "[docs]\n", "[docs/x.html]\n"},
      {"value beginning with a slash", "<img alt=/x/y>", "[x]\n", "[/x/y]\n"},
      {"value with a less-than", "<img alt=a<b>c", "[a]c\n", "[a<b]c\n"},
      {"value ended by a blank", "<img alt=a/b title=t>", "[a]\n", "[a/b]\n"},
  });
}

// Form controls leave a trace: an INPUT is decided at its tag's end, whatever the order of
// its attributes, and a SELECT shows its first option only.
TEST_F(RealWorldMarkup, FormControls) {
  // Strict mode shows an INPUT only through its ALT text, and a document with nothing to show
  // gives no line at all. In lenient mode ALT also wins over the type: "[Go]", not "[Submit]". The
  // end of a form must stop the hiding of options in a SELECT left open, or "after" would be lost.
  Check({
      {"submit with a value", "Go: <input type=submit value=\"Send it\"> now", "Go: now\n",
       "Go: [Send it] now\n"},
      {"value before type", "<input value='Clear' type=\"RESET\">", "", "[Clear]\n"},
      {"submit and reset without a value", "<input type=submit> <input type=reset>", "",
       "[Submit] [Reset]\n"},
      {"button with a reference in its value", "<input type=button value=\"A&amp;B\">", "",
       "[A&B]\n"},
      {"text field: type text, absent, unknown", "a <input type=text name=q> b <input> c "
       "<input type=email>", "a b c\n", "a [______] b [______] c [______]\n"},
      {"checkbox and radio", "<input type=checkbox checked> one <input type=radio> two",
       "one two\n", "[ ] one ( ) two\n"},
      {"hidden input", "a<input type=hidden value=x>b", "ab\n", "ab\n"},
      {"input with ALT", "<input type=image alt=\"Search\"> <input type=submit alt=Go>",
       "[Search] [Go]\n", "[Search] [Go]\n"},
      {"select", "<select><option>Install<option selected>Usage</select> end",
       "[InstallUsage] end\n", "[Install] end\n"},
      {"select with closed options", "<select name=s><option value=1>One</option>\n"
       "<option>Two</option></select>", "[One Two]\n", "[One]\n"},
      {"text after a select", "<select><option>a<option>b</select><p>shown</p>",
       "[ab]\n\nshown\n\n", "[a]\n\nshown\n\n"},
      {"select left open ends with its form", "<form><select><option>a<option>b</form>after",
       "[ab\nafter\n", "[a\nafter\n"},
      {"options outside a select", "<option>a<option>b", "ab\n", "ab\n"},
  });
}

}  // namespace
}  // namespace formatter::testing
