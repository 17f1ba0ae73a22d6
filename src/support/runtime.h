// What lower layers may ask of the running program: the fatal stop, the log, the close request.
// The shell implements it; tests use tests/doubles/fake_runtime.h.
#pragma once
#include <string_view>

namespace support {

class Runtime {
 public:
  virtual ~Runtime() = default;
  /// Clears the screen, shows the banner and the text, logs it, releases extended memory,
  /// then throws ProgramExit{1}. Never returns.
  [[noreturn]] virtual void FatalStop(std::string_view text) = 0;
  /// Appends one line to the log, opening it on first use; an empty text is not written.
  virtual void LogLine(std::string_view text) = 0;
  /// Ends the run (ProgramExit, then the normal clean-up) once a signal asked the program to
  /// close; the long loops call it, so that a request is honoured at once in every state.
  virtual void HonourCloseRequest() {}
};

}  // namespace support
