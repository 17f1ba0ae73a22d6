// Doubles for every platform service: memory console with scripted keys, fixed clock,
// settable country, recording sound, XMS double, and host files (real ones on a fresh
// temporary directory that is removed with the object, failing on request).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "doubles/fake_files.h"
#include "doubles/fake_xms.h"
#include "doubles/memory_console.h"
#include "platform/platform.h"

namespace doubles {

class FakeClock : public platform::Clock {
 public:
  platform::DateTime Now() override { return now; }
  platform::DateTime now{2024, 3, 9, 14, 5, 7, 0};
};

class FakeCloseRequest : public platform::CloseRequest {
 public:
  bool Requested() const override { return requested; }
  void Request() override { requested = true; }
  int Signal() const override { return signal; }
  bool requested = false;
  int signal = 0;  ///< the signal that made the request, as the real one notes it
};

class RecordingSound : public platform::Sound {
 public:
  void Tone(int hertz) override { tones.push_back(hertz); }
  void ToneOff() override { ++offCount; }
  std::vector<int> tones;
  int offCount = 0;
};

/// The arguments a shell would pass for this command line: split at blanks, a double- or
/// single-quoted part taken whole (without its quotes).
std::vector<platform::CommandArgument> ArgumentsOf(std::string_view commandLine);

/// What standard input holds, a file under Root() that a test writes; missing until then.
inline constexpr std::string_view kStandardInputFile = "STDIN.TXT";

/// A new directory for one test, under TMPDIR (or /tmp when TMPDIR is too long for the
/// program's 40-character DOS paths); the caller removes it.
std::string FreshTestDirectory();

class FakePlatform {
 public:
  explicit FakePlatform(FakeXms::Kind xmsKind = FakeXms::Kind::Present);
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  platform::Platform& Get() { return platform_; }

  /// Host path of the fresh directory, also the current directory of files.
  const std::string& Root() const { return root_; }
  /// Its DOS form, "C:\tmp\...".
  std::string DosRoot() const;
  /// Writes a file under Root() (relative host path, "/" separated; directories made).
  void WriteFile(const std::string& relative, const std::string& content) const;
  std::string ReadFile(const std::string& relative) const;
  void MakeDirectory(const std::string& relative) const;

  FakeCloseRequest closeRequest;
  MemoryConsole console{closeRequest};
  RecordingSound sound;
  FakeClock clock;
  platform::CountryInfo country;
  FakeFiles files;  ///< real files; fail on request
  FakeXms xms;
  platform::ProcessInfo process;  ///< program "C:\...\HXV" in Root(), TEMP = DosRoot()

 private:
  std::string root_;
  platform::Platform platform_;
};

}  // namespace doubles
