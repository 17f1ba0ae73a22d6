#include "formatter/output_encoding.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace formatter {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
// The first byte of a word is its lowest.
static_assert(std::endian::native == std::endian::little);

}  // namespace

OutputEncoding::OutputEncoding(config::OutputCharset charset, config::LineEnd lineEnd)
    : utf8_(charset == config::OutputCharset::Utf8), lf_(lineEnd == config::LineEnd::Lf) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string text(1, static_cast<char>(byte));
    if (byte >= 128 && utf8_) {
      text.clear();
      platform::AppendUtf8(text, platform::Cp437ToUnicode(static_cast<unsigned char>(byte)));
    }
    if (byte == '\r' && lf_) text.clear();
    Sequence& sequence = bytes_[byte];
    sequence.size = static_cast<std::uint8_t>(text.size());
    std::memcpy(sequence.bytes.data(), text.data(), text.size());
  }
}

std::string_view OutputEncoding::Encode(std::string_view text, std::string& room) const {
  // At most three bytes for one, and room to copy a whole word or Sequence at the end.
  const std::size_t needed = 3 * text.size() + sizeof(std::uint64_t);
  if (room.size() < needed) room.resize(needed);
  char* to = room.data();
  const char* from = text.data();
  const char* const end = from + text.size();
  while (from < end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time up to the first that changes, then eight.
    if (end - from >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      int changes = utf8_ ? _mm_movemask_epi8(block) : 0;
      if (lf_) changes |= _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
      const int same = changes == 0 ? 16 : std::countr_zero(static_cast<unsigned>(changes));
      to += same;
      from += same;
      if (same == 16) continue;
    }
#endif
    // Eight bytes at a time up to the first that changes.
    if (end - from >= 8) {
      std::uint64_t word;
      std::memcpy(&word, from, sizeof word);
      std::uint64_t changes = utf8_ ? word & kHighBits : 0;
      if (lf_) {
        // Only bytes after the first CR can be taken for one here.
        const std::uint64_t cr = word ^ (kOnes * '\r');
        changes |= (cr - kOnes) & ~cr & kHighBits;
      }
      std::memcpy(to, from, sizeof word);
      if (changes == 0) {
        to += sizeof word;
        from += sizeof word;
        continue;
      }
      const int same = std::countr_zero(changes) / 8;
      to += same;
      from += same;
    }
    const Sequence& sequence = bytes_[static_cast<unsigned char>(*from++)];
    std::memcpy(to, sequence.bytes.data(), sequence.bytes.size());
    to += sequence.size;
  }
  return {room.data(), static_cast<std::size_t>(to - room.data())};
}

}  // namespace formatter
