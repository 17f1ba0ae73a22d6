/*
 * Checks how a link gets picked on a page, by rule through SelectLink and by cursor position
 * through SelectLinkAtCursor. Page builds a chain of records in the shared link store,
 * globals.links, hangs it on a PageRecord and returns the store indexes, which the tests compare
 * with the page's selected field. No key is scripted and no screen is read; lines and columns are
 * set by hand.
 */
#include "viewer/selection.h"

#include <gtest/gtest.h>

#include "viewer/page_loader.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

using viewer::LinkIndex;
using viewer::LinkKind;
using viewer::SelectRule;

class SelectionTest : public ViewerFixture {
 protected:
  /// Records in page order: kind, line, column; returns their indexes.
  std::vector<LinkIndex> Page(viewer::PageRecord& page,
                              std::vector<std::tuple<LinkKind, int, int>> records) {
    std::vector<LinkIndex> indexes;
    LinkIndex previous = viewer::kNoLink;
    for (const auto& [kind, line, column] : records) {
      viewer::LinkRecord record;
      record.linkKind = kind;
      record.markerLine = static_cast<std::uint8_t>(line);
      record.markerColumn = static_cast<std::uint8_t>(column);
      // An index is known only once Add has returned, so the chain is tied from behind: the first
      // index goes into page.links, a later one into nextLink of the record before it.
      const LinkIndex index = globals.links.Add(record);
      if (previous == viewer::kNoLink) {
        page.links = index;
      } else {
        globals.links.At(previous).nextLink = index;
      }
      previous = index;
      indexes.push_back(index);
    }
    return indexes;
  }
};

TEST_F(SelectionTest, RulesOfSelectLink) {
  constexpr int kNone = -1;
  struct Case {
    const char* name;
    SelectRule rule;
    int selectedBefore;  // index into the records, or kNone
    bool result;
    int selectedAfter;
  };
  // 0 link, 1 anchor and 2 link at the same place; 3 link; 4 anchor; 5 link not yet placed.
  const Case cases[] = {
      {"first link", SelectRule::FirstLink, 3, true, 0},
      {"last link skips the unplaced one", SelectRule::LastLink, kNone, true, 3},
      {"next link from none takes the first record", SelectRule::NextLink, kNone, true, 0},
      {"next link passes the records at the same place", SelectRule::NextLink, 0, true, 3},
      {"next link after the last", SelectRule::NextLink, 3, false, kNone},
      {"previous link", SelectRule::PreviousLink, 3, true, 2},
      {"previous link from the first stays", SelectRule::PreviousLink, 0, false, 0},
      {"previous link from none", SelectRule::PreviousLink, kNone, false, kNone},
      {"next anchor from none walks on from the first record", SelectRule::NextAnchor, kNone, true,
       4},
      {"next anchor", SelectRule::NextAnchor, 1, true, 4},
      {"previous anchor", SelectRule::PreviousAnchor, 4, true, 1},
      {"previous anchor from the first anchor stays", SelectRule::PreviousAnchor, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::PageRecord page;
    const auto records = Page(page, {{LinkKind::Link, 1, 5},
                                     {LinkKind::Anchor, 1, 5},
                                     {LinkKind::Link, 1, 5},
                                     {LinkKind::Link, 2, 3},
                                     {LinkKind::Anchor, 3, 1},
                                     {LinkKind::Link, 0, 0}});
    auto at = [&](int i) { return i == kNone ? viewer::kNoLink : records[i]; };
    page.selected = at(c.selectedBefore);
    EXPECT_EQ(viewer::SelectLink(context, page, c.rule), c.result);
    // Checked on failure too, because the rules differ: NextLink after the last link clears the
    // selection, PreviousLink from the first one keeps it.
    EXPECT_EQ(page.selected, at(c.selectedAfter));
  }
}

TEST_F(SelectionTest, WithoutLinksFirstClearsAndLastKeepsTheSelection) {
  viewer::PageRecord page;
  const auto records = Page(page, {{LinkKind::Anchor, 1, 1}});
  page.selected = records[0];
  // The order of the three calls matters. LastLink finds no link but reports true while the anchor
  // is still selected; once FirstLink has cleared it, the same call reports false.
  EXPECT_TRUE(viewer::SelectLink(context, page, SelectRule::LastLink));
  EXPECT_EQ(page.selected, records[0]);
  EXPECT_FALSE(viewer::SelectLink(context, page, SelectRule::FirstLink));
  EXPECT_EQ(page.selected, viewer::kNoLink);
  EXPECT_FALSE(viewer::SelectLink(context, page, SelectRule::LastLink));
}

TEST_F(SelectionTest, LinkAtTheCursorIsTheLastOneAtOrBeforeIt) {
  auto& document = AddDocument("D.HTM", "");
  document.currentPage = &document.pageBuffer;
  viewer::PageRecord page;
  const auto records = Page(page, {{LinkKind::Link, 1, 5},
                                   {LinkKind::Anchor, 2, 1},
                                   {LinkKind::Link, 2, 10},
                                   {LinkKind::Link, 4, 1}});
  viewer::PutCurrentPage(document, page);
  viewer::ViewerState state;
  state.viewedDocument = &document;
  struct Case {
    int x, y;
    viewer::LinkIndex selected;
  };
  // Places compare by row, then column, and a marker counts from one column left of it: the link
  // at column 10 of row 2 is taken from x 9, but x 8 still gives the link of row 1. The anchor on
  // row 2 is passed over.
  const Case cases[] = {
      {1, 1, viewer::kNoLink}, {4, 1, records[0]}, {80, 1, records[0]}, {8, 2, records[0]},
      {9, 2, records[2]},      {1, 3, records[2]}, {1, 4, records[3]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    state.cursorX = static_cast<std::uint8_t>(c.x);
    state.cursorY = static_cast<std::uint8_t>(c.y);
    // Set again for each case, so that Keep afterwards can only come from the call.
    state.selectMode = viewer::SelectMode::First;
    viewer::SelectLinkAtCursor(context, state);
    EXPECT_EQ(viewer::CurrentPage(document).selected, c.selected);
    EXPECT_EQ(state.selectMode, viewer::SelectMode::Keep);
  }
}

}  // namespace
}  // namespace viewer_test
