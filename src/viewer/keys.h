// The viewer's key reader: one DOS key code at a time, with the window close request polled
// while it waits; once the close is seen every key reads as Esc.
#pragma once
#include <cstdint>

#include "support/console.h"
#include "support/file_services.h"

namespace viewer {

/// The program-wide key globals; KeyState{} is their state at start-up.
struct KeyState {
  bool closeRequested = false;    ///< `CloseRequested`: never cleared once set
  std::uint8_t lastKey = 0;       ///< character of the last key; 0 for an extended key
  std::uint8_t lastScanCode = 0;  ///< scan code of the last extended key, else 0
};

/// Waits for a key and sets lastKey and lastScanCode.
void ReadKey(KeyState& keys, support::Console& console, support::FileServices& files);

}  // namespace viewer
