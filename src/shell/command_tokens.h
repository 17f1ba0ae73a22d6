// Splitting the command tail into tokens and matching a token against an option word.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

/// The next token of the tail from position (0-based, advanced past the token); empty at the end.
/// A token that starts with a double or single quote runs to the same quote or the tail's end.
std::string NextToken(std::string_view tail, std::size_t& position);

/// Whether token (prefix character removed) is the option word with the required suffix
/// ("", "+", "-" or "*"). Either text may be the shorter: they agree over the shorter length.
bool MatchesOptionWord(std::string_view token, std::string_view optionWord,
                       std::string_view requiredSuffix);

}  // namespace shell
