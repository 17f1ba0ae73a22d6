// The formatter's entry: reads one document in 4096-byte blocks and scans it byte by byte
// into formatted text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formatter/formatter_state.h"

namespace formatter {

/// The document file as the formatter reads it.
class DocumentInput {
 public:
  virtual ~DocumentInput() = default;
  /// Opens the document for reading by its (DOS) name; false when it cannot be opened.
  virtual bool Open(std::string_view fileName) = 0;
  /// Reads up to buffer.size() bytes; fewer only at the end of the file.
  virtual std::size_t Read(std::span<char> buffer) = 0;
  virtual void Close() = 0;
};

/// What the formatter asks of the program around it.
class FormatterHost {
 public:
  virtual ~FormatterHost() = default;
  /// A progress report (ReportMessage kind 1): shown only in batch mode.
  virtual void ReportProgress(std::string_view text) = 0;
  /// Clears the rest of the console's current line.
  virtual void ClearConsoleLine() = 0;
  /// Every tenth page: the page number at column 1 of the cursor's line.
  virtual void ShowPageProgress(int pageNumber) = 0;
  /// With noteLinks, each link as A_HREF meets it: the target (upper case, unquoted) and
  /// where its tag's "<" stands in the document, in bytes.
  virtual void LinkMet(std::string_view /*target*/, std::uint64_t /*sourceOffset*/) {}
  /// With noteLinks, each anchor as A_NAME meets it, by its name (upper case, unquoted).
  virtual void AnchorMet(std::string_view /*name*/) {}
};

/// Formats `fileName` into context.output; returns the number of the last page marker
/// written (`firstPage` when none). `conversion` is the document's adobeConversion flag.
/// Stops with P10 when the file cannot be opened.
std::int32_t FormatDocument(FormatterContext& context, std::string_view fileName,
                            std::int32_t firstPage, bool& conversion);

/// One byte through the scanner; the run's entry point for tests of single states.
void ScanCharacter(FormatterRun& run, char c);
/// Finishes the current tag: pending tag text, names cleared, back to Text, trace line.
void EndOfTag(FormatterRun& run);
/// Appends what the tag's start string left after "%S" (Insert mode) and empties it.
void WritePendingTagText(FormatterRun& run);
/// Document text to the line builder, collecting heading text and upper-casing on the way.
void EmitText(FormatterRun& run, std::string_view text, std::uint8_t mode);
/// The text for the entity named in entityName; empties entityName.
std::string ResolveEntity(FormatterRun& run);
/// Replaces every "&name;" in text.
std::string ResolveEntityReferences(FormatterRun& run, std::string_view text);
/// Completes "<!ENTITY name 'value'>": a new record in front of the entity table.
void DeclareEntity(FormatterRun& run);

}  // namespace formatter
