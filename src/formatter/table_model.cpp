/*
 * Builds and resets the records a table is collected in, and adds text to its cells. A record
 * points into reusable buffers: making a row or column resets a kept slot and links it in, and
 * freeing one only drops the link. Text that arrives while no cell is open waits in the record and
 * is joined to the next line stored in a cell. The remaining functions trim blanks, switch frame
 * sides and pick the assumed screen width.
 */
#include "formatter/table_model.h"

#include <algorithm>
#include <cstring>

#include "support/text_utils.h"

namespace formatter {

namespace {

// Whether the eight bytes at `at` are all blanks.
bool EightBlanks(const char* at) {
  // Eight equal bytes read the same in either byte order, and the memcpy allows an address that is
  // not aligned.
  constexpr std::uint64_t kBlanks = 0x2020202020202020;
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word == kBlanks;
}

}  // namespace

// With 19 trailing blanks, two steps take sixteen and the single steps the last three. The result
// is a view into the caller's bytes, so it lives no longer than they do.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  std::size_t end = text.size();
  while (end >= 8 && EightBlanks(text.data() + end - 8)) end -= 8;
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string_view WithoutBlanksAtEnds(std::string_view text) {
  // Trimming the end first leaves an all-blank text empty, so the loops below stop at once.
  text = WithoutTrailingBlanks(text);
  std::size_t begin = 0;
  while (begin + 8 <= text.size() && EightBlanks(text.data() + begin)) begin += 8;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  return text.substr(begin);
}

std::unique_ptr<TableRecord> NewTable(TableRecord* enclosing, const config::Settings& settings,
                                      std::string_view startColour,
                                      std::unique_ptr<TableBuffers> buffers) {
  auto table = std::make_unique<TableRecord>();
  // Buffers taken over still hold an earlier table's rows and columns; the new record's null
  // pointers hide them until NewRow and NewColumn reset each slot.
  table->buffers = buffers ? std::move(buffers) : std::make_unique<TableBuffers>();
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

TableColumn* NewColumn(TableRecord& table, int n, const config::Settings& settings) {
  // The count goes up before the check and stays up on refusal: with COLS 3, the fourth column
  // makes it 4 and gives null.
  table.columnCount += 1;
  if (table.declaredColumns > 0 && table.declaredColumns < table.columnCount) return nullptr;
  TableColumn& column = table.buffers->columns[n - 1];
  column = TableColumn{};
  // Each fixed column before this one costs its width plus one: a line of 80 gives 78, and a fixed
  // column of 20 leaves 57.
  int width = (table.width > 0 ? table.width : settings.lineWidth) - kColumnMargin;
  for (int i = 1; i < table.columnCount; ++i) {
    const TableColumn* earlier = table.Column(i);
    if (earlier != nullptr && earlier->fixed) width -= earlier->width + 1;
  }
  // Fixed columns that leave (nearly) nothing of the line would have the column's text cut
  // away or wrapped a character or two a line; a width of 0 takes the text as it comes and has
  // it measured.
  if (settings.lenientHtml && width < kUnmeasuredWidth) width = 0;
  column.width = static_cast<std::int16_t>(width);
  return &column;
}

TableRow* NewRow(TableRecord& table) {
  if (table.rowCount >= kMaxBufferedRows) return nullptr;
  table.rowCount += 1;
  std::unique_ptr<TableRow>& kept = table.buffers->rows[table.rowCount - 1];
  if (!kept) kept = std::make_unique<TableRow>();
  TableRow& row = *kept;
  // Only the links are cleared. The cells keep their line buffers, and NewCell empties a cell when
  // it is used again.
  row.cells.fill(nullptr);
  table.rows[table.rowCount - 1] = &row;
  table.currentColumnNo = 0;
  return &row;
}

TableColumn* MakeColumn(TableRecord& table, int n, const config::Settings& settings) {
  TableColumn* column = NewColumn(table, n, settings);
  table.columns[n - 1] = column;
  if (column != nullptr) {
    // The highest slot counts, not the latest: making column 2 after column 5 leaves it at 5.
    table.columnSlots = std::max<std::int16_t>(table.columnSlots, static_cast<std::int16_t>(n));
  }
  return column;
}

std::string CellLine::Padded() const {
  std::string padded(static_cast<std::size_t>(lead), ' ');
  padded.append(text);
  padded.append(static_cast<std::size_t>(trail), ' ');
  return padded;
}

void CellLine::Unfold() {
  // In place: the text's buffer is kept from line to line.
  if (lead > 0) text.insert(0, static_cast<std::size_t>(lead), ' ');
  if (trail > 0) text.append(static_cast<std::size_t>(trail), ' ');
  // The blanks are now bytes of the text, so counts left standing would add them twice in size()
  // and Padded().
  lead = 0;
  trail = 0;
}

void AddCellText(TableRecord& table, std::string_view line, std::int16_t invisible) {
  AddCellText(table, line, invisible, 0, 0);
}

void AddPendingCellText(TableRecord& table, std::string_view text, std::int16_t invisible,
                        std::size_t lead, std::size_t trail) {
  std::string padded(lead, ' ');
  padded.append(text);
  padded.append(trail, ' ');
  if (table.currentCell == nullptr) {
    // A lone carriage return between cells is dropped along with its invisible count.
    if (padded != "\r") {
      table.pendingText.append(padded);
      table.pendingInvisible = static_cast<std::int16_t>(table.pendingInvisible + invisible);
    }
    return;
  }
  // Waiting text loses its trailing blanks but the new line keeps its lead: "ab  " and then "cd"
  // with a lead of 1 give "ab cd". StoreCellLine adds the waiting invisible count and resets it.
  std::string joined(WithoutTrailingBlanks(table.pendingText));
  joined.append(padded);
  table.pendingText.clear();
  StoreCellLine(table, *table.currentCell, joined, invisible, 0, 0);
}

// A blank text still sets a name, an empty one, so StoreCellLine does not name the column again
// from later text.
void NameColumn(TableColumn& column, std::string_view text, std::int16_t invisible) {
  CellLine& name = column.nameLine.emplace();
  name.text.assign(WithoutOuterBlanks(text));
  for (char& c : name.text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // as UpperCase does
  }
  name.invisible = invisible;
}

// Codes add up until a 0 clears them: 2 and then 5 leaves the sides above and right on. An unknown
// code changes nothing.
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
  table.rows[n - 1] = nullptr;
  // The current row and cell are dropped whichever row is freed, so both must be set again before
  // more text can go into a cell.
  table.currentRow = nullptr;
  table.currentCell = nullptr;
}

void FreeColumns(TableRecord& table) {
  table.columns.fill(nullptr);
  table.columnSlots = 0;
  table.currentColumn = nullptr;
}

void ChooseScreenWidth(config::Settings& settings, const TableRecord* current, int pixels) {
  static constexpr std::array<int, 3> kCandidates = {640, 800, 1024};
  int chosen = kCandidates.front();
  if (pixels > settings.screenWidthInPixels && (current == nullptr || current->parent == nullptr)) {
    // The first candidate that is wide enough wins: 700 pixels over a setting of 640 gives 800,
    // while 2000 fits none and stays at 1024.
    chosen = kCandidates.back();
    for (int candidate : kCandidates) {
      if (candidate >= pixels) {
        chosen = candidate;
        break;
      }
    }
  }
  settings.screenWidthInPixels = static_cast<std::int16_t>(chosen);
  // Without a line width there is nothing to divide by, and the old pixels per column stay.
  if (settings.lineWidth > 0) {
    settings.pixelsPerColumn = static_cast<std::int16_t>(chosen / settings.lineWidth);
  }
}

}  // namespace formatter
