// Tables as fixed-width text: the table, row, cell and HR procedures, the table attribute
// procedures, and when the buffered rows are written.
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
}  // namespace formatter
