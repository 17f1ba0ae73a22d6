#include "doubles/fake_platform.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace doubles {

std::vector<platform::CommandArgument> ArgumentsOf(std::string_view commandLine) {
  std::vector<platform::CommandArgument> arguments;
  std::size_t at = 0;
  for (;;) {
    while (at < commandLine.size() && commandLine[at] == ' ') ++at;
    if (at >= commandLine.size()) return arguments;
    std::string text;
    while (at < commandLine.size() && commandLine[at] != ' ') {
      const char c = commandLine[at++];
      if (c == '"' || c == '\'') {
        const std::size_t close = commandLine.find(c, at);
        const std::size_t end = close == std::string_view::npos ? commandLine.size() : close;
        text += commandLine.substr(at, end - at);
        at = close == std::string_view::npos ? end : close + 1;
      } else {
        text.push_back(c);
      }
    }
    arguments.push_back({text, text});
  }
}

namespace {}  // namespace

std::string FreshTestDirectory() {
  // The program's DOS paths hold at most 40 characters, and the tests put TEMP and a private
  // directory's base below this one: under a longer TMPDIR they could not, so it gives way to
  // /tmp, as the program's own choice of a private directory does.
  constexpr std::size_t kLongestBase = 14;
  std::filesystem::path base = std::filesystem::temp_directory_path().lexically_normal();
  std::string text = base.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  if (text.size() > kLongestBase) text = "/tmp";
  std::random_device device;
  for (;;) {
    const std::string candidate = text + "/hxv" + std::to_string(100000 + device() % 900000);
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

FakePlatform::FakePlatform(FakeXms::Kind xmsKind)
    : xms(xmsKind), root_(FreshTestDirectory()), platform_{console, sound, clock,        country,
                                                           files,   xms,   closeRequest, process} {
  files.ChangeDirectory(root_);
  // The program sits in the fresh directory, so its configuration can be put beside it.
  process.programPath = platform::DosProgramPath(root_ + "/hxv");
  process.temp = DosRoot();
  process.standardInputHost = root_ + "/" + std::string(kStandardInputFile);
}

FakePlatform::~FakePlatform() {
  std::error_code ignored;
  // Restores the owner's rights on the root, in case a test took them away; otherwise the removal
  // could fail. Both calls take an error code, so a failed clean-up does not throw out of the
  // destructor.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::string FakePlatform::DosRoot() const { return platform::DosPathOfHost(root_); }

void FakePlatform::WriteFile(const std::string& relative, const std::string& content) const {
  const std::filesystem::path path = std::filesystem::path(root_) / relative;
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line ends exactly as the test spelled them.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string FakePlatform::ReadFile(const std::string& relative) const {
  std::ifstream in(std::filesystem::path(root_) / relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void FakePlatform::MakeDirectory(const std::string& relative) const {
  std::filesystem::create_directories(std::filesystem::path(root_) / relative);
}

}  // namespace doubles
