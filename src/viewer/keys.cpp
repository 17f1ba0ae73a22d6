#include "viewer/keys.h"

#include "platform/keyboard.h"

namespace viewer {

namespace {
constexpr int kClosePollMs = 10;
constexpr int kCloseChosen = 0;  // QueryClose: the user chose the window's Close command
}  // namespace

void ReadKey(KeyState& keys, support::Console& console, support::FileServices& files) {
  keys.lastScanCode = 0;
  if (keys.closeRequested) {
    keys.lastKey = platform::kEscape;
    return;
  }
  // A close signal goes before keys that wait, too: keys that keep coming (text piped in as
  // keys) must not hold it off.
  while (files.WindowsMode() && (files.CloseSignalled() || !console.KeyPressed())) {
    if (files.QueryClose() == kCloseChosen) {
      keys.closeRequested = true;
      keys.lastKey = platform::kEscape;
      files.AcknowledgeClose();
      return;
    }
    console.Delay(kClosePollMs);
  }
  keys.lastKey = console.ReadKeyCode();
  if (keys.lastKey == 0) keys.lastScanCode = console.ReadKeyCode();
}

}  // namespace viewer
