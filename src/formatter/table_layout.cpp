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

#include "formatter/element_dispatch.h"
#include "formatter/formatted_text.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "support/program_exit.h"
#include "support/runtime.h"
#include "support/text_utils.h"

namespace formatter {
namespace {

constexpr char kRuleEnd = static_cast<char>(160);  // a rule's end where no side frame is drawn

// Big numbers stop at the 16-bit maximum instead of wrapping.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    value = std::min(value * 10 + (c - '0'), int{std::numeric_limits<std::int16_t>::max()});
  }
  return value;
}

// A centred or right-aligned line was padded in front for the column's width at the time;
// those blanks are no part of its text once the width changes.
bool PaddedInFront(const CellLine& line) {
  return line.align == kAlignCentre || line.align == kAlignRight;
}

int VisibleFirstLine(const TableCell& cell) {
  const CellLine& first = cell.lines.front();
  if (PaddedInFront(first)) {
    return static_cast<int>(WithoutOuterBlanks(first.text).size()) - first.invisible;
  }
  const std::size_t kept = WithoutTrailingBlanks(first.text).size();
  return static_cast<int>(kept == 0 ? 0 : first.lead + kept) - first.invisible;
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

// The columns that may be there.
std::span<TableColumn* const> UsedColumns(const TableRecord& table) {
  return std::span(table.columns).first(static_cast<std::size_t>(table.columnSlots));
}

void RestoreMergedWidths(TableRecord& table) {
  // Only a COLSPAN saves widths; every row end asks.
  if (!table.widthsMerged) return;
  table.widthsMerged = false;
  for (TableColumn* column : UsedColumns(table)) {
    if (column && column->savedWidth > 0) {
      column->width = column->savedWidth;
      column->savedWidth = 0;
    }
  }
}

// Writes what is buffered even while lines go to the document (inside CENTER_NTB), so that a
// full buffer or the table's end loses no row.
void ForceFlushTableRows(FormatterRun& run) {
  const bool cellMode = run.state.cellMode;
  run.state.cellMode = true;
  FlushTableRows(run);
  run.state.cellMode = cellMode;
}

// Writes the held lines whose markers stand in `text`, or all of them; the others keep their
// order.
void ReleaseHeldLines(FormatterRun& run, std::string_view text, bool all) {
  HeldLines& held = run.state.tables.heldLines;
  for (const std::string& rawLine : all ? held.TakeAll() : held.TakeMarked(text)) {
    WriteRawLine(run, rawLine);
  }
}

// Every row line comes here, from the row loop alone.
[[gnu::always_inline]] inline void WriteWholeLine(FormatterRun& run, TableRecord& table,
                                                  std::string_view built, std::int16_t invisible) {
  FormatterState& s = run.state;
  if (!s.cellMode && !s.tables.heldLines.empty()) ReleaseHeldLines(run, built, false);
  run.state.invisibleCount = invisible;
  // The row line of a table outside any cell, with nothing to indent or centre, text at its
  // end and no link line's first byte: TakeIndent gives 0 and changes nothing, and
  // AppendWholeLine would check the page, find the line not blank and write it as it is.
  if (!s.cellMode && !s.captureMode && (s.indentLevel == 0 || s.preformatted) &&
      s.alignment != kAlignmentCentre && !built.empty() && built.back() != ' ' &&
      built.front() != kLinkPrefix.front() && built.front() != kCarriageReturn) {
    if (!s.topOfPage) CheckPage(run, false);
    s.lastLineBlank = false;
    run.context.output.WriteLine(built);
    ++s.linesWritten;
    s.topOfPage = false;
    return;
  }
  const int indent = TakeIndent(run);
  std::string_view text = built;
  if (indent > 0) {
    std::string& whole = table.buffers->wholeLine;
    whole.assign(static_cast<std::size_t>(indent), ' ');
    whole.append(built);
    text = whole;
  }
  if (s.captureMode) {
    AppendText(run, text.empty() ? std::string_view(&kCarriageReturn, 1) : text,
               AppendMode::WholeLine);
  } else {
    AppendWholeLine(run, text);
  }
  s.topOfPage = false;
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
  BreakLine(run, AppendMode::Plain);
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
  BreakLine(run, AppendMode::Plain);
  TableContext& tables = run.state.tables;
  const bool pastDeepest = PastDeepestLevel(run);
  if (tables.tableLevel > 0) tables.tableLevel -= 1;
  if (pastDeepest) return;
  TableRecord* table = tables.currentTable;
  if (!Standard(run) || table == nullptr) return;
  TableRecord* enclosing = table->parent;
  table->layoutReady = true;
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
    AppendText(run, diagnostics + kCarriageReturn, AppendMode::Plain);
  }
}

bool HoldRawLine(FormatterRun& run, std::string_view text) {
  if (!run.state.cellMode || Current(run) == nullptr) return false;
  run.state.tables.heldLines.Hold(text);
  return true;
}

void CloseOpenTables(FormatterRun& run) {
  while (Standard(run) && Current(run) != nullptr) EndTable(run);
}

void StartTableRow(FormatterRun& run) {
  if (PastDeepestLevel(run)) {
    BreakLine(run, AppendMode::Plain);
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
  BreakLine(run, AppendMode::Plain);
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
}

void EndTableRow(FormatterRun& run) {
  BreakLine(run, AppendMode::Plain);
  TableRecord* table = Current(run);
  if (!Standard(run) || table == nullptr || PastDeepestLevel(run)) return;
  if (!table->widthsDone) table->widthsDone = AllColumnsFixed(*table);
  if (table->widthsDone) {
    table->layoutReady = true;
    FlushTableRows(run);
  }
  if (table->rowCount == 0) RestoreMergedWidths(*table);
}

void StartTableCell(FormatterRun& run) {
  BreakLine(run, AppendMode::Plain);
  if (PastDeepestLevel(run)) return;
  if (!run.state.cellMode && Standard(run)) StartTable(run);
  TableContext& tables = run.state.tables;
  if (!Standard(run)) {
    const int slot = LevelSlot(tables.tableLevel);
    tables.tableCellCounter[slot] += 1;
    const std::string label = "T" + std::to_string(tables.tableLevel) + "." +
                              std::to_string(tables.tableRowCounter[slot]) + "." +
                              std::to_string(tables.tableCellCounter[slot]) + kHardBlank;
    AppendText(run, label, AppendMode::BlankLineAfter);
    return;
  }
  if (tables.currentTable == nullptr) return;
  if (tables.currentTable->currentRow == nullptr) StartRow(run);
  TableRecord& table = *tables.currentTable;
  if (table.currentRow == nullptr) return;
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
  BreakLine(run, AppendMode::Plain);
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
  EmitAttributeString(run, *v);
  if (!support::IsNumber(*v)) Stop(run, "H10", *v);
  Current(run)->declaredColumns = static_cast<std::int16_t>(Number(*v));
}

void TabWidth(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, *v);
  config::Settings& settings = run.context.settings;
  TableRecord& table = *Current(run);
  TableColumn* outer = table.parent != nullptr ? table.parent->currentColumn : nullptr;
  const int enclosing = outer != nullptr ? outer->width : 0;
  int width = 0;
  if (support::IsNumber(*v)) {
    width = Number(*v);
    if (width > settings.screenWidthInPixels) ChooseScreenWidth(settings, &table, width);
    width /= std::max<int>(settings.pixelsPerColumn, 1);
  } else if (v->ends_with('%') && support::IsNumber(WithoutPercent(*v))) {
    width = (enclosing > 0 ? enclosing : settings.lineWidth) * Number(WithoutPercent(*v)) / 100;
  } else {
    Stop(run, "H11", WithoutPercent(*v));
  }
  table.layoutReady = true;
  width = enclosing > 0 && enclosing < width ? enclosing : std::min<int>(width, settings.lineWidth);
  table.width = static_cast<std::int16_t>(width);
  if (outer != nullptr && outer->width == 0) outer->width = static_cast<std::int16_t>(width + 2);
}

void CelWidth(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, *v);
  config::Settings& settings = run.context.settings;
  TableRecord& table = *Current(run);
  TableColumn* column = table.currentColumn;
  if (column == nullptr || column->fixed) return;
  int width = column->width;
  if (support::IsNumber(*v)) {
    const int pixels = Number(*v);
    if (pixels > 10) {
      ChooseScreenWidth(settings, &table, pixels);
      width = pixels / std::max<int>(settings.pixelsPerColumn, 1);
    }
  } else if (v->ends_with('%') && support::IsNumber(WithoutPercent(*v))) {
    width = ((table.width > 0 ? table.width : settings.lineWidth) - 4) *
            Number(WithoutPercent(*v)) / 100;
  } else {
    Stop(run, "H15", WithoutPercent(*v));
  }
  column->width = static_cast<std::int16_t>(std::min(width, settings.lineWidth - 2));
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
  EmitAttributeString(run, *v);
  TableRecord& table = *Current(run);
  if (!support::IsNumber(*v) || table.currentColumn == nullptr) Stop(run, "H13", *v);
  table.spanCount = static_cast<std::int16_t>(std::max(Number(*v), 1) - 1);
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
  if (anyFixed || !table.widthsDone) {
    for (int i = first; i <= last; ++i) {
      Select(run, table, i);
      table.currentCell->joinNext = true;
    }
  } else {
    for (int i = first; i <= last; ++i) {
      Select(run, table, i);
      TableColumn& column = *table.currentColumn;
      column.savedWidth = column.width;
      table.widthsMerged = true;
      column.width = 0;
      table.Column(first)->width += column.savedWidth;
      table.currentCell->joinNext = true;
    }
  }
  Select(run, table, first);
}

void CelRowsp(FormatterRun& run, std::string_view value) {
  const auto v = TableValue(run, value);
  if (!v) return;
  EmitAttributeString(run, *v);
  TableColumn* column = Current(run)->currentColumn;
  if (column == nullptr) return;
  if (!support::IsNumber(*v)) Stop(run, "H12", *v);
  column->rowSpanLeft = static_cast<std::int16_t>(Number(*v));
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
      if (table->currentRow != nullptr) EmitRowLines(run, *table);
      FreeRow(*table, r);
      // The rule under a row with COLSPAN reads like every other rule.
      if (r == table->rowCount) RestoreMergedWidths(*table);
      if (table->rowRules) {
        HorizontalRule(run, table, 0);
      } else if (table->rowGap) {
        AppendText(run, std::string(1, kCarriageReturn), AppendMode::Plain);
      }
    }
    table->rowCount = 0;
    tables.currentTable = table;
  }
  run.state.cellMode = true;
}

namespace {

// A row line built in the table's buffer, which only grows and holds blanks past what the
// line has used: a blank field costs a step of the write position and its separator, a
// piece the copy of its text. Room for `Reserve` bytes past the position is made once per
// line and per piece, so that blank fields never check.
class RowLineBuilder {
 public:
  explicit RowLineBuilder(std::vector<char>& buffer) : buffer_(buffer), data_(buffer.data()) {}
  ~RowLineBuilder() { clear(); }
  RowLineBuilder(const RowLineBuilder&) = delete;
  RowLineBuilder& operator=(const RowLineBuilder&) = delete;
  std::size_t size() const { return size_; }
  std::string_view text() const { return {data_, size_}; }
  void clear() {
    if (size_ > 0) std::memset(data_, ' ', size_);
    size_ = 0;
  }
  /// Room for `n` more bytes.
  void Reserve(std::size_t n) {
    if (buffer_.size() < size_ + n) {
      buffer_.resize(std::max(size_ + n, 2 * buffer_.size()), ' ');
      data_ = buffer_.data();
    }
  }
  void push_back(char c) { data_[size_++] = c; }
  char* data() { return data_; }
  /// Takes the first `n` bytes as the line, which the caller has written there.
  void Resize(std::size_t n) { size_ = n; }
  /// An empty field of `blanks` and the column separator.
  void AddBlankField(std::size_t blanks, char separator) {
    size_ += blanks;
    data_[size_++] = separator;
  }
  /// The piece's alignment blanks, its text, blanks up to its field and the separator.
  void AddPiece(const CellPiece& piece, char separator) {
    char* at = data_ + size_;
    const std::size_t kept = std::min(piece.field - piece.lead, piece.text.size());
    MoveBytes(at + piece.lead, piece.text.data(), kept);
    at[piece.field] = separator;
    size_ += piece.field + 1;
  }
  std::string_view TrimmedText() const {
    // A framed row ends in its frame.
    if (size_ > 0 && data_[size_ - 1] != ' ') return text();
    return WithoutTrailingBlanks(text());
  }

 private:
  std::vector<char>& buffer_;
  char* data_;
  std::size_t size_ = 0;
};

}  // namespace

namespace {

// A piece of `length` bytes, `text` and then blanks, aligned in its field.
CellPiece AlignedPiece(const TableColumn* column, const TableCell& cell, std::uint8_t lineAlign,
                       std::string_view text, std::size_t size, std::int16_t v) {
  std::uint8_t align = cell.align;
  if (align == kAlignNone) align = column->defaultAlign;
  // A CENTER that ended inside the cell has set the cell's alignment back already.
  if (align == kAlignNone) align = lineAlign;
  const int field = column->width + v;
  const int length = static_cast<int>(size);
  CellPiece piece;
  piece.text = text;
  piece.field = static_cast<std::size_t>(std::max(field, 0));
  if (field > length && align == kAlignCentre) {
    piece.lead = static_cast<std::size_t>((field - length) / 2);
  } else if (field > length && align == kAlignRight) {
    piece.lead = static_cast<std::size_t>(field - length);
  }
  piece.invisible = v;
  return piece;
}

// The piece of a line that fits the column as it is, which is the line of nearly every
// piece: its bytes, and how many bytes it counts with the blanks of its padding after them.
// False when the line must be cut or its lead blanks are text.
[[gnu::always_inline]] inline bool WholePiece(const CellLine& line, int width,
                                              std::string_view& text, std::size_t& length) {
  const std::size_t size = line.size();
  const std::string_view bytes = line.text;
  if (line.lead == 0 && !PaddedInFront(line) && size <= support::kMaxText &&
      static_cast<int>(size) <= width + line.invisible) {
    // Padded for the width it has now; unless all its bytes are one (a rule), it is the piece.
    const bool oneByte = line.trail > 0 ? bytes.empty() || bytes.front() == ' '
                                        : !bytes.empty() && bytes.front() == bytes.back();
    if (!oneByte) {
      text = bytes;
      length = size;
      return true;
    }
  }
  if (width < 0 || line.invisible < 0 || size > support::kMaxText) return false;
  const bool padding = line.lead > 0 || line.trail > 0;
  const std::size_t limit = static_cast<std::size_t>(width + line.invisible);
  if (size > 0 && padding && bytes.find_first_not_of(' ') == std::string_view::npos) {
    // All blanks.
    text = {};
    length = std::min(size, static_cast<std::size_t>(width));
  } else if (size > 0 && !padding && bytes.front() == bytes.back() && support::AllSameChar(bytes)) {
    text = bytes.substr(0, static_cast<std::size_t>(width));
    length = text.size();
  } else if (PaddedInFront(line)) {
    text = WithoutOuterBlanks(bytes);
    length = text.size();
  } else if (line.lead == 0) {
    // Past the column the blanks at the end give way first.
    length = size > limit ? std::max(limit, WithoutTrailingBlanks(bytes).size()) : size;
    if (length > limit) return false;
    text = bytes.substr(0, length);
  } else {
    return false;
  }
  return static_cast<int>(length) - line.invisible <= width;
}

// WholePiece where it is not inline.
[[gnu::noinline]] bool WholePieceOf(const CellLine& line, int width, std::string_view& text,
                                    std::size_t& length) {
  return WholePiece(line, width, text, length);
}

// The piece of a line that is cut to the column, or whose blanks are text.
[[gnu::noinline]] CellPiece CutPiece(FormatterRun& run, TableRecord& table) {
  TableCell& cell = *table.currentCell;
  const int width = table.currentColumn->width;
  CellLine& first = cell.lines.front();
  std::string_view text;
  // Blanks after the text make no difference below, since the line is cut: they go first.
  if (first.lead > 0 || width < 0 || first.invisible < 0 || first.size() > support::kMaxText) {
    first.Unfold();
  }
  // A taken line keeps its text in the cell's store, so the piece can point into it.
  text = std::string_view(first.text).substr(0, support::kMaxText);
  std::int16_t v = first.invisible;
  const std::uint8_t lineAlign = first.align;
  if (first.trail == 0 && !text.empty() && text.front() == text.back() &&
      support::AllSameChar(text)) {
    text = text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  } else {
    if (PaddedInFront(first)) text = WithoutOuterBlanks(text);
    // Blanks go from the end, then from the front, while the text is wider than the column.
    const std::size_t limit = static_cast<std::size_t>(std::max(width + v, 0));
    if (text.size() > limit) {
      text = text.substr(0, std::max(limit, WithoutTrailingBlanks(text).size()));
    }
    if (text.size() > limit) {
      text.remove_prefix(
          std::min(std::min(text.find_first_not_of(' '), text.size()), text.size() - limit));
    }
  }
  if (static_cast<int>(text.size()) - v > width) {
    // Cut as a cell line is, so that an open colour ends with the piece and resumes after it
    // instead of running on into the next columns. The cut works on a copy: the line itself
    // takes the rest.
    support::Text& s = table.buffers->pieceText;
    s = text;
    const bool cellMode = run.state.cellMode;
    run.state.cellMode = true;
    SplitRest rest = SplitLine(run, width, s, v);
    run.state.cellMode = cellMode;
    text = s;
    first.invisible = rest.invisible;
    const bool restEmpty = rest.text.find_first_not_of(' ') == std::string::npos;
    const bool joins = cell.lines.size() > 1 && [&] {
      const CellLine& next = cell.lines[1];
      const int nextVisible =
          static_cast<int>(WithoutOuterBlanks(next.text).size()) - next.invisible;
      return nextVisible + static_cast<int>(rest.text.size()) - first.invisible + 1 < width;
    }();
    if (restEmpty) {
      cell.lines.pop_front();
    } else if (joins) {
      CellLine& next = cell.lines[1];
      next.invisible = static_cast<std::int16_t>(next.invisible + first.invisible);
      const std::string_view trimmed = WithoutOuterBlanks(next.text);
      const std::size_t from = static_cast<std::size_t>(trimmed.data() - next.text.data());
      next.text.resize(from + trimmed.size());
      next.text.replace(0, from, rest.text + ' ');
      next.lead = 0;
      next.trail = 0;
      cell.lines.pop_front();
    } else {
      first.text = std::move(rest.text);
      first.lead = 0;
      first.trail = 0;
    }
  } else {
    cell.lines.pop_front();
  }
  return AlignedPiece(table.currentColumn, cell, lineAlign, text, text.size(), v);
}

// TakeCellPiece of `cell` in `column`, in the row loop itself: it runs for every piece of
// every cell. Only the cut looks at what is current, so only it gets them set.
[[gnu::always_inline]] inline CellPiece TakePiece(FormatterRun& run, TableRecord& table,
                                                  TableColumn* column, TableCell* cell) {
  CellLine& first = cell->lines.front();
  std::string_view text;
  std::size_t length = 0;
  if (!WholePiece(first, column->width, text, length)) {
    table.currentColumn = column;
    table.currentCell = cell;
    return CutPiece(run, table);
  }
  const std::int16_t v = first.invisible;
  const std::uint8_t lineAlign = first.align;
  cell->lines.pop_front();
  return AlignedPiece(column, *cell, lineAlign, text, length, v);
}

}  // namespace

CellPiece TakeCellPiece(FormatterRun& run, TableRecord& table) {
  return TakePiece(run, table, table.currentColumn, table.currentCell);
}

namespace {

// The fields and separators of a row of `count` columns.
void LayOutRow(const TableRecord& table, int count, RowLayout& layout) {
  layout.count = count;
  layout.frameLeft = table.frameLeft;
  layout.frameRight = table.frameRight;
  layout.columnRules = table.columnRules;
  layout.blankRowDone = false;
  std::size_t blankLine = 1;
  for (int i = 0; i < count; ++i) {
    TableColumn* column = table.columns[i];
    layout.columns[i] = column;
    layout.widths[i] = column != nullptr ? column->width : 0;
    layout.blanks[i] =
        column != nullptr && column->width > 0 ? static_cast<std::size_t>(column->width) : 0;
    layout.offsets[i] = blankLine;
    blankLine += layout.blanks[i] + 1;
    layout.separators[i] = table.columnRules ? '|' : ' ';
  }
  if (count > 0) layout.separators[count - 1] = table.frameRight ? '|' : ' ';
  layout.blankLine = blankLine;
}

// The lines of a row that the loop of WriteRowLines would write straight to the output from
// the row's line of blank fields, with no page check, when every line its cells give is a
// whole piece: then the loop only puts each piece into its line, takes it, drops the blanks
// at the line's end and writes the line, or an empty one where the rules of AppendWholeLine
// let it. Here the lines are laid out one after the other in the output's room and go out
// with one line end (they hold their own). Past the last piece of a line only blanks of the
// blank fields can follow, so the blanks are looked for from there. Gives the column of the
// last piece, as the loop leaves it; null, with nothing taken or written, when some line is
// no such piece.
TableColumn* WriteRowBlock(FormatterRun& run, const RowLayout& layout,
                           std::array<TableCell*, kMaxColumns>& cells,
                           const std::array<int, kMaxColumns>& active, int remaining,
                           const std::vector<char>& blankRow) {
  constexpr std::size_t kMostBytes = 16384;
  std::array<const CellLines*, kMaxColumns> lines;
  std::array<std::size_t, kMaxColumns> taken;  // the lines of each active cell
  std::array<std::size_t, kMaxColumns> fields;
  std::array<std::size_t, kMaxColumns> offsets;
  std::array<std::uint8_t, kMaxColumns> aligns;
  std::size_t rows = 0;
  TableColumn* last = nullptr;
  for (int k = 0; k < remaining; ++k) {
    const int j = active[k];
    const TableCell& cell = *cells[j - 1];
    const TableColumn* column = layout.columns[j - 1];
    // A narrower column is no piece's field (WholePiece); one as wide is the field of a
    // piece without invisible bytes, which is what AlignedPiece makes of the lines below.
    if (column->width < 0) return nullptr;
    const std::size_t n = cell.lines.size();
    // The loop lets a cell go when one empty line is all it has left.
    taken[k] = n >= 2 && cell.lines[n - 1].size() == 0 ? n - 1 : n;
    if (taken[k] >= rows) {
      rows = taken[k];
      last = layout.columns[j - 1];
    }
    lines[k] = &cell.lines;
    fields[k] = static_cast<std::size_t>(column->width);
    offsets[k] = layout.offsets[j - 1];
    aligns[k] = cell.align != kAlignNone ? cell.align : column->defaultAlign;
  }
  const std::size_t blankLine = layout.blankLine;
  if (rows * (blankLine + kLineEnd.size()) > kMostBytes) return nullptr;
  FormattedTextSink& output = run.context.output;
  char* const block = output.LineRoom(rows * (blankLine + kLineEnd.size()), 0);
  char* at = block;
  FormatterState& state = run.state;
  bool lastBlank = state.lastLineBlank;
  bool top = state.topOfPage;
  std::int32_t written = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    CopyBytes(at, blankRow.data(), blankLine);
    std::size_t end = layout.blankEnd;
    for (int k = 0; k < remaining; ++k) {
      if (r >= taken[k]) continue;
      const CellLine& line = (*lines[k])[r];
      if (line.invisible != 0) return nullptr;
      const std::size_t field = fields[k];
      std::string_view text = line.text;
      std::size_t length = line.size();
      // What WholePiece gives for the lines of a cell wrapped to its column: a line padded
      // after its text as it is, a centred or right-aligned one without its blanks.
      if (length > support::kMaxText) return nullptr;
      const bool plain = line.lead == 0 && !PaddedInFront(line) && length <= field &&
                         (line.trail > 0 ? !text.empty() && text.front() != ' '
                                         : text.empty() || text.front() != text.back());
      const bool aligned = !plain && PaddedInFront(line) && !text.empty() && text.front() != ' ' &&
                           text.back() != ' ' && text.size() <= field;
      if (aligned) {
        length = text.size();
      } else if (!plain && !WholePieceOf(line, static_cast<int>(field), text, length)) {
        return nullptr;
      }
      const std::uint8_t align = aligns[k] != kAlignNone ? aligns[k] : line.align;
      std::size_t lead = 0;
      if (field > length && align == kAlignCentre) lead = (field - length) / 2;
      if (field > length && align == kAlignRight) lead = field - length;
      const std::size_t bytes = std::min(field - lead, text.size());
      MoveBytes(at + offsets[k] + lead, text.data(), bytes);
      end = std::max(end, offsets[k] + lead + bytes);
    }
    if (end > 0 && at[end - 1] == ' ') end = WithoutTrailingBlanks({at, end}).size();
    if (end > 0) {
      lastBlank = false;
    } else if (!top && !lastBlank) {
      lastBlank = true;
    } else {
      top = false;
      continue;  // AppendWholeLine drops it
    }
    top = false;
    std::memcpy(at + end, kLineEnd.data(), kLineEnd.size());
    at += end + kLineEnd.size();
    ++written;
  }
  for (int k = 0; k < remaining; ++k) {
    cells[active[k] - 1]->lines.pop_front(taken[k]);
    cells[active[k] - 1] = nullptr;
  }
  if (written > 0) output.EndLine(static_cast<std::size_t>(at - block) - kLineEnd.size());
  state.lastLineBlank = lastBlank;
  state.linesWritten += written;
  state.topOfPage = false;
  state.line.clear();
  state.invisibleCount = 0;
  return last;
}

void WriteRowLines(FormatterRun& run, TableRecord& table, bool fromBlankLines) {
  RowLineBuilder built(table.buffers->rowLine);
  // Writing lines never changes this table's columns, rules or frame, only what is current:
  // what ColumnSeparator looks at is taken once for the row, and kept for the rows after it
  // while the columns and their widths stay.
  const int count = std::min<int>(table.columnCount, kMaxColumns);
  RowLayout& layout = table.buffers->rowLayout;
  bool same = layout.count == count && layout.frameLeft == table.frameLeft &&
              layout.frameRight == table.frameRight && layout.columnRules == table.columnRules;
  std::array<TableCell*, kMaxColumns>& cells = table.currentRow->cells;
  std::array<int, kMaxColumns> active;  // the columns whose cells have lines still to write
  int remaining = 0;
  int lastIdle = 0;  // the last column with a cell that has no lines
  bool joins = table.currentCell != nullptr && table.currentCell->joinNext;
  for (int i = 0; i < count; ++i) {
    const TableColumn* column = table.columns[i];
    same = same && column == layout.columns[i] &&
           (column == nullptr || column->width == layout.widths[i]);
    const TableCell* cell = cells[i];
    if (cell != nullptr) {
      if (column != nullptr) {
        if (!cell->lines.empty()) {
          active[remaining++] = i + 1;
        } else {
          lastIdle = i + 1;
        }
      }
      joins = joins || cell->joinNext;
    }
  }
  if (!same) LayOutRow(table, count, layout);
  const std::array<TableColumn*, kMaxColumns>& columns = layout.columns;
  const std::array<std::size_t, kMaxColumns>& blanks = layout.blanks;
  const std::array<std::size_t, kMaxColumns>& offsets = layout.offsets;
  const std::array<char, kMaxColumns>& separators = layout.separators;
  const std::size_t blankLine = layout.blankLine;
  const auto separator = [&table, &separators, count](int j) {
    const char c = separators[j - 1];
    if (c == '|' && j < count && table.currentCell != nullptr && table.currentCell->joinNext) {
      return ' ';
    }
    return c;
  };
  TableColumn* lastTaken = nullptr;  // the column of the last piece taken
  const auto finished = [](const TableCell& cell) {
    return cell.lines.empty() || (cell.lines.size() == 1 && cell.lines.front().size() == 0);
  };

  // A line of a row whose separators are all as drawn without joined cells and which stays
  // within 200 bytes starts as the row's line of blank fields, and only the pieces go in:
  // the loop below would put the same blanks and separators around them. A piece whose
  // invisible bytes would take the line past 200 hands the line over to that loop.
  bool fromBlankLine = fromBlankLines && !joins && remaining > 0 && blankLine <= 200;
  std::vector<char>& blankRow = table.buffers->rowBlank;
  if (fromBlankLine && !layout.blankRowDone) {
    layout.blankRowDone = true;
    blankRow.assign(blankLine, ' ');
    blankRow[0] = table.frameLeft ? '|' : ' ';
    layout.blankEnd = table.frameLeft ? 1 : 0;
    for (int j = 1; j <= count; ++j) {
      const std::size_t at = offsets[j - 1] + blanks[j - 1];
      blankRow[at] = separators[j - 1];
      if (separators[j - 1] != ' ') layout.blankEnd = at + 1;
    }
  }

  // Lines that go to the output as they are (see WriteWholeLine) are built in its room.
  FormatterState& state = run.state;
  const bool direct = fromBlankLine && !state.cellMode && !state.captureMode &&
                      (state.indentLevel == 0 || state.preformatted) &&
                      state.alignment != kAlignmentCentre && state.tables.heldLines.empty();
  const bool pageChecks = run.context.options.viewerMode;
  FormattedTextSink& output = run.context.output;
  constexpr std::size_t kRoomToSpare = 64;  // for the invisible bytes of pieces
  if (direct && !pageChecks && table.currentRow->afterWidths) {
    if (TableColumn* last = WriteRowBlock(run, layout, cells, active, remaining, blankRow)) {
      lastTaken = last;
      remaining = 0;
    }
  }

  while (remaining > 0) {
    run.context.runtime.HonourCloseRequest();  // a cell of many lines takes long
    bool more = false;
    std::int16_t invisible = 0;
    int from = 1;  // where the loop below goes on
    CellPiece held;
    bool holding = false;
    built.clear();
    if (fromBlankLine) {
      // The page check that AppendWholeLine makes before the line: nothing in taking the
      // pieces looks at the page or the text line that it changes.
      if (direct && pageChecks && !state.topOfPage) CheckPage(run, false);
      std::size_t room = blankLine + kRoomToSpare;
      char* line = nullptr;
      if (direct) {
        line = output.LineRoom(room, 0);
      } else {
        built.Reserve(room);
        line = built.data();
      }
      CopyBytes(line, blankRow.data(), blankLine);
      std::ptrdiff_t shift = 0;       // what the invisible bytes of the pieces so far move the rest
      std::size_t dirty = blankLine;  // bytes of the room written
      int kept = 0;
      for (int k = 0; k < remaining; ++k) {
        const int j = active[k];
        TableCell* cell = cells[j - 1];
        TableColumn* column = columns[j - 1];
        lastTaken = column;
        // What is current is set as the loop below leaves it at the end of the row.
        const CellPiece piece = TakePiece(run, table, column, cell);
        const auto at =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offsets[j - 1]) + shift);
        if (piece.field != blanks[j - 1]) {
          const std::ptrdiff_t moved = shift + static_cast<std::ptrdiff_t>(piece.field) -
                                       static_cast<std::ptrdiff_t>(blanks[j - 1]);
          const auto end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(blankLine) + moved);
          if (end > 200) {
            // The loop below goes on from this column with this piece.
            built.Reserve(dirty);
            if (direct) {
              std::memcpy(built.data(), line, at);
            } else {
              std::memset(built.data() + at, ' ', dirty - at);
            }
            built.Resize(at);
            for (int rest = k; rest < remaining; ++rest) active[kept++] = active[rest];
            from = j;
            held = piece;
            holding = true;
            break;
          }
          if (end > room) {
            room = end + kRoomToSpare;
            if (direct) {
              line = output.LineRoom(room, at);
            } else {
              built.Reserve(room);
              line = built.data();
            }
          }
          const std::size_t tail = offsets[j - 1] + blanks[j - 1];
          std::memcpy(line + at + piece.field, blankRow.data() + tail, blankLine - tail);
          std::memset(line + at, ' ', piece.field);
          shift = moved;
          dirty = std::max(dirty, end);
        }
        const std::size_t bytes = std::min(piece.field - piece.lead, piece.text.size());
        MoveBytes(line + at + piece.lead, piece.text.data(), bytes);
        more = true;
        invisible = static_cast<std::int16_t>(invisible + piece.invisible);
        if (finished(*cell)) {
          cells[j - 1] = nullptr;
        } else {
          active[kept++] = j;
        }
      }
      remaining = kept;
      if (!holding) {
        std::string_view text(
            line, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(blankLine) + shift));
        // A framed row ends in its frame.
        if (text.back() == ' ') text = WithoutTrailingBlanks(text);
        if (!direct) {
          WriteWholeLine(run, table, text, invisible);
          built.Resize(dirty);  // for clear to blank
        } else if (!text.empty()) {
          // What AppendWholeLine does with a line that is not blank.
          state.lastLineBlank = false;
          output.EndLine(text.size());
          ++state.linesWritten;
          state.topOfPage = false;
        } else if (!state.topOfPage && !state.lastLineBlank) {
          // and with a blank one.
          state.lastLineBlank = true;
          output.EndLine(0);
          ++state.linesWritten;
        }
        state.topOfPage = false;
        state.line.clear();
        state.invisibleCount = 0;
        continue;
      }
      fromBlankLine = false;  // the rest of the row goes the long way
    }
    if (!holding) {
      built.Reserve(blankLine);
      built.push_back(table.frameLeft ? '|' : ' ');
    }
    for (int j = from; j <= count; ++j) {
      TableColumn* column = columns[j - 1];
      TableCell*& slot = cells[j - 1];
      if (slot == nullptr || column == nullptr) {
        // the current cell stays
        built.AddBlankField(blanks[j - 1], separator(j));
      } else {
        // What SelectColumn does for a column and cell that are there already.
        table.currentColumn = column;
        table.currentCell = slot;
        if (slot->lines.empty() && !holding) {
          built.AddBlankField(blanks[j - 1], separator(j));
        } else {
          more = true;
          lastTaken = column;
          const CellPiece piece = holding ? held : TakePiece(run, table, column, slot);
          holding = false;
          // Markers take bytes but no columns: a line that would pass 255 bytes goes out first.
          if (built.size() > 1 && built.size() + piece.field + 1 > support::kMaxText) {
            WriteWholeLine(run, table, built.text(), invisible);
            built.clear();
            invisible = 0;
            run.state.invisibleCount = 0;
          }
          built.Reserve(piece.field + 1 + blankLine);
          built.AddPiece(piece, separator(j));
          invisible = static_cast<std::int16_t>(invisible + piece.invisible);
          if (finished(*slot)) {
            slot = nullptr;
            table.currentCell = nullptr;
            --remaining;
          }
        }
      }
      // A very wide row goes out in several lines.
      if (built.size() > 200 && more) {
        WriteWholeLine(run, table, built.text(), invisible);
        built.clear();
        built.Reserve(blankLine);
        invisible = 0;
        run.state.invisibleCount = 0;
      }
    }
    WriteWholeLine(run, table, built.TrimmedText(), invisible);
    run.state.line.clear();
    run.state.invisibleCount = 0;
  }
  // The pass that finds nothing more writes nothing; it leaves the last column current, and
  // the cell of the last column that has one.
  if (count > 0) table.currentColumnNo = static_cast<std::int16_t>(count);
  if (lastTaken != nullptr) {
    // Every cell it took a piece from is done by the last pass.
    table.currentColumn = lastTaken;
    table.currentCell = nullptr;
  }
  // Every cell with lines is let go once its last piece is taken, so the cells left are those
  // that had none.
  if (lastIdle > 0) {
    table.currentColumn = columns[lastIdle - 1];
    table.currentCell = cells[lastIdle - 1];
  }
  run.state.line.clear();
  run.state.invisibleCount = 0;
}

}  // namespace

void EmitRowLines(FormatterRun& run, TableRecord& table) { WriteRowLines(run, table, true); }

void EmitRowLinesByField(FormatterRun& run, TableRecord& table) {
  WriteRowLines(run, table, false);
}

char ColumnSeparator(const TableRecord& table) {
  const int j = table.currentColumnNo;
  if (j < table.columnCount && table.columnRules &&
      (table.currentCell == nullptr || !table.currentCell->joinNext)) {
    return '|';
  }
  if (j == table.columnCount && table.frameRight) return '|';
  return ' ';
}

namespace {

// AppendText of the rule and a line end, for a rule that comes to an empty line and fits it
// as no wrap check fires on the way; false for any other. A rule's end where no side frame is
// drawn is a non-breaking blank there.
bool AppendRule(FormatterRun& run, std::string& rule) {
  FormatterState& s = run.state;
  if (s.captureMode || s.markerNext || !s.line.empty()) return false;
  const std::size_t lastPlain = rule.find_last_not_of(kRuleEnd);
  if (lastPlain == std::string::npos || static_cast<int>(lastPlain) + 1 > RoomBeforeWrap(run)) {
    return false;
  }
  s.lastWasSpace = rule.back() == kRuleEnd;
  // Only the first and the last byte can be one.
  if (rule.front() == kRuleEnd) rule.front() = ' ';
  if (rule.back() == kRuleEnd) rule.back() = ' ';
  s.line = rule;
  s.topOfPage = false;
  if (s.cellMode && Current(run) != nullptr) {
    while (!s.line.empty()) WrapLine(run);
  } else {
    FlushLine(run);
  }
  return true;
}

}  // namespace

namespace {

// The width of column j of `table` in a rule.
std::size_t RuleWidth(const TableRecord& table, int j) {
  const TableColumn* column = table.Column(j);
  return static_cast<std::size_t>(std::max<int>(column ? column->width : 0, 0));
}

// HorizontalRule of a rule that AppendRule would hand to FlushLine, which would write it as
// it is, and no page check could put a colour in front (batch output): the rule is laid out
// in the output's room. False, with nothing written, for any other.
bool WriteRuleLine(FormatterRun& run, const TableRecord* table, int width) {
  FormatterState& s = run.state;
  if (s.captureMode || s.markerNext || !s.line.empty() || run.context.options.viewerMode ||
      (s.cellMode && Current(run) != nullptr) || s.alignment == kAlignmentCentre ||
      s.alignment == kAlignmentRight || (s.indentLevel != 0 && !s.preformatted)) {
    return false;
  }
  const int count = table != nullptr ? table->columnCount : 0;
  std::size_t size = static_cast<std::size_t>(std::max(width, 0));
  if (table != nullptr) {
    size = 1;
    for (int j = 1; j <= count; ++j) size += RuleWidth(*table, j) + 1;
  }
  // What is left when the ends that are no frame are taken off must fit the line.
  const bool openEnd = table != nullptr && !table->frameRight;
  if ((table != nullptr && count == 0) || size < (openEnd ? 3u : 1u) ||
      static_cast<int>(size - openEnd) > RoomBeforeWrap(run)) {
    return false;
  }
  FormattedTextSink& output = run.context.output;
  char* line = output.LineRoom(size, 0);
  std::memset(line, '-', size);
  if (table != nullptr) {
    line[0] = table->frameLeft ? '+' : ' ';
    std::size_t at = 0;
    for (int j = 1; j <= count; ++j) {
      at += RuleWidth(*table, j) + 1;
      line[at] = j != count || table->frameRight ? '+' : ' ';
    }
  }
  output.EndLine(size);
  s.lastLineBlank = false;
  ++s.linesWritten;
  s.topOfPage = false;
  s.invisibleCount = 0;
  s.lastWasSpace = false;
  return true;
}

}  // namespace

void HorizontalRule(FormatterRun& run, const TableRecord* table, int width) {
  if (WriteRuleLine(run, table, width)) return;
  std::string& rule = run.state.tables.ruleLine;
  rule.clear();
  if (table != nullptr) {
    // Dashes first, then the corners where the columns end.
    std::size_t size = 1;
    for (int j = 1; j <= table->columnCount; ++j) {
      const TableColumn* column = table->Column(j);
      size += static_cast<std::size_t>(std::max<int>(column ? column->width : 0, 0)) + 1;
    }
    rule.assign(size, '-');
    rule[0] = table->frameLeft ? '+' : kRuleEnd;
    std::size_t at = 0;
    for (int j = 1; j <= table->columnCount; ++j) {
      const TableColumn* column = table->Column(j);
      at += static_cast<std::size_t>(std::max<int>(column ? column->width : 0, 0)) + 1;
      rule[at] = j != table->columnCount || table->frameRight ? '+' : kRuleEnd;
    }
  } else {
    rule.assign(static_cast<std::size_t>(std::max(width, 0)), '-');
  }
  if (AppendRule(run, rule)) return;
  rule.push_back(kCarriageReturn);
  AppendText(run, rule, AppendMode::Plain);
}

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
  if (!AllColumnsFixed(table)) {
    for (int i = 1; i <= count; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed) continue;
      int widest = 0;
      if (column->width <= 0 || column->width == settings.lineWidth - 2) {
        for (int r = 1; r <= table.rowCount; ++r) {
          const TableRow* row = table.Row(r);
          const TableCell* cell = row != nullptr ? row->cells[i - 1] : nullptr;
          if (cell != nullptr && !cell->lines.empty()) {
            widest = std::max(widest, VisibleFirstLine(*cell));
          }
        }
      }
      column->width = static_cast<std::int16_t>(widest > 0 ? widest : 8);
    }
  }
  // The first character of every row line (a frame or a blank) takes a column as well.
  const int available = settings.lineWidth - indentWidth - 1;
  if (table.width == 0 || table.width >= available) {
    table.width = static_cast<std::int16_t>(available);
  }
  // A nested table's lines, that first character included, must fit its enclosing column.
  const int own = table.parent != nullptr ? table.width - 1 : table.width;
  const int target = std::max<int>(std::min<int>(own, available), 3 * count);
  int sum = SumColumnWidths(table);
  // The extra width goes out one column at a time from the left, round after round: every
  // open column gets as many rounds as fit, the first ones one more.
  int open = 0;
  for (int i = 1; i <= count; ++i) {
    const TableColumn* column = table.Column(i);
    open += column != nullptr && !column->fixed;
  }
  if (sum < target && open > 0) {
    const int each = (target - sum) / open;
    int extra = (target - sum) % open;
    for (int i = 1; i <= count; ++i) {
      TableColumn* column = table.Column(i);
      if (column == nullptr || column->fixed) continue;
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
      if (column->width > 2) {
        column->width -= 1;
        sum -= 1;
        took = true;
      } else {
        column->fixed = true;
      }
    }
    if (!took) {
      bool any = false;
      for (int i = 1; i <= count; ++i) {
        if (TableColumn* column = table.Column(i)) {
          column->width = 3;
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
