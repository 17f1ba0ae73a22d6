// Entity references and the entity declarations of documents: the text a reference gives,
// the references inside attribute and declared values, and a declaration's new record.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "formatter/formatter_state.h"

namespace formatter {

/// The text for the entity named in entityName; empties entityName.
std::string ResolveEntity(FormatterRun& run);
/// With LENIENT_HTML: the text of the reference written as "&" `written`, and a ";" when
/// `closed`; none when it names no known character. A numeric reference, or one of HTML 4's
/// names, needs no ";".
std::optional<std::string> ResolveKnownReference(FormatterRun& run, std::string_view written,
                                                 bool closed);
/// Replaces every "&name;" in text.
std::string ResolveEntityReferences(FormatterRun& run, std::string_view text);
/// Completes "<!ENTITY name 'value'>": a new record in front of the entity table.
void DeclareEntity(FormatterRun& run);

}  // namespace formatter
