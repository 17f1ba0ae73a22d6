/*
 * Builds the real platform services and clears up after the run. Members are initialised in the
 * header's declaration order, which matters: the console and files take closeRequest_, and
 * process_ needs executable_ and files_. The Platform of references comes last.
 */
#include "platform/platform.h"

namespace platform {

LinuxPlatform::LinuxPlatform(int argc, const char* const* argv)
    : console_(MakeTerminalConsole(closeRequest_)),
      sound_(*console_),
      country_(ReadCountryInfo()),
      files_(true, &closeRequest_),
      executable_(ExecutableHostPath()),
      process_(
          ReadProcessInfo(executable_, argc, argv,
                          [this](std::string_view name) { return files_.RootHasEntry(name); })),
      platform_{*console_, sound_, clock_, country_, files_, xms_, closeRequest_, process_} {
  files_.HideFile(executable_);
  files_.SetPrivateDirectory(process_.privateTempHost);
}

LinuxPlatform::~LinuxPlatform() = default;

void LinuxPlatform::EndNormally(bool keepTemporaryFiles) {
  if (!files_.PrivateDirectoryMade()) return;
  // The directory is this run's alone (made with mode 0700): what is in it is the run's too.
  if (!keepTemporaryFiles) {
    for (const HostEntry& entry : files_.List(process_.privateTempHost)) {
      files_.Remove(process_.privateTempHost + "/" + entry.name);
    }
  }
  // This is an rmdir, which takes only an empty directory, so kept files also keep the directory.
  RemovePrivateTemp(process_.privateTempHost);
}

}  // namespace platform
