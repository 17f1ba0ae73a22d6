// The table sections of the configuration file: one record per section header, the keys of
// each section, the processing of configured strings and the duplicate rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/configuration_reader.h"
#include "config/markup_tables.h"

namespace config {

/// The reader's section state.
enum class Section : std::uint8_t {
  None,
  Settings,
  Interface,
  Message,
  Element,
  Entity,
  ElementAttribute,
};

/// "[ELEMENT]" and the like; empty for None and Settings.
std::string_view SectionHeader(Section section);

/// Which records hold which name, value or message id, so that a duplicate finds the earlier
/// holders without fetching every earlier record's text. One per read: it starts from what
/// earlier reads left in the tables. An entry may outlive its holder's name; every use checks
/// the record, so only the set of holders must be complete.
class TableIndex {
 public:
  TableIndex(const MarkupTables& tables, store::StringStore& store);

  /// The element's length first, so that no two pairs share a key.
  static std::string PairKey(std::string_view element, std::string_view attribute);
  static std::string MessageKey(int slot, std::string_view id);

  using Positions = std::vector<std::size_t>;
  std::unordered_map<std::string, Positions> elementsByName;
  std::unordered_map<std::string, Positions> entitiesByName;
  std::unordered_map<std::uint16_t, Positions> entitiesByValue;
  /// Key: PairKey of element and attribute.
  std::unordered_map<std::string, Positions> pairs;
  /// Key: the language slot's number, then the id.
  std::unordered_map<std::string, Positions> messages;
};

/// A table header was read: a new record (or language) for that section.
void StartTableRecord(ConfigContext& context, Section section);
/// One entry of a table section, in the record started last.
void HandleTableEntry(ConfigContext& context, TableIndex& index, Section section,
                      const KeyValue& entry);

/// C13 for a number value, C14 for a text value, with the section header, key and value.
[[noreturn]] void UnknownKeyStop(ConfigContext& context, std::string_view header,
                                 const KeyValue& entry);

/// The procedure of that name and kind; C10 (element) or C12 (attribute) when none.
ProcedureId ResolveProcedure(ConfigContext& context, std::string_view name, ProcedureKind kind);

/// Every occurrence of matchString, found without regard to case, written as matchString.
std::string NormaliseMatchString(std::string_view text, std::string_view matchString);
/// Colour groups such as {RED} or {YELLOW:BLUE} become colour markers; with useColors off
/// they are removed.
std::string ColourEscapes(std::string_view text, bool useColors);

}  // namespace config
