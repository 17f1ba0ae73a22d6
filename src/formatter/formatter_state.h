// The state of one formatting run, shared by the scanner, the element procedures, the line
// builder, lists, headings, links and tables; plus the services a run works with.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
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

/// Scanner states; scanState holds their numbers (0..20).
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

/// A text of at most N bytes held in place, with the operations of support::ShortString that
/// the scanner uses: every tag sets its name, and a short name is copied here by a few stores
/// rather than by a string's assignment. A longer value is cut on assignment, as there.
template <std::size_t N>
class TagText {
 public:
  static constexpr std::size_t kLimit = N;
  static constexpr std::size_t kBlock = 16;  ///< bytes AssignBlock copies
  static_assert(N >= kBlock);
  TagText() = default;
  TagText& operator=(std::string_view text) {
    size_ = text.size() < N ? text.size() : N;
    if (size_ > 0) std::memmove(bytes_.data(), text.data(), size_);  // it may be a part of itself
    return *this;
  }
  TagText& operator=(const char* text) { return *this = std::string_view(text); }
  /// The first `size` (at most kBlock) of kBlock readable bytes at `bytes`.
  void AssignBlock(const char* bytes, std::size_t size) {
    std::memcpy(bytes_.data(), bytes, kBlock);
    size_ = size;
  }
  /// Appends what still fits; the rest is cut.
  TagText& append(std::string_view text) {
    const std::size_t n = text.size() < N - size_ ? text.size() : N - size_;
    if (n > 0) std::memcpy(bytes_.data() + size_, text.data(), n);
    size_ += n;
    return *this;
  }
  void push_back(char c) {
    if (size_ < N) bytes_[size_++] = c;
  }
  /// Shortens to n bytes; a larger n changes nothing.
  void resize(std::size_t n) {
    if (n < size_) size_ = n;
  }
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  operator std::string_view() const { return {bytes_.data(), size_}; }  // NOLINT: as ShortString
  operator support::ShortString<N>() const { return std::string_view(*this); }  // NOLINT
  bool operator==(std::string_view other) const { return std::string_view(*this) == other; }

 private:
  std::array<char, N> bytes_{};
  std::size_t size_ = 0;
};

/// A name of up to kPackedNameLimit bytes as two words and its size, so that a cache slot is
/// chosen and compared without a loop over the name.
struct PackedName {
  static constexpr std::size_t kPackedNameLimit = 16;
  static constexpr std::uint8_t kTooLong = 0xFF;  ///< size of a longer name: packs nothing
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::uint8_t size = kTooLong;
  bool packed() const { return size != kTooLong; }
  bool operator==(const PackedName&) const = default;
};

/// The configured records a run has looked up, so that each name is searched (and its
/// strings fetched from the store) once per run. Each map stops growing at kLookupCacheLimit.
struct LookupCache {
  static constexpr std::size_t kLookupCacheLimit = 1024;
  /// An attribute record's string, and the same without its colour codes while USE_COLORS is
  /// off.
  struct AttributeStrings {
    std::string configured;
    std::string shown;
  };
  /// An attribute name (upper case) met on an element, and the record it matched (or none).
  struct KnownAttribute {
    PackedName name;
    const config::ElementAttributeDef* record = nullptr;
  };
  static constexpr std::size_t kKnownAttributesLimit = 8;  ///< per element name
  struct Element {
    const config::ElementDef* record = nullptr;
    bool found = false;
    bool isDefault = false;
    /// The configured strings, without their colour codes while USE_COLORS is off, as the
    /// tag's string takes them.
    TagText<support::Name::kLimit> startString;
    TagText<support::Name::kLimit> endString;
    /// The attributes met on this element so far, searched in front of the pair cache.
    std::array<KnownAttribute, kKnownAttributesLimit> knownAttributes{};
    std::uint8_t knownAttributeCount = 0;
  };
  /// Lets a name be looked up without making a string of it first; names are short, so a
  /// byte-wise hash (FNV-1a) beats the library's.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      std::uint64_t hash = 14695981039346656037ull;
      for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      }
      return static_cast<std::size_t>(hash);
    }
  };
  template <typename Value>
  using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;
  NameMap<Element> elements;
  /// The elements of short names looked up last, in front of the map (whose nodes stay put):
  /// two per bucket of the packed name, the later first.
  struct RecentElement {
    PackedName name;
    Element* element = nullptr;
  };
  static constexpr std::size_t kRecentBucketBits = 6;
  static constexpr std::size_t kRecentSlots = 64;
  std::array<RecentElement, 2 * (std::size_t{1} << kRecentBucketBits)> recentElements{};
  /// The element of the tag being dispatched (its record is currentElement while it is).
  Element* currentElement = nullptr;
  /// Keyed by element name, a NUL and the attribute name.
  NameMap<const config::ElementAttributeDef*> attributes;
  /// The pairs looked up last, by hash slot, in front of that map.
  struct RecentAttribute {
    support::Name element;
    support::Name attribute;
    const config::ElementAttributeDef* record = nullptr;
    bool set = false;
  };
  std::array<RecentAttribute, kRecentSlots> recentAttributes{};
  std::unordered_map<const config::ElementAttributeDef*, AttributeStrings> attributeStrings;
  AttributeStrings overflowStrings;  ///< the last ones fetched once the map is full
  /// The record whose strings were asked for last, and where they are.
  const config::ElementAttributeDef* lastStringsRecord = nullptr;
  const AttributeStrings* lastStrings = nullptr;
  /// Emptied when the document declares an entity.
  NameMap<std::optional<std::string>> entityNames;
  std::unordered_map<std::uint32_t, std::optional<std::string>> entityCodes;
  /// What ResolveEntity gave for a character reference ("#" and a code) as it was written.
  NameMap<std::string> characterReferences;
  /// The references met last, by their packed name as written, with their text in one of the
  /// two maps above; emptied with them.
  struct RecentEntity {
    PackedName name;
    const std::string* text = nullptr;
  };
  std::array<RecentEntity, kRecentSlots> recentEntities{};
  Element overflowElement;  ///< the last element looked up once the map is full
};

/// The part of a line after a split, with its invisible byte count.
struct SplitRest {
  std::string text;
  std::int16_t invisible = 0;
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
};

/// Everything one FormatDocument call owns; FormatterState{} is the state at its start
/// (the caller then sets fileName, conversion and pageNumber).
struct FormatterState {
  FormatterState() = default;
  FormatterState(const FormatterState&) = delete;
  FormatterState& operator=(const FormatterState&) = delete;

  // Scanner (document reader).
  support::Text fileName;
  bool* conversion = nullptr;  ///< the document's adobeConversion flag; A_HREF may set it
  ScanState scanState = ScanState::Text;
  TagText<support::Name::kLimit> elementName;  ///< also the keyword of a declaration
  support::Name attributeName;   ///< in a declaration: the entity name
  support::Text attributeValue;  ///< with its opening (and, once complete, closing) quote
  support::Name entityName;      ///< also the text collected by ENTITY

  // Element dispatch.
  TagText<support::Name::kLimit> elementString;  ///< configured start or end string of the tag
  support::Name pendingTagText;  ///< the part after "%S", written when the tag ends
  const config::ElementDef* currentElement = nullptr;             ///< not owned
  const config::ElementAttributeDef* currentAttribute = nullptr;  ///< not owned
  bool isEndTag = false;
  bool inDeclaration = false;  ///< inside "<!ENTITY ..."
  bool valueWanted = false;
  OutMode outMode = OutMode::Normal;

  // Line builder.
  support::Text line;
  std::int16_t invisibleCount = 0;  ///< bytes of line that take no column
  SplitRest wrapRest;               ///< WrapLine's rest of the line, reused
  std::string formattedLine;        ///< FlushLine's line as laid out, reused
  bool markerNext = false;
  bool lastWasSpace = false;
  bool lastLineBlank = true;
  bool topOfPage = false;
  bool preformatted = true;
  bool capsMode = false;
  bool captureMode = false;
  bool commentMode = false;  ///< captured text is dropped, even while a title is set
  std::uint8_t alignment = kAlignmentLeft;
  bool cellMode = false;
  std::int32_t linesWritten = 0;  ///< 32-bit: long documents pass 32767 lines
  std::int32_t pageStartLine = 0;
  std::int32_t pageNumber = 0;   ///< FormatDocument sets the first page argument
  std::int16_t indentLevel = 0;  ///< in steps of INDENT
  std::array<ColourEntry, kColourStackSize + 1> colourStack{};  ///< slot 0 unused
  std::int16_t colourTop = 0;                                   ///< 0 = empty

  // Lists, headings, links and the table of contents.
  ContentsState contents;

  // Tables.
  TableContext tables;

  LookupCache lookups;

  // Input.
  bool inputOpen = false;
  bool endOfInput = false;
  std::uint64_t inputBytes = 0;   ///< bytes of the document read so far
  std::uint64_t blockOffset = 0;  ///< where `block` starts in the document
  std::uint64_t tagOffset = 0;    ///< where the "<" of the last tag begun stands
  std::array<char, kBlockSize> block{};
};

/// Values that outlive one run: the shared document title and two one-shot flags.
struct FormatterCarry {
  support::Text title;  ///< captured text goes here while not empty
  bool hangingIndent = false;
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

/// One run: its services and its state. Every formatter operation takes this.
struct FormatterRun {
  explicit FormatterRun(FormatterContext& runContext) : context(runContext) {}
  FormatterContext& context;
  FormatterState state;
};

}  // namespace formatter
