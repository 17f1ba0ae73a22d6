// Bookmarks: the page on which each document was left, kept across runs in a small text file
// beside the program, most recently saved first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "collections/document_list.h"
#include "viewer/viewer_state.h"

namespace viewer {

inline constexpr std::string_view kBookmarkExtension = ".PAG";
inline constexpr std::string_view kBookmarkSection = "[BOOKMARK]";

/// ProgramDirectory + ProgramName + ".PAG".
std::string BookmarkFileName(std::string_view programDirectory, std::string_view programName);

/// The document's bookmark key: its upper-cased fileName after the last backslash.
std::string BookmarkKey(std::string_view fileName);

/// Where a document was left: the page of the layout it was shown in, and with FIT_TERMINAL
/// that layout and the text position of the page's first line (TextCount units), so that
/// another layout finds the same line. An entry of an older file has neither.
struct BookmarkPlace {
  std::int32_t page = 1;
  config::Layout layout;
  std::int32_t text = -1;  ///< none
};

/// page <= 0 looks up: the saved page, or 1 without one. page > 0 saves that page as the most
/// recent entry (unless bookmarkSaved is set) and gives 1; with FIT_TERMINAL the current
/// layout and the text position go with it. A document whose key holds "$" or begins with
/// "INDEX" has no bookmark. A failed save is dropped without a word; a bad entry line in the
/// file is a fatal stop (C13, C14).
int Bookmark(ViewerContext& context, collections::DocumentRecord& document, int page,
             std::int32_t text = -1);
/// The look-up with everything the entry holds; page 1 and nothing else without one.
BookmarkPlace LookUpBookmark(ViewerContext& context, collections::DocumentRecord& document);

}  // namespace viewer
