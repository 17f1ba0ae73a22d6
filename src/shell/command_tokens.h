// Matching a command-line token against an option word.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

/// Whether token (prefix character removed) is the option word with the required suffix
/// ("", "+", "-" or "*"). Either text may be the shorter: they agree over the shorter length.
bool MatchesOptionWord(std::string_view token, std::string_view optionWord,
                       std::string_view requiredSuffix);

}  // namespace shell
