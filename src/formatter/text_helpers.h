// Text utilities the formatter uses, under their usual names.
#pragma once
#include <string>
#include <string_view>

#include "support/text_utils.h"

namespace formatter {

using support::CentreText;
using support::PadRight;
using support::RightAlign;
using support::TrimLeft;
using support::TrimRight;
using support::UpperCase;

/// The value in place of the first MATCH_STRING in the upper-cased text, or after a blank.
inline std::string ReplacePlaceholder(std::string_view text, std::string_view value,
                                      std::string_view matchString) {
  return support::ReplacePlaceholder(text, value, matchString, matchString);
}

/// A text without a quote at each end, when it is longer than one character and has them.
inline std::string_view UnquotedView(std::string_view text) {
  const auto isQuote = [](char c) { return c == '"' || c == '\''; };
  if (text.size() > 1 && isQuote(text.front()) && isQuote(text.back())) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}
inline std::string Unquote(std::string_view text) { return std::string(UnquotedView(text)); }

}  // namespace formatter
