// Text and number routines used everywhere: character tests, padding and alignment,
// placeholders, path parts, numbers and character codes. Texts are CP437 bytes, at most 255.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

/// "A"-"Z", "a"-"z" and the accented letters 129 to 159.
bool IsLetter(char c);
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
/// Not empty and digits only.
inline bool IsNumber(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}
/// Not empty and every character equal to the first.
bool AllSameChar(std::string_view s);
/// Byte order; an empty a never comes first, any a comes before an empty b, a prefix does not.
bool ComesBefore(std::string_view a, std::string_view b, bool ignoreCase);
/// 1-based position of the last sub in s, 0 when absent (or sub is empty).
int LastPos(std::string_view sub, std::string_view s);
std::int16_t Min(std::int16_t a, std::int16_t b);
std::int16_t Max(std::int16_t a, std::int16_t b);

/// Only "a"-"z" change; accented letters stay.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
/// Blanks (code 32) only; tabs stay.
std::string TrimRight(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string ReplaceChar(std::string_view s, char from, char to);

/// Cut or blank-filled to n; n outside 1..255 gives the empty text.
std::string PadRight(std::string_view s, int n);
/// Trimmed, centred in n; too long becomes ".." + start + ".." (n characters).
std::string CentreText(std::string_view s, int n);
/// Right-aligned in n; too long becomes ".." + the end of s.
std::string RightAlign(std::string_view s, int n);
/// value in place of the first pattern found in the upper-cased text, else appended after a
/// blank; an empty pattern means matchString. Unchanged when text or value is empty.
std::string ReplacePlaceholder(std::string_view text, std::string_view value,
                               std::string_view pattern, std::string_view matchString);
/// The last path component with each "." and the 3 characters after it removed; empty
/// without a backslash.
std::string NameOfPath(std::string_view path);
/// Up to and including the last backslash; empty without one.
std::string DirectoryOfPath(std::string_view path);

/// Decimal in width (0 = own length): too long gives asterisks, short is filled at the front
/// with blanks or zeros (zeros go before a minus sign); at most 15 of either.
std::string FormatNumber(std::int32_t value, int width, bool blankFill);
/// "#X41" (hex, upper case), "#65" and "65" give 65; anything else 0. A non-zero code
/// empties s; with 0 a leading "#" (not "#X") has been removed from s.
std::uint16_t ParseCharCode(std::string& s);
/// ParseCharCode's code alone; s stays as it is.
std::uint16_t CharCodeValue(std::string_view s);

}  // namespace support
