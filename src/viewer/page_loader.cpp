#include "viewer/page_loader.h"

#include <algorithm>
#include <cstring>

#include "formatter/formatted_text.h"
#include "support/program_exit.h"
#include "support/text_utils.h"
#include "viewer/screen.h"

namespace viewer {

namespace {

PageBytes FetchBytes(ViewerContext& context, store::StoreHandle handle) {
  const std::string text = context.store.FetchString(handle);
  PageBytes bytes{};
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
  return bytes;
}

void Overwrite(ViewerContext& context, const PageRecord& page, store::StoreHandle handle) {
  const PageBytes bytes = EncodePage(page);
  context.store.OverwriteString(PageText(bytes), handle);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void AppendLink(ViewerContext& context, PageRecord& page, LinkIndex index) {
  LinkTable& links = context.globals.links;
  links.At(index).nextLink = kNoLink;
  if (page.links == kNoLink) {
    page.links = index;
    return;
  }
  LinkIndex last = page.links;
  while (links.At(last).nextLink != kNoLink) last = links.At(last).nextLink;
  links.At(last).nextLink = index;
}

// Takes every unplaced record out of the old page's list and appends it to the new one's.
void CarryUnplacedLinks(ViewerContext& context, PageRecord& oldPage, PageRecord& newPage) {
  LinkTable& links = context.globals.links;
  LinkIndex kept = kNoLink, keptTail = kNoLink;
  LinkIndex index = oldPage.links;
  while (index != kNoLink) {
    const LinkIndex next = links.At(index).nextLink;
    if (links.At(index).markerColumn == 0) {
      AppendLink(context, newPage, index);
    } else {
      links.At(index).nextLink = kNoLink;
      if (keptTail == kNoLink) {
        kept = index;
      } else {
        links.At(keptTail).nextLink = index;
      }
      keptTail = index;
    }
    index = next;
  }
  oldPage.links = kept;
}

// The new page's record, stored and chained behind the last page read so far.
PageRecord MakePage(ViewerContext& context, ViewerState& state, int n) {
  collections::DocumentRecord& document = *state.viewedDocument;
  document.currentPage = &document.pageBuffer;
  PageRecord page;
  InitPage(context, page, n);
  const PageBytes bytes = EncodePage(page);
  document.currentPageHandle = context.store.StoreString(PageText(bytes));
  if (IsEmpty(document.lastPageHandle)) {
    document.lastPageHandle = document.currentPageHandle;
  } else {
    PageRecord oldPage = FetchPage(context, document.lastPageHandle);
    page.previousPage = document.lastPageHandle;
    oldPage.nextPage = document.currentPageHandle;
    const store::StoreHandle oldHandle = document.lastPageHandle;
    document.lastPageHandle = document.currentPageHandle;
    CarryUnplacedLinks(context, oldPage, page);
    Overwrite(context, oldPage, oldHandle);
    Overwrite(context, page, document.currentPageHandle);
  }
  return page;
}

std::int16_t ParseNumber(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), 0x7FFF);
  return static_cast<std::int16_t>(value);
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
  if (Holds(upper, "#")) return LinkType::OtherDocumentAnchor;
  if (!Holds(upper, ".HTM")) return LinkType::OtherFile;
  return LinkType::OtherDocument;
}

bool HasCurrentPage(const collections::DocumentRecord& document) {
  return document.currentPage != nullptr;
}

PageRecord CurrentPage(const collections::DocumentRecord& document) {
  return DecodePage(document.pageBuffer);
}

void PutCurrentPage(collections::DocumentRecord& document, const PageRecord& page) {
  document.pageBuffer = EncodePage(page);
}

PageRecord FetchPage(ViewerContext& context, store::StoreHandle handle) {
  return DecodePage(FetchBytes(context, handle));
}

PageRecord MakePageCurrent(ViewerContext& context, collections::DocumentRecord& document,
                           store::StoreHandle handle, LinkIndex selected) {
  if (HasCurrentPage(document)) {
    context.store.OverwriteString(PageText(document.pageBuffer), document.currentPageHandle);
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
    ShowMessage(context, "S85", context.store.FetchString(document.fileName));
    if (context.formatToCache) context.formatToCache(document);
    ShowMessage(context, "");
  }
  support::TextFileReader reader =
      context.files.OpenTextRead(context.store.FetchString(document.cacheFileName));
  if (!reader.IsOpen()) throw support::ProgramExit{kCacheOpenFailed};
  state.cache = CacheReader(std::move(reader));
  state.cacheOpen = true;
  context.globals.pendingLine.clear();
}

void CloseCache(ViewerState& state) {
  if (!state.cacheOpen) return;
  state.cache.Close();
  state.cacheOpen = false;
}

void InitPage(ViewerContext& context, PageRecord& page, int n) {
  page = PageRecord{};
  page.thisPage = static_cast<std::int16_t>(n);
  ++context.globals.pageRecordCount;
}

bool LoadPage(ViewerContext& context, ViewerState& state, int n) {
  collections::DocumentRecord& document = *state.viewedDocument;
  const config::Settings& settings = context.settings;
  if (HasCurrentPage(document) && CurrentPage(document).thisPage == n) return true;
  if (!state.cursorMode) {
    state.cursorX = 1;
    state.cursorY = static_cast<std::uint8_t>(settings.screenLines + 1);
  }
  if (!state.cacheOpen) OpenCache(context, state);
  if (!HasCurrentPage(document) || n < 1) n = 1;

  // The record in the page buffer when a walk ran off the read part of the chain.
  store::StoreHandle walkedFrom = document.currentPageHandle;
  if (HasCurrentPage(document)) {
    context.store.OverwriteString(PageText(document.pageBuffer), document.currentPageHandle);
    const bool forward = CurrentPage(document).thisPage < n;
    if (state.cursorMode) {
      state.cursorY = forward ? 1 : static_cast<std::uint8_t>(settings.screenLines);
    }
    while (!IsEmpty(document.currentPageHandle)) {
      const PageRecord page = CurrentPage(document);
      if (page.thisPage == n) return true;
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
    if (pendingLine.str() != marker) {
      state.cache.ReadLine(line);
      pendingLine = line;
    }
    if (pendingLine.str() == marker && !state.cache.AtEnd()) break;
    if (state.cache.AtEnd()) {
      // An empty document shows one empty last page; a missing later page does not exist.
      if (n == 1 && !HasCurrentPage(document)) {
        // The formatter counted no page; the header and F3 count the one shown.
        document.pageCount = std::max<std::int16_t>(document.pageCount, 1);
        break;
      }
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
      complete = true;
    } else if (formatter::LooksLikeLinkLine(pendingLine)) {
      const std::string_view text = pendingLine;
      AddLinkRecord(context, document, text.substr(5, text.size() - 7), LinkKind::Link, page);
    } else if (formatter::LooksLikeAnchorLine(pendingLine)) {
      const std::string_view text = pendingLine;
      AddLinkRecord(context, document, text.substr(5, text.size() - 7), LinkKind::Anchor, page);
    } else {
      AddTextLine(context, page, lineCounter);
    }
  }
  if (state.cache.AtEnd()) {
    pendingLine = EndOfDocumentLine(context);
    AddTextLine(context, page, lineCounter);
    page.isLastPage = true;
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
  std::size_t digitsFrom = rest.size();
  while (digitsFrom > 0 && support::IsDigit(rest[digitsFrom - 1])) --digitsFrom;
  const std::string digits = rest.substr(digitsFrom);
  rest.resize(digitsFrom);
  if (rest.empty() && !digits.empty()) {
    context.runtime.FatalStop(context.messages.GetMessage("I10", Quoted(digits)));
  }
  if (rest.empty() || rest.back() != context.DateSeparator()) {
    context.runtime.FatalStop(context.messages.GetMessage("I10", Quoted(rest)));
  }
  rest.pop_back();
  record.linkNumber = ParseNumber(digits);
  record.linkKind = kind;
  if (kind == LinkKind::Link) {
    record.linkType = ClassifyLink(rest, context.store.FetchString(document.linkName));
  }
  record.targetText = context.store.StoreString(rest);
  AppendLink(context, page, context.globals.links.Add(record));
}

void AddTextLine(ViewerContext& context, PageRecord& page, int& lineCounter) {
  support::Text& pendingLine = context.globals.pendingLine;
  pendingLine = support::TrimRight(pendingLine);
  if (!pendingLine.empty()) {
    while (PlaceMarkers(context, page, lineCounter, formatter::kAnchorPrefix, LinkKind::Anchor)) {
    }
    while (PlaceMarkers(context, page, lineCounter, formatter::kLinkPrefix, LinkKind::Link)) {
    }
    page.lines[lineCounter] = context.store.StoreString(pendingLine);
  }
  ++lineCounter;
  if (lineCounter > kPageLines + 1) {
    context.runtime.FatalStop(context.messages.GetMessage("I12", std::to_string(page.thisPage)));
  }
}

bool PlaceMarkers(ViewerContext& context, PageRecord& page, int lineCounter,
                  std::string_view opener, LinkKind kind) {
  support::Text& pendingLine = context.globals.pendingLine;
  const std::string line = pendingLine.str();
  const std::size_t b = line.find(opener);
  if (b == std::string::npos) return false;
  const std::size_t end = line.find(formatter::kMarkerEnd, b);
  if (end == std::string::npos) {
    context.runtime.FatalStop(context.messages.GetMessage("I11", line.substr(b), "", ""));
  }
  const std::size_t numberFrom = b + opener.size();
  const std::string number = end > numberFrom ? line.substr(numberFrom, end - numberFrom) : "";
  if (!support::IsNumber(number)) return false;

  LinkTable& links = context.globals.links;
  const std::int16_t linkNumber = ParseNumber(number);
  LinkIndex found = kNoLink;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    if (links.At(i).linkNumber == linkNumber && links.At(i).linkKind == kind) {
      found = i;
      break;
    }
  }
  if (found == kNoLink) {
    context.runtime.FatalStop(context.messages.GetMessage("I11", number, "B", ""));
  }
  // The column is that of the character before the marker; a marker at the very start of a
  // line still has to count as placed, so it gets column 1.
  const std::uint8_t column = ScreenCoordinate(VisibleColumns(line, b));
  LinkRecord& record = links.At(found);
  record.markerLine = static_cast<std::uint8_t>(lineCounter);
  record.markerColumn = column;

  // Markers of the other kind further right counted this one's characters as visible.
  // Both sides of the test are visible columns, and a marker that ends up at the start of
  // the line stays placed.
  const std::size_t removed = end + formatter::kMarkerEnd.size() - b;
  pendingLine = line.substr(0, b) + line.substr(b + removed);
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    LinkRecord& other = links.At(i);
    if (other.linkKind != kind && other.markerColumn != 0 && other.markerLine == lineCounter &&
        other.markerColumn > column) {
      other.markerColumn = ScreenCoordinate(other.markerColumn - static_cast<int>(removed));
    }
  }
  return true;
}

}  // namespace viewer
