// The lines of a table row: each pass over the row takes the next piece of every cell's text
// and composes one line of fields and separators, which goes out through the line builder.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formatter/formatter_state.h"
#include "formatter/table_model.h"

namespace formatter {

/// A row line past this many bytes goes out as soon as it holds text, and the pass over the
/// row goes on in a line of its own: a very wide row is written as several lines.
inline constexpr std::size_t kWideRowLine = 200;

/// A piece of cell text as it goes into a row line: `lead` blanks, `text`, then blanks up to
/// `field` bytes (the text is cut there).
struct CellPiece {
  std::string_view text;  ///< into the cell's lines: valid until the cell gets another line
  std::size_t lead = 0;
  std::size_t field = 0;
  std::int16_t invisible = 0;  ///< bytes of `text` that take no column
};

/// The next piece of the current cell's text, wrapped and aligned to the column width.
CellPiece TakeCellPiece(FormatterRun& run, TableRecord& table);

/// "|" or a blank after the current column: a column rule unless the current cell is joined
/// to the next, the right frame after the last column.
char ColumnSeparator(const TableRecord& table);

/// What the lines of a row take from its table: the columns and the width of an empty field.
struct RowLayout {
  int count = 0;
  std::array<TableColumn*, kMaxColumns> columns{};
  std::array<std::size_t, kMaxColumns> blanks{};
  char frameLeft = ' ';
};
RowLayout LayOutRow(const TableRecord& table);

/// Where a pass over the row stands between the lines it composes.
struct RowPass {
  int column = 1;        ///< the next column; 1 when a new pass starts
  bool more = false;     ///< a cell has given a piece in this pass
  bool holding = false;  ///< `held` is the piece of `column`, taken but not yet placed
  CellPiece held;
  int remaining = 0;                 ///< cells with lines still to write
  TableColumn* lastTaken = nullptr;  ///< the column of the last piece taken
};

/// A row line composed in a buffer that its caller gives, which only grows.
class RowLine {
 public:
  explicit RowLine(std::string& buffer) : buffer_(buffer) {}
  std::size_t size() const { return size_; }
  std::string_view text() const { return {buffer_.data(), size_}; }
  void clear() { size_ = 0; }
  /// An empty field of `blanks` and the separator after it.
  void AddField(std::size_t blanks, char separator);
  /// The piece's alignment blanks, its text, blanks up to its field and the separator.
  void AddPiece(const CellPiece& piece, char separator);

 private:
  char* Room(std::size_t n);
  std::string& buffer_;
  std::size_t size_ = 0;
};

/// Composes the next line of the current row of `table` into `line`, with its invisible byte
/// count, going on where `pass` stands. True when the line ends the pass over the row; false
/// when it goes out early (past kWideRowLine, or before a piece would pass 255 bytes) and the
/// pass goes on in the next line.
bool ComposeRowLine(FormatterRun& run, TableRecord& table, const RowLayout& layout, RowPass& pass,
                    RowLine& line, std::int16_t& invisible);

/// Writes the current row of `table` as lines, as many as its tallest cell needs.
void EmitRowLines(FormatterRun& run, TableRecord& table);

/// Writes the held link and anchor lines whose markers stand in `text`, or all of them.
void ReleaseHeldLines(FormatterRun& run, std::string_view text, bool all);

}  // namespace formatter
