#include "formatter/formatter_services.h"

#include "config/markup_tables.h"
#include "config/messages.h"
#include "store/string_store.h"

namespace formatter {

std::string Message(FormatterRun& run, std::string_view id, std::string_view parameter) {
  return run.context.messages.GetMessage(id, parameter);
}

ElementLookup LookupElement(FormatterRun& run, std::string_view name) {
  ElementLookup lookup;
  const config::MarkupTables& tables = run.context.tables;
  lookup.record = tables.FindElement(run.context.store, name, false);
  if (lookup.record == nullptr) return lookup;
  lookup.isDefault = lookup.record == &tables.elements.front();
  lookup.found = !lookup.isDefault || run.context.store.FetchString(lookup.record->name) == name;
  return lookup;
}

bool IsDefaultElement(FormatterRun& run, const config::ElementDef* record) {
  const config::MarkupTables& tables = run.context.tables;
  return !tables.elements.empty() && record == &tables.elements.front();
}

int StartProcedureOf(const config::ElementDef& record) {
  return static_cast<int>(record.startProcedure);
}

int EndProcedureOf(const config::ElementDef& record) {
  return static_cast<int>(record.endProcedure);
}

std::string StartStringOf(FormatterRun& run, const config::ElementDef& record) {
  return run.context.store.FetchString(record.startString);
}

std::string EndStringOf(FormatterRun& run, const config::ElementDef& record) {
  return run.context.store.FetchString(record.endString);
}

const config::ElementAttributeDef* LookupElementAttribute(FormatterRun& run,
                                                          const config::ElementDef& element,
                                                          std::string_view elementName,
                                                          std::string_view attributeName) {
  return run.context.tables.FindElementAttribute(run.context.store, &element, elementName,
                                                 attributeName);
}

int ProcedureOf(const config::ElementAttributeDef& record) {
  return static_cast<int>(record.procedure);
}

std::string StringOf(FormatterRun& run, const config::ElementAttributeDef& record) {
  return run.context.store.FetchString(record.string);
}

std::optional<std::string> LookupEntity(FormatterRun& run, std::uint32_t code,
                                        std::string_view name) {
  store::StringStore& store = run.context.store;
  for (const config::EntityDef& entity : run.context.tables.entities) {
    const bool byValue = entity.value > 0 && entity.value == code;
    if (byValue || (!name.empty() && config::IsSet(entity.name) &&
                    store.FetchString(entity.name) == name)) {
      return store.FetchString(entity.string);
    }
  }
  return std::nullopt;
}

void AddDocumentEntity(FormatterRun& run, std::string_view name, std::string_view text) {
  run.context.tables.DeclareDocumentEntity(run.context.store, name, text);
}

void SelectLanguage(FormatterRun& run, std::string_view code) {
  run.context.tables.SelectLanguageByCode(code);
}

}  // namespace formatter
