// The records that hold a table while it is collected: columns, buffered rows, cells and their
// formatted lines, plus the run-wide table state that lives beside FormatterState.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "support/short_string.h"

namespace formatter {

inline constexpr int kMaxColumns = 30;
inline constexpr int kMaxBufferedRows = 10;
inline constexpr int kMaxTableLevels = 10;

/// Alignment codes of cells and columns; kAlignNone means "use the column's default".
inline constexpr std::uint8_t kAlignNone = 0;
inline constexpr std::uint8_t kAlignLeft = 1;
inline constexpr std::uint8_t kAlignCentre = 2;
inline constexpr std::uint8_t kAlignRight = 3;

struct TableRecord;

/// One formatted line of a cell; `invisible` bytes of `text` take no screen column.
struct CellLine {
  std::string text;
  std::int16_t invisible = 0;
};

struct TableColumn {
  std::optional<CellLine> nameLine;  ///< first text put into the column, trimmed, upper case
  std::int16_t rowSpanLeft = 0;      ///< coming rows still taken by a ROWSPAN from above
  std::int16_t savedWidth = 0;       ///< own width while merged into a COLSPAN
  std::int16_t width = 0;            ///< text columns
  bool fixed = false;                ///< not changed by the width computation
  std::uint8_t defaultAlign = kAlignNone;
};

struct TableCell {
  TableRecord* nestedTable = nullptr;  ///< not owned: a table started inside this cell
  std::deque<CellLine> lines;          ///< front is the next line to write
  std::uint8_t align = kAlignNone;
  bool joinNext = false;  ///< no column rule after this cell (inside a COLSPAN)
};

struct TableRow {
  std::array<std::unique_ptr<TableCell>, kMaxColumns> cells;  ///< slot n-1 is column n
};

struct TableRecord {
  TableRecord() = default;
  TableRecord(const TableRecord&) = delete;
  TableRecord& operator=(const TableRecord&) = delete;

  /// Column n (1-based) or null.
  TableColumn* Column(int n) const {
    return n >= 1 && n <= kMaxColumns ? columns[n - 1].get() : nullptr;
  }
  /// Buffered row n (1-based) or null.
  TableRow* Row(int n) const {
    return n >= 1 && n <= kMaxBufferedRows ? rows[n - 1].get() : nullptr;
  }

  std::array<std::unique_ptr<TableColumn>, kMaxColumns> columns;
  std::array<std::unique_ptr<TableRow>, kMaxBufferedRows> rows;
  TableRecord* parent = nullptr;          ///< not owned: the enclosing table
  TableCell* currentCell = nullptr;       ///< not owned
  TableRow* currentRow = nullptr;         ///< not owned
  TableColumn* currentColumn = nullptr;   ///< not owned
  std::int16_t currentColumnNo = 0;
  bool topRuleDone = false;
  bool frameAbove = false;
  bool frameBelow = false;
  bool frameLeft = false;
  bool frameRight = false;
  bool columnRules = false;
  bool rowRules = false;
  bool rowGap = false;
  bool layoutReady = false;  ///< widths may be computed before ten rows are buffered
  bool widthsDone = false;
  std::int16_t spanCount = 0;  ///< columns of the current COLSPAN the next cell skips
  std::int16_t declaredColumns = 0;
  std::int16_t columnCount = 0;
  std::int16_t rowCount = 0;
  std::int16_t pendingInvisible = 0;
  std::int16_t width = 0;  ///< text columns; 0 while unset
  support::Text pendingText;  ///< text that came while no cell was open
  support::ShortString<3> startColour;
};

/// Run-wide table state; FormatDocument resets it to TableContext{} at its start.
struct TableContext {
  TableContext() = default;
  TableContext(const TableContext&) = delete;
  TableContext& operator=(const TableContext&) = delete;

  std::vector<std::unique_ptr<TableRecord>> openTables;  ///< owner of the open tables, outermost first
  TableRecord* currentTable = nullptr;                    ///< innermost open table, not owned
  std::int16_t tableLevel = 0;
  /// Rows and cells started per level; slot 0 unused, a level above 10 counts in slot 10.
  std::array<std::int16_t, kMaxTableLevels + 1> tableRowCounter{};
  std::array<std::int16_t, kMaxTableLevels + 1> tableCellCounter{};
};

}  // namespace formatter
