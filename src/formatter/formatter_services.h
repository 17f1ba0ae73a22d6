// What the formatter takes from the configuration besides its lookups: messages, the
// procedures and strings of records, the language choice.
#pragma once
#include <string>
#include <string_view>

#include "config/markup_tables.h"
#include "formatter/line_builder.h"  // FormatterRun

namespace formatter {

/// GetMessage with one parameter; a missing identifier is a fatal stop.
std::string Message(FormatterRun& run, std::string_view id, std::string_view parameter = {});

/// True when `record` is the first record of the element table.
inline bool IsDefaultElement(FormatterRun& run, const config::ElementDef* record) {
  const config::MarkupTables& tables = run.context.tables;
  return !tables.elements.empty() && record == &tables.elements.front();
}
inline int StartProcedureOf(const config::ElementDef& record) {
  return static_cast<int>(record.startProcedure);
}
inline int EndProcedureOf(const config::ElementDef& record) {
  return static_cast<int>(record.endProcedure);
}
/// The configured end string, colour codes and all, not cut.
std::string EndStringOf(FormatterRun& run, const config::ElementDef& record);
inline int ProcedureOf(const config::ElementAttributeDef& record) {
  return static_cast<int>(record.procedure);
}

void SelectLanguage(FormatterRun& run, std::string_view code);

}  // namespace formatter
