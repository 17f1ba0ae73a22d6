// Memory console: the screen model with a scripted key queue; records delays, bells, the
// title and standard output.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/close_request.h"
#include "platform/console_device.h"

namespace doubles {

class MemoryConsole : public platform::ConsoleDevice {
 public:
  explicit MemoryConsole(platform::CloseRequest& closeRequest) : closeRequest_(closeRequest) {}

  /// Queues characters as ReadKeyCode gives them.
  void PushKeys(std::string_view keys);
  /// Queues an extended key: 0, then the scan code.
  void PushExtended(std::uint8_t scanCode);
  /// Queues a mouse click at a 1-based screen column and row.
  void PushClick(int column, int row);
  /// Queues a change of the terminal's size: when its code is read, TerminalSize gives the
  /// new size and, while fitting, it reads as 0 and kResize (otherwise as nothing, as on a
  /// terminal).
  void PushResize(platform::ScreenSize size);
  void EnableMouse(bool on) override { mouseEnabled = on; }
  platform::ScreenPlace LastClick() const override { return lastClick_; }

  platform::ScreenModel& Screen() override { return screen; }
  void Present() override { ++presentCount; }
  /// An empty queue is the end of input, as on a real console: it raises the close request, so a
  /// key reader that polls while waiting ends instead of waiting for ever.
  bool KeyPressed() override;
  /// An empty queue reads as the end of input: a close request, then Esc.
  std::uint8_t ReadKeyCode() override;
  void Delay(int milliseconds) override { delayedMs += milliseconds; }
  void Bell() override { ++bellCount; }
  void SetTitle(std::string_view text) override { title = std::string(text); }
  bool WriteStandardOutput(std::string_view bytes) override {
    if (standardOutputFails) return false;
    standardOutput += bytes;
    return true;
  }
  bool WriteStandardError(std::string_view bytes) override {
    standardError += bytes;
    return true;
  }
  bool StandardOutputIsTerminal() const override { return standardOutputIsTerminal; }
  bool Utf8Terminal() const override { return utf8Terminal; }
  bool TakeKeysFromTerminal() override {
    keysFromTerminal = hasTerminal;
    return hasTerminal;
  }
  void Finish(bool clearFirst) override;
  platform::ScreenSize TerminalSize() const override { return terminalSize; }
  void FitTerminal(bool on) override { fitting = on; }

  std::string RowText(int row) const { return screen.RowText(row); }
  std::uint8_t Attribute(int column, int row) const { return screen.Attribute(column, row); }
  std::size_t PendingKeys() const { return keys_.size(); }

  platform::ScreenModel screen;
  int presentCount = 0;
  long delayedMs = 0;
  int bellCount = 0;
  std::string title;
  std::string standardOutput;  ///< option XB text and the lines printed by Finish
  bool standardOutputFails = false;  ///< standard output as a full disk
  bool finished = false;
  bool mouseEnabled = false;
  std::string standardError;
  bool standardOutputIsTerminal = true;  ///< as a person at a terminal runs the program
  bool utf8Terminal = true;              ///< false: a terminal outside a UTF-8 locale
  bool hasTerminal = true;               ///< a controlling terminal for TakeKeysFromTerminal
  bool keysFromTerminal = false;         ///< TakeKeysFromTerminal was called and succeeded
  /// 80 x 25, as without a terminal; a test sets another to stand for a terminal's window.
  platform::ScreenSize terminalSize;
  bool fitting = false;  ///< FitTerminal(true) was called last

 private:
  platform::CloseRequest& closeRequest_;
  /// Codes, and kResizeMark where a PushResize took place.
  std::deque<int> keys_;
  std::deque<platform::ScreenPlace> clicks_;
  std::deque<platform::ScreenSize> resizes_;  ///< one for each kResizeMark
  platform::ScreenPlace lastClick_;
  bool scanCodeNext_ = false;
};

}  // namespace doubles
