// The line builder: collapses blanks, wraps, indents and aligns text into formatted-text
// lines, writes page markers in viewer mode and carries colour markers through the lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "formatter/formatted_text.h"
#include "formatter/formatter_state.h"

namespace formatter {

/// How AppendText treats its text.
enum class AppendMode : std::uint8_t {
  Plain = 0,
  SpaceAfter = 1,      ///< a blank that follows is dropped
  BlankLineAfter = 2,  ///< an empty line that follows is dropped
  NotBlankBefore = 3,  ///< the last line no longer counts as empty
  Insert = 4,          ///< after the last non-blank of the line
  WholeLine = 5,       ///< one line of its own, bypassing `line`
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

void AppendText(FormatterRun& run, std::string_view text, AppendMode mode);
/// AppendText in the WholeLine mode, for callers that know the capture mode is off.
void AppendWholeLine(FormatterRun& run, std::string_view text);
/// How many plain characters land in the line before the next one wraps it.
int RoomBeforeWrap(const FormatterRun& run);
/// AppendText of a run of characters and blanks (each IsRunByte) in the plain mode: each
/// blank by the blank rules, and of the characters as many as RoomBeforeWrap lets land in one
/// copy.
void AppendRun(FormatterRun& run, std::string_view text);
/// Writes `line` (to the output, or into the current cell) and empties it.
void FlushLine(FormatterRun& run);
/// Writes the part of `line` that fits and keeps the rest.
void WrapLine(FormatterRun& run);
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
/// The indentation blanks; consumes the one-shot hanging indent.
std::string IndentText(FormatterRun& run);
/// The width of IndentText, consuming the hanging indent as it does.
int TakeIndent(FormatterRun& run);
int IndentWidth(const FormatterRun& run);
int VisibleLength(const FormatterRun& run);
/// Writes a page marker when the page is full, or at once when forced (viewer mode only).
void CheckPage(FormatterRun& run, bool forced);
/// One line straight to the output (page markers, link and anchor lines); not counted.
void WriteRawLine(FormatterRun& run, std::string_view text);
/// Ends the current line if it holds text (element procedures).
void BreakLine(FormatterRun& run, AppendMode mode);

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
