#include "platform/close_request.h"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

// A signal handler has no context to reach an object through, so the flag lives here.
volatile std::sig_atomic_t& Flag() {
  static volatile std::sig_atomic_t flag = 0;
  return flag;
}

extern "C" void OnCloseSignal(int) { Flag() = 1; }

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

}  // namespace platform
