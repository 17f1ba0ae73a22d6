#include "formatter/table_widths.h"

#include <algorithm>
#include <array>
#include <span>

namespace formatter {
namespace {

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

// Whether any line of the cell shows more than blanks.
bool HasText(const TableCell& cell) {
  for (std::size_t i = 0; i < cell.lines.size(); ++i) {
    const CellLine& line = cell.lines[i];
    if (static_cast<int>(WithoutOuterBlanks(line.text).size()) > line.invisible) return true;
  }
  return false;
}

// Gives `room` columns of width to `share` in proportion to the widths they have now, each at
// least kNarrowestColumn, the rest of the division to the largest remainders; false (and
// nothing changed) when there is none or the room cannot give each that least width.
bool ShareInProportion(std::span<TableColumn* const> share, int room) {
  const int count = static_cast<int>(share.size());
  if (count == 0 || room < kNarrowestColumn * count) return false;
  std::array<int, kMaxColumns> widths{};
  std::array<bool, kMaxColumns> least{};
  // A column whose share falls below the least width gets it, and the others share the rest.
  for (bool again = true; again;) {
    again = false;
    long asked = 0;
    int left = room;
    int open = 0;
    for (int i = 0; i < count; ++i) {
      if (least[i]) {
        left -= kNarrowestColumn;
      } else {
        asked += std::max<int>(share[i]->width, 0);
        ++open;
      }
    }
    std::array<long, kMaxColumns> remainders{};
    int given = 0;
    for (int i = 0; i < count; ++i) {
      if (least[i]) continue;
      const long part = std::max<int>(share[i]->width, 0);
      const long scaled = asked > 0 ? part * left : left;
      const long whole = scaled / (asked > 0 ? asked : open);
      remainders[i] = scaled % (asked > 0 ? asked : open);
      widths[i] = static_cast<int>(whole);
      given += widths[i];
      if (widths[i] < kNarrowestColumn) {
        least[i] = true;
        widths[i] = kNarrowestColumn;
        again = true;
      }
    }
    if (again) continue;
    for (int extra = left - given; extra > 0; --extra) {
      int best = -1;
      for (int i = 0; i < count; ++i) {
        if (!least[i] && remainders[i] >= 0 && (best < 0 || remainders[i] > remainders[best])) {
          best = i;
        }
      }
      if (best < 0) break;
      widths[best] += 1;
      remainders[best] = -1;
    }
  }
  for (int i = 0; i < count; ++i) {
    share[i]->width = static_cast<std::int16_t>(widths[i]);
  }
  return true;
}

// When the shrinking can take nothing, the fixed columns are wider than the line: they share
// what the open columns leave them, and keep it fixed, so that no later cell WIDTH changes it.
bool ShareFixedWidths(TableRecord& table, int target) {
  std::array<TableColumn*, kMaxColumns> fixed{};
  int fixedCount = 0;
  int openSum = 0;
  for (int i = 1; i <= table.columnCount; ++i) {
    TableColumn* column = table.Column(i);
    if (column == nullptr) continue;
    if (column->fixed) {
      fixed[fixedCount++] = column;
    } else {
      openSum += column->width + 1;
    }
  }
  return ShareInProportion(std::span(fixed).first(static_cast<std::size_t>(fixedCount)),
                           target - openSum - fixedCount);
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
  const bool lenient = settings.lenientHtml;
  // Leniently a column measured without any text takes no width (its separator stays), as
  // long as another column has some; it gets no share of the extra width either. Only once
  // the table has ended: a later row could bring it text.
  std::array<bool, kMaxColumns> empty{};
  if (!AllColumnsFixed(table)) {
    bool anyText = false;
    for (int i = 1; i <= count; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr) continue;
      if (column->fixed) {
        anyText = true;
        continue;
      }
      int widest = 0;
      bool text = false;
      const bool measured =
          column->width <= 0 || column->width == settings.lineWidth - kColumnMargin;
      if (measured) {
        for (int r = 1; r <= table.rowCount; ++r) {
          const TableRow* row = table.Row(r);
          const TableCell* cell = row != nullptr ? row->cells[i - 1] : nullptr;
          if (cell == nullptr || cell->lines.empty()) continue;
          // A COLSPAN cell is laid out over all its columns: it asks nothing of its first.
          if (lenient && cell->openSpan > 1 && OpenSpanLast(table, *row, i) > i) continue;
          widest = std::max(widest, VisibleFirstLine(*cell));
          text = text || HasText(*cell);
        }
      }
      empty[i - 1] = lenient && table.ended && measured && !text;
      anyText = anyText || !empty[i - 1];
      column->width = static_cast<std::int16_t>(widest > 0 ? widest : kUnmeasuredWidth);
    }
    // A COLSPAN cell with text over columns that are all empty keeps its first one.
    for (int r = 1; r <= table.rowCount && anyText; ++r) {
      const TableRow* row = table.Row(r);
      for (int i = 1; row != nullptr && i <= count; ++i) {
        const TableCell* cell = row->cells[i - 1];
        if (cell == nullptr || cell->openSpan < 2 || !HasText(*cell)) continue;
        const int last = OpenSpanLast(table, *row, i);
        if (std::all_of(empty.begin() + i - 1, empty.begin() + last, [](bool e) { return e; })) {
          empty[i - 1] = false;
        }
      }
    }
    for (int i = 1; i <= count; ++i) {
      if (!anyText) {
        empty[i - 1] = false;
      } else if (empty[i - 1]) {
        table.Column(i)->width = 0;
      }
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
    open += column != nullptr && !column->fixed && !empty[i - 1];
  }
  if (sum < target && open > 0) {
    const int each = (target - sum) / open;
    int extra = (target - sum) % open;
    for (int i = 1; i <= count; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed || empty[i - 1]) continue;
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
    if (!took && settings.lenientHtml && ShareFixedWidths(table, target)) break;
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
