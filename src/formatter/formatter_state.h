// The state of one formatting run, shared by the scanner, the element procedures, the line
// builder, lists, headings, links and tables; plus the services a run works with.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/settings.h"
#include "formatter/table_model.h"
#include "support/short_string.h"

namespace config {
class MarkupTables;
class Messages;
struct ElementDef;
struct ElementAttributeDef;
}  // namespace config
namespace store {
class StringStore;
}  // namespace store
namespace support {
class Runtime;
struct Utilities;
}  // namespace support

namespace formatter {

class FormattedTextSink;
class DocumentInput;
class FormatterHost;
class TocPageFile;

inline constexpr std::size_t kBlockSize = 4096;  ///< bytes read from a document at a time
inline constexpr int kMaxListLevels = 9;
inline constexpr int kMaxHeadingLevels = 9;
inline constexpr int kColourStackSize = 10;
inline constexpr std::size_t kQuotedValueLimit = 250;    ///< H22 past this
inline constexpr std::size_t kUnquotedValueLimit = 200;  ///< H23 past this

/// Scanner states; scanState holds their numbers (0..22).
enum class ScanState : std::uint8_t {
  Text = 0,
  CommentDash = 1,  ///< one "-" seen
  CommentOpen = 2,  ///< "--" seen
  CommentText = 3,
  CommentTextDash = 4,  ///< one "-" in the comment text
  CommentClose = 5,     ///< "--" in the comment text
  AfterLess = 6,
  ElementName = 7,
  SkipToTagEnd = 8,
  EntityReference = 9,
  AfterBang = 10,
  DeclarationKeyword = 11,
  CDataContent = 12,
  MarkedSectionKeyword = 13,
  AttributeName = 14,
  AfterAttributeName = 15,
  BeforeValue = 16,
  DoubleQuotedValue = 17,
  SingleQuotedValue = 18,
  UnquotedValue = 19,
  ProcessingInstruction = 20,
  EndTagSlash = 21,  ///< LENIENT_HTML: "</" seen
  BangDash = 22,     ///< LENIENT_HTML: "<!-" seen
};

/// What happens to text besides the line builder.
enum class OutMode : std::uint8_t {
  Normal = 0,
  DirectData = 1,     ///< OUT_DATA: the next quoted value goes straight into the text
  CollectEntity = 2,  ///< ENTITY: text is collected into entityName
};

/// Alignment of document lines (0 is also stored by the CENTER end and counts as left).
inline constexpr std::uint8_t kAlignmentLeft = 1;
inline constexpr std::uint8_t kAlignmentCentre = 2;
inline constexpr std::uint8_t kAlignmentRight = 3;

/// One colour opened by an element string.
struct ColourEntry {
  char foreground = 'Q';
  char background = 'Q';
  support::Name key;  ///< page, line and element name of the opening tag
};

/// Lists, headings, links and the table of contents: their counters and the heading being
/// collected.
struct ContentsState {
  std::int16_t listLevel = 0;
  /// Per level 1..9: 0 for an unordered list, else the next item's number; slot 0 unused.
  std::array<std::int16_t, kMaxListLevels + 1> listCounters{};
  std::array<std::int16_t, kMaxHeadingLevels + 1> headingCounters{};  ///< slot 0 unused
  support::Text headingAnchor;
  support::Text headingText;
  bool collectingHeading = false;
  std::int32_t linkCount = 0;
  std::int32_t anchorCount = 0;
  /// 0 before the first entry, the open list levels of the page while entries are written,
  /// 1 once the page is finished.
  std::int16_t tocDepth = 0;
  /// The table-of-contents page file while it is open (name in TEMP_DIRECTORY).
  std::string tocFileName;
  bool tocFileOpen = false;
  /// Right after a list item's mark, or once a start tag has ended a definition term's
  /// line: the visible length of the line then and the lines written. While no
  /// text or line came after it, start strings lose their leading line ends, so that the
  /// item's text follows on the line.
  bool itemStart = false;
  int itemVisible = 0;
  std::int32_t itemLinesWritten = 0;
  bool termOpen = false;  ///< a definition term's line is not yet ended by a start tag
};

/// The caches of one run's lookups (lookups.h); FormatterState owns them.
class Lookups {
 public:
  Lookups();
  ~Lookups();
  Lookups(const Lookups&) = delete;
  Lookups& operator=(const Lookups&) = delete;

  struct Caches;
  Caches& caches() { return *caches_; }

 private:
  std::unique_ptr<Caches> caches_;
};

/// The scanner's part of a run: the document it reads, its state, the tag it collects and
/// dispatches, and the lookups behind the dispatch.
struct ScannerState {
  support::Text fileName;
  bool* conversion = nullptr;  ///< the document's adobeConversion flag; A_HREF may set it
  ScanState scanState = ScanState::Text;
  support::Name elementName;     ///< also the keyword of a declaration
  support::Name attributeName;   ///< in a declaration: the entity name
  support::Text attributeValue;  ///< with its opening (and, once complete, closing) quote
  support::Name entityName;      ///< also the text collected by ENTITY
  bool inDeclaration = false;    ///< inside "<!ENTITY ..."
  bool valueWanted = false;

  // The tag being dispatched.
  support::Name elementString;   ///< configured start or end string of the tag
  support::Name pendingTagText;  ///< the part after "%S", written when the tag ends
  const config::ElementDef* currentElement = nullptr;             ///< not owned
  const config::ElementAttributeDef* currentAttribute = nullptr;  ///< not owned
  bool isEndTag = false;
  OutMode outMode = OutMode::Normal;

  Lookups lookups;

  // Input.
  bool inputOpen = false;
  bool endOfInput = false;
  std::uint64_t inputBytes = 0;   ///< bytes of the document read so far
  std::uint64_t blockOffset = 0;  ///< where `block` starts in the document
  std::uint64_t tagOffset = 0;    ///< where the "<" of the last tag begun stands
  std::array<char, kBlockSize> block{};
};

/// LENIENT_HTML: what a form control needs once its tag has ended or its first option is read.
struct FormControls {
  bool inputOpen = false;    ///< the tag being read is an INPUT start tag
  bool altGiven = false;     ///< its ALT shows instead of the control
  support::Name inputType;   ///< upper case, unquoted
  support::Text inputValue;  ///< unquoted, references resolved
  bool inSelect = false;
  bool optionSeen = false;
  bool optionsHidden = false;  ///< the text of the options after the first one is dropped
};

/// Everything one FormatDocument call owns; FormatterState{} is the state at its start
/// (the caller then sets fileName and conversion, and the line builder its first page).
struct FormatterState {
  FormatterState() = default;
  FormatterState(const FormatterState&) = delete;
  FormatterState& operator=(const FormatterState&) = delete;

  ScannerState scan;

  // What the element procedures set for the line builder.
  bool preformatted = true;
  bool capsMode = false;
  bool captureMode = false;
  bool commentMode = false;  ///< captured text is dropped, even while a title is set
  support::Name commentOpener;  ///< LENIENT_HTML: the element whose end shows text again
  std::uint8_t alignment = kAlignmentLeft;
  bool cellMode = false;
  std::int16_t indentLevel = 0;  ///< in steps of INDENT
  std::array<ColourEntry, kColourStackSize + 1> colourStack{};  ///< slot 0 unused
  std::int16_t colourTop = 0;                                   ///< 0 = empty

  // Lists, headings, links and the table of contents.
  ContentsState contents;

  // Tables.
  TableContext tables;

  FormControls form;
};

/// Values that outlive one run: the shared document title and two one-shot flags.
struct FormatterCarry {
  support::Text title;  ///< captured text goes here while not empty
  bool hangingIndent = false;
  /// LENIENT_HTML: the hanging line is a definition term, at its list's edge.
  bool termOutdent = false;
  bool headingJustEnded = false;
};

/// What the formatter reads of the run mode and the command line.
struct FormatterOptions {
  bool viewerMode = true;         ///< RunMode: page markers, link and anchor lines
  bool tableDiagnostics = false;  ///< XT
  /// The link checker: outside viewer mode each link and anchor is told to the host
  /// (FormatterHost::LinkMet, AnchorMet) instead of being marked.
  bool noteLinks = false;
};

struct FormatterRun;  // line_builder.h: the context, the state and the line builder of a run

/// The services of one run; all references outlive it.
struct FormatterContext {
  config::Settings& settings;
  config::MarkupTables& tables;
  config::Messages& messages;
  store::StringStore& store;
  support::Runtime& runtime;
  support::Utilities& utilities;  ///< the element trace (XE) and the date separator
  DocumentInput& input;           ///< opens and reads documents
  FormattedTextSink& output;      ///< FormattedOutput
  FormatterHost& host;            ///< progress reports and the console line
  FormatterCarry& carry;
  FormatterOptions options;
  TocPageFile* tocPage = nullptr;  ///< the table-of-contents page; none: it is not written
};

}  // namespace formatter
