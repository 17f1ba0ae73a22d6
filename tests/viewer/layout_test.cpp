// FIT_TERMINAL in the viewer: a document laid out again for a new size keeps the reading
// position and the selection, in nested levels too, and each size's pages are kept.
#include "config/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "viewer/bookmarks.h"
#include "viewer/page_loader.h"
#include "viewer/view.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;

struct Size {
  int columns = 80;
  int rows = 25;
};

/// A document of paragraphs of blank-separated words. "@NAME" is a link to the anchor NAME
/// of the same document, shown as NAME; "=NAME" is the anchor NAME, shown as NAME.
using Paragraphs = std::vector<std::string>;

class LayoutTest : public ViewerFixture {
 protected:
  LayoutTest() {
    settings.fitTerminal = true;
    context.formatToCache = [this](collections::DocumentRecord& document) {
      const std::string name = "fmt" + std::to_string(formatted++) + ".thm";
      int pages = 0;
      fake.WriteFile(name, Format(paragraphs, settings.lineWidth, settings.screenLines, pages));
      document.cacheFileName = store.StoreString(name);
      document.pageCount = pages;
    };
    // The terminal's size as the schedule has it when that many keys have been read.
    context.fitToTerminal = [this] {
      Size size;
      for (const auto& [keys, scheduled] : schedule) {
        if (screen.snapshots.size() >= keys) size = scheduled;
      }
      config::Layout layout;
      ASSERT_TRUE(config::TerminalLayout(size.columns, size.rows, layout));
      settings.lineWidth = layout.lineWidth;
      settings.screenLines = layout.screenLines;
    };
  }

  /// The text the formatter would write: words wrapped to the width, pages of pageLines.
  std::string Format(const Paragraphs& text, int width, int pageLines, int& pages) {
    std::vector<std::string> out;
    std::vector<std::string> raw;  // link and anchor lines before the line of their marker
    int onPage = pageLines;
    int links = 0;
    int anchors = 0;
    const std::string separator(1, context.DateSeparator());
    auto flush = [&](std::string& line) {
      if (onPage == pageLines) {
        out.push_back("{:PAGE:%D:} " + std::to_string(++pages));
        onPage = 0;
      }
      out.insert(out.end(), raw.begin(), raw.end());
      raw.clear();
      out.push_back(line);
      ++onPage;
      line.clear();
    };
    pages = 0;
    for (const std::string& paragraph : text) {
      std::string line;
      int visible = 0;
      std::size_t from = 0;
      while (from < paragraph.size()) {
        std::size_t to = paragraph.find(' ', from);
        if (to == std::string::npos) to = paragraph.size();
        std::string word = paragraph.substr(from, to - from);
        from = to + 1;
        std::string marker;
        std::string rawLine;
        if (word[0] == '@') {
          word.erase(0, 1);
          marker = "{:AR:" + std::to_string(++links) + ":}";
          rawLine = "{:AR:#" + word + separator + std::to_string(links) + ":}";
        } else if (word[0] == '=') {
          word.erase(0, 1);
          marker = "{:AN:" + std::to_string(++anchors) + ":}";
          rawLine = "{:AN:" + word + separator + std::to_string(anchors) + ":}";
        }
        const int needed = visible == 0 ? static_cast<int>(word.size())
                                        : visible + 1 + static_cast<int>(word.size());
        if (visible > 0 && needed > width) {
          flush(line);
          visible = 0;
        }
        if (visible > 0) {
          line += ' ';
          ++visible;
        }
        if (!rawLine.empty()) raw.push_back(rawLine);
        line += marker + word;
        visible += static_cast<int>(word.size());
      }
      if (!line.empty()) flush(line);
    }
    return CacheText(out);
  }

  /// A document that is formatted for the layout it is first shown in.
  collections::DocumentRecord& Document(const Paragraphs& text) {
    paragraphs = text;
    collections::DocumentRecord& document = AddDocument("DOC.HTM", "");
    document.cacheFileName = {};
    return document;
  }

  /// The text window's rows (3 to 23) of a snapshot, trailing blanks removed.
  static std::vector<std::string> Window(const Snapshot& shot) {
    std::vector<std::string> rows;
    for (int row = 3; row <= 23; ++row) rows.push_back(shot.Line(row));
    return rows;
  }
  static bool Shows(const Snapshot& shot, const std::string& word) {
    for (const std::string& row : Window(shot)) {
      if ((" " + row + " ").find(" " + word + " ") != std::string::npos) return true;
    }
    return false;
  }
  static std::string FirstWord(const Snapshot& shot) {
    const std::string top = shot.Line(3);
    return top.substr(0, top.find(' '));
  }

  Paragraphs paragraphs;
  int formatted = 0;
  std::vector<std::pair<std::size_t, Size>> schedule;
};

/// Numbered words w1 w2 ... (with another stem, stem1 stem2 ...) in paragraphs of the given
/// lengths.
Paragraphs Words(const std::vector<int>& lengths, const std::string& stem = "w") {
  Paragraphs text;
  int word = 0;
  for (int length : lengths) {
    std::string paragraph;
    for (int i = 0; i < length; ++i) paragraph += (i ? " " : "") + stem + std::to_string(++word);
    text.push_back(paragraph);
  }
  return text;
}

TEST(TerminalLayout, LineWidthAndPageLengthFollowTheWindow) {
  struct Case {
    int columns, rows;
    bool fits;
    int lineWidth, screenLines;
  };
  const Case cases[] = {
      {80, 25, true, 79, 20},   {120, 40, true, 119, 35}, {40, 10, true, 39, 5},
      {39, 25, false, 0, 0},    {80, 9, false, 0, 0},     {300, 300, true, 255, 254},
      {132, 43, true, 131, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    config::Layout layout;
    EXPECT_EQ(config::TerminalLayout(c.columns, c.rows, layout), c.fits);
    if (!c.fits) continue;
    EXPECT_EQ(layout.lineWidth, c.lineWidth);
    EXPECT_EQ(layout.screenLines, c.screenLines);
  }
}

TEST(TerminalLayout, SettingsTakeTheLayoutAndWhatDerivesFromIt) {
  config::Settings configured;
  configured.lineWidth = 72;
  configured.lineBreak = 64;
  const config::Settings laid = config::WithLayout(configured, {119, 35});
  EXPECT_EQ(laid.lineWidth, 119);
  EXPECT_EQ(laid.screenLines, 35);
  EXPECT_EQ(laid.lineBreak, 107);
  EXPECT_EQ(laid.pixelsPerColumn, 640 / 119);
  EXPECT_EQ(configured.lineWidth, 72);  // the configured values stay for batch conversion
  EXPECT_EQ(configured.screenLines, 20);
}

// Page after page at 80 x 25, then the window changes: the page shown after it holds the
// first line shown before, whichever way the size goes.
TEST_F(LayoutTest, ResizeInTheMiddleKeepsTheFirstLineShown) {
  struct Case {
    Size before, after;
    int pagesDown;
  };
  const Case cases[] = {
      {{80, 25}, {40, 12}, 3},
      {{40, 12}, {80, 25}, 9},
      {{60, 20}, {45, 25}, 5},
      {{80, 25}, {80, 14}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before.columns) + "x" + std::to_string(c.before.rows) + " to " +
                 std::to_string(c.after.columns) + "x" + std::to_string(c.after.rows));
    screen.snapshots.clear();
    globals.keys = {};
    globals.viewerDepth = 0;
    collections::DocumentRecord& document =
        Document(Words({3, 40, 7, 1, 25, 60, 2, 33, 9, 80, 4, 4, 50, 6, 70, 12, 5}));
    schedule = {{0, c.before}, {static_cast<std::size_t>(c.pagesDown) + 1, c.after}};
    for (int i = 0; i < c.pagesDown; ++i) Extended(scan::kPageDown);
    Keys("5");  // read in the old size; the screen is drawn in the new one
    Keys("\x1b");
    viewer::View(context, &document);
    const Snapshot& before = Shot(static_cast<std::size_t>(c.pagesDown));
    const Snapshot& after = Shot(static_cast<std::size_t>(c.pagesDown) + 1);
    const std::string first = FirstWord(before);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(Shows(after, first)) << first;
    // The header counts the pages of the new layout.
    EXPECT_NE(before.Line(2), after.Line(2));
  }
}

// The selected link stays selected when it is on the page shown after the resize.
TEST_F(LayoutTest, SelectedLinkStaysSelectedAcrossAResize) {
  Paragraphs text = Words({30, 30});
  text.push_back("before @TARGET after");
  const Paragraphs more = Words({30, 30, 30});
  text.insert(text.end(), more.begin(), more.end());
  text.push_back("=TARGET here");
  collections::DocumentRecord& document = Document(text);
  AddMessage(tables.languages[0], "S76", "Target: %S1");
  schedule = {{0, {80, 25}}, {1, {50, 20}}};
  Keys("5");                           // the link is selected on page 1; the resize comes here
  Extended(viewer::functionKey::kF9);  // the target of what is selected
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_EQ(Shot(0).Line(24), "Anchor here");
  const Snapshot& after = Shot(1);
  ASSERT_TRUE(Shows(after, "TARGET"));
  EXPECT_NE(after.Line(2), Shot(0).Line(2));
  EXPECT_EQ(after.Line(24), "Anchor here");
  // The cursor stands at the link's marker, just before its text.
  EXPECT_EQ(after.rows[static_cast<std::size_t>(after.cursorRow)].find("TARGET"),
            static_cast<std::size_t>(after.cursorColumn));
  EXPECT_EQ(Shot(2).Line(24), "Target: TARGET");
}

// A resize while a nested level is open: that level is laid out again at once, the level
// below it when it is returned to, each at its own reading position.
TEST_F(LayoutTest, ResizeWhileANestedLevelIsOpen) {
  Paragraphs text = Words({5, 20}, "a");
  text.push_back("go @DEEP now");
  const Paragraphs more = Words({40, 40, 40, 40, 40, 40, 40}, "b");
  text.insert(text.end(), more.begin(), more.end());
  text.push_back("=DEEP the anchor");
  const Paragraphs tail = Words({40, 40}, "c");
  text.insert(text.end(), tail.begin(), tail.end());
  collections::DocumentRecord& document = Document(text);
  schedule = {{0, {80, 25}}, {2, {40, 12}}};
  Keys("\r");             // the link is selected on page 1: the nested level, at the anchor
  Keys("5");              // the resize comes here
  Extended(scan::kLeft);  // back to the first level, in the new layout
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_EQ(Shot(0).Line(24), "Anchor here");
  EXPECT_TRUE(Shows(Shot(1), "DEEP"));
  EXPECT_FALSE(Shows(Shot(1), "a1"));
  EXPECT_TRUE(Shows(Shot(2), FirstWord(Shot(1))));
  EXPECT_NE(Shot(2).Line(2), Shot(1).Line(2));
  const Snapshot& outerAfter = Shot(3);
  EXPECT_TRUE(Shows(outerAfter, FirstWord(Shot(0))));
  // The link is on the page the first level comes back to, and stays selected.
  EXPECT_TRUE(Shows(outerAfter, "DEEP"));
  EXPECT_EQ(outerAfter.Line(24), "Anchor here");
  EXPECT_EQ(formatted, 2);
}

// Coming back to a size takes the pages kept for it: no formatting, same pages.
TEST_F(LayoutTest, EachSizeIsFormattedOnceAndKeptForTheRun) {
  collections::DocumentRecord& document = Document(Words({40, 40, 40, 40, 40, 40, 40, 40}));
  schedule = {{0, {80, 25}}, {2, {40, 12}}, {3, {80, 25}}, {4, {40, 12}}};
  Extended(scan::kPageDown);
  Keys("5");
  Keys("5");
  Keys("5");
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_EQ(formatted, 2);
  EXPECT_EQ(Window(Shot(1)), Window(Shot(3)));
  EXPECT_EQ(Window(Shot(2)), Window(Shot(4)));
  EXPECT_EQ(document.otherLayouts.size(), 1u);
}

// A window taller than a page record's 23 lines: the page holds a line for every row of the
// text window, the rows below 23 from the record's parts.
TEST_F(LayoutTest, TallWindowFillsEveryRowOfTheTextWindow) {
  context.fitToTerminal = [this] {
    config::Layout layout;
    ASSERT_TRUE(config::TerminalLayout(console.Columns(), console.Rows(), layout));
    settings.lineWidth = layout.lineWidth;
    settings.screenLines = layout.screenLines;
  };
  screen.terminalSize = {100, 80};
  collections::DocumentRecord& document = Document(Words(std::vector<int>(150, 12)));
  Keys("\x1b");
  viewer::View(context, &document);
  const Snapshot& shot = Shot(0);
  ASSERT_EQ(shot.rows.size(), 81u);
  for (int row = 3; row <= 77; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NE(shot.Line(row), "");
  }
  // 76 text rows, the last the cursor's parking row: 75 lines of twelve words, one paragraph
  // each.
  EXPECT_EQ(FirstWord(shot), "w1");
  EXPECT_EQ(shot.Line(77).substr(0, 5), "w889 ");
  EXPECT_EQ(shot.Line(78), "");
  EXPECT_EQ(shot.Line(80).substr(0, 7), "F1 Help");
  EXPECT_NE(shot.Line(2).find("1/2"), std::string::npos) << shot.Line(2);
}

class LayoutBookmarkTest : public LayoutTest {
 protected:
  LayoutBookmarkTest() {
    settings.saveBookmark = true;
    context.bookmarkFile = viewer::BookmarkFileName(fake.DosRoot() + "\\", "HXV");
  }
};

// A bookmark saved in one layout opens, in another, the page that holds the same text; the
// entry of an older file, without a layout, opens its page as it stands.
TEST_F(LayoutBookmarkTest, OpensThePageOfTheSameTextInAnotherLayout) {
  const Paragraphs text = Words(std::vector<int>(30, 40));
  {
    collections::DocumentRecord& document = Document(text);
    schedule = {{0, {80, 25}}};
    Extended(scan::kPageDown);
    Extended(scan::kPageDown);
    Extended(scan::kF10);
    Keys("\x1b");
    viewer::View(context, &document);
  }
  const std::string saved = fake.ReadFile("HXV.PAG");
  EXPECT_NE(saved.find("PAGE = 3\r\nLINE_WIDTH = 79\r\nSCREEN_LINES = 20\r\nTEXT_POSITION = "),
            std::string::npos)
      << saved;
  const std::string first = FirstWord(Shot(2));
  screen.snapshots.clear();
  globals.keys = {};
  globals.viewerDepth = 0;
  collections::DocumentRecord& again = Document(text);
  schedule = {{0, {40, 12}}};
  Keys("\x1b");
  viewer::View(context, &again);
  EXPECT_TRUE(Shows(Shot(0), first)) << first;
}

TEST_F(LayoutBookmarkTest, AnOlderFileStillReads) {
  fake.WriteFile("HXV.PAG",
                 "; an older file\r\n[BOOKMARK]\r\nFILENAME = DOC.HTM\r\nPAGE = 4\r\n\r\n"
                 "[BOOKMARK]\r\nFILENAME = OTHER.HTM\r\nPAGE = 2\r\n\r\n");
  collections::DocumentRecord& document = Document(Words({40, 40, 40, 40, 40, 40, 40, 40}));
  schedule = {{0, {40, 12}}};
  const viewer::BookmarkPlace place = viewer::LookUpBookmark(context, document);
  EXPECT_EQ(place.page, 4);
  EXPECT_EQ(place.layout, config::Layout{});
  EXPECT_EQ(place.text, -1);
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_NE(Shot(0).Line(2).find("4/"), std::string::npos) << Shot(0).Line(2);
  // Written back, the other entry keeps its older form; the new one has its layout.
  const std::string written = fake.ReadFile("HXV.PAG");
  EXPECT_NE(written.find("FILENAME = OTHER.HTM\r\nPAGE = 2\r\n\r\n"), std::string::npos);
  EXPECT_NE(written.find("FILENAME = DOC.HTM\r\nPAGE = 4\r\nLINE_WIDTH = 39\r\n"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace viewer_test
