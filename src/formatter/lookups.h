// What a run looks up by name in the configured tables: elements, element-attribute pairs and
// their strings, entities, and the texts that references gave. Each name is searched in the
// tables (and its strings fetched from the store) once per run; the caches behind these
// functions are private to lookups.cpp.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formatter/formatter_state.h"
#include "support/short_string.h"

namespace config {
struct ElementDef;
struct ElementAttributeDef;
}  // namespace config

namespace formatter {

/// A tag name's element record and its strings as a tag takes them.
struct ElementLookup {
  const config::ElementDef* record = nullptr;  ///< none only while the element table is empty
  bool found = false;      ///< a record has the name; else record is the default element
  bool isDefault = false;  ///< record is the first of the table, used for unknown elements
  /// The configured strings, without their colour codes while USE_COLORS is off.
  support::Name startString;
  support::Name endString;
};

/// An element-attribute record's string, and the same as it is shown (without its colour
/// codes while USE_COLORS is off).
struct AttributeStrings {
  std::string configured;
  std::string shown;
};

/// The element of a tag name (upper case, without "/"); valid until the next call.
const ElementLookup& FindElement(FormatterRun& run, std::string_view name);
/// The element-attribute record for an element that is not the default one, by the element
/// name and the attribute name (both upper case); null when none matches.
const config::ElementAttributeDef* FindAttribute(FormatterRun& run,
                                                 const config::ElementDef& element,
                                                 std::string_view elementName,
                                                 std::string_view attributeName);
/// The record's strings; valid until the next call.
const AttributeStrings& FindAttributeStrings(FormatterRun& run,
                                             const config::ElementAttributeDef& record);
/// The text of the first entity record, in table order, whose value is above 0 and equals
/// `code` (when `name` is empty) or whose name equals `name` exactly; found through an index
/// of the table, so that many declared entities cost no walk of the list.
std::optional<std::string> FindEntity(FormatterRun& run, std::uint32_t code, std::string_view name);
/// A record in front of the entity table, value 0; what references gave is forgotten.
void AddDocumentEntity(FormatterRun& run, std::string_view name, std::string_view text);
/// What a reference written as `name` gave when it was last resolved, until the document
/// declares an entity; null when it was not resolved yet.
const std::string* RememberedEntity(FormatterRun& run, std::string_view name);
void RememberEntity(FormatterRun& run, std::string_view name, std::string_view text);

}  // namespace formatter
