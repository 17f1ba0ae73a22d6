// Headings and the generated table of contents: an anchor and a "+" link before every
// heading, and the page file "$$$TOC$$.HTM" written while the document is formatted (the
// pass that formats it after the document is FormatWithTableOfContents of the reader).
#pragma once
#include <cstdint>
#include <string_view>

#include "formatter/formatter_state.h"
#include "support/file_services.h"

namespace formatter {

inline constexpr std::string_view kTocPageName = "\\$$$TOC$$.HTM";  ///< in TEMP_DIRECTORY

/// Where the table-of-contents page goes while a document is formatted.
class TocPageFile {
 public:
  virtual ~TocPageFile() = default;
  /// Creates the file, replacing an earlier one; false when it cannot be created.
  virtual bool Create(std::string_view name) = 0;
  /// One line, ended by CR LF; a failed write is not reported.
  virtual void WriteLine(std::string_view line) = 0;
  virtual void Close() = 0;
};

/// The page file through the DOS file services.
/// The page is this run's alone: a name another run holds is passed over for one of its own,
/// and the file goes with the object.
class FileTocPage : public TocPageFile {
 public:
  explicit FileTocPage(support::FileServices& files) : files_(files) {}
  ~FileTocPage() override { Delete(); }
  FileTocPage(const FileTocPage&) = delete;
  FileTocPage& operator=(const FileTocPage&) = delete;
  bool Create(std::string_view name) override;
  void WriteLine(std::string_view line) override;
  void Close() override;
  /// A page file was created since this object was made.
  bool Made() const { return !madeName_.empty(); }
  /// The name of the page file made; empty when none.
  const std::string& MadeName() const { return madeName_; }
  /// 0, or the error number of the first failed write or of the close.
  int CloseError() const { return closeError_; }
  int SystemError() const { return writer_.SystemError(); }
  /// Deletes the page file made, if any.
  void Delete();

 private:
  support::FileServices& files_;
  support::TextFileWriter writer_;
  std::string madeName_;
  int closeError_ = 0;
};

/// How the heading procedures send their generated links through the document's own A
/// element: the element dispatch, which hands itself to them.
class TagDispatch {
 public:
  virtual ~TagDispatch() = default;
  /// The element name in elementName is complete.
  virtual void Element(FormatterRun& run) const = 0;
  /// The attribute name in attributeName is complete; its value is in attributeValue.
  virtual void Attribute(FormatterRun& run) const = 0;
};

enum class TocLinkForm : std::uint8_t {
  Header,  ///< before the first heading: a link labelled X20 to the top of the page
  Entry,   ///< before every heading: its anchor and a "+" link to it
};

/// The heading's anchor alone (HEADING_ANCHORS with GENERATE_TOC off), named headingAnchor,
/// in front of the heading's text.
void WriteHeadingAnchor(FormatterRun& run);
/// GEN_LVL_1..9 start with level 1..9; level 0 closes the page's open levels.
void StartTocEntry(FormatterRun& run, int level, const TagDispatch& dispatch);
/// GEN_LVL_1..9 end: the heading's entry line on the page.
void EndTocEntry(FormatterRun& run);
/// A generated link through the document's own A element; the tag being dispatched (its
/// names, record, string and pending text) is as it was before.
void WriteTocLink(FormatterRun& run, TocLinkForm form, const TagDispatch& dispatch);
/// One line of the page, only while it is open.
void WriteTocLine(FormatterRun& run, std::string_view text);
/// End of the HTML element: closes the page's levels, writes "</HTML>" and closes it.
void FinishTocPage(FormatterRun& run, const TagDispatch& dispatch);

}  // namespace formatter
