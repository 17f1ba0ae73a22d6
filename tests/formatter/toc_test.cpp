#include "formatter/toc.h"

#include <gtest/gtest.h>

#include "collections/format_to_cache.h"
#include "formatter/document_reader.h"
#include "formatter/formatted_output.h"
#include "formatter/lists_fixture.h"

namespace formatter {
namespace {

class TocTest : public testing::ListsTest {
 protected:
  void SetUp() override {
    LoadGroup("toc");
    settings.temporaryDirectory = platform.DosRoot();
    context.tocPage = &page;
  }

  std::string PageName() const {
    return settings.temporaryDirectory.str() + std::string(kTocPageName);
  }
};

std::vector<std::string> AnchorNames(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : testing::LinesOf(text)) {
    if (LooksLikeAnchorLine(line)) names.push_back(line.substr(5, line.rfind('-') - 5));
  }
  return names;
}

// Levels 1, 2, 2, 1, 3: one list level per heading level, counters per level, the entry
// line of " Intro " trimmed, every level closed at the end of the HTML element.
TEST_F(TocTest, PageFollowsTheHeadingLevels) {
  const std::string text =
      Text("<HTML><H1> Intro </H1>a<H2>B</H2>b<H2>C</H2>c<H1>D</H1>d<H3>E</H3>e</HTML>", true);
  const std::vector<std::string> expected = {
      "\f<HTML><BR>&nbsp;&nbsp;<A NAME=\"GEN_TOC_0\">Contents</A><HR>",
      "<uL>",
      "  <LI><A HREF=\"#GEN_TOC_1\">Intro</A></LI>",
      "<uL>",
      "    <LI><A HREF=\"#GEN_TOC_1_1\">B</A></LI>",
      "    <LI><A HREF=\"#GEN_TOC_1_2\">C</A></LI>",
      "</UL>",
      "  <LI><A HREF=\"#GEN_TOC_2\">D</A></LI>",
      "<uL>",
      "<uL>",
      "      <LI><A HREF=\"#GEN_TOC_2_1_1\">E</A></LI>",
      "</UL>",
      "</UL>",
      "</UL>",
      "</HTML>",
  };
  EXPECT_EQ(page.lines, expected);
  EXPECT_EQ(page.names, std::vector<std::string>{PageName()});
  EXPECT_FALSE(page.open);
  EXPECT_EQ(AnchorNames(text), (std::vector<std::string>{"GEN_TOC_1", "GEN_TOC_1_1", "GEN_TOC_1_2",
                                                         "GEN_TOC_2", "GEN_TOC_2_1_1"}));
  EXPECT_NE(text.find("{:AR:#GEN_TOC_0-1:}"), std::string::npos) << text;
}

// The page is markup: "<" and "&" of a heading go there as character references.
TEST_F(TocTest, HeadingMarkupCharactersAreEscaped) {
  Text("<HTML><H1>a &lt; b &amp; c</H1><H1>&lt;!-- d</H1></HTML>", true);
  ASSERT_EQ(page.lines.size(), 6u);
  EXPECT_EQ(page.lines[2], "  <LI><A HREF=\"#GEN_TOC_1\">a &#60; b &#38; c</A></LI>");
  EXPECT_EQ(page.lines[3], "  <LI><A HREF=\"#GEN_TOC_2\">&#60;!-- d</A></LI>");
}

// The generated link leaves the heading's own start string, and the part after its "%S",
// to be written as without it.
TEST_F(TocTest, HeadingKeepsItsStartStringAfterTheLink) {
  EXPECT_EQ(Text("<HTML><H4 TITLE=x>Name</H4></HTML>"), "Contents\n\n+ <x>Name\n");
  EXPECT_EQ(page.lines.at(5), "        <LI><A HREF=\"#GEN_TOC_1_1_1_1\">Name</A></LI>");
}

// The line ends that open the heading's start string go before its "+", so a heading after
// text starts its own line as configured instead of joining the text.
TEST_F(TocTest, HeadingAfterTextStartsItsOwnLine) {
  EXPECT_EQ(Text("<HTML><H1>A</H1>words<H2>B</H2></HTML>"), "Contents\n\n+ A\nwords\n\n+ B\n");
}

TEST_F(TocTest, NothingWithoutGenerateToc) {
  settings.generateToc = false;
  EXPECT_EQ(Text("<HTML><H1>Intro</H1>text</HTML>", true), "{:PAGE:1:}\nIntro\ntext\n");
  EXPECT_TRUE(page.names.empty());
}

// HEADING_ANCHORS without GENERATE_TOC: the viewer's headings get their anchors, named as the
// table of contents would link to them, in front of their text; no link, no page, and the
// batch conversion stays as it was.
TEST_F(TocTest, HeadingAnchorsWithoutGenerateToc) {
  settings.generateToc = false;
  settings.headingAnchors = true;
  const std::string text = Text("<HTML>x<H1>Intro</H1>text<H2>Part</H2>more</HTML>", true);
  EXPECT_EQ(text,
            "{:PAGE:1:}\nx\n\n{:AN:GEN_TOC_1-1:}\n{:AN:1:}Intro\ntext\n\n{:AN:GEN_TOC_1_1-2:}\n"
            "{:AN:2:}Part\nmore\n");
  EXPECT_TRUE(page.names.empty());
  EXPECT_EQ(Text("<HTML>x<H1>Intro</H1>text</HTML>"), "x\n\nIntro\ntext\n");
}

// A page file that cannot be created leaves nothing to format: the document alone, no stop.
TEST_F(TocTest, PageThatCannotBeMadeIsSkipped) {
  settings.temporaryDirectory = platform.DosRoot() + "\\NONE";
  platform.WriteFile("DOC.HTM", "<HTML><H1>A</H1>text</HTML>");
  bool conversion = false;
  EXPECT_EQ(FormatWithTableOfContents(context, files, "DOC.HTM", conversion), 1);
  EXPECT_EQ(testing::CountOf(output.text, "{:PAGE:"), 1) << output.text;
}

struct NewScreenCase {
  const char* name;
  const char* html;  ///< inside <HTML>
  int pages;
};

TEST_F(TocTest, EntryOnNewScreen) {
  settings.generateToc = false;
  settings.tocEntryOnNewScreen = true;
  const NewScreenCase cases[] = {
      {"level 1 on the first page", "<H1>A</H1>text", 1},
      {"level 2", "<H1>A</H1>text<H2>B</H2>text", 2},
      {"no text between", "<H1>A</H1><H2>B</H2>text", 1},
      {"level 1 after the first page", "text<H2>A</H2>text<H1>B</H1>text", 3},
  };
  for (const NewScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    carry = FormatterCarry{};
    const std::string text = Text(std::string("<HTML>") + c.html + "</HTML>", true);
    EXPECT_EQ(testing::CountOf(text, "{:PAGE:"), c.pages) << text;
  }
}

// The cache file of a document with headings, lists, links and anchors: the table of
// contents follows as the last pages, numbered on, and the page file is gone.
class TocCacheTest : public TocTest {
 protected:
  collections::DocumentRecord& Document(const std::string& fileName) {
    auto record = std::make_unique<collections::DocumentRecord>();
    record->fileName = store.StoreString(fileName);
    return list.Append(std::move(record));
  }

  std::string CacheText(collections::DocumentRecord& document) {
    collections::FormatToCache(cacheContext, cacheOutput, files, list, document);
    return testing::Readable(platform.ReadFile("$$$00000.THM"));
  }

  collections::DocumentList list;
  FormattedOutput cacheOutput;
  FormatterContext cacheContext{settings, tables,      messages, store, runtime, utilities,
                                input,    cacheOutput, host,     carry, {}};
};

TEST_F(TocCacheTest, TableOfContentsFormsTheLastPages) {
  platform.WriteFile("HEADINGS.HTM", Fixture("headings.htm"));
  collections::DocumentRecord& document = Document("HEADINGS.HTM");
  const std::string text = CacheText(document);
  ExpectGolden(text, "headings_cache.txt");
  EXPECT_EQ(document.pageCount, testing::CountOf(text, "{:PAGE:"));
  EXPECT_NE(text.find("{:PAGE:" + std::to_string(document.pageCount) + ":}"), std::string::npos);
  EXPECT_NE(text.find("Q&A <!-- not a comment"), std::string::npos);
  EXPECT_FALSE(files.FileExists(PageName()));
  EXPECT_TRUE(settings.generateToc);
}

// The page holds the heading as its document's run converted it; its own run converts
// nothing again.
TEST_F(TocCacheTest, PageIsNotConvertedAgain) {
  platform.WriteFile("ADOBE.HTM", "<HTML><H1>x\x92y</H1></HTML>");
  collections::DocumentRecord& document = Document("ADOBE.HTM");
  document.adobeConversion = true;
  EXPECT_EQ(testing::CountOf(CacheText(document), "x\x96y"), 2);
}

// The end of the HTML element starts no page of its own: the contents follow the last page.
TEST_F(TocCacheTest, NoEmptyPageBeforeTheContentsOnNewScreens) {
  settings.tocEntryOnNewScreen = true;
  platform.WriteFile("NEW.HTM", "<HTML><H1>A</H1>text<H2>B</H2>more</HTML>");
  collections::DocumentRecord& document = Document("NEW.HTM");
  const std::string text = CacheText(document);
  EXPECT_EQ(document.pageCount, 3);
  EXPECT_NE(text.find("more\n{:PAGE:3:}\n{:AN:GEN_TOC_0-1:}"), std::string::npos) << text;
}

// Without the end of its HTML element the page stays unfinished, and is formatted as it is.
TEST_F(TocCacheTest, UnfinishedPageIsFormattedToo) {
  platform.WriteFile("OPEN.HTM", "<HTML><H1>Only</H1>text");
  collections::DocumentRecord& document = Document("OPEN.HTM");
  const std::string text = CacheText(document);
  EXPECT_EQ(document.pageCount, 2);
  EXPECT_NE(text.find("{:PAGE:2:}\n{:AN:GEN_TOC_0-1:}"), std::string::npos) << text;
  EXPECT_NE(text.find("{:AR:#GEN_TOC_1-1:}"), std::string::npos) << text;
  EXPECT_FALSE(files.FileExists(PageName()));
}

}  // namespace
}  // namespace formatter
