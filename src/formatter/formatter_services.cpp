/*
 * Forwards to the message table, string store and markup tables of a run's context, so that
 * callers need not include the headers of messages and the store.
 */
#include "formatter/formatter_services.h"

#include "config/messages.h"
#include "store/string_store.h"

namespace formatter {

std::string Message(FormatterRun& run, std::string_view id, std::string_view parameter) {
  return run.context.messages.GetMessage(id, parameter);
}

std::string EndStringOf(FormatterRun& run, const config::ElementDef& record) {
  return run.context.store.FetchString(record.endString);
}

void SelectLanguage(FormatterRun& run, std::string_view code) {
  run.context.tables.SelectLanguageByCode(code);
}

}  // namespace formatter
