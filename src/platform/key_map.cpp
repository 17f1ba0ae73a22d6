/*
 * Turns a decoded terminal key or a Unicode character into the bytes a DOS program would read from
 * the keyboard. Keys without a character become a 0 byte followed by a scan code, while
 * characters, Enter and Backspace become one byte. An empty result means that the input has no DOS
 * equivalent, so callers must allow for zero, one or two bytes.
 */
#include "platform/key_map.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform {

namespace {

constexpr std::uint8_t kF11 = 0x85;
constexpr std::uint8_t kF12 = 0x86;
constexpr std::uint8_t kCtrlLeft = 0x73;
constexpr std::uint8_t kCtrlRight = 0x74;
constexpr std::uint8_t kCtrlPageDown = 0x76;
constexpr std::uint8_t kCtrlPageUp = 0x84;
// The DEL character, not the Delete key; that one is scan::kDelete and needs its qualifier here.
constexpr std::uint8_t kDelete = 127;

std::vector<std::uint8_t> Extended(std::uint8_t scanCode) { return {0, scanCode}; }

}  // namespace

std::vector<std::uint8_t> DosKeyCodes(TerminalKey key, int functionNumber) {
  switch (key) {
    case TerminalKey::Up:
      return Extended(scan::kUp);
    case TerminalKey::Down:
      return Extended(scan::kDown);
    case TerminalKey::Left:
      return Extended(scan::kLeft);
    case TerminalKey::Right:
      return Extended(scan::kRight);
    case TerminalKey::Home:
      return Extended(scan::kHome);
    case TerminalKey::End:
      return Extended(scan::kEnd);
    case TerminalKey::PageUp:
      return Extended(scan::kPageUp);
    case TerminalKey::PageDown:
      return Extended(scan::kPageDown);
    case TerminalKey::Insert:
      return Extended(scan::kInsert);
    case TerminalKey::Delete:
      return Extended(scan::kDelete);
    case TerminalKey::BackTab:
      return Extended(scan::kShiftTab);
    case TerminalKey::Enter:
      return {kEnter};
    case TerminalKey::Backspace:
      return {kBackspace};
    case TerminalKey::CtrlHome:
      return Extended(scan::kCtrlHome);
    case TerminalKey::CtrlEnd:
      return Extended(scan::kCtrlEnd);
    case TerminalKey::CtrlLeft:
      return Extended(kCtrlLeft);
    case TerminalKey::CtrlRight:
      return Extended(kCtrlRight);
    case TerminalKey::CtrlPageUp:
      return Extended(kCtrlPageUp);
    case TerminalKey::CtrlPageDown:
      return Extended(kCtrlPageDown);
    case TerminalKey::Function:
      if (functionNumber >= 1 && functionNumber <= 10) {
        // Relies on consecutive scan codes from F1 to F10: function 10 gives scan::kF1 + 9. F11
        // and F12 lie outside that run and are handled separately.
        return Extended(static_cast<std::uint8_t>(scan::kF1 + functionNumber - 1));
      }
      if (functionNumber == 11) return Extended(kF11);
      if (functionNumber == 12) return Extended(kF12);
      // Terminals report Shift-F1 to Shift-F10 as F13 to F22.
      if (functionNumber >= 13 && functionNumber <= 22) {
        return Extended(static_cast<std::uint8_t>(scan::kShiftF1 + functionNumber - 13));
      }
      return {};
  }
  return {};
}

std::vector<std::uint8_t> DosKeyCodesOfCharacter(char32_t character) {
  if (character == U'\r' || character == U'\n') return {kEnter};
  // Many terminals send 127 for the Backspace key, so it is caught before the code page
  // conversion.
  if (character == kDelete) return {kBackspace};
  // A 0 byte would read as the start of an extended key.
  if (character == 0) return {};
  // The conversion yields no value for a character it cannot map, and the key press is then
  // dropped rather than replaced.
  const auto byte = UnicodeToCp437(character);
  if (!byte) return {};
  return {*byte};
}

}  // namespace platform
