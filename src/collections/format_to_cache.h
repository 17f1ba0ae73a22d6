// Formats a document, once, into its own cache file in the temporary directory for the
// viewer.
#pragma once
#include <string_view>

#include "collections/document_list.h"
#include "formatter/formatted_output.h"
#include "formatter/formatter_state.h"
#include "support/file_services.h"

namespace collections {

/// Makes the document's cache file (name from the list's cacheCounter when it has none),
/// formats the document into it through `output` (the sink of `context`) and fills
/// cacheFileName, title and pageCount. The title starts as "? ? ?". Stops with P12 when the
/// file cannot be created, with P13 (the file and the system's reason) when it cannot be
/// written.
void FormatToCache(formatter::FormatterContext& context, formatter::FormattedOutput& output,
                   support::FileServices& files, DocumentList& list, DocumentRecord& document);

/// Whether a document is one of the program's own pages, the table of contents or the
/// directory index page: they are written in code page 437 and read without decoding.
bool IsProgramPage(std::string_view fileName);

}  // namespace collections
