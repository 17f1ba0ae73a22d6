// The viewer's records and state: page records (151 bytes in the string store), link records,
// one ViewerState per active level, the program-wide viewer globals and the services a level
// works with.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "collections/document_list.h"
#include "config/layout.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "store/string_store.h"
#include "support/console.h"
#include "support/file_services.h"
#include "support/runtime.h"
#include "support/short_string.h"
#include "support/utilities.h"
#include "viewer/dialogs.h"
#include "viewer/keys.h"

namespace viewer {

/// Text rows of a page at 80 x 25; the window has one more, the cursor's parking row.
inline constexpr int kPageLines = 21;
/// Line slots of a page record itself; only 1 to kPageLines can be filled at 80 x 25. A taller
/// page (FIT_TERMINAL) keeps its further lines in parts of kPartLines each, chained to it.
inline constexpr int kLineSlots = 23;
inline constexpr int kPartLines = 50;
inline constexpr std::size_t kPagePartBytes = 255;
inline constexpr std::size_t kPageRecordBytes = collections::kPageBufferLength;
/// The file name of the directory index page the program writes (see IsIndexPage).
inline constexpr std::string_view kIndexPageName = "$$$LFL$$.HTM";
/// The fixed title of header line 1.
inline constexpr std::string_view kViewerTitle = "HTML/XML viewer";

/// Index into the run's link records (ViewerGlobals::links); 0 is none; 32 bits in the page
/// record.
using LinkIndex = std::uint32_t;
inline constexpr LinkIndex kNoLink = 0;

enum class LinkKind : std::uint8_t { Anchor = 0, Link = 1 };

/// `linkType`: what a link's target is; 0 for anchors.
enum class LinkType : std::uint8_t {
  Anchor = 0,
  SameDocumentAnchor = 1,
  OtherDocument = 2,
  OtherDocumentAnchor = 3,
  OtherFile = 4,
  Ftp = 5,
  Http = 6,
  Https = 7,
  Mail = 8,
  Script = 9,
};

/// One link line or anchor line read; lives for the run.
struct LinkRecord {
  LinkIndex nextLink = kNoLink;  ///< next record of the same page
  /// The record before, kept while the page is its document's last one read (LastPageLinks).
  LinkIndex previousLink = kNoLink;
  store::StoreHandle targetText;
  std::int32_t linkNumber = 0;
  std::uint8_t markerLine = 0;    ///< page line 1-21; 0 until placed
  std::uint8_t markerColumn = 0;  ///< screen column; 0 while unplaced
  std::uint8_t textColumn = 0;    ///< a link's first character on screen; 0 while unplaced
  LinkKind linkKind = LinkKind::Anchor;
  LinkType linkType = LinkType::Anchor;
};

/// One page, as decoded from its 151 bytes and its parts (see EncodePage for the layout).
struct PageRecord {
  store::StoreHandle nextPage;      ///< empty while the following page has not been read
  store::StoreHandle previousPage;  ///< empty for page 1
  LinkIndex links = kNoLink;        ///< first link record of the page, in reading order
  LinkIndex selected = kNoLink;     ///< the selected link or anchor
  /// Slots 1 to LineSlots; [0] unused. 23, or more with parts.
  std::vector<store::StoreHandle> lines = std::vector<store::StoreHandle>(kLineSlots + 1);
  std::int32_t thisPage = 0;
  bool isLastPage = false;
  /// Where the page stands in the document's text whatever the layout: the letters and digits
  /// of the text lines before its first line, and before the line after its last.
  std::int32_t textStart = 0;
  std::int32_t textEnd = 0;
  std::vector<store::StoreHandle> parts;  ///< the stored parts with lines 24 on, in order
};

using PageBytes = collections::PageBuffer;

/// Block 0 holds nothing: no page linked there, no line in that slot.
inline bool IsEmpty(store::StoreHandle handle) { return handle.block == 0; }

/// The record's line slots.
int LineSlots(const PageRecord& page);
/// Slots of a record that holds pages of that many rows: 23, or 23 and whole parts.
int SlotsFor(int rows);

/// The 151-byte record: next (5), previous (5), links (4), selected (4), 23 lines (5 each),
/// thisPage (4), isLastPage (1), textStart (4), textEnd (4), the first part (5); then each
/// part of 255 bytes: the next part (5) and 50 lines. Little-endian; a handle is its block
/// (3) and offset (2). The bytes are the record and its parts one after the other.
PageBytes EncodePage(const PageRecord& page);
PageRecord DecodePage(std::string_view bytes);
/// The stored text of the record (part 0) or of one of its parts (1 on).
std::string_view PartText(const PageBytes& bytes, std::size_t part);
/// The handle of the part that follows a stored text (the record's first part, or a part's
/// next).
store::StoreHandle PartLink(std::string_view partText);

/// `selectMode`: how the selection is made when the page is shown.
enum class SelectMode : std::uint8_t { Keep = 0, First = 1, Last = 2 };

/// `SelectLink` modes.
enum class SelectRule : std::uint8_t {
  FirstLink = 1,
  LastLink = 2,
  NextLink = 3,
  PreviousLink = 4,
  NextAnchor = 5,
  PreviousAnchor = 6,
};

/// The open cache file, read a line ahead so that the end is known as soon as the last line
/// has been read.
class CacheReader {
 public:
  CacheReader() = default;
  explicit CacheReader(support::TextFileReader reader) : reader_(std::move(reader)) {}
  bool IsOpen() const { return reader_.IsOpen(); }
  /// The next line; false (and an empty line) at the end.
  bool ReadLine(std::string& line);
  /// No line is left to read.
  bool AtEnd();
  void Close() {
    reader_.Close();
    ahead_.reset();
  }

 private:
  support::TextFileReader reader_;
  std::optional<std::string> ahead_;
};

/// A page the heading keys made so that a heading's line stands at the top of the window:
/// the lines from there on of the page it starts in, then those of the next page.
struct ShiftedPage {
  store::StoreHandle handle;  ///< its own record; a page of the chain around it
  store::StoreHandle origin;  ///< the page of the chain it starts in
  int topLine = 1;            ///< that page's line shown first
};

/// Cells of one text-window row: the page line and the first and last screen column.
struct TextSpan {
  std::uint8_t line = 0;  ///< 0: none
  std::uint8_t first = 0;
  std::uint8_t last = 0;
};

/// The link or anchor a level had selected, told apart from the others in any layout.
struct ShownLink {
  LinkKind kind = LinkKind::Anchor;
  std::int32_t number = 0;  ///< 0: nothing was selected
  std::string target;
};

/// One active viewer level.
struct ViewerState {
  collections::DocumentRecord* viewedDocument = nullptr;
  std::optional<store::StoreHandle> startPage;  ///< page record a nested view starts on
  LinkIndex startSelection = kNoLink;
  std::int32_t pageNo = 1;
  bool quit = false;
  bool cacheOpen = false;
  CacheReader cache;  ///< the open cache file while cacheOpen
  SelectMode selectMode = SelectMode::First;
  bool cursorMode = false;
  bool marking = false;
  std::uint8_t markX = 1, markY = 1;
  std::uint8_t cursorX = 1, cursorY = 1;  ///< 1..LINE_WIDTH + 1, 1..SCREEN_LINES + 1
  TextSpan searchHit;                     ///< the hit of the last search, shown until the next key
  std::optional<ShiftedPage> shifted;     ///< the last one the heading keys made
  /// The layout the level last drew in, and where: the text position of the window's first
  /// line and the selection, so that it finds its place again in another layout.
  config::Layout layout;
  std::int32_t topText = 0;
  ShownLink shownLink;
};

/// The run's link records; index 0 is the "none" slot and never handed out.
class LinkTable {
 public:
  LinkTable() : records_(1) {}
  LinkTable(const LinkTable&) = delete;
  LinkTable& operator=(const LinkTable&) = delete;
  LinkIndex Add(const LinkRecord& record) {
    records_.push_back(record);
    return static_cast<LinkIndex>(records_.size() - 1);
  }
  LinkRecord& At(LinkIndex index) { return records_[index]; }
  const LinkRecord& At(LinkIndex index) const { return records_[index]; }

 private:
  std::vector<LinkRecord> records_;
};

/// The link records of a document's last page read, kept for making the page after it: the
/// records found by kind and number, and the ones placed, so that the unplaced ones go on to
/// the next page at the cost of those placed, however many are carried from page to page.
struct LastPageLinks {
  LinkIndex head = kNoLink;  ///< the page's list as this bookkeeping knows it
  LinkIndex tail = kNoLink;
  /// Kind and number to the page's records that have them, in the order of the list.
  std::unordered_map<std::uint64_t, std::vector<LinkIndex>> byMarker;
  std::vector<LinkIndex> placed;  ///< placed while the page was read, each once
  int line = 0;                   ///< the page line whose markers are being placed
  std::vector<LinkIndex> onLine;  ///< records placed on that line
};

/// The program-wide viewer globals; ViewerGlobals{} is their state at start-up.
struct ViewerGlobals {
  std::int16_t viewerDepth = 0;
  bool returnToTop = false;
  KeyState keys;               ///< CloseRequested, lastKey, lastScanCode
  bool cursorRoaming = false;  ///< set from CURSOR_ROAMING at start-up
  bool messagePending = false;
  support::Text pendingLine;  ///< last line read from the open cache file
  std::int32_t linkRecordCount = 0;
  std::int32_t pageRecordCount = 0;
  support::Text pendingAnchor;  ///< anchor to find in the document being opened
  /// The next level starts on a page with search hits (a search across documents) and
  /// shows them.
  bool pendingHits = false;
  support::ShortString<40> searchText;  ///< last search text, upper case
  bool searchForward = true;            ///< direction of the last search, for N
  LinkTable links;
  std::unordered_map<const collections::DocumentRecord*, LastPageLinks> lastPageLinks;
};

struct ViewerContext;
/// The file selection dialog (run by F5 after CloseCache); may run nested views.
using FileDialog = std::function<void(ViewerContext&, ViewerState&)>;
/// `FormatToCache`: formats the document into a new cache file and sets its cacheFileName.
using FormatToCacheFunction = std::function<void(collections::DocumentRecord&)>;

/// Everything a viewer level uses; the shell owns all of it. References outlive the context.
struct ViewerContext {
  support::Console& console;
  support::FileServices& files;
  config::Messages& messages;
  config::MarkupTables& tables;
  const config::Settings& settings;
  store::StringStore& store;
  support::Runtime& runtime;
  const support::Utilities& utilities;
  collections::DocumentList& documents;
  collections::DocumentServices& documentServices;
  ViewerGlobals& globals;
  FormatToCacheFunction formatToCache;
  FileDialog fileDialog;            ///< none: F5 beeps
  std::function<bool()> logIsOpen;  ///< for the information screen; none: closed
  /// Largest free block of the heap in KB for the information screen; none: the platform's.
  std::function<std::uint32_t()> largestFreeKb;
  std::string endOfDocumentText;  ///< `EndOfDocumentText`
  std::string version;            ///< the banner's version string
  std::string bookmarkFile = {};  ///< ProgramDirectory + ProgramName + ".PAG", or the user's
  std::string bookmarkDirectory = {};  ///< made before the first save; empty: beside the program
  std::vector<std::string> configurationFiles = {};  ///< read at start, for the information screen
  /// FIT_TERMINAL: brings the layout of `settings` to the screen's size of now; none: the
  /// configured layout holds.
  std::function<void()> fitToTerminal = {};

  DialogContext Dialogs() { return {console, files, messages, utilities, globals.keys}; }
  /// The DateSeparator character of the country.
  char DateSeparator() const { return utilities.dateSeparator; }
};

}  // namespace viewer
