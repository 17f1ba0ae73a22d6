// The list of every document touched in a run, in the order first opened, with the
// resolution of link targets and paths into its records and the names of their cache files.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/layout.h"
#include "config/settings.h"
#include "store/string_store.h"
#include "support/file_services.h"

namespace collections {

/// The page record's own bytes; a taller page has parts beside it.
inline constexpr std::size_t kPageBufferLength = 151;
/// The page record held in conventional memory, with its parts; its layout belongs to the
/// viewer.
using PageBuffer = std::string;

inline constexpr std::string_view kCacheFilePrefix = "\\$$$";
inline constexpr std::string_view kCacheFileExtension = ".THM";
inline constexpr int kCacheCounterDigits = 5;

/// A document's pages in one layout: the cache file formatted for it and the chain read from
/// it, kept while another layout is shown.
struct LayoutPages {
  config::Layout layout;
  store::StoreHandle cacheFileName;
  store::StoreHandle lastPageHandle;
  store::StoreHandle currentPageHandle;
  bool hasCurrentPage = false;
  PageBuffer pageBuffer;
  std::int32_t pageCount = 0;
};

/// One document; created by OpenDocument and kept for the whole run. Not copyable: currentPage
/// points into the record itself.
struct DocumentRecord {
  DocumentRecord() = default;
  DocumentRecord(const DocumentRecord&) = delete;
  DocumentRecord& operator=(const DocumentRecord&) = delete;

  DocumentRecord* next = nullptr;  ///< not owned; none at the tail
  store::StoreHandle lastPageHandle;
  PageBuffer* currentPage = nullptr;  ///< none until the first page is loaded, then &pageBuffer
  store::StoreHandle currentPageHandle;
  std::uint8_t pageBufferLength = kPageBufferLength;
  PageBuffer pageBuffer{};
  store::StoreHandle linkName;       ///< the key: target as requested, less leading "..\"
  store::StoreHandle fileName;       ///< upper case, without directory, extension found
  store::StoreHandle directory;      ///< without trailing backslash; "C:" for a root
  store::StoreHandle cacheFileName;  ///< full name; empty until formatted
  store::StoreHandle title;
  std::int32_t pageCount = 0;
  bool adobeConversion = false;
  bool bookmarkSaved = false;
  /// The layout of the cache file and pages above; none until the viewer first asks.
  config::Layout layout;
  /// FIT_TERMINAL: the pages of the other layouts shown in this run, so that coming back to
  /// a size needs no formatting.
  std::vector<LayoutPages> otherLayouts;
};

/// Makes the layout's pages the document's own, keeping those of the layout it had; a layout
/// not met before starts unformatted. The first layout asked for is taken as the one held.
/// Gives whether the pages changed.
bool SwitchLayout(DocumentRecord& document, config::Layout layout);

/// `DocumentList`: owns its records; they are only ever appended.
class DocumentList {
 public:
  DocumentList() = default;
  DocumentList(const DocumentList&) = delete;
  DocumentList& operator=(const DocumentList&) = delete;

  DocumentRecord* Head() const { return records_.empty() ? nullptr : records_.front().get(); }
  bool Empty() const { return records_.empty(); }
  std::size_t Size() const { return records_.size(); }
  /// Links the record behind the tail and keeps it; returns it.
  DocumentRecord& Append(std::unique_ptr<DocumentRecord> record);
  /// Drops every record; pointers to them become invalid.
  void Clear() { records_.clear(); }
  /// The record before `record`, walking from the head; none for the head.
  DocumentRecord* Previous(const DocumentRecord& record) const;

  /// A new cache file name from cacheCounter, which is then increased.
  std::string TakeCacheFileName(std::string_view temporaryDirectory);

  std::int16_t cacheCounter = 0;  ///< cache file names made in this run
  /// The directory index page this run made in the temporary directory (full name), for the
  /// clean-up; a page built again replaces it.
  std::vector<std::string> temporaryPages;

 private:
  std::vector<std::unique_ptr<DocumentRecord>> records_;
};

/// TEMP_DIRECTORY + "\$$$" + the counter in five digits + ".THM".
std::string CacheFileName(std::string_view temporaryDirectory, int counter);

/// The text before the directory's last "\"; without one the directory itself.
std::string ParentDirectory(std::string_view directory);

/// Makes the directory current; a bare drive ("C:") stands for its root, where the document
/// lies, rather than for the drive's current directory.
void ChangeToDirectory(support::FileServices& files, std::string_view directory);

/// What OpenDocument reads and changes besides the list; references outlive it.
struct DocumentServices {
  store::StringStore& store;
  support::FileServices& files;
  const config::Settings& settings;
};

/// A new record at the list's tail for a file that exists: key, directory (no trailing
/// backslash) and file name (within the directory, or a full path) as given.
DocumentRecord& AppendDocument(DocumentList& list, DocumentServices& services, std::string_view key,
                               std::string_view directory, std::string_view fileName);

/// Where a link target or path leads: the directory (without trailing backslash) and the
/// upper-case file name with the extension found.
struct ResolvedName {
  std::string directory;
  std::string fileName;
};

/// OpenDocument's resolution without the list: the target against baseDirectory (empty: the
/// current directory), default names and extensions tried in turn. Nothing when the target is
/// empty or names nothing that exists. The current directory stays.
std::optional<ResolvedName> ResolveDocumentName(support::FileServices& files,
                                                std::string_view target,
                                                std::string_view baseDirectory);

/// The record for a link target or path (any case, "/" or "\"), resolved against
/// baseDirectory (empty: the current directory). A known key gives its record again; a new
/// one is appended. The current directory becomes the record's directory. Null when the
/// target is empty or names nothing that exists.
DocumentRecord* OpenDocument(DocumentList& list, DocumentServices& services,
                             std::string_view target, std::string_view baseDirectory);

}  // namespace collections
