/*
 * Turns the formatted text of a document into page records as pages are asked for. LoadPage first
 * walks the chain of stored pages and reads further in the open cache file when the walk runs off
 * its end. The last line read stays in globals.pendingLine, so the marker that ends one page is
 * still there to start the next. A link or anchor line has to come before the text line with its
 * marker, because PlaceMarkers looks up records that AddLinkRecord has already appended. The page
 * buffer is the working copy of the current page and is written back to the store before another
 * page replaces it.
 */
#include "viewer/page_loader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "formatter/formatted_text.h"
#include "support/program_exit.h"
#include "support/text_utils.h"
#include "viewer/screen.h"

namespace viewer {

namespace {

void Overwrite(ViewerContext& context, const PageRecord& page, store::StoreHandle handle) {
  WritePageBytes(context, EncodePage(page), handle);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The kind fills the upper 32 bits and the number the lower, so link 5 and anchor 5 get different
// keys. Going through uint32_t keeps a negative number from spreading its sign bits over the kind.
std::uint64_t MarkerKey(LinkKind kind, std::int32_t number) {
  return (std::uint64_t{static_cast<std::uint8_t>(kind)} << 32) |
         static_cast<std::uint32_t>(number);
}

// The bookkeeping of the document's last page, made anew from the page's list when it is not
// that page's (a page built apart from the document's chain).
LastPageLinks& LinksOf(ViewerContext& context, const collections::DocumentRecord& document,
                       const PageRecord& page) {
  LastPageLinks& last = context.globals.lastPageLinks[&document];
  // The head index identifies the list: the bookkeeping counts as this page's as long as both
  // start at the same record. Code that changes page.links must therefore change last.head with
  // it.
  if (last.head == page.links) return last;
  LinkTable& links = context.globals.links;
  last = LastPageLinks{};
  last.head = page.links;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    links.At(i).previousLink = last.tail;
    last.tail = i;
    last.byMarker[MarkerKey(links.At(i).linkKind, links.At(i).linkNumber)].push_back(i);
    // Column 0 means not yet placed. ScreenCoordinate gives at least 1, so a placed record can't
    // be mistaken for a waiting one.
    if (links.At(i).markerColumn != 0) last.placed.push_back(i);
  }
  return last;
}

void AppendLink(ViewerContext& context, const collections::DocumentRecord& document,
                PageRecord& page, LinkIndex index) {
  // Has to run before page.links changes, since LinksOf compares the old head with its own.
  LastPageLinks& last = LinksOf(context, document, page);
  LinkTable& links = context.globals.links;
  LinkRecord& record = links.At(index);
  record.nextLink = kNoLink;
  record.previousLink = last.tail;
  if (last.tail == kNoLink) {
    page.links = index;
    last.head = index;
  } else {
    links.At(last.tail).nextLink = index;
  }
  last.tail = index;
  last.byMarker[MarkerKey(record.linkKind, record.linkNumber)].push_back(index);
}

// Takes every unplaced record out of the old page's list and makes them the new one's, in
// their order. Only the placed records are touched: the old page keeps them, in list order,
// which is the order of their indexes.
void CarryUnplacedLinks(ViewerContext& context, const collections::DocumentRecord& document,
                        PageRecord& oldPage, PageRecord& newPage) {
  LastPageLinks& last = LinksOf(context, document, oldPage);
  LinkTable& links = context.globals.links;
  // Unlinks each placed record in place, without walking the list. With 3, 4, 5 in the list and 4
  // placed, 3 and 5 are joined for the new page and 4 is left for the old one.
  for (const LinkIndex index : last.placed) {
    LinkRecord& record = links.At(index);
    (record.previousLink == kNoLink ? last.head : links.At(record.previousLink).nextLink) =
        record.nextLink;
    (record.nextLink == kNoLink ? last.tail : links.At(record.nextLink).previousLink) =
        record.previousLink;
    const auto same = last.byMarker.find(MarkerKey(record.linkKind, record.linkNumber));
    if (same == last.byMarker.end()) continue;
    std::erase(same->second, index);
    // PlaceMarkers takes front() of whatever list it finds under a key, so an emptied list must
    // not stay in the map.
    if (same->second.empty()) last.byMarker.erase(same);
  }
  // Records were noted in the order their markers were met in the text; sorting brings back index
  // order.
  std::sort(last.placed.begin(), last.placed.end());
  oldPage.links = kNoLink;
  // Going backwards and putting each record at the head leaves the old page's list in ascending
  // order.
  for (auto it = last.placed.rbegin(); it != last.placed.rend(); ++it) {
    links.At(*it).nextLink = oldPage.links;
    links.At(*it).previousLink = kNoLink;
    oldPage.links = *it;
  }
  // last.head stays as it is and now equals newPage.links, so LinksOf accepts the bookkeeping as
  // the new page's without rebuilding it.
  newPage.links = last.head;
  last.placed.clear();
  last.onLine.clear();
  // Line numbers begin again at 1 on the new page. A line kept from the old page could equal the
  // new one, and PlaceMarkers would then not clear onLine.
  last.line = 0;
}

// The new page's record, stored and chained behind the last page read so far.
PageRecord MakePage(ViewerContext& context, ViewerState& state, int n) {
  collections::DocumentRecord& document = *state.viewedDocument;
  // HasCurrentPage is true from here on, but the buffer gets the new page's bytes only when
  // LoadPage puts the finished page.
  document.currentPage = &document.pageBuffer;
  PageRecord page;
  InitPage(context, page, n);
  // Stored while still without neighbours, because the old page's nextPage needs this handle.
  document.currentPageHandle = StorePage(context, page);
  if (IsEmpty(document.lastPageHandle)) {
    document.lastPageHandle = document.currentPageHandle;
    context.globals.lastPageLinks[&document] = LastPageLinks{};
  } else {
    PageRecord oldPage = FetchPage(context, document.lastPageHandle);
    page.previousPage = document.lastPageHandle;
    // Text positions run on from page to page: the new page begins at the count where the old one
    // ended, which PageOfText depends on.
    page.textStart = page.textEnd = oldPage.textEnd;
    oldPage.nextPage = document.currentPageHandle;
    const store::StoreHandle oldHandle = document.lastPageHandle;
    document.lastPageHandle = document.currentPageHandle;
    // Changes the link heads of both records, so it comes before both are written.
    CarryUnplacedLinks(context, document, oldPage, page);
    Overwrite(context, oldPage, oldHandle);
    Overwrite(context, page, document.currentPageHandle);
  }
  return page;
}

// Numbers past the 32-bit maximum stop there instead of wrapping.
std::int32_t ParseNumber(std::string_view digits) {
  // The 64-bit value holds each step before it is capped: 214748365 followed by a 0 makes
  // 2147483650, which becomes 2147483647. Empty digits give 0.
  std::int64_t value = 0;
  for (char c : digits) {
    value =
        std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

LinkType ClassifyLink(std::string& target, std::string_view linkName) {
  const std::string upper = support::UpperCase(target);
  if (upper.starts_with("#")) {
    target.erase(0, 1);
    return LinkType::SameDocumentAnchor;
  }
  // An empty linkName would make every target with "#" an anchor of this document.
  if (!linkName.empty() && Holds(upper, support::UpperCase(linkName) + "#")) {
    // Cuts at the first "#" of the target, so whatever stood before the name goes too: with
    // linkName "page.htm", "dir/page.htm#top" becomes "top".
    target.erase(0, target.find('#') + 1);
    return LinkType::SameDocumentAnchor;
  }
  if (upper.starts_with("MAILTO:")) return LinkType::Mail;
  if (upper.starts_with("JAVASCRIPT")) return LinkType::Script;
  if (upper.starts_with("FTP://")) return LinkType::Ftp;
  if (upper.starts_with("FILE://")) {
    target.erase(0, 7);
    return LinkType::OtherDocument;
  }
  if (upper.starts_with("HTTP://")) return LinkType::Http;
  if (upper.starts_with("HTTPS://")) return LinkType::Https;
  // Targets with one of the schemes above have already returned, so a "#" in an HTTP address does
  // not make it an anchor here.
  if (Holds(upper, "#")) return LinkType::OtherDocumentAnchor;
  // Looks for ".HTM" anywhere in the upper-case text, so "a.html" and "A.HTM" both count as
  // documents.
  if (!Holds(upper, ".HTM")) return LinkType::OtherFile;
  return LinkType::OtherDocument;
}

bool HasCurrentPage(const collections::DocumentRecord& document) {
  return document.currentPage != nullptr;
}

// Gives a decoded copy. Changes to it are lost unless PutCurrentPage encodes them back, and that
// reaches the buffer, not the store.
PageRecord CurrentPage(const collections::DocumentRecord& document) {
  return DecodePage(document.pageBuffer);
}

void PutCurrentPage(collections::DocumentRecord& document, const PageRecord& page) {
  document.pageBuffer = EncodePage(page);
}

PageRecord FetchPage(ViewerContext& context, store::StoreHandle handle) {
  return DecodePage(FetchBytes(context, handle));
}

PageBytes FetchBytes(ViewerContext& context, store::StoreHandle handle) {
  PageBytes bytes = context.store.FetchString(handle);
  // The fixed size matters beyond decoding: WritePageBytes works out the number of parts from the
  // length of the bytes.
  bytes.resize(kPageRecordBytes, '\0');
  for (store::StoreHandle part = PartLink(bytes); !IsEmpty(part);) {
    std::string text = context.store.FetchString(part);
    text.resize(kPagePartBytes, '\0');
    // Each part's text names the part after it, so the next handle is read from the text just
    // fetched; an empty one ends the loop.
    part = PartLink(text);
    bytes += text;
  }
  return bytes;
}

void WritePageBytes(ViewerContext& context, const PageBytes& bytes, store::StoreHandle handle) {
  // The bytes must be at least one full record long, since the subtraction is unsigned. A record
  // without parts gives 0 and just the first write is made.
  const std::size_t parts = (bytes.size() - kPageRecordBytes) / kPagePartBytes;
  context.store.OverwriteString(PartText(bytes, 0), handle);
  for (std::size_t part = 1; part <= parts; ++part) {
    handle = PartLink(PartText(bytes, part - 1));
    if (IsEmpty(handle)) break;
    context.store.OverwriteString(PartText(bytes, part), handle);
  }
}

store::StoreHandle StorePage(ViewerContext& context, PageRecord& page) {
  // The parts are stored first, blank, so that each text can name the one after it.
  const int parts = std::max(0, (LineSlots(page) - kLineSlots + kPartLines - 1) / kPartLines);
  // Widens the page to fill its last part. The extra element is slot 0, as lines are numbered from
  // 1.
  page.lines.resize(static_cast<std::size_t>(kLineSlots + parts * kPartLines + 1));
  page.parts.clear();
  for (int i = 0; i < parts; ++i) {
    page.parts.push_back(context.store.StoreString(std::string(kPagePartBytes, '\0')));
  }
  // Encoded after page.parts is filled, so that the part handles are in the texts.
  const PageBytes bytes = EncodePage(page);
  const store::StoreHandle handle = context.store.StoreString(PartText(bytes, 0));
  for (int i = 0; i < parts; ++i) {
    context.store.OverwriteString(PartText(bytes, static_cast<std::size_t>(i) + 1),
                                  page.parts[static_cast<std::size_t>(i)]);
  }
  return handle;
}

int PageRows(const config::Settings& settings) {
  // However few lines the screen has, a page keeps at least kPageLines rows.
  return std::max(kPageLines, settings.screenLines + 1);
}

int TextCount(std::string_view line) {
  int count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == config::kColourMarker) {
      // The loop's own step skips the last character of the marker, so its colour letters are not
      // counted as text.
      i += kColourMarkerLength - 1;
    } else if (support::IsDigit(line[i]) || support::IsLetter(line[i])) {
      ++count;
    }
  }
  return count;
}

PageRecord MakePageCurrent(ViewerContext& context, collections::DocumentRecord& document,
                           store::StoreHandle handle, LinkIndex selected) {
  if (HasCurrentPage(document)) {
    // Must come before currentPageHandle changes, or the old page's bytes would go over the new
    // page. It also means that asking for the page already current fetches its latest state.
    WritePageBytes(context, document.pageBuffer, document.currentPageHandle);
  }
  document.currentPage = &document.pageBuffer;
  document.currentPageHandle = handle;
  PageRecord page = FetchPage(context, handle);
  page.selected = selected;
  PutCurrentPage(document, page);
  return page;
}

std::string EndOfDocumentLine(const ViewerContext& context) {
  std::string line(2, context.DateSeparator());
  line += context.endOfDocumentText;
  return support::Cut(line);
}

void OpenCache(ViewerContext& context, ViewerState& state) {
  collections::DocumentRecord& document = *state.viewedDocument;
  if (!config::IsSet(document.cacheFileName)) {
    ShowMessage(context, "S85",
                context.files.HostSpelling(context.store.FetchString(document.fileName)));
    // cacheFileName is read again right after this, so formatting has to have filled it in.
    if (context.formatToCache) context.formatToCache(document);
    ShowMessage(context, "");
  }
  support::TextFileReader reader =
      context.files.OpenTextRead(context.store.FetchString(document.cacheFileName));
  if (!reader.IsOpen()) throw support::ProgramExit{kCacheOpenFailed};
  state.cache = CacheReader(std::move(reader));
  state.cacheOpen = true;
  // A marker left over from another file would look to LoadPage like a line already read from this
  // one.
  context.globals.pendingLine.clear();
}

void CloseCache(ViewerState& state) {
  if (!state.cacheOpen) return;
  state.cache.Close();
  state.cacheOpen = false;
}

void InitPage(ViewerContext& context, PageRecord& page, int n) {
  page = PageRecord{};
  page.thisPage = n;
  // Room for the page's rows and the end-of-document line's, the slot the 22nd line of an
  // 80 x 25 page takes before it stops the program.
  page.lines.resize(static_cast<std::size_t>(SlotsFor(PageRows(context.settings) + 1) + 1));
  ++context.globals.pageRecordCount;
}

bool LoadPage(ViewerContext& context, ViewerState& state, int n) {
  collections::DocumentRecord& document = *state.viewedDocument;
  const config::Settings& settings = context.settings;
  // Comes before anything looks at the current page: a change of layout replaces that page, and
  // UseLayout may call LoadPage itself through PageOfText.
  UseLayout(context, state);
  if (HasCurrentPage(document) && CurrentPage(document).thisPage == n) return true;
  if (!state.cursorMode) {
    state.cursorX = 1;
    state.cursorY = static_cast<std::uint8_t>(settings.screenLines + 1);
  }
  if (!state.cacheOpen) OpenCache(context, state);
  // A document with no current page starts at page 1 whatever number was asked for.
  if (!HasCurrentPage(document) || n < 1) n = 1;

  // The record in the page buffer when a walk ran off the read part of the chain.
  store::StoreHandle walkedFrom = document.currentPageHandle;
  if (HasCurrentPage(document)) {
    // The walk below reuses the buffer, so the current page's changes have to be stored first.
    WritePageBytes(context, document.pageBuffer, document.currentPageHandle);
    const bool forward = CurrentPage(document).thisPage < n;
    if (state.cursorMode) {
      // Paging forward puts the cursor on the top row, paging back on the bottom one.
      state.cursorY = forward ? 1 : static_cast<std::uint8_t>(settings.screenLines);
    }
    while (!IsEmpty(document.currentPageHandle)) {
      const PageRecord page = CurrentPage(document);
      if (page.thisPage == n) return true;
      // The end of the document is already known, so the file is not searched; the last page stays
      // current.
      if (forward && page.isLastPage) return false;
      walkedFrom = document.currentPageHandle;
      document.currentPageHandle = forward ? page.nextPage : page.previousPage;
      if (!IsEmpty(document.currentPageHandle)) {
        document.pageBuffer = FetchBytes(context, document.currentPageHandle);
      }
    }
  }

  // Find the page's marker in the file.
  const std::string marker = formatter::PageMarker(settings, n);
  support::Text& pendingLine = context.globals.pendingLine;
  std::string line;
  for (;;) {
    // When the page before was the last one read, its reading stopped on this marker and nothing
    // more needs to be read. Otherwise lines are skipped until the marker turns up.
    if (pendingLine.str() != marker) {
      state.cache.ReadLine(line);
      pendingLine = line;
    }
    // A marker with nothing after it does not begin a page; it is treated as the end of the file.
    if (pendingLine.str() == marker && !state.cache.AtEnd()) break;
    if (state.cache.AtEnd()) {
      // An empty document shows one empty last page; a missing later page does not exist.
      if (n == 1 && !HasCurrentPage(document)) {
        // The formatter counted no page; the header and F3 count the one shown.
        document.pageCount = std::max(document.pageCount, 1);
        break;
      }
      // The walk ended on an empty handle. Going back to the page it stepped off leaves the
      // document with a usable current page when the result is false.
      document.currentPageHandle = walkedFrom;
      if (HasCurrentPage(document) && !IsEmpty(walkedFrom)) {
        document.pageBuffer = FetchBytes(context, walkedFrom);
      }
      return false;
    }
  }

  PageRecord page = MakePage(context, state, n);
  const std::string nextMarker = formatter::PageMarker(settings, n + 1);
  int lineCounter = 1;
  bool complete = false;
  while (!complete) {
    if (state.cache.AtEnd()) break;
    state.cache.ReadLine(line);
    pendingLine = line;
    if (pendingLine.str() == nextMarker) {
      // The marker stays in pendingLine for the call that loads the next page.
      complete = true;
    } else if (formatter::LooksLikeLinkLine(pendingLine)) {
      const std::string_view text = pendingLine;
      // Drops the 5 characters of the opener and the 2 of ":}": "{:AR:x.htm/12:}" has 15
      // characters, so 8 are taken, "x.htm/12".
      AddLinkRecord(context, document, text.substr(5, text.size() - 7), LinkKind::Link, page);
    } else if (formatter::LooksLikeAnchorLine(pendingLine)) {
      const std::string_view text = pendingLine;
      AddLinkRecord(context, document, text.substr(5, text.size() - 7), LinkKind::Anchor, page);
    } else {
      AddTextLine(context, document, page, lineCounter);
    }
  }
  // Also true when the line just read was the next page's marker and the file ends there: this
  // page is then the last one.
  if (state.cache.AtEnd()) {
    pendingLine = EndOfDocumentLine(context);
    AddTextLine(context, document, page, lineCounter);
    page.isLastPage = true;
    // The end line and the last-page flag go into the buffer here; the stored copy gets them at
    // the next write-back.
    PutCurrentPage(document, page);
    return true;
  }
  PutCurrentPage(document, page);
  context.store.MoveFullBlocksOut();
  return true;
}

void AddLinkRecord(ViewerContext& context, const collections::DocumentRecord& document,
                   std::string_view text, LinkKind kind, PageRecord& page) {
  ++context.globals.linkRecordCount;
  LinkRecord record;
  std::string rest(text);
  // Scans from the back, so digits within the target stay in it: with "/" as separator,
  // "page2.htm/12" splits into "page2.htm/" and "12".
  std::size_t digitsFrom = rest.size();
  while (digitsFrom > 0 && support::IsDigit(rest[digitsFrom - 1])) --digitsFrom;
  const std::string digits = rest.substr(digitsFrom);
  rest.resize(digitsFrom);
  if (rest.empty() && !digits.empty()) {
    context.runtime.FatalStop(context.messages.GetMessage("I10", Quoted(digits)));
  }
  // Covers empty content as well. The pop_back below needs the separator to be there, so this stop
  // must not return.
  if (rest.empty() || rest.back() != context.DateSeparator()) {
    context.runtime.FatalStop(context.messages.GetMessage("I10", Quoted(rest)));
  }
  rest.pop_back();
  record.linkNumber = ParseNumber(digits);
  record.linkKind = kind;
  if (kind == LinkKind::Link) {
    // May shorten the target, so it comes before the text is stored. Anchor names are stored
    // unclassified.
    record.linkType = ClassifyLink(rest, context.store.FetchString(document.linkName));
  }
  record.targetText = context.store.StoreString(rest);
  AppendLink(context, document, page, context.globals.links.Add(record));
}

void AddTextLine(ViewerContext& context, const collections::DocumentRecord& document,
                 PageRecord& page, int& lineCounter) {
  support::Text& pendingLine = context.globals.pendingLine;
  // A line of blanks becomes empty: it stores nothing and adds no text, but still uses up its row.
  pendingLine = support::TrimRight(pendingLine);
  if (!pendingLine.empty()) {
    // Anchors go first, so that no numbered anchor marker is left in the line when the links'
    // columns are measured. Each call removes one marker, and the loop ends when none can be
    // placed.
    while (PlaceMarkers(context, document, page, lineCounter, formatter::kAnchorPrefix,
                        LinkKind::Anchor)) {
    }
    while (PlaceMarkers(context, document, page, lineCounter, formatter::kLinkPrefix,
                        LinkKind::Link)) {
    }
    page.lines[static_cast<std::size_t>(lineCounter)] = context.store.StoreString(pendingLine);
    page.textEnd += TextCount(pendingLine);
  }
  ++lineCounter;
  // With 21 rows, the 21st line leaves the counter at 22, which passes, and the 22nd makes it 23,
  // which stops. That line has already been stored in the spare slot InitPage provides.
  if (lineCounter > PageRows(context.settings) + 1) {
    context.runtime.FatalStop(context.messages.GetMessage("I12", std::to_string(page.thisPage)));
  }
}

bool PlaceMarkers(ViewerContext& context, const collections::DocumentRecord& document,
                  PageRecord& page, int lineCounter, std::string_view opener, LinkKind kind) {
  support::Text& pendingLine = context.globals.pendingLine;
  const std::string line = pendingLine.str();
  const std::size_t b = line.find(opener);
  if (b == std::string::npos) return false;
  const std::size_t end = line.find(formatter::kMarkerEnd, b);
  if (end == std::string::npos) {
    context.runtime.FatalStop(context.messages.GetMessage("I11", line.substr(b), "", ""));
  }
  const std::size_t numberFrom = b + opener.size();
  // The comparison keeps the unsigned subtraction from wrapping when the end mark lies no further
  // than the opener's end.
  const std::string number = end > numberFrom ? line.substr(numberFrom, end - numberFrom) : "";
  if (!support::IsNumber(number)) return false;

  LinkTable& links = context.globals.links;
  LastPageLinks& last = LinksOf(context, document, page);
  // The first record of the page with the kind and number.
  const auto same = last.byMarker.find(MarkerKey(kind, ParseNumber(number)));
  const LinkIndex found = same == last.byMarker.end() ? kNoLink : same->second.front();
  if (found == kNoLink) {
    context.runtime.FatalStop(context.messages.GetMessage("I11", number, "B", ""));
  }
  // The column is that of the character before the marker; a marker at the very start of a
  // line still has to count as placed, so it gets column 1.
  const std::uint8_t column = ScreenCoordinate(VisibleColumns(line, b));
  LinkRecord& record = links.At(found);
  // Noted once, even if the same number is marked again on the page, because CarryUnplacedLinks
  // unlinks a record for each entry. A repeated marker just moves the record to its latest place.
  if (record.markerColumn == 0) last.placed.push_back(found);
  record.markerLine = static_cast<std::uint8_t>(lineCounter);
  record.markerColumn = column;
  // Anchors are moved by the link markers removed after them; links stand where they are.
  if (kind == LinkKind::Link) record.textColumn = ScreenCoordinate(VisibleColumns(line, b) + 1);
  if (last.line != lineCounter) {
    last.line = lineCounter;
    last.onLine.clear();
  }

  // Markers of the other kind further right counted this one's characters as visible.
  // Both sides of the test are visible columns, and a marker that ends up at the start of
  // the line stays placed.
  const std::size_t removed = end + formatter::kMarkerEnd.size() - b;
  pendingLine = line.substr(0, b) + line.substr(b + removed);
  // Only records placed on this line can stand on it.
  for (const LinkIndex i : last.onLine) {
    LinkRecord& other = links.At(i);
    if (other.linkKind != kind && other.markerColumn != 0 && other.markerLine == lineCounter &&
        other.markerColumn > column) {
      // An anchor at column 20 counted a link marker of 9 characters to its left as visible text;
      // with that marker gone it stands at 11.
      other.markerColumn = ScreenCoordinate(other.markerColumn - static_cast<int>(removed));
    }
  }
  // A record listed twice would be shifted twice for a single removed marker.
  if (std::find(last.onLine.begin(), last.onLine.end(), found) == last.onLine.end()) {
    last.onLine.push_back(found);
  }
  return true;
}

bool UseLayout(ViewerContext& context, ViewerState& state) {
  collections::DocumentRecord& document = *state.viewedDocument;
  const config::Layout now = config::LayoutOf(context.settings);
  if (document.layout == now) return false;
  const bool had = HasCurrentPage(document);
  // Taken before SwitchLayout, since page numbers differ between layouts and the text position is
  // what both have in common.
  const std::int32_t text = had ? CurrentPage(document).textStart : 0;
  if (had) WritePageBytes(context, document.pageBuffer, document.currentPageHandle);
  if (!collections::SwitchLayout(document, now)) return false;
  // The open file and the last page's bookkeeping were the other layout's.
  CloseCache(state);
  context.globals.lastPageLinks.erase(&document);
  context.globals.pendingLine.clear();
  if (had) PageOfText(context, state, text);
  return true;
}

int PageOfText(ViewerContext& context, ViewerState& state, std::int32_t text) {
  collections::DocumentRecord& document = *state.viewedDocument;
  int n = HasCurrentPage(document) ? CurrentPage(document).thisPage : 1;
  if (!LoadPage(context, state, n)) return n;
  // The chain's pages follow each other in the text, so the walk goes one way only.
  for (;;) {
    const PageRecord page = CurrentPage(document);
    // A page holds the positions from textStart up to but not including textEnd. If page 2 runs
    // from 1000 to 1800, position 1000 is on it and 1800 leads on to page 3.
    if (page.textStart > text && !IsEmpty(page.previousPage)) {
      n = page.thisPage - 1;
    } else if (page.textEnd <= text && !page.isLastPage) {
      n = page.thisPage + 1;
    } else {
      return page.thisPage;
    }
    // A failed load leaves an existing page current, and its number is the answer.
    if (!LoadPage(context, state, n)) return CurrentPage(document).thisPage;
  }
}

}  // namespace viewer
