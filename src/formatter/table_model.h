// The records that hold a table while it is collected: columns, buffered rows, cells and their
// formatted lines, plus the run-wide table state that lives beside FormatterState.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "formatter/held_lines.h"
#include "support/short_string.h"

namespace formatter {

inline constexpr int kMaxColumns = 30;
inline constexpr int kMaxBufferedRows = 10;
inline constexpr int kMaxTableLevels = 10;
/// A column's width in a table without WIDTH before it is measured: the line less two, the
/// frame's or the blank's column at each side.
inline constexpr int kColumnMargin = 2;
/// The width of a column whose cells give it none.
inline constexpr int kUnmeasuredWidth = 8;
/// Lines of text between rows (after a row's end tag, before the next row or cell) that the
/// row's last cell takes; the lines beyond are dropped, so that stray text cannot be
/// buffered without end.
inline constexpr int kMaxLinesBetweenRows = 1000;

/// Alignment codes of cells and columns; kAlignNone means "use the column's default".
inline constexpr std::uint8_t kAlignNone = 0;
inline constexpr std::uint8_t kAlignLeft = 1;
inline constexpr std::uint8_t kAlignCentre = 2;
inline constexpr std::uint8_t kAlignRight = 3;

struct TableRecord;

/// The first and the last `kStep` bytes of `n` (kStep <= n <= 2 * kStep), both read before
/// either is written, so that the two may overlap and so may source and target.
template <std::size_t kStep>
inline void MoveEnds(char* to, const char* from, std::size_t n) {
  char head[kStep];
  char tail[kStep];
  std::memcpy(head, from, kStep);
  std::memcpy(tail, from + n - kStep, kStep);
  std::memcpy(to, head, kStep);
  std::memcpy(to + n - kStep, tail, kStep);
}

/// memmove of `n` bytes. Cell texts and pieces are mostly shorter than 33 bytes: those are
/// moved inline instead of by a library call.
inline void MoveBytes(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    if (n > 32) {
      std::memmove(to, from, n);
    } else {
      MoveEnds<16>(to, from, n);
    }
  } else if (n >= 8) {
    MoveEnds<8>(to, from, n);
  } else if (n >= 4) {
    MoveEnds<4>(to, from, n);
  } else if (n > 0) {
    const char first = from[0];
    const char middle = from[n / 2];
    const char last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

/// memcpy of `n` bytes that do not overlap, for a row line of blank fields (mostly under
/// a hundred bytes): sixteen bytes a step, the last step ending at the end.
inline void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n <= 32 || n > 256) {
    if (n <= 32) {
      MoveBytes(to, from, n);
    } else {
      std::memcpy(to, from, n);
    }
    return;
  }
  for (std::size_t at = 0; at + 16 < n; at += 16) std::memcpy(to + at, from + at, 16);
  std::memcpy(to + n - 16, from + n - 16, 16);
}

/// One formatted line of a cell as padded to its column: `lead` blanks, `text`, `trail`
/// blanks. The blanks are kept as counts, since a row line puts its own padding around the
/// text anyway. `invisible` bytes of `text` take no screen column.
struct CellLine {
  std::string text;
  std::int16_t invisible = 0;
  std::int16_t lead = 0;
  std::int16_t trail = 0;
  std::uint8_t align = kAlignNone;  ///< the alignment its text was padded for

  /// The bytes of the padded line.
  std::size_t size() const { return static_cast<std::size_t>(lead + trail) + text.size(); }
  /// The padded line as one text.
  std::string Padded() const;
  /// Takes the blanks into `text`.
  void Unfold();
};

/// A centred or right-aligned line was padded in front for the column's width at the time;
/// those blanks are no part of its text once the width changes.
inline bool PaddedInFront(const CellLine& line) {
  return line.align == kAlignCentre || line.align == kAlignRight;
}

struct TableColumn {
  std::optional<CellLine> nameLine;  ///< first text put into the column, trimmed, upper case
  std::int16_t rowSpanLeft = 0;      ///< coming rows still taken by a ROWSPAN from above
  std::int16_t savedWidth = 0;       ///< own width while merged into a COLSPAN
  bool merged = false;               ///< merged into a COLSPAN: `savedWidth` comes back
  std::int16_t width = 0;            ///< text columns
  bool fixed = false;                ///< not changed by the width computation
  std::uint8_t defaultAlign = kAlignNone;
};

/// The lines of a cell, front first. Taken lines keep their buffers for the lines that follow,
/// so a cell used row after row stops allocating.
class CellLines {
 public:
  bool empty() const { return head_ == end_; }
  std::size_t size() const { return end_ - head_; }
  CellLine& front() { return store_[head_]; }
  const CellLine& front() const { return store_[head_]; }
  CellLine& operator[](std::size_t i) { return store_[head_ + i]; }
  const CellLine& operator[](std::size_t i) const { return store_[head_ + i]; }
  /// A new last line; its text goes into the buffer of a line taken before.
  CellLine& emplace_back(std::string_view text = {}, std::int16_t invisible = 0,
                         std::int16_t lead = 0, std::int16_t trail = 0,
                         std::uint8_t align = kAlignNone) {
    if (end_ == store_.size()) store_.emplace_back();
    CellLine& line = store_[end_++];
    if (!text.empty() && text.size() <= line.text.size()) {
      // Into bytes the buffer holds already: no reallocation, no fill (what assign does).
      MoveBytes(line.text.data(), text.data(), text.size());
      line.text.resize(text.size());
    } else {
      line.text.assign(text);
    }
    line.invisible = invisible;
    line.lead = lead;
    line.trail = trail;
    line.align = align;
    return line;
  }
  void pop_front() {
    if (++head_ == end_) head_ = end_ = 0;
  }
  /// pop_front `n` times.
  void pop_front(std::size_t n) {
    head_ += n;
    if (head_ == end_) head_ = end_ = 0;
  }
  void clear() { head_ = end_ = 0; }

 private:
  std::vector<CellLine> store_;
  std::size_t head_ = 0;
  std::size_t end_ = 0;
};

struct TableCell {
  TableRecord* nestedTable = nullptr;  ///< not owned: a table started inside this cell
  CellLines lines;
  std::uint8_t align = kAlignNone;
  bool joinNext = false;  ///< no column rule after this cell (inside a COLSPAN)
  bool blankLineWanted = false;  ///< an empty line goes before the cell's next line
  /// Columns of a COLSPAN given while the widths were open, this cell's own included; the
  /// widths are merged for the row once they are settled (LENIENT_HTML). 0: none.
  std::uint8_t openSpan = 0;
};

struct TableRow {
  TableRow() = default;
  TableRow(const TableRow&) = delete;  // `cells` points into its own `cellSpace`
  TableRow& operator=(const TableRow&) = delete;

  std::array<TableCell*, kMaxColumns> cells{};   ///< slot n-1 is column n; null: no cell
  std::array<TableCell, kMaxColumns> cellSpace;  ///< where cell n-1 lives while it is there
};

/// The rows, cells and columns of a table record and its work texts. A finished table hands
/// them on to the next one, which saves allocating them (and every cell line) again.
struct TableBuffers {
  /// Made when first used: a table nested in a cell seldom buffers more than a row or two.
  std::array<std::unique_ptr<TableRow>, kMaxBufferedRows> rows;
  std::array<TableColumn, kMaxColumns> columns;
  std::string rowLine;        ///< the row line being composed
  std::string wholeLine;      ///< a row line with its indentation
  support::Text pieceText;    ///< the text of the piece being cut
};

struct TableRecord {
  TableRecord() = default;
  TableRecord(const TableRecord&) = delete;
  TableRecord& operator=(const TableRecord&) = delete;

  /// Column n (1-based) or null.
  TableColumn* Column(int n) const { return n >= 1 && n <= kMaxColumns ? columns[n - 1] : nullptr; }
  /// Buffered row n (1-based) or null.
  TableRow* Row(int n) const { return n >= 1 && n <= kMaxBufferedRows ? rows[n - 1] : nullptr; }

  std::array<TableColumn*, kMaxColumns> columns{};  ///< into `buffers`; null: no column
  std::array<TableRow*, kMaxBufferedRows> rows{};   ///< into `buffers`; null: no row
  std::unique_ptr<TableBuffers> buffers;
  TableRecord* parent = nullptr;         ///< not owned: the enclosing table
  TableCell* currentCell = nullptr;      ///< not owned
  TableRow* currentRow = nullptr;        ///< not owned
  TableColumn* currentColumn = nullptr;  ///< not owned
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
  bool ended = false;        ///< the end tag has come: no row follows the buffered ones
  bool widthsDone = false;
  bool widthsMerged = false;   ///< a COLSPAN has saved widths that are to come back
  bool rowSpans = false;       ///< a ROWSPAN was given: rows count down the columns it holds
  std::int16_t spanCount = 0;  ///< columns of the current COLSPAN the next cell skips
  std::int16_t declaredColumns = 0;
  std::int16_t columnCount = 0;
  std::int16_t columnSlots = 0;  ///< no column stands past this slot
  std::int16_t rowCount = 0;
  std::int16_t pendingInvisible = 0;
  bool rowEnded = false;  ///< the current row's end tag has come: text is between rows
  std::int32_t linesBetweenRows = 0;  ///< lines the last cell took since then
  std::int16_t width = 0;     ///< text columns; 0 while unset
  support::Text pendingText;  ///< text that came while no cell was open
  support::ShortString<3> startColour;
};

/// Run-wide table state; every FormatDocument starts with a fresh one.
struct TableContext {
  TableContext() = default;
  TableContext(const TableContext&) = delete;
  TableContext& operator=(const TableContext&) = delete;

  std::vector<std::unique_ptr<TableRecord>>
      openTables;                       ///< owner of the open tables, outermost first
  TableRecord* currentTable = nullptr;  ///< innermost open table, not owned
  std::int16_t tableLevel = 0;
  /// Rows and cells started per level; slot 0 unused, a level above 10 counts in slot 10.
  std::array<std::int16_t, kMaxTableLevels + 1> tableRowCounter{};
  std::array<std::int16_t, kMaxTableLevels + 1> tableCellCounter{};
  HeldLines heldLines;
  std::string ruleLine;  ///< the rule line being built
  /// Pieces cut from cell lines whose rest stays for the next line. Tables nested in narrow
  /// columns wrap the lines of the table inside again at every level, so this is held to a
  /// budget after which the rest is dropped.
  std::uint64_t wrappedPieces = 0;
  /// Buffers of finished tables, for the next tables to take.
  std::vector<std::unique_ptr<TableBuffers>> spareBuffers;
};

/// `text` without its trailing blanks. Row lines end in the blanks of empty fields, so this
/// looks at eight bytes at a time.
std::string_view WithoutTrailingBlanks(std::string_view text);

/// WithoutOuterBlanks of a text that has a blank at one of its ends.
std::string_view WithoutBlanksAtEnds(std::string_view text);

/// `text` without the blanks at either end. Most lines asked are aligned texts, which have
/// none: they are answered inline.
inline std::string_view WithoutOuterBlanks(std::string_view text) {
  if (text.empty() || (text.front() != ' ' && text.back() != ' ')) return text;
  return WithoutBlanksAtEnds(text);
}

/// A new table record; a nested one starts with the width of the enclosing current column.
/// Frame sides and rules come from TABLE_FRAME, TABLE_RULE_COLUMN and TABLE_RULE_ROW. It works
/// in `buffers` when given (left by an earlier table), else in new ones.
std::unique_ptr<TableRecord> NewTable(TableRecord* enclosing, const config::Settings& settings,
                                      std::string_view startColour,
                                      std::unique_ptr<TableBuffers> buffers = nullptr);

/// Counts one more column of `table` and makes it column n with its initial width; null when
/// the count passes the table's COLS (the caller stops with C04).
TableColumn* NewColumn(TableRecord& table, int n, const config::Settings& settings);

/// Makes cell n of `row` an empty one.
inline TableCell* NewCell(TableRow& row, int n, std::uint8_t align) {
  TableCell& cell = row.cellSpace[n - 1];
  cell.nestedTable = nullptr;
  cell.lines.clear();
  cell.align = align;
  cell.joinNext = false;
  cell.blankLineWanted = false;
  cell.openSpan = 0;
  row.cells[n - 1] = &cell;
  return &cell;
}

/// Stores a new empty row as the next buffered one and starts it at column 0; null when ten
/// rows are already buffered.
TableRow* NewRow(TableRecord& table);

/// Column n from NewColumn, put in its slot of `table`; null when NewColumn gives none.
TableColumn* MakeColumn(TableRecord& table, int n, const config::Settings& settings);

/// Makes column n current, creating the column and the current row's cell as needed; a column
/// past the 30th is taken as the 30th, so its text joins that cell. False when a new column
/// passes the table's COLS (the caller stops with C04). Every cell selects its column, so it
/// stays inline.
inline bool SelectColumn(TableRecord& table, int n, const config::Settings& settings) {
  n = n < 1 ? 1 : (n > kMaxColumns ? kMaxColumns : n);
  table.currentColumnNo = static_cast<std::int16_t>(n);
  TableColumn* column = table.columns[n - 1];
  if (column == nullptr && (column = MakeColumn(table, n, settings)) == nullptr) return false;
  table.currentColumn = column;
  table.currentCell = nullptr;
  if (TableRow* row = table.currentRow) {
    TableCell* cell = row->cells[n - 1];
    table.currentCell = cell != nullptr ? cell : NewCell(*row, n, column->defaultAlign);
  }
  return true;
}

/// Appends one finished line to the current cell, or to `pendingText` while no cell is open.
void AddCellText(TableRecord& table, std::string_view line, std::int16_t invisible);
/// AddCellText without a cell, or after pending text: the blanks become bytes of a text.
void AddPendingCellText(TableRecord& table, std::string_view text, std::int16_t invisible,
                        std::size_t lead, std::size_t trail);
/// Names `column` by its first text: trimmed, in upper case.
void NameColumn(TableColumn& column, std::string_view text, std::int16_t invisible);
/// A line into `cell` of `table`, after any pending text.
inline void StoreCellLine(TableRecord& table, TableCell& cell, std::string_view text,
                          std::int16_t invisible, std::size_t lead, std::size_t trail) {
  TableColumn* column = table.currentColumn;
  if (column != nullptr && !column->nameLine && cell.lines.empty()) {
    NameColumn(*column, text, invisible);
  }
  std::uint8_t align = cell.align;
  if (align == kAlignNone && column != nullptr) align = column->defaultAlign;
  if (cell.blankLineWanted) {
    cell.blankLineWanted = false;
    cell.lines.emplace_back();
  }
  cell.lines.emplace_back(text, static_cast<std::int16_t>(table.pendingInvisible + invisible),
                          static_cast<std::int16_t>(lead), static_cast<std::int16_t>(trail), align);
  table.pendingInvisible = 0;
}
/// AddCellText of `lead` blanks, `text` and `trail` blanks. Every line of every cell comes
/// here, so the common case stays inline.
inline void AddCellText(TableRecord& table, std::string_view text, std::int16_t invisible,
                        std::size_t lead, std::size_t trail) {
  TableCell* cell = table.currentCell;
  if (cell != nullptr && table.rowEnded && ++table.linesBetweenRows > kMaxLinesBetweenRows) {
    return;
  }
  if (cell == nullptr || !table.pendingText.empty()) {
    AddPendingCellText(table, text, invisible, lead, trail);
    return;
  }
  StoreCellLine(table, *cell, text, invisible, lead, trail);
}

/// An empty line for the current cell. It is put in only before a next line of the cell, so
/// that a cell neither starts nor ends with one and never has two in a row.
inline void WantBlankCellLine(TableRecord& table) {
  if (table.currentCell != nullptr && !table.currentCell->lines.empty()) {
    table.currentCell->blankLineWanted = true;
  }
}

/// The last column that the COLSPAN cell in column j of `row`, given while the widths were
/// open, is laid out over: the span stops before a column whose cell has lines of its own (a
/// cell past the 30th column lands in the span's last one).
inline int OpenSpanLast(const TableRecord& table, const TableRow& row, int j) {
  const TableCell* cell = row.cells[j - 1];
  const int end = cell != nullptr ? std::min<int>(j + cell->openSpan - 1, table.columnCount) : j;
  int last = j;
  while (last < end && (row.cells[last] == nullptr || row.cells[last]->lines.empty())) ++last;
  return last;
}

/// A link or anchor line that arrives while lines go into a cell: true when the table keeps
/// it, to write it just before the row line that holds its marker (so it never stands pages
/// before the marker); false when it is to be written now.
inline bool HoldRawLine(TableContext& tables, bool cellMode, std::string_view rawLine) {
  if (!cellMode || tables.currentTable == nullptr) return false;
  tables.heldLines.Hold(rawLine);
  return true;
}

/// Code 0 all sides off, 1 all on; 2..7 switch on above, below, left, right, above+below,
/// left+right and leave the other sides as they are.
void SetFrame(TableRecord& table, int code);

/// Releases buffered row n and the cells left in it.
void FreeRow(TableRecord& table, int n);

/// Releases every column with its name line.
void FreeColumns(TableRecord& table);

/// Sets SCREEN_WIDTH_IN_PIXELS (640, 800 or 1024) and the pixels per column for a width in
/// pixels; `current` is the innermost open table (a nested one never raises the assumption).
void ChooseScreenWidth(config::Settings& settings, const TableRecord* current, int pixels);

}  // namespace formatter
