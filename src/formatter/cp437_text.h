// Unicode characters as code-page-437 text: the character itself where the code page has it,
// else a readable stand-in.
#pragma once
#include <string_view>

namespace formatter {

/// The text of a code point: its code-page-437 byte; for others a stand-in ("--" for an em
/// dash, the base letter of an accented one), nothing for zero-width characters and
/// combining marks, "?" for the rest. The no-break space is the formatter's hard blank (160);
/// below 128 a character stands for itself.
std::string_view Cp437TextOf(char32_t code);

}  // namespace formatter
