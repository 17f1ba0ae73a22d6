#include "formatter/document_reader.h"

#include <algorithm>
#include <array>

#include "formatter/element_dispatch.h"
#include "formatter/formatted_text.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "formatter/table_layout.h"
#include "formatter/text_helpers.h"
#include "formatter/text_scan.h"
#include "support/runtime.h"
#include "support/utilities.h"

namespace formatter {
namespace {

constexpr char kLineFeed = 10;
constexpr char kDoubleQuote = '"';
constexpr char kSingleQuote = '\'';
constexpr int kTraceLog = 5;  // TraceLine: the line to the log
constexpr std::string_view kScanFault = "Unexpected internal scanning status";

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

void Emit(FormatterRun& run, std::string_view text, AppendMode mode = AppendMode::Plain) {
  EmitText(run, text, static_cast<std::uint8_t>(mode));
}

void EmitByte(FormatterRun& run, unsigned char b, AppendMode mode = AppendMode::Plain) {
  const char c = static_cast<char>(b);
  Emit(run, std::string_view(&c, 1), mode);
}

// Text bytes of documents made by Adobe Acrobat and what they become in code page 437; a
// byte not listed stays itself, a control byte not listed is dropped.
struct ConversionRow {
  unsigned char from;
  std::string_view to;
  AppendMode mode = AppendMode::Plain;
};

constexpr ConversionRow kConversionTable[] = {
    {0x0C, "\x0C", AppendMode::SpaceAfter},
    {0x24, "$", AppendMode::SpaceAfter},
    {0x28, "(", AppendMode::SpaceAfter},
    {0x2F, "/", AppendMode::SpaceAfter},
    {0x5B, "[", AppendMode::SpaceAfter},
    {0x5C, "\\", AppendMode::SpaceAfter},
    {0x5E, "^", AppendMode::SpaceAfter},
    {0x5F, "_", AppendMode::SpaceAfter},
    {0x11, " - "},
    {0x84, " - "},
    {0xD0, " - "},
    {0xD1, " - "},
    {0x88, "\x85"},
    {0x8E, "\x82"},
    {0x8F, "\x8A"},
    {0x90, "'"},
    {0xD4, "'"},
    {0xD5, "'"},
    {0x91, "\x89"},
    {0xEB, "\x89"},
    {0x92, "\x96"},
    {0x9E, "\x96"},
    {0x95, "\x8B"},
    {0x96, "\r   *"},
    {0x97, "\x93"},
    {0x99, ":"},
    {0x9A, "\x94"},
    {0x9D, "\x97"},
    {0xA4, "* "},
    {0xA5, "\r *"},
    {0xB7, "\r *"},
    {0xAA, "\""},
    {0xD2, "\""},
    {0xD3, "\""},
    {0xAE, " \"", AppendMode::SpaceAfter},
    {0xB0, "."},
    {0xB3, "<="},
    {0xB9, "<"},
    {0xC4, "\x9F"},
    {0xC9, " "},
    {0xFE, " "},
    {0xDE, "fi"},
};

void Convert(FormatterRun& run, unsigned char b) {
  for (const ConversionRow& row : kConversionTable) {
    if (row.from == b) {
      Emit(run, row.to, row.mode);
      return;
    }
  }
  if (b >= 0x20) EmitByte(run, b);
}

void ValueTooLong(FormatterRun& run, std::string_view id) {
  const std::string shown = std::string(run.state.attributeValue.str().substr(0, 30)) + "...";
  run.context.runtime.FatalStop(Message(run, id, shown));
}

// Emit of an entity's text; most are a character or a few.
void EmitEntityText(FormatterRun& run, std::string_view text) {
  const FormatterState& s = run.state;
  if (s.collectingHeading || s.capsMode) {
    Emit(run, text);
  } else {
    AppendFixedText(run, text, AppendMode::Plain);
  }
}

void ResolveAndEmit(FormatterRun& run) {
  FormatterState& s = run.state;
  const std::string_view name = s.entityName;
  // A reference met lately is found by its packed name, with the text one of the two maps
  // below gave for it.
  LookupCache::RecentEntity* recent = nullptr;
  PackedName packed;
  if (name.size() >= 2 && name.size() <= PackedName::kPackedNameLimit) {
    std::array<char, PackedName::kPackedNameLimit> bytes{};
    std::copy(name.begin(), name.end(), bytes.begin());
    packed = PackZeroPadded(bytes.data(), name.size());
    recent = &RecentEntitySlot(s.lookups, packed);
    if (recent->name == packed && recent->text != nullptr) {
      s.entityName.clear();
      EmitEntityText(run, *recent->text);
      return;
    }
  }
  // A name met before needs no copies; a first letter makes it no character code.
  if (name.size() >= 2 && support::IsLetter(name[0])) {
    if (const std::string* text = KnownEntityText(run, name)) {
      if (recent != nullptr) *recent = {packed, text};
      s.entityName.clear();
      EmitEntityText(run, *text);
      return;
    }
  }
  // A character reference gives the same text each time: its code is looked up by value,
  // and a document declares entities by name only.
  if (name.size() >= 2 && name[0] == '#') {
    if (const std::string* text = KnownCharacterReference(run, name)) {
      if (recent != nullptr) *recent = {packed, text};
      s.entityName.clear();
      EmitEntityText(run, *text);
      return;
    }
    const std::string written(name);
    const std::string text = ResolveEntity(run);
    RememberCharacterReference(run, written, text);
    Emit(run, text);
    return;
  }
  const std::string text = ResolveEntity(run);
  Emit(run, text);
}

// EndOfTag, inlined where most tags end.
[[gnu::always_inline]] inline void FinishTag(FormatterRun& run) {
  FormatterState& s = run.state;
  if (!s.pendingTagText.empty()) WritePendingTagText(run);
  s.elementName.clear();
  s.attributeName.clear();
  s.attributeValue.clear();
  s.inDeclaration = false;
  s.scanState = ScanState::Text;
  if (run.context.utilities.traceOn) {
    support::TraceLine(run.context.utilities, run.context.runtime, "", kTraceLog);
  }
}

// The rows shared by states 7, 14, 15, 16 and 19 for ">" and "<".
void EndTagAt(FormatterRun& run, char c) {
  EndOfTag(run);
  if (c == '<') run.state.scanState = ScanState::AfterLess;
}

void QuotedValue(FormatterRun& run, char c, char quote) {
  FormatterState& s = run.state;
  if (c == quote) {
    if (s.inDeclaration) {
      DeclareEntity(run);
    } else if (s.outMode == OutMode::DirectData) {
      AppendText(run, "\r", AppendMode::Plain);
      s.outMode = OutMode::Normal;
      // The opening quote kept for the value is no part of the next attribute's value.
      s.attributeValue.clear();
    } else {
      s.attributeValue.push_back(c);
      ApplyAttributeValue(run);
    }
    s.attributeName.clear();
    s.scanState = ScanState::AttributeName;
    return;
  }
  if (c == kLineFeed) c = ' ';
  if (s.outMode == OutMode::DirectData) {
    AppendText(run, std::string_view(&c, 1), AppendMode::Plain);
  } else if (s.valueWanted) {
    if (s.attributeValue.size() > kQuotedValueLimit) ValueTooLong(run, "H22");
    s.attributeValue.push_back(c);
  }
}

bool IsSeparator(char c) { return c == kLineFeed || c == ' ' || c == '/'; }

// Bytes that end a run which a tag state only collects or skips ('\r' included: the scanner
// drops it, so a run stops there and the byte is taken on its own).
constexpr std::array<bool, 256> StopsAt(std::string_view stops) {
  std::array<bool, 256> table{};
  table[static_cast<unsigned char>('\r')] = true;
  for (const char c : stops) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kNameStops = StopsAt("\n /<>");
constexpr std::array<bool, 256> kAttributeStops = StopsAt("\n /<>=");
constexpr std::array<bool, 256> kDoubleQuoteStops = StopsAt("\"\n");
constexpr std::array<bool, 256> kSingleQuoteStops = StopsAt("'\n");
constexpr std::array<bool, 256> kCommentStops = StopsAt("-");
constexpr std::array<bool, 256> kTagEndStops = StopsAt(">");
constexpr std::array<bool, 256> kEntityStops = StopsAt("\n <;");

std::size_t RunLength(std::string_view bytes, const std::array<bool, 256>& stops) {
  std::size_t end = 0;
  while (end < bytes.size() && !stops[Byte(bytes[end])]) ++end;
  return end;
}

// Bytes of a quoted value before its closing quote, a line feed or a carriage return, taken at
// once: dropped when no value is wanted, else collected while within the limit. 0 when the
// first byte needs QuotedValue (and always while the value goes straight into the text).
std::size_t QuotedRun(FormatterState& s, std::string_view bytes,
                      const std::array<bool, 256>& stops) {
  if (s.outMode == OutMode::DirectData) return 0;
  const std::size_t n = RunLength(bytes, stops);
  if (n == 0 || !s.valueWanted) return n;
  if (s.attributeValue.size() + n > kQuotedValueLimit + 1) return 0;
  s.attributeValue.append(bytes.substr(0, n));
  return n;
}

// The quoted value of ScanPlainAttribute: the steps of states 16 and 17 or 18 up to the
// closing quote, as QuotedRun and QuotedValue take them. 0 for a value with a line end, one
// past its limit or not closed in these bytes, and in a declaration.
std::size_t ScanQuotedAttribute(FormatterRun& run, std::string_view name, std::string_view rest) {
  FormatterState& s = run.state;
  const char quote = rest.front();
  const std::size_t size =
      RunLength(rest.substr(1), quote == kDoubleQuote ? kDoubleQuoteStops : kSingleQuoteStops);
  if (s.inDeclaration || size + 1 >= rest.size() || rest[size + 1] != quote ||
      size >= kQuotedValueLimit) {
    return 0;
  }
  MatchAttributeName(run, name);
  if (s.outMode == OutMode::DirectData) {
    // QuotedRun leaves such a value to QuotedValue byte by byte; at its end nothing of it
    // stays for the next attribute.
    for (std::size_t i = 1; i <= size; ++i) AppendText(run, rest.substr(i, 1), AppendMode::Plain);
    AppendText(run, "\r", AppendMode::Plain);
    s.outMode = OutMode::Normal;
    s.attributeValue.clear();
  } else {
    // A value not wanted is dropped there, as its bytes would be here.
    ApplyAttributeValue(run, rest.substr(0, size + 2));
  }
  s.attributeName.clear();
  s.scanState = ScanState::AttributeName;
  return name.size() + 1 + size + 2;
}

// An attribute with a value, name=value then a separator, ">" or "<", or name="value": the
// steps of states 14, 16 and 19 (or 17 and 18) taken at once, with the same calls in the
// same order. 0 when the bytes hold anything else (a carriage return, a value near its
// limit, the block's end).
std::size_t ScanPlainAttribute(FormatterRun& run, std::string_view bytes) {
  FormatterState& s = run.state;
  const std::size_t equals = RunLength(bytes, kAttributeStops);
  if (equals == 0 || equals + 1 >= bytes.size() || bytes[equals] != '=' ||
      (bytes[0] == '-' && s.attributeName.empty())) {
    return 0;
  }
  const std::string_view rest = bytes.substr(equals + 1);
  const char first = rest.front();
  if (first == kDoubleQuote || first == kSingleQuote) {
    return ScanQuotedAttribute(run, bytes.substr(0, equals), rest);
  }
  const std::size_t size = RunLength(rest, kNameStops);
  if (size == 0 || size >= rest.size() || size > kUnquotedValueLimit + 1) return 0;
  const char end = rest[size];
  if (!IsSeparator(end) && end != '>' && end != '<') return 0;
  MatchAttributeName(run, bytes.substr(0, equals));
  ApplyAttributeValue(run, rest.substr(0, size));
  if (IsSeparator(end)) {
    s.scanState = ScanState::AttributeName;
  } else {
    EndTagAt(run, end);
  }
  return equals + 1 + size + 1;
}

// A reference met lately, "&" and a short name ended by ";", a blank or a line feed: the
// steps of states 0 and 9 taken at once, with the text ResolveAndEmit finds for the name in
// the recent slots. 0 for any other reference, and while ENTITY collects its text.
std::size_t ScanKnownEntity(FormatterRun& run, std::string_view bytes) {
  FormatterState& s = run.state;
  const std::string_view rest = bytes.substr(1);
  const std::size_t size = RunLength(rest, kEntityStops);
  if (size < 2 || size > PackedName::kPackedNameLimit || size >= rest.size() ||
      !s.entityName.empty() || !PackableInBlock(s, rest.data())) {
    return 0;
  }
  const char end = rest[size];
  if (end != ';' && end != ' ' && end != kLineFeed) return 0;
  const PackedName name = PackInBlock(rest.data(), size);
  const LookupCache::RecentEntity& recent = RecentEntitySlot(s.lookups, name);
  if (recent.name != name || recent.text == nullptr) return 0;
  EmitEntityText(run, *recent.text);
  return 1 + size + 1;
}

// One step of the scanner; inlined into the scanning loop, where most steps inside tags are.
[[gnu::always_inline]] inline std::size_t ScanStep(FormatterRun& run, std::string_view bytes) {
  const char c = bytes.front();
  if (c == '\r') return 1;
  FormatterState& s = run.state;
  switch (s.scanState) {
    case ScanState::Text:
      if (c == '&') {
        if (const std::size_t n = ScanKnownEntity(run, bytes); n > 0) return n;
        s.scanState = ScanState::EntityReference;
      } else if (c == '<') {
        s.scanState = ScanState::AfterLess;
      } else if (c == kLineFeed) {
        Emit(run, s.preformatted ? "\r" : " ");
      } else if (c == kTab) {
        AppendText(run, s.preformatted ? std::string_view(&kTab, 1) : " ", AppendMode::Plain);
      } else if (c == ' ') {
        if (s.preformatted) {
          AppendText(run, std::string_view(&kHardBlank, 1), AppendMode::Plain);
        } else {
          Emit(run, " ");
        }
      } else {
        run.context.carry.headingJustEnded = false;
        if (s.outMode == OutMode::CollectEntity) {
          s.entityName.push_back(c);
        } else if (s.conversion != nullptr && *s.conversion) {
          Convert(run, Byte(c));
        } else {
          Emit(run, std::string_view(&c, 1));
        }
      }
      break;

    case ScanState::EntityReference:
      if (const std::size_t n = RunLength(bytes, kEntityStops); n > 0) {
        s.entityName.append(bytes.substr(0, n));
        return n;
      }
      if (c == '<') {
        ResolveAndEmit(run);
        s.scanState = ScanState::AfterLess;
      } else if (c == kLineFeed || c == ' ' || c == ';') {
        ResolveAndEmit(run);
        s.scanState = ScanState::Text;
      } else {
        s.entityName.push_back(c);
      }
      break;

    case ScanState::AfterLess:
      if (c == ' ') {
      } else if (c == '!') {
        s.scanState = ScanState::AfterBang;
      } else if (c == '?') {
        s.scanState = ScanState::ProcessingInstruction;
      } else if (c == '-') {
        s.scanState = ScanState::CommentDash;
      } else {
        s.elementName.clear();
        s.elementName.push_back(c);
        s.scanState = ScanState::ElementName;
      }
      break;

    case ScanState::ElementName:
      if (const std::size_t n = RunLength(bytes, kNameStops); n > 0) {
        s.elementName.append(bytes.substr(0, n));
        return n;
      }
      if (IsSeparator(c)) {
        DispatchElement(run);
        s.scanState = ScanState::AttributeName;
      } else if (c == '>' || c == '<') {
        DispatchElement(run);
        EndTagAt(run, c);
      } else {
        s.elementName.push_back(c);
      }
      break;

    case ScanState::AttributeName:
      if (const std::size_t n = ScanPlainAttribute(run, bytes); n > 0) return n;
      if (const std::size_t n = RunLength(bytes, kAttributeStops);
          n > 0 && !(c == '-' && s.attributeName.empty())) {
        s.attributeName.append(bytes.substr(0, n));
        return n;
      }
      if (IsSeparator(c)) {
        if (s.attributeName.empty()) break;
        if (s.inDeclaration) {
          s.valueWanted = true;
          s.scanState = ScanState::BeforeValue;
        } else {
          MatchAttribute(run);
          s.scanState = ScanState::AfterAttributeName;
        }
      } else if (c == '=') {
        MatchAttribute(run);
        s.scanState = ScanState::BeforeValue;
      } else if (c == '>' || c == '<') {
        MatchAttribute(run);
        EndTagAt(run, c);
      } else if (c == '-' && s.attributeName.empty()) {
        s.scanState = ScanState::CommentDash;
      } else {
        s.attributeName.push_back(c);
      }
      break;

    case ScanState::AfterAttributeName:
      if (IsSeparator(c)) {
      } else if (c == '=') {
        s.scanState = ScanState::BeforeValue;
      } else if (c == '>' || c == '<') {
        MatchAttribute(run);
        EndTagAt(run, c);
      } else {
        s.attributeName = std::string_view(&c, 1);
        s.scanState = ScanState::AttributeName;
      }
      break;

    case ScanState::BeforeValue:
      if (IsSeparator(c)) {
      } else if (c == kDoubleQuote) {
        s.attributeValue = std::string_view(&c, 1);
        s.scanState = ScanState::DoubleQuotedValue;
      } else if (c == kSingleQuote) {
        s.attributeValue = std::string_view(&c, 1);
        s.scanState = ScanState::SingleQuotedValue;
      } else if (c == '>' || c == '<') {
        MatchAttribute(run);
        EndTagAt(run, c);
      } else {
        s.attributeValue = std::string_view(&c, 1);
        s.scanState = ScanState::UnquotedValue;
      }
      break;

    case ScanState::DoubleQuotedValue:
      if (const std::size_t n = QuotedRun(s, bytes, kDoubleQuoteStops); n > 0) return n;
      QuotedValue(run, c, kDoubleQuote);
      break;

    case ScanState::SingleQuotedValue:
      if (const std::size_t n = QuotedRun(s, bytes, kSingleQuoteStops); n > 0) return n;
      QuotedValue(run, c, kSingleQuote);
      break;

    case ScanState::UnquotedValue:
      // Taken at once only while the value stays within its limit; the byte that passes it
      // stops the run here.
      if (const std::size_t n = RunLength(bytes, kNameStops);
          n > 0 && s.attributeValue.size() + n <= kUnquotedValueLimit + 1) {
        s.attributeValue.append(bytes.substr(0, n));
        return n;
      }
      if (IsSeparator(c)) {
        ApplyAttributeValue(run);
        s.scanState = ScanState::AttributeName;
      } else if (c == '>' || c == '<') {
        ApplyAttributeValue(run);
        EndTagAt(run, c);
      } else {
        if (s.attributeValue.size() > kUnquotedValueLimit) ValueTooLong(run, "H23");
        s.attributeValue.push_back(c);
      }
      break;

    case ScanState::AfterBang:
      if (c == '[') {
        s.scanState = ScanState::MarkedSectionKeyword;
      } else {
        s.elementName = std::string_view(&c, 1);
        s.scanState = ScanState::DeclarationKeyword;
      }
      break;

    case ScanState::DeclarationKeyword:
      if (c == kLineFeed || c == ' ') {
        if (UpperCase(s.elementName) == "ENTITY") {
          s.inDeclaration = true;
          s.scanState = ScanState::AttributeName;
        } else {
          s.scanState = ScanState::SkipToTagEnd;
        }
      } else if (c == '>' || c == '<') {
        EndTagAt(run, c);
      } else {
        s.elementName.push_back(c);
      }
      break;

    case ScanState::MarkedSectionKeyword:
      if (c == '[') {
        s.scanState =
            UpperCase(s.elementName) == "CDATA" ? ScanState::CDataContent : ScanState::SkipToTagEnd;
      } else if (c == '/') {
      } else if (c == '>' || c == '<') {
        EndTagAt(run, c);
      } else {
        s.elementName.push_back(c);
      }
      break;

    case ScanState::CDataContent:
      if (c == ']') s.scanState = ScanState::SkipToTagEnd;
      break;

    case ScanState::SkipToTagEnd:
      if (c != '>') return std::max<std::size_t>(RunLength(bytes, kTagEndStops), 1);
      EndOfTag(run);
      break;

    case ScanState::ProcessingInstruction:
      if (c == '>' || c == '<') EndTagAt(run, c);
      break;

    case ScanState::CommentDash:
      s.scanState = c == '-' ? ScanState::CommentOpen : ScanState::CommentText;
      break;

    case ScanState::CommentOpen:
      s.scanState = ScanState::CommentText;
      break;

    case ScanState::CommentText:
      if (c != '-') return std::max<std::size_t>(RunLength(bytes, kCommentStops), 1);
      s.scanState = ScanState::CommentTextDash;
      break;

    case ScanState::CommentTextDash:
      s.scanState = c == '-' ? ScanState::CommentClose : ScanState::CommentText;
      break;

    case ScanState::CommentClose:
      if (c == '>') {
        EndOfTag(run);
      } else if (c != '-') {
        s.scanState = ScanState::CommentText;
      }
      break;

    default:
      run.context.runtime.FatalStop(kScanFault);
  }
  return 1;
}

}  // namespace

void ScanCharacter(FormatterRun& run, char c) { ScanStep(run, std::string_view(&c, 1)); }

std::size_t ScanAt(FormatterRun& run, std::string_view bytes) { return ScanStep(run, bytes); }

void WritePendingTagText(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.pendingTagText.empty()) return;
  AppendText(run, s.pendingTagText, AppendMode::Insert);  // the line builder never changes it
  s.pendingTagText.clear();
}

void EndOfTag(FormatterRun& run) { FinishTag(run); }

namespace {

// EmitText while a heading is collected or CAPS is on.
[[gnu::noinline]] void EmitCollectedText(FormatterRun& run, std::string_view text,
                                         std::uint8_t mode) {
  FormatterState& s = run.state;
  std::string out(text);
  const config::Settings& settings = run.context.settings;
  for (char& c : out) {
    if (s.collectingHeading) {
      const int limit = settings.lineBreak - 6 - s.tocDepth * settings.indent;
      if (static_cast<int>(s.headingText.size()) >= limit && c == ' ') {
        s.collectingHeading = false;
        s.headingText.append("...");
      } else if (Byte(c) > ' ') {
        s.headingText.push_back(c);
      } else if (!s.headingText.empty() && s.headingText.back() != ' ') {
        s.headingText.push_back(' ');
      }
    }
    if (s.capsMode && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  AppendText(run, out, static_cast<AppendMode>(mode));
}

}  // namespace

void EmitText(FormatterRun& run, std::string_view text, std::uint8_t mode) {
  if (run.state.collectingHeading || run.state.capsMode) {
    EmitCollectedText(run, text, mode);
  } else {
    AppendText(run, text, static_cast<AppendMode>(mode));
  }
}

namespace {

// Reads the next block, opening the document on first use; the rest of a short block stays
// blank, so the scanner sees the end of every document followed by blanks. Gives the number
// of the document's own bytes in the block.
std::size_t ReadBlock(FormatterRun& run) {
  FormatterState& s = run.state;
  if (!s.inputOpen) {
    if (!run.context.input.Open(s.fileName)) {
      run.context.runtime.FatalStop(Message(run, "P10", s.fileName));
    }
    run.context.host.ReportProgress(Message(run, "P11", s.fileName));
    s.inputOpen = true;
    s.endOfInput = false;
  }
  s.block.fill(' ');
  const std::size_t got = run.context.input.Read(s.block);
  if (got < s.block.size()) s.endOfInput = true;
  s.blockOffset = s.inputBytes;
  s.inputBytes += got;
  return got;
}

// Whether ScanCharacter would pass text bytes to the line builder as they are.
bool TextGoesStraight(const FormatterState& s) {
  return s.scanState == ScanState::Text && s.outMode != OutMode::CollectEntity &&
         !(s.conversion != nullptr && *s.conversion) && !s.collectingHeading && !s.capsMode &&
         !s.captureMode && !s.markerNext;
}

// A tag that starts with a letter or "/": the steps of "<" and the name taken at once, and
// the byte after the name too when it is ">" or a separator (the rows of state 7 that
// dispatch). 0 when the block ends first or the tag starts otherwise.
std::size_t ScanPlainTag(FormatterRun& run, std::string_view bytes) {
  if (bytes.size() < 3) return 0;
  const char first = bytes[1];
  const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  if (!letter && first != '/') return 0;
  FormatterState& s = run.state;
  const std::size_t end = 2 + RunLength(bytes.substr(2), kNameStops);
  const std::string_view name = bytes.substr(1, end - 1);
  if (end < bytes.size() && bytes[end] == '>') {
    DispatchTagName(run, name);
    FinishTag(run);
    return end + 1;
  }
  if (end < bytes.size() && IsSeparator(bytes[end])) {
    DispatchTagName(run, name);
    s.scanState = ScanState::AttributeName;
    return end + 1;
  }
  s.elementName = name;
  s.scanState = ScanState::ElementName;
  return end;
}

// ScanCharacter for each byte of the block, except that a run of text bytes the text state
// would append one by one is appended in one go, and so are blanks between words. Only the
// scanner and the element procedures it calls change what TextGoesStraight tests.
void ScanBlock(FormatterRun& run, std::string_view block) {
  FormatterState& s = run.state;
  bool straight = TextGoesStraight(s);
  bool blanksStraight = straight && !s.preformatted;
  bool known = true;  // whether straight and blanksStraight hold for the state as it is
  std::size_t i = 0;
  while (i < block.size()) {
    const char c = block[i];
    // A tag goes the same way whatever goes straight: a tag right after a tag (or after
    // anything but text) needs no new look at the state.
    const bool tagNext = c == '<' && s.scanState == ScanState::Text;
    if (!known && !tagNext) {
      straight = TextGoesStraight(s);
      blanksStraight = straight && !s.preformatted;
      known = true;
    }
    if (!tagNext && blanksStraight && (IsStraightText(c) || c == ' ' || c == kLineFeed)) {
      i += AppendWords(run, block.substr(i));
      continue;
    }
    if (!tagNext && straight && IsStraightText(c)) {
      const std::size_t end = i + StraightTextRun(block.substr(i));
      run.context.carry.headingJustEnded = false;
      AppendPlainCharacters(run, block.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == ' ' && s.preformatted && s.scanState == ScanState::Text && !s.captureMode &&
        !s.markerNext) {
      // Each blank would become a hard blank on its own; a run of them goes in at once (the
      // blank padding of a document's last block after "</HTML>" is one).
      static constexpr std::array<char, 256> kHardBlanks = [] {
        std::array<char, 256> blanks{};
        blanks.fill(kHardBlank);
        return blanks;
      }();
      const std::size_t end = std::min(block.find_first_not_of(' ', i), block.size());
      for (std::size_t at = i; at < end; at += kHardBlanks.size()) {
        const std::size_t n = std::min(kHardBlanks.size(), end - at);
        AppendText(run, std::string_view(kHardBlanks.data(), n), AppendMode::Plain);
      }
      i = end;
      continue;
    }
    if (tagNext) s.tagOffset = s.blockOffset + static_cast<std::size_t>(&block[i] - s.block.data());
    const std::size_t plainTag = tagNext ? ScanPlainTag(run, block.substr(i)) : 0;
    i += plainTag;
    // One step unless a plain tag was taken; inside a tag no text goes straight, so its
    // states follow one another directly.
    for (bool step = plainTag == 0; i < block.size() && (step || s.scanState != ScanState::Text);
         step = false) {
      i += ScanStep(run, block.substr(i));
    }
    known = false;
  }
}

}  // namespace

std::int32_t FormatDocument(FormatterContext& context, std::string_view fileName,
                            std::int32_t firstPage, bool& conversion) {
  FormatterRun run(context);
  FormatterState& s = run.state;
  s.fileName = fileName;
  s.conversion = &conversion;
  s.pageNumber = firstPage;
  context.host.ClearConsoleLine();
  struct InputCloser {
    FormatterRun& run;
    ~InputCloser() {
      if (run.state.inputOpen) run.context.input.Close();
    }
  } closer{run};
  std::size_t got = ReadBlock(run);
  while (true) {
    const std::string_view block(s.block.data(), s.block.size());
    ScanBlock(run, block.substr(0, got));
    // A quoted value still open at the end of the document cannot close in the blanks after
    // it; they would only make it too long.
    const bool openQuote =
        s.scanState == ScanState::DoubleQuotedValue || s.scanState == ScanState::SingleQuotedValue;
    if (!openQuote) ScanBlock(run, block.substr(got));
    if (s.endOfInput) break;
    got = ReadBlock(run);
  }
  // The last block's blank padding is not part of the last line.
  s.line = TrimRight(s.line);
  CloseOpenTables(run);
  if (!s.line.empty()) FlushLine(run);
  return s.pageNumber;
}

}  // namespace formatter
