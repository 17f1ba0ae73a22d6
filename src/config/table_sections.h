// The table sections of the configuration file: one record per section header, the keys of
// each section, the processing of configured strings and the duplicate rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration_reader.h"
#include "config/holder_index.h"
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
constexpr std::string_view SectionHeader(Section section) {
  switch (section) {
    case Section::Interface:
      return "[INTERFACE]";
    case Section::Message:
      return "[MESSAGE]";
    case Section::Element:
      return "[ELEMENT]";
    case Section::Entity:
      return "[ENTITY]";
    case Section::ElementAttribute:
      return "[ELEMENT-ATTRIBUTE]";
    case Section::None:
    case Section::Settings:
      break;
  }
  return {};
}

/// Who holds which element name, entity name or value, element-attribute pair and message
/// id, so that a duplicate finds the earlier holders without fetching every earlier record's
/// text. One per read; it starts from what earlier reads left in the tables.
struct TableIndex {
  TableIndex(const MarkupTables& tables, store::StringStore& store);

  static std::uint64_t PairHash(std::string_view element, std::string_view attribute);
  static std::uint64_t MessageHash(int slot, std::string_view id);

  HolderIndex elementNames;
  HolderIndex entityNames;
  HolderIndex entityValues;  ///< hashed by the value itself
  HolderIndex pairs;
  HolderIndex messageIds;  ///< one index for every list: the list's slot is in the hash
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
