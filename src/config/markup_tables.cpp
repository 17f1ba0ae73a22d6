/*
 * Finds the record for a tag, attribute, message, procedure or colour by scanning the tables in
 * order, the first match winning. Element and attribute names are kept as string store handles, so
 * their text is fetched for comparison, and an unset handle takes a record out of the search.
 * FindElementAttribute takes an element record such as FindElement returns and knows the default
 * element by its address at the head of the deque. The language functions only move
 * currentLanguage, which decides the list FindMessage searches.
 */
#include "config/markup_tables.h"

#include <algorithm>
#include <string>

#include "config/holder_index.h"
#include "support/text_utils.h"

namespace config {

namespace {

std::string CutUpper(std::string_view text, std::size_t limit) {
  return support::UpperCase(text.substr(0, limit));
}

}  // namespace

const ElementDef* MarkupTables::FindElement(store::StringStore& store, std::string_view tagName,
                                            bool endTag) const {
  if (elements.empty()) return nullptr;
  std::string name = CutUpper(tagName, kNameLimit);
  if (endTag && !name.empty() && name.front() == '/') name.erase(0, 1);
  for (const ElementDef& element : elements) {
    // A record that lost its name to a later one is never found again.
    if (IsSet(element.name) && store.FetchString(element.name) == name) return &element;
  }
  return &elements.front();
}

const ElementAttributeDef* MarkupTables::FindElementAttribute(
    store::StringStore& store, const ElementDef* current, std::string_view tagName,
    std::string_view attributeName) const {
  // The head is recognised by address, not by name, so current must point into elements itself; a
  // copy of the default record would not be caught.
  if (elements.empty() || current == nullptr || current == &elements.front()) return nullptr;
  const std::string attribute = CutUpper(attributeName, kNameLimit);
  for (const ElementAttributeDef& record : elementAttributes) {
    if (!IsSet(record.element) || !IsSet(record.attribute)) continue;
    const std::string element = store.FetchString(record.element);
    // Table order decides between matches: a "*" record placed before one for the tag itself wins.
    if ((element == "*" || element == tagName) &&
        store.FetchString(record.attribute) == attribute) {
      return &record;
    }
  }
  return nullptr;
}

void MarkupTables::DeclareDocumentEntity(store::StringStore& store, std::string_view name,
                                         std::string_view text) {
  EntityDef entity;
  entity.name = store.StoreString(support::UpperCase(name));
  entity.string = store.StoreString(text);
  entities.push_front(entity);
}

void MarkupTables::AddImplicitElements(store::StringStore& store) {
  if (elements.empty()) return;
  HolderIndex names;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (IsSet(elements[i].name)) names.Add(KeyHash(store.FetchString(elements[i].name)), i);
  }
  AddImplicitElements(store, names);
}

void MarkupTables::AddImplicitElements(store::StringStore& store, HolderIndex& names) {
  if (elements.empty()) return;
  for (const ElementAttributeDef& record : elementAttributes) {
    if (!IsSet(record.element)) continue;
    const std::string wanted = store.FetchString(record.element);
    const std::uint64_t hash = KeyHash(wanted);
    // An equal hash is only a hint, so the name itself is compared; the IsSet test skips records
    // that have since lost theirs.
    const bool found = names.Any(hash, [&](std::size_t i) {
      return IsSet(elements[i].name) && store.FetchString(elements[i].name) == wanted;
    });
    // The new record shares the attribute record's name handle and keeps EL_FIRST for both
    // procedures. Noting it in names lets the next attribute record of the same element find it,
    // so that no second one is added.
    if (!found) {
      ElementDef element;
      element.name = record.element;
      elements.push_back(element);
      names.Add(hash, elements.size() - 1);
    }
  }
}

const MessageDef* MarkupTables::FindMessage(std::string_view id) const {
  const std::string wanted = CutUpper(id, kMessageIdLength);
  for (const MessageDef& message : CurrentMessages()) {
    if (!message.id.empty() && message.id.str() == wanted) return &message;
  }
  return nullptr;
}

void MarkupTables::SelectLanguageByCode(std::string_view code) {
  std::string wanted = support::UpperCase(code);
  // The length test keeps a lone quote from counting as both the opening and the closing one. "nl"
  // in quotes becomes NL.
  if (wanted.size() >= 2 && (wanted.front() == '"' || wanted.front() == '\'') &&
      wanted.back() == wanted.front()) {
    wanted = wanted.substr(1, wanted.size() - 2);
  }
  if (wanted.empty()) return;
  // Slot 0 belongs to no language, so the search starts at 1; without a match the current language
  // stays.
  for (int i = 1; i <= languageCount; ++i) {
    if (languages[i].code.str() == wanted) {
      currentLanguage = i;
      return;
    }
  }
}

void MarkupTables::NextLanguage() {
  if (languageCount < 1) return;
  // With three languages, 1 goes to 2 and 3 goes back to 1; from slot 0 the result is 1.
  currentLanguage = currentLanguage % languageCount + 1;
}

void MarkupTables::SelectFirstLanguage() {
  if (languageCount > 0) currentLanguage = 1;
}

ProcedureId FindProcedure(std::string_view name, ProcedureKind kind) {
  // The names are upper case: a name of another length or first letter is passed over before
  // any copy or comparison.
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  // The kind picks an inclusive range of ProcedureId that also indexes kProcedureTable, so enum
  // and table must keep the same order. The markers lie outside both ranges, hence a name such as
  // EL_LAST is not found.
  const ProcedureId first =
      kind == ProcedureKind::Element ? ProcedureId::CAPS : ProcedureId::A_HREF;
  const ProcedureId last =
      kind == ProcedureKind::Element ? ProcedureId::ENTITY : ProcedureId::A_LANG;
  if (name.empty()) return ProcedureId::EL_FIRST;
  for (auto i = static_cast<std::size_t>(first); i <= static_cast<std::size_t>(last); ++i) {
    const std::string_view candidate = kProcedureTable[i].name;
    if (candidate.size() == name.size() && candidate.front() == upper(name.front()) &&
        std::equal(name.begin(), name.end(), candidate.begin(),
                   [&](char a, char b) { return upper(a) == b; })) {
      return static_cast<ProcedureId>(i);
    }
  }
  return ProcedureId::EL_FIRST;
}

const ColourInfo* FindColour(std::string_view name) {
  const std::string wanted = support::UpperCase(name);
  for (const ColourInfo& colour : kColourTable) {
    if (colour.name == wanted) return &colour;
  }
  return nullptr;
}

}  // namespace config
