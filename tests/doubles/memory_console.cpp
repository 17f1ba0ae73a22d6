/*
 * Plays back a scripted queue in which key codes and resize marks keep the order they were pushed.
 * Click places and new sizes wait in queues of their own until ReadKeyCode reaches the matching
 * code. Running out of keys raises the close request.
 */
#include "doubles/memory_console.h"

namespace doubles {

namespace {
// Lies outside 0 to 255, so no key code equals it. PushKeys casts to uint8_t for the same reason:
// a signed char 0xFF would be -1 too.
constexpr int kResizeMark = -1;
}  // namespace

void MemoryConsole::PushKeys(std::string_view keys) {
  for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
}

void MemoryConsole::PushExtended(std::uint8_t scanCode) {
  keys_.push_back(0);
  keys_.push_back(scanCode);
}

void MemoryConsole::PushClick(int column, int row) {
  PushExtended(platform::scan::kMouseClick);
  clicks_.push_back({column, row});
}

bool MemoryConsole::KeyPressed() {
  if (!keys_.empty()) return true;
  closeRequest_.Request();
  return false;
}

void MemoryConsole::PushResize(platform::ScreenSize size) {
  keys_.push_back(kResizeMark);
  resizes_.push_back(size);
}

std::uint8_t MemoryConsole::ReadKeyCode() {
  // While fitting, the inserted 0 ends the loop; otherwise marks in a row are all consumed and the
  // last size stays.
  while (!keys_.empty() && keys_.front() == kResizeMark) {
    keys_.pop_front();
    terminalSize = resizes_.front();
    resizes_.pop_front();
    if (fitting) keys_.insert(keys_.begin(), {0, platform::scan::kResize});
  }
  if (keys_.empty()) {
    closeRequest_.Request();
    return platform::kEscape;
  }
  const auto code = static_cast<std::uint8_t>(keys_.front());
  keys_.pop_front();
  if (scanCodeNext_ && code == platform::scan::kMouseClick && !clicks_.empty()) {
    lastClick_ = clicks_.front();
    clicks_.pop_front();
  }
  // A 0 read as a scan code does not start another pair: 0, 0, 65 is one extended key, then a
  // plain 65.
  scanCodeNext_ = !scanCodeNext_ && code == 0;
  return code;
}

void MemoryConsole::Finish(bool clearFirst) {
  if (finished) return;
  finished = true;
  if (clearFirst) return;
  for (const std::string& line : screen.NonBlankRows()) {
    standardOutput += line;
    standardOutput.push_back('\n');
  }
}

}  // namespace doubles
