#include "formatter/formatted_text.h"

#include <algorithm>

namespace formatter {
namespace {

bool FramedBy(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() + kMarkerEnd.size() && line.starts_with(prefix) &&
         line.ends_with(kMarkerEnd);
}

std::string MarkerLine(std::string_view prefix, std::string_view name, char separator,
                       int number) {
  std::string text(prefix);
  text.append(name);
  text.push_back(separator);
  text.append(std::to_string(number));
  text.append(kMarkerEnd);
  return text.substr(0, 255);
}

// TODO(fmt): support's ReplacePlaceholder replaces this once it is in the tree.
std::string Placeholder(std::string_view text, std::string_view value, std::string_view pattern) {
  if (text.empty() || value.empty()) return std::string(text);
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string result(text);
  const auto at = pattern.empty() ? std::string::npos : upper.find(pattern);
  if (at == std::string::npos) {
    result += ' ';
    result.append(value);
  } else {
    result.replace(at, pattern.size(), value);
  }
  return result.substr(0, 255);
}

}  // namespace

std::string PageMarker(const config::Settings& settings, int page) {
  return Placeholder(settings.newPageString, std::to_string(page), settings.matchString);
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
