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
  /// Whether lines end in LF alone (OUTPUT_LINE_END=LF).
  bool EndsLinesWithLf() const { return lf_; }
  /// `text`, whole lines of code-page-437 text ended by CR LF, encoded in `room` (grown as
  /// needed, never shrunk); the view is valid until room changes. A CR is only ever a line's
  /// end there, so with LF every CR goes.
  std::string_view Encode(std::string_view text, std::string& room) const;

 private:
  struct Sequence {
    std::array<char, 4> bytes{};  ///< copied whole; `size` of them count
    std::uint8_t size = 0;
  };
  bool utf8_;
  bool lf_;
  std::array<Sequence, 256> bytes_{};  ///< what each byte becomes
};

}  // namespace formatter
