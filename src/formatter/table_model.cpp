#include "formatter/table_model.h"

#include <algorithm>

#include "support/text_utils.h"

namespace formatter {
std::unique_ptr<TableRecord> NewTable(TableRecord* enclosing, const config::Settings& settings,
                                      std::string_view startColour) {
  auto table = std::make_unique<TableRecord>();
  table->parent = enclosing;
  if (enclosing != nullptr && enclosing->currentColumn != nullptr) {
    table->width = enclosing->currentColumn->width;
  }
  SetFrame(*table, settings.tableFrame == config::FrameMode::Always ? 1 : 0);
  table->columnRules = settings.tableRuleColumn == config::FrameMode::Always;
  table->rowRules = settings.tableRuleRow == config::FrameMode::Always;
  table->rowGap = settings.tableRuleRow == config::FrameMode::EmptyLine;
  table->startColour = startColour;
  return table;
}

std::unique_ptr<TableColumn> NewColumn(TableRecord& table, const config::Settings& settings) {
  table.columnCount += 1;
  if (table.declaredColumns > 0 && table.declaredColumns < table.columnCount) return nullptr;
  auto column = std::make_unique<TableColumn>();
  int width = (table.width > 0 ? table.width : settings.lineWidth) - 2;
  for (int i = 1; i < table.columnCount; ++i) {
    const TableColumn* earlier = table.Column(i);
    if (earlier != nullptr && earlier->fixed) width -= earlier->width + 1;
  }
  column->width = static_cast<std::int16_t>(width);
  return column;
}

std::unique_ptr<TableCell> NewCell(std::uint8_t align) {
  auto cell = std::make_unique<TableCell>();
  cell->align = align;
  return cell;
}

TableRow* NewRow(TableRecord& table) {
  if (table.rowCount >= kMaxBufferedRows) return nullptr;
  table.rowCount += 1;
  auto& slot = table.rows[table.rowCount - 1];
  slot = std::make_unique<TableRow>();
  table.currentColumnNo = 0;
  return slot.get();
}

bool SelectColumn(TableRecord& table, int n, const config::Settings& settings) {
  n = std::clamp(n, 1, kMaxColumns);
  table.currentColumnNo = static_cast<std::int16_t>(n);
  auto& column = table.columns[n - 1];
  if (!column) {
    column = NewColumn(table, settings);
    if (!column) return false;
  }
  table.currentColumn = column.get();
  table.currentCell = nullptr;
  if (table.currentRow != nullptr) {
    auto& cell = table.currentRow->cells[n - 1];
    if (!cell) cell = NewCell(column->defaultAlign);
    table.currentCell = cell.get();
  }
  return true;
}

void AddCellText(TableRecord& table, std::string_view line, std::int16_t invisible) {
  TableCell* cell = table.currentCell;
  if (cell == nullptr) {
    if (line != "\r") {
      table.pendingText = table.pendingText.str() + std::string(line);
      table.pendingInvisible = static_cast<std::int16_t>(table.pendingInvisible + invisible);
    }
    return;
  }
  CellLine added;
  const std::string_view pending = table.pendingText;
  const std::string_view kept = pending.substr(0, pending.find_last_not_of(' ') + 1);
  added.text.reserve(kept.size() + line.size());
  added.text.assign(kept);
  added.text.append(line);
  added.invisible = static_cast<std::int16_t>(table.pendingInvisible + invisible);
  added.align = cell->align;
  if (added.align == kAlignNone && table.currentColumn != nullptr) {
    added.align = table.currentColumn->defaultAlign;
  }
  table.pendingText = "";
  table.pendingInvisible = 0;
  if (cell->lines.empty() && table.currentColumn != nullptr && !table.currentColumn->nameLine) {
    table.currentColumn->nameLine =
        CellLine{support::UpperCase(support::TrimLeft(support::TrimRight(added.text))), invisible,
                 kAlignNone};
  }
  cell->lines.push_back(std::move(added));
}

void SetFrame(TableRecord& table, int code) {
  auto sides = [&table](bool above, bool below, bool left, bool right) {
    table.frameAbove = table.frameAbove || above;
    table.frameBelow = table.frameBelow || below;
    table.frameLeft = table.frameLeft || left;
    table.frameRight = table.frameRight || right;
  };
  switch (code) {
    case 0:
      table.frameAbove = table.frameBelow = table.frameLeft = table.frameRight = false;
      break;
    case 1:
      sides(true, true, true, true);
      break;
    case 2:
      sides(true, false, false, false);
      break;
    case 3:
      sides(false, true, false, false);
      break;
    case 4:
      sides(false, false, true, false);
      break;
    case 5:
      sides(false, false, false, true);
      break;
    case 6:
      sides(true, true, false, false);
      break;
    case 7:
      sides(false, false, true, true);
      break;
    default:
      break;
  }
}

void FreeRow(TableRecord& table, int n) {
  if (n < 1 || n > kMaxBufferedRows) return;
  table.rows[n - 1].reset();
  table.currentRow = nullptr;
  table.currentCell = nullptr;
}

void FreeColumns(TableRecord& table) {
  for (auto& column : table.columns) column.reset();
  table.currentColumn = nullptr;
}

void ChooseScreenWidth(config::Settings& settings, const TableRecord* current, int pixels) {
  static constexpr std::array<int, 3> kCandidates = {640, 800, 1024};
  int chosen = kCandidates.front();
  if (pixels > settings.screenWidthInPixels && (current == nullptr || current->parent == nullptr)) {
    chosen = kCandidates.back();
    for (int candidate : kCandidates) {
      if (candidate >= pixels) {
        chosen = candidate;
        break;
      }
    }
  }
  settings.screenWidthInPixels = static_cast<std::int16_t>(chosen);
  if (settings.lineWidth > 0) {
    settings.pixelsPerColumn = static_cast<std::int16_t>(chosen / settings.lineWidth);
  }
}

}  // namespace formatter
