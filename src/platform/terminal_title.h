// The window title on a terminal: the title the terminal had is pushed on xterm's title
// stack before the program shows its own, and popped back at the end.
#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Where a signal handler finds a pushed title: the terminal's output once Set has written the
/// push there (NoteTitlePushed), none after Restore's bytes are written (NoteTitlePopped).
void NoteTitlePushed(int fd);
void NoteTitlePopped();
/// Writes the pop of a pushed title; async-signal-safe, for a run that a signal ends.
void PopTitleAfterSignal();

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
