#include "viewer/search.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "viewer/navigation_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;

// SEARCH.HTM: "Needle" on page 1, nothing on page 2, three lines with it on page 3 (one
// after a colour marker), nothing on page 4. BLOCKS.HTM: one page for the block.
class SearchTest : public NavigationFixtureTest {
 protected:
  SearchTest() {
    Place("SEARCH.HTM");
    Place("BLOCKS.HTM");
    Place("PLAIN.HTM");
    search = Open("SEARCH.HTM");
  }
  void Run(collections::DocumentRecord* document) { viewer::View(context, document); }

  collections::DocumentRecord* search = nullptr;
};

TEST_F(SearchTest, SearchIgnoresCaseAndTheSameTextGoesOnFromTheNextPage) {
  Extended(kF2);
  Keys("needle\r");
  Extended(kF2);
  Keys("\r");
  Keys("ab");  // the second and third hits of page 3 each wait for a key
  Extended(kF2);
  Keys("\r");
  Extended(scan::kShiftF2);
  Keys("\r");
  Extended(scan::kShiftF2);  // again: page 1 has no page before it
  Keys("\r\x1b");
  Run(search);
  EXPECT_EQ(Shot(1).Line(24), "Search:");
  const Snapshot& first = Shot(8);
  EXPECT_EQ(PageFigure(first), "1/4");
  EXPECT_EQ(first.Line(24), "Line 4: the Needle is here");
  EXPECT_EQ(first.cursorColumn, 7);
  EXPECT_EQ(first.cursorRow, 4);
  EXPECT_EQ(first.Line(25), "Free cursor");

  EXPECT_EQ(Shot(9).Line(24), "Search: NEEDLE");
  const Snapshot& hit1 = Shot(10);  // page 2 passed, page 3 drawn with its first hit
  EXPECT_EQ(PageFigure(hit1), "3/4");
  EXPECT_EQ(hit1.Line(3), "needle one");
  EXPECT_EQ(hit1.Line(5), "red needle two after colour");
  EXPECT_EQ(hit1.Line(24), "Line 3: needle one");
  EXPECT_EQ(Shot(11).Line(24), "Line 5: red needle two after");
  const Snapshot& hit3 = Shot(12);
  EXPECT_EQ(hit3.Line(24), "Line 6: NEEDLE three");
  EXPECT_EQ(hit3.cursorColumn, 1);  // on the first hit of the page
  EXPECT_EQ(hit3.cursorRow, 3);

  const Snapshot& none = Shot(14);  // page 4 has none, and it is the last
  EXPECT_EQ(none.Line(24), "Not found: NEEDLE");
  EXPECT_EQ(PageFigure(none), "3/4");

  const Snapshot& back = Shot(16);  // backwards: pages 2 and 1
  EXPECT_EQ(PageFigure(back), "1/4");
  EXPECT_EQ(back.Line(24), "Line 4: the Needle is here");
  const Snapshot& before = Shot(18);
  EXPECT_EQ(before.Line(24), "Not found: NEEDLE");
  EXPECT_EQ(PageFigure(before), "1/4");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(SearchTest, NRepeatsTheLastSearchInItsDirectionWithoutAsking) {
  Keys("n");  // nothing searched yet
  Extended(kF2);
  Keys("needle\r");
  Keys("n");
  Keys("ab");  // the second and third hits of page 3 each wait for a key
  Keys("N");
  Extended(scan::kEnd);
  Extended(scan::kShiftF2);
  Keys("\rab");
  Keys("n\x1b");
  Run(search);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Shot(9).Line(24), "Line 4: the Needle is here");
  const Snapshot& next = Shot(10);  // N: page 3, no prompt on the way
  EXPECT_EQ(PageFigure(next), "3/4");
  EXPECT_EQ(next.Line(24), "Line 3: needle one");
  const Snapshot& none = Shot(13);  // N again: nothing after page 3
  EXPECT_EQ(none.Line(24), "Not found: NEEDLE");
  EXPECT_EQ(PageFigure(none), "3/4");
  // Shift-F2 from the last page finds page 3; N goes on backwards, to page 1.
  EXPECT_EQ(PageFigure(Shot(16)), "3/4");
  const Snapshot& back = Shot(19);
  EXPECT_EQ(PageFigure(back), "1/4");
  EXPECT_EQ(back.Line(24), "Line 4: the Needle is here");
  for (std::size_t i = 0; i < screen.snapshots.size(); ++i) {
    if ((i >= 2 && i <= 8) || i == 15) continue;  // the two prompts
    SCOPED_TRACE(i);
    EXPECT_EQ(Shot(i).Line(24).find("Search"), std::string::npos);
  }
}

TEST_F(SearchTest, HitAfterAColourMarkerIsPlacedByItsVisibleColumn) {
  Extended(kF2);
  Keys("two\r\x1b");
  Run(search);
  const Snapshot& hit = Shot(5);
  EXPECT_EQ(PageFigure(hit), "3/4");
  EXPECT_EQ(hit.Line(24), "Line 5: red needle two after");
  EXPECT_EQ(hit.cursorColumn, 12);  // "red needle two": the marker's three bytes take none
  EXPECT_EQ(hit.cursorRow, 5);
}

TEST_F(SearchTest, NothingFoundFromTheLastPageStaysThere) {
  Extended(scan::kEnd);
  Extended(kF2);
  Keys("zebra\r\x1b");
  Run(search);
  const Snapshot& none = Shot(8);
  EXPECT_EQ(none.Line(24), "Not found: ZEBRA");
  EXPECT_EQ(PageFigure(none), "4/4");
  EXPECT_EQ(none.Line(3), "last page");
}

TEST_F(SearchTest, AnEmptyAnswerSearchesNothing) {
  Extended(kF2);
  Keys("\r\x1b");
  Run(search);
  EXPECT_EQ(Shot(2).rows, Shot(0).rows);
  EXPECT_TRUE(globals.searchText.empty());
}

TEST_F(SearchTest, TheSearchTextIsKeptForTheNextDocument) {
  collections::DocumentRecord* plain = Open("PLAIN.HTM");
  ASSERT_NE(plain, nullptr);
  Extended(kF2);
  Keys("needle\r");
  Extended(kF8);
  Extended(kF2);
  Keys("\r\x1b");
  Run(search);
  EXPECT_EQ(Shot(9).Line(1).substr(0, 9), "PLAIN.HTM");
  EXPECT_EQ(Shot(10).Line(24), "Search: NEEDLE");
  EXPECT_EQ(Shot(11).Line(24), "Not found: NEEDLE");
}

// SEARCH.HTM, PLAIN.HTM and FAR.HTM in the list, in that order; FAR.HTM has "haystack" and
// "needle" on its page 2, PLAIN.HTM neither.
class CrossDocumentSearch : public SearchTest {
 protected:
  CrossDocumentSearch() {
    Place("FAR.HTM");
    plain = Open("PLAIN.HTM");
    far = Open("FAR.HTM");
    AddMessage(tables.languages[0], "SD1", "Not in %S1. Next document");
    AddMessage(tables.languages[0], "SD2", "Not in %S1. Previous document");
  }
  /// The first snapshot from `from` on whose message line begins with the text; its index.
  std::size_t Find(std::string_view text, std::size_t from = 0) const {
    for (std::size_t i = from; i < screen.snapshots.size(); ++i) {
      if (Shot(i).Line(24).starts_with(text)) return i;
    }
    ADD_FAILURE() << "no message " << text;
    return screen.snapshots.size() - 1;
  }
  /// The file name at the start of header line 1.
  std::string FileShown(std::size_t i) const {
    const std::string line = Shot(i).Line(1);
    return line.substr(0, line.find(' '));
  }

  collections::DocumentRecord* plain = nullptr;
  collections::DocumentRecord* far = nullptr;
};

TEST_F(CrossDocumentSearch, YesGoesOnThroughTheListAndLeftReturns) {
  Extended(kF2);
  Keys("haystack\r");
  Keys("yy");
  Extended(scan::kLeft);
  Keys("\x1b");
  Run(search);
  const std::size_t asked = Find("Not in SEARCH.HTM. Next document (Yes/No)?");
  // PLAIN.HTM is searched without being shown.
  EXPECT_EQ(FileShown(Find("Not in PLAIN.HTM. Next document (Yes/No)?", asked)), "SEARCH.HTM");
  const std::size_t found = Find("Line 3: a haystack with");
  const Snapshot& hit = Shot(found);
  EXPECT_EQ(FileShown(found), "FAR.HTM");
  EXPECT_EQ(PageFigure(hit), "2/2");
  EXPECT_EQ(hit.cursorColumn, 3);
  EXPECT_EQ(hit.cursorRow, 3);
  const std::size_t last = screen.snapshots.size() - 1;  // Left: the start again
  EXPECT_EQ(FileShown(last), "SEARCH.HTM");
  const Snapshot& back = Shot(last);
  EXPECT_EQ(PageFigure(back), "1/4");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(CrossDocumentSearch, NoAndEscStayWithoutAMessage) {
  for (const char* answer : {"n", "\x1b"}) {
    SCOPED_TRACE(answer);
    screen.snapshots.clear();
    Extended(kF2);
    Keys("haystack\r");
    Keys(answer);
    Keys("\x1b");
    Run(search);
    const Snapshot& after = Shot(Find("Not in SEARCH.HTM") + 1);
    EXPECT_EQ(after.Line(24), "");
    EXPECT_EQ(FileShown(Find("Not in SEARCH.HTM") + 1), "SEARCH.HTM");
    EXPECT_EQ(PageFigure(after), "1/4");
    globals.keys.closeRequested = false;
    globals.searchText = "";
  }
}

TEST_F(CrossDocumentSearch, AtTheLastDocumentNothingIsAskedAndBackwardsFindsTheLastHit) {
  Extended(kF2);
  Keys("zebra\r");
  Extended(scan::kShiftF2);
  Keys("two\r");
  Keys("yy\x1b");
  Run(far);
  EXPECT_EQ(Shot(Find("Not found")).Line(24), "Not found: ZEBRA");
  Find("Not in FAR.HTM. Previous document (Yes/No)?");
  const Snapshot& hit = Shot(Find("Line 5: red needle two"));
  EXPECT_EQ(FileShown(Find("Line 5: red needle two")), "SEARCH.HTM");
  EXPECT_EQ(PageFigure(hit), "3/4");
}

TEST_F(CrossDocumentSearch, NAsksAgainAtEachDocumentsEnd) {
  Extended(kF2);
  Keys("needle\r");
  Keys("n");   // page 3 of SEARCH.HTM
  Keys("ab");  // its second and third hits
  Keys("n");   // nothing after page 3: the question
  Keys("yy");  // PLAIN.HTM has none either
  Keys("n");   // FAR.HTM was the last
  Keys("\x1b");
  Run(search);
  const std::size_t asked = Find("Not in SEARCH.HTM. Next document");
  const std::size_t hit = Find("Line 3: a haystack with", asked);
  EXPECT_EQ(FileShown(hit), "FAR.HTM");
  EXPECT_EQ(Shot(hit + 1).Line(24), "Not found: NEEDLE");
  EXPECT_EQ(FileShown(hit + 1), "FAR.HTM");
}

struct JumpCase {
  const char* name;
  const char* answer;
  const char* message;  ///< line 24 after the answer
  const char* page;     ///< the page shown then
  const char* next;     ///< and after PgDn
};

class PageJumpTest : public SearchTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(PageJumpTest, AnswerGivesPageOrMessage) {
  const JumpCase& c = GetParam();
  Extended(kF3);
  Keys(c.answer);
  Keys("\r");
  Extended(scan::kPageDown);
  Keys("\x1b");
  Run(search);
  const std::size_t after = 2 + std::string(c.answer).size();
  EXPECT_EQ(Shot(1).Line(24), "Page:");
  EXPECT_EQ(Shot(after).Line(24), c.message);
  EXPECT_EQ(PageFigure(Shot(after)), c.page);
  EXPECT_EQ(PageFigure(Shot(after + 1)), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PageJumpTest,
    ::testing::Values(JumpCase{"Three", "3", "", "3/4", "4/4"},
                      JumpCase{"Last", "4", "", "4/4", "4/4"},
                      JumpCase{"Zero", "0", "No such page", "1/4", "2/4"},
                      JumpCase{"AboveTheCount", "5", "No such page", "1/4", "2/4"},
                      JumpCase{"Huge", "99999999999", "No such page", "1/4", "2/4"},
                      JumpCase{"Letters", "ab", "Not a number", "1/4", "2/4"},
                      JumpCase{"DigitAndLetter", "3a", "Not a number", "1/4", "2/4"},
                      JumpCase{"Negative", "-2", "", "1/4", "2/4"},
                      JumpCase{"Empty", "", "", "1/4", "2/4"}),
    [](const ::testing::TestParamInfo<JumpCase>& param) { return std::string(param.param.name); });

// The formatter counts no page for an empty document, but the viewer shows one.
TEST_F(SearchTest, EmptyDocumentIsPageOneOfOne) {
  collections::DocumentRecord& empty = AddDocument("EMPTY.HTM", "");
  empty.pageCount = 0;
  Extended(kF3);
  Keys("1\r\x1b");
  Run(&empty);
  EXPECT_EQ(PageFigure(Shot(0)), "1/1");
  EXPECT_EQ(Shot(0).Line(3), "--End of document");
  EXPECT_EQ(Shot(3).Line(24), "");
  EXPECT_EQ(PageFigure(Shot(3)), "1/1");
}

// From the parked cursor: "7" to row 1, down to row 5, right to column 10, "/", then up to
// row 2 and left to column 3.
constexpr std::string_view kMarkFromRow5Column10ToRow2Column3 = "72222666666666/8884444444";

TEST_F(SearchTest, BlockFromItsTwoCornersIsWrittenToTheNamedFile) {
  fake.WriteFile("out.txt", "an older and longer file\r\nwith\r\nmore\r\nlines\r\nthan that\r\n");
  Keys(kMarkFromRow5Column10ToRow2Column3);
  Keys("*out.txt\r\x1b");
  Run(Open("BLOCKS.HTM"));
  const std::size_t marked = 15;  // "/" has been acted on
  EXPECT_EQ(Shot(marked).Line(24), "Block 7-10 7-10");
  const std::size_t moved = kMarkFromRow5Column10ToRow2Column3.size();
  EXPECT_EQ(Shot(moved).Line(24), "Block 7-10 4-3");
  EXPECT_EQ(Shot(moved).cursorColumn, 3);
  EXPECT_EQ(Shot(moved).cursorRow, 4);
  EXPECT_EQ(Shot(moved + 1).Line(24), "Name:");
  EXPECT_EQ(screen.snapshots.back().Line(24), "Taken");
  // Rows 2 to 5, columns 3 to 10: colour markers dropped, trailing blanks removed.
  EXPECT_EQ(fake.ReadFile("out.txt"), "cdefghij\r\n\r\n  z\r\n23456789\r\n");
  EXPECT_EQ(Beeps(), 0);
}

struct TakeCase {
  const char* name;
  bool mark;
  const char* answer;
  const char* message;  ///< line 24 once "*" is done
  int beeps;
};

class TakeBlockTest : public SearchTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakeBlockTest, OnlyAWrittenBlockIsReported) {
  const TakeCase& c = GetParam();
  if (c.mark) Keys("7/6");
  Keys("*");
  if (c.mark) Keys(std::string(c.answer) + "\r");
  Keys("\x1b");
  Run(Open("BLOCKS.HTM"));
  EXPECT_EQ(screen.snapshots.back().Line(24), c.message);
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_FALSE(files.FileExists("x.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeBlockTest,
                         ::testing::Values(TakeCase{"NotMarking", false, "", "No block", 0},
                                           TakeCase{"EmptyAnswer", true, "", "", 0},
                                           TakeCase{"Unwritable", true, "nodir/x.txt", "", 1}),
                         [](const ::testing::TestParamInfo<TakeCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(SearchTest, TakingTheBlockEndsTheMarking) {
  Keys("7/6*\r6\x1b");
  Run(Open("BLOCKS.HTM"));
  // After "*" the cursor moves without a block position being shown.
  EXPECT_EQ(Shot(3).Line(24), "Block 3-1 3-2");
  EXPECT_EQ(screen.snapshots.back().Line(24), "");
}

}  // namespace
}  // namespace viewer_test
