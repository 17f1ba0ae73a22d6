#include "formatter/links.h"

#include <gtest/gtest.h>

#include "formatter/lists_fixture.h"

namespace formatter {
namespace {

class LinksTest : public testing::ListsTest {
 protected:
  void SetUp() override {
    LoadGroup("links");
    utilities.dateSeparator = '.';
  }
};

// Link and anchor lines ahead of their markers, targets upper-cased and unquoted, the
// javascript link as ":" without a number; the attribute's string in both modes.
TEST_F(LinksTest, ViewerTextMatchesTheGoldenText) {
  ExpectGolden(Text(Fixture("links.htm"), true), "links_viewer.txt");
}

TEST_F(LinksTest, BatchTextHoldsNoLinkOrAnchorText) {
  const std::string text = Text(Fixture("links.htm"));
  ExpectGolden(text, "links_batch.txt");
  EXPECT_EQ(text.find(kLinkPrefix), std::string::npos);
  EXPECT_EQ(text.find(kAnchorPrefix), std::string::npos);
}

TEST_F(LinksTest, ScriptLinkTakesNoNumber) {
  EXPECT_EQ(Text("<HTML><A HREF=\"javascript:go()\">a</A> <A HREF=b.htm>b</A></HTML>", true),
            "{:PAGE:1:}\n{:AR:B.HTM.1:}\n=>:a =>{:AR:1:}b\n");
}

// A line holds 255 bytes: a target or name too long for its line loses its end, so that the
// line still ends in its number and ":}" and the reader takes it for what it is.
// LINK_CASE=KEEP writes the target as the document has it; absent or UPPER, upper-cased.
// Anchor names stay upper case, and script links are told in any case.
TEST_F(LinksTest, LinkCaseDecidesHowTheLinkLineHoldsTheTarget) {
  struct Case {
    const char* href;
    const char* upper;
    const char* kept;
  };
  const Case cases[] = {
      {"\"https://Example.org/Path/File.html\"", "HTTPS://EXAMPLE.ORG/PATH/FILE.HTML",
       "https://Example.org/Path/File.html"},
      {"'Second.html#Part'", "SECOND.HTML#PART", "Second.html#Part"},
      {"\"mailto:Ann@Example.org\"", "MAILTO:ANN@EXAMPLE.ORG", "mailto:Ann@Example.org"},
  };
  for (const config::LinkCase linkCase : {config::LinkCase::Upper, config::LinkCase::Keep}) {
    settings.linkCase = linkCase;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.href);
      const std::string target = linkCase == config::LinkCase::Keep ? c.kept : c.upper;
      EXPECT_EQ(Text(std::string("<HTML><A HREF=") + c.href + " NAME=Here>a</A></HTML>", true),
                "{:PAGE:1:}\n{:AR:" + target + ".1:}\n{:AN:HERE.1:}\n=>{:AR:1:}{:AN:1:}a\n");
    }
    EXPECT_EQ(Text("<HTML><A HREF=\"JavaScript:go()\">a</A> <A HREF=B.htm>b</A></HTML>", true),
              std::string("{:PAGE:1:}\n{:AR:") +
                  (linkCase == config::LinkCase::Keep ? "B.htm" : "B.HTM") +
                  ".1:}\n=>:a =>{:AR:1:}b\n");
  }
}

TEST_F(LinksTest, LongTargetIsCutToFitItsLine) {
  const std::string target(250, 'T');
  for (const char* attribute : {"HREF", "NAME"}) {
    SCOPED_TRACE(attribute);
    const std::vector<std::string> lines = testing::LinesOf(
        Text(std::string("<HTML><A ") + attribute + "=\"" + target + "\">a</A></HTML>", true));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].size(), 255u);
    EXPECT_TRUE(lines[1].ends_with("T.1:}")) << lines[1];
  }
}

// The counts go on past 16 bits: link and anchor 32,768 get their own numbers, not -32,768.
TEST_F(LinksTest, NumbersGoOnPastSixteenBits) {
  std::string html = "<HTML>";
  for (int i = 0; i < 32768; ++i) html += "<A HREF=b.htm NAME=n>x</A>\n";
  const std::string text = Text(html + "</HTML>", true);
  for (const char* part :
       {"{:AR:B.HTM.32768:}", "{:AN:N.32768:}", "{:AR:32768:}", "{:AN:32768:}"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(text.find(".-"), std::string::npos);
}

// Every run counts its links and anchors from 1.
TEST_F(LinksTest, SecondDocumentNumbersFromOne) {
  const std::string first = Text(Fixture("links.htm"), true);
  EXPECT_EQ(Text(Fixture("links.htm"), true), first);
}

struct AdobeCase {
  const char* name;
  config::AdobeMode mode;
  bool viewer;
  const char* html;  ///< inside <HTML>; byte 0x99 converts to ":"
  bool convertedAfter;
  const char* text;  ///< the batch text, or the viewer text without link lines and markers
};

// Removes link and anchor lines and the markers, so only the converted text is compared.
std::string WithoutLinks(const std::string& text) {
  std::string result;
  for (std::string line : testing::LinesOf(text)) {
    if (LooksLikeLinkLine(line) || LooksLikeAnchorLine(line) || line.starts_with("{:PAGE:")) {
      continue;
    }
    for (std::size_t at = line.find(kLinkPrefix); at != std::string::npos;
         at = line.find(kLinkPrefix)) {
      line.erase(at, line.find(kMarkerEnd, at) + kMarkerEnd.size() - at);
    }
    result += line + "\n";
  }
  return result;
}

TEST_F(LinksTest, AdobeAutoAtTheFirstNumberedLinkOnly) {
  const AdobeCase cases[] = {
      {"first link matches", config::AdobeMode::Auto, true,
       "a\x99<A HREF=\"Acrobat.htm\">b\x99</A>", true, "a\x99=>b:\n"},
      {"second link matches", config::AdobeMode::Auto, true,
       "<A HREF=x.htm>a</A><A HREF=acrobat.htm>b\x99</A>", false, "=>a=>b\x99\n"},
      {"after a script link", config::AdobeMode::Auto, true,
       "<A HREF=javascript:x>a</A><A HREF=acrobat.htm>b\x99</A>", true, "=>:a=>b:\n"},
      {"other target", config::AdobeMode::Auto, true, "<A HREF=acrobat.html>b\x99</A>", false,
       "=>b\x99\n"},
      {"conversion off", config::AdobeMode::Off, true, "<A HREF=acrobat.htm>b\x99</A>", false,
       "=>b\x99\n"},
      {"batch marks no links", config::AdobeMode::Auto, false, "<A HREF=acrobat.htm>b\x99</A>",
       false, "=>b\x99\n"},
  };
  for (const AdobeCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.adobeConversion = c.mode;
    const std::string text = Text(std::string("<HTML>") + c.html + "</HTML>", c.viewer);
    EXPECT_EQ(conversionAfter, c.convertedAfter);
    EXPECT_EQ(WithoutLinks(text), c.text);
  }
}

}  // namespace
}  // namespace formatter
