#include "doubles/memory_console.h"

namespace doubles {

void MemoryConsole::PushKeys(std::string_view keys) {
  for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
}

void MemoryConsole::PushExtended(std::uint8_t scanCode) {
  keys_.push_back(0);
  keys_.push_back(scanCode);
}

std::uint8_t MemoryConsole::ReadKeyCode() {
  if (keys_.empty()) {
    closeRequest_.Request();
    return platform::kEscape;
  }
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void MemoryConsole::Finish(bool clearFirst) {
  if (finished) return;
  finished = true;
  if (clearFirst) return;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    std::string line = screen.RowText(row);
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    line.resize(end + 1);
    standardOutput += line;
    standardOutput.push_back('\n');
  }
}

}  // namespace doubles
