// The real console device away from a terminal: keys from a file, output to a file.
#include <gtest/gtest.h>

#include "doubles/fake_platform.h"
#include "platform/platform.h"

namespace platform {
namespace {

TEST(FileConsole, KeysComeAsBytesAndTheEndReadsAsACloseRequest) {
  doubles::FakePlatform fake;
  // The length is given because the text contains a zero byte, at which a plain literal would end
  // after "a".
  fake.WriteFile("keys", std::string("a\0\x3B\r", 4));
  doubles::FakeCloseRequest close;
  auto console = MakeFileConsole(close, fake.Root() + "/keys", fake.Root() + "/out");
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->KeyPressed());
  EXPECT_TRUE(console->KeyPressed());  // not consumed
  EXPECT_EQ(console->ReadKeyCode(), 'a');
  EXPECT_EQ(console->ReadKeyCode(), 0);
  EXPECT_EQ(console->ReadKeyCode(), 0x3B);
  EXPECT_EQ(console->ReadKeyCode(), 13);
  EXPECT_FALSE(close.requested);
  // Reading the last byte does not raise the request; asking for a key beyond it does.
  EXPECT_FALSE(console->KeyPressed());
  EXPECT_TRUE(close.requested);
  // Past the end each read gives Escape instead of waiting, so a program that keeps asking for
  // keys can find its way out.
  EXPECT_EQ(console->ReadKeyCode(), kEscape);
  EXPECT_EQ(console->ReadKeyCode(), kEscape);
}

TEST(FileConsole, FinishPrintsTheNonBlankLinesOfTheScreen) {
  doubles::FakePlatform fake;
  fake.WriteFile("keys", "");
  doubles::FakeCloseRequest close;
  auto console = MakeFileConsole(close, fake.Root() + "/keys", fake.Root() + "/out");
  ASSERT_NE(console, nullptr);
  console->SetTitle("HTML/XML viewer");  // no terminal: no title sequence
  console->WriteStandardOutput("plain\n");
  ScreenModel& screen = console->Screen();
  screen.GotoXY(1, 2);
  // The trailing blanks are dropped from the output, but the four columns before "fatal" are kept.
  // The empty rows 1 and 3 print nothing.
  screen.Write("Banner  ");
  screen.GotoXY(5, 4);
  screen.Write("fatal \x84");
  console->Present();
  console->Finish(false);
  // A second round would print the screen lines twice.
  console->Finish(false);  // once only
  EXPECT_EQ(fake.ReadFile("out"), "plain\nBanner\n    fatal \u00e4\n");
}

TEST(FileConsole, FinishAfterAClearedViewerLeavesNothing) {
  doubles::FakePlatform fake;
  fake.WriteFile("keys", "");
  doubles::FakeCloseRequest close;
  auto console = MakeFileConsole(close, fake.Root() + "/keys", fake.Root() + "/out");
  ASSERT_NE(console, nullptr);
  console->Screen().Write("page text");
  // With true the screen text is held back, although the test never clears the screen itself.
  console->Finish(true);
  EXPECT_EQ(fake.ReadFile("out"), "");
}

}  // namespace
}  // namespace platform
