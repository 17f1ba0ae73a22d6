// The viewer's text commands: searching the pages for a text, jumping to a page by number,
// and the rectangular block marked with the free cursor and written to a file.
#pragma once
#include <string>
#include <vector>

#include "viewer/viewer_state.h"

namespace viewer {

/// F2 (forward) and Shift-F2: asks S80 with the last search text; the same text again goes
/// on from the next (previous) page. Each line with a hit is reported with S86; the cursor
/// goes to the first hit. S87 and the old page when nothing is found; before that, with a
/// next (previous) document in the list, SD1 (SD2) asks whether to go on there, where a hit
/// opens a nested level.
void Search(ViewerContext& context, ViewerState& state, bool forward);
/// N: the last search again, in its last direction, without asking; beeps before the first.
void RepeatSearch(ViewerContext& context, ViewerState& state);
/// A nested level that a search across documents opened: the hits of its start page, the
/// cursor on the first (consumes pendingHits).
void ShowPendingHits(ViewerContext& context, ViewerState& state);
/// F3: asks S81 for a page number; S88 for no number, S89 for 0 or above pageCount; a
/// negative number shows page 1.
void GoToPage(ViewerContext& context, ViewerState& state);
/// S70 with the block's start and the cursor as "row<DateSeparator>column" on the screen.
void ShowBlockPosition(ViewerContext& context, ViewerState& state);
/// "*": asks S71 for a file name and writes the block's text there (S72); ends the marking.
/// S74 when no block is marked; an empty answer writes nothing; a failed write beeps.
void TakeBlock(ViewerContext& context, ViewerState& state);
/// "=".
void PageCommand(ViewerContext& context, ViewerState& state);
/// Shift-F9 on an external link: asks S71 for a file name and appends the link's target to
/// it as one line (S73); an empty answer does nothing, a failed write beeps.
void CollectLinkTarget(ViewerContext& context, ViewerState& state);

/// The page lines of rows top to bottom, columns left to right (1-based, screen columns),
/// colour markers removed, each without trailing blanks.
std::vector<std::string> BlockLines(ViewerContext& context, const PageRecord& page, int left,
                                    int top, int right, int bottom);

}  // namespace viewer
