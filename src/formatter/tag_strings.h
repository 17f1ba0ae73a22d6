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

/// LENIENT_HTML: INPUT, SELECT, OPTION and FORM tags (`name` upper case) keep the state of
/// the form controls; a SELECT shows the text of its first OPTION only.
void FormControlTag(FormatterRun& run, std::string_view name, bool isEndTag);
/// LENIENT_HTML: an INPUT's TYPE, VALUE or ALT (the attribute's name upper case).
void NoteInputAttribute(FormatterRun& run);
/// LENIENT_HTML: at an INPUT's end, the control's configured text, chosen by its TYPE.
void WriteInputControl(FormatterRun& run);

}  // namespace formatter
