#include "platform/terminal_title.h"

namespace platform {

namespace {

constexpr std::string_view kPushTitle = "\033[22;0t";
constexpr std::string_view kPopTitle = "\033[23;0t";
constexpr std::string_view kTitleStart = "\033]0;";
constexpr std::string_view kTitleEnd = "\a";

}  // namespace

std::string TerminalTitle::Set(std::string_view title) {
  std::string bytes;
  // Pushed once: every later title replaces ours, and one pop gives the terminal's back.
  if (!saved_) bytes = kPushTitle;
  saved_ = true;
  bytes += kTitleStart;
  bytes += title;
  bytes += kTitleEnd;
  return bytes;
}

std::string TerminalTitle::Restore() {
  if (!saved_) return {};
  saved_ = false;
  return std::string(kPopTitle);
}

}  // namespace platform
