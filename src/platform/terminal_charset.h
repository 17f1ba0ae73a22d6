// The character set of the user's terminal (the locale's): text for it is UTF-8 there, else
// ASCII with stand-ins for the glyphs of code page 437.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Whether the environment's locale (LC_ALL, LC_CTYPE, LANG) reads and writes UTF-8.
bool LocaleIsUtf8();
/// The ASCII stand-in of a code-page-437 byte: "+", "-" and "|" for box drawing, the base
/// letter of an accented one, "?" for the rest without a likeness; ASCII stays itself.
char AsciiStandIn(unsigned char byte);
/// Code-page-437 text for the terminal: UTF-8 (control bytes as their glyphs, as on the
/// screen) or ASCII stand-ins; a line end stays itself.
std::string TerminalText(std::string_view bytes, bool utf8);
/// Whether TerminalText gives the text as it stands in either form (printable ASCII and line
/// ends), so that the terminal's character set need not be known for it.
bool SameInEitherForm(std::string_view bytes);

/// Keys that arrive as bytes (standard input that is no terminal): a UTF-8 sequence typed
/// becomes its code-page-437 character; every other byte is a key code as it stands, the
/// scan code after a 0 included.
class Utf8KeyBytes {
 public:
  /// The key codes that `byte` completes: none while a sequence is incomplete or for a
  /// character outside code page 437, more than one after a sequence that is no UTF-8.
  std::string Add(unsigned char byte);
  /// The bytes of an unfinished sequence, as key codes of their own (the input ended or
  /// paused).
  std::string TakePending();

 private:
  std::string pending_;
  bool afterZero_ = false;
};

}  // namespace platform
