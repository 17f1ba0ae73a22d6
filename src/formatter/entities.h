// Entity references and the entity declarations of documents: the text a reference gives,
// the references inside attribute and declared values, and a declaration's new record.
#pragma once
#include <string>
#include <string_view>

#include "formatter/formatter_state.h"

namespace formatter {

/// The text for the entity named in entityName; empties entityName.
std::string ResolveEntity(FormatterRun& run);
/// Replaces every "&name;" in text.
std::string ResolveEntityReferences(FormatterRun& run, std::string_view text);
/// Completes "<!ENTITY name 'value'>": a new record in front of the entity table.
void DeclareEntity(FormatterRun& run);

}  // namespace formatter
