#include "platform/close_request.h"

#include <signal.h>

#include <csignal>

#include "platform/host_files.h"

namespace platform {

namespace {

// A signal handler has no context to reach an object through, so the flag lives here.
volatile std::sig_atomic_t& Flag() {
  static volatile std::sig_atomic_t flag = 0;
  return flag;
}

extern "C" void OnCloseSignal(int) { Flag() = 1; }

// Only async-signal-safe calls: ftruncate, sigaction and raise.
extern "C" void OnEndSignal(int signal) {
  CutFilesBeingWrittenOver();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
}

}  // namespace

SignalCloseRequest::SignalCloseRequest() {
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool SignalCloseRequest::Requested() const { return Flag() != 0; }

void SignalCloseRequest::Request() { Flag() = 1; }

void SignalCloseRequest::StopWatching() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
  if (Flag() != 0) ::raise(SIGTERM);
}

}  // namespace platform
