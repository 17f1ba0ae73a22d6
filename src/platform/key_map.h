// From terminal keys to DOS key codes: a character, or 0 followed by a scan code.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

enum class TerminalKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  BackTab,
  Enter,
  Backspace,
  CtrlHome,
  CtrlEnd,
  CtrlLeft,
  CtrlRight,
  CtrlPageUp,
  CtrlPageDown,
  Function,  ///< with a number: 1-12, and 13-22 for Shift-F1 to Shift-F10
};

/// The codes the key gives, empty for a key without a DOS code.
std::vector<std::uint8_t> DosKeyCodes(TerminalKey key, int functionNumber = 0);
/// A typed character: Enter (CR or LF) 13, Backspace (DEL) 8, others as CP437; empty when
/// the character has no CP437 form.
std::vector<std::uint8_t> DosKeyCodesOfCharacter(char32_t character);

}  // namespace platform
