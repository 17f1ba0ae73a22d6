/*
 * Turns character references into output text, reading a number from the reference where there is
 * one and otherwise looking its name up in the entity table. ResolveEntity takes the name from the
 * shared scan state, empties it and returns some text for every input, while ResolveKnownReference
 * works on its argument and can return none. ResolveEntityReferences applies one or the other
 * throughout a string, depending on lenientHtml. DeclareEntity passes a declared value through it
 * before adding the record.
 */
#include "formatter/entities.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "formatter/document_charset.h"
#include "formatter/formatter_services.h"
#include "formatter/lookups.h"
#include "formatter/text_helpers.h"

namespace formatter {
namespace {

// Larger codes name no character of any table; reading stops growing there.
constexpr std::uint32_t kCodeCeiling = 0x110000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The character code of a reference name; 0 when it is none. "#x" and lower-case digits
// are read as documents write them. The name loses a leading "#" of a decimal reading.
std::uint32_t ReferenceCode(std::string& name) {
  std::uint32_t code = 0;
  if (name.size() >= 2 && name[0] == '#' && (name[1] == 'X' || name[1] == 'x')) {
    for (std::size_t i = 2; i < name.size(); ++i) {
      const int digit = HexDigit(name[i]);
      if (digit < 0) return 0;
      // Clamping at each step keeps the sum within 32 bits however many digits follow: it never
      // exceeds 0x110000 * 16 + 15. "#x41" gives 4, then 4 * 16 + 1 = 65.
      code = std::min(code * 16 + static_cast<std::uint32_t>(digit), kCodeCeiling);
    }
    return code;
  }
  // The "#" is optional here, so "65" and "#65" both give 65. It stays erased when a later
  // character is no digit: "#12a" returns 0 and leaves "12a" for the caller to look up.
  if (!name.empty() && name[0] == '#') name.erase(0, 1);
  if (name.empty()) return 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return 0;
    code = std::min(code * 10 + static_cast<std::uint32_t>(c - '0'), kCodeCeiling);
  }
  return code;
}

// The text of character code `code` (not 0) or, for code 0, of the entity record `name`;
// none when nothing gives one.
std::optional<std::string> ReferenceText(FormatterRun& run, std::uint32_t code,
                                         std::string_view name) {
  if (code != 0 && DecodesDocuments(run.context.settings)) return CharacterReferenceText(run, code);
  // Codes above 255 keep their full value: only the table can name them.
  if (code >= 32 && code <= 128) return std::string(1, static_cast<char>(code));
  return FindEntity(run, code, code != 0 ? std::string_view() : name);
}

// The names of HTML 4's character entities that browsers also take without their ";".
constexpr std::string_view kNamesWithoutSemicolon[] = {
    "AElig",  "AMP",    "Aacute", "Acirc",  "Agrave", "Aring",  "Atilde", "Auml",   "COPY",
    "Ccedil", "ETH",    "Eacute", "Ecirc",  "Egrave", "Euml",   "GT",     "Iacute", "Icirc",
    "Igrave", "Iuml",   "LT",     "Ntilde", "Oacute", "Ocirc",  "Ograve", "Oslash", "Otilde",
    "Ouml",   "QUOT",   "REG",    "THORN",  "Uacute", "Ucirc",  "Ugrave", "Uuml",   "Yacute",
    "aacute", "acirc",  "acute",  "aelig",  "agrave", "amp",    "aring",  "atilde", "auml",
    "brvbar", "ccedil", "cedil",  "cent",   "copy",   "curren", "deg",    "divide", "eacute",
    "ecirc",  "egrave", "eth",    "euml",   "frac12", "frac14", "frac34", "gt",     "iacute",
    "icirc",  "iexcl",  "igrave", "iquest", "iuml",   "laquo",  "lt",     "macr",   "micro",
    "middot", "nbsp",   "not",    "ntilde", "oacute", "ocirc",  "ograve", "ordf",   "ordm",
    "oslash", "otilde", "ouml",   "para",   "plusmn", "pound",  "quot",   "raquo",  "reg",
    "sect",   "shy",    "sup1",   "sup2",   "sup3",   "szlig",  "thorn",  "times",  "uacute",
    "ucirc",  "ugrave", "uml",    "uuml",   "yacute", "yen",    "yuml",
};
// The binary search in ResolveKnownReference needs byte order, where capitals precede small
// letters: "AMP" comes before "Aacute". A name inserted out of order stops the build here.
static_assert(std::is_sorted(std::begin(kNamesWithoutSemicolon), std::end(kNamesWithoutSemicolon)));

}  // namespace

std::string ResolveEntity(FormatterRun& run) {
  FormatterState& s = run.state;
  std::string name = s.scan.entityName.str();
  s.scan.entityName.clear();
  if (name.empty()) return "& ";
  // A single character comes back without its "&", and a lone digit is caught before it could be
  // read as a code.
  if (name.size() == 1) return name;
  const std::uint32_t code = ReferenceCode(name);
  // An empty name tells the fallback below that the reference was numeric, so it writes the code
  // in decimal: an unresolved "#x12C" becomes "&300 ".
  if (code != 0) name.clear();
  if (std::optional<std::string> text = ReferenceText(run, code, name)) return *text;
  if (name.empty()) name = std::to_string(code);
  return "&" + name + " ";
}

std::optional<std::string> ResolveKnownReference(FormatterRun& run, std::string_view written,
                                                 bool closed) {
  if (written.empty()) return std::nullopt;
  if (written.front() == '#') {
    std::string name(written);
    const std::uint32_t code = ReferenceCode(name);
    if (code == 0) return std::nullopt;
    return ReferenceText(run, code, {});
  }
  // The list is matched in exact case, so without ";" "nbsp" passes and "alpha" is refused.
  if (!closed && !std::binary_search(std::begin(kNamesWithoutSemicolon),
                                     std::end(kNamesWithoutSemicolon), written)) {
    return std::nullopt;
  }
  return FindEntity(run, 0, written);
}

namespace {

bool IsReferenceNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// ResolveEntityReferences with LENIENT_HTML: only a known reference ended by ";" is
// replaced; every other "&" stays as written, with what follows it.
std::string ResolveKnownReferences(FormatterRun& run, std::string_view text) {
  std::string result(text);
  std::size_t position = 0;
  for (std::size_t amp; (amp = result.find('&', position)) != std::string::npos;) {
    position = amp + 1;
    std::size_t end = position;
    while (end < result.size() && IsReferenceNameCharacter(result[end])) ++end;
    if (end == result.size() || result[end] != ';') continue;
    const std::optional<std::string> replacement =
        ResolveKnownReference(run, std::string_view(result).substr(position, end - position), true);
    if (!replacement) continue;
    const std::string cut = support::Cut(*replacement, 40);
    result.replace(amp, end - amp + 1, cut);
    result = support::Cut(result);
    // The search resumes after the inserted text, so a "&" inside a replacement never starts
    // another reference. If Cut left the result shorter than this position, find returns npos and
    // the loop ends.
    position = amp + cut.size();
  }
  return result;
}

}  // namespace

std::string ResolveEntityReferences(FormatterRun& run, std::string_view text) {
  std::string result(text);
  if (text.find('&') == std::string_view::npos) return result;
  if (run.context.settings.lenientHtml) return ResolveKnownReferences(run, text);
  std::size_t position = 0;
  while (true) {
    const std::size_t amp = result.find('&', position);
    if (amp == std::string::npos) break;
    // Stepping past this "&" guarantees progress, because ResolveEntity may return text that
    // begins with "&" again. The rest of a replacement is searched too, unlike in
    // ResolveKnownReferences.
    position = amp + 1;
    const std::size_t semi = result.find(';', amp);
    if (semi == std::string::npos) break;
    // The name is everything up to the next ";", blanks included, and it overwrites whatever
    // entityName held.
    run.state.scan.entityName = std::string_view(result).substr(amp + 1, semi - amp - 1);
    const std::string replacement = support::Cut(ResolveEntity(run), 40);
    result.replace(amp, semi - amp + 1, replacement);
    result = support::Cut(result);
  }
  return result;
}

void DeclareEntity(FormatterRun& run) {
  FormatterState& s = run.state;
  std::string value = s.scan.attributeValue.str();
  // Removes the first character whatever it is; in the quoted form of a declaration that is the
  // opening quote.
  if (!value.empty()) value.erase(0, 1);
  value = ResolveEntityReferences(run, value);
  AddDocumentEntity(run, UpperCase(s.scan.attributeName), value);
  s.scan.attributeValue.clear();
  s.scan.attributeName.clear();
  s.scan.entityName.clear();
}

}  // namespace formatter
