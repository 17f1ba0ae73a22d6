#include "formatter/table_widths.h"

#include <algorithm>

namespace formatter {
namespace {

constexpr int kUnmeasuredWidth = 8;    // a column whose cells have no text
constexpr int kNarrowestColumn = 3;    // a table as narrow as this has columns of this width
constexpr int kFixedWhenShrunkTo = 2;  // a column shrunk to this width is fixed

int VisibleFirstLine(const TableCell& cell) {
  const CellLine& first = cell.lines.front();
  if (PaddedInFront(first)) {
    return static_cast<int>(WithoutOuterBlanks(first.text).size()) - first.invisible;
  }
  const std::size_t kept = WithoutTrailingBlanks(first.text).size();
  return static_cast<int>(kept == 0 ? 0 : first.lead + kept) - first.invisible;
}

}  // namespace

bool AllColumnsFixed(TableRecord& table) {
  int sum = 0;
  bool any = false;
  for (int i = 1; i <= table.columnCount; ++i) {
    const TableColumn* column = table.Column(i);
    if (column == nullptr) continue;
    if (!column->fixed) return false;
    sum += column->width + 1;
    any = true;
  }
  if (!any) return false;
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
      if (column->width <= 0 || column->width == settings.lineWidth - kColumnMargin) {
        for (int r = 1; r <= table.rowCount; ++r) {
          const TableRow* row = table.Row(r);
          const TableCell* cell = row != nullptr ? row->cells[i - 1] : nullptr;
          if (cell != nullptr && !cell->lines.empty()) {
            widest = std::max(widest, VisibleFirstLine(*cell));
          }
        }
      }
      column->width = static_cast<std::int16_t>(widest > 0 ? widest : kUnmeasuredWidth);
    }
  }
  // The first character of every row line (a frame or a blank) takes a column as well.
  const int available = settings.lineWidth - indentWidth - 1;
  if (table.width == 0 || table.width >= available) {
    table.width = static_cast<std::int16_t>(available);
  }
  // A nested table's lines, that first character included, must fit its enclosing column.
  const int own = table.parent != nullptr ? table.width - 1 : table.width;
  const int target = std::max<int>(std::min<int>(own, available), kNarrowestColumn * count);
  int sum = SumColumnWidths(table);
  // The extra width goes out one column at a time from the left, round after round: every
  // open column gets as many rounds as fit, the first ones one more.
  int open = 0;
  for (int i = 1; i <= count; ++i) {
    const TableColumn* column = table.Column(i);
    open += column != nullptr && !column->fixed;
  }
  if (sum < target && open > 0) {
    const int each = (target - sum) / open;
    int extra = (target - sum) % open;
    for (int i = 1; i <= count; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed) continue;
      column->width = static_cast<std::int16_t>(column->width + each + (extra > 0 ? 1 : 0));
      extra -= 1;
    }
    sum = target;
  }
  while (sum > target) {
    bool took = false;
    const int threshold = table.width / (count + 1);
    for (int i = 1; i <= count && sum > target; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed || column->width < threshold) continue;
      if (column->width > kFixedWhenShrunkTo) {
        column->width -= 1;
        sum -= 1;
        took = true;
      } else {
        column->fixed = true;
      }
    }
    if (!took) {
      bool any = false;
      for (int i = 1; i <= count; ++i) {
        if (TableColumn* column = table.Column(i)) {
          column->width = kNarrowestColumn;
          column->fixed = false;
          any = true;
        }
      }
      // Without a column the sum stays 1, above a target of 0 or less, and nothing can shrink.
      if (!any) break;
    }
    sum = SumColumnWidths(table);
  }
  table.widthsDone = true;
}

}  // namespace formatter
