// What the console operations need from the device behind them: the screen model, keys,
// waiting, the bell, the title and standard output. The terminal presenter and the memory
// console of the tests both implement it.
#pragma once
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace platform {

class ConsoleDevice : public KeySource {
 public:
  virtual ScreenModel& Screen() = 0;
  /// Shows the screen model; a terminal presenter starts here (or at the first key read).
  virtual void Present() = 0;
  /// Waits, in milliseconds.
  virtual void Delay(int milliseconds) = 0;
  /// The audible bell (the warning beep).
  virtual void Bell() = 0;
  /// The window title; only where a terminal is in use.
  virtual void SetTitle(std::string_view title) = 0;
  /// Plain bytes to standard output (option XB), unbuffered as far as the caller can tell;
  /// false when the write failed.
  virtual bool WriteStandardOutput(std::string_view bytes) = 0;
  /// Whether text for the terminal and the standard streams is UTF-8 (the locale's
  /// character set), else ASCII; see TerminalText.
  virtual bool Utf8Terminal() const { return true; }
  /// Plain bytes to standard error; false when the write failed.
  virtual bool WriteStandardError(std::string_view bytes) = 0;
  /// Whether standard output is a terminal (else a script or a file reads it).
  virtual bool StandardOutputIsTerminal() const = 0;
  /// Standard input has been taken (a document read from it): keys come from the controlling
  /// terminal from now on. False when there is none.
  virtual bool TakeKeysFromTerminal() = 0;
  /// Ends the presentation: restores the terminal, then prints the screen model's non-blank
  /// lines (trailing blanks removed) to standard output, unless clearFirst is set.
  virtual void Finish(bool clearFirst) = 0;
  /// The terminal's size in cells; 80 x 25 where no terminal shows the screen (keys from
  /// standard input, a file console).
  virtual ScreenSize TerminalSize() const { return {}; }
  /// FIT_TERMINAL: the screen model follows the terminal's size from now on, so the enlarge
  /// request stands only below kSmallestColumns x kSmallestRows, and a change of size is read
  /// as 0 and scan::kResize. Off at the start.
  virtual void FitTerminal(bool /*on*/) {}
};

}  // namespace platform
