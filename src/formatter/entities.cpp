#include "formatter/entities.h"

#include <algorithm>
#include <cstdint>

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
      code = std::min(code * 16 + static_cast<std::uint32_t>(digit), kCodeCeiling);
    }
    return code;
  }
  if (!name.empty() && name[0] == '#') name.erase(0, 1);
  if (name.empty()) return 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return 0;
    code = std::min(code * 10 + static_cast<std::uint32_t>(c - '0'), kCodeCeiling);
  }
  return code;
}

}  // namespace

std::string ResolveEntity(FormatterRun& run) {
  FormatterState& s = run.state;
  std::string name = s.scan.entityName.str();
  s.scan.entityName.clear();
  if (name.empty()) return "& ";
  if (name.size() == 1) return name;
  const std::uint32_t code = ReferenceCode(name);
  if (code != 0) name.clear();
  if (code != 0 && DecodesDocuments(run.context.settings)) return CharacterReferenceText(run, code);
  // Codes above 255 keep their full value: only the table can name them.
  if (code >= 32 && code <= 128) return std::string(1, static_cast<char>(code));
  if (std::optional<std::string> text = FindEntity(run, code, name)) return *text;
  if (name.empty()) name = std::to_string(code);
  return "&" + name + " ";
}

std::string ResolveEntityReferences(FormatterRun& run, std::string_view text) {
  std::string result(text);
  if (text.find('&') == std::string_view::npos) return result;
  std::size_t position = 0;
  while (true) {
    const std::size_t amp = result.find('&', position);
    if (amp == std::string::npos) break;
    position = amp + 1;
    const std::size_t semi = result.find(';', amp);
    if (semi == std::string::npos) break;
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
  if (!value.empty()) value.erase(0, 1);
  value = ResolveEntityReferences(run, value);
  AddDocumentEntity(run, UpperCase(s.scan.attributeName), value);
  s.scan.attributeValue.clear();
  s.scan.attributeName.clear();
  s.scan.entityName.clear();
}

}  // namespace formatter
