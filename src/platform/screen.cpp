/*
 * Keeps a character screen in one row-major vector and moves text through it as a DOS console
 * would. Window edges are absolute while the cursor is relative to the window, both 1-based, so a
 * cell's position is their sum less one. Text goes byte by byte through PutCharacter, which wraps
 * and scrolls by way of NewLine and ScrollUp. Moving the cursor or altering cells raises the
 * version, which tells a presenter to draw again; a colour change does not, as it affects only
 * later cells.
 */
#include "platform/screen.h"

#include <algorithm>

namespace platform {

ScreenSize FittedSize(ScreenSize terminal) {
  return {std::clamp(terminal.width, kSmallestColumns, kLargestColumns),
          std::clamp(terminal.height, kSmallestRows, kLargestRows)};
}

ScreenModel::ScreenModel(std::uint8_t normalAttribute)
    : cells_(static_cast<std::size_t>(kScreenColumns * kScreenRows), Cell{' ', normalAttribute}),
      attribute_(normalAttribute),
      normal_(normalAttribute) {}

void ScreenModel::Resize(ScreenSize size) {
  size_ = {std::max(size.width, 1), std::max(size.height, 1)};
  cells_.assign(static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height),
                Cell{' ', normal_});
  left_ = 1;
  top_ = 1;
  right_ = size_.width;
  bottom_ = size_.height;
  x_ = 1;
  y_ = 1;
  ++version_;
}

void ScreenModel::SetWindow(int left, int top, int right, int bottom) {
  // CellAt checks no bounds, so a window that passed here is what keeps later writes inside the
  // vector.
  if (left < 1 || top < 1 || right > size_.width || bottom > size_.height || left > right ||
      top > bottom) {
    return;
  }
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  x_ = 1;
  y_ = 1;
  ++version_;
}

void ScreenModel::GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > right_ - left_ + 1 || y > bottom_ - top_ + 1) return;
  x_ = x;
  y_ = y;
  ++version_;
}

void ScreenModel::ClearWindow() {
  for (int row = top_; row <= bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) CellAt(column, row) = {' ', attribute_};
  }
  x_ = 1;
  y_ = 1;
  ++version_;
}

void ScreenModel::ClearToEndOfLine() {
  const int row = top_ + y_ - 1;
  // With a wrap pending the start lies past right_, and nothing is blanked.
  for (int column = left_ + x_ - 1; column <= right_; ++column) {
    CellAt(column, row) = {' ', attribute_};
  }
  ++version_;
}

void ScreenModel::ScrollUp() {
  // Top to bottom, so that each row is read before it is overwritten.
  for (int row = top_; row < bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) {
      CellAt(column, row) = CellAt(column, row + 1);
    }
  }
  for (int column = left_; column <= right_; ++column) CellAt(column, bottom_) = {' ', attribute_};
}

void ScreenModel::NewLine() {
  x_ = 1;
  if (y_ < bottom_ - top_ + 1) {
    ++y_;
  } else {
    ScrollUp();
  }
  ++version_;
}

void ScreenModel::PutCharacter(unsigned char c) {
  const int width = right_ - left_ + 1;
  switch (c) {
    case '\r':
      x_ = 1;
      return;
    case '\n': {
      // Saved because NewLine resets x_. After a full line in an 80-column window x_ is 81; the
      // clamp lands the line feed in column 80 and drops the pending wrap.
      const int column = std::min(x_, width);
      NewLine();
      x_ = column;
      return;
    }
    case '\b':
      // From a pending wrap 81 becomes 80, the column of the character written last.
      if (x_ > 1) x_ = std::min(x_, width + 1) - 1;
      return;
    case '\a':
      return;
    default:
      break;
  }
  // The wrap waits for the next character, so a full-width line in the last window line
  // does not scroll the window.
  if (x_ > width) NewLine();
  CellAt(left_ + x_ - 1, top_ + y_ - 1) = {c, attribute_};
  ++x_;
}

void ScreenModel::Write(std::string_view text) {
  for (char c : text) PutCharacter(static_cast<unsigned char>(c));
  // Once for the whole text, since PutCharacter raises it only through NewLine.
  ++version_;
}

void ScreenModel::SetForeground(int colour) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | (colour & 0x0F));
}

void ScreenModel::SetBackground(int colour) {
  // 0x8F keeps the foreground and bit 7: 0x07 with colour 1 gives 0x17.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

std::string ScreenModel::RowText(int row) const {
  if (row < 1 || row > size_.height) return {};
  std::string text(static_cast<std::size_t>(size_.width), ' ');
  const Cell* cell = &At(1, row);
  for (char& c : text) c = static_cast<char>((cell++)->character);
  return text;
}

std::vector<std::string> ScreenModel::NonBlankRows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= size_.height; ++row) {
    std::string line = RowText(row);
    const std::size_t end = line.find_last_not_of(' ');
    // Blank rows between filled ones go too, so an index here is no screen row.
    if (end == std::string::npos) continue;
    line.resize(end + 1);
    rows.push_back(std::move(line));
  }
  return rows;
}

std::uint8_t ScreenModel::Attribute(int column, int row) const {
  if (column < 1 || column > size_.width || row < 1 || row > size_.height) return 0;
  return At(column, row).attribute;
}

void ScreenModel::SetAttributeAt(int column, int row, std::uint8_t attribute) {
  if (column < 1 || column > size_.width || row < 1 || row > size_.height) return;
  CellAt(column, row).attribute = attribute;
  ++version_;
}

const Cell& ScreenModel::At(int column, int row) const {
  // Column 3 of row 2 at 80 columns is index 82.
  return cells_[(row - 1) * size_.width + column - 1];
}

// The clamp is to the screen: with a wrap pending in a narrower window, the result is one column
// right of that window.
int ScreenModel::CursorColumn() const { return std::min(left_ + x_ - 1, size_.width); }
int ScreenModel::CursorRow() const { return std::min(top_ + y_ - 1, size_.height); }

}  // namespace platform
