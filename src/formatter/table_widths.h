// Column widths of a table: measured from the buffered rows' first lines, then grown or shrunk
// to the table's width or the line.
#pragma once
#include "config/settings.h"
#include "formatter/table_model.h"

namespace formatter {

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
