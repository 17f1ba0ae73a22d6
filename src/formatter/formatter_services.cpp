/*
 * Answers the formatter's questions about elements, attributes, attribute strings and entities,
 * and keeps the answers in `run.state.lookups` so that a repeated name need not search the tables
 * and the string store again. Elements and attributes go through small recent slots first, then a
 * map, then the tables. The maps stop growing at a limit; what comes after is still answered, only
 * not kept there. Declaring a document entity empties the entity caches, because it can change
 * earlier answers.
 */
#include "formatter/formatter_services.h"

#include <algorithm>
#include <array>
#include <utility>

#include "config/markup_tables.h"
#include "config/messages.h"
#include "formatter/line_builder.h"
#include "store/string_store.h"

namespace formatter {

std::string Message(FormatterRun& run, std::string_view id, std::string_view parameter) {
  return run.context.messages.GetMessage(id, parameter);
}

namespace {

// A full map is left as it is and nothing is evicted, so a new key is then searched for at each
// call. A key already present keeps its first value.
template <typename Map, typename Key, typename Value>
void Remember(Map& map, Key&& key, Value&& value) {
  if (map.size() < LookupCache::kLookupCacheLimit) {
    map.emplace(std::forward<Key>(key), std::forward<Value>(value));
  }
}

}  // namespace

// A name over the limit gives a default PackedName, so callers test packed() before they use the
// result. The array starts as zeros because the bytes after the name must be zero for
// PackZeroPadded.
PackedName PackName(std::string_view name) {
  PackedName packed;
  if (name.size() > PackedName::kPackedNameLimit) return packed;
  std::array<char, PackedName::kPackedNameLimit> bytes{};
  std::copy(name.begin(), name.end(), bytes.begin());
  return PackZeroPadded(bytes.data(), name.size());
}

namespace {

// The later of the two names of a bucket is kept first.
void KeepRecent(LookupCache::RecentElement* bucket, const PackedName& name,
                LookupCache::Element* element) {
  // The older entry has to move first, or both slots would end up with the new name. The bucket
  // holds bare pointers, so an element listed here must stay at its address.
  bucket[1] = bucket[0];
  bucket[0] = {name, element};
}

}  // namespace

const LookupCache::Element& LookupElement(FormatterRun& run, std::string_view name) {
  return LookupElement(run, name, PackName(name));
}

LookupCache::Element& LookupElement(FormatterRun& run, std::string_view name,
                                    const PackedName& packed) {
  LookupCache& cache = run.state.lookups;
  LookupCache::RecentElement* bucket = nullptr;
  if (packed.packed()) {
    if (LookupCache::Element* recent = RecentElement(cache, packed)) return *recent;
    bucket = RecentBucket(cache, packed);
  }
  // A name too long to pack has no bucket and is found here by its full text.
  if (const auto known = cache.elements.find(name); known != cache.elements.end()) {
    if (bucket != nullptr) KeepRecent(bucket, packed, &known->second);
    return known->second;
  }
  LookupCache::Element element;
  const config::MarkupTables& tables = run.context.tables;
  store::StringStore& store = run.context.store;
  element.record = tables.FindElement(store, name, false);
  if (element.record != nullptr) {
    // The first record of the table stands for the default, so a name that lands on it counts as
    // found only when the record's own name equals it.
    element.isDefault = element.record == &tables.elements.front();
    element.found = !element.isDefault || store.FetchString(element.record->name) == name;
    // Colour codes go before the strings are cut to their room.
    std::string startString = store.FetchString(element.record->startString);
    std::string endString = store.FetchString(element.record->endString);
    if (!run.context.settings.useColors) {
      startString = StripColourCodes(startString);
      endString = StripColourCodes(endString);
    }
    element.startString = startString;
    element.endString = endString;
  }
  // An element without a record is kept too, so an unknown name does not search the tables again.
  if (cache.elements.size() < LookupCache::kLookupCacheLimit) {
    LookupCache::Element& kept =
        cache.elements.emplace(std::string(name), std::move(element)).first->second;
    // The bucket gets the address of the map's copy; the local element is gone after the return.
    if (bucket != nullptr) KeepRecent(bucket, packed, &kept);
    return kept;
  }
  // A document with that many names: the last lookup is kept in a slot of its own.
  cache.overflowElement = std::move(element);
  // This slot is never entered in a bucket, since the next overflowing lookup overwrites it. For
  // the same reason the returned reference holds only until then.
  return cache.overflowElement;
}

// Reads straight from the store, so colour codes are still in the text even when useColors is off,
// unlike the `endString` of a cached element.
std::string EndStringOf(FormatterRun& run, const config::ElementDef& record) {
  return run.context.store.FetchString(record.endString);
}

namespace {

const config::ElementAttributeDef* CachedElementAttribute(FormatterRun& run,
                                                          const config::ElementDef& element,
                                                          std::string_view elementName,
                                                          std::string_view attributeName) {
  LookupCache& cache = run.state.lookups;
  // Both names are bounded, so the key is made on the stack for the search.
  std::array<char, 2 * support::kMaxText + 1> buffer;
  const std::size_t elementSize = std::min(elementName.size(), support::kMaxText);
  const std::size_t attributeSize = std::min(attributeName.size(), support::kMaxText);
  std::copy_n(elementName.data(), elementSize, buffer.data());
  // The zero byte keeps the pairs apart: without it "AB" with "C" and "A" with "BC" would make the
  // same key. It is the extra byte in the buffer's size.
  buffer[elementSize] = '\0';
  std::copy_n(attributeName.data(), attributeSize, buffer.data() + elementSize + 1);
  const std::string_view key(buffer.data(), elementSize + 1 + attributeSize);
  if (const auto known = cache.attributes.find(key); known != cache.attributes.end()) {
    return known->second;
  }
  const config::ElementAttributeDef* record = run.context.tables.FindElementAttribute(
      run.context.store, &element, elementName, attributeName);
  Remember(cache.attributes, std::string(key), record);
  return record;
}

}  // namespace

// Both caches go by the two names and not by `element`: while a pair is remembered, its first
// answer is returned whatever record is passed. A caller must therefore pass the record that
// belongs to `elementName`.
const config::ElementAttributeDef* LookupElementAttribute(FormatterRun& run,
                                                          const config::ElementDef& element,
                                                          std::string_view elementName,
                                                          std::string_view attributeName) {
  LookupCache& cache = run.state.lookups;
  const bool fits =
      elementName.size() <= support::Name::kLimit && attributeName.size() <= support::Name::kLimit;
  const LookupCache::NameHash hash;
  // One slot per hash value. Pairs that collide replace each other, which costs a map search but
  // never gives a wrong record, because both names are compared. The factor 31 makes the order of
  // the names count.
  LookupCache::RecentAttribute& recent =
      cache.recentAttributes[(hash(elementName) * 31 + hash(attributeName)) %
                             LookupCache::kRecentSlots];
  if (fits && recent.set && recent.element == elementName && recent.attribute == attributeName) {
    return recent.record;
  }
  const config::ElementAttributeDef* record =
      CachedElementAttribute(run, element, elementName, attributeName);
  if (fits) recent = {elementName, attributeName, record, true};
  return record;
}

// Needs `currentElement` to be set, as it is dereferenced whenever the element's own short list
// has no answer.
const config::ElementAttributeDef* LookupCurrentAttribute(FormatterRun& run) {
  FormatterState& s = run.state;
  LookupCache::Element* element = s.lookups.currentElement;
  const PackedName name = PackName(s.attributeName);
  // The element's own list holds only the answers for its name: in a declaration the
  // element name is the keyword, and a generated tag may have left another element current.
  if (element == nullptr || element->record != s.currentElement || s.inDeclaration ||
      !name.packed()) {
    return LookupElementAttribute(run, *s.currentElement, s.elementName, s.attributeName);
  }
  if (const LookupCache::KnownAttribute* known = FindKnownAttribute(*element, name)) {
    return known->record;
  }
  const config::ElementAttributeDef* record =
      LookupElementAttribute(run, *s.currentElement, s.elementName, s.attributeName);
  // Once the list is full, further attributes are still answered through the shared caches.
  if (element->knownAttributeCount < LookupCache::kKnownAttributesLimit) {
    element->knownAttributes[element->knownAttributeCount++] = {name, record};
  }
  return record;
}

const LookupCache::AttributeStrings& FetchStringOf(FormatterRun& run,
                                                   const config::ElementAttributeDef& record) {
  LookupCache& cache = run.state.lookups;
  // Each path below also sets `lastStrings`, so the two fields always describe the same record.
  // The map's key is the record's address, so records must not move while their strings are
  // cached.
  cache.lastStringsRecord = &record;
  if (const auto known = cache.attributeStrings.find(&record);
      known != cache.attributeStrings.end()) {
    cache.lastStrings = &known->second;
    return known->second;
  }
  LookupCache::AttributeStrings strings;
  strings.configured = run.context.store.FetchString(record.string);
  strings.shown = run.context.settings.useColors || strings.configured.empty()
                      ? strings.configured
                      : StripColourCodes(strings.configured);
  if (cache.attributeStrings.size() < LookupCache::kLookupCacheLimit) {
    cache.lastStrings = &cache.attributeStrings.emplace(&record, std::move(strings)).first->second;
  } else {
    // The next record that finds the map full overwrites this slot, which ends the use of a
    // reference returned earlier.
    cache.overflowStrings = std::move(strings);
    cache.lastStrings = &cache.overflowStrings;
  }
  return *cache.lastStrings;
}

namespace {

std::optional<std::string> SearchEntity(FormatterRun& run, std::uint32_t code,
                                        std::string_view name) {
  store::StringStore& store = run.context.store;
  for (const config::EntityDef& entity : run.context.tables.entities) {
    // A name without a code comes with code 0; the test for a value above 0 keeps it from matching
    // entities that have no value. The first match in table order wins.
    const bool byValue = entity.value > 0 && entity.value == code;
    if (byValue ||
        (!name.empty() && config::IsSet(entity.name) && store.FetchString(entity.name) == name)) {
      return store.FetchString(entity.string);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LookupEntity(FormatterRun& run, std::uint32_t code,
                                        std::string_view name) {
  LookupCache& cache = run.state.lookups;
  // A code matches by value only and a name by name only: ResolveEntity empties the name of
  // every reference that has a code.
  if (name.empty()) {
    // "#160" arrives here as code 160 with an empty name. A failed search is remembered as well,
    // as an empty optional.
    if (const auto known = cache.entityCodes.find(code); known != cache.entityCodes.end()) {
      return known->second;
    }
    std::optional<std::string> text = SearchEntity(run, code, name);
    Remember(cache.entityCodes, code, text);
    return text;
  }
  if (const auto known = cache.entityNames.find(name); known != cache.entityNames.end()) {
    return known->second;
  }
  std::optional<std::string> text = SearchEntity(run, code, name);
  Remember(cache.entityNames, std::string(name), text);
  return text;
}

// Null means either that the name has not been looked up yet or that the lookup found nothing, so
// the caller still has to ask LookupEntity. The pointer holds until AddDocumentEntity clears the
// map.
const std::string* KnownEntityText(FormatterRun& run, std::string_view name) {
  const LookupCache& cache = run.state.lookups;
  const auto known = cache.entityNames.find(name);
  return known != cache.entityNames.end() && known->second ? &*known->second : nullptr;
}

const std::string* KnownCharacterReference(FormatterRun& run, std::string_view name) {
  const LookupCache& cache = run.state.lookups;
  const auto known = cache.characterReferences.find(name);
  return known != cache.characterReferences.end() ? &known->second : nullptr;
}

// The first text kept for a name stays until AddDocumentEntity clears the map; a second call does
// not replace it.
void RememberCharacterReference(FormatterRun& run, std::string_view name, std::string_view text) {
  Remember(run.state.lookups.characterReferences, std::string(name), std::string(text));
}

void AddDocumentEntity(FormatterRun& run, std::string_view name, std::string_view text) {
  run.context.tables.DeclareDocumentEntity(run.context.store, name, text);
  // A name used before its declaration may be remembered as not found, and would stay so if the
  // map were not emptied. Pointers from KnownEntityText and KnownCharacterReference end here.
  run.state.lookups.entityNames.clear();
  run.state.lookups.entityCodes.clear();
  run.state.lookups.characterReferences.clear();
  run.state.lookups.recentEntities.fill({});
}

void SelectLanguage(FormatterRun& run, std::string_view code) {
  run.context.tables.SelectLanguageByCode(code);
}

}  // namespace formatter
