// The viewer's screen at the terminal's size (FIT_TERMINAL): header, text window, message and
// key-help rows, the help page and a dialog, on the memory console standing for a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "viewer/screen.h"
#include "viewer/view.h"
#include "viewer/viewer_rig.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;
using viewer::functionKey::kF3;

std::string Pad(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

/// A page whose first line is as wide as the screen less its last column, with a link
/// selected on the third.
std::string WidePage(int width) {
  return CacheText({"{:PAGE:%D:} 1", Pad("First", width - 2) + "|", "Second line", "{:AR:#PART-1:}",
                    "Go to {:AR:1:}the part", "{:PAGE:%D:} 2", "Page two"});
}

struct SizeCase {
  bool fit;
  platform::ScreenSize terminal;
  platform::ScreenSize shown;
  int titleColumn;      ///< where "HTML/XML viewer" begins: centred in the width
  int helpLetters;      ///< help lines shown before the page's last line and H99
  std::size_t entered;  ///< characters the page prompt's field takes
};

const SizeCase kSizes[] = {
    {true, {80, 25}, {80, 25}, 33, 19, 40},
    {false, {132, 43}, {80, 25}, 33, 19, 40},  // off: the 80 x 25 screen whatever the window
    {true, {132, 43}, {132, 43}, 59, 19, 40},
    {true, {40, 10}, {40, 10}, 13, 4, 27},
};

std::string Label(const SizeCase& c) {
  return std::to_string(c.terminal.width) + " x " + std::to_string(c.terminal.height) +
         (c.fit ? " fitted" : " not fitted");
}

TEST(ScreenSize, RowsOfTheViewerFollowTheScreensSize) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(Label(c));
    ViewerRig rig;
    rig.settings.fitTerminal = c.fit;
    rig.settings.lineWidth = static_cast<std::int16_t>(c.shown.width - 1);
    rig.screen.terminalSize = c.terminal;
    rig.AddMessage(rig.tables.languages[0], "S81", "Go to page");
    for (char letter = 'C'; letter <= 'S'; ++letter) {
      rig.AddMessage(rig.tables.languages[0], std::string("H1") + letter,
                     std::string("Help line ") + letter);
    }
    collections::DocumentRecord& document = rig.AddDocument("LINKS.HTM", WidePage(c.shown.width));
    rig.Extended(scan::kF1);
    rig.Keys("x");  // leaves the help and is not acted on
    rig.Extended(kF3);
    rig.Keys(std::string(50, '7'));
    rig.Keys("\x1b\x1b");
    viewer::View(rig.context, &document);

    const int width = c.shown.width;
    const int height = c.shown.height;
    ASSERT_EQ(rig.screen.snapshots.size(), 55u);
    const Snapshot& page = rig.screen.snapshots[0];
    ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(height) + 1);
    EXPECT_EQ(page.rows[1],
              Pad(Pad(Pad("LINKS.HTM", c.titleColumn - 1) + "HTML/XML viewer", width - 12) +
                      "Version 1.0",
                  width));
    EXPECT_EQ(page.rows[2], Pad(Pad("A title", width - 10) + "      1/3", width));
    EXPECT_EQ(page.rows[3], Pad(Pad("First", width - 2) + "|", width));
    EXPECT_EQ(page.Line(4), "Second line");
    EXPECT_EQ(page.Line(5), "Go to the part");
    EXPECT_EQ(page.Line(height - 1), "Anchor here");
    EXPECT_EQ(page.Line(height), "F1 Help  Tab Link  PgDn Page");
    EXPECT_EQ(page.cursorColumn, 6);
    EXPECT_EQ(page.cursorRow, 5);
    for (int row = 6; row < height - 1; ++row) EXPECT_EQ(page.Line(row), "") << row;

    // The help page fills the text window as far as it has room, the key help staying.
    const Snapshot& help = rig.screen.snapshots[1];
    EXPECT_EQ(help.Line(3), "  Help one A");
    EXPECT_EQ(help.Line(4), "  Help one B");
    EXPECT_EQ(help.Line(2 + c.helpLetters),
              "  Help line " + std::string(1, static_cast<char>('A' + c.helpLetters - 1)));
    EXPECT_EQ(help.Line(3 + c.helpLetters), "  Help one end");
    EXPECT_EQ(help.Line(4 + c.helpLetters), "Press a key");
    EXPECT_EQ(help.Line(height - 1), "");
    EXPECT_EQ(help.Line(height), "F1 Help  Tab Link  PgDn Page");

    // The prompt on the message line: its field ends before the screen's last column, and
    // keys past it only beep.
    const Snapshot& asking = rig.screen.snapshots[3];
    EXPECT_EQ(asking.Line(height - 1), "Go to page:");
    EXPECT_EQ(asking.cursorRow, height - 1);
    EXPECT_EQ(asking.cursorColumn, 13);
    const Snapshot& typed = rig.screen.snapshots[53];
    EXPECT_EQ(typed.Line(height - 1), "Go to page: " + std::string(c.entered, '7'));
    EXPECT_EQ(typed.Line(height - 2), "");
    EXPECT_EQ(typed.Line(height), "F1 Help  Tab Link  PgDn Page");
    EXPECT_EQ(rig.Beeps(), 50 - static_cast<int>(c.entered));
    EXPECT_EQ(rig.screen.screen.WindowTop(), 3);
    EXPECT_EQ(rig.screen.screen.WindowBottom(), height - 2);
  }
}

TEST(ScreenSize, ALineWiderThanTheScreenIsCutNotWrappedIntoTheNext) {
  for (const platform::ScreenSize size : {platform::ScreenSize{80, 25}, {40, 10}}) {
    SCOPED_TRACE(size.width);
    ViewerRig rig;
    rig.settings.fitTerminal = true;
    rig.screen.terminalSize = size;
    // Colours stay in force over the cut, up to the line's end.
    collections::DocumentRecord& document = rig.AddDocument(
        "WIDE.HTM", CacheText({"{:PAGE:%D:} 1", std::string(100, 'w') + "\x10OB" + "tail", "Next",
                               "{:PAGE:%D:} 2", "Two"}));
    rig.Keys("\x1b");
    viewer::View(rig.context, &document);
    const Snapshot& page = rig.screen.snapshots.at(0);
    EXPECT_EQ(page.rows[3], std::string(static_cast<std::size_t>(size.width), 'w'));
    EXPECT_EQ(page.Line(4), "Next");
    EXPECT_EQ(page.attributes[4][0], 0x1E);
  }
}

TEST(ScreenSize, TheInformationScreenLeavesOutFiguresWithoutRoom) {
  ViewerRig rig;
  rig.settings.fitTerminal = true;
  rig.screen.terminalSize = {40, 10};
  rig.tables.languageCount = 1;
  rig.tables.languages[0].name = "English";
  for (const char* id : {"HSD", "HSE", "HSF", "HSG"}) {
    rig.AddMessage(rig.tables.languages[0], id, std::string(60, '.'));
  }
  collections::DocumentRecord& document = rig.AddDocument("LINKS.HTM", WidePage(40));
  rig.Extended(scan::kShiftF1);
  rig.Keys("\x1b");
  viewer::View(rig.context, &document);
  const Snapshot& info = rig.screen.snapshots.at(1);
  // Four lines of text (cut to the width), the last line and H99 in the six rows; the
  // figures of column 70 are left out, the language of column 26 is shown.
  EXPECT_EQ(info.Line(3), "  Info");
  EXPECT_EQ(info.Line(4), "  Free memory");
  EXPECT_EQ(info.Line(5), "  Language   Blocks");
  EXPECT_EQ(info.rows[6], "  " + std::string(23, '.') + "English     " + "...");
  EXPECT_EQ(info.Line(7), "  Info end");
  EXPECT_EQ(info.Line(8), "Press a key");
  EXPECT_EQ(info.Line(9), "");
  EXPECT_EQ(info.Line(10), "F1 Help  Tab Link  PgDn Page");
}

TEST(ScreenSize, AResizeRedrawsTheScreenAtTheNewSizeAlsoAfterADialogTookIt) {
  ViewerRig rig;
  rig.settings.fitTerminal = true;
  rig.AddMessage(rig.tables.languages[0], "S81", "Go to page");
  collections::DocumentRecord& document = rig.AddDocument("LINKS.HTM", WidePage(80));
  rig.screen.PushResize({132, 43});
  rig.Extended(kF3);
  rig.screen.PushResize({40, 10});  // read by the prompt's editor
  rig.Keys("\x1b\x1b");
  viewer::View(rig.context, &document);
  const auto& shots = rig.screen.snapshots;
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(shots[0].rows.size(), 26u);
  EXPECT_EQ(shots[0].Line(25), "F1 Help  Tab Link  PgDn Page");
  ASSERT_EQ(shots[1].rows.size(), 44u);
  EXPECT_EQ(shots[1].Line(1).substr(58), "HTML/XML viewer" + std::string(47, ' ') + "Version 1.0");
  EXPECT_EQ(shots[1].Line(42), "Anchor here");
  EXPECT_EQ(shots[1].Line(43), "F1 Help  Tab Link  PgDn Page");
  EXPECT_EQ(shots[2].Line(42), "Go to page:");  // the prompt, before the resize
  ASSERT_EQ(shots[4].rows.size(), 11u);
  EXPECT_EQ(shots[4].Line(1), "LINKS.HTM   HTML/XML viewer Version 1.0");
  EXPECT_EQ(shots[4].Line(9), "Anchor here");
  EXPECT_EQ(shots[4].Line(10), "F1 Help  Tab Link  PgDn Page");
  EXPECT_EQ(rig.Beeps(), 0);
}

TEST(ScreenSize, HelpPagesTooLongForTheWindowAreShownInParts) {
  struct Case {
    platform::ScreenSize size;
    std::int16_t screenLines;            ///< of the layout for that size
    std::vector<std::string> firstRows;  ///< row 3 of each help screen PgDn shows
  };
  const Case cases[] = {
      // Room for all 19 lines: PgDn goes to the other page.
      {{80, 25}, 20, {"  Help one A", "  Help two A", "  Help one A"}},
      // Letters stop at S however long the layout's page is; the page's last line once.
      {{132, 43}, 38, {"  Help one A", "  Help two A", "  Help one A"}},
      // Four lines at a time: the rest of the first page, then the second.
      {{40, 10},
       5,
       {"  Help one A", "  Help line E", "  Help line I", "  Help line M", "  Help line Q",
        "  Help two A", "  Help one A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.width);
    ViewerRig rig;
    rig.settings.fitTerminal = true;
    rig.settings.screenLines = c.screenLines;
    rig.screen.terminalSize = c.size;
    for (char letter = 'C'; letter <= 'S'; ++letter) {
      rig.AddMessage(rig.tables.languages[0], std::string("H1") + letter,
                     std::string("Help line ") + letter);
    }
    collections::DocumentRecord& document = rig.AddDocument("LINKS.HTM", WidePage(c.size.width));
    rig.Extended(scan::kF1);
    for (std::size_t i = 1; i < c.firstRows.size(); ++i) rig.Extended(scan::kPageDown);
    rig.Keys("x\x1b");
    viewer::View(rig.context, &document);
    const auto& shots = rig.screen.snapshots;
    ASSERT_EQ(shots.size(), c.firstRows.size() + 2);
    for (std::size_t i = 0; i < c.firstRows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shots[i + 1].Line(3), c.firstRows[i]);
    }
    // The first page's end: its last part holds the page's last line and H99.
    const Snapshot& end = shots[c.firstRows.size() - 2];
    int last = 3;
    while (last < c.size.height && end.Line(last + 1) != "Press a key") ++last;
    EXPECT_EQ(end.Line(last), "  Help one end");
    EXPECT_EQ(end.Line(last - 1), "  Help line S");
    EXPECT_EQ(end.Line(last + 2), "");
    EXPECT_EQ(rig.Beeps(), 0);
  }
}

TEST(ScreenSize, KeyHelpTooWideLosesWholeEntries) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"F1 Help  Tab Link  Enter Follow  Left Back  PgDn Page", "F1 Help  Tab Link  Enter Follow"},
      {"F1 Help  Tab Link  Enter Follow  Left", "F1 Help  Tab Link  Enter Follow  Left"},
      {"F1 Help  Tab Link  Enter Follow  Left Bk", "F1 Help  Tab Link  Enter Follow  Left Bk"},
      {"F1 Help  Tab Link  Enter Follow Left Back PgDn", "F1 Help  Tab Link"},
      {std::string(45, 'k'), std::string(40, 'k')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ViewerRig rig;
    rig.settings.fitTerminal = true;
    rig.screen.terminalSize = {40, 10};
    for (config::MessageDef& message : rig.tables.languages[0].messages) {
      if (message.id.str() == "P01") message.text = rig.store.StoreString(c.text);
    }
    collections::DocumentRecord& document = rig.AddDocument("LINKS.HTM", WidePage(40));
    rig.Keys("\x1b");
    viewer::View(rig.context, &document);
    EXPECT_EQ(rig.screen.snapshots.at(0).Line(10), c.shown);
  }
}

}  // namespace
}  // namespace viewer_test
