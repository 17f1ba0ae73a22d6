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

}  // namespace formatter
