// The text console operations the program calls, on the platform's screen model and keys;
// ConsoleStream writes at the cursor or, after option XB, to standard output.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace support {

class Console {
 public:
  explicit Console(platform::Platform& platform) : platform_(platform) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// The screen's size: 80 x 25 unless FitToTerminal made it the terminal's.
  int Columns() const { return platform_.console.Screen().Columns(); }
  int Rows() const { return platform_.console.Screen().Rows(); }
  /// FIT_TERMINAL: the screen takes the terminal's size (FittedSize), now and at every call
  /// after a change, which then reads as 0 and platform::scan::kResize; true when the size
  /// changed, and the screen, blank, is to be drawn again.
  bool FitToTerminal();

  /// 1-based screen coordinates; later output, positions and clearing stay inside.
  void SetWindow(int left, int top, int right, int bottom);
  /// Relative to the current window, 1-based.
  void GotoXY(int x, int y);
  int WhereX() const;
  int WhereY() const;
  void ClearWindow();
  void ClearToEndOfLine();
  /// At the cursor in the current attribute; wraps and scrolls inside the window.
  void Write(std::string_view text);
  /// Write, then column 1 of the next window line (scrolling at the last).
  void WriteLine(std::string_view text = {});
  void SetForeground(int colour);  ///< 0-15
  void SetBackground(int colour);  ///< 0-7
  void NormalAttribute();
  std::uint8_t CurrentAttribute() const;

  bool KeyPressed();
  /// Extended keys give 0, then the scan code at the next call.
  std::uint8_t ReadKeyCode();
  void Delay(int milliseconds);
  /// MOUSE: the wheel pages, a click reads as 0 and platform::scan::kMouseClick.
  void EnableMouse(bool on);
  /// The place of the click read last.
  platform::ScreenPlace LastClick() const;
  void Tone(int hertz);
  void ToneOff();

  /// Shows the screen now (the viewer after drawing); starts the terminal presenter.
  void Show();
  /// At the program's end: restores the terminal and prints the final screen's non-blank
  /// lines to standard output; clearFirst (a viewer left normally) leaves nothing.
  void Finish(bool clearFirst);

  platform::ScreenModel& Screen() { return platform_.console.Screen(); }
  platform::Platform& Platform() { return platform_; }

 private:
  platform::Platform& platform_;
};

/// `ConsoleStream`: the banner, usage screen, fatal texts and batch reports go here.
class ConsoleStream {
 public:
  explicit ConsoleStream(Console& console) : console_(console) {}
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  /// A line that opens with host text (a file name, UTF-8 already) written as the host has it,
  /// then code-page-437 text.
  void WriteLine(std::string_view hostText, std::string_view text);
  /// Option XB: from now on the text goes to standard output as plain lines.
  void OpenOnStandardOutput() { standardOutput_ = true; }
  bool OnStandardOutput() const { return standardOutput_; }
  /// For a run whose standard output carries the formatted text: the console's lines go to
  /// standard error (in the terminal's encoding), ahead of option XB.
  void OpenOnStandardError() { standardError_ = true; }
  bool OnStandardError() const { return standardError_; }

 private:
  void ToStandardOutput(std::string_view bytes);
  /// Code-page-437 text in the terminal's character set.
  std::string ForTerminal(std::string_view text) const;

  Console& console_;
  bool standardOutput_ = false;
  bool standardError_ = false;
};

}  // namespace support
