// Documents far larger than the string store's old sixty blocks: every page read stays in
// the store, whose full blocks leave memory for the extended memory, so End reaches the last
// page and every page comes back as it was read.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "store/string_store.h"
#include "support/program_exit.h"
#include "viewer/page_loader.h"
#include "viewer/view.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;

/// Formatted text of `pages` full pages of 79-character lines; each page with a link to the
/// next document and an anchor, and the word "omega" on the last page alone.
std::string GeneratedCache(int pages) {
  std::string text;
  const std::string filler(60, 'x');
  for (int page = 1; page <= pages; ++page) {
    text += "{:PAGE:%D:} " + std::to_string(page) + "\r\n";
    text += "{:AR:NEXT.HTM-" + std::to_string(page) + ":}\r\n";
    text += "{:AN:P" + std::to_string(page) + "-" + std::to_string(page) + ":}\r\n";
    for (int line = 1; line <= 20; ++line) {
      const std::string row =
          "Page " + std::to_string(page) + " line " + std::to_string(line) + " ";
      const std::string markers =
          line == 1 ? "{:AN:" + std::to_string(page) + ":}{:AR:" + std::to_string(page) + ":}" : "";
      const std::string word = page == pages && line == 20 ? "omega " : "";
      text += (row + markers + word + filler).substr(0, 79 + markers.size()) + "\r\n";
    }
  }
  return text;
}

// Fewer than 2,000 pages read to the store used to stop the program with "Max storage used".
constexpr int kPages = 6000;  // about 10 MB of formatted text

class StoreLimitTest : public ViewerFixture {
 protected:
  StoreLimitTest() {
    AddMessage(tables.languages[0], "S80", "Search:");
    AddMessage(tables.languages[0], "S86", "Line %S1: %S2");
    AddMessage(tables.languages[0], "S87", "Not found: %S1");
  }
};

TEST_F(StoreLimitTest, EndReachesTheLastPageAndHomeTheSameFirstPage) {
  auto& document = AddDocument("HUGE.HTM", GeneratedCache(kPages));
  document.pageCount = kPages;
  Extended(scan::kEnd);
  Extended(scan::kHome);
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_TRUE(runtime.fatalText.empty()) << runtime.fatalText;
  EXPECT_EQ(globals.pageRecordCount, kPages);
  EXPECT_EQ(Shot(1).Line(3), ("Page 6000 line 1 " + std::string(60, 'x')).substr(0, 79));
  EXPECT_EQ(Shot(1).Line(2).substr(70), "6000/6000");
  EXPECT_GT(store.Current(), 4 * 60);
  EXPECT_GT(store.BlocksInExtended(), store.Current() - 5);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Shot(2).rows[row], Shot(0).rows[row]) << row;
}

TEST_F(StoreLimitTest, SearchFromThePageOneFindsAWordOnTheLastPage) {
  auto& document = AddDocument("HUGE.HTM", GeneratedCache(kPages));
  document.pageCount = kPages;
  Extended(viewer::functionKey::kF2);
  Keys("omega\r\x1b");
  viewer::View(context, &document);
  EXPECT_TRUE(runtime.fatalText.empty()) << runtime.fatalText;
  const Snapshot& hit = Shot(7);
  EXPECT_EQ(hit.Line(2).substr(70), "6000/6000");
  EXPECT_EQ(hit.Line(24).substr(0, 8), "Line 22:");
  EXPECT_EQ(hit.cursorRow, 22);
}

// A page figure wider than its nine columns takes its room from the title instead of losing
// digits.
TEST_F(StoreLimitTest, PageFigurePastFourDigitsStaysWhole) {
  auto& document = AddDocument("HUGE.HTM", GeneratedCache(3), std::string(80, 'T'));
  document.pageCount = 123456789;
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_EQ(Shot(0).Line(2), std::string(68, 'T') + "1/123456789");
}

// Pages read back from the chain after their blocks went to extended memory keep their
// links: the number of records and their kinds and types.
TEST_F(StoreLimitTest, PagesReadBackKeepTheirLinks) {
  auto& document = AddDocument("HUGE.HTM", GeneratedCache(kPages));
  viewer::ViewerState state;
  state.viewedDocument = &document;
  for (int n = 1; n <= kPages; ++n) ASSERT_TRUE(viewer::LoadPage(context, state, n)) << n;
  const int inExtended = store.BlocksInExtended();
  EXPECT_GT(inExtended, 200);
  for (int n : {1, 2, 1234, kPages / 2, kPages}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(viewer::LoadPage(context, state, n));
    const viewer::PageRecord page = viewer::CurrentPage(document);
    EXPECT_EQ(page.thisPage, n);
    std::vector<const viewer::LinkRecord*> links;
    for (viewer::LinkIndex i = page.links; i != viewer::kNoLink; i = globals.links.At(i).nextLink) {
      links.push_back(&globals.links.At(i));
    }
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->linkKind, viewer::LinkKind::Link);
    EXPECT_EQ(links[0]->linkType, viewer::LinkType::OtherDocument);
    EXPECT_EQ(store.FetchString(links[0]->targetText), "NEXT.HTM");
    EXPECT_EQ(links[1]->linkKind, viewer::LinkKind::Anchor);
    EXPECT_EQ(store.FetchString(links[1]->targetText), "P" + std::to_string(n));
    EXPECT_EQ(links[0]->markerLine, 1);
    EXPECT_EQ(links[1]->markerLine, 1);
  }
  EXPECT_EQ(globals.linkRecordCount, 2 * kPages);
  EXPECT_GT(store.BlocksInExtended(), inExtended - 3);
}

// Extended memory that fails is still the fatal stop it was.
TEST_F(StoreLimitTest, ExtendedMemoryThatFailsStopsTheProgram) {
  auto& document = AddDocument("HUGE.HTM", GeneratedCache(200));
  fake.xms.failMovesTo = 1;
  Extended(scan::kEnd);
  Keys("\x1b");
  try {
    viewer::View(context, &document);
    ADD_FAILURE() << "the store did not stop";
  } catch (const support::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 1);
    EXPECT_EQ(runtime.fatalText, store::kMoveToXmsFailed);
  }
  EXPECT_LT(globals.pageRecordCount, 200);
}

}  // namespace
}  // namespace viewer_test
