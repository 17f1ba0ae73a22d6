#include "formatter/output_encoding.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace formatter {

OutputEncoding::OutputEncoding(config::OutputCharset charset, config::LineEnd lineEnd)
    : utf8_(charset == config::OutputCharset::Utf8), lf_(lineEnd == config::LineEnd::Lf) {
  for (int byte = 128; byte < 256; ++byte) {
    std::string text;
    platform::AppendUtf8(text, platform::Cp437ToUnicode(static_cast<unsigned char>(byte)));
    Sequence& sequence = high_[byte - 128];
    sequence.size = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) sequence.bytes[i] = text[i];
  }
}

void OutputEncoding::Encode(std::string_view text, std::string& out) const {
  out.reserve(out.size() + text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128 && utf8_) {
      const Sequence& sequence = high_[byte - 128];
      out.append(sequence.bytes.data(), sequence.size);
    } else if (c == '\r' && lf_ && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace formatter
