// What the formatter asks of the program around it: progress reports, the console line, the
// page count shown while a cache file is made, and the links met for the link checker.
#pragma once
#include <cstdint>
#include <string_view>

namespace formatter {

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

}  // namespace formatter
