#include "formatter/cp437_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "formatter/formatted_text.h"
#include "platform/cp437.h"

namespace formatter {
namespace {

struct StandIn {
  char32_t code;
  std::string_view text;
};

// Sorted by code. Characters the code page has in its control range (the bullet, arrows,
// section sign) are stand-ins too: those bytes would reach the formatter as control bytes.
constexpr StandIn kStandIns[] = {
    {0x00A0, "\xA0"},  // the formatter's hard blank
    {0x00A4, "?"},    {0x00A6, "|"},   {0x00A7, "S"},    {0x00A8, "\""},  {0x00A9, "(c)"},
    {0x00AD, ""},     {0x00AE, "(R)"}, {0x00AF, "-"},    {0x00B3, "3"},   {0x00B4, "'"},
    {0x00B6, "P"},    {0x00B8, ","},   {0x00B9, "1"},    {0x00BE, "3/4"}, {0x00D7, "x"},
    {0x00E1, "a"},  // its code-page-437 byte 160 is the hard blank
    {0x02C6, "^"},    {0x02DC, "~"},   {0x2000, " "},    {0x2001, " "},   {0x2002, " "},
    {0x2003, " "},    {0x2004, " "},   {0x2005, " "},    {0x2006, " "},   {0x2007, " "},
    {0x2008, " "},    {0x2009, " "},   {0x200A, " "},    {0x200B, ""},    {0x200C, ""},
    {0x200D, ""},     {0x200E, ""},    {0x200F, ""},     {0x2010, "-"},   {0x2011, "-"},
    {0x2012, "-"},    {0x2013, "-"},   {0x2014, "--"},   {0x2015, "--"},  {0x2016, "||"},
    {0x2018, "'"},    {0x2019, "'"},   {0x201A, "'"},    {0x201B, "'"},   {0x201C, "\""},
    {0x201D, "\""},   {0x201E, "\""},  {0x201F, "\""},   {0x2020, "+"},   {0x2022, "\xF9"},
    {0x2023, "\xF9"}, {0x2026, "..."}, {0x202A, ""},     {0x202B, ""},    {0x202C, ""},
    {0x202D, ""},     {0x202E, ""},    {0x202F, "\xA0"}, {0x2030, "%o"},  {0x2032, "'"},
    {0x2033, "\""},   {0x2039, "<"},   {0x203A, ">"},    {0x203C, "!!"},  {0x2043, "-"},
    {0x2044, "/"},    {0x205F, " "},   {0x2060, ""},     {0x20AC, "EUR"}, {0x2122, "(TM)"},
    {0x2190, "<-"},   {0x2191, "^"},   {0x2192, "->"},   {0x2193, "v"},   {0x2194, "<->"},
    {0x21D0, "<="},   {0x21D2, "=>"},  {0x21D4, "<=>"},  {0x2212, "-"},   {0x2260, "!="},
    {0x25BA, ">"},    {0x25C4, "<"},   {0x2713, "v"},    {0x2714, "v"},   {0x2717, "x"},
    {0x2718, "x"},    {0x3000, " "},   {0xFEFF, ""},
};

// Strictly ascending: a repeated code fails as well as one out of order.
constexpr bool Sorted() {
  for (std::size_t i = 1; i < std::size(kStandIns); ++i) {
    if (kStandIns[i - 1].code >= kStandIns[i].code) return false;
  }
  return true;
}
// The binary search in Cp437TextOf relies on this order. A row put in the wrong place stops the
// build instead of leaving codes that the search cannot find.
static_assert(Sorted());

// Base letters of U+00C0 to U+017F for those that code page 437 lacks ("." where it has
// them or the character is no letter; the exact table is asked first).
constexpr std::string_view kLatinBase =
    "AAAAAAECEEEEIIII"
    "DNOOOOO.OUUUUY.s"
    "aaaaaaeceeeeiiii"
    "dnooooo.ouuuuy.y"
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii..JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo..RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

struct Ligature {
  char32_t code;
  std::string_view text;
};
// Letters that need two characters, which the one-letter table above cannot give.
constexpr Ligature kLigatures[] = {{0x00DE, "Th"}, {0x00FE, "th"}, {0x0132, "IJ"}, {0x0133, "ij"},
                                   {0x0149, "'n"}, {0x0152, "OE"}, {0x0153, "oe"}};

bool IsCombiningMark(char32_t code) {
  return (code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
         (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
         (code >= 0xFE20 && code <= 0xFE2F);
}

// Gives each byte value a place in static storage, so that ByteText can return a view of a single
// byte without a buffer that would die with the call.
constexpr std::array<char, 256> AllBytes() {
  std::array<char, 256> bytes{};
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}
constexpr std::array<char, 256> kBytes = AllBytes();

std::string_view ByteText(unsigned char byte) { return {&kBytes[byte], 1}; }

}  // namespace

std::string_view Cp437TextOf(char32_t code) {
  if (code < 0x80) return ByteText(static_cast<unsigned char>(code));
  const auto* standIn = std::lower_bound(std::begin(kStandIns), std::end(kStandIns), code,
                                         [](const StandIn& s, char32_t c) { return s.code < c; });
  // lower_bound gives the first row not below the code, which need not be the code's own. U+00E9
  // lands on the row of U+02C6, fails this test and goes on to the code page.
  if (standIn != std::end(kStandIns) && standIn->code == code) return standIn->text;
  // Bytes below 128 are the control range, 255 another no-break space.
  if (const auto byte = platform::UnicodeToCp437(code); byte && *byte >= 0x80 && *byte < 0xFF) {
    return ByteText(*byte);
  }
  // Asked before the base letters because U+0149 is in both tables: here it gives "'n", there only
  // "n".
  for (const Ligature& ligature : kLigatures) {
    if (ligature.code == code) return ligature.text;
  }
  // The index is the distance from U+00C0: U+0160 is at 160, which holds "S". A "." means no base
  // letter and falls through to the tests below.
  if (code >= 0xC0 && code < 0xC0 + kLatinBase.size() && kLatinBase[code - 0xC0] != '.') {
    return kLatinBase.substr(code - 0xC0, 1);
  }
  // The base letter before the mark has already been written, so "e" followed by U+0301 comes out
  // as "e" and not as "e?".
  if (IsCombiningMark(code)) return {};
  return "?";
}

}  // namespace formatter
