// The element dispatch: runs the configured start, end and attribute procedures of each tag
// and writes the configured element and attribute strings.
#pragma once
#include <string>
#include <string_view>

#include "formatter/formatter_state.h"
#include "formatter/line_builder.h"
#include "formatter/tag_strings.h"
#include "formatter/text_helpers.h"

namespace formatter {

/// The element name in `elementName` is complete (an end tag begins with "/"); leaves it
/// upper-cased, without the "/".
void DispatchElement(FormatterRun& run);
/// Writes `elementString`; the part after "%S" waits in `pendingTagText` for the tag's end.
void EmitElementString(FormatterRun& run);
/// The attribute name in `attributeName` is complete.
void MatchAttribute(FormatterRun& run);
/// The attribute value in `attributeValue` is complete (quotes included, if any).
void ApplyAttributeValue(FormatterRun& run);
void RunStartProcedure(FormatterRun& run, int procedure);
/// True when the end string has been dealt with (TITLE).
bool RunEndProcedure(FormatterRun& run, int procedure);
void RunAttributeProcedure(FormatterRun& run);
/// RunAttributeProcedure with `value` in place of `attributeValue`.
void RunAttributeProcedure(FormatterRun& run, std::string_view value);
/// End of ENTITY: writes the entities named, ";"-separated, in `entityName`.
void EmitCollectedEntities(FormatterRun& run);

}  // namespace formatter
