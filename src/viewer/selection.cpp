/*
 * Moves the selection along a page's chain of link and anchor records, which starts at page.links
 * and goes on through nextLink. The key steps first look within the current page; when nothing is
 * left there they change pageNo and selectMode, or beep at either end of the document. Pages are
 * handled as copies: a new selection counts only once PutCurrentPage has written the record back.
 */
#include "viewer/selection.h"

#include "viewer/page_loader.h"

namespace viewer {

namespace {

// A marker column of 0 gives the cursor no place to go on the screen, so the walks pass over such
// a record.
bool Visible(const LinkRecord& record, LinkKind kind) {
  return record.linkKind == kind && record.markerColumn > 0;
}

// Without last, the first visible link is selected, or nothing when there is none. With last, a
// page without a visible link keeps its old selection, and the result is then true if anything,
// even an anchor, was selected before.
bool SelectFirstOrLast(const LinkTable& links, PageRecord& page, bool last) {
  LinkIndex found = kNoLink;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    if (!Visible(links.At(i), LinkKind::Link)) continue;
    found = i;
    if (!last) break;
  }
  if (!last) {
    page.selected = found;
    return found != kNoLink;
  }
  if (found != kNoLink) page.selected = found;
  return page.selected != kNoLink;
}

bool SelectNext(const LinkTable& links, PageRecord& page, LinkKind kind) {
  // With nothing selected the step starts on the chain's first record, which is itself the result
  // if its kind fits; otherwise the walk below goes on from it.
  if (page.selected == kNoLink && page.links != kNoLink) {
    page.selected = page.links;
    if (links.At(page.links).linkKind == kind) return true;
  }
  bool passed = false;
  bool inRun = false;
  std::uint8_t line = 0, column = 0;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    const LinkRecord& record = links.At(i);
    if (!passed) {
      if (i == page.selected) {
        passed = inRun = true;
        line = record.markerLine;
        column = record.markerColumn;
      }
      continue;
    }
    // Records standing at the selected one's place belong to it.
    if (inRun && record.markerLine == line && record.markerColumn == column) continue;
    inRun = false;
    if (Visible(record, kind)) {
      page.selected = i;
      return true;
    }
  }
  page.selected = kNoLink;
  return false;
}

// Remembers the latest visible record of the kind until the walk meets the selected one. With none
// before it the selection stays and the result is false; with nothing selected the walk runs to
// the end and fails too.
bool SelectPrevious(const LinkTable& links, PageRecord& page, LinkKind kind) {
  LinkIndex before = kNoLink;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    if (i == page.selected) {
      if (before == kNoLink) return false;
      page.selected = before;
      return true;
    }
    if (Visible(links.At(i), kind)) before = i;
  }
  page.selected = kNoLink;
  return false;
}

// A link or anchor step; without one left on the page, the page in that direction.
void Step(ViewerContext& context, ViewerState& state, SelectRule rule, bool forward) {
  state.selectMode = SelectMode::Keep;
  collections::DocumentRecord& document = *state.viewedDocument;
  PageRecord page = CurrentPage(document);
  const bool found = SelectLink(context, page, rule);
  // Written back before the result is looked at, because a failed step may have cleared the
  // selection.
  PutCurrentPage(document, page);
  if (found) return;
  if (forward) {
    if (page.isLastPage) {
      Refuse(context);
      // SelectNext has cleared the selection by now; this mode has the page's last link selected
      // again at the next drawing.
      state.selectMode = SelectMode::Last;
    } else {
      ++state.pageNo;
      // The next page is entered at its first link and a previous one at its last, so that
      // repeated link steps go on in reading order.
      state.selectMode = SelectMode::First;
    }
  } else if (!IsEmpty(page.previousPage)) {
    --state.pageNo;
    state.selectMode = SelectMode::Last;
  } else {
    Refuse(context);
  }
}

}  // namespace

void Refuse(ViewerContext& context) {
  support::WarningBeep(context.utilities, context.console.Platform());
}

bool SelectLink(ViewerContext& context, PageRecord& page, SelectRule rule) {
  const LinkTable& links = context.globals.links;
  switch (rule) {
    case SelectRule::FirstLink:
      return SelectFirstOrLast(links, page, false);
    case SelectRule::LastLink:
      return SelectFirstOrLast(links, page, true);
    case SelectRule::NextLink:
      return SelectNext(links, page, LinkKind::Link);
    case SelectRule::PreviousLink:
      return SelectPrevious(links, page, LinkKind::Link);
    case SelectRule::NextAnchor:
      return SelectNext(links, page, LinkKind::Anchor);
    case SelectRule::PreviousAnchor:
      return SelectPrevious(links, page, LinkKind::Anchor);
  }
  return false;
}

// The pointer leads into the shared link table and is not the caller's to free.
const LinkRecord* SelectedLink(ViewerContext& context,
                               const collections::DocumentRecord& document) {
  if (!HasCurrentPage(document)) return nullptr;
  const LinkIndex selected = CurrentPage(document).selected;
  return selected == kNoLink ? nullptr : &context.globals.links.At(selected);
}

void SelectLinkAtCursor(ViewerContext& context, ViewerState& state) {
  state.selectMode = SelectMode::Keep;
  collections::DocumentRecord& document = *state.viewedDocument;
  PageRecord page = CurrentPage(document);
  const LinkTable& links = context.globals.links;
  page.selected = kNoLink;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    const LinkRecord& record = links.At(i);
    // A link that begins one column right of the cursor still counts: with cursorX 9, a marker in
    // column 10 of the same line is taken.
    const bool atOrBefore =
        record.markerLine < state.cursorY ||
        (record.markerLine == state.cursorY && record.markerColumn <= state.cursorX + 1);
    // Stopping here relies on the chain being in screen order, by line and then by column.
    if (!atOrBefore) break;
    if (record.linkKind == LinkKind::Link) page.selected = i;
  }
  PutCurrentPage(document, page);
}

void NextPage(ViewerContext& context, ViewerState& state) {
  if (CurrentPage(*state.viewedDocument).isLastPage) {
    Refuse(context);
    return;
  }
  ++state.pageNo;
  state.selectMode = SelectMode::First;
}

void PreviousPage(ViewerContext& context, ViewerState& state) {
  // An empty previousPage marks the first page, so pageNo is not lowered from there.
  if (IsEmpty(CurrentPage(*state.viewedDocument).previousPage)) {
    Refuse(context);
    return;
  }
  --state.pageNo;
  state.selectMode = SelectMode::Last;
}

void NextLink(ViewerContext& context, ViewerState& state) {
  Step(context, state, SelectRule::NextLink, true);
}
void PreviousLink(ViewerContext& context, ViewerState& state) {
  Step(context, state, SelectRule::PreviousLink, false);
}
void NextAnchor(ViewerContext& context, ViewerState& state) {
  Step(context, state, SelectRule::NextAnchor, true);
}
void PreviousAnchor(ViewerContext& context, ViewerState& state) {
  Step(context, state, SelectRule::PreviousAnchor, false);
}

}  // namespace viewer
