// The directory index page: an HTML page that lists the documents matching a wildcard mask
// under their own titles, sorted by title, optionally only those holding selection words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "collections/document_list.h"
#include "config/messages.h"
#include "config/settings.h"
#include "support/console.h"
#include "support/file_services.h"
#include "support/short_string.h"
#include "support/utilities.h"

namespace collections {

/// The page's name in the temporary directory, and as an upper-cased search result.
inline constexpr std::string_view kIndexPageFile = "\\$$$LFL$$.HTM";
inline constexpr std::string_view kIndexPageSearchName = "$$$LFL$$.HTM";
/// The page's name and the names of its own that runs sharing TEMP give it ("$$$LFL01.HTM").
inline constexpr std::string_view kIndexPageNames = "$$$LFL??.HTM";
/// The page's name in the current directory with option CL0.
inline constexpr std::string_view kSavedIndexPage = "INDEX.HTML";
inline constexpr std::string_view kDefaultIndexMask = "*.htm";
inline constexpr std::string_view kNoTitle = "? ? ?";
inline constexpr std::size_t kMaxSelectionWords = 5;
inline constexpr std::size_t kSelectionWordLength = 40;
inline constexpr std::size_t kTitleLength = 65;
inline constexpr std::size_t kTagLength = 20;

/// What BuildIndexPage reads and changes; every reference outlives it.
struct IndexPageContext {
  support::FileServices& files;
  support::Console& console;
  config::Messages& messages;
  const config::Settings& settings;
  const config::MarkupTables& tables;  ///< the entity records, for decoding titles
  const support::Utilities& utilities;
  DocumentList& documents;
  DocumentServices& documentServices;
  std::string startDirectory;  ///< `StartDirectory`
  /// The document reader's P11 report (shown in batch mode only); none: not reported.
  std::function<void(std::string_view)> reportProgress;
  /// P04 on the key-help line and the prompt F01; gives the answer (option CL9).
  std::function<std::string()> askSelectionWords;
};

/// The command line's state that the page uses and may change.
struct IndexPageOptions {
  support::Text& wildcardMask;  ///< empty becomes "*.htm"
  bool& selectIndexWords;       ///< option CL9; an empty answer switches it off for the run
  bool saveIndexPage;           ///< option CL0: written as INDEX.HTML in the current directory
};

/// One listed document.
struct IndexEntry {
  std::uint32_t size = 0;
  support::FileModified modified;
  support::Text fileName;  ///< as the search found it
  support::Text title;
};

/// The mask's directory part with its last separator ("SUB\" for SUB\*.HTM), "\" separated.
std::string MaskDirectory(std::string_view mask);

/// Builds and opens the page for the documents matching the mask; none when no document was
/// listed (no file is then written). A page that cannot be created stops with P12, a listed
/// entry that cannot be read with P10.
DocumentRecord* BuildIndexPage(IndexPageContext& context, IndexPageOptions options);

/// The runs of letters and digits of an answer, upper case, cut to 40; the first five.
std::vector<std::string> SelectionWords(std::string_view answer);

/// Date, time, size and name of an entry with every blank made "&nbsp;", then "<BR>".
std::string DetailLine(const IndexEntry& entry, const support::Utilities& utilities);

/// The title scan and the word matching over one document's bytes.
class IndexScanner {
 public:
  explicit IndexScanner(const std::vector<std::string>& words) : words_(words) {}
  /// One byte; false once the scan can stop (the title found without words, or a match).
  bool Scan(char c);
  /// The title is complete.
  bool TitleDone() const { return titleState_ == 4; }
  bool Listed() const { return words_.empty() || matched_; }
  /// "? ? ?" when none was found.
  std::string Title() const;

 private:
  void MatchWord(char c);

  const std::vector<std::string>& words_;
  int titleState_ = 0;
  bool inTag_ = false;
  support::ShortString<kTagLength> tag_;
  std::string title_;
  bool wordStart_ = true;
  std::size_t k_ = 0;
  std::array<support::ShortString<kSelectionWordLength>, kMaxSelectionWords + 1> candidates_;
  bool matched_ = false;
};

}  // namespace collections
