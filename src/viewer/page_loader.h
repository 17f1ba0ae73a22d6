// Loading pages: the cache file read page by page into page records kept in the string
// store and chained both ways, with the link and anchor lines and the inline markers placed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

/// Exit code when a cache file cannot be opened for reading.
inline constexpr int kCacheOpenFailed = 4;

/// Formats the document first when it has no cache file; ProgramExit{4} when it cannot be
/// opened.
void OpenCache(ViewerContext& context, ViewerState& state);
void CloseCache(ViewerState& state);
/// Makes page n the document's current page; false when it does not exist.
bool LoadPage(ViewerContext& context, ViewerState& state, int n);

/// A fresh record for page n; counts it in pageRecordCount.
void InitPage(ViewerContext& context, PageRecord& page, int n);
/// The content of a link or anchor line (without "{:AR:"/"{:AN:" and ":}") as a new record
/// at the end of the page's list. Malformed content is a fatal stop I10.
void AddLinkRecord(ViewerContext& context, const collections::DocumentRecord& document,
                   std::string_view text, LinkKind kind, PageRecord& page);
/// The link type of a target by the rules of link classification, the first that applies;
/// the target may lose a prefix ("#", "FILE://", or up to "#" after the document's linkName).
LinkType ClassifyLink(std::string& target, std::string_view linkName);
/// Places the markers of pendingLine and stores it in slot lineCounter, which then grows;
/// the 22nd line of a page is a fatal stop I12.
void AddTextLine(ViewerContext& context, const collections::DocumentRecord& document,
                 PageRecord& page, int& lineCounter);
/// Removes the first marker of the opener from pendingLine and places its record; false when
/// there is none or its number is not all digits.
bool PlaceMarkers(ViewerContext& context, const collections::DocumentRecord& document,
                  PageRecord& page, int lineCounter, std::string_view opener, LinkKind kind);

/// Two DateSeparator characters and EndOfDocumentText.
std::string EndOfDocumentLine(const ViewerContext& context);

/// The document's current page (it must have one), and writing it back to the page buffer.
bool HasCurrentPage(const collections::DocumentRecord& document);
PageRecord CurrentPage(const collections::DocumentRecord& document);
void PutCurrentPage(collections::DocumentRecord& document, const PageRecord& page);
/// A stored page record, fetched without making it current.
PageRecord FetchPage(ViewerContext& context, store::StoreHandle handle);
/// The stored record at handle with its parts, as bytes.
PageBytes FetchBytes(ViewerContext& context, store::StoreHandle handle);
/// Writes bytes of a record over its stored copy at handle and over its parts.
void WritePageBytes(ViewerContext& context, const PageBytes& bytes, store::StoreHandle handle);
/// Stores a new record with parts for its lines past 23; gives its handle.
store::StoreHandle StorePage(ViewerContext& context, PageRecord& page);

/// The rows a page of the layout holds, its end-of-document line's included: 21 at 80 x 25.
int PageRows(const config::Settings& settings);
/// The letters and digits of a page line, colour markers left out: how far a line takes the
/// reading position, the same whatever the width the text was wrapped to.
int TextCount(std::string_view line);

/// Makes the document's pages those of the current layout (FIT_TERMINAL), the cache file of
/// the one it had closed; the current page becomes the one holding the text the old current
/// page began with. Gives whether the layout changed.
bool UseLayout(ViewerContext& context, ViewerState& state);
/// Loads the page of the document that holds the text position (TextCount units from the
/// start), or the last page when the text is shorter; gives its number.
int PageOfText(ViewerContext& context, ViewerState& state, std::int32_t text);
/// Writes the current page back and makes the stored page at handle current, with selected
/// as its selection; gives that page.
PageRecord MakePageCurrent(ViewerContext& context, collections::DocumentRecord& document,
                           store::StoreHandle handle, LinkIndex selected);

}  // namespace viewer
