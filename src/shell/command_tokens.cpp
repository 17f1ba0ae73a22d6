/*
 * Cuts a command tail into tokens and compares a token with an option word; both functions keep no
 * state of their own, the position being the caller's.
 */
#include "shell/command_tokens.h"

#include <algorithm>

namespace shell {

std::string NextToken(std::string_view tail, std::size_t& position) {
  while (position < tail.size() && tail[position] == ' ') ++position;
  if (position >= tail.size()) return {};
  const char first = tail[position];
  if (first == '"' || first == '\'') {
    const std::size_t start = position + 1;
    const std::size_t close = tail.find(first, start);
    if (close == std::string_view::npos) {
      position = tail.size();
      return std::string(tail.substr(start));
    }
    // Text right behind the closing quote starts a new token: "A B"C gives A B and then C.
    position = close + 1;
    return std::string(tail.substr(start, close - start));
  }
  const std::size_t start = position;
  const std::size_t blank = tail.find(' ', start);
  position = blank == std::string_view::npos ? tail.size() : blank;
  return std::string(tail.substr(start, position - start));
}

bool MatchesOptionWord(std::string_view token, std::string_view optionWord,
                       std::string_view requiredSuffix) {
  std::string_view suffix;
  if (!token.empty()) {
    const char last = token.back();
    if (last == '*' || last == '+' || last == '-') {
      suffix = token.substr(token.size() - 1);
      token.remove_suffix(1);
    }
  }
  // Only the shorter length is compared, so "BAT" and "BATCHES" both match "BATCH"; the suffix
  // must still be equal.
  const std::size_t n = std::min(token.size(), optionWord.size());
  return token.substr(0, n) == optionWord.substr(0, n) && suffix == requiredSuffix;
}

}  // namespace shell
