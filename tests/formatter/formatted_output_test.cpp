#include "formatter/formatted_output.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/fake_platform.h"

namespace formatter {
namespace {

// Lines go out whole and in order across the buffer's flushes; an empty line may come as a
// view without data.
TEST(FormattedOutput, WritesEveryLineWithItsLineEnd) {
  doubles::FakePlatform platform;
  support::FileServices files{platform.Get()};
  FormattedOutput output;
  ASSERT_EQ(output.Create(files, "OUT.TXT"), 0);
  std::string expected;
  output.WriteLine(std::string_view());
  expected += "\r\n";
  for (int i = 0; i < 2000; ++i) {
    const std::string line(static_cast<std::size_t>(i % 255), static_cast<char>('a' + i % 26));
    output.WriteLine(line);
    expected += line + "\r\n";
  }
  EXPECT_EQ(output.Close(), 0);
  EXPECT_GT(expected.size(), 200'000u);
  EXPECT_EQ(platform.ReadFile("OUT.TXT"), expected);
}

// Lines built in the output's room, some of them asking for more room half way (which may
// move the bytes written so far when the buffer goes out), mixed with whole lines.
TEST(FormattedOutput, KeepsLinesBuiltInItsRoom) {
  doubles::FakePlatform platform;
  support::FileServices files{platform.Get()};
  FormattedOutput output;
  MemoryTextSink memory;  // the sink that builds in a room of its own
  ASSERT_EQ(output.Create(files, "OUT.TXT"), 0);
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string line(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26));
    expected += line + "\r\n";
    if (i % 3 == 0) {
      output.WriteLine(line);
      memory.WriteLine(line);
      continue;
    }
    for (FormattedTextSink* sink :
         {static_cast<FormattedTextSink*>(&output), static_cast<FormattedTextSink*>(&memory)}) {
      const std::size_t half = line.size() / 2;
      char* room = sink->LineRoom(i % 3 == 1 ? line.size() : half, 0);
      line.copy(room, half);
      if (i % 3 == 2) room = sink->LineRoom(line.size() + 40, half);
      line.copy(room + half, line.size() - half, half);
      sink->EndLine(line.size());
    }
  }
  EXPECT_EQ(output.Close(), 0);
  EXPECT_GT(expected.size(), 400'000u);
  EXPECT_EQ(platform.ReadFile("OUT.TXT"), expected);
  EXPECT_EQ(memory.text, expected);
}

}  // namespace
}  // namespace formatter
