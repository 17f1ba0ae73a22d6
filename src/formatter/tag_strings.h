// The configured strings of the current tag that come into the text apart from its element
// string: an element-attribute pair's string with the value in place of MATCH_STRING, and
// the part of the start string after "%S" when the tag ends.
#pragma once
#include <string_view>

#include "formatter/formatter_state.h"

namespace formatter {

/// The current attribute's string with `value` in place of MATCH_STRING, into the text.
void EmitAttributeString(FormatterRun& run, std::string_view value);
/// Appends what the tag's start string left after "%S" (Insert mode) and empties it.
void WritePendingTagText(FormatterRun& run);

}  // namespace formatter
