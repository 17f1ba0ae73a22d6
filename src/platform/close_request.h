// The window's close request: SIGHUP or SIGTERM, or the end of scripted input.
#pragma once

namespace platform {

class CloseRequest {
 public:
  virtual ~CloseRequest() = default;
  virtual bool Requested() const = 0;
  /// Raised by the key reader when its input ends.
  virtual void Request() = 0;
  /// Nothing asks for close requests any more (a batch run): a close signal, or an interrupt,
  /// ends the program as it does by default, after cutting the files being written over to
  /// what was written. A request already made ends it at once.
  virtual void StopWatching() = 0;
};

/// Installs handlers for SIGHUP and SIGTERM that only set a flag.
class SignalCloseRequest : public CloseRequest {
 public:
  SignalCloseRequest();
  bool Requested() const override;
  void Request() override;
  void StopWatching() override;
};

}  // namespace platform
