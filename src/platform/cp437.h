// The PC character set: CP437 bytes and their Unicode equivalents.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Every byte has a glyph, the control range included (as the PC screen shows it).
char32_t Cp437ToUnicode(unsigned char byte);
/// Nothing for a character outside the set; characters below 128 map to themselves.
std::optional<unsigned char> UnicodeToCp437(char32_t character);
/// Bytes as UTF-8; bytes below 32 are kept as they are (line structure stays).
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace platform
