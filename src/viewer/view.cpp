/*
 * Runs the viewer's levels: View settles a document's start page and its Level then loops, loading
 * the page named by the state, drawing it, reading a key and acting on it. Key handlers mostly
 * change the ViewerState (page number, selection mode, cursor, mark) and leave loading and drawing
 * to the next pass. A link or a search hit can open another document through a nested View, and
 * the shared globals carry what has to cross levels: the depth, the last key, the close and
 * return-to-top requests and the roaming switch. NotePlace and FollowLayout work as a pair, so
 * that a reader keeps the same text and link when the layout changes. Help and information pages
 * borrow the text window and wait for a key of their own.
 */
#include "viewer/view.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/process.h"
#include "support/text_utils.h"
#include "viewer/bookmarks.h"
#include "viewer/dialogs.h"
#include "viewer/headings.h"
#include "viewer/navigation.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/search.h"
#include "viewer/selection.h"

namespace viewer {

namespace {

namespace scan = platform::scan;

constexpr char kSpace = ' ';
constexpr int kFreeKbWidth = 5;
constexpr int kFigureWidth = 6;
constexpr int kWordWidth = 12;
constexpr int kInfoLeft = 26;
constexpr int kInfoRight = 70;
// The largest figure that fits the five columns of kFreeKbWidth; ShowInformation caps the free
// memory to it.
constexpr std::uint32_t kLargestFreeShown = 99999;
constexpr char kLastHelpLetter = 'S';

// Pairs a cursor key's scan code with the digit that stands in for it while cursor roaming is on.
struct KeypadKey {
  std::uint8_t scanCode;
  char digit;
};

// The digits follow the numeric keypad, so roaming turns Down into '2', which moves the free
// cursor a line instead of going to the next link. Ctrl-Home gives '5', which ends cursor mode and
// marking. Scan codes not listed, such as a click or a resize, keep their own meaning.
constexpr std::array<KeypadKey, 9> kKeypad = {{
    {scan::kLeft, '4'},
    {scan::kRight, '6'},
    {scan::kDown, '2'},
    {scan::kUp, '8'},
    {scan::kPageDown, '3'},
    {scan::kPageUp, '9'},
    {scan::kHome, '7'},
    {scan::kEnd, '1'},
    {scan::kCtrlHome, '5'},
}};

/// The letters of a help page's lines, A on: SCREEN_LINES - 1 of them; all that SCREEN_LINES
/// can give, A to S (T is the page's last line), while the layout's page length follows the
/// terminal.
int HelpLetters(ViewerContext& context) {
  // 'S' - 'A' + 1 is 19. With 21 screen lines the smaller of 20 and 19 counts, so all 19 letters
  // are used; with 15 screen lines it is 14, A to N.
  const int letters = kLastHelpLetter - 'A' + 1;
  return context.settings.fitTerminal ? letters
                                      : std::min(context.settings.screenLines - 1, letters);
}

/// Help lines the text window has room for with the two lines after them: all of them on
/// 80 x 25, fewer on a smaller screen.
int HelpRows(ViewerContext& context) {
  // On 25 rows the window has 21, less 2 is 19. On 20 rows it has 16, which leaves 14. A very low
  // screen can give zero or less, so ShowHelpPage raises the result to 1.
  return std::min(HelpLetters(context), TextRows(context.console) - 2);
}

/// A help line cut to the screen's width, so that it never wraps into the line after it.
void WriteHelpLine(support::Console& console, std::string_view text) {
  console.WriteLine(support::Cut(text, static_cast<std::size_t>(console.Columns())));
}

void SaveBookmark(ViewerContext& context, ViewerState& state, bool final) {
  // The page on screen: after a failed load pageNo names a page that does not exist.
  collections::DocumentRecord& document = *state.viewedDocument;
  // Without a current page the requested page number is saved with text position -1. View compares
  // layouts just for positions from 0 up, so such a place is found again by its page number.
  const bool shown = HasCurrentPage(document);
  Bookmark(context, document, shown ? CurrentPage(document).thisPage : state.pageNo,
           shown ? CurrentPage(document).textStart : -1);
  if (final) state.viewedDocument->bookmarkSaved = true;
}

// The key loop of one viewing level. It holds references alone, so the context and the state must
// outlive it; View keeps both until Run has returned.
class Level {
 public:
  Level(ViewerContext& context, ViewerState& state)
      : context_(context), globals_(context.globals), keys_(context.globals.keys), state_(state) {}

  void Run() {
    // quit belongs to this level's state, while the other two flags are global: once set in a
    // nested level, they also end the loops of the levels around it when control comes back to
    // them.
    while (!state_.quit && !keys_.closeRequested && !globals_.returnToTop) {
      // Also after a resize that a dialog read as a key of its own.
      if (context_.settings.fitTerminal) context_.console.FitToTerminal();
      FollowLayout(context_, state_);
      // Loading at the top lets the handlers name a page without reading it. A page that cannot be
      // loaded ends the level.
      if (!keys_.closeRequested) state_.quit = !LoadPage(context_, state_, state_.pageNo);
      if (!state_.quit && !keys_.closeRequested) Draw();
      // When Repeats holds, no key is read: lastKey and lastScanCode still hold the previous key,
      // and Act makes the same step again from the page just loaded.
      if (!keys_.closeRequested && !Repeats()) {
        // The key awaited here also acknowledges the message on screen. Left set, the flag would
        // make the next message wait for one more key.
        globals_.messagePending = false;
        context_.console.Show();
        ReadKey(keys_, context_.console, context_.files);
      }
      // Cleared between drawing and acting: the hit of the previous command has been shown, and a
      // hit that Act finds now must survive until the next Draw.
      state_.searchHit = {};
      ShowMessage(context_, "");
      if (!keys_.closeRequested && globals_.cursorRoaming && keys_.lastScanCode != 0) {
        const char digit = KeypadDigit(keys_.lastScanCode);
        if (digit != 0) {
          // Act tells the two kinds of key apart by lastKey, zero meaning a scan code, so putting
          // the digit there sends the key to CharacterKey.
          keys_.lastKey = static_cast<std::uint8_t>(digit);
          keys_.lastScanCode = 0;
        }
      }
      if (!keys_.closeRequested) Act();
      // Comes after Act so that the position shown is the cursor's new one.
      if (state_.marking && !state_.quit) ShowBlockPosition(context_, state_);
    }
  }

 private:
  collections::DocumentRecord& Document() { return *state_.viewedDocument; }
  int ScreenLines() const { return context_.settings.screenLines; }
  int LineWidth() const { return context_.settings.lineWidth; }

  // Settles the selection before the page is written, since the highlights and the cursor's place
  // depend on it.
  void Draw() {
    support::Console& console = context_.console;
    ShowHeader(context_, state_);
    console.ClearWindow();
    // A local copy: a changed selection reaches the document through PutCurrentPage, and the page
    // is read again after the drawing because SelectLinkAtCursor may have changed the stored
    // record.
    PageRecord page = CurrentPage(Document());
    if (state_.cursorMode) {
      SelectLinkAtCursor(context_, state_);
    } else {
      // An anchor reached with "<" or ">" has to stay selected; the first-link and last-link rules
      // would replace it with a link.
      const bool anchorSelected =
          page.selected != kNoLink && globals_.links.At(page.selected).linkKind == LinkKind::Anchor;
      if (!anchorSelected && state_.selectMode != SelectMode::Keep) {
        SelectLink(
            context_, page,
            state_.selectMode == SelectMode::First ? SelectRule::FirstLink : SelectRule::LastLink);
        PutCurrentPage(Document(), page);
      }
    }
    ShowPage(context_, state_);
    ShowHighlights(context_, state_);
    page = CurrentPage(Document());
    if (!state_.cursorMode && page.selected != kNoLink) {
      const LinkRecord& record = globals_.links.At(page.selected);
      if (record.markerColumn == 0) {
        state_.cursorX = 1;
        state_.cursorY = static_cast<std::uint8_t>(ScreenLines() + 1);
      } else {
        // Highlighted, the cursor stands on the link's first character rather than before it.
        const bool onText = context_.settings.linkHighlight && record.linkKind == LinkKind::Link;
        state_.cursorX = onText ? record.textColumn : record.markerColumn;
        state_.cursorY = record.markerLine;
        const std::string_view id = LinkTypeMessage(record.linkType);
        if (!id.empty()) ShowMessage(context_, id);
      }
    }
    // cursorX may be one past the line's end. With a line width and a screen of 80 columns it can
    // be 81; the cursor is then shown at 80 while the state keeps 81.
    console.GotoXY(std::min<int>(state_.cursorX, console.Columns()), state_.cursorY);
    // Noted once the selection is final, so that FollowLayout can look for this same link later.
    NotePlace(context_, state_);
  }

  // Tab, Shift-Tab, "<" and ">" go on by themselves from a page with nothing to select.
  bool Repeats() {
    if (state_.cursorY != ScreenLines() + 1) return false;
    // The document's ends stop the repetition. Tab on page 4 of 5 with the cursor parked goes on
    // to page 5; there isLastPage makes the result false and a key is awaited.
    const PageRecord page = CurrentPage(Document());
    const bool backKey =
        (keys_.lastKey == 0 && keys_.lastScanCode == scan::kShiftTab) || keys_.lastKey == '<';
    const bool forwardKey = keys_.lastKey == platform::kTab || keys_.lastKey == '>';
    return (page.thisPage != 1 && backKey) || (!page.isLastPage && forwardKey);
  }

  // Routes the key last read: zero in lastKey means that the scan code counts, and a few letters
  // are passed on as other keys, so that the rules of those keys, such as the refusal while
  // marking, hold for them too.
  void Act() {
    if (keys_.lastKey == 0) {
      ExtendedKey(keys_.lastScanCode);
      return;
    }
    // The keys people try first, on letters that would only beep: Q as Esc, H and ? as F1,
    // N as F2 and Enter on the last search text.
    switch (const std::uint8_t key = UpperKey(keys_.lastKey)) {
      case 'Q':
        CharacterKey(platform::kEscape);
        break;
      case 'H':
      case '?':
        ExtendedKey(scan::kF1);
        break;
      case 'N':
        if (state_.marking) {
          RefuseWhileMarking();
          break;
        }
        // F2 gets cursor mode switched off in ExtendedKey; N comes as a character and has to do it
        // here. A hit switches it on again.
        state_.cursorMode = false;
        RepeatSearch(context_, state_);
        break;
      // The headings as landmarks, on keys the tables leave to the beep.
      case ']':
      case '[':
        if (state_.marking) {
          RefuseWhileMarking();
          break;
        }
        StepHeading(context_, state_, key == ']');
        break;
      case 'T':
        if (state_.marking) {
          RefuseWhileMarking();
          break;
        }
        state_.cursorMode = false;
        ShowTableOfContents(context_, state_);
        break;
      default:
        CharacterKey(key);
        break;
    }
  }

  // The common answer to a key that is not allowed while a block is marked. Mark and cursor stay
  // as they are. TakeBlock reads its rows from the page current at that time, so both corners must
  // lie on the same page.
  void RefuseWhileMarking() {
    ShowMessage(context_, "S75");
    Refuse(context_);
  }

  // A step made as if cursor roaming were off.
  template <typename Step>
  void WithRoamingOff(Step step) {
    // The switch is put back afterwards, so the keys that follow roam as before. cursorMode is not
    // put back: the next Draw sets the cursor on the record the step selected.
    const bool roaming = globals_.cursorRoaming;
    globals_.cursorRoaming = false;
    state_.cursorMode = false;
    step(context_, state_);
    globals_.cursorRoaming = roaming;
  }

  // Moves the free cursor and runs the character commands. J K L, U I O double the digits 1 to 6.
  // A move past the first or last line becomes a page step, and coordinates go through
  // ScreenCoordinate to stay within their 8-bit fields.
  void CharacterKey(std::uint8_t key) {
    const int width = LineWidth();
    const int lines = ScreenLines();
    auto setX = [this](int x) { state_.cursorX = ScreenCoordinate(x); };
    auto setY = [this](int y) { state_.cursorY = ScreenCoordinate(y); };
    // One past the line's end, unless the line is as wide as a column can go.
    const int pastEnd = ScreenCoordinate(width + 1);
    switch (key) {
      case platform::kBackspace:
        JumpToSameTarget(context_, state_);
        break;
      case platform::kTab:
        WithRoamingOff(NextLink);
        break;
      case platform::kEnter:
        FollowLink(context_, state_);
        break;
      case platform::kEscape:
        // The bookmark is written before the close request, while the current page is still this
        // level's.
        if (context_.settings.saveBookmark) SaveBookmark(context_, state_, true);
        keys_.closeRequested = true;
        state_.quit = true;
        break;
      case kSpace:
        NextPage(context_, state_);
        break;
      case '<':
        WithRoamingOff(PreviousAnchor);
        break;
      case '>':
        WithRoamingOff(NextAnchor);
        break;
      case '1':
      case 'J':
        state_.cursorMode = true;
        // Works in two steps. With a width of 80 and the cursor at column 40, the first press goes
        // to column 81 and the second to the last line, in the same column.
        if (state_.cursorX < pastEnd) {
          setX(pastEnd);
        } else {
          setY(lines);
        }
        break;
      case '2':
      case 'K':
        state_.cursorMode = true;
        if (state_.cursorY < lines) {
          setY(state_.cursorY + 1);
        } else {
          NextPage(context_, state_);
        }
        break;
      case '3':
      case 'L':
        if (state_.marking) {
          RefuseWhileMarking();
          break;
        }
        state_.cursorMode = true;
        NextPage(context_, state_);
        break;
      case '4':
      case 'U':
        state_.cursorMode = true;
        // From column 1 the cursor wraps to the last column of the line above, and from the first
        // line it goes to the previous page.
        if (state_.cursorX > 1) {
          setX(state_.cursorX - 1);
        } else if (state_.cursorY > 1) {
          setY(state_.cursorY - 1);
          setX(width);
        } else {
          PreviousPage(context_, state_);
        }
        break;
      case '5':
      case 'I':
        // Leaving cursor mode also drops the mark, so a started block is given up without being
        // written.
        state_.cursorMode = false;
        state_.marking = false;
        break;
      case '6':
      case 'O':
        state_.cursorMode = true;
        // The place one past the line's end wraps like the last column: with a width of 80, both
        // 80 and 81 go on to column 1 of the next line.
        if (state_.cursorX < width) {
          setX(state_.cursorX + 1);
        } else if (state_.cursorY < lines) {
          setY(state_.cursorY + 1);
          setX(1);
        } else {
          NextPage(context_, state_);
        }
        break;
      case '7':
        state_.cursorMode = true;
        // The counterpart of '1': first to column 1, then, from there, to the first line.
        if (state_.cursorX > 1) {
          setX(1);
        } else {
          setY(1);
        }
        break;
      case '8':
        state_.cursorMode = true;
        if (state_.cursorY > 1) {
          setY(state_.cursorY - 1);
        } else {
          PreviousPage(context_, state_);
        }
        break;
      case '9':
        if (state_.marking) {
          RefuseWhileMarking();
          break;
        }
        state_.cursorMode = true;
        PreviousPage(context_, state_);
        break;
      case '/':
        // The same key starts and cancels a block. The cursor is the opposite corner and may lie
        // in any direction from the mark, since TakeBlock sorts the corners.
        if (state_.marking) {
          state_.marking = false;
        } else {
          state_.cursorMode = state_.marking = true;
          state_.markX = state_.cursorX;
          state_.markY = state_.cursorY;
        }
        break;
      case '*':
        TakeBlock(context_, state_);
        break;
      case '=':
        PageCommand(context_, state_);
        break;
      case '+':
        // From the next key on, Run turns cursor keys into keypad digits, until '-', or until View
        // returns to the outermost level.
        globals_.cursorRoaming = true;
        ShowMessage(context_, "P07");
        break;
      case '-':
        globals_.cursorRoaming = false;
        ShowMessage(context_, "P08");
        break;
      default:
        Refuse(context_);
        break;
    }
  }

  void ExtendedKey(std::uint8_t code) {
    // Clicks and resizes are handled ahead of the marking check and the cursor mode reset below,
    // as neither is a refused key. Click decides for itself what to change.
    if (code == scan::kMouseClick) {
      Click();
      return;
    }
    // The screen follows the new size at the top of the loop.
    if (code == scan::kResize) return;
    // While a block is marked the help keys still open their page after the refusal. ShowHelpPage
    // is called directly, so it is a single screen without the paging of Help.
    if (state_.marking) {
      RefuseWhileMarking();
      if (code == scan::kF1) ShowHelpPage(context_, "H2");
      if (code == scan::kShiftF1) ShowInformation(context_, state_);
      return;
    }
    state_.cursorMode = false;
    switch (code) {
      case scan::kLeft:
        // A nested level returns to the one that opened it by ending its own loop. The outermost
        // level has nowhere to return to and beeps.
        if (globals_.viewerDepth > 1) {
          state_.quit = true;
        } else {
          Refuse(context_);
        }
        break;
      case scan::kRight:
        FollowLink(context_, state_);
        break;
      case scan::kDown:
        NextLink(context_, state_);
        break;
      case scan::kUp:
        PreviousLink(context_, state_);
        break;
      case scan::kShiftTab:
        WithRoamingOff(PreviousLink);
        break;
      case scan::kPageDown:
        NextPage(context_, state_);
        break;
      case scan::kPageUp:
        PreviousPage(context_, state_);
        break;
      case scan::kHome:
        state_.pageNo = 1;
        state_.selectMode = SelectMode::First;
        break;
      case scan::kEnd:
        GoToEnd();
        break;
      case scan::kF1:
        Help(context_, "H1");
        break;
      case scan::kShiftF1:
        ShowInformation(context_, state_);
        break;
      case functionKey::kF2:
      case scan::kShiftF2:
        Search(context_, state_, code == functionKey::kF2);
        break;
      case functionKey::kF3:
        GoToPage(context_, state_);
        break;
      case functionKey::kF4:
        OpenByName(context_, state_);
        break;
      case functionKey::kF5:
        CloseCache(state_);
        // The file dialog is an optional callback; without one the key is refused.
        if (context_.fileDialog) {
          context_.fileDialog(context_, state_);
          // Its entry line is wider than a message; one it showed itself is left to be read.
          if (!globals_.messagePending) ShowMessage(context_, "");
        } else {
          Refuse(context_);
        }
        break;
      case functionKey::kF6:
        if (globals_.viewerDepth > 1) {
          globals_.returnToTop = true;
        } else {
          Refuse(context_);
        }
        break;
      case functionKey::kF7:
        PreviousDocument(context_, state_);
        break;
      case functionKey::kF8:
        NextDocument(context_, state_);
        break;
      case functionKey::kF9:
        ShowTarget();
        break;
      case scan::kF10:
        if (context_.settings.saveBookmark) {
          SaveBookmark(context_, state_, true);
          break;
        }
        Refuse(context_);
        break;
      case scan::kShiftF8:
        if (context_.tables.languageCount > 0) context_.tables.NextLanguage();
        break;
      case scan::kShiftF9:
        CollectLinkTarget(context_, state_);
        break;
      case scan::kDelete:
        DeleteIndexedFile();
        break;
      default:
        Refuse(context_);
        break;
    }
  }

  // A click on a link selects it, a click on the selected link follows it; a click anywhere
  // else, or while a block is marked, does nothing.
  void Click() {
    if (state_.marking) return;
    const platform::ScreenPlace place = context_.console.LastClick();
    PageRecord page = CurrentPage(Document());
    const LinkIndex link = LinkAt(context_, page, place.column, place.row - kTextTop + 1);
    if (link == kNoLink) return;
    // In cursor mode the selected link is not highlighted, so a click on it first leaves that mode
    // and selects it visibly; the next click follows it.
    if (!state_.cursorMode && page.selected == link) {
      FollowLink(context_, state_);
      return;
    }
    state_.cursorMode = false;
    page.selected = link;
    PutCurrentPage(Document(), page);
    // With any other mode the next Draw would replace the clicked link with the page's first or
    // last one.
    state_.selectMode = SelectMode::Keep;
  }

  // A page that cannot be loaded on the way ends the walk on the page before it.
  void GoToEnd() {
    // Pages are read in order and the end is known by isLastPage alone, so each page on the way is
    // loaded. pageNo must name the current page at the start.
    while (!CurrentPage(Document()).isLastPage) {
      ++state_.pageNo;
      if (!LoadPage(context_, state_, state_.pageNo)) {
        --state_.pageNo;
        break;
      }
    }
    state_.selectMode = SelectMode::Last;
  }

  void ShowTarget() {
    const LinkRecord* selected = SelectedLink(context_, Document());
    if (selected == nullptr) {
      Refuse(context_);
      return;
    }
    ShowMessage(context_, "S76", context_.store.FetchString(selected->targetText));
  }

  void DeleteIndexedFile() {
    const LinkRecord* selected = SelectedLink(context_, Document());
    // Deleting is limited to links to other documents on the index page the program wrote itself.
    // The null test stands before the uses of the link's type.
    if (!IsIndexPage(context_.store.FetchString(Document().fileName)) || selected == nullptr ||
        (selected->linkType != LinkType::OtherDocument &&
         selected->linkType != LinkType::OtherDocumentAnchor)) {
      Refuse(context_);
      return;
    }
    const std::string target = context_.store.FetchString(selected->targetText);
    DialogContext dialogs = context_.Dialogs();
    if (AskYesNo(dialogs, "F36", target)) context_.files.DeleteFile(target, false, "");
  }

  ViewerContext& context_;
  ViewerGlobals& globals_;
  KeyState& keys_;
  ViewerState& state_;
};

}  // namespace

// Remembers what identifies the view independently of page numbers: the position of the page's
// first text and the selected link's kind, number and target. A LinkIndex would not do, because a
// new layout brings other pages and records.
void NotePlace(ViewerContext& context, ViewerState& state) {
  const collections::DocumentRecord& document = *state.viewedDocument;
  if (!HasCurrentPage(document)) return;
  const PageRecord page = CurrentPage(document);
  state.layout = config::LayoutOf(context.settings);
  state.topText = page.textStart;
  // Emptied first, so that a page without a selection leaves number 0, which FollowLayout takes as
  // no link to look for.
  state.shownLink = {};
  if (page.selected != kNoLink) {
    const LinkRecord& record = context.globals.links.At(page.selected);
    state.shownLink = {record.linkKind, record.linkNumber,
                       context.store.FetchString(record.targetText)};
  }
}

// Carries the reader's place into a changed layout; with an unchanged one it leaves page, cursor
// and mark alone. Called before the page is loaded, since it may set a new page number.
void FollowLayout(ViewerContext& context, ViewerState& state) {
  if (context.fitToTerminal) context.fitToTerminal();
  const config::Layout now = config::LayoutOf(context.settings);
  UseLayout(context, state);
  // A default Layout means that no place has been noted yet, as in View's first call with a new
  // state. There is nothing to carry over then, and the layout is just remembered.
  if (state.layout == now || state.layout == config::Layout{}) {
    state.layout = now;
    return;
  }
  state.layout = now;
  // The old layout's cursor, shifted page and search hit name places that moved.
  state.shifted.reset();
  state.searchHit = {};
  state.cursorMode = false;
  state.marking = false;
  collections::DocumentRecord& document = *state.viewedDocument;
  state.pageNo = PageOfText(context, state, state.topText);
  // The fallback if the link is not found again below; a match changes it to Keep so that Draw
  // leaves the selection alone.
  state.selectMode = SelectMode::First;
  if (state.shownLink.number == 0 || !HasCurrentPage(document)) return;
  PageRecord page = CurrentPage(document);
  const LinkTable& links = context.globals.links;
  // Follows the page's chain of records and takes the first placed one that agrees in kind, number
  // and target.
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    const LinkRecord& record = links.At(i);
    if (record.markerColumn != 0 && record.linkKind == state.shownLink.kind &&
        record.linkNumber == state.shownLink.number &&
        context.store.FetchString(record.targetText) == state.shownLink.target) {
      page.selected = i;
      PutCurrentPage(document, page);
      state.selectMode = SelectMode::Keep;
      return;
    }
  }
}

// Gives the id of the message that describes a link's type, empty for anchors and FTP links, for
// which Draw shows none. Without a default case, a compiler can warn when a new type is not
// handled.
std::string_view LinkTypeMessage(LinkType type) {
  switch (type) {
    case LinkType::SameDocumentAnchor:
      return "SR1";
    case LinkType::OtherDocument:
      return "SR2";
    case LinkType::OtherDocumentAnchor:
      return "SR7";
    case LinkType::OtherFile:
      return "SR3";
    case LinkType::Http:
      return "SR5";
    case LinkType::Https:
      return "SR6";
    case LinkType::Mail:
      return "SR4";
    case LinkType::Script:
      return "SR8";
    case LinkType::Anchor:
    case LinkType::Ftp:
      return {};
  }
  return {};
}

// Zero means that the key has no digit, and Run then leaves it unchanged.
char KeypadDigit(std::uint8_t scanCode) {
  for (const KeypadKey& key : kKeypad) {
    if (key.scanCode == scanCode) return key.digit;
  }
  return 0;
}

// Shows one screenful of a help page and returns where the next begins, or 0 when the page is
// finished. The index counts the texts that are not empty. With 19 texts and room for 14, the
// first call returns 14; called again with 14, it shows the other 5 and returns 0.
std::size_t ShowHelpPage(ViewerContext& context, std::string_view prefix, std::size_t first) {
  support::Console& console = context.console;
  ShowMessage(context, "");
  console.ClearWindow();
  std::vector<std::string> texts;
  for (int i = 0; i < HelpLetters(context); ++i) {
    const std::string id = std::string(prefix) + static_cast<char>('A' + i);
    std::string text = context.messages.MessageText(id);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  // At least one line is taken each time, so paging moves on even on a screen too low for any.
  const std::size_t end =
      std::min(texts.size(), first + static_cast<std::size_t>(std::max(HelpRows(context), 1)));
  for (std::size_t i = std::min(first, end); i < end; ++i) WriteHelpLine(console, "  " + texts[i]);
  WriteHelpLine(console, "  " + context.messages.GetMessage(std::string(prefix) + "T"));
  console.Write(support::Cut(context.messages.GetMessage("H99"),
                             static_cast<std::size_t>(console.Columns())));
  console.Show();
  // The key stays in the globals, where Help looks at it to decide whether to go on.
  ReadKey(context.globals.keys, console, context.files);
  return end < texts.size() ? end : 0;
}

void Help(ViewerContext& context, std::string_view firstPrefix) {
  std::string prefix(firstPrefix);
  std::size_t first = 0;
  for (;;) {
    const std::size_t next = ShowHelpPage(context, prefix, first);
    const KeyState& keys = context.globals.keys;
    // Page Down goes on through the rest of H1, then H2, then H1 again; another key ends the help.
    if (keys.lastKey != 0 || keys.lastScanCode != scan::kPageDown) return;
    // A screen too small for the whole page shows the rest of it first.
    if (next != 0) {
      first = next;
      continue;
    }
    prefix = prefix == "H1" ? "H2" : "H1";
    first = 0;
  }
}

// Writes the help lines first and then sets the figures beside them by fixed row and column, so
// the rows passed to put count from the window's top and match the order of the lines written.
void ShowInformation(ViewerContext& context, const ViewerState& state) {
  support::Console& console = context.console;
  config::Messages& messages = context.messages;
  ViewerGlobals& globals = context.globals;
  ShowMessage(context, "");
  console.ClearWindow();
  const int rows = HelpRows(context);
  for (int i = 0, shown = 0; i < HelpLetters(context) && shown < rows; ++i) {
    const std::string text = messages.MessageText(std::string("HS") + static_cast<char>('A' + i));
    if (text.empty()) continue;
    WriteHelpLine(console, "  " + text);
    ++shown;
  }
  // Kept because the figures move the cursor; the rest of the page goes on from here.
  const int footerRow = console.WhereY();
  // A figure goes beside its line; where the screen has no room for it, it is left out.
  auto put = [&console, rows](int column, int row, std::string_view text) {
    // A six-column figure at column 70 ends in column 75, so it needs a screen at least that wide.
    // Rows past the help lines would fall on the closing lines.
    if (row > rows || column + static_cast<int>(text.size()) - 1 > console.Columns()) {
      return;
    }
    console.GotoXY(column, row);
    console.Write(text);
  };
  auto number = [](std::int32_t value, int width) {
    return support::FormatNumber(value, width, true);
  };
  // A callback may supply the figure in place of the platform's own. The cap below keeps it to
  // five digits: 250000 becomes 99999.
  const std::uint32_t freeKb =
      context.largestFreeKb ? context.largestFreeKb() : platform::FreeHeapKb();
  put(kInfoRight, 3,
      number(static_cast<std::int32_t>(std::min(freeKb, kLargestFreeShown)), kFreeKbWidth) + "K");
  const config::MarkupTables& tables = context.tables;
  if (tables.languageCount > 0) {
    put(kInfoLeft, 4, support::PadRight(tables.languages[tables.currentLanguage].name, kWordWidth));
  }
  put(kInfoRight, 4, number(context.store.BlocksInMemory(), kFigureWidth));
  const bool adobe = state.viewedDocument != nullptr && state.viewedDocument->adobeConversion;
  put(kInfoLeft, 5, support::PadRight(messages.GetMessage(adobe ? "X01" : "X02"), kWordWidth));
  put(kInfoRight, 5,
      support::RightAlign(messages.GetMessage(context.store.XmsPresent() ? "X01" : "X02"),
                          kFigureWidth));
  const bool logOpen = context.logIsOpen && context.logIsOpen();
  put(kInfoLeft, 6, support::PadRight(messages.GetMessage(logOpen ? "X03" : "X04"), kWordWidth));
  put(kInfoRight, 6, number(context.store.BlocksInExtended(), kFigureWidth));
  put(kInfoRight, 7, number(globals.viewerDepth, 0));
  put(kInfoRight, 8, number(globals.pageRecordCount, 0));
  put(kInfoRight, 9, number(globals.linkRecordCount, 0));
  put(kInfoRight, 11, number(context.documents.cacheCounter, 0));
  console.GotoXY(1, footerRow);
  // The configuration files read, as far as the rows of the help text allow.
  if (!messages.MessageText("IC1").empty()) {
    for (const std::string& file : context.configurationFiles) {
      if (console.WhereY() > rows) break;
      WriteHelpLine(console, "  " + messages.GetMessage("IC1", file));
    }
  }
  WriteHelpLine(console, "  " + messages.GetMessage("HST"));
  console.Write(
      support::Cut(messages.GetMessage("H99"), static_cast<std::size_t>(console.Columns())));
  console.Show();
  ReadKey(globals.keys, console, context.files);
}

// Opens one level on a document and returns when it is left. Without a start page it resumes at
// the document's current page or at the bookmark; with one it goes to that page and selection. The
// early returns for a null document or a failed first load come before the depth is raised, so the
// count stays balanced.
void View(ViewerContext& context, collections::DocumentRecord* document,
          std::optional<store::StoreHandle> startPage, LinkIndex startSelection) {
  ViewerGlobals& globals = context.globals;
  context.console.NormalAttribute();
  // Mouse and terminal size are set up once, by the outermost level.
  if (globals.viewerDepth == 0) {
    context.console.EnableMouse(context.settings.mouse);
    if (context.settings.fitTerminal) context.console.FitToTerminal();
  }
  ViewerState state;
  state.viewedDocument = document;
  if (document == nullptr) return;
  FollowLayout(context, state);
  if (!startPage) {
    state.pageNo = HasCurrentPage(*document) ? CurrentPage(*document).thisPage : 1;
    if (!LoadPage(context, state, state.pageNo)) {
      ShowMessage(context, "S95");
      return;
    }
    // A bookmark counts just when the document opens on page 1; one left on a later page stays
    // there.
    if (CurrentPage(*document).thisPage == 1 && context.settings.saveBookmark) {
      const BookmarkPlace place = LookUpBookmark(context, *document);
      // Saved in another layout, the page is the one that holds the same text.
      const bool otherLayout =
          place.text >= 0 && place.layout != config::LayoutOf(context.settings);
      if (otherLayout) state.pageNo = PageOfText(context, state, place.text);
      const int bookmark = otherLayout ? state.pageNo : place.page;
      // Reads page by page up to the bookmark. For page 5, pages 2 to 5 are loaded; if 4 fails,
      // the number goes back to 3 and that page is loaded again. After a change of layout both
      // numbers are equal and the loop does nothing.
      while (state.pageNo < bookmark) {
        ++state.pageNo;
        if (!LoadPage(context, state, state.pageNo)) {
          --state.pageNo;
          LoadPage(context, state, state.pageNo);
          break;
        }
      }
    }
  } else {
    state.pageNo = MakePageCurrent(context, *document, *startPage, startSelection).thisPage;
  }
  // Counted before the anchor's own level opens, so that F6 there leaves this level too.
  ++globals.viewerDepth;
  if (!globals.pendingAnchor.empty()) FollowLink(context, state);
  if (globals.pendingHits) ShowPendingHits(context, state);
  Level level(context, state);
  level.Run();
  CloseCache(state);
  --globals.viewerDepth;
  // The return to the top ends here. From depth 3, F6 ends levels 3 and 2; if the flag stayed set,
  // the loop of level 1 would end too.
  if (globals.viewerDepth == 1) {
    globals.returnToTop = false;
    globals.cursorRoaming = false;
  }
  // Leaving a nested level saves its place as well, but marks the bookmark as final just when the
  // whole viewer is closing.
  if (context.settings.saveBookmark) SaveBookmark(context, state, globals.keys.closeRequested);
}

}  // namespace viewer
