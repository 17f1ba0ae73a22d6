#include "platform/terminal_title.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

constexpr std::string_view kPushTitle = "\033[22;0t";
constexpr std::string_view kPopTitle = "\033[23;0t";
constexpr std::string_view kTitleStart = "\033]0;";
constexpr std::string_view kTitleEnd = "\a";

std::atomic<int>& PushedOn() {
  static std::atomic<int> fd{-1};
  return fd;
}

// Only async-signal-safe calls: write and raise. Installed with SA_RESETHAND, so the default
// action strikes when the signal is raised again.
extern "C" void OnCrashWithTitle(int signal) {
  PopTitleAfterSignal();
  ::raise(signal);
}

// While a title is pushed, a crash gives the terminal's own back before it takes its course.
void WatchCrashes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnCrashWithTitle;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

void NoteTitlePushed(int fd) {
  PushedOn().store(fd);
  WatchCrashes();
}

void NoteTitlePopped() { PushedOn().store(-1); }

void PopTitleAfterSignal() {
  // The exchange takes the descriptor and clears it in one step, so a second call finds -1 and
  // writes no second pop.
  const int fd = PushedOn().exchange(-1);
  if (fd >= 0) static_cast<void>(::write(fd, kPopTitle.data(), kPopTitle.size()));
}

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
