// Runs of running text found a block of bytes at a time: most of a document is words, and a
// byte-by-byte test costs a branch per byte.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formatter/formatted_text.h"

namespace formatter {

/// Bytes that the text state hands to the line builder as they are: no blank or control byte,
/// no hard or non-breaking blank, no "&" or "<".
inline constexpr std::array<bool, 256> kStraightText = [] {
  std::array<bool, 256> straight{};
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    straight[static_cast<std::size_t>(b)] =
        b > ' ' && c != kHardBlank && c != kNonBreakingBlank && c != '&' && c != '<';
  }
  return straight;
}();

constexpr bool IsStraightText(char c) { return kStraightText[static_cast<unsigned char>(c)]; }

namespace detail {

#if defined(__SSE2__)
// 0xFF in every byte of `v` that is not straight text.
inline __m128i StopBytes(__m128i v) {
  const __m128i blank = _mm_set1_epi8(' ');
  __m128i stop = _mm_cmpeq_epi8(_mm_min_epu8(v, blank), v);  // v <= ' ', unsigned
  stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, _mm_set1_epi8(kHardBlank)));
  stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, _mm_set1_epi8(kNonBreakingBlank)));
  stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
  return _mm_or_si128(stop, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
}
#endif

}  // namespace detail

/// The number of straight-text bytes at the front of `text`, with the blanks among them when
/// `blanks` is set; found 16 bytes at a time.
inline std::size_t StraightTextRun(std::string_view text, bool blanks = false) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Bytes equal to `taken` are no stop: the blank, or else a letter, which is none anyway.
  const __m128i taken = _mm_set1_epi8(blanks ? ' ' : 'a');
  while (i + 16 <= text.size()) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i stop = _mm_andnot_si128(_mm_cmpeq_epi8(v, taken), detail::StopBytes(v));
    const int mask = _mm_movemask_epi8(stop);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  while (i < text.size() && (IsStraightText(text[i]) || (blanks && text[i] == ' '))) ++i;
  return i;
}

/// Where the first blank in `text` stands, or its size when it holds none; found 16 bytes at
/// a time.
inline std::size_t FirstBlank(std::string_view text) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  while (i + 16 <= text.size()) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, blank));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  while (i < text.size() && text[i] != ' ') ++i;
  return i;
}

}  // namespace formatter
