// Horizontal rules: the rule line over a table's columns, and the dashes of HR.
#pragma once
#include <string>

#include "formatter/formatter_state.h"
#include "formatter/table_model.h"

namespace formatter {

/// The rule line over the columns of `table` into `rule`: "+" at the junctions, "-" over the
/// columns, and at an end without a side frame a non-breaking blank; `width` dashes without a
/// table.
void BuildRule(const TableRecord* table, int width, std::string& rule);

/// BuildRule's line and a line end through the line builder's Append.
void HorizontalRule(FormatterRun& run, const TableRecord* table, int width);

}  // namespace formatter
