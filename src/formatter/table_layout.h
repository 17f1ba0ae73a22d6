// Tables as fixed-width text: the table, row, cell and HR procedures, the table attribute
// procedures, the column width computation and the writing of buffered rows with rules.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "formatter/formatter_state.h"
#include "formatter/table_model.h"

namespace formatter {

// Element procedures (TABLE, TABLE_ROW, TABLE_CELL, TABLE_HDR, HR).

/// TABLE start; also run by a row or cell start outside any cell in the STANDARD mode.
void StartTable(FormatterRun& run);
/// TABLE end: writes what is buffered, the frame below and (option XT) the width line.
void EndTable(FormatterRun& run);
/// TABLE_ROW start.
void StartTableRow(FormatterRun& run);
/// TABLE_ROW end: with settled widths the row is written at once.
void EndTableRow(FormatterRun& run);
/// TABLE_CELL and TABLE_HDR start; in the ALTERNATE mode it writes the label T1.1.1...
void StartTableCell(FormatterRun& run);
/// HR start: a dashed line as wide as the current column or the indented line.
void StartHorizontalRule(FormatterRun& run);
/// The end of the document: ends every table still open as its end tag would, so that no
/// buffered row is lost.
void CloseOpenTables(FormatterRun& run);

/// A link or anchor line that arrives while lines go into a cell: true when the table keeps
/// it, to write it just before the row line that holds its marker (so it never stands pages
/// before the marker); false when it is to be written now.
bool HoldRawLine(FormatterRun& run, std::string_view text);

// Attribute procedures; each takes the value as scanned (quotes and all).

void TabCols(FormatterRun& run, std::string_view value);   ///< stops with H10
void TabWidth(FormatterRun& run, std::string_view value);  ///< stops with H11
void CelWidth(FormatterRun& run, std::string_view value);  ///< stops with H15
void CelAlign(FormatterRun& run, std::string_view value);
void CelTitle(FormatterRun& run, std::string_view value);
void TabBorder(FormatterRun& run, std::string_view value);
void CelColsp(FormatterRun& run, std::string_view value);  ///< stops with H13
void CelRowsp(FormatterRun& run, std::string_view value);  ///< stops with H12
void TabRules(FormatterRun& run, std::string_view value);
void TabFrame(FormatterRun& run, std::string_view value);

// Layout and rendering.

/// Starts the next row of the current table, writing the buffered rows first when it can.
void StartRow(FormatterRun& run);
/// Writes the buffered rows of the current table once the widths are settled: to the
/// output, or into the enclosing cell for a nested table.
void FlushTableRows(FormatterRun& run);
/// Writes the current row of `table` as lines, as many as its tallest cell needs.
void EmitRowLines(FormatterRun& run, TableRecord& table);
/// EmitRowLines with every line built field by field, as the lines of a row with joined
/// cells are; the same lines (the tests hold the two together).
void EmitRowLinesByField(FormatterRun& run, TableRecord& table);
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
/// "|" or a blank after the current column.
char ColumnSeparator(const TableRecord& table);
/// The rule line over the columns of `table` into `rule`: "+" at the junctions, "-" over the
/// columns, and at an end without a side frame a non-breaking blank; `width` dashes without a
/// table.
void BuildRule(const TableRecord* table, int width, std::string& rule);
/// BuildRule's line and a line end through AppendText.
void HorizontalRule(FormatterRun& run, const TableRecord* table, int width);

/// True when every column is fixed; then an unset table width becomes 1 + the sum of
/// (width + 1). A table without columns is not all fixed.
bool AllColumnsFixed(TableRecord& table);

/// The sum of (width + 1) over the columns; 1 when that is 0.
int SumColumnWidths(const TableRecord& table);

/// Settles the column widths from the buffered rows (widest first line), then grows or
/// shrinks them to LINE_WIDTH - indentWidth - 1 or the table width; a no-op before ten rows
/// are buffered unless `layoutReady` is set.
void ComputeColumnWidths(TableRecord& table, const config::Settings& settings, int indentWidth);

}  // namespace formatter
