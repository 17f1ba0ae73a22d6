/*
 * Cuts, pads, aligns and searches CP437 byte texts and turns numbers and character codes into text
 * and back. The functions share no state: they take views or values and return fresh results,
 * except the character code parser, which also edits the string it is given. The fixed-width
 * functions pass their int width through one range test before it is used as a size. Case folding
 * changes bytes in place within a copy, so a position found in the folded text is also valid in
 * the source.
 */
#include "support/text_utils.h"

#include <algorithm>

#include "support/short_string.h"

namespace support {
namespace {

// Limits the fill characters or asterisks, not the whole result: 7 in width 20 gives 15 blanks and
// the digit, 16 characters.
constexpr int kMaxFill = 15;

// Where plain char is signed, bytes from 128 up are negative; without this step the accented range
// in IsLetter would never match and those bytes would sort before "A".
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

// Must be tested before Size(n), since a negative n would turn into a huge size there.
bool OutsideWidth(int n) { return n <= 0 || n > static_cast<int>(kMaxText); }

std::size_t Size(int n) { return static_cast<std::size_t>(n); }

}  // namespace

bool IsLetter(char c) {
  const unsigned char u = Code(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 129 && u <= 159);
}

bool AllSameChar(std::string_view s) {
  return !s.empty() && s.find_first_not_of(s[0]) == std::string_view::npos;
}

// The test of a comes first, so two empty texts give false. Equal texts, and texts of which one
// begins the other, give false both ways round: neither "AB" nor "ABC" comes before the other.
bool ComesBefore(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.empty()) return false;
  if (b.empty()) return true;
  const std::string left = ignoreCase ? UpperCase(a) : std::string(a);
  const std::string right = ignoreCase ? UpperCase(b) : std::string(b);
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (left[i] != right[i]) return Code(left[i]) < Code(right[i]);
  }
  return false;
}

int LastPos(std::string_view sub, std::string_view s) {
  // rfind would report an empty sub as found at the end of s.
  if (sub.empty()) return 0;
  const auto at = s.rfind(sub);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::int16_t Min(std::int16_t a, std::int16_t b) { return a < b ? a : b; }
std::int16_t Max(std::int16_t a, std::int16_t b) { return a > b ? a : b; }

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

std::string TrimRight(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string TrimLeft(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string ReplaceChar(std::string_view s, char from, char to) {
  std::string r(s);
  std::replace(r.begin(), r.end(), from, to);
  return r;
}

std::string PadRight(std::string_view s, int n) {
  if (OutsideWidth(n)) return {};
  std::string r(s.substr(0, Size(n)));
  r.resize(Size(n), ' ');
  return r;
}

// An odd blank goes to the right: "abc" in 6 gets one blank before and two after. Too long,
// "abcdefgh" in 6 keeps 6 - 4 = 2 characters and becomes "..ab..".
std::string CentreText(std::string_view s, int n) {
  if (OutsideWidth(n)) return {};
  const std::string t = TrimLeft(TrimRight(s));
  if (Size(n) < t.size()) {
    // Below 4 columns the two ".." marks alone are too wide; they are cut to n as well.
    const std::string marked = ".." + t.substr(0, Size(std::max(n - 4, 0))) + "..";
    return marked.substr(0, Size(n));
  }
  std::string r((Size(n) - t.size()) / 2, ' ');
  r += t;
  r.resize(Size(n), ' ');
  return r;
}

std::string RightAlign(std::string_view s, int n) {
  if (OutsideWidth(n)) return {};
  std::string t(s);
  // A mark left by an earlier cut is dropped, so that cutting again does not double it. Leading
  // blanks are then given up only as far as the width demands.
  if (t.starts_with("..")) t.erase(0, 2);
  std::size_t first = 0;
  while (t.size() - first > Size(n) && t[first] == ' ') ++first;
  t.erase(0, first);
  if (t.size() > Size(n)) {
    // As in CentreText, a width below 2 cannot hold the ".." mark whole.
    const std::size_t keep = Size(std::max(n - 2, 0));
    // "abcdefgh" in 5 keeps its last 3 characters and gives "..fgh". The subtraction cannot go
    // below zero, because t is longer than n here.
    t = (".." + t.substr(t.size() - keep)).substr(0, Size(n));
  }
  return std::string(Size(n) - t.size(), ' ') + t;
}

// The pattern is compared as it stands with upper-cased text, so one containing "a" to "z" is
// never found and the value is appended instead. The result is cut to 255.
std::string ReplacePlaceholder(std::string_view text, std::string_view value,
                               std::string_view pattern, std::string_view matchString) {
  if (text.empty() || value.empty()) return std::string(text);
  if (pattern.empty()) pattern = matchString;
  std::string result(text);
  const auto at = pattern.empty() ? std::string::npos : UpperCase(text).find(pattern);
  if (at == std::string::npos) {
    result += ' ';
    result.append(value);
  } else {
    result.replace(at, pattern.size(), value);
  }
  return Cut(result);
}

std::string NameOfPath(std::string_view path) {
  std::string r(path);
  // Runs from the end, so an erase only moves characters already passed. "C:\DOC\READ.ME" loses
  // ".ME", erase stopping at the end of the text, and gives "READ" at the backslash.
  for (std::size_t i = r.size(); i-- > 0;) {
    if (r[i] == '.') {
      r.erase(i, 4);
    } else if (r[i] == '\\') {
      return r.substr(i + 1);
    }
  }
  return {};
}

std::string DirectoryOfPath(std::string_view path) {
  const auto last = path.rfind('\\');
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string FormatNumber(std::int32_t value, int width, bool blankFill) {
  const std::string digits = std::to_string(value);
  if (width <= 0) return digits;
  if (Size(width) < digits.size()) return std::string(Size(std::min(width, kMaxFill)), '*');
  const std::size_t fill = std::min(Size(width) - digits.size(), Size(kMaxFill));
  // The sign counts as one of the digits: -5 in width 4 with zeros gives "00-5".
  return std::string(fill, blankFill ? ' ' : '0') + digits;
}

// "#X41" runs 4, then 4 * 16 + 1 = 65. Decimal "65601" wraps to 65 as well.
std::uint16_t CharCodeValue(std::string_view s) {
  std::uint16_t code = 0;
  if (s.starts_with("#X")) {
    for (std::size_t i = 2; i < s.size(); ++i) {
      const char c = s[i];
      int digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        // One bad digit discards the whole code, including the digits read before it.
        code = 0;
        break;
      }
      code = static_cast<std::uint16_t>(code * 16 + digit);
    }
  } else {
    if (s.starts_with('#')) s.remove_prefix(1);
    if (IsNumber(s)) {
      // Decimal codes wrap at 16 bits as the hexadecimal ones do.
      for (const char c : s) code = static_cast<std::uint16_t>(code * 10 + (c - '0'));
    }
  }
  return code;
}

// Code 0 means that s holds ordinary text: "#65" returns 65 and empties s, "#AB" returns 0 and
// leaves "AB", "#X4G" returns 0 and stays whole.
std::uint16_t ParseCharCode(std::string& s) {
  const std::uint16_t code = CharCodeValue(s);
  if (code != 0) {
    s.clear();
  } else if (s.starts_with('#') && !s.starts_with("#X")) {
    s.erase(0, 1);
  }
  return code;
}

}  // namespace support
