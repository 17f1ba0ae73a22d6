// The line builder: collapses blanks, wraps, indents and aligns text into formatted-text
// lines, writes page markers in viewer mode and carries colour markers through the lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "formatter/formatted_text.h"
#include "formatter/formatter_state.h"
#include "support/short_string.h"

namespace formatter {

/// How Append treats its text.
enum class AppendMode : std::uint8_t {
  Plain = 0,
  SpaceAfter = 1,      ///< a blank that follows is dropped
  BlankLineAfter = 2,  ///< an empty line that follows is dropped
  NotBlankBefore = 3,  ///< the last line no longer counts as empty
  Insert = 4,          ///< after the last non-blank of the line
  WholeLine = 5,       ///< one line of its own, bypassing the current line
  RawColours = 6,      ///< colour markers are copied instead of pushed
};

inline constexpr char kCarriageReturn = 13;
inline constexpr char kTab = 9;
inline constexpr char kEndOfInput = 26;

/// A byte of the text that AppendRun takes: a blank, or a character that only ever lands in
/// the line (no control byte, no hard or non-breaking blank).
constexpr bool IsRunByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b >= ' ' && c != kHardBlank && c != kNonBreakingBlank;
}

/// The part of a line after a split, with its invisible byte count.
struct SplitRest {
  std::string text;
  std::int16_t invisible = 0;
};

/// The current line of one run, its blank and page state and the count of lines written.
/// Text comes in by Append or AppendRun only; lines go out through one commit step, which
/// counts them for the page check. The run's services and its other state (modes, tables,
/// the scanner's tag) come from the run it belongs to.
class LineBuilder {
 public:
  explicit LineBuilder(FormatterRun& run) : run_(run) {}
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;

  /// Appends text to the line, writing lines as needed (the modes above).
  void Append(std::string_view text, AppendMode mode);
  /// Append of a run of characters and blanks (each IsRunByte) in the plain mode: each blank
  /// by the blank rules, and of the characters as many as RoomBeforeWrap lets land in one
  /// copy.
  void AppendRun(std::string_view text);

  /// Writes the line (to the output, or into the current cell) and empties it.
  void FlushLine();
  /// Writes the part of the line that fits and keeps the rest.
  void WrapLine();
  /// Ends the current line if it holds text (element procedures).
  void BreakLine(AppendMode mode);
  /// Writes a page marker when the page is full, or at once when forced (viewer mode only).
  void CheckPage(bool forced);
  /// One line straight to the output (page markers, link and anchor lines); not counted.
  void WriteRawLine(std::string_view text);

  /// How many characters land in the line before the next one wraps it.
  int RoomBeforeWrap() const;
  /// The visible length of the line, with the indent outside a cell.
  int VisibleLength() const;

  std::string_view line() const { return line_; }
  std::int16_t invisibleCount() const { return invisibleCount_; }
  bool lastWasSpace() const { return lastWasSpace_; }
  bool lastLineBlank() const { return lastLineBlank_; }
  bool topOfPage() const { return topOfPage_; }
  std::int32_t linesWritten() const { return linesWritten_; }
  std::int32_t pageNumber() const { return pageNumber_; }
  bool markerNext() const { return markerNext_; }

  /// The page before the run's first one (FormatDocument's first page argument).
  void StartAfterPage(std::int32_t pageNumber) { pageNumber_ = pageNumber; }
  /// The next text is a link or anchor marker: it takes no column (markerNext).
  void MarkNext() { markerNext_ = true; }
  /// While set, empty lines and line ends are dropped; text ends it.
  void SetTopOfPage(bool top) { topOfPage_ = top; }
  /// The last line no longer counts as empty, nor the page as just begun: the next line goes
  /// out even when it is empty.
  void ClearBlankState() { lastLineBlank_ = topOfPage_ = false; }
  /// The invisible bytes of a whole line about to be appended (a table's row line).
  void SetInvisibleCount(std::int16_t count) { invisibleCount_ = count; }
  /// Drops the line and its invisible count.
  void ClearLine();
  /// Drops the blanks at the end of the line (the last block's padding).
  void DropTrailingBlanks();

  /// Test-only: the line and its blank state as a case needs them.
  void SetStateForTest(std::string_view line, std::int16_t invisible, bool lastWasSpace,
                       bool lastLineBlank, bool topOfPage);
  /// Test-only: the page and the lines written so far.
  void SetPageForTest(std::int32_t pageNumber, std::int32_t linesWritten);

 private:
  void AppendWholeLine(std::string_view text);
  /// WrapLine while the line is wider than `width` and the wrap still takes some of it.
  void WrapTo(int width);
  void AppendCharacter(char c);
  void AppendBlank();
  void AppendHardBlank();
  void AppendInvisible(std::string_view code);
  void FlushCellLine();
  void CommitLine(std::string_view text, bool visible);

  FormatterRun& run_;
  support::Text line_;
  std::int16_t invisibleCount_ = 0;  ///< bytes of the line that take no column
  SplitRest wrapRest_;               ///< WrapLine's rest of the line, reused
  std::string formattedLine_;        ///< FlushLine's line as laid out, reused
  /// The colour the line's text began in, once the colour changed within the line.
  std::string lineStartColour_;
  std::string restColour_;  ///< WrapLine's colour at the end of the first part, reused
  bool markerNext_ = false;
  bool lastWasSpace_ = false;
  bool lastLineBlank_ = true;
  bool topOfPage_ = false;
  std::int32_t linesWritten_ = 0;  ///< 32-bit: long documents pass 32767 lines
  std::int32_t pageStartLine_ = 0;
  std::int32_t pageNumber_ = 0;
};

/// One run: its services, its state and its line builder. Every formatter operation takes
/// this.
struct FormatterRun {
  explicit FormatterRun(FormatterContext& runContext) : context(runContext) {}
  FormatterRun(const FormatterRun&) = delete;
  FormatterRun& operator=(const FormatterRun&) = delete;
  FormatterContext& context;
  FormatterState state;
  LineBuilder lines{*this};
};

/// Cuts `line` after the last blank or hyphen that fits in `width` visible columns; markers
/// and colour codes are not counted.
SplitRest SplitLine(FormatterRun& run, int width, support::Text& line,
                    std::int16_t& invisibleCount);
/// SplitLine into `rest`, whose storage is reused from line to line.
void SplitLine(FormatterRun& run, int width, support::Text& line, std::int16_t& invisibleCount,
               SplitRest& rest);
/// Aligns, indents (left alignment, pad off) and pads (pad on) one line to `width` visible
/// columns; `invisible` bytes of `text` take no column. Width 0 leaves the text as it is.
/// The line goes into `result`, whose storage is reused from line to line.
void FormatLine(FormatterRun& run, std::string_view text, int invisible, int width,
                std::uint8_t alignment, bool pad, std::string& result);
/// Where FormatLine's padded line (pad on) puts its text: `lead` blanks, the first `kept`
/// bytes of the text, then blanks up to `size` bytes.
struct PaddedLine {
  std::size_t lead = 0;
  std::size_t kept = 0;
  std::size_t size = 0;
};
PaddedLine LayPaddedLine(std::size_t length, int invisible, int width, std::uint8_t alignment);
/// The blanks in front of a centred or right-aligned text of `size` bytes, `invisible` of
/// them taking no column, in `width` columns; 0 for the other alignments.
std::size_t AlignmentLead(std::size_t size, int invisible, int width, std::uint8_t alignment);
/// The width of the indentation blanks in front of a line; consumes the one-shot hanging
/// indent.
int TakeIndent(FormatterRun& run);
/// The width TakeIndent would give, leaving the hanging indent as it is.
int IndentWidth(const FormatterRun& run);

/// Opens a colour; gives its code (empty while USE_COLORS is off).
std::string PushColour(FormatterRun& run, char foreground, char background, std::string_view key);
/// Gives the code of the colour to return to; with `pop`, closes the colour opened under the
/// element name `key` (see the .cpp for the rules).
std::string PopColour(FormatterRun& run, bool pop, std::string_view key);
std::string DefaultColour(const FormatterRun& run);
std::string StripColourCodes(std::string_view text);

/// The width of the current table column while lines go into a cell, else 0.
int ColumnWidth(const FormatterRun& run);

}  // namespace formatter
