#include "formatter/table_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace formatter {
namespace {

// Builds a buffered table: each row lists the first-line lengths of its cells (-1: no cell),
// `fixedWidths` gives a cell WIDTH to the first columns.
struct WidthCase {
  const char* name;
  int tableWidth;
  bool layoutReady;
  int indent;
  std::vector<int> fixedWidths;
  std::vector<std::vector<int>> rows;
  std::vector<int> expected;  ///< empty: the widths are not computed
};

void RunWidthCase(const WidthCase& c) {
  SCOPED_TRACE(c.name);
  config::Settings settings;
  auto table = NewTable(nullptr, settings, "");
  table->width = static_cast<std::int16_t>(c.tableWidth);
  table->layoutReady = c.layoutReady;
  for (const auto& lengths : c.rows) {
    table->currentRow = NewRow(*table);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      ASSERT_TRUE(SelectColumn(*table, n, settings));
      if (i < c.fixedWidths.size() && !table->currentColumn->fixed) {
        table->currentColumn->width = static_cast<std::int16_t>(c.fixedWidths[i]);
        table->currentColumn->fixed = true;
      }
      if (lengths[i] < 0) {
        table->currentRow->cells[i].reset();
        continue;
      }
      // Lines arrive padded to the column width; the padding must not count.
      AddCellText(*table, std::string(lengths[i], 'x') + "   ", 0);
    }
  }
  ComputeColumnWidths(*table, settings, c.indent);
  std::vector<int> widths;
  if (table->widthsDone) {
    for (int i = 1; i <= table->columnCount; ++i) widths.push_back(table->Column(i)->width);
  }
  EXPECT_EQ(widths, c.expected);
}

TEST(TableLayout, ComputeColumnWidths) {
  const std::vector<int> thirty(30, 1);
  const WidthCase cases[] = {
      // Fills LINE_WIDTH - 1 from the widest first lines, extra handed out from the left.
      {"no width", 0, true, 0, {}, {{4, 5}, {5, 2}}, {39, 38}},
      {"indented", 0, true, 4, {}, {{4, 5}}, {36, 37}},
      {"empty cells take 8", 0, true, 0, {}, {{0, -1}}, {39, 38}},
      // A table WIDTH: columns start from 8 and share the width.
      {"width 40", 40, true, 0, {}, {{30, 2}}, {19, 19}},
      {"width beyond the line", 120, true, 0, {}, {{30, 2}}, {39, 38}},
      {"fixed column keeps its width", 0, true, 0, {20}, {{3, 3}}, {20, 57}},
      {"all fixed", 0, true, 0, {10, 12}, {{3, 3}}, {10, 12}},
      // Narrowing takes from the widest columns first.
      {"shrink", 0, true, 0, {}, {{40, 40, 10}}, {33, 33, 10}},
      {"shrink one wide", 0, true, 0, {}, {{70, 20, 5}}, {53, 18, 5}},
      {"fixed too wide resets to 3", 0, true, 0, {50, 50}, {{1, 1, 1}}, {3, 3, 3}},
      {"thirty narrow columns", 0, true, 0, {}, {thirty}, std::vector<int>(30, 2)},
      {"waits for ten rows", 0, false, 0, {}, {{4}, {4}, {4}}, {}},
      {"ten rows are enough", 0, false, 0, {}, std::vector<std::vector<int>>(10, {4, 4}), {39, 38}},
  };
  for (const WidthCase& c : cases) RunWidthCase(c);
}

}  // namespace
}  // namespace formatter
