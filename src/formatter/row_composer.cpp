#include "formatter/row_composer.h"

#include <algorithm>
#include <cstring>

#include "formatter/formatted_text.h"
#include "formatter/line_builder.h"
#include "support/runtime.h"
#include "support/text_utils.h"

namespace formatter {

namespace {

// A piece of `length` bytes, `text` and then blanks, aligned in its field.
CellPiece AlignedPiece(const TableColumn* column, const TableCell& cell, std::uint8_t lineAlign,
                       std::string_view text, std::size_t size, std::int16_t v) {
  std::uint8_t align = cell.align;
  if (align == kAlignNone) align = column->defaultAlign;
  // A CENTER that ended inside the cell has set the cell's alignment back already.
  if (align == kAlignNone) align = lineAlign;
  CellPiece piece;
  piece.text = text;
  piece.field = static_cast<std::size_t>(std::max(column->width + v, 0));
  piece.lead = AlignmentLead(size, v, column->width, align);
  piece.invisible = v;
  return piece;
}

// Whether the line, padded for the column as it is now, is its piece just as it stands: the
// line of nearly every piece. A line of one byte (a rule) is cut to the width instead.
bool FitsAsPadded(const CellLine& line, int width) {
  const std::size_t size = line.size();
  if (line.lead != 0 || PaddedInFront(line) || size > support::kMaxText ||
      static_cast<int>(size) > width + line.invisible) {
    return false;
  }
  const std::string_view bytes = line.text;
  const bool oneByte = line.trail > 0 ? bytes.empty() || bytes.front() == ' '
                                      : !bytes.empty() && bytes.front() == bytes.back();
  return !oneByte;
}

// Lines wrapped in a cell, twice the document's bytes: more than any document whose text is
// merely cut to its columns, less than tables nested in narrow columns make, whose frames
// and blanks multiply at every level. Past that, a rest of frames and blanks only is
// dropped; a rest with text still wraps.
bool WrapAllowed(FormatterRun& run, std::string_view rest) {
  constexpr std::uint64_t kWrapsPerByte = 2;
  constexpr std::uint64_t kWrapsAlways = 4096;
  TableContext& tables = run.state.tables;
  if (tables.wrappedPieces >= kWrapsPerByte * run.state.scan.inputBytes + kWrapsAlways) {
    return rest.find_first_not_of(" |+-") != std::string_view::npos;
  }
  ++tables.wrappedPieces;
  return true;
}

// The piece of the line at the front of the cell, from the line with its padding written out:
// blanks give way to the column first, and what is still too wide is cut as a cell line is.
CellPiece CutPiece(FormatterRun& run, TableRecord& table) {
  TableCell& cell = *table.currentCell;
  const int width = table.currentColumn->width;
  CellLine& first = cell.lines.front();
  first.Unfold();
  // A taken line keeps its text in the cell's store, so the piece can point into it.
  std::string_view text = std::string_view(first.text).substr(0, support::kMaxText);
  std::int16_t v = first.invisible;
  const std::uint8_t lineAlign = first.align;
  if (!text.empty() && text.front() == text.back() && support::AllSameChar(text)) {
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
    if (restEmpty || !WrapAllowed(run, rest.text)) {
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

}  // namespace

CellPiece TakeCellPiece(FormatterRun& run, TableRecord& table) {
  TableCell& cell = *table.currentCell;
  CellLine& first = cell.lines.front();
  if (!FitsAsPadded(first, table.currentColumn->width)) return CutPiece(run, table);
  const CellPiece piece = AlignedPiece(table.currentColumn, cell, first.align, first.text,
                                       first.size(), first.invisible);
  cell.lines.pop_front();
  return piece;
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

RowLayout LayOutRow(const TableRecord& table) {
  RowLayout layout;
  layout.count = std::min<int>(table.columnCount, kMaxColumns);
  layout.frameLeft = table.frameLeft ? '|' : ' ';
  for (int i = 0; i < layout.count; ++i) {
    TableColumn* column = table.columns[i];
    layout.columns[i] = column;
    layout.blanks[i] =
        column != nullptr && column->width > 0 ? static_cast<std::size_t>(column->width) : 0;
  }
  return layout;
}

namespace {

// A cell is done once it has no line left, or only one empty line.
bool Finished(const TableCell& cell) {
  return cell.lines.empty() || (cell.lines.size() == 1 && cell.lines.front().size() == 0);
}

}  // namespace

char* RowLine::Room(std::size_t n) {
  if (buffer_.size() < size_ + n) buffer_.resize(std::max(size_ + n, 2 * buffer_.size()));
  return buffer_.data() + size_;
}

void RowLine::AddField(std::size_t blanks, char separator) {
  char* at = Room(blanks + 1);
  std::memset(at, ' ', blanks);
  at[blanks] = separator;
  size_ += blanks + 1;
}

void RowLine::AddPiece(const CellPiece& piece, char separator) {
  char* at = Room(piece.field + 1);
  std::memset(at, ' ', piece.field);
  MoveBytes(at + piece.lead, piece.text.data(),
            std::min(piece.field - piece.lead, piece.text.size()));
  at[piece.field] = separator;
  size_ += piece.field + 1;
}

namespace {

// A row line goes out as a whole line of its own, indented; a link or anchor line held for a
// marker in it goes first.
void WriteRowLine(FormatterRun& run, TableRecord& table, std::string_view text,
                  std::int16_t invisible) {
  FormatterState& s = run.state;
  if (!s.cellMode && !s.tables.heldLines.empty()) ReleaseHeldLines(run, text, false);
  run.lines.SetInvisibleCount(invisible);
  const int indent = TakeIndent(run);
  if (indent > 0) {
    std::string& whole = table.buffers->wholeLine;
    whole.assign(static_cast<std::size_t>(indent), ' ');
    whole.append(text);
    text = whole;
  }
  run.lines.Append(text.empty() ? std::string_view(&kCarriageReturn, 1) : text,
                   AppendMode::WholeLine);
  run.lines.SetTopOfPage(false);
  run.lines.SetInvisibleCount(0);
}

}  // namespace

bool ComposeRowLine(FormatterRun& run, TableRecord& table, const RowLayout& layout, RowPass& pass,
                    RowLine& line, std::int16_t& invisible) {
  line.clear();
  invisible = 0;
  if (pass.column == 1) {
    pass.more = false;
    line.AddField(0, layout.frameLeft);
  }
  std::array<TableCell*, kMaxColumns>& cells = table.currentRow->cells;
  for (; pass.column <= layout.count; ++pass.column) {
    const int j = pass.column;
    // An empty slot leaves the current cell as it was: its separator is the one after that.
    table.currentColumnNo = static_cast<std::int16_t>(j);
    TableColumn* column = layout.columns[j - 1];
    TableCell*& slot = cells[j - 1];
    if (slot != nullptr && column != nullptr) {
      // What SelectColumn does for a column and cell that are there already.
      table.currentColumn = column;
      table.currentCell = slot;
    }
    if (slot == nullptr || column == nullptr || (slot->lines.empty() && !pass.holding)) {
      line.AddField(layout.blanks[j - 1], ColumnSeparator(table));
    } else {
      pass.more = true;
      pass.lastTaken = column;
      const CellPiece piece = pass.holding ? pass.held : TakeCellPiece(run, table);
      pass.holding = false;
      // Markers take bytes but no columns: a line that would pass 255 bytes goes out first.
      if (line.size() > 1 && line.size() + piece.field + 1 > support::kMaxText) {
        pass.held = piece;
        pass.holding = true;
        return false;
      }
      line.AddPiece(piece, ColumnSeparator(table));
      invisible = static_cast<std::int16_t>(invisible + piece.invisible);
      if (Finished(*slot)) {
        slot = nullptr;
        table.currentCell = nullptr;
        --pass.remaining;
      }
    }
    if (line.size() > kWideRowLine && pass.more) {
      ++pass.column;
      return false;
    }
  }
  pass.column = 1;
  return true;
}

void EmitRowLines(FormatterRun& run, TableRecord& table) {
  const RowLayout layout = LayOutRow(table);
  std::array<TableCell*, kMaxColumns>& cells = table.currentRow->cells;
  RowPass pass;
  int lastIdle = 0;  // the last column with a cell that has no lines
  for (int i = 0; i < layout.count; ++i) {
    if (cells[i] == nullptr || layout.columns[i] == nullptr) continue;
    if (!cells[i]->lines.empty()) {
      ++pass.remaining;
    } else {
      lastIdle = i + 1;
    }
  }
  RowLine line(table.buffers->rowLine);
  std::int16_t invisible = 0;
  while (pass.remaining > 0 || pass.column != 1) {
    run.context.runtime.HonourCloseRequest();  // a cell of many lines takes long
    if (ComposeRowLine(run, table, layout, pass, line, invisible)) {
      // A framed row ends in its frame.
      WriteRowLine(run, table, WithoutTrailingBlanks(line.text()), invisible);
      run.lines.ClearLine();
    } else {
      WriteRowLine(run, table, line.text(), invisible);
    }
  }
  // The rows's last pass leaves the last column current, and the cell of the last column
  // that has one.
  if (layout.count > 0) table.currentColumnNo = static_cast<std::int16_t>(layout.count);
  if (pass.lastTaken != nullptr) {
    // Every cell it took a piece from is done by the last pass.
    table.currentColumn = pass.lastTaken;
    table.currentCell = nullptr;
  }
  // Every cell with lines is let go once its last piece is taken, so the cells left are those
  // that had none.
  if (lastIdle > 0) {
    table.currentColumn = layout.columns[lastIdle - 1];
    table.currentCell = cells[lastIdle - 1];
  }
  run.lines.ClearLine();
}

void ReleaseHeldLines(FormatterRun& run, std::string_view text, bool all) {
  HeldLines& held = run.state.tables.heldLines;
  for (const std::string& rawLine : all ? held.TakeAll() : held.TakeMarked(text)) {
    run.lines.WriteRawLine(rawLine);
  }
}

}  // namespace formatter
