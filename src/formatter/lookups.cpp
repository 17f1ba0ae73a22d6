#include "formatter/lookups.h"

#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

#include "config/markup_tables.h"
#include "formatter/formatter_state.h"
#include "formatter/line_builder.h"
#include "store/string_store.h"

namespace formatter {
namespace {

// Each map stops growing here; a document with more names than that looks the rest up each
// time (the entity index holds the whole table instead: it is what makes that cheap).
constexpr std::size_t kLookupCacheLimit = 1024;

// Names are short, so a byte-wise hash (FNV-1a) beats the library's; transparent, so that a
// name is looked up without making a string of it first.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};

template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

template <typename Map, typename Key, typename Value>
void Remember(Map& map, Key&& key, Value&& value) {
  if (map.size() < kLookupCacheLimit)
    map.emplace(std::forward<Key>(key), std::forward<Value>(value));
}

}  // namespace

struct Lookups::Caches {
  NameMap<ElementLookup> elements;
  ElementLookup overflowElement;  ///< the last element looked up once the map is full
  /// Keyed by element name, a NUL and the attribute name.
  NameMap<const config::ElementAttributeDef*> attributes;
  std::unordered_map<const config::ElementAttributeDef*, AttributeStrings> attributeStrings;
  AttributeStrings overflowStrings;  ///< the last ones fetched once the map is full
  /// What each reference gave, by the name as written; emptied when the document declares an
  /// entity.
  NameMap<std::string> references;
  /// The entity table by name and by value, each the first record in table order; built at
  /// the first search of the run and kept up to date as the document declares entities.
  bool entityIndexBuilt = false;
  NameMap<const config::EntityDef*> entityNames;
  std::unordered_map<std::uint32_t, const config::EntityDef*> entityValues;
};

Lookups::Lookups() : caches_(std::make_unique<Caches>()) {}
Lookups::~Lookups() = default;

namespace {

Lookups::Caches& CachesOf(FormatterRun& run) { return run.state.scan.lookups.caches(); }

ElementLookup SearchElement(FormatterRun& run, std::string_view name) {
  ElementLookup element;
  const config::MarkupTables& tables = run.context.tables;
  store::StringStore& store = run.context.store;
  element.record = tables.FindElement(store, name, false);
  if (element.record == nullptr) return element;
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
  return element;
}

void BuildEntityIndex(FormatterRun& run, Lookups::Caches& caches) {
  store::StringStore& store = run.context.store;
  for (const config::EntityDef& entity : run.context.tables.entities) {
    // emplace keeps the first record of a name or value.
    if (config::IsSet(entity.name))
      caches.entityNames.emplace(store.FetchString(entity.name), &entity);
    if (entity.value > 0) caches.entityValues.emplace(entity.value, &entity);
  }
  caches.entityIndexBuilt = true;
}

}  // namespace

const ElementLookup& FindElement(FormatterRun& run, std::string_view name) {
  Lookups::Caches& caches = CachesOf(run);
  if (const auto known = caches.elements.find(name); known != caches.elements.end()) {
    return known->second;
  }
  ElementLookup element = SearchElement(run, name);
  if (caches.elements.size() < kLookupCacheLimit) {
    return caches.elements.emplace(std::string(name), std::move(element)).first->second;
  }
  caches.overflowElement = std::move(element);
  return caches.overflowElement;
}

const config::ElementAttributeDef* FindAttribute(FormatterRun& run,
                                                 const config::ElementDef& element,
                                                 std::string_view elementName,
                                                 std::string_view attributeName) {
  Lookups::Caches& caches = CachesOf(run);
  std::string key;
  key.reserve(elementName.size() + 1 + attributeName.size());
  key.append(elementName).push_back('\0');
  key.append(attributeName);
  if (const auto known = caches.attributes.find(key); known != caches.attributes.end()) {
    return known->second;
  }
  const config::ElementAttributeDef* record = run.context.tables.FindElementAttribute(
      run.context.store, &element, elementName, attributeName);
  Remember(caches.attributes, std::move(key), record);
  return record;
}

const AttributeStrings& FindAttributeStrings(FormatterRun& run,
                                             const config::ElementAttributeDef& record) {
  Lookups::Caches& caches = CachesOf(run);
  if (const auto known = caches.attributeStrings.find(&record);
      known != caches.attributeStrings.end()) {
    return known->second;
  }
  AttributeStrings strings;
  strings.configured = run.context.store.FetchString(record.string);
  strings.shown = run.context.settings.useColors || strings.configured.empty()
                      ? strings.configured
                      : StripColourCodes(strings.configured);
  if (caches.attributeStrings.size() < kLookupCacheLimit) {
    return caches.attributeStrings.emplace(&record, std::move(strings)).first->second;
  }
  caches.overflowStrings = std::move(strings);
  return caches.overflowStrings;
}

std::optional<std::string> FindEntity(FormatterRun& run, std::uint32_t code,
                                      std::string_view name) {
  Lookups::Caches& caches = CachesOf(run);
  if (!caches.entityIndexBuilt) BuildEntityIndex(run, caches);
  const config::EntityDef* entity = nullptr;
  if (!name.empty()) {
    if (const auto known = caches.entityNames.find(name); known != caches.entityNames.end()) {
      entity = known->second;
    }
  } else if (code > 0) {
    if (const auto known = caches.entityValues.find(code); known != caches.entityValues.end()) {
      entity = known->second;
    }
  }
  if (entity == nullptr) return std::nullopt;
  return run.context.store.FetchString(entity->string);
}

void AddDocumentEntity(FormatterRun& run, std::string_view name, std::string_view text) {
  config::MarkupTables& tables = run.context.tables;
  tables.DeclareDocumentEntity(run.context.store, name, text);
  Lookups::Caches& caches = CachesOf(run);
  // The new record is the first of the table: the latest declaration of a name wins.
  if (caches.entityIndexBuilt) {
    const config::EntityDef& declared = tables.entities.front();
    caches.entityNames.insert_or_assign(run.context.store.FetchString(declared.name), &declared);
  }
  caches.references.clear();
}

const std::string* RememberedEntity(FormatterRun& run, std::string_view name) {
  const Lookups::Caches& caches = CachesOf(run);
  const auto known = caches.references.find(name);
  return known != caches.references.end() ? &known->second : nullptr;
}

void RememberEntity(FormatterRun& run, std::string_view name, std::string_view text) {
  Remember(CachesOf(run).references, std::string(name), std::string(text));
}

}  // namespace formatter
