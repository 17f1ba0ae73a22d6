/*
 * Decodes bytes of a named character set through iconv into UTF-32LE, then assembles code points
 * from those bytes. One descriptor serves the object from opening to destruction and keeps any
 * shift state between calls until it is reset.
 */
#include "platform/charset_converter.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>

namespace platform {

std::unique_ptr<CharsetConverter> CharsetConverter::Open(std::string_view charsetName) {
  // Little-endian by name, so that the bytes read back the same on any host.
  const iconv_t handle = ::iconv_open("UTF-32LE", std::string(charsetName).c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::unique_ptr<CharsetConverter>(new CharsetConverter(handle));
}

CharsetConverter::~CharsetConverter() { ::iconv_close(static_cast<iconv_t>(handle_)); }

CharsetConverter::Result CharsetConverter::Decode(std::string_view bytes, std::u32string& out) {
  std::array<char, 4096> room;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  Result result;
  while (inLeft > 0) {
    // Each pass reuses the whole buffer, room for 1024 code points; a full one gives E2BIG and
    // another pass from where the input stopped.
    char* at = room.data();
    std::size_t outLeft = room.size();
    const std::size_t done = ::iconv(static_cast<iconv_t>(handle_), &in, &inLeft, &at, &outLeft);
    const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
    // Taken over before the error is looked at, since iconv may convert good characters and then
    // fail in the same call.
    const std::size_t made = (room.size() - outLeft) / 4;
    for (std::size_t i = 0; i < made; ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(room.data() + 4 * i);
      out.push_back(static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                                          static_cast<std::uint32_t>(b[3]) << 24));
    }
    if (error == E2BIG) continue;
    if (error != 0) {
      result.stop = error == EINVAL ? Stop::Incomplete : Stop::Invalid;
      break;
    }
  }
  // iconv leaves its input pointer at the sequence it could not convert, so that sequence is not
  // counted.
  result.taken = bytes.size() - inLeft;
  return result;
}

void CharsetConverter::Reset() {
  ::iconv(static_cast<iconv_t>(handle_), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace platform
