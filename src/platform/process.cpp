#include "platform/process.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/host_names.h"

namespace platform {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kRandomLetters = 8;
constexpr std::string_view kNameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters of the alphabet, each as likely as the others. The system's random bytes come in
// one call; std::random_device asks the processor letter by letter, which is slow in a
// virtual machine.
std::string RandomLetters(int count) {
  constexpr unsigned kTaken = 256 - 256 % kNameAlphabet.size();  // bytes from here are skipped
  std::string letters;
  while (static_cast<int>(letters.size()) < count) {
    std::array<unsigned char, 4 * kRandomLetters> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      std::random_device device;
      std::uniform_int_distribution<std::size_t> pick(0, kNameAlphabet.size() - 1);
      while (static_cast<int>(letters.size()) < count)
        letters.push_back(kNameAlphabet[pick(device)]);
      break;
    }
    for (const unsigned char byte : bytes) {
      if (byte < kTaken && static_cast<int>(letters.size()) < count) {
        letters.push_back(kNameAlphabet[byte % kNameAlphabet.size()]);
      }
    }
  }
  return letters;
}

// A name under `base` that nothing has yet; the directory itself is made when the first file
// goes into it (MakePrivateTemp), so that a run that needs none makes none.
std::string ChoosePrivateDirectory(const std::string& base) {
  if (::access(base.c_str(), W_OK | X_OK) != 0) return {};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = "HXV" + RandomLetters(kRandomLetters);
    std::string path = base;
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return path;
  }
  return {};
}

}  // namespace

std::string DosProgramPath(std::string_view hostPath) {
  std::string text = "C:";
  for (char c : hostPath) text.push_back(c == '/' ? '\\' : Upper(c));
  return text;
}

std::string DosPathOfHost(std::string_view hostPath) {
  std::string text = "C:";
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.remove_suffix(1);
  if (hostPath.empty() || hostPath == "/") return text + "\\";
  for (char c : hostPath) text.push_back(c == '/' ? '\\' : c);
  return text;
}

std::vector<CommandArgument> BuildArguments(
    const std::vector<std::string>& arguments,
    const std::function<bool(std::string_view)>& rootHasEntry) {
  std::vector<CommandArgument> built;
  built.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    std::string text = argument;
    if (text.size() > 1 && text[0] == '/') {
      const std::size_t end = text.find('/', 1);
      const std::string_view first =
          std::string_view(text).substr(1, end == std::string::npos ? std::string::npos : end - 1);
      if (!first.empty() && rootHasEntry(first)) text = "C:" + text;
    }
    built.push_back({std::move(text), argument});
  }
  return built;
}

std::string ChooseTemp(const std::optional<std::string>& environmentTemp,
                       const std::string& tmpdirBase, std::string& privateHost) {
  privateHost.clear();
  if (environmentTemp && !environmentTemp->empty()) {
    // A host path ("/tmp") is given in DOS form like every other path the program sees, or
    // the names made from it would be taken relative to the current directory.
    const std::string temp =
        environmentTemp->front() == '/' ? DosPathOfHost(*environmentTemp) : *environmentTemp;
    if (temp.size() <= kMaxTempText) return temp;
  }
  for (const std::string& given : {tmpdirBase, std::string("/tmp")}) {
    if (given.empty() || given[0] != '/') continue;
    // In the tidy form that path look-ups give ("a//b", "a/./b" and "a/x/../b" as "a/b"), so
    // that a file's directory is known for the private one by its name.
    std::string base = std::filesystem::path(given).lexically_normal().string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The DOS path must fit TEMP_DIRECTORY, so try a shorter base before giving up.
    if (DosPathOfHost(base).size() + 1 + 3 + kRandomLetters > kMaxTempText) continue;
    const std::string chosen = ChoosePrivateDirectory(base);
    if (chosen.empty()) continue;
    privateHost = chosen;
    return DosPathOfHost(chosen);
  }
  return {};
}

bool MakePrivateTemp(const std::string& privateHost) {
  // mkdir fails on anything already there, a planted symlink included.
  return !privateHost.empty() && ::mkdir(privateHost.c_str(), 0700) == 0;
}

bool RemovePrivateTemp(const std::string& privateHost) {
  if (privateHost.empty()) return false;
  return ::rmdir(privateHost.c_str()) == 0;
}

std::string XdgDirectory(const char* value, const char* home, std::string_view fallback) {
  // XDG directories are absolute; a relative value is ignored.
  if (value != nullptr && value[0] == '/') return value;
  if (home == nullptr || home[0] != '/') return {};
  std::string directory = home;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory == "/") directory.clear();
  return directory + std::string(fallback);
}

std::uint32_t FreeHeapKb() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream fields(line.substr(13));
      unsigned long kb = 0;
      if (fields >> kb) return static_cast<std::uint32_t>(kb > 0xFFFFFFFFUL ? 0xFFFFFFFFUL : kb);
    }
  }
  return 0;
}

std::string ExecutableHostPath() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

ProcessInfo ReadProcessInfo(std::string_view executableHostPath, int argc, const char* const* argv,
                            const std::function<bool(std::string_view)>& rootHasEntry) {
  ProcessInfo info;
  info.programPath = DosProgramPath(executableHostPath);
  std::vector<std::string> arguments;
  // The program reads code page 437; a name it cannot spell there is given by its 8.3 form.
  for (int i = 1; i < argc; ++i) arguments.push_back(DosTextOfHost(argv[i]));
  info.arguments = BuildArguments(arguments, rootHasEntry);
  std::optional<std::string> temp;
  if (const char* value = std::getenv("TEMP")) temp = value;
  const char* tmpdir = std::getenv("TMPDIR");
  info.temp = ChooseTemp(temp, tmpdir != nullptr ? tmpdir : "", info.privateTempHost);
  const char* home = std::getenv("HOME");
  info.configHome = XdgDirectory(std::getenv("XDG_CONFIG_HOME"), home, "/.config");
  info.stateHome = XdgDirectory(std::getenv("XDG_STATE_HOME"), home, "/.local/state");
  const char* noColor = std::getenv("NO_COLOR");
  info.noColor = noColor != nullptr && *noColor != '\0';
  return info;
}

}  // namespace platform
