// Following links and moving between documents: every jump that shows another place runs a
// nested level, so leaving that level is the way back.
#pragma once
#include <string>
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

/// Enter and Right: follows pendingAnchor when one is set (and empties it), else the selected
/// link. Anchors and other documents open a nested level; an unknown target shows S90 or S94.
void FollowLink(ViewerContext& context, ViewerState& state);
/// Backspace: selects the first link with the selected one's target on another page, looking
/// from page 1; S98 and a beep when there is none.
void JumpToSameTarget(ViewerContext& context, ViewerState& state);
/// F4: asks S82 for a name, resolved against the document's directory, and shows it.
void OpenByName(ViewerContext& context, ViewerState& state);
/// F7 and F8: the document's neighbour in the document list; a beep at either end.
void PreviousDocument(ViewerContext& context, ViewerState& state);
void NextDocument(ViewerContext& context, ViewerState& state);

/// An anchor of the document: pages are read from the first on until one holds it, and a
/// nested level opens there; afterwards the page is the one shown before. False when no page
/// holds it.
bool ShowAnchor(ViewerContext& context, ViewerState& state, std::string_view target);

/// The local path named by a web link's target: the scheme and the host removed. False when
/// the target begins with neither "HTTP://" nor "HTTPS://".
bool WebLinkPath(std::string_view target, std::string& path);

}  // namespace viewer
