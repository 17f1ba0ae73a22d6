// Character sets that the C library knows (through iconv), decoded into Unicode code points.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class CharsetConverter {
 public:
  /// Null when the C library does not know the name.
  static std::unique_ptr<CharsetConverter> Open(std::string_view charsetName);
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  enum class Stop { End, Incomplete, Invalid };
  struct Result {
    std::size_t taken = 0;  ///< bytes decoded into `out`
    Stop stop = Stop::End;  ///< why decoding ended before the last byte, if it did
  };
  /// Appends the code points of the whole characters at the start of `bytes` to `out`; stops
  /// at an invalid sequence or at a character cut off by the end of `bytes`.
  Result Decode(std::string_view bytes, std::u32string& out);
  /// Forgets any shift state, for a fresh start after an invalid sequence.
  void Reset();

 private:
  explicit CharsetConverter(void* handle) : handle_(handle) {}
  void* handle_;  ///< iconv_t
};

}  // namespace platform
