// The window's close request: SIGHUP, SIGTERM or SIGINT, or the end of scripted input.
#pragma once

namespace platform {

class CloseRequest {
 public:
  virtual ~CloseRequest() = default;
  virtual bool Requested() const = 0;
  /// Raised by the key reader when its input ends.
  virtual void Request() = 0;
  /// The signal that made the first request; 0 for none or for the end of input.
  virtual int Signal() const = 0;
};

/// Installs handlers for SIGHUP, SIGTERM and SIGINT that only note the request.
class SignalCloseRequest : public CloseRequest {
 public:
  SignalCloseRequest();
  bool Requested() const override;
  void Request() override;
  int Signal() const override;
};

}  // namespace platform
