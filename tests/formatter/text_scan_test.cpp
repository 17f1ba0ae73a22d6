#include "formatter/text_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace formatter {
namespace {

// The block scans against the byte-by-byte rules, on random text made of the bytes that
// matter: letters, blanks, line ends, "&", "<", tabs, hard and non-breaking blanks.
std::string RandomText(std::mt19937& random, std::size_t size) {
  static const std::string kBytes = std::string("abcxyz  \n\r&<\t-.") + kHardBlank +
                                    kNonBreakingBlank + static_cast<char>(0xE9);
  std::string text(size, ' ');
  for (char& c : text) c = kBytes[random() % kBytes.size()];
  return text;
}

// Whether byte j may be taken as it is, given whether a blank would be kept there.
bool TakenAsItIs(char c, bool blankWanted) {
  return IsStraightText(c) || (c == ' ' && blankWanted);
}

// The whole-block walk of CopyWordBlocks, deciding each byte by the rules above.
std::size_t ExpectedWordBlocks(std::string_view text, std::size_t most, bool& blankWanted) {
  std::size_t i = 0;
  while (i < most && i + 16 <= text.size()) {
    std::size_t n = 0;
    bool wanted = blankWanted;
    while (n < 16 && i + n < most && TakenAsItIs(text[i + n], wanted)) {
      wanted = text[i + n] != ' ';
      ++n;
    }
    if (n == 0) break;
    blankWanted = wanted;
    i += n;
    if (n < 16) break;
  }
  return i;
}

TEST(TextScan, BlockScansAgreeWithTheByteRules) {
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = RandomText(random, random() % 70);
    // Long runs of words, so that whole blocks pass too.
    std::string words = text;
    for (char& c : words) {
      if (!IsStraightText(c) && random() % 4 != 0) c = (random() % 5 == 0) ? ' ' : 'w';
    }
    for (const std::string& sample : {text, words}) {
      const std::size_t most = random() % (sample.size() + 2);
      SCOPED_TRACE(testing::Message() << "text \"" << sample << "\" most " << most);

      std::string out(most + 16, '\0');
      const std::size_t straight = CopyStraightText(sample, most, out.data());
      std::size_t run = 0;
      while (run < most && run < sample.size() && IsStraightText(sample[run])) ++run;
      ASSERT_EQ(straight, run);
      EXPECT_EQ(out.substr(0, run), sample.substr(0, run));
      EXPECT_EQ(StraightTextRun(sample),
                std::find_if(sample.begin(), sample.end(),
                             [](char c) { return !IsStraightText(c); }) -
                    sample.begin());

      for (const bool wanted : {false, true}) {
        bool blankWanted = wanted;
        bool expectedWanted = wanted;
        const std::size_t taken = CopyWordBlocks(sample, most, blankWanted, out.data());
#if defined(__SSE2__)
        ASSERT_EQ(taken, ExpectedWordBlocks(sample, most, expectedWanted)) << wanted;
        EXPECT_EQ(blankWanted, expectedWanted);
#else
        ASSERT_EQ(taken, 0u);
#endif
        EXPECT_EQ(out.substr(0, taken), sample.substr(0, taken));
      }
    }
  }
}

}  // namespace
}  // namespace formatter
