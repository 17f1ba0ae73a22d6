/*
 * Plays two tones through BellSound on a console that counts its bells.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include "doubles/fake_platform.h"

namespace platform {
namespace {

TEST(BellSound, TheWarningBeepRingsTheBellAndTheClickStaysSilent) {
  doubles::FakeCloseRequest close;
  doubles::MemoryConsole console(close);
  BellSound sound(console);
  struct Case {
    int hertz;
    int bells;
  };
  const Case cases[] = {{2000, 1}, {100, 0}};  // the warning beep; the line editor's click
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hertz);
    // The console is shared by the cases, so the count starts afresh. ToneOff must not add a bell
    // of its own.
    console.bellCount = 0;
    sound.Tone(c.hertz);
    sound.ToneOff();
    EXPECT_EQ(console.bellCount, c.bells);
  }
}

}  // namespace
}  // namespace platform
