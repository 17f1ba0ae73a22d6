#include "platform/terminal_charset.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// Bytes 128 to 255: letters to their base letter, box drawing to "+", "-" and "|".
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao\?--\?\?!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "asGpSsutFTOd\?fe\?"
    "=\?><\?\?/~o*.\?n2# ";
// Bytes 0 to 31: the bullet, arrows and triangles keep a likeness, the rest are "?".
constexpr std::string_view kLowStandIns = " \?\?\?\?\?\?*\?\?\?\?\?\?\?\?><\?\?\?\?\?\?^v><\?\?^v";
static_assert(kHighStandIns.size() == 128 && kLowStandIns.size() == 32);

}  // namespace

bool LocaleIsUtf8() {
  // The environment's choice, taken once per process and harmless to take again.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const std::string_view codeset = ::nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

char AsciiStandIn(unsigned char byte) {
  if (byte >= 128) return kHighStandIns[byte - 128];
  if (byte < 32) return kLowStandIns[byte];
  return byte == 127 ? '?' : static_cast<char>(byte);
}

std::string TerminalText(std::string_view bytes, bool utf8) {
  if (utf8) return Cp437ToUtf8(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes)
    out.push_back(c == '\n' ? c : AsciiStandIn(static_cast<unsigned char>(c)));
  return out;
}

bool SameInEitherForm(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); });
}

std::string Utf8KeyBytes::Add(unsigned char byte) {
  std::string codes;
  if (pending_.empty() && (byte < 0x80 || afterZero_)) {
    afterZero_ = byte == 0 && !afterZero_;
    codes.push_back(static_cast<char>(byte));
    return codes;
  }
  pending_.push_back(static_cast<char>(byte));
  while (!pending_.empty()) {
    const Utf8Character c = DecodeUtf8(pending_);
    if (c.cut) break;
    if (!c.valid) {
      // Not UTF-8: the first byte is a code-page-437 key, the others are read again.
      codes.push_back(pending_[0]);
      pending_.erase(0, 1);
      continue;
    }
    if (const auto cp437 = UnicodeToCp437(c.code)) codes.push_back(static_cast<char>(*cp437));
    pending_.erase(0, c.size);
  }
  return codes;
}

std::string Utf8KeyBytes::TakePending() {
  std::string pending = std::move(pending_);
  pending_.clear();
  return pending;
}

}  // namespace platform
