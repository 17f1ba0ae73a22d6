// Where the viewer's screen puts its parts for the console's size: the header on rows 1-2,
// the text window from row 3 to two rows above the bottom, then the message line and the
// key-help line. On 80 x 25: text 3-23, message 24, key help 25.
#pragma once
#include "support/console.h"

namespace viewer {

inline constexpr int kHeaderTop = 1;
inline constexpr int kTextTop = 3;

inline int TextBottom(const support::Console& console) { return console.Rows() - 2; }
inline int MessageRow(const support::Console& console) { return console.Rows() - 1; }
inline int KeyHelpRow(const support::Console& console) { return console.Rows(); }
/// Rows of the text window; 21 on 80 x 25.
inline int TextRows(const support::Console& console) { return TextBottom(console) - kTextTop + 1; }
/// The message text's width on the message line; 78 on 80 columns.
inline int MessageWidth(const support::Console& console) { return console.Columns() - 2; }

}  // namespace viewer
