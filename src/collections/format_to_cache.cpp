#include "collections/format_to_cache.h"

#include <string>

#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "formatter/toc.h"
#include "store/string_store.h"
#include "support/runtime.h"

namespace collections {
namespace {

constexpr std::string_view kNoTitle = "? ? ?";

void CannotMake(formatter::FormatterContext& context, std::string_view name, int error) {
  context.runtime.FatalStop(context.messages.GetMessage("P12", name, std::to_string(error)));
}

}  // namespace

void FormatToCache(formatter::FormatterContext& context, formatter::FormattedOutput& output,
                   support::FileServices& files, DocumentList& list, DocumentRecord& document) {
  store::StringStore& store = context.store;
  if (!config::IsSet(document.cacheFileName)) {
    document.cacheFileName =
        store.StoreString(list.TakeCacheFileName(context.settings.temporaryDirectory));
  }
  const std::string cacheName = store.FetchString(document.cacheFileName);
  if (const int error = output.Create(files, cacheName); error != 0) {
    CannotMake(context, cacheName, error);
  }
  context.carry.title = kNoTitle;
  // The document is opened by its name alone: OpenDocument made its directory current.
  document.pageCount = formatter::FormatWithTableOfContents(
      context, files, files.HostSpelling(store.FetchString(document.fileName)),
      document.adobeConversion);
  document.title = store.StoreString(context.carry.title);
  if (const int error = output.Close(); error != 0) CannotMake(context, cacheName, error);
}

}  // namespace collections
