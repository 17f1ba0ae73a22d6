// Every platform service in one place. LinuxPlatform owns the real ones; the tests build
// doubles::FakePlatform.
#pragma once
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/close_request.h"
#include "platform/console_device.h"
#include "platform/country.h"
#include "platform/extended_memory.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/sound.h"

namespace platform {

struct Platform {
  ConsoleDevice& console;
  Sound& sound;
  Clock& clock;
  CountryInfo& country;
  HostFiles& files;
  ExtendedMemory& xms;
  CloseRequest& closeRequest;
  ProcessInfo& process;
};

/// The terminal console device: the screen model alone when standard input or output is not
/// a terminal or TERM is unusable, else presented with ncursesw once keys are read or the
/// screen is drawn.
std::unique_ptr<ConsoleDevice> MakeTerminalConsole(CloseRequest& closeRequest);
/// Test seam: the same device reading keys from one host file and writing standard output
/// to another (truncated); never a terminal. Null when a file cannot be opened. utf8: the
/// terminal's character set is taken to be UTF-8, else ASCII.
std::unique_ptr<ConsoleDevice> MakeFileConsole(CloseRequest& closeRequest,
                                               const std::string& inputHostPath,
                                               const std::string& outputHostPath,
                                               bool utf8 = true);

class LinuxPlatform {
 public:
  LinuxPlatform(int argc, const char* const* argv);
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& Get() { return platform_; }
  /// Removes the private temporary directory with whatever the run left in it, unless the
  /// temporary files are to be kept.
  void EndNormally(bool keepTemporaryFiles);

 private:
  SignalCloseRequest closeRequest_;
  std::unique_ptr<ConsoleDevice> console_;
  BellSound sound_;
  SystemClock clock_;
  CountryInfo country_;
  LinuxHostFiles files_;
  TemporaryFileXms xms_;
  std::string executable_;  ///< host path, read once
  ProcessInfo process_;
  Platform platform_;
};

}  // namespace platform
