/*
 * Builds the real services in the order of the class's members, later ones from earlier ones, and
 * binds them as references in one Platform.
 */
#include "platform/platform.h"

namespace platform {

LinuxPlatform::LinuxPlatform(int argc, const char* const* argv)
    : console_(MakeTerminalConsole(closeRequest_)),
      sound_(*console_),
      country_(ReadCountryInfo()),
      files_(true),
      executable_(ExecutableHostPath()),
      process_(
          ReadProcessInfo(executable_, argc, argv,
                          [this](std::string_view name) { return files_.RootHasEntry(name); })),
      platform_{*console_, sound_, clock_, country_, files_, xms_, closeRequest_, process_} {
  files_.HideFile(executable_);
  files_.SetPrivateDirectory(process_.privateTempHost);
}

LinuxPlatform::~LinuxPlatform() = default;

// A directory that still holds files stays, because rmdir refuses it.
void LinuxPlatform::EndNormally() {
  if (files_.PrivateDirectoryMade()) RemovePrivateTemp(process_.privateTempHost);
}

}  // namespace platform
