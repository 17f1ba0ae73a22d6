// UTF-8, the character encoding of Linux file names, terminals and most documents.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Character {
  char32_t code = 0;
  std::size_t size = 0;  ///< bytes taken, at least 1 when `bytes` is not empty
  bool valid = true;     ///< a well-formed sequence; else code is kReplacementCharacter
  bool cut = false;      ///< `bytes` ends inside a sequence that may still go on
};

/// The character at the start of `bytes`. An invalid or overlong sequence gives one
/// kReplacementCharacter taking its longest well-formed start, so the byte that broke it is
/// read again as the next character.
Utf8Character DecodeUtf8(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t code);
/// Whether `bytes` is well-formed UTF-8; with allowCut, a sequence may be cut off at its end.
bool IsUtf8(std::string_view bytes, bool allowCut);

}  // namespace platform
