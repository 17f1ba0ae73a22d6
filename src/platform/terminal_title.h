// The window title on a terminal: the title the terminal had is pushed on xterm's title
// stack before the program shows its own, and popped back at the end.
#pragma once
#include <string>
#include <string_view>

namespace platform {

class TerminalTitle {
 public:
  /// The bytes that show title (UTF-8); the first call saves the terminal's own title first.
  std::string Set(std::string_view title);
  /// The bytes that give the saved title back: empty unless a title was set, and once only.
  std::string Restore();

 private:
  bool saved_ = false;
};

}  // namespace platform
