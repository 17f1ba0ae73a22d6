#include "doubles/memory_console.h"

namespace doubles {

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

std::uint8_t MemoryConsole::ReadKeyCode() {
  if (keys_.empty()) {
    closeRequest_.Request();
    return platform::kEscape;
  }
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  if (scanCodeNext_ && code == platform::scan::kMouseClick && !clicks_.empty()) {
    lastClick_ = clicks_.front();
    clicks_.pop_front();
  }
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
