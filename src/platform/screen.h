// The text screen in memory, 80 x 25 unless a terminal's size is taken: cells of a CP437
// byte and an attribute, the current output window, the cursor and the current attribute.
// Every console operation acts on it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The screen's size unless FIT_TERMINAL takes the terminal's.
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
/// A screen that fills the terminal is at least this large (below it the terminal asks to be
/// enlarged) and at most this large (a cursor coordinate is 8 bits).
inline constexpr int kSmallestColumns = 40;
inline constexpr int kSmallestRows = 10;
inline constexpr int kLargestColumns = 255;
inline constexpr int kLargestRows = 255;
/// Light grey on black, the attribute of a DOS screen at start.
inline constexpr std::uint8_t kDefaultNormalAttribute = 0x07;
/// Bit 7 of an attribute (blink on a DOS screen, never set by the colour operations): the
/// cell is shown in reverse video of the colours below it.
inline constexpr std::uint8_t kReverseVideo = 0x80;

/// Columns and rows of a screen or a terminal.
struct ScreenSize {
  int width = kScreenColumns;  ///< columns
  int height = kScreenRows;    ///< rows
  bool operator==(const ScreenSize&) const = default;
};

/// The size within kSmallest... and kLargest....
ScreenSize FittedSize(ScreenSize terminal);

struct Cell {
  unsigned char character = ' ';
  std::uint8_t attribute = kDefaultNormalAttribute;  ///< low nibble foreground, bits 4-6 background
};

class ScreenModel {
 public:
  explicit ScreenModel(std::uint8_t normalAttribute = kDefaultNormalAttribute);

  int Columns() const { return size_.width; }
  int Rows() const { return size_.height; }
  ScreenSize Size() const { return size_; }
  /// A new size (each side at least 1): every cell blank in the normal attribute, the window
  /// the whole screen, the cursor at its top left.
  void Resize(ScreenSize size);

  /// 1-based screen coordinates; a rectangle outside the screen or inverted is ignored.
  /// The cursor goes to the window's top left.
  void SetWindow(int left, int top, int right, int bottom);
  int WindowLeft() const { return left_; }
  int WindowTop() const { return top_; }
  int WindowRight() const { return right_; }
  int WindowBottom() const { return bottom_; }

  /// Relative to the window, 1-based; a position outside the window is ignored.
  void GotoXY(int x, int y);
  /// Relative to the window. After a write that filled the window's last column WhereX is
  /// one past the right edge until the next character wraps.
  int WhereX() const { return x_; }
  int WhereY() const { return y_; }

  /// Blanks in the current attribute; the cursor goes to the window's top left.
  void ClearWindow();
  /// Blanks from the cursor to the window's right edge; the cursor stays.
  void ClearToEndOfLine();
  /// Bytes at the cursor in the current attribute. CR goes to column 1, LF one line down,
  /// BS one column back, BEL is not shown; past the right edge the text wraps, and below the
  /// window's last line the window scrolls up.
  void Write(std::string_view text);
  /// Column 1 of the next window line, scrolling at the last one.
  void NewLine();

  void SetForeground(int colour);  ///< 0-15; other values are taken modulo 16
  void SetBackground(int colour);  ///< 0-7; other values are taken modulo 8
  void SetAttribute(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t CurrentAttribute() const { return attribute_; }
  /// The attribute the screen had when the program started.
  void NormalAttribute() { attribute_ = normal_; }
  std::uint8_t Normal() const { return normal_; }

  /// Screen row (1-based) as Columns() characters; empty outside the screen.
  std::string RowText(int row) const;
  /// The rows that hold more than blanks, trailing blanks removed: what stays readable after
  /// the program has ended.
  std::vector<std::string> NonBlankRows() const;
  /// Attribute at screen column and row (1-based); 0 outside the screen.
  std::uint8_t Attribute(int column, int row) const;
  /// Changes one cell's attribute, character and cursor kept; ignored outside the screen.
  void SetAttributeAt(int column, int row, std::uint8_t attribute);
  const Cell& At(int column, int row) const;  ///< 1-based, must be on the screen
  /// Absolute 1-based cursor position, clamped to the screen (for a presenter).
  int CursorColumn() const;
  int CursorRow() const;
  /// Grows with every change, so a presenter can skip an unchanged screen.
  std::uint64_t Version() const { return version_; }

 private:
  Cell& CellAt(int column, int row) { return cells_[(row - 1) * size_.width + column - 1]; }
  void PutCharacter(unsigned char c);
  void ScrollUp();

  ScreenSize size_;
  std::vector<Cell> cells_;
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
  int x_ = 1, y_ = 1;
  std::uint8_t attribute_;
  std::uint8_t normal_;
  std::uint64_t version_ = 0;
};

}  // namespace platform
