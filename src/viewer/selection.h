// Choosing the selected link or anchor of a page, and the page and link steps of the keys.
#pragma once
#include "viewer/viewer_state.h"

namespace viewer {

/// Sets the page's selected record by the rule; see each rule for what stays on failure.
bool SelectLink(ViewerContext& context, PageRecord& page, SelectRule rule);
/// The current page's selected link or anchor; none without a selection or a current page.
const LinkRecord* SelectedLink(ViewerContext& context, const collections::DocumentRecord& document);
/// The last link at or before the cursor becomes selected; selectMode := keep.
void SelectLinkAtCursor(ViewerContext& context, ViewerState& state);

/// Each changes pageNo and selectMode only; the viewer loop loads the page.
void NextPage(ViewerContext& context, ViewerState& state);
void PreviousPage(ViewerContext& context, ViewerState& state);
void NextLink(ViewerContext& context, ViewerState& state);
void PreviousLink(ViewerContext& context, ViewerState& state);
void NextAnchor(ViewerContext& context, ViewerState& state);
void PreviousAnchor(ViewerContext& context, ViewerState& state);

/// The warning beep of a refused key.
void Refuse(ViewerContext& context);

}  // namespace viewer
