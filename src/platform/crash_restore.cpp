#include "platform/crash_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A handler cannot reach the terminfo data safely, so it sends the common reset, in the order
// the curses end uses: whole-screen scrolling, cursor to the last line, attributes and
// character set back, cursor shown, keypad in normal mode, main screen back. Terminals that
// lack one of them ignore it.
constexpr std::string_view kResetSequence =
    "\033[r\033[999;1H\033[0m\017\033(B\033[?25h\033[?1l\033>\033[?1049l\r";

// Large enough for the handler's few calls on a stack overflow.
constexpr std::size_t kAlternateStackBytes = 64 * 1024;

extern "C" void OnCrashSignal(int signalNumber) {
  const int savedErrno = errno;
  RestoreTerminalAfterCrash(STDOUT_FILENO);
  errno = savedErrno;
  // SA_RESETHAND has put the default action back; it strikes when the handler returns.
  ::raise(signalNumber);
}

}  // namespace

void RestoreTerminalAfterCrash(int fd) {
  std::string_view rest = kResetSequence;
  while (!rest.empty()) {
    const ssize_t put = ::write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  // The modes the shell had are not reachable here; the usual line mode is.
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return;
  modes.c_iflag |= ICRNL;
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  ::tcsetattr(fd, TCSANOW, &modes);
}

struct CrashRestore::Saved {
  std::array<struct sigaction, kCrashSignals.size()> actions{};
  std::vector<char> stack;
  bool ownStack = false;
};

CrashRestore::CrashRestore() : saved_(std::make_unique<Saved>()) {
  // A stack overflow leaves no room for the handler on the normal stack.
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    saved_->stack.resize(kAlternateStackBytes);
    stack_t own{};
    own.ss_sp = saved_->stack.data();
    own.ss_size = saved_->stack.size();
    saved_->ownStack = ::sigaltstack(&own, nullptr) == 0;
  }
  struct sigaction action {};
  action.sa_handler = OnCrashSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], &action, &saved_->actions[i]);
  }
}

CrashRestore::~CrashRestore() {
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], &saved_->actions[i], nullptr);
  }
  if (saved_->ownStack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
}

}  // namespace platform
