/*
 * Compares a token with an option word by prefix, case-sensitively, after splitting off one
 * trailing "*", "+" or "-".
 */
#include "shell/command_tokens.h"

#include <algorithm>

namespace shell {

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
  // With n = 0 the texts agree, so a lone "+" matches any option word whose required suffix is
  // "+".
  const std::size_t n = std::min(token.size(), optionWord.size());
  return token.substr(0, n) == optionWord.substr(0, n) && suffix == requiredSuffix;
}

}  // namespace shell
