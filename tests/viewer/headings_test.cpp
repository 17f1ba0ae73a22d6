#include "viewer/headings.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "viewer/navigation_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;

// HEADINGS.HTM, five lines a page: headings on line 2 of page 1, line 2 of page 2 (with an
// anchor of its own below) and line 3 of page 3; page 4 is its table of contents.
// NOTOC.HTM: one heading, on line 1 of page 2, and no table of contents.
class HeadingKeys : public NavigationFixtureTest {
 protected:
  HeadingKeys() {
    settings.screenLines = 5;
    Place("HEADINGS.HTM");
    Place("NOTOC.HTM");
    headings = Open("HEADINGS.HTM");
    notoc = Open("NOTOC.HTM");
  }
  /// Text rows 3 to 7, the window's five lines.
  static std::vector<std::string> Window(const Snapshot& shot) {
    std::vector<std::string> rows;
    for (int row = 3; row <= 7; ++row) rows.push_back(shot.Line(row));
    return rows;
  }
  collections::DocumentRecord* headings = nullptr;
  collections::DocumentRecord* notoc = nullptr;
};

using Rows = std::vector<std::string>;

TEST_F(HeadingKeys, BracketsStepThroughTheHeadingsAcrossPagesWithTheHeadingOnTop) {
  Keys("]]]]");  // the fourth finds none
  Keys("[[[");   // the third finds none before the first heading
  Extended(scan::kPageDown);
  Keys("\x1b");
  viewer::View(context, headings);
  const Rows first = {"First heading", "body one", "body two", "body three", "page two a"};
  const Rows second = {"Second heading", "own anchor line", "page two d", "page two e",
                       "page three a"};
  const Rows third = {"Third heading", "page three d", "page three e", "page four", "Contents"};
  EXPECT_EQ(Window(Shot(1)), first);
  EXPECT_EQ(PageFigure(Shot(1)), "1/4");
  EXPECT_EQ(Shot(1).cursorRow, 3);  // on the heading's anchor
  EXPECT_EQ(Shot(1).cursorColumn, 1);
  EXPECT_EQ(Window(Shot(2)), second);
  EXPECT_EQ(PageFigure(Shot(2)), "2/4");
  EXPECT_EQ(Window(Shot(3)), third);
  EXPECT_EQ(PageFigure(Shot(3)), "3/4");
  EXPECT_EQ(Window(Shot(4)), third);  // no heading after the third
  EXPECT_EQ(Window(Shot(5)), second);
  EXPECT_EQ(Window(Shot(6)), first);
  EXPECT_EQ(Window(Shot(7)), first);  // none before the first
  EXPECT_EQ(Beeps(), 2);
  // PgDn from the shifted window goes on with the next page as it stands.
  EXPECT_EQ(Window(Shot(8)),
            (Rows{"page two a", "Second heading", "own anchor line", "page two d", "page two e"}));
  EXPECT_EQ(PageFigure(Shot(8)), "2/4");
}

TEST_F(HeadingKeys, HeadingOnTheFirstLineShowsItsPageAndNoContentsBeeps) {
  Keys("]T");
  Extended(scan::kPageUp);
  Keys("[\x1b");
  viewer::View(context, notoc);
  EXPECT_EQ(Window(Shot(1)), (Rows{"Only heading", "after it", "--End of document", "", ""}));
  EXPECT_EQ(PageFigure(Shot(1)), "2/2");
  EXPECT_EQ(Window(Shot(2)), Window(Shot(1)));  // T: no table of contents
  EXPECT_EQ(PageFigure(Shot(3)), "1/2");
  EXPECT_EQ(PageFigure(Shot(4)), "1/2");  // none before page 2's heading from page 1
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(HeadingKeys, TShowsTheContentsFromAnyPageAndLeftReturns) {
  Extended(scan::kPageDown);
  Keys("]T");
  Extended(scan::kLeft);
  Keys("\x1b");
  viewer::View(context, headings);
  const Snapshot& contents = Shot(3);
  EXPECT_EQ(PageFigure(contents), "4/4");
  EXPECT_EQ(contents.Line(4), "Contents");
  EXPECT_EQ(contents.cursorRow, 4);             // on the anchor at its top
  EXPECT_EQ(Window(Shot(4)), Window(Shot(2)));  // back on the shifted window
  EXPECT_EQ(PageFigure(Shot(4)), "2/4");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(HeadingKeys, OnlyTheTableOfContentsAnchorsAreHeadings) {
  for (const char* name : {"GEN_TOC_1", "GEN_TOC_2_10_3"})
    EXPECT_TRUE(viewer::IsHeadingAnchor(name)) << name;
  for (const char* name : {"GEN_TOC_0", "GEN_TOC", "GEN_TOC_", "GEN_TOC_1_", "GEN_TOC_X", "OWN"}) {
    EXPECT_FALSE(viewer::IsHeadingAnchor(name)) << name;
  }
}

}  // namespace
}  // namespace viewer_test
