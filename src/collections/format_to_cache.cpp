#include "collections/format_to_cache.h"

#include <string>

#include "collections/index_page.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "formatter/document_reader.h"
#include "formatter/toc.h"
#include "store/string_store.h"
#include "support/runtime.h"

namespace collections {
namespace {

// Names other runs hold in a shared temporary directory are passed over, this many at most.
constexpr int kCacheNameAttempts = 1000;

void CannotMake(formatter::FormatterContext& context, std::string_view name, int error) {
  context.runtime.FatalStop(context.messages.GetMessage("P12", name, std::to_string(error)));
}

}  // namespace

void FormatToCache(formatter::FormatterContext& context, formatter::FormattedOutput& output,
                   support::FileServices& files, DocumentList& list, DocumentRecord& document) {
  store::StringStore& store = context.store;
  std::string cacheName;
  if (config::IsSet(document.cacheFileName)) {
    cacheName = store.FetchString(document.cacheFileName);
    if (const int error = output.Create(files, cacheName); error != 0) {
      CannotMake(context, cacheName, error);
    }
  } else {
    // Made exclusively: a name that exists belongs to another run sharing the directory (or
    // is a planted link), so the counter moves on. The name is kept only once the file is
    // this run's, so that the clean-up never deletes another run's file.
    int error = platform::dos_error::kFileExists;
    for (int attempt = 0; attempt < kCacheNameAttempts && error == platform::dos_error::kFileExists;
         ++attempt) {
      cacheName = list.TakeCacheFileName(context.settings.temporaryDirectory);
      error = output.Create(files, cacheName, formatter::FormattedOutput::Kind::New);
    }
    if (error != 0) CannotMake(context, cacheName, error);
    document.cacheFileName = store.StoreString(cacheName);
  }
  context.carry.title = kNoTitle;
  // The document is opened by its name alone: OpenDocument made its directory current.
  document.pageCount = formatter::FormatWithTableOfContents(
      context, files, files.HostSpelling(store.FetchString(document.fileName)),
      document.adobeConversion);
  document.title = store.StoreString(context.carry.title);
  if (const int error = output.Close(); error != 0) {
    context.runtime.FatalStop(context.messages.GetMessage(
        "P13", "", files.FullName(cacheName), support::FailureReason(output.SystemError(), error)));
  }
}

bool IsProgramPage(std::string_view fileName) {
  const std::size_t separator = fileName.find_last_of("\\/");
  const std::string_view name =
      separator == std::string_view::npos ? fileName : fileName.substr(separator + 1);
  return support::WildcardMatch(formatter::kTocPageName.substr(1), name) ||
         support::WildcardMatch(kIndexPageNames, name);
}

}  // namespace collections
