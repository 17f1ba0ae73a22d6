/*
 * Checks what the program takes from its surroundings at the start: its own path, the arguments,
 * the XDG directories and the directory for temporary files. Most tests call a conversion with
 * plain values. Those for the temporary directory follow a fixed order: ChooseTemp picks a name,
 * SetPrivateDirectory tells the host files about it, the first write creates it and
 * RemovePrivateTemp takes it away once it is empty.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "doubles/fake_platform.h"

namespace platform {
namespace {

TEST(Process, ProgramPathAsDosGivesIt) {
  // The program path is put in capitals, while DosPathOfHost keeps the case. A slash at the end is
  // dropped except for the root.
  EXPECT_EQ(DosProgramPath("/home/ann/hxv/build/hxv"), "C:\\HOME\\ANN\\HXV\\BUILD\\HXV");
  EXPECT_EQ(DosPathOfHost("/home/ann"), "C:\\home\\ann");
  EXPECT_EQ(DosPathOfHost("/"), "C:\\");
  EXPECT_EQ(DosPathOfHost("/tmp/"), "C:\\tmp");
}

TEST(Process, ArgumentsAreTokensOfTheirOwn) {
  const std::set<std::string, std::less<>> root = {"home", "tmp"};
  // The look-up is exact in case, which tells a path from an option: "/home" is in the set and
  // gets "C:", "/Home/x" is not and stays as typed.
  const auto rootHasEntry = [&](std::string_view name) { return root.count(name) > 0; };
  struct Case {
    std::string argument;
    std::string text;
  };
  const Case cases[] = {
      {"a.htm", "a.htm"},
      {"my file.htm", "my file.htm"},  // a blank needs no quotes
      {"\"quoted\"", "\"quoted\""},    // nor are quotes taken away
      {"/home/ann/a.htm", "C:/home/ann/a.htm"},
      {"/home", "C:/home"},
      {"/?", "/?"},  // options keep their meaning
      {"/BATCH", "/BATCH"},
      {"/Home/x", "/Home/x"},  // the root entry is named exactly
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::vector<CommandArgument> built = BuildArguments({c.argument}, rootHasEntry);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].text, c.text);
    // The typed form stays beside the converted one, even where "C:" was put in front.
    EXPECT_EQ(built[0].typed, c.argument);
  }
}

TEST(Process, XdgDirectoriesFromTheirVariableElseHome) {
  EXPECT_EQ(XdgDirectory("/x/conf", "/home/ann", "/.config"), "/x/conf");
  EXPECT_EQ(XdgDirectory(nullptr, "/home/ann", "/.config"), "/home/ann/.config");
  // A relative value counts as unset, just as a null or empty one does. The slash that ends the
  // home directory is not doubled.
  EXPECT_EQ(XdgDirectory("relative", "/home/ann/", "/.config"), "/home/ann/.config");
  EXPECT_EQ(XdgDirectory("", "/", "/.local/state"), "/.local/state");
  // Without a home directory there is nothing to build on, and the result is empty.
  EXPECT_EQ(XdgDirectory(nullptr, nullptr, "/.config"), "");
  EXPECT_EQ(XdgDirectory(nullptr, "", "/.config"), "");
}

TEST(Process, AnyNumberOfLongArgumentsIsKeptWhole) {
  const auto none = [](std::string_view) { return false; };
  std::vector<std::string> arguments;
  // Arguments of 301 to 304 characters, each ending in its own number, so a cut or swapped one
  // would show.
  for (int i = 0; i < 2000; ++i) arguments.push_back(std::string(300, 'a') + std::to_string(i));
  const std::vector<CommandArgument> built = BuildArguments(arguments, none);
  ASSERT_EQ(built.size(), arguments.size());
  for (std::size_t i = 0; i < built.size(); ++i) ASSERT_EQ(built[i].text, arguments[i]);
}

TEST(Process, TempFromTheEnvironmentOrAPrivateDirectory) {
  doubles::FakePlatform fake;
  std::string privateHost;
  EXPECT_EQ(ChooseTemp(std::string("C:\\TEMP"), fake.Root(), privateHost), "C:\\TEMP");
  EXPECT_TRUE(privateHost.empty());
  // 40 characters are still accepted; the 41 in the cases below count as unset.
  const std::string forty(40, 'T');
  EXPECT_EQ(ChooseTemp(forty, fake.Root(), privateHost), forty);
  EXPECT_EQ(ChooseTemp(std::string("/var/tmp"), fake.Root(), privateHost), "C:\\var\\tmp");
  EXPECT_TRUE(privateHost.empty());

  const std::optional<std::string> unsetCases[] = {std::nullopt, std::string(),
                                                   std::string(41, 'T')};
  for (const auto& environment : unsetCases) {
    // 999 marks the missing variable in the trace, since the empty one already shows as 0.
    SCOPED_TRACE(environment ? environment->size() : 999);
    const std::string temp = ChooseTemp(environment, fake.Root(), privateHost);
    ASSERT_FALSE(privateHost.empty());
    EXPECT_EQ(temp, DosPathOfHost(privateHost));
    EXPECT_LE(temp.size(), kMaxTempText);
    const std::filesystem::path made(privateHost);
    EXPECT_EQ(made.parent_path().string(), fake.Root());
    const std::string name = made.filename().string();
    // Capitals and digits only, so putting the path in upper case leaves this name as it is.
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos);
    // Made by the first file that goes into it, not before.
    EXPECT_FALSE(std::filesystem::exists(made));
    LinuxHostFiles files(false);
    files.SetPrivateDirectory(privateHost);
    EXPECT_NE(files.OpenWrite(privateHost + "/$$$00001.THM", false), nullptr);
    EXPECT_TRUE(files.PrivateDirectoryMade());
    // Only the owner may enter the new directory: mode 0700.
    EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(RemovePrivateTemp(privateHost));  // it still holds the file
    std::filesystem::remove(made / "$$$00001.THM");
    EXPECT_TRUE(RemovePrivateTemp(privateHost));
    EXPECT_FALSE(std::filesystem::exists(made));
  }
}

// A base written untidily still gives a directory that files go into: its path is the one
// that path look-ups give.
TEST(Process, PrivateTempUnderAnUntidyBaseTakesFiles) {
  doubles::FakePlatform fake;
  fake.MakeDirectory("t");
  const std::string root = fake.Root();
  for (const std::string& base : {root + "//t", root + "/./t", root + "/t/../t", root + "/t/"}) {
    SCOPED_TRACE(base);
    std::string privateHost;
    const std::string temp = ChooseTemp(std::nullopt, base, privateHost);
    ASSERT_FALSE(privateHost.empty());
    EXPECT_EQ(std::filesystem::path(privateHost).parent_path().string(), root + "/t");
    LinuxHostFiles files(false);
    files.SetPrivateDirectory(privateHost);
    // The DOS path goes through Resolve first, so the host path it gives must match the one set as
    // private directory, or the directory would not be made for this file.
    EXPECT_NE(files.OpenWrite(files.Resolve(temp + "\\$$$00001.THM"), false), nullptr);
    EXPECT_TRUE(files.PrivateDirectoryMade());
    std::filesystem::remove_all(privateHost);
  }
}

// A directory that turns up under the chosen name was not made by this run: no file goes
// into it, whoever made it.
TEST(Process, PrivateTempMadeByAnotherTakesNoFile) {
  doubles::FakePlatform fake;
  std::string privateHost;
  ChooseTemp(std::nullopt, fake.Root(), privateHost);
  ASSERT_FALSE(privateHost.empty());
  // ChooseTemp has only picked the name, so the directory can be created here ahead of the first
  // write.
  std::filesystem::create_directory(privateHost);
  LinuxHostFiles files(false);
  files.SetPrivateDirectory(privateHost);
  int error = 0;
  EXPECT_EQ(files.OpenWrite(privateHost + "/$$$00001.THM", false, &error), nullptr);
  EXPECT_EQ(error, dos_error::kAccessDenied);
  std::string created;
  // Creating a file beside another is refused in the same way as opening one to write.
  EXPECT_EQ(files.CreateBeside(privateHost + "/B.TXT", created, &error), nullptr);
  EXPECT_FALSE(files.PrivateDirectoryMade());
  EXPECT_TRUE(std::filesystem::is_empty(privateHost));
  // Files elsewhere are not held up by it.
  EXPECT_NE(files.OpenWrite(fake.Root() + "/other.txt", false), nullptr);
}

TEST(Process, ALongTmpdirFallsBackToTmp) {
  std::string privateHost;
  // The base alone has 61 characters, too many once a name is added. The directory then goes under
  // /tmp and the text stays within kMaxTempText.
  const std::string temp = ChooseTemp(std::nullopt, "/" + std::string(60, 'd'), privateHost);
  ASSERT_FALSE(privateHost.empty());
  EXPECT_EQ(privateHost.rfind("/tmp/", 0), 0u);
  EXPECT_LE(temp.size(), kMaxTempText);
  // So does a base that is not there.
  privateHost.clear();
  ChooseTemp(std::nullopt, "/" + std::string(20, 'm') + "/gone", privateHost);
  EXPECT_EQ(privateHost.rfind("/tmp/", 0), 0u);
}

TEST(Process, FreeHeapIsAFigure) { EXPECT_GT(FreeHeapKb(), 0u); }

}  // namespace
}  // namespace platform
