#include "formatter/document_reader.h"

#include <algorithm>
#include <array>

#include "config/messages.h"
#include "formatter/element_dispatch.h"
#include "formatter/entities.h"
#include "formatter/formatted_text.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "formatter/lookups.h"
#include "formatter/table_layout.h"
#include "formatter/tag_strings.h"
#include "formatter/text_helpers.h"
#include "formatter/text_scan.h"
#include "formatter/toc.h"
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

// Text's row for other characters, for each byte of `text`.
void TextCharacters(FormatterRun& run, std::string_view text) {
  FormatterState& s = run.state;
  run.context.carry.headingJustEnded = false;
  if (s.scan.outMode == OutMode::CollectEntity) {
    s.scan.entityName.append(text);
  } else if (s.scan.conversion != nullptr && *s.scan.conversion) {
    for (const char c : text) Convert(run, Byte(c));
  } else {
    Emit(run, text);
  }
}

void ValueTooLong(FormatterRun& run, std::string_view id) {
  const std::string shown = std::string(run.state.scan.attributeValue.str().substr(0, 30)) + "...";
  run.context.runtime.FatalStop(Message(run, id, shown));
}

// EmitText of what the reference in entityName gives; ResolveEntity depends on nothing but
// the name and the entity table, so a name met before gives the text it gave then.
void ResolveAndEmit(FormatterRun& run) {
  FormatterState& s = run.state;
  if (const std::string* text = RememberedEntity(run, s.scan.entityName)) {
    s.scan.entityName.clear();
    Emit(run, *text);
    return;
  }
  const std::string written(s.scan.entityName);
  const std::string text = ResolveEntity(run);
  RememberEntity(run, written, text);
  Emit(run, text);
}

// The ">" and "<" rows of ElementName, AttributeName, AfterAttributeName, BeforeValue,
// UnquotedValue and the declaration states: the tag ends, and "<" opens the next one.
void EndTagAt(FormatterRun& run, char c) {
  EndOfTag(run);
  if (c == '<') run.state.scan.scanState = ScanState::AfterLess;
}

void QuotedValue(FormatterRun& run, char c, char quote) {
  FormatterState& s = run.state;
  if (c == quote) {
    if (s.scan.inDeclaration) {
      DeclareEntity(run);
    } else if (s.scan.outMode == OutMode::DirectData) {
      run.lines.Append("\r", AppendMode::Plain);
      s.scan.outMode = OutMode::Normal;
      // The opening quote kept for the value is no part of the next attribute's value.
      s.scan.attributeValue.clear();
    } else {
      s.scan.attributeValue.push_back(c);
      ApplyAttributeValue(run);
    }
    s.scan.attributeName.clear();
    s.scan.scanState = ScanState::AttributeName;
    return;
  }
  if (c == kLineFeed) c = ' ';
  if (s.scan.outMode == OutMode::DirectData) {
    run.lines.Append(std::string_view(&c, 1), AppendMode::Plain);
  } else if (s.scan.valueWanted || s.form.inputOpen) {
    if (s.scan.attributeValue.size() > kQuotedValueLimit) {
      // LENIENT_HTML cuts the value at its limit instead.
      if (run.context.settings.lenientHtml) return;
      ValueTooLong(run, "H22");
    }
    s.scan.attributeValue.push_back(c);
  }
}

// A name or value that begins with `c`; the assignment of a one-byte text would cost more.
template <std::size_t N>
void StartWith(support::ShortString<N>& text, char c) {
  text.clear();
  text.push_back(c);
}

bool IsSeparator(char c) { return c == kLineFeed || c == ' ' || c == '/'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// With LENIENT_HTML a "<" that opens nothing is text: the state goes back to Text, which
// takes the byte in front.
std::size_t LessIsText(FormatterRun& run, std::string_view written) {
  run.state.scan.scanState = ScanState::Text;
  TextCharacters(run, written);
  return 0;
}

// The stop table of a state: the bytes that have a row of their own there. The bytes before
// the next stop all take the state's row for other characters, so a state takes them as one
// run. A carriage return stops every run: the scanner drops it before any row.
constexpr std::array<bool, 256> StopsAt(std::string_view stops) {
  std::array<bool, 256> table{};
  table[static_cast<unsigned char>('\r')] = true;
  for (const char c : stops) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kNameStops = StopsAt("\n /<>");
constexpr std::array<bool, 256> kLenientValueStops = StopsAt("\n >");
constexpr std::array<bool, 256> kAttributeStops = StopsAt("\n /<>=");
constexpr std::array<bool, 256> kDoubleQuoteStops = StopsAt("\"\n");
constexpr std::array<bool, 256> kSingleQuoteStops = StopsAt("'\n");
constexpr std::array<bool, 256> kKeywordStops = StopsAt("\n <>");
constexpr std::array<bool, 256> kMarkedSectionStops = StopsAt("[/<>");
constexpr std::array<bool, 256> kCDataStops = StopsAt("]");
constexpr std::array<bool, 256> kCommentStops = StopsAt("-");
constexpr std::array<bool, 256> kTagEndStops = StopsAt(">");
constexpr std::array<bool, 256> kInstructionStops = StopsAt("<>");
constexpr std::array<bool, 256> kEntityStops = StopsAt("\n <;");

std::size_t RunLength(std::string_view bytes, const std::array<bool, 256>& stops) {
  std::size_t end = 0;
  while (end < bytes.size() && !stops[Byte(bytes[end])]) ++end;
  return end;
}

// Every byte but the letters, digits and "#" of a reference's name.
constexpr std::array<bool, 256> kLenientEntityStops = [] {
  std::array<bool, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    const char c = static_cast<char>(b);
    table[b] =
        !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#');
  }
  return table;
}();

// A reference with LENIENT_HTML: its name runs over letters, digits and "#", and the byte
// after it ends it. A reference that names nothing known stays text as written. Gives the
// bytes taken, or 0 with the state back at Text when the byte in front is text's.
std::size_t LenientReference(FormatterRun& run, std::string_view bytes) {
  ScannerState& scan = run.state.scan;
  const std::size_t n = RunLength(bytes, kLenientEntityStops);
  if (n > 0 && scan.entityName.size() + n < support::Name::kLimit) {
    scan.entityName.append(bytes.substr(0, n));
    return n;
  }
  const std::string written = "&" + scan.entityName.str();
  scan.entityName.clear();
  scan.scanState = ScanState::Text;
  // A name as long as the limit names nothing; its bytes are text.
  if (n == 0) {
    const bool closed = bytes.front() == ';';
    // Remembered as written, with its ";": the strict rule's names never begin with "&".
    const std::string key = closed ? written + ';' : written;
    if (const std::string* known = RememberedEntity(run, key)) {
      Emit(run, *known);
      return closed ? 1 : 0;
    }
    if (std::optional<std::string> text =
            ResolveKnownReference(run, std::string_view(written).substr(1), closed)) {
      RememberEntity(run, key, *text);
      Emit(run, *text);
      return closed ? 1 : 0;
    }
  }
  TextCharacters(run, written);
  return 0;
}

// The row for other characters of a state that skips them, for all the bytes up to the next
// stop at once (at least the byte at the front).
std::size_t SkipRun(std::string_view bytes, const std::array<bool, 256>& stops) {
  return std::max<std::size_t>(RunLength(bytes, stops), 1);
}

// Where a byte of the block stands in the document; a byte scanned on its own counts as the
// block's first.
std::uint64_t DocumentOffset(const FormatterState& s, const char* at) {
  const auto byte = reinterpret_cast<std::uintptr_t>(at);
  const auto start = reinterpret_cast<std::uintptr_t>(s.scan.block.data());
  return s.scan.blockOffset +
         (byte >= start && byte - start < s.scan.block.size() ? byte - start : 0);
}

// Whether Text hands its bytes to the line builder as they stand: nothing collects them
// (ENTITY, a heading, the title), changes them (conversion, CAPS) or makes them a marker.
bool TextGoesStraight(const FormatterRun& run) {
  const FormatterState& s = run.state;
  return s.scan.outMode != OutMode::CollectEntity &&
         !(s.scan.conversion != nullptr && *s.scan.conversion) && !s.contents.collectingHeading &&
         !s.capsMode && !s.captureMode && !run.lines.markerNext();
}

// Text's run while its bytes go straight into the line: its text characters and blanks (hard
// ones in preformatted text), up to the next byte with another row, in one call of the line
// builder. 0 when the byte in front needs its row.
std::size_t TextRun(FormatterRun& run, std::string_view bytes) {
  if (!TextGoesStraight(run)) return 0;
  const std::size_t n = StraightTextRun(bytes, true);
  if (n == 0) return 0;
  const std::string_view text = bytes.substr(0, n);
  if (text.find_first_not_of(' ') != std::string_view::npos) {
    run.context.carry.headingJustEnded = false;
  }
  run.lines.AppendRun(text);
  return n;
}

// One step of the scanner: the byte at the front of `bytes` through its state's row, or the
// run of bytes up to the state's next stop; gives the number of bytes taken, or 0 when the
// byte in front ended what the state held and is to take the next state's row.
// Inlined into the block's loop: most steps are a few bytes, and a call each cost more.
[[gnu::always_inline]] inline std::size_t ScanStep(FormatterRun& run, std::string_view bytes) {
  const char c = bytes.front();
  if (c == '\r') return 1;
  FormatterState& s = run.state;
  switch (s.scan.scanState) {
    case ScanState::Text:
      if (const std::size_t n = TextRun(run, bytes); n > 0) return n;
      if (c == '&') {
        s.scan.scanState = ScanState::EntityReference;
      } else if (c == '<') {
        s.scan.tagOffset = DocumentOffset(s, bytes.data());
        s.scan.scanState = ScanState::AfterLess;
      } else if (c == kLineFeed) {
        Emit(run, s.preformatted ? "\r" : " ");
      } else if (c == kTab) {
        run.lines.Append(s.preformatted ? std::string_view(&kTab, 1) : " ", AppendMode::Plain);
      } else if (c == ' ') {
        if (s.preformatted) {
          run.lines.Append(std::string_view(&kHardBlank, 1), AppendMode::Plain);
        } else {
          Emit(run, " ");
        }
      } else {
        TextCharacters(run, std::string_view(&c, 1));
      }
      break;

    case ScanState::EntityReference:
      // Text that ENTITY collects keeps the strict rule: the name is part of that text.
      if (run.context.settings.lenientHtml && s.scan.outMode != OutMode::CollectEntity) {
        return LenientReference(run, bytes);
      }
      if (const std::size_t n = RunLength(bytes, kEntityStops); n > 0) {
        s.scan.entityName.append(bytes.substr(0, n));
        return n;
      }
      if (c == '<') {
        ResolveAndEmit(run);
        s.scan.scanState = ScanState::AfterLess;
      } else if (c == kLineFeed || c == ' ' || c == ';') {
        ResolveAndEmit(run);
        s.scan.scanState = ScanState::Text;
      }
      break;

    case ScanState::AfterLess:
      if (run.context.settings.lenientHtml) {
        if (IsLetter(c)) {
          StartWith(s.scan.elementName, c);
          s.scan.scanState = ScanState::ElementName;
        } else if (c == '/') {
          s.scan.scanState = ScanState::EndTagSlash;
        } else if (c == '!') {
          s.scan.scanState = ScanState::AfterBang;
        } else if (c == '?') {
          s.scan.scanState = ScanState::ProcessingInstruction;
        } else {
          return LessIsText(run, "<");
        }
      } else if (c == ' ') {
      } else if (c == '!') {
        s.scan.scanState = ScanState::AfterBang;
      } else if (c == '?') {
        s.scan.scanState = ScanState::ProcessingInstruction;
      } else if (c == '-') {
        s.scan.scanState = ScanState::CommentDash;
      } else {
        StartWith(s.scan.elementName, c);
        s.scan.scanState = ScanState::ElementName;
      }
      break;

    case ScanState::EndTagSlash:
      if (!IsLetter(c)) return LessIsText(run, "</");
      StartWith(s.scan.elementName, '/');
      s.scan.elementName.push_back(c);
      s.scan.scanState = ScanState::ElementName;
      break;

    case ScanState::ElementName:
      if (const std::size_t n = RunLength(bytes, kNameStops); n > 0) {
        s.scan.elementName.append(bytes.substr(0, n));
        return n;
      }
      if (IsSeparator(c)) {
        DispatchElement(run);
        s.scan.scanState = ScanState::AttributeName;
      } else if (c == '>' || c == '<') {
        DispatchElement(run);
        EndTagAt(run, c);
      }
      break;

    case ScanState::AttributeName:
      // A "-" that starts the name has a row of its own.
      if (const std::size_t n = RunLength(bytes, kAttributeStops);
          n > 0 && !(c == '-' && s.scan.attributeName.empty())) {
        s.scan.attributeName.append(bytes.substr(0, n));
        return n;
      }
      if (IsSeparator(c)) {
        if (s.scan.attributeName.empty()) break;
        if (s.scan.inDeclaration) {
          s.scan.valueWanted = true;
          s.scan.scanState = ScanState::BeforeValue;
        } else {
          MatchAttribute(run);
          s.scan.scanState = ScanState::AfterAttributeName;
        }
      } else if (c == '=') {
        MatchAttribute(run);
        s.scan.scanState = ScanState::BeforeValue;
      } else if (c == '>' || c == '<') {
        MatchAttribute(run);
        EndTagAt(run, c);
      } else if (c == '-') {
        s.scan.scanState = ScanState::CommentDash;
      }
      break;

    case ScanState::AfterAttributeName:
      if (IsSeparator(c)) {
      } else if (c == '=') {
        s.scan.scanState = ScanState::BeforeValue;
      } else if (c == '>' || c == '<') {
        MatchAttribute(run);
        EndTagAt(run, c);
      } else {
        StartWith(s.scan.attributeName, c);
        s.scan.scanState = ScanState::AttributeName;
      }
      break;

    case ScanState::BeforeValue: {
      // With LENIENT_HTML a "/" or "<" here begins an unquoted value.
      const bool lenient = run.context.settings.lenientHtml;
      if (IsSeparator(c) && !(lenient && c == '/')) {
      } else if (c == kDoubleQuote) {
        StartWith(s.scan.attributeValue, c);
        s.scan.scanState = ScanState::DoubleQuotedValue;
      } else if (c == kSingleQuote) {
        StartWith(s.scan.attributeValue, c);
        s.scan.scanState = ScanState::SingleQuotedValue;
      } else if (c == '>' || (c == '<' && !lenient)) {
        MatchAttribute(run);
        EndTagAt(run, c);
      } else {
        StartWith(s.scan.attributeValue, c);
        s.scan.scanState = ScanState::UnquotedValue;
      }
      break;
    }

    case ScanState::DoubleQuotedValue:
    case ScanState::SingleQuotedValue: {
      const bool isDouble = s.scan.scanState == ScanState::DoubleQuotedValue;
      // A value that goes straight into the text takes its bytes one by one; a run stays
      // within the value's limit, so that the byte past it meets its row.
      if (s.scan.outMode != OutMode::DirectData) {
        const std::size_t n = RunLength(bytes, isDouble ? kDoubleQuoteStops : kSingleQuoteStops);
        // An INPUT's values are kept for its control's text (LENIENT_HTML).
        const bool kept = s.scan.valueWanted || s.form.inputOpen;
        if (n > 0 && !kept) return n;
        if (n > 0 && s.scan.attributeValue.size() + n <= kQuotedValueLimit + 1) {
          s.scan.attributeValue.append(bytes.substr(0, n));
          return n;
        }
      }
      QuotedValue(run, c, isDouble ? kDoubleQuote : kSingleQuote);
      break;
    }

    case ScanState::UnquotedValue: {
      // With LENIENT_HTML the value ends at a blank or ">" only, and is cut at its limit.
      const bool lenient = run.context.settings.lenientHtml;
      if (const std::size_t n = RunLength(bytes, lenient ? kLenientValueStops : kNameStops);
          n > 0 && s.scan.attributeValue.size() + n <= kUnquotedValueLimit + 1) {
        s.scan.attributeValue.append(bytes.substr(0, n));
        return n;
      }
      if (c == kLineFeed || c == ' ' || (c == '/' && !lenient)) {
        ApplyAttributeValue(run);
        s.scan.scanState = ScanState::AttributeName;
      } else if (c == '>' || (c == '<' && !lenient)) {
        ApplyAttributeValue(run);
        EndTagAt(run, c);
      } else if (s.scan.attributeValue.size() <= kUnquotedValueLimit) {
        s.scan.attributeValue.push_back(c);
      } else if (!lenient) {
        ValueTooLong(run, "H23");
      }
      break;
    }

    case ScanState::AfterBang:
      if (c == '[') {
        s.scan.scanState = ScanState::MarkedSectionKeyword;
      } else if (c == '-' && run.context.settings.lenientHtml) {
        s.scan.scanState = ScanState::BangDash;
      } else {
        StartWith(s.scan.elementName, c);
        s.scan.scanState = ScanState::DeclarationKeyword;
      }
      break;

    case ScanState::BangDash:
      // "<!--" opens a comment that ends at the first "-->", or at "<!-->" and "<!--->"
      // already; the comment states from "--" in the text take it to that end.
      if (c == '-') {
        s.scan.scanState = ScanState::CommentClose;
        break;
      }
      StartWith(s.scan.elementName, '-');
      s.scan.scanState = ScanState::DeclarationKeyword;
      return 0;  // the byte after "<!-" is the keyword's

    case ScanState::DeclarationKeyword:
      if (const std::size_t n = RunLength(bytes, kKeywordStops); n > 0) {
        s.scan.elementName.append(bytes.substr(0, n));
        return n;
      }
      if (c == kLineFeed || c == ' ') {
        if (UpperCase(s.scan.elementName) == "ENTITY") {
          s.scan.inDeclaration = true;
          s.scan.scanState = ScanState::AttributeName;
        } else {
          s.scan.scanState = ScanState::SkipToTagEnd;
        }
      } else if (c == '>' || c == '<') {
        EndTagAt(run, c);
      }
      break;

    case ScanState::MarkedSectionKeyword:
      if (const std::size_t n = RunLength(bytes, kMarkedSectionStops); n > 0) {
        s.scan.elementName.append(bytes.substr(0, n));
        return n;
      }
      if (c == '[') {
        s.scan.scanState = UpperCase(s.scan.elementName) == "CDATA" ? ScanState::CDataContent
                                                                    : ScanState::SkipToTagEnd;
      } else if (c == '>' || c == '<') {
        EndTagAt(run, c);
      }
      break;

    case ScanState::CDataContent:
      if (c != ']') return SkipRun(bytes, kCDataStops);
      s.scan.scanState = ScanState::SkipToTagEnd;
      break;

    case ScanState::SkipToTagEnd:
      if (c != '>') return SkipRun(bytes, kTagEndStops);
      EndOfTag(run);
      break;

    case ScanState::ProcessingInstruction:
      if (c != '>' && c != '<') return SkipRun(bytes, kInstructionStops);
      EndTagAt(run, c);
      break;

    case ScanState::CommentDash:
      s.scan.scanState = c == '-' ? ScanState::CommentOpen : ScanState::CommentText;
      break;

    case ScanState::CommentOpen:
      s.scan.scanState = ScanState::CommentText;
      break;

    case ScanState::CommentText:
      if (c != '-') return SkipRun(bytes, kCommentStops);
      s.scan.scanState = ScanState::CommentTextDash;
      break;

    case ScanState::CommentTextDash:
      s.scan.scanState = c == '-' ? ScanState::CommentClose : ScanState::CommentText;
      break;

    case ScanState::CommentClose:
      if (c == '>') {
        EndOfTag(run);
      } else if (c != '-') {
        s.scan.scanState = ScanState::CommentText;
      }
      break;

    default:
      run.context.runtime.FatalStop(kScanFault);
  }
  return 1;
}

}  // namespace

void ScanCharacter(FormatterRun& run, char c) {
  while (ScanStep(run, std::string_view(&c, 1)) == 0) {
  }
}

void EndOfTag(FormatterRun& run) {
  FormatterState& s = run.state;
  if (!s.scan.pendingTagText.empty()) WritePendingTagText(run);
  if (s.form.inputOpen) WriteInputControl(run);
  s.scan.elementName.clear();
  s.scan.attributeName.clear();
  s.scan.attributeValue.clear();
  s.scan.inDeclaration = false;
  s.scan.scanState = ScanState::Text;
  if (run.context.utilities.traceOn) {
    support::TraceLine(run.context.utilities, run.context.runtime, "", kTraceLog);
  }
}

namespace {

// EmitText while a heading is collected or CAPS is on.
[[gnu::noinline]] void EmitCollectedText(FormatterRun& run, std::string_view text,
                                         std::uint8_t mode) {
  FormatterState& s = run.state;
  std::string out(text);
  const config::Settings& settings = run.context.settings;
  for (char& c : out) {
    if (s.contents.collectingHeading) {
      const int limit = settings.lineBreak - 6 - s.contents.tocDepth * settings.indent;
      if (static_cast<int>(s.contents.headingText.size()) >= limit && c == ' ') {
        s.contents.collectingHeading = false;
        s.contents.headingText.append("...");
      } else if (Byte(c) > ' ') {
        s.contents.headingText.push_back(c);
      } else if (!s.contents.headingText.empty() && s.contents.headingText.back() != ' ') {
        s.contents.headingText.push_back(' ');
      }
    }
    if (s.capsMode && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  run.lines.Append(out, static_cast<AppendMode>(mode));
}

}  // namespace

void EmitText(FormatterRun& run, std::string_view text, std::uint8_t mode) {
  if (run.state.contents.collectingHeading || run.state.capsMode) {
    EmitCollectedText(run, text, mode);
  } else {
    run.lines.Append(text, static_cast<AppendMode>(mode));
  }
}

namespace {

// Reads the next block, opening the document on first use; the rest of a short block stays
// blank, so the scanner sees the end of every document followed by blanks. Gives the number
// of the document's own bytes in the block.
std::size_t ReadBlock(FormatterRun& run) {
  FormatterState& s = run.state;
  if (!s.scan.inputOpen) {
    if (!run.context.input.Open(s.scan.fileName)) {
      run.context.runtime.FatalStop(Message(run, "P10", s.scan.fileName));
    }
    run.context.host.ReportProgress(Message(run, "P11", s.scan.fileName));
    s.scan.inputOpen = true;
    s.scan.endOfInput = false;
  }
  s.scan.block.fill(' ');
  const std::size_t got = run.context.input.Read(s.scan.block);
  run.context.runtime.HonourCloseRequest();  // before a block cut short is taken for the end
  if (got < s.scan.block.size()) s.scan.endOfInput = true;
  s.scan.blockOffset = s.scan.inputBytes;
  s.scan.inputBytes += got;
  return got;
}

// ScanCharacter for each byte of the block, a state's run at a time.
void ScanBlock(FormatterRun& run, std::string_view block) {
  for (std::size_t i = 0; i < block.size();) i += ScanStep(run, block.substr(i));
}

}  // namespace

std::int32_t FormatDocument(FormatterContext& context, std::string_view fileName,
                            std::int32_t firstPage, bool& conversion) {
  FormatterRun run(context);
  FormatterState& s = run.state;
  s.scan.fileName = fileName;
  s.scan.conversion = &conversion;
  run.lines.StartAfterPage(firstPage);
  context.host.ClearConsoleLine();
  struct InputCloser {
    FormatterRun& run;
    ~InputCloser() {
      if (run.state.scan.inputOpen) run.context.input.Close();
    }
  } closer{run};
  std::size_t got = ReadBlock(run);
  while (true) {
    const std::string_view block(s.scan.block.data(), s.scan.block.size());
    ScanBlock(run, block.substr(0, got));
    // A quoted value still open at the end of the document cannot close in the blanks after
    // it; they would only make it too long.
    const bool openQuote = s.scan.scanState == ScanState::DoubleQuotedValue ||
                           s.scan.scanState == ScanState::SingleQuotedValue;
    if (!openQuote) ScanBlock(run, block.substr(got));
    if (s.scan.endOfInput) break;
    got = ReadBlock(run);
  }
  // The last block's blank padding is not part of the last line.
  run.lines.DropTrailingBlanks();
  CloseOpenTables(run);
  if (!run.lines.line().empty()) {
    // Places that no text followed still go out, on a line of their own.
    if (HoldsOnlyMarkers(run.lines.line(), run.lines.invisibleCount())) run.lines.ClearBlankState();
    run.lines.FlushLine();
  }
  return run.lines.pageNumber();
}

std::int32_t FormatWithTableOfContents(FormatterContext& context, support::FileServices& files,
                                       std::string_view fileName, bool& conversion) {
  FileTocPage page(files);
  // The page object lives in this call only; the context must not keep it past a fatal stop.
  struct PageBinding {
    FormatterContext& context;
    TocPageFile* before;
    ~PageBinding() { context.tocPage = before; }
  } binding{context, context.tocPage};
  context.tocPage = &page;
  std::int32_t pageCount = FormatDocument(context, fileName, 0, conversion);
  page.Close();  // a document without an end of its HTML element leaves it open
  config::Settings& settings = context.settings;
  // A page that could not be created has nothing to format.
  if (!settings.generateToc || !page.Made()) return pageCount;
  if (page.CloseError() != 0) {
    context.runtime.FatalStop(
        context.messages.GetMessage("P13", "", files.FullName(page.MadeName()),
                                    support::FailureReason(page.SystemError(), page.CloseError())));
  }
  struct TocSwitch {
    config::Settings& settings;
    ~TocSwitch() { settings.generateToc = true; }
  } tocSwitch{settings};
  settings.generateToc = false;
  // The page holds heading text as the document's run left it, converted already.
  bool pageConversion = false;
  pageCount = FormatDocument(context, page.MadeName(), pageCount, pageConversion);
  page.Delete();
  return pageCount;
}

}  // namespace formatter
