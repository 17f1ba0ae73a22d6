// The layout a document is formatted for: its line width and page length. The configured one
// holds for batch conversion and the 80 x 25 screen; FIT_TERMINAL gives the viewer the
// terminal's.
#pragma once
#include <cstdint>

#include "config/settings.h"

namespace config {

/// The terminal's smallest size the text fits; below it the screen asks to be enlarged.
inline constexpr int kFitMinColumns = 40;
inline constexpr int kFitMinRows = 10;
/// Rows of the screen that are not text window: two header rows, the message and key help.
inline constexpr int kFitOtherRows = 4;
/// The longest page: its line number must fit the 8 bits of a marker's line.
inline constexpr int kFitMaxPageRows = 255;

struct Layout {
  std::int16_t lineWidth = 0;    ///< LINE_WIDTH
  std::int16_t screenLines = 0;  ///< SCREEN_LINES: text lines a page is formatted with
  bool operator==(const Layout&) const = default;
};

inline Layout LayoutOf(const Settings& settings) {
  return {settings.lineWidth, settings.screenLines};
}

/// FIT_TERMINAL's layout for a terminal of columns x rows: LINE_WIDTH one less than the
/// columns (at most 255), and pages of the text window's rows, the last of which is the
/// end-of-document line's (or the cursor's parking row). Nothing below the smallest size.
bool TerminalLayout(int columns, int rows, Layout& layout);

/// The settings with the layout's LINE_WIDTH and SCREEN_LINES in place of the configured ones,
/// and what start-up derives from them: LINE_BREAK at nine tenths, the pixels per column of
/// the configured screen width.
Settings WithLayout(const Settings& configured, Layout layout);

}  // namespace config
