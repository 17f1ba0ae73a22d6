/*
 * Drives the page loader on cache files held in memory and checks what it leaves in the shared
 * store and globals. A test adds a document with its cache text, wraps it in a viewer state and
 * calls LoadPage with a page number; the loader turns the text into a page record chained to its
 * neighbours, with link records in globals.links. Tests then read the result back through
 * CurrentPage, or through FetchPage with a neighbour's handle. Because a later LoadPage can change
 * a stored page, a PageRecord held from before has to be fetched again to be up to date.
 */
#include "viewer/page_loader.h"

#include <gtest/gtest.h>

#include "support/program_exit.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

using viewer::LinkKind;
using viewer::LinkRecord;
using viewer::LinkType;
using viewer::PageRecord;

class PageLoaderTest : public ViewerFixture {
 protected:
  // The state keeps a pointer to the document, so the record must outlive it. No cache file is
  // opened here; LoadPage does that when it needs one.
  viewer::ViewerState StateOn(collections::DocumentRecord& document) {
    viewer::ViewerState state;
    state.viewedDocument = &document;
    return state;
  }
  // Slots count from 1, so slot 1 is the first line of text on the page.
  std::string LineOf(const PageRecord& page, int slot) {
    return store.FetchString(page.lines[slot]);
  }
  // Walks the chain from page.links through nextLink until kNoLink, so the result has the order of
  // the chain. The pointers lead to the records in globals.links, not to copies; a page without
  // links gives an empty vector.
  std::vector<const LinkRecord*> LinksOf(const PageRecord& page) {
    std::vector<const LinkRecord*> result;
    for (viewer::LinkIndex i = page.links; i != viewer::kNoLink; i = globals.links.At(i).nextLink) {
      result.push_back(&globals.links.At(i));
    }
    return result;
  }
};

TEST_F(PageLoaderTest, ReadsPagesPlacesMarkersAndCarriesUnplacedLinks) {
  auto& document = AddDocument("LINKS.HTM", ReadFixture("three_pages.thm"));
  viewer::ViewerState state = StateOn(document);

  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  // This is a copy of the stored record, so it has to be read again after each LoadPage below.
  PageRecord page = viewer::CurrentPage(document);
  EXPECT_EQ(page.thisPage, 1);
  EXPECT_FALSE(page.isLastPage);
  EXPECT_EQ(LineOf(page, 1), "Heading of page one");
  EXPECT_EQ(LineOf(page, 2), "Go to the part");
  auto links = LinksOf(page);
  ASSERT_EQ(links.size(), 3u);
  // Column 0 means not placed yet. That is why a marker at the very start of a line gets column 1
  // and not 0.
  EXPECT_EQ(links[2]->markerColumn, 0);  // its marker stands on the next page
  EXPECT_EQ(store.FetchString(links[0]->targetText), "TOP");
  EXPECT_EQ(links[0]->linkKind, LinkKind::Anchor);
  EXPECT_EQ(links[0]->markerLine, 2);
  EXPECT_EQ(links[0]->markerColumn, 1);  // at the very start of the line
  EXPECT_EQ(store.FetchString(links[1]->targetText), "PART");
  EXPECT_EQ(links[1]->linkType, LinkType::SameDocumentAnchor);
  // The column is the number of visible characters in front of the marker: "Go to " has six.
  EXPECT_EQ(links[1]->markerColumn, 6);

  ASSERT_TRUE(viewer::LoadPage(context, state, 2));
  page = viewer::CurrentPage(document);
  // Page 1 is fetched again from the store, as its chain was shortened when page 2 was made: the
  // third link moved on and two stayed.
  EXPECT_EQ(LinksOf(viewer::FetchPage(context, page.previousPage)).size(), 2u);
  links = LinksOf(page);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(store.FetchString(links[0]->targetText), "OTHER.HTM");
  EXPECT_EQ(links[0]->linkType, LinkType::OtherDocument);
  EXPECT_EQ(links[0]->markerLine, 1);
  EXPECT_EQ(links[0]->markerColumn, 8);

  ASSERT_TRUE(viewer::LoadPage(context, state, 3));
  page = viewer::CurrentPage(document);
  EXPECT_TRUE(page.isLastPage);
  // The colour marker is the character \x10 and two letters. The letter after \x10 must not be a
  // hex digit, or C++ would read it as part of the escape.
  EXPECT_EQ(LineOf(page, 1), "\x10OBRed mid mail end\x10QQ");
  EXPECT_EQ(LineOf(page, 2), "Last line");
  EXPECT_EQ(LineOf(page, 3), "--End of document");
  links = LinksOf(page);
  ASSERT_EQ(links.size(), 3u);
  // Anchors first, shifted left by the link marker removed in front of them; the colour
  // marker's three characters count as invisible.
  EXPECT_EQ(links[0]->markerColumn, 3);
  // Counted on the visible text "Red mid mail end": "Red" gives 3, "Red mid " gives 8 and "Red mid
  // mail" gives 12. The mail link comes last in the chain although its column lies between those
  // of the two anchors.
  EXPECT_EQ(links[1]->markerColumn, 12);
  EXPECT_EQ(links[2]->linkType, LinkType::Mail);
  EXPECT_EQ(links[2]->markerColumn, 8);
  EXPECT_EQ(globals.pageRecordCount, 3);
  // Three records come from page 1 and three from page 3. The link carried to page 2 is the same
  // record moved on, so it is not counted twice.
  EXPECT_EQ(globals.linkRecordCount, 6);
  EXPECT_FALSE(viewer::LoadPage(context, state, 4));
}

// Link lines whose markers never come (a link in the title) go on from page to page with
// the records whose markers are still to come, in their order; each page keeps the ones it
// placed, in reading order, even when a carried one was placed after a later one.
TEST_F(PageLoaderTest, UnplacedLinksGoOnInTheirOrderAndPlacedOnesStay) {
  // Numbers 1 and 2 have link lines but no marker on any page. Number 3 is placed on page 1, 5 and
  // then 4 on page 2, and 1 of the anchor B on page 3.
  auto& document = AddDocument(
      "CARRY.HTM", CacheText({"{:PAGE:%D:} 1", "{:AR:T1.HTM-1:}", "{:AR:T2.HTM-2:}",
                              "{:AR:A.HTM-3:}", "{:AN:B-1:}", "{:AR:C.HTM-4:}", "a {:AR:3:}",
                              "{:PAGE:%D:} 2", "{:AR:D.HTM-5:}", "d {:AR:5:}", "c {:AR:4:}",
                              "{:PAGE:%D:} 3", "b {:AN:1:}", "{:PAGE:%D:} 4", "none"}));
  viewer::ViewerState state = StateOn(document);
  auto targets = [&](const PageRecord& page) {
    std::vector<std::string> result;
    for (const LinkRecord* link : LinksOf(page))
      result.push_back(store.FetchString(link->targetText));
    return result;
  };
  using Targets = std::vector<std::string>;
  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  // The last page read keeps its unplaced records until the next page is made.
  EXPECT_EQ(targets(viewer::CurrentPage(document)),
            (Targets{"T1.HTM", "T2.HTM", "A.HTM", "B", "C.HTM"}));
  // Making page 2 takes T1, T2, B and C off page 1 and puts them in front of D, which page 2 adds
  // itself. Page 1 is left with A, the one it placed.
  ASSERT_TRUE(viewer::LoadPage(context, state, 2));
  const PageRecord second = viewer::CurrentPage(document);
  EXPECT_EQ(targets(viewer::FetchPage(context, second.previousPage)), Targets{"A.HTM"});
  EXPECT_EQ(targets(second), (Targets{"T1.HTM", "T2.HTM", "B", "C.HTM", "D.HTM"}));
  ASSERT_TRUE(viewer::LoadPage(context, state, 3));
  const PageRecord third = viewer::CurrentPage(document);
  // Marker 5 stands before marker 4 on page 2, yet C comes before D: the chain keeps the order of
  // the link lines, not that of the markers.
  EXPECT_EQ(targets(viewer::FetchPage(context, third.previousPage)), (Targets{"C.HTM", "D.HTM"}));
  EXPECT_EQ(targets(third), (Targets{"T1.HTM", "T2.HTM", "B"}));
  ASSERT_TRUE(viewer::LoadPage(context, state, 4));
  EXPECT_EQ(targets(viewer::FetchPage(context, viewer::CurrentPage(document).previousPage)),
            Targets{"B"});
  const PageRecord last = viewer::CurrentPage(document);
  EXPECT_EQ(targets(last), (Targets{"T1.HTM", "T2.HTM"}));
  for (const LinkRecord* link : LinksOf(last)) EXPECT_EQ(link->markerColumn, 0);
}

// Link numbers past 32,767: every marker is placed (none stays on screen as text) and each
// record keeps its own target.
TEST_F(PageLoaderTest, LinksPastSixteenBitsArePlacedWithTheirOwnTargets) {
  constexpr int kPages = 2100, kLinksPerPage = 20;  // 42,000 links
  std::vector<std::string> lines;
  // The numbers run on across pages: page 1 has 1 to 20, page 2 has 21 to 40, and 32,768 falls on
  // page 1639. Each link line comes before the text line with its marker, and the plain number
  // behind the marker stays visible.
  for (int page = 1, number = 0; page <= kPages; ++page) {
    lines.push_back("{:PAGE:%D:} " + std::to_string(page));
    for (int i = 1; i <= kLinksPerPage; ++i) {
      ++number;
      lines.push_back("{:AR:T" + std::to_string(number) + ".HTM-" + std::to_string(number) + ":}");
      lines.push_back("link {:AR:" + std::to_string(number) + ":}" + std::to_string(number));
    }
  }
  auto& document = AddDocument("MANY.HTM", CacheText(lines));
  viewer::ViewerState state = StateOn(document);
  for (int n = 1; n <= kPages; ++n) ASSERT_TRUE(viewer::LoadPage(context, state, n)) << n;
  const PageRecord page = viewer::CurrentPage(document);
  EXPECT_TRUE(page.isLastPage);
  const auto links = LinksOf(page);
  ASSERT_EQ(links.size(), std::size_t{kLinksPerPage});
  for (int i = 0; i < kLinksPerPage; ++i) {
    // The last page starts at 2099 * 20 + 1 = 41,981 and ends at 42,000.
    const int number = (kPages - 1) * kLinksPerPage + i + 1;
    SCOPED_TRACE(number);
    EXPECT_EQ(links[i]->linkNumber, number);
    EXPECT_EQ(store.FetchString(links[i]->targetText), "T" + std::to_string(number) + ".HTM");
    // Link lines take no slot on the page, so the text line of link i stands on line i + 1.
    EXPECT_EQ(links[i]->markerLine, i + 1);
    EXPECT_EQ(links[i]->markerColumn, 5);
    EXPECT_EQ(LineOf(page, i + 1), "link " + std::to_string(number));
  }
  EXPECT_EQ(globals.linkRecordCount, kPages * kLinksPerPage);
}

TEST_F(PageLoaderTest, PagesReadBeforeComeFromTheChainAfterTheFileWasReopened) {
  auto& document = AddDocument("LINKS.HTM", ReadFixture("three_pages.thm"));
  viewer::ViewerState state = StateOn(document);
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(viewer::LoadPage(context, state, n));
  // Closing the cache lets the file be replaced under the same document. The new text differs on
  // purpose: if a page were read again instead of taken from the chain, "changed" would show up
  // below.
  viewer::CloseCache(state);
  fake.WriteFile("c0.thm", CacheText({"{:PAGE:%D:} 1", "changed", "{:PAGE:%D:} 2", "changed"}));

  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  EXPECT_EQ(LineOf(viewer::CurrentPage(document), 1), "Heading of page one");
  ASSERT_TRUE(viewer::LoadPage(context, state, 2));
  EXPECT_EQ(LineOf(viewer::CurrentPage(document), 1), "Carried other document");
  // Going back to known pages makes no new records.
  EXPECT_EQ(globals.pageRecordCount, 3);
}

TEST_F(PageLoaderTest, PageMissingFromAShorterFileLeavesTheChainAsItWas) {
  auto& document = AddDocument("LINKS.HTM", ReadFixture("three_pages.thm"));
  viewer::ViewerState state = StateOn(document);
  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  viewer::CloseCache(state);
  fake.WriteFile("c0.thm", CacheText({"{:PAGE:%D:} 1", "only one page"}));
  // Page 2 is not in the chain yet, so it has to come from the file, which now ends after page 1.
  // The failed load must leave page 1 both current and last in the chain.
  EXPECT_FALSE(viewer::LoadPage(context, state, 2));
  EXPECT_EQ(viewer::CurrentPage(document).thisPage, 1);
  EXPECT_EQ(document.currentPageHandle, document.lastPageHandle);

  viewer::CloseCache(state);
  fake.WriteFile("c0.thm", ReadFixture("three_pages.thm"));
  ASSERT_TRUE(viewer::LoadPage(context, state, 2));
  const PageRecord page = viewer::CurrentPage(document);
  EXPECT_EQ(viewer::FetchPage(context, page.previousPage).thisPage, 1);
  // Once the file has its second page again, loading goes on from page 1. A count of 2 shows that
  // the failed attempt left no record behind.
  EXPECT_EQ(globals.pageRecordCount, 2);
}

TEST_F(PageLoaderTest, SelectionIsKeptWithThePage) {
  auto& document = AddDocument("LINKS.HTM", ReadFixture("three_pages.thm"));
  viewer::ViewerState state = StateOn(document);
  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  PageRecord page = viewer::CurrentPage(document);
  page.selected = page.links;
  // Setting selected changes just the local copy; without this write the selection would be lost
  // when page 2 is loaded.
  viewer::PutCurrentPage(document, page);
  ASSERT_TRUE(viewer::LoadPage(context, state, 2));
  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  EXPECT_EQ(viewer::CurrentPage(document).selected, page.links);
}

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST_F(PageLoaderTest, PageEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int lastPage;       // number of the page that becomes the last one
    int lastPageLines;  // its lines, the end-of-document line included
  };
  // Twenty text lines and the end-of-document line make 21, the most a page takes here; one more
  // text line is the fatal case in the next test.
  std::vector<std::string> twenty = {"{:PAGE:%D:} 1"};
  for (const auto& line : NumberedLines(20)) twenty.push_back(line);
  std::vector<std::string> markerLast = {"{:PAGE:%D:} 1", "one", "{:PAGE:%D:} 2"};
  // Text before the first page marker is not shown, so "stray text" gives the same single end line
  // as an empty document. In the last case page 1 holds "one" and the end line, as the marker with
  // nothing behind it opens no page 2.
  const Case cases[] = {
      {"empty document", {}, 1, 1},
      {"only text, no marker", {"stray text"}, 1, 1},
      {"twenty lines and the end line", twenty, 1, 21},
      {"marker as the last line starts no page", markerLast, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& document = AddDocument("D.HTM", CacheText(c.lines));
    viewer::ViewerState state = StateOn(document);
    for (int n = 1; n <= c.lastPage; ++n) ASSERT_TRUE(viewer::LoadPage(context, state, n));
    const PageRecord page = viewer::CurrentPage(document);
    EXPECT_TRUE(page.isLastPage);
    int filled = 0;
    // A handle with block 0 marks an empty slot, so this counts the lines in use.
    for (int slot = 1; slot <= viewer::kLineSlots; ++slot) filled += page.lines[slot].block != 0;
    EXPECT_EQ(filled, c.lastPageLines);
    EXPECT_EQ(LineOf(page, c.lastPageLines), "--End of document");
    EXPECT_FALSE(viewer::LoadPage(context, state, c.lastPage + 1));
    EXPECT_EQ(viewer::CurrentPage(document).thisPage, c.lastPage);
  }
}

TEST_F(PageLoaderTest, MalformedTextStopsTheProgram) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* fatalText;
  };
  // 21 text lines fit by themselves; the end-of-document line is the 22nd that breaks the limit.
  std::vector<std::string> tooLong = {"{:PAGE:%D:} 1"};
  for (const auto& line : NumberedLines(21)) tooLong.push_back(line);
  // A marker has to match a link line in both number and kind: {:AN:1:} stops the program although
  // link 1 exists, because that record came from an {:AR: line. In the message for "X.HTM1" the
  // trailing digit is gone, while a line of digits alone is quoted whole.
  const Case cases[] = {
      {"22 lines on a page", tooLong, "Too many lines on page 1"},
      {"marker without its end",
       {"{:PAGE:%D:} 1", "{:AR:X.HTM-1:}", "a {:AR:1 b"},
       "Bad marker {:AR:1 b %S2"},
      {"marker of no link", {"{:PAGE:%D:} 1", "{:AR:X.HTM-1:}", "a {:AR:2:} b"}, "Bad marker 2 B"},
      {"anchor marker for a link number",
       {"{:PAGE:%D:} 1", "{:AR:X.HTM-1:}", "{:AN:1:} b"},
       "Bad marker 1 B"},
      {"link line without separator",
       {"{:PAGE:%D:} 1", "{:AR:X.HTM1:}"},
       "Bad link line \"X.HTM\""},
      {"link line of digits only", {"{:PAGE:%D:} 1", "{:AN:12:}"}, "Bad link line \"12\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& document = AddDocument("D.HTM", CacheText(c.lines));
    viewer::ViewerState state = StateOn(document);
    try {
      viewer::LoadPage(context, state, 1);
      // Reached only when LoadPage returns. The fatal stop arrives as a ProgramExit exception,
      // caught inside the loop so that the next case still runs.
      ADD_FAILURE() << "no fatal stop";
    } catch (const support::ProgramExit& exit) {
      EXPECT_EQ(exit.exitCode, 1);
      EXPECT_EQ(runtime.fatalText, c.fatalText);
    }
  }
}

TEST_F(PageLoaderTest, MarkersOfBothKindsOnOneLineLandOnTheirVisibleColumns) {
  struct Case {
    const char* name;
    std::string line;
    int linkColumn, anchorColumn;
  };
  // Four colour markers of three characters each, so 12 characters that must not count towards a
  // column.
  const std::string colours = "\x10GH\x10IJ\x10KL\x10QQ";
  // In the second case the anchor marker starts at offset 24 of the raw line: 12 for the colours,
  // 2 for "ab", 8 for {:AR:1:} and 2 for "cd". Without colours and link marker 4 remain. In the
  // last case nothing visible stands in front of either marker, so both get 1, the lowest column
  // of a placed link.
  const Case cases[] = {
      {"no colours", "ab{:AR:1:}cd{:AN:2:}ef", 2, 4},
      {"anchor behind the link, colours in front", colours + "ab{:AR:1:}cd{:AN:2:}ef", 2, 4},
      {"anchor before the link, colours in front", colours + "ab{:AN:2:}cd{:AR:1:}ef", 4, 2},
      {"anchor right behind a link at the start", "{:AR:1:}{:AN:2:}text", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& document =
        AddDocument("D.HTM", CacheText({"{:PAGE:%D:} 1", "{:AR:X.HTM-1:}", "{:AN:A-2:}", c.line}));
    viewer::ViewerState state = StateOn(document);
    ASSERT_TRUE(viewer::LoadPage(context, state, 1));
    const auto links = LinksOf(viewer::CurrentPage(document));
    ASSERT_EQ(links.size(), 2u);
    // links[0] is the link and links[1] the anchor in each case, since the chain follows the link
    // lines and not the order of the markers.
    EXPECT_EQ(links[0]->markerColumn, c.linkColumn);
    EXPECT_EQ(links[1]->markerColumn, c.anchorColumn);
    EXPECT_EQ(links[1]->markerLine, 1);
  }
}

TEST_F(PageLoaderTest, MarkerWithoutDigitsStaysAsText) {
  // With no digits after {:AR: the text is not taken for a marker, so it stays on screen and does
  // not stop the program as a marker with an unknown number does.
  auto& document = AddDocument("D.HTM", CacheText({"{:PAGE:%D:} 1", "see {:AR:x:} here"}));
  viewer::ViewerState state = StateOn(document);
  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  EXPECT_EQ(LineOf(viewer::CurrentPage(document), 1), "see {:AR:x:} here");
}

TEST_F(PageLoaderTest, CacheFileThatCannotBeOpenedEndsWithExitCode4) {
  auto& document = AddDocument("D.HTM", "");
  document.cacheFileName = store.StoreString("missing.thm");
  viewer::ViewerState state = StateOn(document);
  try {
    viewer::LoadPage(context, state, 1);
    ADD_FAILURE() << "no exit";
  } catch (const support::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, viewer::kCacheOpenFailed);
    // Unlike malformed text, this exit leaves no fatal message; the exit code alone tells the
    // cause.
    EXPECT_TRUE(runtime.fatalText.empty());
  }
}

TEST_F(PageLoaderTest, DocumentWithoutCacheFileIsFormattedFirst) {
  auto& document = AddDocument("NEW.HTM", "");
  document.cacheFileName = {};
  std::string shownWhileFormatting;
  context.formatToCache = [&](collections::DocumentRecord& record) {
    shownWhileFormatting = Line(24);
    fake.WriteFile("made.thm", CacheText({"{:PAGE:%D:} 1", "formatted"}));
    record.cacheFileName = store.StoreString("made.thm");
  };
  viewer::ViewerState state = StateOn(document);
  ASSERT_TRUE(viewer::LoadPage(context, state, 1));
  EXPECT_EQ(shownWhileFormatting, "Formatting NEW.HTM");
  EXPECT_EQ(Line(24), "");
  EXPECT_EQ(LineOf(viewer::CurrentPage(document), 1), "formatted");
}

TEST_F(PageLoaderTest, LinkTargetsAreClassified) {
  struct Case {
    const char* text;
    LinkType type;
    const char* target;
  };
  const Case cases[] = {
      {"#PART-1", LinkType::SameDocumentAnchor, "PART"},
      {"D.HTM#PART-1", LinkType::SameDocumentAnchor, "PART"},
      {"MAILTO:A@B.C-1", LinkType::Mail, "MAILTO:A@B.C"},
      {"JAVASCRIPT:GO()-1", LinkType::Script, "JAVASCRIPT:GO()"},
      {"FTP://HOST/F.HTM-1", LinkType::Ftp, "FTP://HOST/F.HTM"},
      {"FILE://C:\\DOCS\\A.TXT-1", LinkType::OtherDocument, "C:\\DOCS\\A.TXT"},
      {"HTTP://HOST/A.HTM#X-1", LinkType::Http, "HTTP://HOST/A.HTM#X"},
      {"HTTPS://HOST/A.HTM-1", LinkType::Https, "HTTPS://HOST/A.HTM"},
      {"OTHER.HTM#PART-1", LinkType::OtherDocumentAnchor, "OTHER.HTM#PART"},
      {"README.TXT-1", LinkType::OtherFile, "README.TXT"},
      {"MY-FILE.HTML-12", LinkType::OtherDocument, "MY-FILE.HTML"},
  };
  auto& document = AddDocument("D.HTM", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh page for each case, so page.links is the record just added.
    PageRecord page;
    viewer::AddLinkRecord(context, document, c.text, LinkKind::Link, page);
    const LinkRecord& record = globals.links.At(page.links);
    EXPECT_EQ(record.linkType, c.type);
    EXPECT_EQ(store.FetchString(record.targetText), c.target);
  }
  // Without a link name only the other rules apply.
  document.linkName = {};
  PageRecord page;
  viewer::AddLinkRecord(context, document, "OTHER.HTM#PART-1", LinkKind::Link, page);
  EXPECT_EQ(globals.links.At(page.links).linkType, LinkType::OtherDocumentAnchor);
}

TEST_F(PageLoaderTest, PageRecordRoundTripsThroughItsBytes) {
  PageRecord page;
  page.nextPage = {7, 0x1234};
  page.previousPage = {0xABCDEF, 0x9FFE};  // block numbers past a byte
  page.links = 70000;
  page.selected = 70001;
  for (int slot = 1; slot <= viewer::kLineSlots; ++slot) {
    // Block and offset differ from slot to slot, so a line that is swapped or shifted in the bytes
    // would be noticed.
    page.lines[slot] = {static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(slot * 300)};
  }
  page.thisPage = 70000;  // past 16 bits
  page.isLastPage = true;
  page.textStart = 123456;
  page.textEnd = 234567;
  const viewer::PageBytes bytes = viewer::EncodePage(page);
  EXPECT_EQ(bytes.size(), viewer::kPageRecordBytes);
  const PageRecord back = viewer::DecodePage(bytes);
  EXPECT_EQ(back.nextPage, page.nextPage);
  EXPECT_EQ(back.previousPage, page.previousPage);
  EXPECT_EQ(back.links, page.links);
  EXPECT_EQ(back.selected, page.selected);
  EXPECT_EQ(back.lines, page.lines);
  EXPECT_EQ(back.thisPage, 70000);
  EXPECT_TRUE(back.isLastPage);
  EXPECT_EQ(back.textStart, 123456);
  EXPECT_EQ(back.textEnd, 234567);
  EXPECT_TRUE(back.parts.empty());
}

// A page of a tall window keeps its lines past 23 in stored parts; written back and fetched
// again, every line is where it was.
TEST_F(PageLoaderTest, TallPageKeepsItsLinesInParts) {
  // Must be set before InitPage, which sizes the page's lines by the screen height.
  settings.screenLines = 99;  // 100 rows: the record and two parts
  PageRecord page;
  viewer::InitPage(context, page, 4);
  // Stops the test here if the page is too small, as the loop below writes up to slot 101.
  ASSERT_GE(viewer::LineSlots(page), 101);
  // Storing the page also fills page.parts with the handles of its parts. This has to come before
  // EncodePage, so that the written bytes lead back to them.
  const store::StoreHandle handle = viewer::StorePage(context, page);
  EXPECT_EQ(page.parts.size(), 2u);
  for (int slot = 1; slot <= 101; ++slot)
    page.lines[slot] = store.StoreString("line " + std::to_string(slot));
  viewer::WritePageBytes(context, viewer::EncodePage(page), handle);
  const PageRecord back = viewer::FetchPage(context, handle);
  EXPECT_EQ(back.thisPage, 4);
  EXPECT_EQ(back.parts, page.parts);
  ASSERT_EQ(back.lines.size(), page.lines.size());
  // Slots 1 and 23 are the ends of what the record itself holds, and 24 is the first line kept in
  // a part. The 78 lines from 24 to 101 are spread over the two parts.
  for (int slot : {1, 23, 24, 73, 74, 101}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(store.FetchString(back.lines[slot]), "line " + std::to_string(slot));
  }
}

}  // namespace
}  // namespace viewer_test
