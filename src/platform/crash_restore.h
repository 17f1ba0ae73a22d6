// While the terminal is in full-screen use, a crash signal first gives the terminal back to
// the shell (main screen, cursor, attributes, line mode) and then takes its default action,
// so the exit status still tells of the crash.
#pragma once
#include <memory>

namespace platform {

/// Puts the terminal on fd back into the shell's state; only async-signal-safe calls.
void RestoreTerminalAfterCrash(int fd);

/// Installs the crash handlers for its lifetime and puts the previous ones back after.
class CrashRestore {
 public:
  CrashRestore();
  ~CrashRestore();
  CrashRestore(const CrashRestore&) = delete;
  CrashRestore& operator=(const CrashRestore&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace platform
