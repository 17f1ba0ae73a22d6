/*
 * Derives the line width, page length and dependent settings from a terminal's size, leaving the
 * configured settings untouched.
 */
#include "config/layout.h"

#include <algorithm>

#include "support/short_string.h"

namespace config {

bool TerminalLayout(int columns, int rows, Layout& layout) {
  if (columns < kFitMinColumns || rows < kFitMinRows) return false;
  const int pageRows = std::min(rows - kFitOtherRows, kFitMaxPageRows);
  // 80 columns by 25 rows give a width of 79 and 20 screen lines.
  layout.lineWidth = static_cast<std::int16_t>(std::min<int>(columns - 1, support::kMaxText));
  layout.screenLines = static_cast<std::int16_t>(pageRows - 1);
  return true;
}

Settings WithLayout(const Settings& configured, Layout layout) {
  Settings settings = configured;
  settings.lineWidth = layout.lineWidth;
  settings.screenLines = layout.screenLines;
  // Rounded down: a width of 79 gives 71.
  settings.lineBreak = static_cast<std::int16_t>(layout.lineWidth * 9 / 10);
  if (layout.lineWidth > 0) {
    settings.pixelsPerColumn =
        static_cast<std::int16_t>(settings.screenWidthInPixels / layout.lineWidth);
  }
  return settings;
}

}  // namespace config
