// The window's close request: SIGHUP or SIGTERM, or the end of scripted input.
#pragma once

namespace platform {

class CloseRequest {
 public:
  virtual ~CloseRequest() = default;
  virtual bool Requested() const = 0;
  /// Raised by the key reader when its input ends.
  virtual void Request() = 0;
};

/// Installs handlers for SIGHUP and SIGTERM that only set a flag.
class SignalCloseRequest : public CloseRequest {
 public:
  SignalCloseRequest();
  bool Requested() const override;
  void Request() override;
};

}  // namespace platform
