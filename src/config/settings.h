// Program-wide settings, named by their configuration keys. Defaults make Settings{} the reset value.
#pragma once
#include <cstdint>
#include "support/short_string.h"

namespace config {

enum class AdobeMode : std::uint8_t { Off = 0, On = 1, Auto = 2 };
enum class TableMode : std::uint8_t { Standard = 0, Alternate = 1 };
/// Values of TABLE_FRAME, TABLE_RULE_COLUMN and TABLE_RULE_ROW.
enum class FrameMode : std::uint8_t { Never = 0, Html = 1, EmptyLine = 2, Always = 3 };
/// Values of LINK_CASE: link targets as the document wrote them, or upper-cased.
enum class LinkCase : std::uint8_t { Upper = 0, Keep = 1 };
/// Values of OUTPUT_CHARSET and OUTPUT_LINE_END.
enum class OutputCharset : std::uint8_t { Cp437 = 0, Utf8 = 1 };
enum class LineEnd : std::uint8_t { CrLf = 0, Lf = 1 };

/// Number values are 16-bit signed: a configured number above 32767 is stored as 32767.
/// TAB_SIZE, LINE_WIDTH and SCREEN_LINES are kept within ranges that cannot divide by zero
/// or leave a page without lines.
struct Settings {
  support::Name temporaryDirectory;                 ///< TEMP_DIRECTORY
  support::Name log;                                ///< LOG; start-up sets ProgramName + ".LOG"
  support::Text newPageString = "{:PAGE:%D:}";      ///< NEW_PAGE_STRING
  support::Name matchString;                        ///< MATCH_STRING; empty while the main file is read
  AdobeMode adobeConversion = AdobeMode::Off;       ///< ADOBE_CONVERSION
  support::Text adobeAutoMatch;                     ///< ADOBE_AUTO_MATCH
  bool useColors = true;                            ///< USE_COLORS
  bool generateToc = false;                         ///< GENERATE_TOC
  bool tocEntryOnNewScreen = false;                 ///< TOC_ENTRY_ON_NEW_SCREEN
  /// HEADING_ANCHORS: with GENERATE_TOC off, the viewer's headings keep the anchors the
  /// table of contents would link to, for the heading keys.
  bool headingAnchors = false;
  bool cacheFiles = false;                          ///< CACHE_FILES (stored, never read)
  bool saveBookmark = false;                        ///< SAVE_BOOKMARK
  bool cursorRoaming = false;                       ///< CURSOR_ROAMING
  TableMode tableMode = TableMode::Standard;        ///< TABLE_MODE
  FrameMode tableFrame = FrameMode::Never;          ///< TABLE_FRAME
  FrameMode tableRuleColumn = FrameMode::Never;     ///< TABLE_RULE_COLUMN
  FrameMode tableRuleRow = FrameMode::Never;        ///< TABLE_RULE_ROW
  bool linkHighlight = false;                       ///< LINK_HIGHLIGHT: selection and hit reversed
  LinkCase linkCase = LinkCase::Upper;              ///< LINK_CASE
  bool mouse = false;                               ///< MOUSE: wheel and clicks reach the viewer
  bool namesFromStart = false;  ///< NAMES_FROM_START: document names taken from the start directory
  /// LENIENT_HTML: the rules that real documents need where the strict ones lose text or
  /// layout (comments to "-->", a "<" or "&" that opens nothing is text, unquoted values to a
  /// blank, table numbers with units, long values cut, table widths that do not fit); off,
  /// every scanner and table rule holds as before.
  bool lenientHtml = false;
  /// FIT_TERMINAL: the viewer's screen takes the terminal's size (within 40 x 10 to 255 x 255)
  /// and follows its changes, and documents are laid out for it; off, it is 80 x 25.
  bool fitTerminal = false;
  std::int16_t indent = 2;                          ///< INDENT
  std::int16_t tabSize = 8;                         ///< TAB_SIZE; 0 is stored as 1
  std::int16_t lineWidth = 80;                      ///< LINE_WIDTH; stored within 1..255
  std::int16_t bookmarkEntries = 20;                ///< BOOKMARK_ENTRIES
  std::int16_t lineBreak = 72;                      ///< LINE_BREAK; start-up sets LINE_WIDTH * 9 / 10
  std::int16_t screenLines = 20;                    ///< SCREEN_LINES; stored within 1..20
  std::int16_t screenWidthInPixels = 640;           ///< SCREEN_WIDTH_IN_PIXELS; reset after every read
  std::int16_t pixelsPerColumn = 8;                 ///< 640 / LINE_WIDTH, set after every read
  /// DOCUMENT_CHARSET: AUTO, CP437 or a character set name, upper case; empty (no key): every
  /// byte of a document is a code-page-437 character and references keep their old rule.
  support::Name documentCharset;
  OutputCharset outputCharset = OutputCharset::Cp437;  ///< OUTPUT_CHARSET, of the batch output
  LineEnd outputLineEnd = LineEnd::CrLf;               ///< OUTPUT_LINE_END, of the batch output
};

}  // namespace config
