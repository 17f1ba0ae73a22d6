/*
 * Translates names between the host's UTF-8 and code page 437. Pure ASCII passes through
 * unchanged; other host names go character by character through Spell, whose result tells whether
 * every character had a form. DosNameOf falls back to the 8.3 form when one had none, and
 * DosTextOfHost applies it to each part of a path.
 */
#include "platform/host_names.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/host_files.h"
#include "platform/utf8.h"

namespace platform {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The code-page-437 spelling with `missing` for a character without one; false when any
// character had none.
bool Spell(std::string_view hostName, std::string& out) {
  bool whole = true;
  while (!hostName.empty()) {
    const Utf8Character c = DecodeUtf8(hostName);
    const auto byte = c.valid ? UnicodeToCp437(c.code) : std::nullopt;
    if (byte) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out.push_back('_');
      whole = false;
    }
    // The loop ends only because c.size is at least 1, for invalid bytes too.
    hostName.remove_prefix(c.size);
  }
  return whole;
}

}  // namespace

std::optional<std::string> Cp437NameOf(std::string_view hostName) {
  if (IsAscii(hostName)) return std::string(hostName);
  std::string name;
  // The partial spelling is dropped here, while DosSpellingOf keeps it with its "_".
  if (!Spell(hostName, name)) return std::nullopt;
  return name;
}

std::string DosSpellingOf(std::string_view hostName) {
  if (IsAscii(hostName)) return std::string(hostName);
  std::string name;
  Spell(hostName, name);
  return name;
}

std::string DosNameOf(std::string_view hostName) {
  if (std::optional<std::string> name = Cp437NameOf(hostName)) return *name;
  return ShortNameOf(hostName);
}

std::string HostNameOf(std::string_view dosName) {
  if (IsAscii(dosName)) return std::string(dosName);
  std::string name;
  for (const char c : dosName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      name.push_back(c);
    } else {
      AppendUtf8(name, Cp437ToUnicode(byte));
    }
  }
  return name;
}

std::string DosTextOfHost(std::string_view hostText) {
  if (IsAscii(hostText)) return std::string(hostText);
  std::string text;
  while (true) {
    const std::size_t slash = hostText.find('/');
    // Without a further slash, npos takes the whole rest. "/é/b" splits into "", "é" and "b", so
    // leading and doubled slashes survive.
    text += DosNameOf(hostText.substr(0, slash));
    if (slash == std::string_view::npos) break;
    text.push_back('/');
    hostText.remove_prefix(slash + 1);
  }
  return text;
}

}  // namespace platform
