#include "formatter/table_layout.h"

#include <algorithm>

namespace formatter {
namespace {

int VisibleFirstLine(const TableCell& cell) {
  const CellLine& first = cell.lines.front();
  const auto last = first.text.find_last_not_of(' ');
  const int length = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  return length - first.invisible;
}

}  // namespace

bool AllColumnsFixed(TableRecord& table) {
  int sum = 0;
  for (int i = 1; i <= table.columnCount; ++i) {
    const TableColumn* column = table.Column(i);
    if (column == nullptr) continue;
    if (!column->fixed) return false;
    sum += column->width + 1;
  }
  if (table.width == 0) table.width = static_cast<std::int16_t>(1 + sum);
  return true;
}

int SumColumnWidths(const TableRecord& table) {
  int sum = 0;
  for (int i = 1; i <= table.columnCount; ++i) {
    if (const TableColumn* column = table.Column(i)) sum += column->width + 1;
  }
  return sum == 0 ? 1 : sum;
}

void ComputeColumnWidths(TableRecord& table, const config::Settings& settings, int indentWidth) {
  if (table.rowCount == 0 || table.widthsDone) return;
  if (!table.layoutReady && table.rowCount < kMaxBufferedRows) return;
  const int count = table.columnCount;
  if (!AllColumnsFixed(table)) {
    for (int i = 1; i <= count; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed) continue;
      int widest = 0;
      if (column->width <= 0 || column->width == settings.lineWidth - 2) {
        for (int r = 1; r <= table.rowCount; ++r) {
          const TableRow* row = table.Row(r);
          const TableCell* cell = row != nullptr ? row->cells[i - 1].get() : nullptr;
          if (cell != nullptr && !cell->lines.empty()) {
            widest = std::max(widest, VisibleFirstLine(*cell));
          }
        }
      }
      column->width = static_cast<std::int16_t>(widest > 0 ? widest : 8);
    }
  }
  // The first character of every row line (a frame or a blank) takes a column as well.
  const int available = settings.lineWidth - indentWidth - 1;
  if (table.width == 0 || table.width >= available) {
    table.width = static_cast<std::int16_t>(available);
  }
  const int target = std::max<int>(std::min<int>(table.width, available), 3 * count);
  int sum = SumColumnWidths(table);
  while (sum < target) {
    bool grew = false;
    for (int i = 1; i <= count && sum < target; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed) continue;
      column->width += 1;
      sum += 1;
      grew = true;
    }
    if (!grew) break;
  }
  while (sum > target) {
    bool took = false;
    const int threshold = table.width / (count + 1);
    for (int i = 1; i <= count && sum > target; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed || column->width < threshold) continue;
      if (column->width > 2) {
        column->width -= 1;
        sum -= 1;
        took = true;
      } else {
        column->fixed = true;
      }
    }
    if (!took) {
      for (int i = 1; i <= count; ++i) {
        if (TableColumn* column = table.Column(i)) {
          column->width = 3;
          column->fixed = false;
        }
      }
    }
    sum = SumColumnWidths(table);
  }
  table.widthsDone = true;
}

}  // namespace formatter
