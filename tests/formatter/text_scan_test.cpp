#include "formatter/text_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace formatter {
namespace {

// Runs end at the first byte with a rule of its own, in the first or a later block of 16.
TEST(TextScan, StraightTextRunEndsAtTheFirstRuledByte) {
  const std::string words(40, 'w');
  const struct {
    const char* name;
    std::string text;
    std::size_t run;
    std::size_t withBlanks;  ///< the run when blanks are taken too
  } cases[] = {
      {"empty", "", 0, 0},
      {"a word before a blank", "word next", 4, 9},
      {"a blank first", " word", 0, 5},
      {"entity", "ab &amp;", 2, 3},
      {"tag", "ab<B>", 2, 2},
      {"line feed", "ab\ncd", 2, 2},
      {"tab", "ab\tcd", 2, 2},
      {"hard blank", "ab" + std::string(1, kHardBlank) + "cd", 2, 2},
      {"non-breaking blank", "ab" + std::string(1, kNonBreakingBlank) + "cd", 2, 2},
      {"colour marker", "ab\x10WQ", 2, 2},
      {"letters above 127 are text", "caf\xE9 au lait", 4, 12},
      {"punctuation and digits are text", "x-1.5,(y)!", 10, 10},
      {"all text", words, 40, 40},
      {"stop in the second block", words.substr(0, 20) + " " + words + "<", 20, 61},
      {"stop in the last short piece", words.substr(0, 35) + "<", 35, 35},
      {"stop at a block's last byte", words.substr(0, 15) + " " + words, 15, 56},
      {"a zero byte in a block", words.substr(0, 20) + std::string(1, '\0') + words, 20, 20},
      {"a blank after a blank", "ab  cd ", 2, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StraightTextRun(c.text), c.run);
    EXPECT_EQ(StraightTextRun(c.text, true), c.withBlanks);
  }
}

}  // namespace
}  // namespace formatter
