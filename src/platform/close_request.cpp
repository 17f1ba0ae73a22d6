#include "platform/close_request.h"

#include <signal.h>

#include <csignal>

#include "platform/host_files.h"
#include "platform/terminal_title.h"

namespace platform {

namespace {

// A signal handler has no context to reach an object through, so the flag lives here.
volatile std::sig_atomic_t& Flag() {
  static volatile std::sig_atomic_t flag = 0;
  return flag;
}

extern "C" void OnCloseSignal(int) { Flag() = 1; }

// Only async-signal-safe calls: ftruncate, write, sigaction and raise. Installed with
// SA_RESETHAND, so the default action strikes when the signal is raised again.
extern "C" void OnEndSignal(int signal) {
  CutFilesBeingWrittenOver();
  PopTitleAfterSignal();
  ::raise(signal);
}

constexpr int kCloseSignals[] = {SIGHUP, SIGTERM};
// Ended by their default action once nobody watches; the crash signals too, so that a crash
// of a batch run leaves no old bytes after its own either.
constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A signal ignored when the program started (nohup, a background job) stays ignored.
bool Ignored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

SignalCloseRequest::SignalCloseRequest() {
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCloseSignals) {
    if (!Ignored(signal)) ::sigaction(signal, &action, nullptr);
  }
}

bool SignalCloseRequest::Requested() const { return Flag() != 0; }

void SignalCloseRequest::Request() { Flag() = 1; }

void SignalCloseRequest::StopWatching() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndSignals) {
    if (!Ignored(signal)) ::sigaction(signal, &action, nullptr);
  }
  if (Flag() != 0) ::raise(SIGTERM);
}

}  // namespace platform
