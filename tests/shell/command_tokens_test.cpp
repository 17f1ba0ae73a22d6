/*
 * Cuts command tails into tokens by calling NextToken again and again, each call moving the
 * position along the tail, until an empty token ends the scan.
 */
#include "shell/command_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

std::vector<std::string> AllTokens(std::string_view tail) {
  std::vector<std::string> tokens;
  std::size_t position = 0;
  for (std::string token = NextToken(tail, position); !token.empty();
       token = NextToken(tail, position)) {
    tokens.push_back(token);
  }
  return tokens;
}

TEST(CommandTokens, SplitsBlanksAndQuotes) {
  struct Case {
    const char* tail;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"A.HTM  -B", {"A.HTM", "-B"}},
      {"\"MY FILE.HTM\" B.HTM", {"MY FILE.HTM", "B.HTM"}},
      {"'IT\"S' X", {"IT\"S", "X"}},
      {"\"OPEN ENDED", {"OPEN ENDED"}},
      {"A\"B C", {"A\"B", "C"}},  // a quote inside a token does not start a quoted one
      {"\"A\"B", {"A", "B"}},     // the closing quote ends the token
      {"- /", {"-", "/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(AllTokens(c.tail), c.tokens);
  }
}

// An empty pair of quotes looks the same to a caller as the end of the tail, so a loop like
// AllTokens stops there and does not reach the A.
TEST(CommandTokens, EmptyQuotesGiveAnEmptyTokenThatEndsTheScan) {
  std::size_t position = 0;
  EXPECT_EQ(NextToken("\"\" A", position), "");
  EXPECT_EQ(position, 2u);
}

}  // namespace
}  // namespace shell
