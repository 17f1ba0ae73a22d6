/*
 * Builds the page, link and anchor markers of formatted text and recognises the last two by their
 * frame alone, so the LooksLike tests accept a bare numbered marker as well as a full line with
 * name and separator.
 */
#include "formatter/formatted_text.h"

#include "formatter/text_helpers.h"

namespace formatter {
namespace {

bool FramedBy(std::string_view line, std::string_view prefix) {
  // The length test keeps prefix and end from sharing a colon: "{:AR:}" starts and ends correctly
  // but has 6 bytes where 7 are needed.
  return line.size() >= prefix.size() + kMarkerEnd.size() && line.starts_with(prefix) &&
         line.ends_with(kMarkerEnd);
}

// A name too long for the line loses its end rather than the line its number and ":}",
// without which the reader would stop on it.
std::string MarkerLine(std::string_view prefix, std::string_view name, char separator, int number) {
  std::string tail(1, separator);
  tail.append(std::to_string(number));
  tail.append(kMarkerEnd);
  std::string text(prefix);
  text.append(name.substr(0, support::kMaxText - prefix.size() - tail.size()));
  return text + tail;
}

}  // namespace

std::string PageMarker(const config::Settings& settings, int page) {
  return ReplacePlaceholder(settings.newPageString, std::to_string(page), settings.matchString);
}

std::string LinkLine(std::string_view target, char dateSeparator, int number) {
  return MarkerLine(kLinkPrefix, target, dateSeparator, number);
}

std::string AnchorLine(std::string_view name, char dateSeparator, int number) {
  return MarkerLine(kAnchorPrefix, name, dateSeparator, number);
}

std::string LinkMarker(int number) {
  return std::string(kLinkPrefix) + std::to_string(number) + std::string(kMarkerEnd);
}

std::string AnchorMarker(int number) {
  return std::string(kAnchorPrefix) + std::to_string(number) + std::string(kMarkerEnd);
}

bool LooksLikeLinkLine(std::string_view line) { return FramedBy(line, kLinkPrefix); }
bool LooksLikeAnchorLine(std::string_view line) { return FramedBy(line, kAnchorPrefix); }

bool HoldsOnlyMarkers(std::string_view text, int invisible) {
  const std::size_t end = text.find_last_not_of(' ');
  // Trailing blanks don't count towards the size. With 8 invisible bytes, "{:AN:3:}" followed by
  // blanks has size 8 and passes, while one more visible letter makes 9 and fails. A text of
  // blanks has size 0 and is refused below for lack of a marker.
  const std::size_t size = end == std::string_view::npos ? 0 : end + 1;
  if (invisible <= 0 || size > static_cast<std::size_t>(invisible)) return false;
  return text.find(kLinkPrefix) != std::string_view::npos ||
         text.find(kAnchorPrefix) != std::string_view::npos;
}

}  // namespace formatter
