#include "formatter/table_rules.h"

#include <algorithm>

#include "formatter/line_builder.h"

namespace formatter {
namespace {

constexpr char kRuleEnd = static_cast<char>(160);  // a rule's end where no side frame is drawn

// The width of column j of `table` in a rule; a column of no width gives only its junction.
std::size_t RuleWidth(const TableRecord& table, int j) {
  const TableColumn* column = table.Column(j);
  return static_cast<std::size_t>(std::max<int>(column ? column->width : 0, 0));
}

}  // namespace

void BuildRule(const TableRecord* table, int width, std::string& rule) {
  if (table == nullptr) {
    rule.assign(static_cast<std::size_t>(std::max(width, 0)), '-');
    return;
  }
  // Dashes first, then the corners where the columns end.
  std::size_t size = 1;
  for (int j = 1; j <= table->columnCount; ++j) size += RuleWidth(*table, j) + 1;
  rule.assign(size, '-');
  rule[0] = table->frameLeft ? '+' : kRuleEnd;
  std::size_t at = 0;
  for (int j = 1; j <= table->columnCount; ++j) {
    at += RuleWidth(*table, j) + 1;
    rule[at] = j != table->columnCount || table->frameRight ? '+' : kRuleEnd;
  }
}

void HorizontalRule(FormatterRun& run, const TableRecord* table, int width) {
  std::string& rule = run.state.tables.ruleLine;
  BuildRule(table, width, rule);
  rule.push_back(kCarriageReturn);
  run.lines.Append(rule, AppendMode::Plain);
}

}  // namespace formatter
