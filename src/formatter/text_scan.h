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

// Straight-text bytes at the front of `text`, up to `most`; with kCopy they are copied to
// `out`, and so may be up to 15 bytes after them.
template <bool kCopy>
inline std::size_t StraightText(std::string_view text, std::size_t most, char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  while (i < most && i + 16 <= text.size()) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    if constexpr (kCopy) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    const int mask = _mm_movemask_epi8(StopBytes(v));
    if (mask != 0) {
      const std::size_t run =
          i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      return run < most ? run : most;
    }
    i += 16;
  }
  if (i >= most) return most;
#endif
  while (i < most && i < text.size() && IsStraightText(text[i])) {
    if constexpr (kCopy) out[i] = text[i];
    ++i;
  }
  return i;
}

}  // namespace detail

/// Running text taken 16 bytes at a time: straight text and single blanks (no line feed, no
/// blank after a blank, no leading blank unless `blankWanted`) land in the line as they are,
/// with no branch per word. Copies such bytes from the front of `text`, at most `most`, to
/// `out`, which must take most + 15 bytes; gives their number and updates `blankWanted`
/// (whether a blank would be kept next). Stops at the first byte that needs a rule, or where
/// fewer than 16 bytes are left.
inline std::size_t CopyWordBlocks(std::string_view text, std::size_t most, bool& blankWanted,
                                  char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  while (i < most && i + 16 <= text.size()) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(detail::StopBytes(v)));
    const unsigned blanks =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    // A stop that is no blank, a blank right after a blank, a blank first that is not wanted.
    unsigned ruled = (stops & ~blanks) | (blanks & (blanks << 1));
    if (!blankWanted) ruled |= blanks & 1u;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    std::size_t n = ruled != 0 ? static_cast<std::size_t>(__builtin_ctz(ruled)) : 16;
    if (n > most - i) n = most - i;
    if (n == 0) break;
    blankWanted = ((blanks >> (n - 1)) & 1u) == 0;
    i += n;
    if (n < 16) break;
  }
#else
  (void)text;
  (void)most;
  (void)blankWanted;
  (void)out;
#endif
  return i;
}

/// The number of straight-text bytes at the front of `text`.
inline std::size_t StraightTextRun(std::string_view text) {
  return detail::StraightText<false>(text, text.size(), nullptr);
}

/// Copies the straight-text bytes at the front of `text`, at most `most` of them, to `out` and
/// gives their number. `out` must take most + 15 bytes: the scan goes 16 bytes at a time, and
/// the bytes after the run may be written as well.
inline std::size_t CopyStraightText(std::string_view text, std::size_t most, char* out) {
  return detail::StraightText<true>(text, most, out);
}

}  // namespace formatter
