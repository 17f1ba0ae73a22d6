/*
 * Fills the element, entity, attribute, message and language tables from the key/value entries of
 * a configuration. StartTableRecord must run at each section start: it appends an empty record or
 * opens a language slot, and HandleTableEntry then passes each entry to the section's handler,
 * which writes into that newest record. TableIndex holds hashes of the keys seen so far, so that a
 * later definition can take the key away from an earlier record without a search through the whole
 * table. Errors in the configuration end in Stop, which does not return, so the handlers carry on
 * without checking for failure.
 */
#include "config/table_sections.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "config/messages.h"
#include "support/program_exit.h"
#include "support/text_utils.h"

namespace config {

namespace {

/// ParseCharCode looks at no more than this many characters of a value.
constexpr std::size_t kCharCodeLimit = 40;
constexpr std::string_view kLanguageOverflow = "5";

// Messages holds nothing but references, so building one for each use costs little and it sees the
// current tables and settings.
Messages MessagesOf(ConfigContext& context) {
  return Messages(context.tables, context.store, context.settings, context.runtime);
}

// A configuration error is shown in the first language, whichever section the reading has
// reached, and readable even before any message was read.
[[noreturn]] void Stop(ConfigContext& context, std::string_view id, std::string_view p1 = {},
                       std::string_view p2 = {}, std::string_view p3 = {}) {
  context.tables.SelectFirstLanguage();
  context.runtime.FatalStop(MessagesOf(context).ConfigurationError(id, p1, p2, p3));
  throw support::ProgramExit{1};  // not reached: the virtual call hides FatalStop's noreturn
}

[[noreturn]] void UnknownKey(ConfigContext& context, Section section, const KeyValue& entry) {
  UnknownKeyStop(context, SectionHeader(section), entry);
}

/// C04 when the field already holds a text; else the value is stored into it.
void StoreOnce(ConfigContext& context, store::StoreHandle& field, const KeyValue& entry,
               std::string_view text) {
  // The message gets the key and the text already stored, not the new one that was refused.
  if (IsSet(field)) Stop(context, "C04", entry.key, context.store.FetchString(field));
  field = context.store.StoreString(text);
}

std::uint16_t CharCode(std::string_view value) {
  return support::CharCodeValue(value.substr(0, kCharCodeLimit));
}

// Changes ASCII letters only; bytes above 127 stay as they are, whatever the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// Whether text holds upperPattern at position at, letters compared without regard to case.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view upperPattern) {
  // The caller must keep at within text.size(), or the unsigned subtraction wraps round. Only the
  // text is folded to upper case here, so the pattern has to arrive in upper case.
  if (text.size() - at < upperPattern.size()) return false;
  for (std::size_t k = 0; k < upperPattern.size(); ++k) {
    if (Upper(text[at + k]) != upperPattern[k]) return false;
  }
  return true;
}

// Puts one carriage return in place of each "CR_", in any mix of case: "aCr_b" becomes a, carriage
// return, b. Everything else is copied byte by byte.
std::string ReplaceCarriageReturns(std::string_view text) {
  static constexpr std::string_view kPattern = "CR_";
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (MatchesAt(text, at, kPattern)) {
      result.push_back('\r');
      at += kPattern.size();
    } else {
      result.push_back(text[at++]);
    }
  }
  return result;
}

// Rewrites each occurrence of the match string, in whatever case, to the exact spelling of the
// setting. With the setting "%S", the text "%s1" matches the pattern "%S" at position 0 and
// becomes "%S1".
void NormaliseInPlace(std::string& text, std::string_view matchString) {
  if (matchString.empty()) return;
  const std::string pattern = support::UpperCase(matchString);
  const char first = pattern.front();
  const bool letter = first >= 'A' && first <= 'Z';
  // The setting and its upper case have one length: each occurrence is written over in place.
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A first letter may stand in the text in either case, which find cannot look for in one
    // search, so such a pattern is tried at each position instead.
    if (!letter) {
      at = text.find(first, at);  // a quick search where the case does not matter
      if (at == std::string::npos) break;
    }
    if (MatchesAt(text, at, pattern)) {
      std::copy(matchString.begin(), matchString.end(),
                text.begin() + static_cast<std::ptrdiff_t>(at));
      // One less than the length, because the loop's own increment adds the last step; the search
      // goes on right behind the occurrence.
      at += matchString.size() - 1;
    }
  }
}

// Replaces each {foreground:background} or {colour} group by a three-character marker, or removes
// it when colours are off. Groups whose names FindColour does not know stay in the text as
// written.
void ColourEscapesInPlace(std::string& text, bool useColors) {
  std::size_t scan = 0;  // 0-based scan position
  while (scan < text.size()) {
    const std::size_t open = text.find('{', scan);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', scan);
    if (close != std::string::npos && close > open) {
      const std::string_view inner = std::string_view(text).substr(open + 1, close - open - 1);
      std::string marker;
      bool colour = false;
      // The first colon splits the group. Both names must be known and the second must be flagged
      // as usable for a background; otherwise the braces are ordinary text.
      if (const std::size_t colon = inner.find(':'); colon != std::string_view::npos) {
        const ColourInfo* foreground = FindColour(inner.substr(0, colon));
        const ColourInfo* background = FindColour(inner.substr(colon + 1));
        if (foreground != nullptr && background != nullptr && background->background) {
          colour = true;
          marker = {kColourMarker, foreground->letter, background->letter};
        }
      } else if (const ColourInfo* single = FindColour(inner); single != nullptr) {
        // A single colour takes the reset letter in the background's place, so both forms give a
        // marker of the same length.
        colour = true;
        marker = {kColourMarker, single->letter, kResetLetter};
      }
      // After a group that is no colour the scan moves on by one character, not past the closing
      // brace, so an inner group is still found: in "{x{c}" the second search starts at 1 and
      // opens at 2.
      if (colour) text.replace(open, close - open + 1, useColors ? marker : std::string());
      // Without a marker the next character now stands at the group's place: scan it too,
      // so that a second group right behind the first is not left in the text.
      scan = colour && !useColors ? open : open + 1;
    } else {
      scan = open + 2;
    }
  }
  // Cut after the replacement, so that removed groups do not count towards the limit.
  if (text.size() > support::kMaxText) text.resize(support::kMaxText);
}

// Messages pass colours as false and keep their braces; the strings of elements and element
// attributes pass true.
std::string ConfiguredString(ConfigContext& context, std::string text, bool colours) {
  NormaliseInPlace(text, context.settings.matchString);
  if (colours) ColourEscapesInPlace(text, context.settings.useColors);
  return text;
}

/// Whether ConfiguredString could change the text: it cannot without a "{" or an occurrence
/// of the match string in another case than the setting's.
bool MayChange(std::string_view text, std::string_view matchString, bool colours) {
  // A brace need not open a colour group, so this yes can be wrong; it merely costs the copy that
  // ConfiguredString works on.
  if (colours && text.find('{') != std::string_view::npos) return true;
  if (matchString.empty()) return false;
  const char first = Upper(matchString.front());
  const bool letter = first >= 'A' && first <= 'Z';
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!letter) {
      at = text.find(first, at);
      if (at == std::string_view::npos) break;
    } else if (Upper(text[at]) != first) {
      continue;
    }
    // An exact occurrence needs no rewriting. With the setting "%S", "%S1" is passed over here and
    // gives false, while "%s1" fails this test, matches the next one and gives true.
    if (text.substr(at, matchString.size()) == matchString) continue;  // stays as it is
    if (MatchesAt(text, at, support::UpperCase(matchString))) return true;
  }
  return false;
}

/// StoreOnce of the configured string of text; most texts are stored as they stand.
void StoreConfigured(ConfigContext& context, store::StoreHandle& field, const KeyValue& entry,
                     std::string_view text, bool colours) {
  if (!MayChange(text, context.settings.matchString, colours)) {
    StoreOnce(context, field, entry, text);
  } else {
    StoreOnce(context, field, entry, ConfiguredString(context, std::string(text), colours));
  }
}

// Works on the last element record, which StartTableRecord must have added. ELEMENT and the two
// strings may be set once per record, else C04; a repeated procedure key simply overwrites the
// earlier one.
void ElementEntry(ConfigContext& context, TableIndex& index, const KeyValue& entry) {
  auto& elements = context.tables.elements;
  ElementDef& current = elements.back();
  store::StringStore& store = context.store;
  const std::string_view key = entry.key;
  if (key == "ELEMENT") {
    const std::string name = support::UpperCase(entry.value);
    StoreOnce(context, current.name, entry, name);
    // An empty name stays out of the index, so it takes no name from another record.
    if (name.empty()) return;
    // The test compares the stored names because different names can share a hash. The earlier
    // record loses only its name and is not erased: the index holds positions, which erasing would
    // shift.
    index.elementNames.Replace(
        KeyHash(name), elements.size() - 1,
        [&](std::size_t i) {
          return IsSet(elements[i].name) && store.FetchString(elements[i].name) == name;
        },
        [&](std::size_t i) { elements[i].name = {}; });
  } else if (key == "START_PROCEDURE") {
    current.startProcedure = ResolveProcedure(context, entry.value, ProcedureKind::Element);
  } else if (key == "END_PROCEDURE") {
    current.endProcedure = ResolveProcedure(context, entry.value, ProcedureKind::Element);
  } else if (key == "START_STRING") {
    std::string text = ReplaceCarriageReturns(entry.value);
    // Only the start string gets this byte swap; END_STRING keeps the byte as written.
    for (char& c : text) {
      if (c == '\x7f') c = '\xa0';
    }
    StoreOnce(context, current.startString, entry,
              ConfiguredString(context, std::move(text), true));
  } else if (key == "END_STRING") {
    StoreOnce(context, current.endString, entry,
              ConfiguredString(context, ReplaceCarriageReturns(entry.value), true));
  } else {
    UnknownKey(context, Section::Element, entry);
  }
}

void EntityEntry(ConfigContext& context, TableIndex& index, const KeyValue& entry) {
  auto& entities = context.tables.entities;
  EntityDef& current = entities.back();
  store::StringStore& store = context.store;
  const std::size_t last = entities.size() - 1;
  // An earlier entity that loses either its name or its value to a newer record loses both and
  // keeps only its string. Its place in the table stays, so the positions in the index remain
  // right.
  const auto clear = [&](std::size_t i) { entities[i] = EntityDef{{}, 0, entities[i].string}; };
  const std::string_view key = entry.key;
  if (entry.kind == EntryKind::Number) {
    // ENTITY_VALUE is the one key that may hold a number; a number under another key stops with
    // C13.
    if (key != "ENTITY_VALUE") UnknownKey(context, Section::Entity, entry);
    const auto value = static_cast<std::uint16_t>(NumberValue(entry.value));
    current.value = value;
    // 0 means "no value": it must not take the names of every entity that has none.
    if (value == 0) return;
    index.entityValues.Replace(
        value, last, [&](std::size_t i) { return entities[i].value == value; }, clear);
    return;
  }
  if (key == "ENTITY") {
    std::string_view name = entry.value;
    // One leading ampersand is dropped, so "&amp" and "amp" name the same entity. Unlike element
    // names, entity names are not upper-cased, and two that differ in case are two entities.
    if (!name.empty() && name.front() == '&') name.remove_prefix(1);
    StoreOnce(context, current.name, entry, name);
    if (name.empty()) return;
    index.entityNames.Replace(
        KeyHash(name), last,
        [&](std::size_t i) {
          return IsSet(entities[i].name) && store.FetchString(entities[i].name) == name;
        },
        clear);
  } else if (key == "STRING") {
    // A value that reads as a character code is stored as that single character, from the low
    // eight bits of the code. Code 0 means the value is no code, and its text is stored as it
    // stands.
    const std::uint16_t code = CharCode(entry.value);
    const char character = static_cast<char>(code & 0xFF);
    StoreOnce(context, current.string, entry,
              code != 0 ? std::string_view(&character, 1) : entry.value);
  } else if (key == "ENTITY_VALUE") {
    // No duplicate rule for a value given as a code, but a later number takes it.
    current.value = CharCode(entry.value);
    if (current.value != 0) index.entityValues.Add(current.value, last);
  } else {
    UnknownKey(context, Section::Entity, entry);
  }
}

/// Once both element and attribute are set, earlier records of the same pair lose both.
void ClearEarlierPairs(ConfigContext& context, TableIndex& index, std::string_view element,
                       std::string_view attribute) {
  auto& records = context.tables.elementAttributes;
  store::StringStore& store = context.store;
  // The handler has already stored the new pair in the last record, whose position is passed along
  // so that the index can tell it from the earlier ones.
  index.pairs.Replace(
      TableIndex::PairHash(element, attribute), records.size() - 1,
      [&](std::size_t i) {
        return IsSet(records[i].element) && IsSet(records[i].attribute) &&
               store.FetchString(records[i].element) == element &&
               store.FetchString(records[i].attribute) == attribute;
      },
      [&](std::size_t i) {
        records[i].element = {};
        records[i].attribute = {};
      });
}

// ELEMENT and ATTRIBUTE may come in either order. Each branch stores its half first and then
// checks for the other, so whichever comes second completes the pair and clears the earlier ones.
void ElementAttributeEntry(ConfigContext& context, TableIndex& index, const KeyValue& entry) {
  ElementAttributeDef& current = context.tables.elementAttributes.back();
  store::StringStore& store = context.store;
  const std::string_view key = entry.key;
  if (key == "ELEMENT") {
    const std::string element = support::UpperCase(entry.value);
    StoreOnce(context, current.element, entry, element);
    if (IsSet(current.element) && IsSet(current.attribute)) {
      ClearEarlierPairs(context, index, element, store.FetchString(current.attribute));
    }
  } else if (key == "ATTRIBUTE") {
    // Upper-cased like the element, because ClearEarlierPairs compares the stored texts exactly.
    const std::string attribute = support::UpperCase(entry.value);
    StoreOnce(context, current.attribute, entry, attribute);
    if (IsSet(current.element) && IsSet(current.attribute)) {
      ClearEarlierPairs(context, index, store.FetchString(current.element), attribute);
    }
  } else if (key == "PROCEDURE") {
    current.procedure = ResolveProcedure(context, entry.value, ProcedureKind::Attribute);
  } else if (key == "STRING") {
    StoreConfigured(context, current.string, entry, entry.value, true);
  } else {
    UnknownKey(context, Section::ElementAttribute, entry);
  }
}

// Works on the last message of the current language. A repeated MSG_ID overwrites the identifier,
// while a repeated STRING stops with C04.
void MessageEntry(ConfigContext& context, TableIndex& index, const KeyValue& entry) {
  auto& messages = context.tables.CurrentMessages();
  MessageDef& current = messages.back();
  const std::string_view key = entry.key;
  if (key == "MSG_ID") {
    current.id = entry.value;
    current.id.make_upper();
    if (current.id.empty()) return;
    const std::string_view id = current.id;  // the earlier records lose theirs, not this one
    // The search is limited to one language: the same identifier in another language keeps its
    // text. An earlier message here loses its identifier only, so it can no longer be found by it.
    index.messageIds.Replace(
        TableIndex::MessageHash(context.tables.currentLanguage, id), messages.size() - 1,
        [&](std::size_t i) { return messages[i].id == id; },
        [&](std::size_t i) { messages[i].id.clear(); });
  } else if (key == "STRING") {
    StoreConfigured(context, current.text, entry, entry.value, false);
  } else {
    UnknownKey(context, Section::Message, entry);
  }
}

// languageCount is also the slot of the newest language, as StartTableRecord raises it before any
// entry of the section arrives. Both keys may be repeated; the last value stays.
void InterfaceEntry(ConfigContext& context, const KeyValue& entry) {
  MarkupTables& tables = context.tables;
  Language& language = tables.languages[tables.languageCount];
  const std::string_view key = entry.key;
  if (key == "LANGUAGE") {
    language.name = entry.value;
  } else if (key == "LANGUAGE_CODE") {
    language.code = support::PadRight(entry.value, static_cast<int>(kLanguageCodeLength));
  } else {
    UnknownKey(context, Section::Interface, entry);
  }
}

}  // namespace

// Indexes the records already in the tables, so that entries read from now on also replace
// definitions from before. Records without a key, among them those that lost it to a later one,
// are left out as the handlers do.
TableIndex::TableIndex(const MarkupTables& tables, store::StringStore& store) {
  for (std::size_t i = 0; i < tables.elements.size(); ++i) {
    const ElementDef& element = tables.elements[i];
    if (IsSet(element.name)) elementNames.Add(KeyHash(store.FetchString(element.name)), i);
  }
  for (std::size_t i = 0; i < tables.entities.size(); ++i) {
    const EntityDef& entity = tables.entities[i];
    if (IsSet(entity.name)) entityNames.Add(KeyHash(store.FetchString(entity.name)), i);
    // Zero stands for no value, as in EntityEntry; indexing it would tie all entities without a
    // value together.
    if (entity.value != 0) entityValues.Add(entity.value, i);
  }
  for (std::size_t i = 0; i < tables.elementAttributes.size(); ++i) {
    const ElementAttributeDef& record = tables.elementAttributes[i];
    if (IsSet(record.element) && IsSet(record.attribute)) {
      pairs.Add(PairHash(store.FetchString(record.element), store.FetchString(record.attribute)),
                i);
    }
  }
  // Covers each slot, including slot 0 with the messages that belong to no [INTERFACE] section.
  // The slot number must be the one MessageEntry passes as currentLanguage, or the hashes would
  // not meet.
  for (std::size_t slot = 0; slot < tables.languages.size(); ++slot) {
    const std::vector<MessageDef>& list = tables.languages[slot].messages;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].id.empty()) messageIds.Add(MessageHash(static_cast<int>(slot), list[i].id), i);
    }
  }
}

// The "=" between the names keeps their border in the hash: AB with C is hashed as "AB=C", A with
// BC as "A=BC".
std::uint64_t TableIndex::PairHash(std::string_view element, std::string_view attribute) {
  return KeyHash(attribute, KeyHash("=", KeyHash(element)));
}

// The slot, raised by one, is the starting value of the hash. It has to take part because
// MessageEntry's test gets only a position and looks it up in the current language's list.
std::uint64_t TableIndex::MessageHash(int slot, std::string_view id) {
  return KeyHash(id, KeyHash(std::string_view(), static_cast<std::uint64_t>(slot) + 1));
}

// A number gives C13 and any other value C14; both take the header, key and value as parameters 1
// to 3. The header is passed as text, so a caller needs no Section value.
void UnknownKeyStop(ConfigContext& context, std::string_view header, const KeyValue& entry) {
  Stop(context, entry.kind == EntryKind::Number ? "C13" : "C14", header, entry.key, entry.value);
}

// Adding a record can move the whole table in memory, so no reference to a record may be kept
// across this call; the handlers fetch theirs anew for each entry.
void StartTableRecord(ConfigContext& context, Section section) {
  MarkupTables& tables = context.tables;
  switch (section) {
    case Section::Element:
      tables.elements.emplace_back();
      break;
    case Section::Entity:
      tables.entities.emplace_back();
      break;
    case Section::ElementAttribute:
      tables.elementAttributes.emplace_back();
      break;
    case Section::Message:
      tables.CurrentMessages().emplace_back();
      break;
    case Section::Interface:
      // Messages read before the first [INTERFACE] have no language of their own, and a language
      // section after them is refused. Once one language is open this test no longer applies.
      if (tables.languageCount == 0 && !tables.CurrentMessages().empty()) Stop(context, "I01");
      // Checked before the count goes up, so the highest slot used is kMaxLanguages itself; with
      // slot 0 the array needs one more place than that.
      if (tables.languageCount == kMaxLanguages) Stop(context, "I02", kLanguageOverflow);
      ++tables.languageCount;
      tables.languages[tables.languageCount] = Language{};
      // Messages that follow go into this language until the next [INTERFACE] section.
      tables.currentLanguage = tables.languageCount;
      break;
    case Section::None:
    case Section::Settings:
      break;
  }
}

void HandleTableEntry(ConfigContext& context, TableIndex& index, Section section,
                      const KeyValue& entry) {
  if (entry.kind == EntryKind::None) return;
  // Outside the entity table a number is skipped without an error, even under an unknown key, so
  // the handlers below see no numbers.
  if (entry.kind == EntryKind::Number && section != Section::Entity) return;
  switch (section) {
    case Section::Element:
      ElementEntry(context, index, entry);
      break;
    case Section::Entity:
      EntityEntry(context, index, entry);
      break;
    case Section::ElementAttribute:
      ElementAttributeEntry(context, index, entry);
      break;
    case Section::Message:
      MessageEntry(context, index, entry);
      break;
    case Section::Interface:
      InterfaceEntry(context, entry);
      break;
    case Section::None:
    case Section::Settings:
      break;
  }
}

ProcedureId ResolveProcedure(ConfigContext& context, std::string_view name, ProcedureKind kind) {
  const ProcedureId id = FindProcedure(name, kind);
  // EL_FIRST is the answer for an unknown name, for both kinds of procedure, so it must not stand
  // for a real one. A caller gets back only an identifier that was found.
  if (id == ProcedureId::EL_FIRST) {
    Stop(context, kind == ProcedureKind::Element ? "C10" : "C12", support::UpperCase(name));
  }
  return id;
}

// Leaves the argument alone and returns a changed copy of the same length; with an empty match
// string the copy equals the text.
std::string NormaliseMatchString(std::string_view text, std::string_view matchString) {
  std::string result(text);
  NormaliseInPlace(result, matchString);
  return result;
}

// The copying form for callers that hold only a view. The result is cut to kMaxText even when it
// has no colour group.
std::string ColourEscapes(std::string_view text, bool useColors) {
  std::string result(text);
  ColourEscapesInPlace(result, useColors);
  return result;
}

}  // namespace config
