// What the host tells the program about itself: its path, its arguments, the environment's
// TEMP, and a free-memory figure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A TEMP longer than this would be cut by TEMP_DIRECTORY and is treated as unset.
inline constexpr std::size_t kMaxTempText = 40;

/// One argument of the command line: a token of its own, of any length.
struct CommandArgument {
  std::string text;   ///< as the program reads it: "/x/y" as "C:/x/y" when x is in the root
  std::string typed;  ///< as the user typed it, for messages
};

/// A host path as DOS gives the program's path: "/home/ann/hxv" -> "C:\HOME\ANN\HXV".
std::string DosProgramPath(std::string_view hostPath);

/// The arguments (without argv[0]), each one token; "/x/y" is read as "C:/x/y" when
/// rootHasEntry("x"), so that a host path is not taken for an option.
std::vector<CommandArgument> BuildArguments(
    const std::vector<std::string>& arguments,
    const std::function<bool(std::string_view)>& rootHasEntry);

/// A host directory path as a DOS path: "/tmp/AB12" -> "C:\tmp\AB12".
std::string DosPathOfHost(std::string_view hostPath);

struct ProcessInfo {
  std::string programPath;  ///< "C:\...\HXV"
  std::vector<CommandArgument> arguments;
  std::string temp;             ///< the TEMP value the program sees, empty if none
  std::string privateTempHost;  ///< host path of the private temporary directory, if chosen
  bool noColor = false;         ///< the environment's NO_COLOR is set and not empty
  std::string standardInputHost = "/dev/stdin";  ///< host path that reads standard input
  /// XDG_CONFIG_HOME (else $HOME/.config) and XDG_STATE_HOME (else $HOME/.local/state) as host
  /// paths; empty when neither the variable nor HOME gives an absolute path.
  std::string configHome;
  std::string stateHome;
};

/// The TEMP value: the environment's when set, non-empty and at most kMaxTempText long;
/// otherwise the DOS path of a private directory under a writable tmpdirBase (else /tmp),
/// named of upper-case letters and digits, that does not exist yet: it is made by
/// MakePrivateTemp when the first file goes into it. privateHost receives its host path;
/// both stay empty when no base will do.
std::string ChooseTemp(const std::optional<std::string>& environmentTemp,
                       const std::string& tmpdirBase, std::string& privateHost);

/// Makes the private temporary directory, mode 0700; false if anything is there already.
bool MakePrivateTemp(const std::string& privateHost);

/// Removes the private temporary directory if it is empty; true if it is gone.
bool RemovePrivateTemp(const std::string& privateHost);

/// An XDG base directory: the variable's value when absolute, else HOME + fallback, else empty.
std::string XdgDirectory(const char* value, const char* home, std::string_view fallback);

/// Free memory in KB (MemAvailable), 0 when unknown.
std::uint32_t FreeHeapKb();

/// The real process: its executable's host path (ExecutableHostPath), argv, TEMP and TMPDIR.
ProcessInfo ReadProcessInfo(std::string_view executableHostPath, int argc, const char* const* argv,
                            const std::function<bool(std::string_view)>& rootHasEntry);

/// Host path of the running executable, empty when unknown.
std::string ExecutableHostPath();

}  // namespace platform
