/*
 * Saves and looks up the page where a document was left, through one routine, Process, that serves
 * both: a positive page saves, anything else looks up. The bookmark file, where it can be read, is
 * parsed into a list of entries. A look-up picks the entry with the document's key from it. A save
 * has put the new entry at the front beforehand, so that parsing can drop the old one, and then
 * writes the list back, cut to the configured count. No entries are kept in memory between calls.
 */
#include "viewer/bookmarks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "config/configuration_reader.h"
#include "support/text_utils.h"

namespace viewer {

namespace {

constexpr std::string_view kFileNameKey = "FILENAME";
constexpr std::string_view kPageKey = "PAGE";
// The layout of the page and its text position; an older file has neither.
constexpr std::string_view kLineWidthKey = "LINE_WIDTH";
constexpr std::string_view kScreenLinesKey = "SCREEN_LINES";
constexpr std::string_view kTextKey = "TEXT_POSITION";
constexpr std::string_view kNoBookmarkPrefix = "INDEX";

// Page 0 marks an entry whose PAGE line has not been read yet; a plain BookmarkPlace would claim
// page 1.
BookmarkPlace Unsaved() {
  BookmarkPlace place;
  place.page = 0;
  return place;
}

struct BookmarkEntry {
  BookmarkPlace place = Unsaved();
  support::Text fileName;
};

// Page numbers go past the 16 bits of the configuration's numbers; a larger one stops at the
// 32-bit maximum.
std::int32_t PageValue(std::string_view digits) {
  // Capping after each digit keeps the next value * 10 well inside 64 bits, however long the text:
  // 99999999999 gives 2147483647. The characters are taken as digits unchecked, so callers pass
  // values of kind Number.
  std::int64_t value = 0;
  for (char c : digits) {
    value =
        std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

// A "$" counts anywhere in the key, INDEX at its start alone: INDEX2.HTM has no bookmark,
// MYINDEX.HTM can have one.
bool HasNoBookmark(std::string_view key) {
  return key.find('$') != std::string_view::npos ||
         support::UpperCase(key.substr(0, kNoBookmarkPrefix.size())) == kNoBookmarkPrefix;
}

// While saving, the document's own old entry gives way to the new first one.
void Finish(std::vector<BookmarkEntry>& entries, std::optional<BookmarkEntry>& reading,
            bool saving) {
  // Nothing is pending before the first section header.
  if (!reading) return;
  // Process puts the new entry in front before reading, so front() is the one being saved. Each
  // old entry with that name is dropped, duplicates too.
  if (entries.empty() || !saving || reading->fileName != entries.front().fileName) {
    entries.push_back(*reading);
  }
  reading.reset();
}

// An entry is stored when the next section header or the end of the file shows that it is
// complete, which is why Finish is called in both places.
void ReadEntries(ViewerContext& context, const std::vector<std::string>& lines,
                 std::vector<BookmarkEntry>& entries, bool saving) {
  std::optional<BookmarkEntry> reading;
  bool sectionOpen = false;
  int number = 0;
  for (const std::string& line : lines) {
    // Counted before blank and comment lines are skipped, so that the number in an error message
    // is the line's real place in the file.
    ++number;
    if (line.empty() || line[0] == ';') continue;
    if (line == kBookmarkSection) {
      Finish(entries, reading, saving);
      reading.emplace();
      sectionOpen = true;
      continue;
    }
    if (line[0] == '[') {
      // Lines of a foreign section are passed over; the entry read so far stays pending until
      // Finish.
      sectionOpen = false;
      continue;
    }
    // An open section implies that reading holds an entry, so the assignments below may
    // dereference it.
    if (!sectionOpen) continue;
    const config::KeyValue entry = config::SplitKeyValue(line);
    if (entry.kind == config::EntryKind::Text && entry.key == kFileNameKey) {
      reading->fileName = support::UpperCase(entry.value);
    } else if (entry.kind == config::EntryKind::Number && entry.key == kPageKey) {
      reading->place.page = PageValue(entry.value);
    } else if (entry.kind == config::EntryKind::Number && entry.key == kLineWidthKey) {
      reading->place.layout.lineWidth = config::NumberValue(entry.value);
    } else if (entry.kind == config::EntryKind::Number && entry.key == kScreenLinesKey) {
      reading->place.layout.screenLines = config::NumberValue(entry.value);
    } else if (entry.kind == config::EntryKind::Number && entry.key == kTextKey) {
      reading->place.text = PageValue(entry.value);
    } else if (entry.kind != config::EntryKind::None) {
      // Named with the file and the line, so that the user can mend it.
      const std::string where = BookmarkKey(context.bookmarkFile) + " line " +
                                std::to_string(number) + " " + std::string(kBookmarkSection);
      // A known key with the wrong kind of value ends here as well: PAGE with a text value gives
      // C14.
      context.messages.FatalMessage(entry.kind == config::EntryKind::Number ? "C13" : "C14", where,
                                    entry.key, entry.value);
    }
  }
  Finish(entries, reading, saving);
}

}  // namespace

std::string BookmarkFileName(std::string_view programDirectory, std::string_view programName) {
  // No separator is added, so the directory has to bring its final backslash.
  return std::string(programDirectory) + std::string(programName) + std::string(kBookmarkExtension);
}

// The directory is dropped, so C:\A\GUIDE.HTM and C:\B\guide.htm share the key GUIDE.HTM and with
// it one bookmark.
std::string BookmarkKey(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('\\');
  return support::UpperCase(slash == std::string_view::npos ? fileName
                                                            : fileName.substr(slash + 1));
}

namespace {

// Bookmark's work; a look-up gives the place found.
BookmarkPlace Process(ViewerContext& context, collections::DocumentRecord& document, int page,
                      std::int32_t text) {
  const std::string key = BookmarkKey(context.store.FetchString(document.fileName));
  if (HasNoBookmark(key)) return {};
  const bool saving = page > 0;
  if (saving && document.bookmarkSaved) return {};
  std::vector<BookmarkEntry> entries;
  if (saving) {
    BookmarkPlace place;
    place.page = page;
    // Without FIT_TERMINAL the layout and text position keep their defaults, and the writing below
    // leaves their lines out.
    if (context.settings.fitTerminal) {
      // The layout of the document's pages, which a level left before it followed a resize
      // still has.
      place.layout = document.layout == config::Layout{} ? config::LayoutOf(context.settings)
                                                         : document.layout;
      place.text = text;
    }
    entries.push_back({place, key});
  }

  const std::optional<std::vector<std::string>> lines =
      context.files.ReadTextLines(context.bookmarkFile);
  if (lines) {
    ReadEntries(context, *lines, entries, saving);
  } else if (!saving) {
    // A look-up without a readable file gives page 1; a save goes on and writes the new entry
    // alone.
    return {};
  }

  if (!saving) {
    BookmarkPlace found;
    for (const BookmarkEntry& entry : entries) {
      // No early exit: of several entries with the same key, the last in the file counts.
      if (entry.fileName.str() == key) found = entry.place;
    }
    return found;
  }
  std::vector<std::string> written;
  // The maximum is taken before the cast, since a negative count would turn into a huge unsigned
  // one. With a count of 3, a new entry ahead of A, B and C pushes C out; a count of 0 writes no
  // entries.
  const std::size_t kept =
      static_cast<std::size_t>(std::max<int>(0, context.settings.bookmarkEntries));
  for (std::size_t i = 0; i < entries.size() && i < kept; ++i) {
    written.emplace_back(kBookmarkSection);
    const BookmarkPlace& place = entries[i].place;
    written.push_back("FILENAME = " + entries[i].fileName.str());
    written.push_back("PAGE = " + std::to_string(place.page));
    if (place.layout != config::Layout{}) {
      written.push_back(std::string(kLineWidthKey) + " = " +
                        std::to_string(place.layout.lineWidth));
      written.push_back(std::string(kScreenLinesKey) + " = " +
                        std::to_string(place.layout.screenLines));
    }
    if (place.text >= 0)
      written.push_back(std::string(kTextKey) + " = " + std::to_string(place.text));
    written.emplace_back();
  }
  // A file that cannot be replaced keeps its old entries; the save is simply lost.
  if (!context.bookmarkDirectory.empty()) context.files.MakeDirectories(context.bookmarkDirectory);
  context.files.ReplaceTextLines(context.bookmarkFile, written);
  return {};
}

}  // namespace

int Bookmark(ViewerContext& context, collections::DocumentRecord& document, int page,
             std::int32_t text) {
  const BookmarkPlace place = Process(context, document, page, text);
  // A save gives 1 whether or not anything was written.
  return page > 0 ? 1 : place.page;
}

BookmarkPlace LookUpBookmark(ViewerContext& context, collections::DocumentRecord& document) {
  return Process(context, document, 0, -1);
}

}  // namespace viewer
