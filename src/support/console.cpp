/*
 * Passes text console calls on to the platform's console and sound devices, and sends message text
 * to the screen, standard output or standard error. Cursor, window and attribute live in the
 * device's screen model, so a Console keeps no copy that could fall out of step. A ConsoleStream
 * picks its target anew at each call, standard error first, then standard output, then the screen.
 * The screen takes code page 437 as it stands, while the two standard streams get text converted
 * for the terminal.
 */
#include "support/console.h"

#include <string>

#include "platform/host_files.h"
#include "platform/host_names.h"
#include "platform/terminal_charset.h"
#include "support/program_exit.h"

namespace support {

// The comparison is made after FittedSize, so a terminal change that fits to the size already in
// use returns false and leaves the screen's contents alone.
bool Console::FitToTerminal() {
  platform::ConsoleDevice& device = platform_.console;
  device.FitTerminal(true);
  const platform::ScreenSize size = platform::FittedSize(device.TerminalSize());
  if (size == device.Screen().Size()) return false;
  // The attribute in use is kept, as a window change keeps it.
  const std::uint8_t attribute = device.Screen().CurrentAttribute();
  device.Screen().Resize(size);
  device.Screen().SetAttribute(attribute);
  return true;
}

void Console::SetWindow(int left, int top, int right, int bottom) {
  Screen().SetWindow(left, top, right, bottom);
}
void Console::GotoXY(int x, int y) { Screen().GotoXY(x, y); }
int Console::WhereX() const { return platform_.console.Screen().WhereX(); }
int Console::WhereY() const { return platform_.console.Screen().WhereY(); }
void Console::ClearWindow() { Screen().ClearWindow(); }
void Console::ClearToEndOfLine() { Screen().ClearToEndOfLine(); }
void Console::Write(std::string_view text) { Screen().Write(text); }

void Console::WriteLine(std::string_view text) {
  Screen().Write(text);
  Screen().NewLine();
}

void Console::SetForeground(int colour) { Screen().SetForeground(colour); }
void Console::SetBackground(int colour) { Screen().SetBackground(colour); }
void Console::NormalAttribute() { Screen().NormalAttribute(); }
std::uint8_t Console::CurrentAttribute() const {
  return platform_.console.Screen().CurrentAttribute();
}

bool Console::KeyPressed() { return platform_.console.KeyPressed(); }
std::uint8_t Console::ReadKeyCode() { return platform_.console.ReadKeyCode(); }
void Console::Delay(int milliseconds) { platform_.console.Delay(milliseconds); }
void Console::EnableMouse(bool on) { platform_.console.EnableMouse(on); }
platform::ScreenPlace Console::LastClick() const { return platform_.console.LastClick(); }
void Console::Tone(int hertz) { platform_.sound.Tone(hertz); }
void Console::ToneOff() { platform_.sound.ToneOff(); }
void Console::Show() { platform_.console.Present(); }

void Console::Finish(bool clearFirst) {
  if (clearFirst) {
    // ClearWindow reaches no further than the current window, so the window is first opened to the
    // whole screen, (1, 1) to (80, 25) at the default size.
    SetWindow(1, 1, Columns(), Rows());
    NormalAttribute();
    ClearWindow();
  }
  platform_.console.Finish(clearFirst);
}

std::string ConsoleStream::ForTerminal(std::string_view text) const {
  // Text that reads the same in both character sets is copied without asking the device which one
  // the terminal uses.
  if (platform::SameInEitherForm(text)) return std::string(text);
  return platform::TerminalText(text, console_.Platform().console.Utf8Terminal());
}

void ConsoleStream::Write(std::string_view text) {
  if (standardError_) {
    console_.Platform().console.WriteStandardError(ForTerminal(text));
  } else if (standardOutput_) {
    ToStandardOutput(ForTerminal(text));
  } else {
    console_.Write(text);
  }
}

void ConsoleStream::WriteLine(std::string_view text) {
  if (standardError_) {
    // The line end is joined on first, so that the device gets the whole line in one write.
    console_.Platform().console.WriteStandardError(ForTerminal(text) + "\n");
  } else if (standardOutput_) {
    ToStandardOutput(ForTerminal(text) + "\n");
  } else {
    console_.WriteLine(text);
  }
}

// The two parts need opposite treatment: a standard stream takes hostText as it is and text
// converted, the screen takes hostText converted and text as it is.
void ConsoleStream::WriteLine(std::string_view hostText, std::string_view text) {
  if (standardError_) {
    console_.Platform().console.WriteStandardError(std::string(hostText) + ForTerminal(text) +
                                                   "\n");
  } else if (standardOutput_) {
    ToStandardOutput(std::string(hostText) + ForTerminal(text) + "\n");
  } else {
    // The screen holds code page 437.
    console_.WriteLine(platform::DosSpellingOf(hostText) + std::string(text));
  }
}

// Callers get no result to test: a failed write leaves Write or WriteLine as a ProgramExit
// exception.
void ConsoleStream::ToStandardOutput(std::string_view bytes) {
  // A console write the program does not handle ends it with the run-time error's number.
  if (!console_.Platform().console.WriteStandardOutput(bytes)) {
    throw ProgramExit{platform::dos_error::kDiskWriteFault};
  }
}

}  // namespace support
