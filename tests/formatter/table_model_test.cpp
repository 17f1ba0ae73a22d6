/*
 * Exercises the table model against expected column widths, cell lines, row limits, frame flags
 * and screen widths, and its low-level string helpers against plain library calls. The row tests
 * share a fixture holding default settings and one outer table. They make a row current, select a
 * column in it, then add text, which lands in the selected cell or, when there is no cell, in
 * pending text that leads the next cell line. The later tests build their own tables or work on
 * bare strings.
 */
#include "formatter/table_model.h"

#include <gtest/gtest.h>

#include <cstring>

namespace formatter {
namespace {

struct TableModelRows : ::testing::Test {
  config::Settings settings;
  // Members are initialised in declaration order, and this initialiser reads settings, so settings
  // must stay declared above it.
  std::unique_ptr<TableRecord> table = NewTable(nullptr, settings, "");

  // Needs a current row, because selecting the column is what gives the text its cell. A failed
  // assertion returns from this helper only; the calling test carries on.
  void Cell(int column, std::string_view text) {
    ASSERT_TRUE(SelectColumn(*table, column, settings));
    AddCellText(*table, text, 0);
  }
};

TEST_F(TableModelRows, NewColumnsStartFromTheLineWidthLessFixedColumns) {
  table->currentRow = NewRow(*table);
  ASSERT_TRUE(SelectColumn(*table, 1, settings));
  EXPECT_EQ(table->Column(1)->width, 78);
  table->Column(1)->width = 20;
  table->Column(1)->fixed = true;
  ASSERT_TRUE(SelectColumn(*table, 2, settings));
  // The fixed 20 and one more position come off the 78 that a lone column gets: 78 - 20 - 1 = 57.
  EXPECT_EQ(table->Column(2)->width, 57);
  EXPECT_EQ(table->columnCount, 2);

  auto nested = NewTable(table.get(), settings, "");
  // A nested table is as wide as the parent's current column, and its own first column again loses
  // two: 57 - 2 = 55.
  EXPECT_EQ(nested->width, 57);
  nested->currentRow = NewRow(*nested);
  ASSERT_TRUE(SelectColumn(*nested, 1, settings));
  EXPECT_EQ(nested->Column(1)->width, 55);
}

TEST_F(TableModelRows, DeclaredColumnsRefuseOneMore) {
  table->declaredColumns = 2;
  table->currentRow = NewRow(*table);
  EXPECT_TRUE(SelectColumn(*table, 1, settings));
  EXPECT_TRUE(SelectColumn(*table, 2, settings));
  // A declared count is a hard limit, unlike the undeclared case below, where selection beyond the
  // maximum succeeds and stays on the last column.
  EXPECT_FALSE(SelectColumn(*table, 3, settings));
}

TEST_F(TableModelRows, ThirtyColumnsAndACellBeyondJoinsTheLast) {
  table->currentRow = NewRow(*table);
  for (int n = 1; n <= kMaxColumns; ++n) Cell(n, "c");
  Cell(31, "extra");
  EXPECT_EQ(table->columnCount, kMaxColumns);
  EXPECT_EQ(table->currentColumnNo, kMaxColumns);
  const TableCell& last = *table->currentRow->cells[kMaxColumns - 1];
  ASSERT_EQ(last.lines.size(), 2u);
  EXPECT_EQ(last.lines[1].text, "extra");
}

TEST_F(TableModelRows, PendingTextLeadsTheFirstCellLineAndNamesTheColumn) {
  // No cell exists yet, so both calls go to the pending text. The carriage return leaves no trace
  // in the joined line.
  AddCellText(*table, "\r", 0);
  AddCellText(*table, "Before   ", 2);
  table->currentRow = NewRow(*table);
  Cell(1, "Name ");
  Cell(1, "second");
  const TableCell& cell = *table->currentCell;
  ASSERT_EQ(cell.lines.size(), 2u);
  // The pending text loses its trailing blanks before joining, while the cell's own trailing blank
  // stays: "Before   " and "Name " give "BeforeName ". The invisible count of 2 moves along with
  // the text, and the pending state is reset.
  EXPECT_EQ(cell.lines[0].text, "BeforeName ");
  EXPECT_EQ(cell.lines[0].invisible, 2);
  EXPECT_TRUE(table->pendingText.empty());
  EXPECT_EQ(table->pendingInvisible, 0);
  ASSERT_TRUE(table->Column(1)->nameLine.has_value());
  // The column name is the first cell line in upper case without its trailing blank. Neither the
  // second line nor a later row replaces it.
  EXPECT_EQ(table->Column(1)->nameLine->text, "BEFORENAME");

  table->currentRow = NewRow(*table);
  Cell(1, "Other");
  EXPECT_EQ(table->Column(1)->nameLine->text, "BEFORENAME");
}

TEST_F(TableModelRows, BlankCountsStandForThePadding) {
  table->currentRow = NewRow(*table);
  ASSERT_TRUE(SelectColumn(*table, 1, settings));
  AddCellText(*table, "ab", 0, 2, 3);
  CellLine& line = table->currentCell->lines.front();
  EXPECT_EQ(line.text, "ab");
  // The padding is held as counts beside the text, so the size is 2 + 2 + 3 = 7 although only "ab"
  // is stored. Unfold turns the counts into real blanks and must zero them, or the padding would
  // count twice.
  EXPECT_EQ(line.size(), 7u);
  EXPECT_EQ(line.Padded(), "  ab   ");
  EXPECT_EQ(table->Column(1)->nameLine->text, "AB");
  line.Unfold();
  EXPECT_EQ(line.text, "  ab   ");
  EXPECT_EQ(line.lead + line.trail, 0);

  // Without a cell the blanks become text of the pending text, which leads the next line.
  table->currentCell = nullptr;
  AddCellText(*table, "x", 1, 1, 2);
  EXPECT_EQ(table->pendingText.str(), " x  ");
  ASSERT_TRUE(SelectColumn(*table, 1, settings));
  AddCellText(*table, "y", 0, 0, 1);
  // Column 1 still has its first line, so the joined text becomes the second. Pending " x  " keeps
  // its leading blank but drops the trailing two, then "y" and its one counted blank follow,
  // giving " xy ".
  const CellLine& joined = table->currentCell->lines[1];
  EXPECT_EQ(joined.Padded(), " xy ");
  EXPECT_EQ(joined.invisible, 1);
  EXPECT_TRUE(table->pendingText.empty());
}

TEST_F(TableModelRows, ElevenRowsDoNotFitTheBuffer) {
  for (int r = 1; r <= kMaxBufferedRows; ++r) ASSERT_NE(NewRow(*table), nullptr);
  EXPECT_EQ(NewRow(*table), nullptr);
  EXPECT_EQ(table->rowCount, kMaxBufferedRows);
  // Freeing a row leaves a gap: row 3 reads as null while row 4 keeps its number.
  FreeRow(*table, 3);
  EXPECT_EQ(table->Row(3), nullptr);
  EXPECT_NE(table->Row(4), nullptr);
}

TEST(TableModel, SetFrameCodes) {
  struct Case {
    std::vector<int> codes;
    bool above, below, left, right;
  };
  // Codes act in sequence on the same table. Code 2 alone sets only the top, so the sides after 7
  // and 2 show that it adds to earlier flags, whereas 0 after 1 clears all four. Code 9 sets
  // nothing.
  const Case cases[] = {
      {{1}, true, true, true, true},     {{1, 0}, false, false, false, false},
      {{2}, true, false, false, false},  {{3}, false, true, false, false},
      {{4, 6}, true, true, true, false}, {{5}, false, false, false, true},
      {{7, 2}, true, false, true, true}, {{9}, false, false, false, false},
  };
  config::Settings settings;
  for (const Case& c : cases) {
    auto table = NewTable(nullptr, settings, "");
    std::string trace;
    for (int code : c.codes) {
      SetFrame(*table, code);
      trace += std::to_string(code) + " ";
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(table->frameAbove, c.above);
    EXPECT_EQ(table->frameBelow, c.below);
    EXPECT_EQ(table->frameLeft, c.left);
    EXPECT_EQ(table->frameRight, c.right);
  }
}

TEST(TableModel, NewTableTakesFramesAndRulesFromTheSettings) {
  config::Settings settings;
  settings.tableFrame = config::FrameMode::Always;
  settings.tableRuleColumn = config::FrameMode::Always;
  settings.tableRuleRow = config::FrameMode::EmptyLine;
  // The hex escape ends at W, which is no hex digit, so the string has four characters. The start
  // colour keeps the first three and drops the X.
  auto table = NewTable(nullptr, settings, "\x10WQX");
  EXPECT_TRUE(table->frameAbove && table->frameBelow && table->frameLeft && table->frameRight);
  EXPECT_TRUE(table->columnRules);
  EXPECT_FALSE(table->rowRules);
  // The empty-line mode separates rows by a gap instead of a rule; the Always mode further down
  // gives the reverse.
  EXPECT_TRUE(table->rowGap);
  EXPECT_EQ(table->startColour.str(), "\x10WQ");

  settings.tableFrame = config::FrameMode::Html;
  settings.tableRuleColumn = config::FrameMode::Html;
  settings.tableRuleRow = config::FrameMode::Always;
  table = NewTable(nullptr, settings, "");
  EXPECT_FALSE(table->frameAbove || table->frameBelow || table->frameLeft || table->frameRight);
  EXPECT_FALSE(table->columnRules);
  EXPECT_TRUE(table->rowRules);
  EXPECT_FALSE(table->rowGap);
}

TEST(TableModel, ChooseScreenWidth) {
  struct Case {
    int before, pixels;
    bool nested;
    int after, perColumn;
  };
  // From 640, a wider table moves to 800 or 1024, with 800 itself still fitting 800 and 1024 as
  // the ceiling. The earlier width matters too: 900 starting from 1024 ends at 640. A nested table
  // changes nothing, so 700 leaves 640 and 8 in place.
  const Case cases[] = {
      {640, 700, false, 800, 10},   {640, 800, false, 800, 10}, {640, 801, false, 1024, 12},
      {640, 5000, false, 1024, 12}, {640, 300, false, 640, 8},  {1024, 900, false, 640, 8},
      {640, 700, true, 640, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.pixels));
    config::Settings settings;
    settings.screenWidthInPixels = static_cast<std::int16_t>(c.before);
    auto outer = NewTable(nullptr, settings, "");
    auto inner = NewTable(outer.get(), settings, "");
    ChooseScreenWidth(settings, c.nested ? inner.get() : outer.get(), c.pixels);
    EXPECT_EQ(settings.screenWidthInPixels, c.after);
    EXPECT_EQ(settings.pixelsPerColumn, c.perColumn);
  }
  config::Settings settings;
  // A null table is handled like an outer one.
  ChooseScreenWidth(settings, nullptr, 700);
  EXPECT_EQ(settings.screenWidthInPixels, 800);
}

TEST(TableModel, BlankStrippersAgreeWithAPlainScan) {
  // The strippers look at eight bytes at a time; lengths around those steps, blanks at both
  // ends and inside, all blanks and none.
  for (std::size_t length = 0; length <= 19; ++length) {
    for (std::size_t lead = 0; lead <= length; ++lead) {
      // The bound includes lead + trail == length, which makes the text all blanks.
      for (std::size_t trail = 0; lead + trail <= length; ++trail) {
        std::string text(length, 'x');
        for (std::size_t i = 0; i < lead; ++i) text[i] = ' ';
        for (std::size_t i = 0; i < trail; ++i) text[length - 1 - i] = ' ';
        // At least three middle characters are needed so that the blank has an x on both sides:
        // length 5 with one blank at each end gives " x x ".
        if (length - lead - trail > 2) text[lead + 1] = ' ';  // a blank inside stays
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        const std::size_t last = text.find_last_not_of(' ');
        const std::string trimmed = last == std::string::npos ? "" : text.substr(0, last + 1);
        const std::size_t first = trimmed.find_first_not_of(' ');
        // The check is needed because substr throws when its start is npos, which happens for
        // empty or all-blank text.
        const std::string outer = first == std::string::npos ? "" : trimmed.substr(first);
        EXPECT_EQ(WithoutTrailingBlanks(text), trimmed);
        EXPECT_EQ(WithoutOuterBlanks(text), outer);
      }
    }
  }
}

TEST(TableModel, ByteMovesAgreeWithTheLibrary) {
  // Every length around the inline steps, into a separate buffer and overlapping either way.
  std::string source(96, ' ');
  // Bytes repeat only after 50 positions, more than the largest shift of 17, so a byte taken from
  // the wrong place shows up.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 50);
  for (std::size_t n = 0; n <= 40; ++n) {
    for (int shift = -17; shift <= 17; ++shift) {
      SCOPED_TRACE(testing::Message() << n << " bytes moved by " << shift);
      std::string expected = source;
      std::string moved = source;
      // Starting at 24 keeps every move inside the 96 bytes: destinations begin between 7 and 41,
      // and 41 + 40 = 81.
      const std::size_t from = 24;
      const auto to = static_cast<std::size_t>(static_cast<int>(from) + shift);
      std::memmove(expected.data() + to, expected.data() + from, n);
      MoveBytes(moved.data() + to, moved.data() + from, n);
      // Comparing the whole buffer also catches writes outside the moved range.
      EXPECT_EQ(moved, expected);
    }
  }
  // CopyBytes into a separate buffer, around its sixteen-byte steps and its limits.
  const std::string longer(300, 'x');
  std::string text = longer;
  // The pattern runs from a to w and never contains the filler x, so copied and untouched bytes
  // can be told apart.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
  for (std::size_t n = 0; n <= 300; ++n) {
    SCOPED_TRACE(testing::Message() << n << " bytes copied");
    std::string copied = longer;
    CopyBytes(copied.data() + 1, text.data(), std::min<std::size_t>(n, 299));
    const std::size_t kept = std::min<std::size_t>(n, 299);
    // The copy starts at offset 1, leaving room for 299 bytes. The x in front and the remaining
    // filler prove that nothing outside the range was written; for n = 16, 283 filler bytes must
    // survive.
    EXPECT_EQ(copied, "x" + text.substr(0, kept) + longer.substr(0, 299 - kept));
  }
}

}  // namespace
}  // namespace formatter
