/*
 * Checks the screen model, a grid of characters and attributes with a cursor and a window. Each
 * test sets a window, moves or writes inside it and then reads whole rows back, so that changes
 * outside the window show as well. Positions given to GotoXY count from 1 at the window's corner,
 * whereas CursorColumn, CursorRow, RowText and Attribute count from the screen's corner.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// RowText gives a row at full width, so expected text is filled up with blanks. The text must not
// be longer than kScreenColumns, or the unsigned count of blanks would wrap round.
std::string Padded(const std::string& text) {
  return text + std::string(kScreenColumns - text.size(), ' ');
}

TEST(ScreenModel, OneLineWindowPlacesAndClearsOnlyThatLine) {
  ScreenModel screen;
  // A mark in every row shows whether clearing reaches the rows next to the window.
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.GotoXY(1, row);
    screen.Write("x");
  }
  screen.SetWindow(1, 24, 80, 24);
  screen.GotoXY(1, 1);
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.ClearWindow();
  EXPECT_EQ(screen.RowText(24), Padded(""));
  EXPECT_EQ(screen.RowText(23), Padded("x"));
  EXPECT_EQ(screen.RowText(25), Padded("x"));
}

TEST(ScreenModel, PositionsAreRelativeToTheWindowAndOutsidePositionsAreIgnored) {
  ScreenModel screen;
  screen.SetWindow(11, 3, 20, 5);
  screen.GotoXY(2, 3);
  EXPECT_EQ(screen.WhereX(), 2);
  EXPECT_EQ(screen.WhereY(), 3);
  EXPECT_EQ(screen.CursorColumn(), 12);
  EXPECT_EQ(screen.CursorRow(), 5);
  screen.GotoXY(11, 1);  // one past the right edge
  screen.GotoXY(1, 4);   // one below the bottom
  EXPECT_EQ(screen.WhereX(), 2);
  EXPECT_EQ(screen.WhereY(), 3);
  // A refused window leaves the old one in force, which the unchanged edges 11 and 20 show.
  screen.SetWindow(30, 1, 20, 5);  // inverted: ignored
  EXPECT_EQ(screen.WindowLeft(), 11);
  screen.SetWindow(1, 1, 81, 25);  // off the screen: ignored
  EXPECT_EQ(screen.WindowRight(), 20);
}

TEST(ScreenModel, TextWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  ScreenModel screen;
  screen.GotoXY(1, 2);
  screen.Write("header");
  screen.GotoXY(1, 6);
  screen.Write("footer");
  screen.SetWindow(3, 3, 7, 5);  // 5 columns, 3 lines
  screen.Write("abcdefghijklmnopq");
  // abcde / fghij / klmno, then "pq" wraps below the last line: the window scrolls once.
  EXPECT_EQ(screen.RowText(2), Padded("header"));
  EXPECT_EQ(screen.RowText(3), Padded("  fghij"));
  EXPECT_EQ(screen.RowText(4), Padded("  klmno"));
  EXPECT_EQ(screen.RowText(5), Padded("  pq"));
  EXPECT_EQ(screen.RowText(6), Padded("footer"));
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 3);
}

TEST(ScreenModel, AFullLastLineDoesNotScrollUntilTheNextCharacter) {
  ScreenModel screen;
  screen.SetWindow(1, 25, 80, 25);
  const std::string full(80, 'k');
  screen.Write(full);
  EXPECT_EQ(screen.RowText(25), full);
  // After a full line the cursor waits one past the edge. The wrap, and with it the scroll, comes
  // only with the next character.
  EXPECT_EQ(screen.WhereX(), 81);
  screen.Write("z");
  EXPECT_EQ(screen.RowText(25), Padded("z"));
}

TEST(ScreenModel, NewLineAtTheLastWindowLineScrolls) {
  ScreenModel screen;
  screen.SetWindow(1, 3, 80, 4);
  screen.Write("one");
  // A new line also returns to the first column, so "two" starts at the left edge.
  screen.NewLine();
  screen.Write("two");
  screen.NewLine();
  screen.Write("three");
  EXPECT_EQ(screen.RowText(3), Padded("two"));
  EXPECT_EQ(screen.RowText(4), Padded("three"));
  EXPECT_EQ(screen.RowText(5), Padded(""));
}

TEST(ScreenModel, ControlCharactersMoveTheCursor) {
  ScreenModel screen;
  // The return puts X over a, the backspace puts Y over X, and \a prints nothing. \n moves down
  // but keeps the column, so Z lands in column 2.
  screen.Write("abc\rX");
  screen.Write("\bY\a");
  screen.Write("\nZ");
  EXPECT_EQ(screen.RowText(1), Padded("Ybc"));
  EXPECT_EQ(screen.RowText(2), Padded(" Z"));
}

TEST(ScreenModel, ClearToEndOfLineStopsAtTheWindowEdgeAndKeepsTheCursor) {
  ScreenModel screen;
  screen.Write(std::string(80, '#'));
  screen.SetWindow(1, 1, 40, 1);
  screen.GotoXY(11, 1);
  screen.ClearToEndOfLine();
  EXPECT_EQ(screen.RowText(1), std::string(10, '#') + std::string(30, ' ') + std::string(40, '#'));
  EXPECT_EQ(screen.WhereX(), 11);
}

TEST(ScreenModel, AttributesFollowTheColoursAndTheNormalAttribute) {
  ScreenModel screen(0x07);
  screen.SetForeground(14);
  screen.SetBackground(1);
  // The background is the high half of the attribute and the foreground the low half: 1 and 14
  // give 0x1E.
  EXPECT_EQ(screen.CurrentAttribute(), 0x1E);
  screen.Write("A");
  screen.SetWindow(1, 2, 80, 2);
  screen.ClearWindow();
  screen.NormalAttribute();
  screen.Write("B");
  EXPECT_EQ(screen.Attribute(1, 1), 0x1E);
  EXPECT_EQ(screen.Attribute(2, 2), 0x1E);  // cleared in the colours
  EXPECT_EQ(screen.Attribute(1, 2), 0x07);
  EXPECT_EQ(screen.Attribute(81, 1), 0);
  // Background 9 is cut to its low three bits, which gives 1; with foreground 7 the attribute is
  // 0x17.
  screen.SetBackground(9);  // only 8 backgrounds
  EXPECT_EQ(screen.CurrentAttribute(), 0x17);
}

TEST(ScreenModel, AResizedScreenIsBlankWithTheWholeScreenAsWindow) {
  ScreenModel screen;
  screen.SetWindow(1, 24, 80, 24);
  screen.Write("old");
  screen.Resize({132, 43});
  EXPECT_EQ(screen.Columns(), 132);
  EXPECT_EQ(screen.Rows(), 43);
  EXPECT_EQ(screen.RowText(24), std::string(132, ' '));
  EXPECT_EQ(screen.WindowRight(), 132);
  EXPECT_EQ(screen.WindowBottom(), 43);
  // The last cell is reachable, one past it is not.
  screen.SetWindow(132, 43, 132, 43);
  screen.Write("z");
  EXPECT_EQ(screen.RowText(43).back(), 'z');
  EXPECT_EQ(screen.Attribute(133, 43), 0);
  EXPECT_EQ(screen.RowText(44), "");
  // One column too wide, so the one-cell window set above stays.
  screen.SetWindow(1, 1, 133, 43);
  EXPECT_EQ(screen.WindowLeft(), 132);
  EXPECT_EQ(screen.NonBlankRows(), std::vector<std::string>{std::string(131, ' ') + "z"});
  // Smaller: a full-width line in the last row wraps nothing away.
  screen.Resize({40, 10});
  screen.SetWindow(1, 10, 40, 10);
  screen.Write(std::string(40, 'x'));
  EXPECT_EQ(screen.RowText(10), std::string(40, 'x'));
  // CursorColumn stays on the last column while a wrap is pending, where WhereX would already be
  // one past it.
  EXPECT_EQ(screen.CursorColumn(), 40);
}

// Width and height are limited separately, to 40 to 255 columns and 10 to 255 rows: 39 x 30
// becomes 40 x 30.
TEST(ScreenModel, FittedSizeKeepsWithinTheSmallestAndLargestScreen) {
  const struct {
    ScreenSize terminal;
    ScreenSize fitted;
  } cases[] = {
      {{80, 25}, {80, 25}},  {{132, 43}, {132, 43}}, {{40, 10}, {40, 10}},     {{39, 30}, {40, 30}},
      {{100, 9}, {100, 10}}, {{0, 0}, {40, 10}},     {{300, 300}, {255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.terminal.width) + " x " + std::to_string(c.terminal.height));
    EXPECT_EQ(FittedSize(c.terminal), c.fitted);
  }
}

}  // namespace
}  // namespace platform
