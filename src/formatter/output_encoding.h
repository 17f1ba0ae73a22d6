// The batch output as its reader wants it: code-page-437 text re-encoded as UTF-8, and CR LF
// line ends as LF (OUTPUT_CHARSET, OUTPUT_LINE_END).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace formatter {

class OutputEncoding {
 public:
  OutputEncoding(config::OutputCharset charset, config::LineEnd lineEnd);
  /// Whether text is written as it is (code page 437 with CR LF).
  bool Unchanged() const { return !utf8_ && !lf_; }
  /// Appends `text`, whole lines of code-page-437 text ended by CR LF, to `out`.
  void Encode(std::string_view text, std::string& out) const;

 private:
  struct Sequence {
    std::array<char, 3> bytes{};
    std::uint8_t size = 0;
  };
  bool utf8_;
  bool lf_;
  std::array<Sequence, 128> high_{};  ///< the UTF-8 of bytes 128..255
};

}  // namespace formatter
