// Where keys come from: DOS key codes, an extended key as 0 followed by its scan code.
#pragma once
#include <cstdint>

namespace platform {

/// Scan codes of the extended keys the program acts on.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 0x0F;
inline constexpr std::uint8_t kF1 = 0x3B;  ///< F1 to F10 are 3Bh to 44h
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
inline constexpr std::uint8_t kShiftF1 = 0x54;
inline constexpr std::uint8_t kShiftF2 = 0x55;
inline constexpr std::uint8_t kShiftF8 = 0x5B;
inline constexpr std::uint8_t kShiftF9 = 0x5C;
inline constexpr std::uint8_t kCtrlEnd = 0x75;
inline constexpr std::uint8_t kCtrlHome = 0x77;
/// Not a key: a click of the mouse's first button (MOUSE), whose place LastClick gives.
inline constexpr std::uint8_t kMouseClick = 0xF0;
/// Not a key: the terminal's size changed while the screen fills it (FIT_TERMINAL); the
/// console's TerminalSize gives the new one.
inline constexpr std::uint8_t kResize = 0xF1;
}  // namespace scan

/// A place on the screen: 1-based column and row.
struct ScreenPlace {
  int column = 0;
  int row = 0;
};

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEscape = 27;

class KeySource {
 public:
  virtual ~KeySource() = default;
  /// A key is waiting; does not consume it and does not wait.
  virtual bool KeyPressed() = 0;
  /// Waits for a key in 10 ms steps. An extended key gives 0 and its scan code at the next
  /// call. Once the input has ended or a close request is pending, gives Esc without waiting.
  virtual std::uint8_t ReadKeyCode() = 0;
  /// Mouse reports (MOUSE): the wheel reads as PgUp and PgDn, a click as 0 and kMouseClick.
  /// Off at the start; a source without a mouse ignores it.
  virtual void EnableMouse(bool /*on*/) {}
  /// Where the click was that the kMouseClick read last stands for; {0, 0} before any.
  virtual ScreenPlace LastClick() const { return {}; }
};

}  // namespace platform
