#include "formatter/formatted_text.h"

#include "formatter/text_helpers.h"

namespace formatter {
namespace {

bool FramedBy(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() + kMarkerEnd.size() && line.starts_with(prefix) &&
         line.ends_with(kMarkerEnd);
}

std::string MarkerLine(std::string_view prefix, std::string_view name, char separator, int number) {
  std::string text(prefix);
  text.append(name);
  text.push_back(separator);
  text.append(std::to_string(number));
  text.append(kMarkerEnd);
  return text.substr(0, 255);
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

}  // namespace formatter
