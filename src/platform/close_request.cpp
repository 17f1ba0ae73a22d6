#include "platform/close_request.h"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

// A signal handler has no context to reach an object through, so the flags live here.
volatile std::sig_atomic_t& Flag() {
  static volatile std::sig_atomic_t flag = 0;
  return flag;
}

volatile std::sig_atomic_t& FirstSignal() {
  static volatile std::sig_atomic_t signal = 0;
  return signal;
}

extern "C" void OnCloseSignal(int signal) {
  if (Flag() == 0) FirstSignal() = signal;
  Flag() = 1;
}

// No SA_RESTART: a wait for input (a pipe's next bytes) ends when one of them comes.
constexpr int kCloseSignals[] = {SIGHUP, SIGTERM, SIGINT};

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

int SignalCloseRequest::Signal() const { return FirstSignal(); }

}  // namespace platform
