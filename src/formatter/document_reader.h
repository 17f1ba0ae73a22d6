// The formatter's entry: reads one document in 4096-byte blocks and scans it byte by byte
// into formatted text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formatter/document_input.h"
#include "formatter/entities.h"
#include "formatter/formatter_host.h"
#include "formatter/formatter_state.h"
#include "formatter/tag_strings.h"
#include "support/file_services.h"

namespace formatter {

/// Formats `fileName` into context.output; returns the number of the last page marker
/// written (`firstPage` when none). `conversion` is the document's adobeConversion flag.
/// Stops with P10 when the file cannot be opened.
std::int32_t FormatDocument(FormatterContext& context, std::string_view fileName,
                            std::int32_t firstPage, bool& conversion);

/// One byte through the scanner; the run's entry point for tests of single states.
void ScanCharacter(FormatterRun& run, char c);
/// Finishes the current tag: pending tag text, names cleared, back to Text, trace line.
void EndOfTag(FormatterRun& run);
/// Document text to the line builder, collecting heading text and upper-casing on the way.
void EmitText(FormatterRun& run, std::string_view text, std::uint8_t mode);

/// FormatToCache's runs: FormatDocument of `fileName` from page 0 and, when that run made a
/// table of contents, of the page file into the same output with GENERATE_TOC off, its
/// pages numbered on; the page file is then deleted. Gives the last page number.
std::int32_t FormatWithTableOfContents(FormatterContext& context, support::FileServices& files,
                                       std::string_view fileName, bool& conversion);

}  // namespace formatter
