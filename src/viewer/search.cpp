#include "viewer/search.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/screen.h"
#include "support/text_utils.h"
#include "viewer/dialogs.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/selection.h"
#include "viewer/view.h"

namespace viewer {

namespace {

/// Characters of a line shown with each search hit.
constexpr std::size_t kHitTextLength = 20;

std::string WithoutColours(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == config::kColourMarker) {
      // The loop's own step makes up the third character, so the code and both letters are
      // skipped.
      i += kColourMarkerLength - 1;
    } else {
      text.push_back(line[i]);
    }
  }
  return text;
}

// One page further in the direction; false at the document's end or when it cannot be read.
bool StepPage(ViewerContext& context, ViewerState& state, bool forward) {
  const PageRecord page = CurrentPage(*state.viewedDocument);
  // An empty nextPage would not do as the forward test: the next page may exist without having
  // been read yet.
  if (forward ? page.isLastPage : IsEmpty(page.previousPage)) return false;
  return LoadPage(context, state, page.thisPage + (forward ? 1 : -1));
}

// Where the line holds the search text, ignoring case; npos when it does not.
std::size_t HitIn(const ViewerContext& context, const std::string& line) {
  return support::UpperCase(line).find(context.globals.searchText.str());
}

bool PageHasHit(ViewerContext& context, const PageRecord& page) {
  for (int slot = 1; slot <= LineSlots(page); ++slot) {
    if (!IsEmpty(page.lines[slot]) &&
        HitIn(context, context.store.FetchString(page.lines[slot])) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Puts the cursor on the page's first hit and shows every line that holds the text, each
// message waiting for a key while the one before is pending. False when the page has none.
bool ReportHits(ViewerContext& context, ViewerState& state) {
  const PageRecord page = CurrentPage(*state.viewedDocument);
  bool hit = false;
  for (int slot = 1; slot <= LineSlots(page); ++slot) {
    if (IsEmpty(page.lines[slot])) continue;
    const std::string line = context.store.FetchString(page.lines[slot]);
    const std::size_t at = HitIn(context, line);
    if (at == std::string::npos) continue;
    if (!hit) {
      hit = true;
      state.cursorMode = true;
      state.cursorY = ScreenCoordinate(slot);
      state.cursorX = ScreenCoordinate(VisibleColumns(line, at) + 1);
      state.pageNo = page.thisPage;
      // The text searched for holds no colour marker, so each of its bytes takes a column.
      state.searchHit = {state.cursorY, state.cursorX,
                         ScreenCoordinate(state.cursorX +
                                          static_cast<int>(context.globals.searchText.size()) - 1)};
      // The page may not be the one on screen: header and window are drawn afresh.
      ShowHeader(context, state);
      context.console.ClearWindow();
      ShowPage(context, state);
      ShowHighlights(context, state);
    }
    const std::string shown = support::TrimLeft(support::TrimRight(WithoutColours(line)));
    ShowMessage(context, "S86", std::to_string(slot + 2), support::Cut(shown, kHitTextLength));
    // While the next hit's message waits for its key, the cursor stays on the first hit.
    context.console.GotoXY(std::min<int>(state.cursorX, context.console.Columns()), state.cursorY);
  }
  return hit;
}

// "[+-]digits"; a number too large for a page number is kept at the type's bound.
std::optional<long long> PageNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!support::IsNumber(text)) return std::nullopt;
  constexpr long long kBound = std::numeric_limits<std::int32_t>::max();
  long long value = 0;
  // The bound is applied at each digit, so a long row of digits cannot overflow: "99999999999"
  // ends as 2147483647.
  for (char c : text) value = std::min(value * 10 + (c - '0'), kBound);
  return negative ? -value : value;
}

std::string AskFileName(ViewerContext& context) {
  DialogContext dialogs = context.Dialogs();
  return Prompt(dialogs, "S71", "");
}

// The page of the document where the search from its first (last) page finds the text
// first: it is left the document's current page. Otherwise the document is back where it
// was (at page 1 if it had not been shown) and the result is false.
bool FindInDocument(ViewerContext& context, collections::DocumentRecord& document, bool forward) {
  ViewerState probe;
  probe.viewedDocument = &document;
  // Laid out for the screen of now first, so that the place kept is one of its pages.
  UseLayout(context, probe);
  const bool shownBefore = HasCurrentPage(document);
  const store::StoreHandle before = document.currentPageHandle;
  const LinkIndex beforeSelection = shownBefore ? CurrentPage(document).selected : kNoLink;
  bool searching = LoadPage(context, probe, 1);
  if (!forward) {
    while (searching && !CurrentPage(document).isLastPage &&
           LoadPage(context, probe, CurrentPage(document).thisPage + 1)) {
    }
  }
  while (searching && !context.globals.keys.closeRequested) {
    if (PageHasHit(context, CurrentPage(document))) {
      CloseCache(probe);
      return true;
    }
    searching = StepPage(context, probe, forward);
  }
  if (shownBefore) {
    MakePageCurrent(context, document, before, beforeSelection);
  } else if (HasCurrentPage(document)) {
    LoadPage(context, probe, 1);
  }
  CloseCache(probe);
  return false;
}

// The search goes on in the next (previous) documents of the list, one question at each
// document's end, and the document with a hit is shown as a nested level, on the hit. False
// when the list ends without a hit, or no question is configured; true when it was answered
// no or a hit was shown.
bool SearchOtherDocuments(ViewerContext& context, ViewerState& state, bool forward) {
  const std::string_view question = forward ? "SD1" : "SD2";
  // A configuration without the question keeps the search to one document.
  if (context.messages.MessageText(question).empty()) return false;
  collections::DocumentList& documents = context.documents;
  collections::DocumentRecord* from = state.viewedDocument;
  DialogContext dialogs = context.Dialogs();
  for (;;) {
    collections::DocumentRecord* other =
        forward ? from->next : (documents.Head() == from ? nullptr : documents.Previous(*from));
    if (other == nullptr) return false;
    if (!AskYesNo(dialogs, question, context.store.FetchString(from->fileName))) return true;
    CloseCache(state);
    // A document not yet formatted is read by its name alone, in its own directory.
    context.files.ChangeDirectory(context.store.FetchString(other->directory));
    if (FindInDocument(context, *other, forward)) {
      context.globals.pendingHits = true;
      View(context, other, other->currentPageHandle, kNoLink);
      return true;
    }
    if (context.globals.keys.closeRequested) return true;
    from = other;
  }
}

// The search of searchText; the same text as oldText goes on past the page of the last hit.
void SearchFor(ViewerContext& context, ViewerState& state, bool forward,
               const std::string& oldText) {
  ViewerGlobals& globals = context.globals;
  const std::int32_t rememberedPage = state.pageNo;
  globals.searchForward = forward;
  // The same text again goes on past the page of the last hit.
  bool searching = globals.searchText.str() != oldText || StepPage(context, state, forward);
  while (searching && !globals.keys.closeRequested) {
    if (ReportHits(context, state)) {
      SelectLinkAtCursor(context, state);
      return;
    }
    searching = StepPage(context, state, forward);
  }
  state.pageNo = rememberedPage;
  if (!globals.keys.closeRequested && SearchOtherDocuments(context, state, forward)) return;
  ShowMessage(context, "S87", globals.searchText);
}

}  // namespace

void Search(ViewerContext& context, ViewerState& state, bool forward) {
  ViewerGlobals& globals = context.globals;
  const std::string oldText = globals.searchText.str();
  DialogContext dialogs = context.Dialogs();
  globals.searchText = support::UpperCase(Prompt(dialogs, "S80", oldText));
  if (globals.searchText.empty()) return;
  SearchFor(context, state, forward, oldText);
}

void ShowPendingHits(ViewerContext& context, ViewerState& state) {
  context.globals.pendingHits = false;
  if (ReportHits(context, state)) SelectLinkAtCursor(context, state);
}

void RepeatSearch(ViewerContext& context, ViewerState& state) {
  ViewerGlobals& globals = context.globals;
  if (globals.searchText.empty()) {
    Refuse(context);
    return;
  }
  SearchFor(context, state, globals.searchForward, globals.searchText.str());
}

void GoToPage(ViewerContext& context, ViewerState& state) {
  DialogContext dialogs = context.Dialogs();
  const std::string answer = Prompt(dialogs, "S81", "");
  if (answer.empty()) return;
  const std::optional<long long> number = PageNumber(answer);
  if (!number) {
    ShowMessage(context, "S88");
    return;
  }
  if (*number == 0 || *number > state.viewedDocument->pageCount) {
    ShowMessage(context, "S89");
    return;
  }
  // Pages are chained in reading order, so every page before it is read first.
  int shown = 1;
  for (int n = 1; n <= *number && LoadPage(context, state, n); ++n) shown = n;
  state.pageNo = shown;
  state.selectMode = SelectMode::First;
}

void ShowBlockPosition(ViewerContext& context, ViewerState& state) {
  const char separator = context.DateSeparator();
  auto place = [separator](int column, int row) {
    // The row comes first, counted on the whole screen: column 5 in slot 10 with "." as separator
    // gives "12.5".
    return std::to_string(row + 2) + separator + std::to_string(column);
  };
  ShowMessage(context, "S70", place(state.markX, state.markY), place(state.cursorX, state.cursorY));
}

void TakeBlock(ViewerContext& context, ViewerState& state) {
  if (!state.marking) {
    ShowMessage(context, "S74");
    return;
  }
  // The mark may lie on any side of the cursor: mark 30,10 and cursor 12,4 give columns 12 to 30
  // and rows 4 to 10.
  const int left = std::min(state.markX, state.cursorX);
  const int right = std::max(state.markX, state.cursorX);
  const int top = std::min(state.markY, state.cursorY);
  const int bottom = std::max(state.markY, state.cursorY);
  state.markX = ScreenCoordinate(left);
  state.markY = ScreenCoordinate(top);
  const std::string name = AskFileName(context);
  // Marking ends here even when no name is given or the file cannot be written.
  state.marking = false;
  if (name.empty()) return;
  const std::vector<std::string> lines =
      BlockLines(context, CurrentPage(*state.viewedDocument), left, top, right, bottom);
  if (context.files.WriteTextLines(name, lines) != 0) {
    Refuse(context);
    return;
  }
  ShowMessage(context, "S72");
}

void PageCommand(ViewerContext& context, ViewerState&) { ShowMessage(context, "S77"); }

void CollectLinkTarget(ViewerContext& context, ViewerState& state) {
  const LinkRecord* selected = SelectedLink(context, *state.viewedDocument);
  // The range test depends on the order of the LinkType values, so a type added between Ftp and
  // Mail is accepted too.
  if (selected == nullptr || selected->linkType < LinkType::Ftp ||
      selected->linkType > LinkType::Mail) {
    Refuse(context);
    return;
  }
  const std::string target = context.store.FetchString(selected->targetText);
  const std::string name = AskFileName(context);
  if (name.empty()) return;
  support::TextFileWriter writer = context.files.AppendText(name);
  const bool written = writer.IsOpen() && writer.WriteLine(target);
  // Close stands first so that it runs even after a failed write, and its own result counts as a
  // failure too.
  if (writer.Close() != 0 || !written) {
    Refuse(context);
    return;
  }
  ShowMessage(context, "S73");
}

std::vector<std::string> BlockLines(ViewerContext& context, const PageRecord& page, int left,
                                    int top, int right, int bottom) {
  std::vector<std::string> lines;
  for (int row = top; row <= bottom; ++row) {
    std::string text;
    if (row >= 1 && row <= LineSlots(page) && !IsEmpty(page.lines[row])) {
      text = WithoutColours(context.store.FetchString(page.lines[row]));
    }
    const std::size_t from = static_cast<std::size_t>(std::max(left, 1) - 1);
    text = from < text.size() ? text.substr(from, static_cast<std::size_t>(right - left + 1)) : "";
    lines.push_back(support::TrimRight(text));
  }
  return lines;
}

}  // namespace viewer
