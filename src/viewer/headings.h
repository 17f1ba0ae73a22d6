// The headings as landmarks: "]" and "[" go to the next and the previous heading of the
// document (the anchors that the table of contents links to), T to its table of contents.
#pragma once
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

/// The anchor at the top of a document's table of contents.
inline constexpr std::string_view kTableOfContentsAnchor = "GEN_TOC_0";

/// Whether an anchor name is one a heading got: "GEN_TOC" and "_" with a number, once for
/// each level ("GEN_TOC_2_1"), but not the table of contents' own.
bool IsHeadingAnchor(std::string_view name);

/// "]" (forward) and "[": the first heading after (the last before) the window's first line
/// becomes that line, with its anchor selected; a beep when there is none.
void StepHeading(ViewerContext& context, ViewerState& state, bool forward);

/// T: the document's table of contents as a nested level; a beep when it has none.
void ShowTableOfContents(ViewerContext& context, ViewerState& state);

}  // namespace viewer
