// The viewer loop: one level shows one document and acts on the keys until it is left;
// following a link or opening a document runs a nested level, so the levels are the history.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

/// Shows the document (none: returns at once) until this level is left. With a start page,
/// starts on that stored page record with startSelection selected.
void View(ViewerContext& context, collections::DocumentRecord* document,
          std::optional<store::StoreHandle> startPage = std::nullopt,
          LinkIndex startSelection = kNoLink);

/// FIT_TERMINAL: the layout follows the screen's size; a level that drew in another one goes
/// to the page holding its window's first line, with its link still selected when it stands
/// there. The levels below it do the same when they are returned to.
void FollowLayout(ViewerContext& context, ViewerState& state);
/// Notes where the level is, in terms that hold in any layout (after it drew its page).
void NotePlace(ViewerContext& context, ViewerState& state);

/// The message shown when a link of that type is selected; empty for none.
std::string_view LinkTypeMessage(LinkType type);

/// The keypad translation of cursor roaming: the digit for a scan code, or 0.
char KeypadDigit(std::uint8_t scanCode);

/// F1: help pages H1 and H2, PgDn alternating them.
void Help(ViewerContext& context, std::string_view firstPrefix);
/// One help page of a prefix from its line first (0 for the first) on, as many lines as the
/// text window holds; ends with the key read after H99. Gives the first line left for a next
/// part, or 0 when the page was shown to its end.
std::size_t ShowHelpPage(ViewerContext& context, std::string_view prefix, std::size_t first = 0);
/// Shift-F1.
void ShowInformation(ViewerContext& context, const ViewerState& state);

}  // namespace viewer
