// The two dialogs of the message line: Prompt, a one-line entry built on the line editor
// EditLine, and AskYesNo, a question answered with one key. Wording comes from messages.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "config/messages.h"
#include "support/console.h"
#include "support/file_services.h"
#include "support/utilities.h"
#include "viewer/keys.h"

namespace viewer {

/// What the dialogs use; every reference outlives the context.
struct DialogContext {
  support::Console& console;
  support::FileServices& files;
  config::Messages& messages;
  const support::Utilities& utilities;
  KeyState& keys;
};

/// The answer field's length in Prompt.
inline constexpr std::size_t kPromptLength = 40;

/// Asks on the message line with the message as label; the answer without trailing blanks.
/// The field is shorter where the line has less room. Leaves the text window set.
std::string Prompt(DialogContext& context, std::string_view id, std::string_view defaultAnswer);

/// Edits a field of maxLength (1 to 255) at the cursor. Esc gives initialText; the result has
/// no trailing blanks. Tab and Shift-Tab end it and leave Right and Left as the last key.
std::string EditLine(DialogContext& context, std::string_view initialText, std::size_t maxLength,
                     bool autoExit);

/// The message with the parameter, then " (X10/X11)? "; true for the first letter of X10.
/// Reads the keyboard directly; Esc is no. Leaves the text window set.
bool AskYesNo(DialogContext& context, std::string_view id, std::string_view parameter);

/// The message line alone as the window, and back to the text window (screen_layout.h).
void UseMessageLine(support::Console& console);
void UseTextWindow(support::Console& console);

}  // namespace viewer
