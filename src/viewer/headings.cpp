#include "viewer/headings.h"

#include <optional>
#include <string>

#include "support/text_utils.h"
#include "viewer/navigation.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/selection.h"

namespace viewer {

namespace {

constexpr std::string_view kHeadingStem = "GEN_TOC";

/// A line of the document: its page and that page's line.
struct Place {
  int page = 1;
  int line = 1;
  auto operator<=>(const Place&) const = default;
};

struct HeadingFound {
  Place place;
  LinkIndex anchor = kNoLink;
};

// The window's first line: that of the page shown, or where a shifted page starts.
Place WindowTop(const ViewerState& state, const collections::DocumentRecord& document) {
  const int page = CurrentPage(document).thisPage;
  if (state.shifted && document.currentPageHandle == state.shifted->handle) {
    return {page, state.shifted->topLine};
  }
  return {page, 1};
}

// The heading of the current page nearest after (before) the top, if any.
std::optional<HeadingFound> HeadingOnPage(ViewerContext& context,
                                          const collections::DocumentRecord& document,
                                          const Place& top, bool forward) {
  const PageRecord page = CurrentPage(document);
  const LinkTable& links = context.globals.links;
  std::optional<HeadingFound> best;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    const LinkRecord& record = links.At(i);
    if (record.linkKind != LinkKind::Anchor || record.markerColumn == 0) continue;
    const Place at{page.thisPage, record.markerLine};
    if (forward ? !(top < at) : !(at < top)) continue;
    if (best && (forward ? !(at < best->place) : !(best->place < at))) continue;
    if (!IsHeadingAnchor(context.store.FetchString(record.targetText))) continue;
    best = HeadingFound{at, i};
  }
  return best;
}

// The placed records of `from` on its lines first to last, appended to the page's list as
// copies whose lines are moved by `shift`; the copy of `wanted` is the page's selection.
void CopyLinks(ViewerContext& context, const PageRecord& from, int first, int last, int shift,
               LinkIndex wanted, PageRecord& page, LinkIndex& tail) {
  LinkTable& links = context.globals.links;
  for (LinkIndex i = from.links; i != kNoLink; i = links.At(i).nextLink) {
    LinkRecord copy = links.At(i);
    if (copy.markerColumn == 0 || copy.markerLine < first || copy.markerLine > last) continue;
    copy.markerLine = static_cast<std::uint8_t>(copy.markerLine + shift);
    copy.nextLink = kNoLink;
    const LinkIndex added = links.Add(copy);
    if (tail == kNoLink) {
      page.links = added;
    } else {
      links.At(tail).nextLink = added;
    }
    tail = added;
    if (i == wanted) page.selected = added;
  }
}

// The current page is the heading's: it is shown with the heading's line first, and its
// anchor selected.
void ShowHeading(ViewerContext& context, ViewerState& state, const HeadingFound& heading) {
  collections::DocumentRecord& document = *state.viewedDocument;
  state.pageNo = heading.place.page;
  state.selectMode = SelectMode::Keep;
  state.cursorMode = false;
  PageRecord page = CurrentPage(document);
  if (heading.place.line == 1) {
    page.selected = heading.anchor;
    PutCurrentPage(document, page);
    state.shifted.reset();
    return;
  }
  const store::StoreHandle origin = document.currentPageHandle;
  PageRecord shifted;
  shifted.thisPage = page.thisPage;
  shifted.previousPage = page.previousPage;
  shifted.nextPage = page.nextPage;
  shifted.isLastPage = page.isLastPage;
  shifted.lines.resize(page.lines.size());
  const int top = heading.place.line;
  // A last page may hold one line more: the end of the document.
  const int pageRows = page.isLastPage ? PageRows(context.settings) : context.settings.screenLines;
  shifted.textStart = page.textStart;
  for (int slot = 1; slot < top; ++slot) {
    if (!IsEmpty(page.lines[slot])) {
      shifted.textStart += TextCount(context.store.FetchString(page.lines[slot]));
    }
  }
  shifted.textEnd = page.textEnd;
  int row = 0;
  for (int slot = top; slot <= pageRows; ++slot) shifted.lines[++row] = page.lines[slot];
  LinkIndex tail = kNoLink;
  CopyLinks(context, page, top, pageRows, 1 - top, heading.anchor, shifted, tail);
  if (!page.isLastPage && LoadPage(context, state, page.thisPage + 1)) {
    const PageRecord next = CurrentPage(document);
    const int room = context.settings.screenLines - row;
    for (int slot = 1; slot <= room; ++slot) shifted.lines[row + slot] = next.lines[slot];
    CopyLinks(context, next, 1, room, row, kNoLink, shifted, tail);
    shifted.nextPage = document.currentPageHandle;
    shifted.textEnd = next.textStart;
  }
  const store::StoreHandle handle = StorePage(context, shifted);
  MakePageCurrent(context, document, handle, shifted.selected);
  state.shifted = ShiftedPage{handle, origin, top};
}

}  // namespace

bool IsHeadingAnchor(std::string_view name) {
  if (!name.starts_with(kHeadingStem) || name == kTableOfContentsAnchor) return false;
  name.remove_prefix(kHeadingStem.size());
  if (name.empty()) return false;
  while (!name.empty()) {
    if (name.size() < 2 || name[0] != '_' || !support::IsDigit(name[1])) return false;
    name.remove_prefix(1);
    while (!name.empty() && support::IsDigit(name[0])) name.remove_prefix(1);
  }
  return true;
}

void StepHeading(ViewerContext& context, ViewerState& state, bool forward) {
  collections::DocumentRecord& document = *state.viewedDocument;
  const Place top = WindowTop(state, document);
  const store::StoreHandle shown = document.currentPageHandle;
  const LinkIndex shownSelection = CurrentPage(document).selected;
  // The walk goes through the chain's own pages: a shifted page stands for the one it starts
  // in.
  if (state.shifted && shown == state.shifted->handle) {
    MakePageCurrent(context, document, state.shifted->origin,
                    FetchPage(context, state.shifted->origin).selected);
  }
  for (int n = top.page; n >= 1 && LoadPage(context, state, n); n += forward ? 1 : -1) {
    if (const std::optional<HeadingFound> heading =
            HeadingOnPage(context, document, top, forward)) {
      ShowHeading(context, state, *heading);
      return;
    }
    const PageRecord page = CurrentPage(document);
    if (forward ? page.isLastPage : IsEmpty(page.previousPage)) break;
  }
  MakePageCurrent(context, document, shown, shownSelection);
  Refuse(context);
}

void ShowTableOfContents(ViewerContext& context, ViewerState& state) {
  if (!ShowAnchor(context, state, kTableOfContentsAnchor)) Refuse(context);
}

}  // namespace viewer
