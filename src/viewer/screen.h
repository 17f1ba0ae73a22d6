// The viewer's screen (rows as screen_layout.h places them): the header, the text window with
// a page and its colour markers, the message line and the key-help line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "viewer/screen_layout.h"
#include "viewer/viewer_state.h"

namespace viewer {

/// A colour marker in a page line: code 16, then the foreground and background letters.
inline constexpr std::size_t kColourMarkerLength = 3;
/// Shown by ShowMessage as its three parameters joined by blanks.
inline constexpr std::string_view kLiteralMessage = "###";

/// Rows 1-2 (name, title, version, page of pages) and the key-help line; the fields of 80
/// columns, the room of a wider screen going to the centre and the titles.
void ShowHeader(ViewerContext& context, const ViewerState& state);
/// An empty id clears the message line. Otherwise waits for a key first while a message is pending.
void ShowMessage(ViewerContext& context, std::string_view id, std::string_view p1 = {},
                 std::string_view p2 = {}, std::string_view p3 = {});
void ShowKeyHelp(ViewerContext& context, std::string_view id);
/// The current page's lines in the text window, colour markers applied.
void ShowPage(ViewerContext& context, const ViewerState& state);
/// One line at the cursor: code 16 and two letters set the colours, "Q" the normal attribute.
/// Characters past room columns are not written (the colours still apply).
void WriteColouredLine(support::Console& console, std::string_view line, int room);

/// The screen cells of a placed link's text, drawn as the page shows them: from its first
/// character on while the cells keep its colours, over wrapped rows too; a link in the
/// normal attribute, whose end the colours do not tell, to the end of its first word. Empty
/// for an anchor or an unplaced record.
std::vector<TextSpan> LinkSpans(ViewerContext& context, const PageRecord& page, LinkIndex link);
/// The placed link whose text (LinkSpans) covers the cell at screen column and page line;
/// none elsewhere.
LinkIndex LinkAt(ViewerContext& context, const PageRecord& page, int column, int line);
/// Shows the cells in reverse video of their own colours.
void ShowReversed(support::Console& console, const TextSpan& span);
/// With LINK_HIGHLIGHT, after ShowPage: the selected link (not while the cursor is free) and
/// the search hit in reverse video.
void ShowHighlights(ViewerContext& context, const ViewerState& state);

/// Columns the text before index takes on screen: colour markers (code 16 and two letters)
/// take none.
int VisibleColumns(std::string_view line, std::size_t index);
/// A cursor or marker coordinate as its 8-bit field holds it: within 1..255.
std::uint8_t ScreenCoordinate(int value);

/// The directory index page the program wrote itself: the name after the directory is
/// "$$$LFL$$.HTM" in any case. A document whose name merely holds that text is not it.
bool IsIndexPage(std::string_view fileName);
/// Header line 1's name: cut to 40, shortened to 30 (or a narrower width) from a backslash,
/// none for the index page.
std::string HeaderName(std::string_view fileName, std::size_t width = 30);

}  // namespace viewer
