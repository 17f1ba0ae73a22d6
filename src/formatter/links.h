// Links and anchors: the link and anchor lines and inline markers the viewer follows, and
// the Adobe conversion switched on by a document's first link.
#pragma once
#include <string_view>

#include "formatter/formatter_state.h"

namespace formatter {

/// A_HREF with the attribute value as scanned (quotes included). Writes the attribute's
/// string; in viewer mode also the link line and the link marker, except for a
/// "JAVASCRIPT:" target, which becomes ":" and takes no number.
void AHref(FormatterRun& run, std::string_view value);
/// A_NAME: in viewer mode the anchor line and the anchor marker; no attribute string.
void AName(FormatterRun& run, std::string_view value);

}  // namespace formatter
