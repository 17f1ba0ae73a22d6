#include "formatter/table_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formatter/formatted_text.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "formatter/row_composer.h"
#include "formatter/table_rules.h"
#include "formatter/table_widths.h"
#include "formatter/tag_strings.h"
#include "formatter/text_helpers.h"
#include "support/program_exit.h"
#include "support/runtime.h"
#include "support/text_utils.h"

namespace formatter {
namespace {

constexpr int kLeastCellPixels = 10;  // a cell WIDTH of this many pixels or fewer changes nothing

// Big numbers stop at the 16-bit maximum instead of wrapping.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    value = std::min(value * 10 + (c - '0'), int{std::numeric_limits<std::int16_t>::max()});
  }
  return value;
}

// Counters of levels deeper than the tenth share the tenth's slot.
int LevelSlot(int level) { return std::clamp(level, 0, kMaxTableLevels); }

bool Standard(const FormatterRun& run) {
  return run.context.settings.tableMode == config::TableMode::Standard;
}

TableRecord* Current(FormatterRun& run) { return run.state.tables.currentTable; }

// Tables nested past the tenth level are no tables of their own: their rows and cells go on
// as lines of the tenth level's cell. Every level re-cuts the framed lines of the ones inside
// it, so each one more could double the output.
bool PastDeepestLevel(const FormatterRun& run) {
  return Standard(run) && run.state.tables.tableLevel > kMaxTableLevels;
}

[[noreturn]] void Stop(FormatterRun& run, std::string_view id, std::string_view value) {
  run.context.runtime.FatalStop(Message(run, id, value));
  throw support::ProgramExit{1};  // the compiler cannot see through the virtual call
}

void Select(FormatterRun& run, TableRecord& table, int n) {
  if (!SelectColumn(table, n, run.context.settings)) Stop(run, "C04", "");
}

// The common start of the attribute procedures: the unquoted value, or nothing when it is
// empty or no table is open.
std::optional<std::string_view> TableValue(FormatterRun& run, std::string_view value) {
  if (Current(run) == nullptr || PastDeepestLevel(run)) return std::nullopt;
  const std::string_view unquoted = UnquotedView(value);
  if (unquoted.empty()) return std::nullopt;
  return unquoted;
}

// Whether `value` is `keyword` (up to eight upper-case letters) in any case; every cell with
// ALIGN asks. Clearing bit 5 makes a small letter a capital and makes no other byte one.
bool IsKeyword(std::string_view value, std::string_view keyword) {
  if (value.size() != keyword.size() || keyword.size() > 8) return false;
  std::uint64_t folded = 0;
  std::uint64_t wanted = 0;
  std::memcpy(&folded, value.data(), keyword.size());
  std::memcpy(&wanted, keyword.data(), keyword.size());
  return (folded & 0xDFDFDFDFDFDFDFDF) == wanted;
}

std::string_view WithoutPercent(std::string_view value) {
  return value.ends_with('%') ? value.substr(0, value.size() - 1) : value;
}

bool Lenient(const FormatterRun& run) { return run.context.settings.lenientHtml; }

enum class LengthUnit : std::uint8_t { Pixels, Percent, Columns };

struct Length {
  int number = 0;
  LengthUnit unit = LengthUnit::Pixels;
};

bool StartsWithFolded(std::string_view text, std::string_view lower) {
  if (text.size() < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if ((text[i] | 0x20) != lower[i]) return false;
  }
  return true;
}

// A size as browsers read it (LENIENT_HTML): the leading digits, a fraction dropped, then the
// unit; an em, ex or ch counts as one column, any other unit as a pixel. None without a
// leading digit.
std::optional<Length> LeadingLength(std::string_view value) {
  std::size_t i = value.find_first_not_of(' ');
  if (i == std::string_view::npos || !support::IsDigit(value[i])) return std::nullopt;
  const std::size_t start = i;
  while (i < value.size() && support::IsDigit(value[i])) ++i;
  Length length{Number(value.substr(start, i - start))};
  if (i < value.size() && value[i] == '.') {
    ++i;
    while (i < value.size() && support::IsDigit(value[i])) ++i;
  }
  while (i < value.size() && value[i] == ' ') ++i;
  const std::string_view unit = value.substr(i);
  if (unit.starts_with('%')) {
    length.unit = LengthUnit::Percent;
  } else if (StartsWithFolded(unit, "em") || StartsWithFolded(unit, "ex") ||
             StartsWithFolded(unit, "ch")) {
    length.unit = LengthUnit::Columns;
  }
  return length;
}

// A WIDTH value: pixels or a percentage, else the fatal stop `id`; with LENIENT_HTML the
// leading number with its unit.
std::optional<Length> WidthValue(FormatterRun& run, std::string_view value, std::string_view id) {
  if (Lenient(run)) return LeadingLength(value);
  if (support::IsNumber(value)) return Length{Number(value)};
  if (value.ends_with('%') && support::IsNumber(WithoutPercent(value))) {
    return Length{Number(WithoutPercent(value)), LengthUnit::Percent};
  }
  Stop(run, id, WithoutPercent(value));
}

// A COLSPAN or ROWSPAN with LENIENT_HTML: the leading number within 1..`most`; none without
// a leading digit.
std::optional<int> LenientSpan(std::string_view value, int most) {
  const std::optional<Length> length = LeadingLength(value);
  if (!length) return std::nullopt;
  return std::clamp(length->number, 1, most);
}

// The columns that may be there.
std::span<TableColumn* const> UsedColumns(const TableRecord& table) {
  return std::span(table.columns).first(static_cast<std::size_t>(table.columnSlots));
}

void RestoreMergedWidths(TableRecord& table) {
  // Only a COLSPAN saves widths; every row end asks.
  if (!table.widthsMerged) return;
  table.widthsMerged = false;
  for (TableColumn* column : UsedColumns(table)) {
    if (column && column->merged) {
      column->width = column->savedWidth;
      column->savedWidth = 0;
      column->merged = false;
    }
  }
}

// Columns c to last lend their widths to column c, for a COLSPAN cell there.
void MergeWidths(TableRecord& table, int first, int last) {
  for (int i = first; i <= last; ++i) {
    TableColumn* column = table.Column(i);
    if (column == nullptr) continue;
    column->savedWidth = column->width;
    column->merged = true;
    table.widthsMerged = true;
    column->width = 0;
    table.Column(first)->width += column->savedWidth;
  }
}

// The COLSPAN cells of a row buffered while the widths were open are laid out over the
// columns they join, as those of later rows are; true when widths were merged.
bool MergeOpenSpans(TableRecord& table, const TableRow& row) {
  bool any = false;
  for (int j = 1; j <= table.columnCount; ++j) {
    const TableCell* cell = row.cells[j - 1];
    if (cell == nullptr || cell->openSpan < 2 || table.Column(j) == nullptr) continue;
    const int last = OpenSpanLast(table, row, j);
    MergeWidths(table, j, last);
    any = true;
    j = last;
  }
  return any;
}

// Writes what is buffered even while lines go to the document (inside CENTER_NTB), so that a
// full buffer or the table's end loses no row.
void ForceFlushTableRows(FormatterRun& run) {
  const bool cellMode = run.state.cellMode;
  run.state.cellMode = true;
  FlushTableRows(run);
  run.state.cellMode = cellMode;
}

void ReleaseTable(FormatterRun& run, TableRecord* table) {
  if (TableRecord* enclosing = table->parent) {
    for (const auto& row : enclosing->rows) {
      if (!row) continue;
      for (const auto& cell : row->cells) {
        if (cell && cell->nestedTable == table) cell->nestedTable = nullptr;
      }
    }
  }
  auto& open = run.state.tables.openTables;
  // The innermost table ends first: it is searched from the back.
  const auto it = std::find_if(open.rbegin(), open.rend(),
                               [table](const auto& owned) { return owned.get() == table; });
  if (it == open.rend()) return;
  // Enough spares for tables nested ten deep, one after the other; buffers of deeper ones
  // are let go, so that deep nesting does not keep every level's lines.
  auto& spare = run.state.tables.spareBuffers;
  if (table->buffers && spare.size() < static_cast<std::size_t>(kMaxTableLevels)) {
    spare.push_back(std::move(table->buffers));
  }
  open.erase(std::next(it).base());
}

}  // namespace

// ---- Element procedures ----

void StartTable(FormatterRun& run) {
  run.lines.BreakLine(AppendMode::Plain);
  TableContext& tables = run.state.tables;
  tables.tableLevel += 1;
  tables.tableRowCounter[LevelSlot(tables.tableLevel)] = 0;
  if (!Standard(run) || PastDeepestLevel(run)) return;
  TableRecord* enclosing = tables.currentTable;
  const std::string colour = PopColour(run, false, "");
  std::unique_ptr<TableBuffers> buffers;
  if (!tables.spareBuffers.empty()) {
    buffers = std::move(tables.spareBuffers.back());
    tables.spareBuffers.pop_back();
  }
  tables.openTables.push_back(
      NewTable(enclosing, run.context.settings, colour, std::move(buffers)));
  TableRecord* table = tables.openTables.back().get();
  if (enclosing != nullptr && enclosing->currentCell != nullptr) {
    enclosing->currentCell->nestedTable = table;
  }
  tables.currentTable = table;
  run.state.cellMode = true;
}

void EndTable(FormatterRun& run) {
  run.lines.BreakLine(AppendMode::Plain);
  TableContext& tables = run.state.tables;
  const bool pastDeepest = PastDeepestLevel(run);
  if (tables.tableLevel > 0) tables.tableLevel -= 1;
  if (pastDeepest) return;
  TableRecord* table = tables.currentTable;
  if (!Standard(run) || table == nullptr) return;
  TableRecord* enclosing = table->parent;
  table->layoutReady = true;
  table->ended = true;
  if (table->rowCount > 0) FlushTableRows(run);
  if (table->rowCount > 0) ForceFlushTableRows(run);
  if (enclosing == nullptr) {
    run.state.cellMode = false;
  } else if (enclosing->currentColumn != nullptr && enclosing->currentColumn->width == 0) {
    enclosing->currentColumn->width = table->width;
    enclosing->currentColumn->fixed = true;
  }
  if (table->frameBelow && !table->rowRules) {
    tables.currentTable = enclosing;
    HorizontalRule(run, table, 0);
    tables.currentTable = table;
  }
  std::string diagnostics;
  if (run.context.options.tableDiagnostics) {
    diagnostics = std::string(1, kCarriageReturn) + "TW:" + std::to_string(table->width) + " ";
    for (int i = 1; i <= table->columnCount; ++i) {
      const TableColumn* column = table->Column(i);
      diagnostics += "W" + std::to_string(i) + ":" +
                     std::to_string(column != nullptr ? column->width : 0) + " ";
    }
  }
  FreeColumns(*table);
  if (enclosing != nullptr) run.state.cellMode = true;
  ReleaseTable(run, table);
  tables.currentTable = enclosing;
  if (enclosing == nullptr) ReleaseHeldLines(run, "", true);
  if (!diagnostics.empty()) {
    run.lines.Append(diagnostics + kCarriageReturn, AppendMode::Plain);
  }
}

void CloseOpenTables(FormatterRun& run) {
  while (Standard(run) && Current(run) != nullptr) EndTable(run);
}

void StartTableRow(FormatterRun& run) {
  if (PastDeepestLevel(run)) {
    run.lines.BreakLine(AppendMode::Plain);
    return;
  }
  if (!run.state.cellMode && Standard(run)) StartTable(run);
  TableContext& tables = run.state.tables;
  if (!Standard(run)) {
    const int slot = LevelSlot(tables.tableLevel);
    tables.tableRowCounter[slot] += 1;
    tables.tableCellCounter[slot] = 0;
    return;
  }
  if (TableRecord* table = tables.currentTable) {
    table->spanCount = 0;
    if (table->rowSpans) {
      for (TableColumn* column : UsedColumns(*table)) {
        if (column && column->rowSpanLeft > 0) column->rowSpanLeft -= 1;
      }
    }
  }
  StartRow(run);
}

void StartRow(FormatterRun& run) {
  run.lines.BreakLine(AppendMode::Plain);
  TableContext& tables = run.state.tables;
  const int slot = LevelSlot(tables.tableLevel);
  tables.tableRowCounter[slot] += 1;
  tables.tableCellCounter[slot] = 0;
  TableRecord* table = tables.currentTable;
  if (!Standard(run) || table == nullptr) return;
  if (table->rowCount > 0) FlushTableRows(run);
  if (table->rowCount >= kMaxBufferedRows) {
    table->layoutReady = true;
    ForceFlushTableRows(run);
  }
  table->currentRow = NewRow(*table);
  table->rowEnded = false;
}

void EndTableRow(FormatterRun& run) {
  run.lines.BreakLine(AppendMode::Plain);
  TableRecord* table = Current(run);
  if (!Standard(run) || table == nullptr || PastDeepestLevel(run)) return;
  if (!table->widthsDone) table->widthsDone = AllColumnsFixed(*table);
  if (table->widthsDone) {
    table->layoutReady = true;
    FlushTableRows(run);
  }
  if (table->rowCount == 0) RestoreMergedWidths(*table);
  // Text until the next row or cell still goes into the row's last cell, but only so much.
  table->rowEnded = table->currentRow != nullptr;
  table->linesBetweenRows = 0;
}

void StartTableCell(FormatterRun& run) {
  run.lines.BreakLine(AppendMode::Plain);
  if (PastDeepestLevel(run)) return;
  if (!run.state.cellMode && Standard(run)) StartTable(run);
  TableContext& tables = run.state.tables;
  if (!Standard(run)) {
    const int slot = LevelSlot(tables.tableLevel);
    tables.tableCellCounter[slot] += 1;
    const std::string label = "T" + std::to_string(tables.tableLevel) + "." +
                              std::to_string(tables.tableRowCounter[slot]) + "." +
                              std::to_string(tables.tableCellCounter[slot]) + kHardBlank;
    run.lines.Append(label, AppendMode::BlankLineAfter);
    return;
  }
  if (tables.currentTable == nullptr) return;
  if (tables.currentTable->currentRow == nullptr) StartRow(run);
  TableRecord& table = *tables.currentTable;
  if (table.currentRow == nullptr) return;
  table.rowEnded = false;
  if (table.spanCount > 0) table.spanCount += 1;
  // Past the 30th column every further cell stays in the 30th.
  do {
    Select(run, table, table.currentColumnNo + 1);
    table.currentCell->joinNext = false;
    if (table.spanCount > 0) table.spanCount -= 1;
  } while ((table.currentColumn->rowSpanLeft != 0 || table.spanCount != 0) &&
           table.currentColumnNo < kMaxColumns);
}

void StartHorizontalRule(FormatterRun& run) {
  run.lines.BreakLine(AppendMode::Plain);
  const TableRecord* table = Current(run);
  const int width = table != nullptr && table->currentColumnNo > 0 && table->currentColumn
                        ? table->currentColumn->width
                        : run.context.settings.lineWidth - IndentWidth(run);
  HorizontalRule(run, nullptr, width);
}

// ---- Attribute procedures ----

void TabCols(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  if (Lenient(run)) {
    // COLS is a hint to browsers: a row with more cells must not stop the program, and the
    // stop is all the number is kept for.
    if (LeadingLength(*v)) EmitAttributeString(run, *v);
    return;
  }
  EmitAttributeString(run, *v);
  if (!support::IsNumber(*v)) Stop(run, "H10", *v);
  Current(run)->declaredColumns = static_cast<std::int16_t>(Number(*v));
}

void TabWidth(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  const std::optional<Length> length = WidthValue(run, *v, "H11");
  if (!length) return;
  EmitAttributeString(run, *v);
  config::Settings& settings = run.context.settings;
  TableRecord& table = *Current(run);
  TableColumn* outer = table.parent != nullptr ? table.parent->currentColumn : nullptr;
  const int enclosing = outer != nullptr ? outer->width : 0;
  int width = length->number;
  if (length->unit == LengthUnit::Pixels) {
    if (width > settings.screenWidthInPixels) ChooseScreenWidth(settings, &table, width);
    width /= std::max<int>(settings.pixelsPerColumn, 1);
  } else if (length->unit == LengthUnit::Percent) {
    width = (enclosing > 0 ? enclosing : settings.lineWidth) * length->number / 100;
  }
  table.layoutReady = true;
  width = enclosing > 0 && enclosing < width ? enclosing : std::min<int>(width, settings.lineWidth);
  table.width = static_cast<std::int16_t>(width);
  if (outer != nullptr && outer->width == 0) outer->width = static_cast<std::int16_t>(width + 2);
}

void CelWidth(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  if (Lenient(run) && !LeadingLength(*v)) return;
  EmitAttributeString(run, *v);
  config::Settings& settings = run.context.settings;
  TableRecord& table = *Current(run);
  TableColumn* column = table.currentColumn;
  if (column == nullptr || column->fixed) return;
  const Length length = *WidthValue(run, *v, "H15");
  int width = column->width;
  if (length.unit == LengthUnit::Pixels) {
    if (length.number > kLeastCellPixels) {
      ChooseScreenWidth(settings, &table, length.number);
      width = length.number / std::max<int>(settings.pixelsPerColumn, 1);
    }
  } else if (length.unit == LengthUnit::Percent) {
    width = ((table.width > 0 ? table.width : settings.lineWidth) - 4) * length.number / 100;
  } else {
    width = length.number;
  }
  column->width = static_cast<std::int16_t>(std::min(width, settings.lineWidth - kColumnMargin));
  column->fixed = true;
}

void CelAlign(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, *v);
  TableRecord& table = *Current(run);
  if (table.currentColumn == nullptr || table.currentCell == nullptr) return;
  if (IsKeyword(*v, "CENTER") || IsKeyword(*v, "MIDDLE")) {
    table.currentCell->align = kAlignCentre;
  } else if (IsKeyword(*v, "RIGHT")) {
    table.currentCell->align = kAlignRight;
  } else if (IsKeyword(*v, "LEFT")) {
    table.currentCell->align = kAlignLeft;
  }
}

void CelTitle(FormatterRun& run, std::string_view value) {
  const std::string name = support::UpperCase(Unquote(value));
  if (name.empty()) return;
  TableRecord* table = Current(run);
  if (table == nullptr || PastDeepestLevel(run)) {
    EmitAttributeString(run, name);
    return;
  }
  int found = 0;
  for (int i = 1; i <= table->columnCount && found == 0; ++i) {
    const TableColumn* column = table->Column(i);
    if (column != nullptr && column->nameLine && column->nameLine->text == name) found = i;
  }
  if (found == 0) return;
  const int last = table->columnCount;
  if (last > 1 && table->currentColumnNo == last && table->currentRow != nullptr) {
    table->currentRow->cells[last - 1] = nullptr;
    table->currentCell = nullptr;
    bool used = false;
    for (int r = 1; r <= table->rowCount; ++r) {
      const TableRow* row = table->Row(r);
      used = used || (row != nullptr && row->cells[last - 1] != nullptr);
    }
    if (!used) {
      table->columns[last - 1] = nullptr;
      table->currentColumn = nullptr;
      table->columnCount -= 1;
    }
  }
  Select(run, *table, found);
}

void TabBorder(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, *v);
  TableRecord& table = *Current(run);
  const bool anySide = table.frameAbove || table.frameBelow || table.frameLeft || table.frameRight;
  if (run.context.settings.tableFrame != config::FrameMode::Html || anySide) return;
  if (support::IsNumber(*v)) SetFrame(table, Number(*v) > 0 ? 1 : 0);
}

void CelColsp(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  TableRecord& table = *Current(run);
  int span = 0;
  if (Lenient(run)) {
    const std::optional<int> lenient = LenientSpan(*v, kMaxColumns);
    if (!lenient || table.currentColumn == nullptr) return;
    EmitAttributeString(run, *v);
    span = *lenient;
  } else {
    EmitAttributeString(run, *v);
    if (!support::IsNumber(*v) || table.currentColumn == nullptr) Stop(run, "H13", *v);
    span = std::max(Number(*v), 1);
  }
  table.spanCount = static_cast<std::int16_t>(span - 1);
  // Before the row's first cell the number is 0; selecting it gives column 1, so the span
  // starts there.
  const int first = std::max<int>(table.currentColumnNo, 1);
  const int last = std::min(first + table.spanCount, kMaxColumns);
  bool anyFixed = false;
  for (int i = first; i <= last; ++i) {
    const TableColumn* column = table.Column(i);
    anyFixed = anyFixed || (column != nullptr && column->fixed);
  }
  // While the widths are still open they are computed later over the joined cells anyway, and
  // a merged width saved now would come back as a column's width once rows stream.
  for (int i = first; i <= last; ++i) {
    Select(run, table, i);
    table.currentCell->joinNext = true;
  }
  if (!anyFixed && table.widthsDone) MergeWidths(table, first, last);
  Select(run, table, first);
  if (!anyFixed && !table.widthsDone && last > first) {
    table.currentCell->openSpan = static_cast<std::uint8_t>(last - first + 1);
  }
}

void CelRowsp(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  std::optional<int> lenient;
  if (Lenient(run)) {
    lenient = LenientSpan(*v, std::numeric_limits<std::int16_t>::max());
    if (!lenient) return;
  }
  EmitAttributeString(run, *v);
  TableColumn* column = Current(run)->currentColumn;
  if (column == nullptr) return;
  if (!lenient && !support::IsNumber(*v)) Stop(run, "H12", *v);
  column->rowSpanLeft = static_cast<std::int16_t>(lenient ? *lenient : Number(*v));
  Current(run)->rowSpans = true;
}

void TabRules(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, value);
  const config::Settings& settings = run.context.settings;
  TableRecord& table = *Current(run);
  const bool columnsHtml = settings.tableRuleColumn == config::FrameMode::Html;
  const bool rowsHtml = settings.tableRuleRow == config::FrameMode::Html;
  const std::string upper = support::UpperCase(*v);
  if (upper == "COLS" && columnsHtml) table.columnRules = true;
  if (upper == "ROWS" && rowsHtml) table.rowRules = true;
  if (upper == "ALL" || upper == "NONE") {
    if (columnsHtml) table.columnRules = upper == "ALL";
    if (rowsHtml) table.rowRules = upper == "ALL";
  }
}

void TabFrame(FormatterRun& run, std::string_view value) {
  if (run.context.settings.tableFrame != config::FrameMode::Html) return;
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, value);
  struct Keyword {
    std::string_view name;
    int code;
  };
  static constexpr Keyword kFrames[] = {{"ABOVE", 2}, {"BELOW", 3},  {"LHS", 4},
                                        {"RHS", 5},   {"HSIDES", 6}, {"VSIDES", 7},
                                        {"ALL", 1},   {"BOX", 1},    {"VOID", 0}};
  TableRecord& table = *Current(run);
  SetFrame(table, 0);
  const std::string upper = support::UpperCase(*v);
  for (const Keyword& keyword : kFrames) {
    if (upper == keyword.name) SetFrame(table, keyword.code);
  }
}

// ---- Layout and rendering ----

void FlushTableRows(FormatterRun& run) {
  TableRecord* table = Current(run);
  if (!run.state.cellMode || table == nullptr || table->rowCount == 0) return;
  if (table->parent == nullptr) run.state.cellMode = false;
  if (!table->widthsDone) ComputeColumnWidths(*table, run.context.settings, IndentWidth(run));
  if (table->widthsDone) {
    TableContext& tables = run.state.tables;
    tables.currentTable = table->parent;
    if (!table->topRuleDone && table->frameAbove) {
      table->topRuleDone = true;
      HorizontalRule(run, table, 0);
    }
    for (int r = 1; r <= table->rowCount; ++r) {
      table->currentRow = table->Row(r);
      bool merged = false;
      if (table->currentRow != nullptr) {
        merged = run.context.settings.lenientHtml && MergeOpenSpans(*table, *table->currentRow);
        EmitRowLines(run, *table);
      }
      FreeRow(*table, r);
      // The rule under a row with COLSPAN reads like every other rule.
      if (r == table->rowCount || merged) RestoreMergedWidths(*table);
      if (table->rowRules) {
        HorizontalRule(run, table, 0);
      } else if (table->rowGap) {
        run.lines.Append(std::string(1, kCarriageReturn), AppendMode::Plain);
      }
    }
    table->rowCount = 0;
    tables.currentTable = table;
  }
  run.state.cellMode = true;
}

}  // namespace formatter
