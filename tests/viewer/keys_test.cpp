#include "viewer/keys.h"

#include <gtest/gtest.h>

#include "doubles/fake_platform.h"
#include "platform/keyboard.h"
#include "support/console.h"
#include "support/file_services.h"

namespace viewer {
namespace {

// A key script that runs dry must end the reader as a closed window would, never wait for ever.
TEST(ReadKey, EndOfScriptedKeysReadsAsCloseRequest) {
  doubles::FakePlatform fake;
  support::Console console(fake.Get());
  support::FileServices files(fake.Get());
  fake.console.PushExtended(platform::scan::kF1);
  KeyState keys;
  ReadKey(keys, console, files);
  EXPECT_EQ(keys.lastKey, 0);
  EXPECT_EQ(keys.lastScanCode, platform::scan::kF1);
  EXPECT_FALSE(keys.closeRequested);
  ReadKey(keys, console, files);
  EXPECT_EQ(keys.lastKey, platform::kEscape);
  EXPECT_TRUE(keys.closeRequested);
}

// The close request is asked for only while no key waits, so keys typed before it still
// count; once it is seen every key reads as Esc and nothing more is taken from the keyboard.
TEST(ReadKey, CloseRequestIsPolledWhileNoKeyWaitsAndThenHolds) {
  doubles::FakePlatform fake;
  support::Console console(fake.Get());
  support::FileServices files(fake.Get());
  fake.console.PushExtended(platform::scan::kF1);
  fake.closeRequest.Request();
  KeyState keys;
  ReadKey(keys, console, files);
  EXPECT_EQ(keys.lastScanCode, platform::scan::kF1);
  EXPECT_FALSE(keys.closeRequested);
  ReadKey(keys, console, files);
  EXPECT_EQ(keys.lastKey, platform::kEscape);
  EXPECT_TRUE(keys.closeRequested);
  fake.console.PushExtended(platform::scan::kF1);
  ReadKey(keys, console, files);
  EXPECT_EQ(keys.lastKey, platform::kEscape);
  EXPECT_EQ(keys.lastScanCode, 0);
  EXPECT_EQ(fake.console.PendingKeys(), 2u);
}

// A close signal is not held off by keys that keep coming (a pipe of text read as keys).
TEST(ReadKey, CloseSignalGoesBeforeWaitingKeys) {
  doubles::FakePlatform fake;
  support::Console console(fake.Get());
  support::FileServices files(fake.Get());
  fake.console.PushKeys("<p>text");
  fake.closeRequest.Request();
  fake.closeRequest.signal = 15;
  KeyState keys;
  ReadKey(keys, console, files);
  EXPECT_EQ(keys.lastKey, platform::kEscape);
  EXPECT_TRUE(keys.closeRequested);
}

}  // namespace
}  // namespace viewer
