// The viewer's key reader: one DOS key code at a time, with the window close request polled
// while it waits; once the close is seen every key reads as Esc.
#pragma once
#include <cstdint>

#include "support/console.h"
#include "support/file_services.h"

namespace viewer {

/// Scan codes of the function keys F2 to F9, which platform/keyboard.h leaves out.
namespace functionKey {
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF5 = 0x3F;
inline constexpr std::uint8_t kF6 = 0x40;
inline constexpr std::uint8_t kF7 = 0x41;
inline constexpr std::uint8_t kF8 = 0x42;
inline constexpr std::uint8_t kF9 = 0x43;
}  // namespace functionKey

/// The program-wide key globals; KeyState{} is their state at start-up.
struct KeyState {
  bool closeRequested = false;    ///< `CloseRequested`: never cleared once set
  std::uint8_t lastKey = 0;       ///< character of the last key; 0 for an extended key
  std::uint8_t lastScanCode = 0;  ///< scan code of the last extended key, else 0
};

/// A key's character in upper case; only a to z change.
inline std::uint8_t UpperKey(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

/// Waits for a key and sets lastKey and lastScanCode.
void ReadKey(KeyState& keys, support::Console& console, support::FileServices& files);

}  // namespace viewer
