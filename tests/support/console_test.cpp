/*
 * Checks the console layer by driving it over a fake platform and reading back the fake's screen
 * rows, attributes, sounds and standard output. Input is scripted: keys and size changes are
 * queued on the fake first, and the console's reads then consume them in order. The stream tests
 * put a ConsoleStream on top of the same console and switch its output from the screen to standard
 * output midway. Each test builds its own fake before the console that uses it, so no screen or
 * key state passes between tests.
 */
#include "support/console.h"

#include <gtest/gtest.h>

#include "doubles/fake_platform.h"
#include "platform/host_files.h"
#include "support/program_exit.h"

namespace support {
namespace {

// Takes at most 80 characters: for a longer text the unsigned subtraction would wrap round to a
// huge count.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(Console, OperationsActOnTheScreenModel) {
  doubles::FakePlatform fake;
  Console console(fake.Get());
  // A window of one row: row 1 inside it is row 24 of the screen, which is why the checks below
  // read row 24.
  console.SetWindow(1, 24, 80, 24);
  console.GotoXY(1, 1);
  console.SetForeground(15);
  console.SetBackground(4);
  console.Write("Message");
  EXPECT_EQ(console.WhereX(), 8);
  EXPECT_EQ(console.WhereY(), 1);
  console.NormalAttribute();
  // Clearing starts at the cursor's own column, so column 4 goes too and "Mes" stays. The cleared
  // cells take the attribute in force now, 0x07, while column 1 keeps 0x4F: background 4 in the
  // high half, foreground 15 in the low one.
  console.GotoXY(4, 1);
  console.ClearToEndOfLine();
  EXPECT_EQ(fake.console.RowText(24), Padded("Mes"));
  EXPECT_EQ(fake.console.Attribute(1, 24), 0x4F);
  EXPECT_EQ(fake.console.Attribute(4, 24), 0x07);
  console.SetWindow(1, 1, 80, 25);
  console.WriteLine("one");
  console.WriteLine("two");
  EXPECT_EQ(fake.console.RowText(2), Padded("two"));
  EXPECT_EQ(console.WhereY(), 3);
}

TEST(Console, KeysDelaysAndTones) {
  doubles::FakePlatform fake;
  Console console(fake.Get());
  fake.console.PushKeys("x");
  fake.console.PushExtended(0x3B);
  EXPECT_TRUE(console.KeyPressed());
  EXPECT_EQ(console.ReadKeyCode(), 'x');
  // An extended key takes two reads, first 0 and then its scan code.
  EXPECT_EQ(console.ReadKeyCode(), 0);
  EXPECT_EQ(console.ReadKeyCode(), 0x3B);
  EXPECT_FALSE(console.KeyPressed());
  EXPECT_EQ(console.ReadKeyCode(), 27);  // the end of the script closes
  EXPECT_TRUE(fake.closeRequest.requested);
  console.Delay(30);
  console.Tone(2000);
  console.ToneOff();
  EXPECT_EQ(fake.console.delayedMs, 30);
  EXPECT_EQ(fake.sound.tones, std::vector<int>{2000});
  EXPECT_EQ(fake.sound.offCount, 1);
}

TEST(Console, FinishPrintsTheFinalScreenUnlessClearedFirst) {
  doubles::FakePlatform fake;
  Console console(fake.Get());
  console.GotoXY(1, 3);
  console.Write("Fatal text");
  console.SetWindow(1, 24, 80, 24);  // the finish clears the whole screen, not this window
  console.Finish(false);
  EXPECT_EQ(fake.console.standardOutput, "Fatal text\n");

  doubles::FakePlatform viewer;
  Console left(viewer.Get());
  left.Write("page");
  left.SetWindow(3, 3, 80, 23);
  // Clearing first leaves nothing to print, and row 1 is blank although it lies outside the window
  // of rows 3 to 23.
  left.Finish(true);
  EXPECT_EQ(viewer.console.standardOutput, "");
  EXPECT_EQ(viewer.console.RowText(1), Padded(""));
}

TEST(ConsoleStream, WritesAtTheCursorOrToStandardOutput) {
  doubles::FakePlatform fake;
  Console console(fake.Get());
  ConsoleStream stream(console);
  stream.Write("Banner ");
  stream.WriteLine("1.0");
  EXPECT_EQ(fake.console.RowText(1), Padded("Banner 1.0"));
  stream.OpenOnStandardOutput();
  stream.Write("P15: ");
  stream.WriteLine("HXV.out");
  EXPECT_EQ(fake.console.standardOutput, "P15: HXV.out\n");
  EXPECT_EQ(fake.console.RowText(2), Padded(""));
}

TEST(ConsoleStream, AFailedWriteToStandardOutputEndsWithTheRunTimeErrorNumber) {
  doubles::FakePlatform fake;
  Console console(fake.Get());
  ConsoleStream stream(console);
  fake.console.standardOutputFails = true;
  stream.WriteLine("on the screen");  // the screen itself cannot fail
  stream.OpenOnStandardOutput();
  // Both ways of writing must end in ProgramExit; a call that returns reaches ADD_FAILURE.
  for (const bool wholeLine : {false, true}) {
    SCOPED_TRACE(wholeLine);
    try {
      if (wholeLine) {
        stream.WriteLine("P15: HXV.out");
      } else {
        stream.Write("P15: ");
      }
      ADD_FAILURE() << "the write went on";
    } catch (const ProgramExit& end) {
      EXPECT_EQ(end.exitCode, platform::dos_error::kDiskWriteFault);
    }
  }
}

TEST(Console, FitToTerminalTakesTheTerminalsSizeAndItsChanges) {
  doubles::FakePlatform fake;
  Console console(fake.Get());
  EXPECT_EQ(console.Columns(), 80);
  EXPECT_EQ(console.Rows(), 25);
  // Without a terminal the screen stays 80 x 25.
  EXPECT_FALSE(console.FitToTerminal());
  EXPECT_EQ(console.Columns(), 80);
  // Not fitting, a change of the terminal's size reads as nothing.
  fake.console.FitTerminal(false);
  fake.console.PushResize({132, 43});
  fake.console.PushKeys("a");
  EXPECT_EQ(console.ReadKeyCode(), 'a');
  EXPECT_EQ(console.Columns(), 80);

  console.SetForeground(14);
  // The size that was passed over as a key is still the terminal's size, so fitting now takes up
  // 132 x 43. The colour set before survives, and a second call returns false because nothing has
  // changed since.
  EXPECT_TRUE(console.FitToTerminal());
  EXPECT_TRUE(fake.console.fitting);
  EXPECT_EQ(console.Columns(), 132);
  EXPECT_EQ(console.Rows(), 43);
  EXPECT_EQ(console.CurrentAttribute(), 0x0E);
  EXPECT_FALSE(console.FitToTerminal());

  // A change of size comes after the keys before it, as 0 and kResize; below the smallest
  // screen the screen stays at the smallest.
  fake.console.PushKeys("b");
  fake.console.PushResize({30, 8});
  fake.console.PushKeys("c");
  EXPECT_EQ(console.ReadKeyCode(), 'b');
  EXPECT_EQ(console.Columns(), 132);
  EXPECT_EQ(console.ReadKeyCode(), 0);
  EXPECT_EQ(console.ReadKeyCode(), platform::scan::kResize);
  // Reading the resize code does not resize the screen; this call does, and it raises 30 x 8 to 40
  // x 10.
  EXPECT_TRUE(console.FitToTerminal());
  EXPECT_EQ(console.Columns(), 40);
  EXPECT_EQ(console.Rows(), 10);
  EXPECT_EQ(console.ReadKeyCode(), 'c');
  console.SetWindow(1, 10, 40, 10);
  console.Write("last row");
  console.Finish(false);
  EXPECT_EQ(fake.console.standardOutput, "last row\n");
}

}  // namespace
}  // namespace support
