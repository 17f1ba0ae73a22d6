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

}  // namespace
}  // namespace formatter
