/*
 * Keeps the run's documents as a linked list of records and turns link targets into them.
 * OpenDocument first looks a target up by its key, then has ResolveDocumentName find an existing
 * file and AppendDocument add the record, and leaves the record's directory current, because the
 * formatter later opens the file by name alone. SwitchLayout exchanges the cache file, page chain
 * and page buffer of one record when another layout is shown. Path joins put the backslash in
 * themselves, so directories are to come without one at the end.
 */
#include "collections/document_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "support/text_utils.h"

namespace collections {

namespace {

constexpr std::string_view kUpLevel = "..\\";
constexpr std::string_view kLongExtension = ".HTML";
constexpr std::string_view kShortExtension = ".HTM";
constexpr std::string_view kIndexName = "INDEX.HTML";
constexpr std::string_view kCompressedExtension = ".GZ";

// On DOS a search for a path that ends in "\" finds nothing, so an empty name never exists,
// even where the host would find the directory itself. A name also stands for its compressed
// file, name + ".GZ", which then becomes the name: installed manuals link to "x.html" and
// lie as "x.html.gz".
bool CandidateExists(support::FileServices& files, const std::string& base, std::string& name) {
  if (name.empty()) return false;
  if (files.FileExists(base + "\\" + name)) return true;
  if (name == "\\" || support::IsGzipName(name)) return false;
  if (!files.FileExists(base + "\\" + name + std::string(kCompressedExtension))) return false;
  // Changed only on a hit: after a miss ResolveDocumentName still needs the plain extension to
  // choose its next try.
  name += kCompressedExtension;
  return true;
}

}  // namespace

// Each record has its own heap allocation, so the raw next pointers and the references handed out
// stay valid when the vector grows.
DocumentRecord& DocumentList::Append(std::unique_ptr<DocumentRecord> record) {
  record->next = nullptr;
  if (!records_.empty()) records_.back()->next = record.get();
  records_.push_back(std::move(record));
  return *records_.back();
}

// Compares addresses, not contents; a record that is not in the list gives null just as the head
// does.
DocumentRecord* DocumentList::Previous(const DocumentRecord& record) const {
  for (DocumentRecord* walk = Head(); walk != nullptr; walk = walk->next) {
    if (walk->next == &record) return walk;
  }
  return nullptr;
}

// The counter moves on whether or not the name can be used, which lets FormatToCache call again
// when a file of that name exists.
std::string DocumentList::TakeCacheFileName(std::string_view temporaryDirectory) {
  std::string name = CacheFileName(temporaryDirectory, cacheCounter);
  ++cacheCounter;
  return name;
}

bool SwitchLayout(DocumentRecord& document, config::Layout layout) {
  if (document.layout == layout) return false;
  // Layout{} marks a record that no layout was asked for yet: what it holds is labelled with the
  // new layout and nothing is exchanged.
  if (document.layout == config::Layout{}) {
    document.layout = layout;
    return false;
  }
  // Whether a page is loaded is kept as a flag, since currentPage points into this record and is
  // set again from the flag below. The buffer is moved out here, so it has to be refilled from
  // taken.
  LayoutPages held{document.layout,
                   document.cacheFileName,
                   document.lastPageHandle,
                   document.currentPageHandle,
                   document.currentPage != nullptr,
                   std::move(document.pageBuffer),
                   document.pageCount};
  auto kept = std::find_if(document.otherLayouts.begin(), document.otherLayouts.end(),
                           [layout](const LayoutPages& pages) { return pages.layout == layout; });
  // A layout met for the first time keeps unset handles, so FormatToCache makes a new cache file
  // rather than writing over the one put aside.
  LayoutPages taken;
  taken.layout = layout;
  taken.pageCount = document.pageCount;  // until the layout is formatted
  if (kept != document.otherLayouts.end()) {
    // The returning layout's slot takes the pages put aside, so no layout stands in the vector
    // twice: going from A to B and back leaves one entry, first A, then B.
    taken = std::move(*kept);
    *kept = std::move(held);
  } else {
    document.otherLayouts.push_back(std::move(held));
  }
  document.layout = layout;
  document.cacheFileName = taken.cacheFileName;
  document.lastPageHandle = taken.lastPageHandle;
  document.currentPageHandle = taken.currentPageHandle;
  document.pageBuffer = std::move(taken.pageBuffer);
  document.currentPage = taken.hasCurrentPage ? &document.pageBuffer : nullptr;
  document.pageCount = taken.pageCount;
  return true;
}

// The prefix brings its own backslash: "C:\TMP" and 7 give "C:\TMP\$$$00007.THM".
std::string CacheFileName(std::string_view temporaryDirectory, int counter) {
  std::string name(temporaryDirectory);
  name += kCacheFilePrefix;
  name += support::FormatNumber(counter, kCacheCounterDigits, false);
  name += kCacheFileExtension;
  return name;
}

// "C:\DOC\SUB" gives "C:\DOC", then "C:", which stays "C:" however often it is asked.
std::string ParentDirectory(std::string_view directory) {
  const std::size_t last = directory.rfind('\\');
  if (last == std::string_view::npos) return std::string(directory);
  return std::string(directory.substr(0, last));
}

void ChangeToDirectory(support::FileServices& files, std::string_view directory) {
  if (directory.size() == 2 && directory[1] == ':') {
    files.ChangeDirectory(std::string(directory) + "\\");
  } else {
    files.ChangeDirectory(directory);
  }
}

// Splits the target into base and name, then tries names until a file exists. With base "C:\M",
// "docs/guide" becomes "C:\M\DOCS" and "GUIDE"; tried are GUIDE, GUIDE.HTML and GUIDE.HTM, each
// followed by its .GZ form.
std::optional<ResolvedName> ResolveDocumentName(support::FileServices& files,
                                                std::string_view target,
                                                std::string_view baseDirectory) {
  if (target.empty()) return std::nullopt;
  std::string name = support::UpperCase(target);
  std::replace(name.begin(), name.end(), '/', '\\');
  if (const std::size_t hash = name.find('#'); hash != std::string::npos) name.erase(hash);

  std::string base(baseDirectory);
  if (base.empty()) base = files.GetCurrentDirectory();

  if (name.find('\\') != std::string::npos) {
    if (name.size() >= 2 && name[1] == ':') {
      const std::size_t last = name.rfind('\\');
      if (last == 0) return std::nullopt;
      // "C:\A.HTM" gives base "C:", without the backslash that CandidateExists adds.
      base = name.substr(0, last);
      name.erase(0, last + 1);
    } else {
      // Surplus steps up stop at the drive, as ParentDirectory leaves "C:" alone.
      while (name.starts_with(kUpLevel)) {
        name.erase(0, kUpLevel.size());
        base = ParentDirectory(base);
      }
      const std::size_t last = name.rfind('\\');
      if (last == 0) {
        name.erase(0, 1);  // root-relative: taken against the base
      } else if (last != std::string::npos) {
        // A leading backslash does not lead to the drive's root: "\DOC\A.HTM" against "C:\M" is
        // looked for in "C:\M\DOC".
        if (name[0] == '\\') {
          base += name.substr(0, last);
        } else {
          base += '\\';
          base += name.substr(0, last);
        }
        name.erase(0, last + 1);
      }
    }
  }

  // A drive without a backslash, as in "C:A.HTM", skips the block above and is taken from the
  // drive's root.
  if (name.size() >= 2 && name[1] == ':') {
    base = name.substr(0, 2);
    name.erase(0, 2);
    if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  }

  // Ends because each miss moves the name one way: empty to INDEX.HTML, no extension to .HTML,
  // .HTML to .HTM, and another extension gives up.
  while (!CandidateExists(files, base, name)) {
    if (name.ends_with(kLongExtension)) {
      name.replace(name.size() - kLongExtension.size(), kLongExtension.size(), kShortExtension);
    } else if (name.empty() || name == "\\") {
      // A bare "#TOP" arrives here with an empty name and leads to the index in the current
      // directory, not in baseDirectory.
      base = files.GetCurrentDirectory();
      name = kIndexName;
    } else if (name.find('.') == std::string::npos) {
      name += kLongExtension;
    } else {
      return std::nullopt;
    }
  }
  return ResolvedName{std::move(base), std::move(name)};
}

DocumentRecord* OpenDocument(DocumentList& list, DocumentServices& services,
                             std::string_view target, std::string_view baseDirectory) {
  if (target.empty()) return nullptr;
  support::FileServices& files = services.files;

  // Only the backslash form is stripped here, so "..\A.HTM" and "A.HTM" share one key and one
  // record.
  std::string_view key = target;
  while (key.starts_with(kUpLevel)) key.remove_prefix(kUpLevel.size());

  // Targets kept as written (LINK_CASE=KEEP) name one file in any case, so one record.
  const bool anyCase = services.settings.linkCase == config::LinkCase::Keep;
  const std::string upperKey = support::UpperCase(key);
  for (DocumentRecord* record = list.Head(); record != nullptr; record = record->next) {
    const std::string known = services.store.FetchString(record->linkName);
    if (anyCase ? support::UpperCase(known) == upperKey : known == key) {
      ChangeToDirectory(files, services.store.FetchString(record->directory));
      return record;
    }
  }

  // Resolved from the full target, since the leading "..\" cut from the key is needed to climb. A
  // failure leaves both the list and the current directory unchanged.
  std::optional<ResolvedName> resolved = ResolveDocumentName(files, target, baseDirectory);
  if (!resolved) return nullptr;

  DocumentRecord& record =
      AppendDocument(list, services, key, resolved->directory, resolved->fileName);
  ChangeToDirectory(files, resolved->directory);
  return &record;
}

// Checks neither for the file nor for a duplicate key; OpenDocument does both first. The
// conversion setting is copied into the record, so a later change of the settings does not reach
// it.
DocumentRecord& AppendDocument(DocumentList& list, DocumentServices& services,
                               std::string_view key, std::string_view directory,
                               std::string_view fileName) {
  auto record = std::make_unique<DocumentRecord>();
  record->adobeConversion = services.settings.adobeConversion == config::AdobeMode::On;
  record->linkName = services.store.StoreString(key);
  record->directory = services.store.StoreString(directory);
  record->fileName = services.store.StoreString(fileName);
  return list.Append(std::move(record));
}

}  // namespace collections
