// The formatted-text line format shared by the formatter (writer) and the viewer (reader):
// page markers, link and anchor lines, inline markers, colour markers, lines ended by CR LF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace formatter {

inline constexpr std::string_view kLinkPrefix = "{:AR:";    ///< link line and link marker
inline constexpr std::string_view kAnchorPrefix = "{:AN:";  ///< anchor line and anchor marker
inline constexpr std::string_view kMarkerEnd = ":}";
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kColourMarker = 16;  ///< followed by a foreground and a background letter
inline constexpr std::string_view kDefaultColour = "\x10QQ";
inline constexpr char kFormFeed = 12;  ///< the line between two documents in batch output
inline constexpr char kHardBlank = 127;
inline constexpr char kNonBreakingBlank = static_cast<char>(160);

/// Where formatted text goes: one call per line, the sink adds CR LF.
class FormattedTextSink {
 public:
  virtual ~FormattedTextSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
  /// Room for a line of up to `bytes` bytes, to be written in place and ended by EndLine.
  /// The first `kept` bytes of the room given before stay (a line that needs more room).
  /// The room lasts until the next call of the sink. Every row line of a table asks, so a
  /// sink with a window of room left answers inline.
  char* LineRoom(std::size_t bytes, std::size_t kept) {
    if (bytes + kLineEnd.size() <= static_cast<std::size_t>(windowEnd_ - windowAt_)) {
      return windowAt_;
    }
    return MoreLineRoom(bytes, kept);
  }
  /// WriteLine of the first `bytes` bytes written into the room.
  void EndLine(std::size_t bytes) {
    if (windowAt_ == nullptr) {
      EndOtherLine(bytes);
      return;
    }
    char* at = windowAt_ + bytes;
    at[0] = kLineEnd[0];
    at[1] = kLineEnd[1];
    windowAt_ = at + kLineEnd.size();
  }

 protected:
  /// LineRoom when the window is too small or there is none.
  virtual char* MoreLineRoom(std::size_t bytes, std::size_t /*kept*/) {
    if (room_.size() < bytes) room_.resize(bytes);
    return room_.data();
  }
  /// EndLine without a window.
  virtual void EndOtherLine(std::size_t bytes) { WriteLine(std::string_view(room_.data(), bytes)); }
  /// Bytes from `at` to `end` where lines go straight: a room within them is ended by
  /// writing the line end after it. Null: every line goes through EndOtherLine.
  void SetWindow(char* at, char* end) {
    windowAt_ = at;
    windowEnd_ = end;
  }
  char* windowAt() const { return windowAt_; }
  char* windowEnd() const { return windowEnd_; }

 private:
  std::string room_;
  char* windowAt_ = nullptr;
  char* windowEnd_ = nullptr;
};

/// A sink that keeps the whole text in memory, lines ended by CR LF.
class MemoryTextSink : public FormattedTextSink {
 public:
  void WriteLine(std::string_view line) override {
    text.append(line);
    text.append(kLineEnd);
  }
  std::string text;
};

/// The marker line of page n: NEW_PAGE_STRING with n in place of MATCH_STRING, or with a
/// blank and n appended when it does not hold MATCH_STRING.
std::string PageMarker(const config::Settings& settings, int page);

/// "{:AR:" target, separator, number ":}"; the target is already upper case and unquoted.
std::string LinkLine(std::string_view target, char dateSeparator, int number);
/// "{:AN:" name, separator, number ":}".
std::string AnchorLine(std::string_view name, char dateSeparator, int number);
/// "{:AR:" number ":}", the place where a link's text begins.
std::string LinkMarker(int number);
/// "{:AN:" number ":}", the place of an anchor.
std::string AnchorMarker(int number);

/// A line the reader takes for a link line: begins with "{:AR:" and ends with ":}".
bool LooksLikeLinkLine(std::string_view line);
/// A line the reader takes for an anchor line: begins with "{:AN:" and ends with ":}".
bool LooksLikeAnchorLine(std::string_view line);
/// A line whose `invisible` bytes are all it holds but blanks, among them a link or anchor
/// marker: a place without text of its own.
bool HoldsOnlyMarkers(std::string_view text, int invisible);

}  // namespace formatter
