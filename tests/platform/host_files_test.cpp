#include "platform/host_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "doubles/fake_platform.h"

namespace platform {
namespace {

TEST(HostFiles, ResolvesDosPathsCaseInsensitively) {
  doubles::FakePlatform fake;
  fake.WriteFile("docs/readme.htm", "r");
  fake.WriteFile("Mixed/DOCS/a.txt", "1");
  fake.WriteFile("Mixed/docs/b.txt", "2");
  fake.WriteFile("Mixed/Docs/c.txt", "3");
  fake.WriteFile("Upper/DOCS/d.txt", "4");
  fake.WriteFile("Upper/Docs/e.txt", "5");
  const std::string root = fake.Root();
  const std::string dosRoot = fake.DosRoot();
  struct Case {
    std::string dos;
    std::string host;
  };
  const Case cases[] = {
      {dosRoot + "\\DOCS\\README.HTM", root + "/docs/readme.htm"},
      {"DOCS\\README.HTM", root + "/docs/readme.htm"},  // against the current directory
      {"docs/Readme.Htm", root + "/docs/readme.htm"},   // "/" separates too
      {"C:DOCS\\.\\x\\..\\README.HTM", root + "/docs/readme.htm"},
      {"Mixed\\docs", root + "/Mixed/docs"},  // exact case first
      {"Mixed\\DOCS", root + "/Mixed/DOCS"},
      {"Mixed\\DoCs", root + "/Mixed/docs"},                // else all lower case
      {"Upper\\DoCs", root + "/Upper/DOCS"},                // else first in byte order
      {"DOCS\\New File.HTM", root + "/docs/New File.HTM"},  // created names as given
      {"Missing\\Sub\\X.HTM", root + "/Missing/Sub/X.HTM"},
      {"C:\\", "/"},
      {"\\", "/"},
      {"C:\\..\\..", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(fake.files.Resolve(c.dos), c.host);
  }
}

TEST(HostFiles, ReadingMayNameAnEntryByItsShortForm) {
  doubles::FakePlatform fake;
  fake.WriteFile("LongFolderName/page.html", "p");
  EXPECT_EQ(fake.files.Resolve("LONGFOLD\\PAGE.HTM", true),
            fake.Root() + "/LongFolderName/page.html");
  // Of several long names with one short form, the first in byte order, however the
  // directory lists them; a full-name match before them all, even one that sorts after.
  for (const char* name : {"listing-f.txt", "listing-e.txt", "listing-d.txt", "listing-c.txt",
                           "listing-b.txt", "listing-a.txt"}) {
    fake.WriteFile(name, name);
  }
  EXPECT_EQ(fake.files.Resolve("LISTING-.TXT", true), fake.Root() + "/listing-a.txt");
  fake.WriteFile("abcdefgh.txt", "full");
  fake.WriteFile("ABCDEFGHIJ.TXT", "short");
  EXPECT_EQ(fake.files.Resolve("ABCDEFGH.Txt", true), fake.Root() + "/abcdefgh.txt");
  // Names that are created keep what was given.
  EXPECT_EQ(fake.files.Resolve("longfoldername\\PAGE.HTM"),
            fake.Root() + "/LongFolderName/PAGE.HTM");
}

TEST(HostFiles, CurrentDirectoryInDosForm) {
  LinuxHostFiles files(false);
  ASSERT_TRUE(files.ChangeDirectory("/"));
  EXPECT_EQ(files.DosCurrentDirectory(), "C:\\");
  doubles::FakePlatform fake;
  fake.MakeDirectory("Ann");
  ASSERT_TRUE(fake.files.ChangeDirectory(fake.files.Resolve("ANN")));
  EXPECT_EQ(fake.files.DosCurrentDirectory(), fake.DosRoot() + "\\Ann");
  EXPECT_FALSE(fake.files.ChangeDirectory(fake.Root() + "/none"));
  EXPECT_EQ(fake.files.CurrentDirectory(), fake.Root() + "/Ann");
}

TEST(HostFiles, ListsInByteOrderWithKindsAndHidesTheProgram) {
  doubles::FakePlatform fake;
  fake.WriteFile("b.htm", "12345");
  fake.WriteFile("A.htm", "");
  fake.WriteFile("hxv", "binary");
  fake.MakeDirectory("sub");
  std::filesystem::permissions(fake.Root() + "/A.htm", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  fake.files.real.HideFile(fake.Root() + "/hxv");
  const auto entries = fake.files.List(fake.Root());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "A.htm");
  EXPECT_FALSE(entries[0].writable);
  EXPECT_EQ(entries[1].name, "b.htm");
  EXPECT_EQ(entries[1].size, 5u);
  EXPECT_TRUE(entries[1].writable);
  EXPECT_TRUE(entries[2].isDirectory);
  EXPECT_FALSE(fake.files.Stat(fake.Root() + "/hxv").has_value());
  EXPECT_EQ(fake.files.OpenRead(fake.Root() + "/hxv"), nullptr);
  EXPECT_EQ(fake.files.Resolve("HXV"), fake.Root() + "/HXV");  // no case variant reaches it
  EXPECT_TRUE(fake.files.Stat(fake.Root() + "/b.htm").has_value());
  // The hidden all-lower-case spelling gives way to the next match.
  fake.WriteFile("Hxv", "other");
  EXPECT_EQ(fake.files.Resolve("HXV"), fake.Root() + "/Hxv");
}

TEST(HostFiles, OpensReadsWritesAndReportsErrorNumbers) {
  doubles::FakePlatform fake;
  int error = -1;
  auto out = fake.files.OpenWrite(fake.Root() + "/out.txt", false, &error);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(out->Write("abc"));
  EXPECT_EQ(out->Close(), 0);
  out = fake.files.OpenWrite(fake.Root() + "/out.txt", true);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->Write("def"));
  out.reset();
  auto in = fake.files.OpenRead(fake.Root() + "/out.txt");
  ASSERT_NE(in, nullptr);
  std::array<char, 16> buffer{};
  EXPECT_EQ(in->Read(buffer), 6u);
  EXPECT_EQ(std::string(buffer.data(), 6), "abcdef");
  EXPECT_EQ(in->Read(buffer), 0u);

  EXPECT_EQ(fake.files.OpenRead(fake.Root() + "/none.txt", &error), nullptr);
  EXPECT_EQ(error, dos_error::kFileNotFound);
  EXPECT_EQ(fake.files.OpenWrite(fake.Root() + "/nodir/x.txt", false, &error), nullptr);
  EXPECT_EQ(error, dos_error::kPathNotFound);
  EXPECT_EQ(fake.files.OpenRead(fake.Root(), &error), nullptr);  // a directory
  EXPECT_EQ(error, dos_error::kAccessDenied);
}

// A replaced file is truncated when opened: it holds the new bytes alone from then on, and
// while it is open it cannot be read, so a run never reads its own growing output.
TEST(HostFiles, ReplacedFileHoldsOnlyTheNewBytesAndIsUnreadableWhileOpen) {
  doubles::FakePlatform fake;
  const std::string path = fake.Root() + "/out.txt";
  fake.WriteFile("out.txt", std::string(100000, 'o'));
  struct Case {
    std::string written;
  };
  for (const Case& c : {Case{"new"}, Case{""}, Case{std::string(150000, 'n')}}) {
    SCOPED_TRACE(c.written.size());
    auto out = fake.files.OpenWrite(path, false);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Write(c.written));
    int error = 0;
    EXPECT_EQ(fake.files.OpenRead(path, &error), nullptr);
    EXPECT_EQ(error, dos_error::kAccessDenied);
    EXPECT_EQ(out->Close(), 0);
    EXPECT_EQ(fake.ReadFile("out.txt"), c.written);
    EXPECT_NE(fake.files.OpenRead(path), nullptr);
  }
  // A new file is guarded the same way; appending guards nothing.
  auto fresh = fake.files.OpenWrite(fake.Root() + "/fresh.txt", false);
  EXPECT_EQ(fake.files.OpenRead(fake.Root() + "/fresh.txt"), nullptr);
  auto appended = fake.files.OpenWrite(path, true);
  EXPECT_NE(fake.files.OpenRead(path), nullptr);
}

// Large reads go straight into the caller's buffer, small ones through the file's own; mixed,
// the bytes still come in order and a block is filled whole until the end.
// A temporary file is made only where nothing is: an existing file or a link (dangling or
// not) is taken, and the file is the user's alone.
TEST(HostFiles, CreateNewMakesOnlyFreshFiles) {
  doubles::FakePlatform fake;
  fake.WriteFile("taken.thm", "another run's");
  fake.WriteFile("victim.txt", "keep me");
  ASSERT_EQ(::symlink((fake.Root() + "/victim.txt").c_str(), (fake.Root() + "/link.thm").c_str()),
            0);
  ASSERT_EQ(::symlink((fake.Root() + "/none").c_str(), (fake.Root() + "/dangling.thm").c_str()),
            0);
  for (const char* name : {"taken.thm", "link.thm", "dangling.thm"}) {
    SCOPED_TRACE(name);
    int error = 0;
    EXPECT_EQ(fake.files.CreateNew(fake.Root() + "/" + name, &error), nullptr);
    EXPECT_EQ(error, dos_error::kFileExists);
  }
  EXPECT_EQ(fake.ReadFile("victim.txt"), "keep me");
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/none"));
  int error = -1;
  auto fresh = fake.files.CreateNew(fake.Root() + "/fresh.thm", &error);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(fresh->Write("mine"));
  EXPECT_EQ(fresh->Close(), 0);
  EXPECT_EQ(fake.ReadFile("fresh.thm"), "mine");
  struct stat info {};
  ASSERT_EQ(::stat((fake.Root() + "/fresh.thm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(HostFiles, ReadsOfEverySizeKeepTheBytesInOrder) {
  doubles::FakePlatform fake;
  std::string content(150000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
  fake.WriteFile("big.txt", content);
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;  ///< of the reads, in turn
  };
  const Case cases[] = {
      {"large reads", {65536, 65536, 65536}},
      {"small then large", {4096, 65536, 100000}},
      {"large then small", {70000, 4096, 4096, 100000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto in = fake.files.OpenRead(fake.Root() + "/big.txt");
    ASSERT_NE(in, nullptr);
    std::string got;
    for (const std::size_t size : c.sizes) {
      std::vector<char> buffer(size);
      const std::size_t n = in->Read(buffer);
      EXPECT_EQ(n, std::min(size, content.size() - got.size()));
      got.append(buffer.data(), n);
    }
    EXPECT_EQ(got, content);
    std::array<char, 16> rest{};
    EXPECT_EQ(in->Read(rest), 0u);
  }
}

TEST(HostFiles, RemovesFilesButNotDirectories) {
  doubles::FakePlatform fake;
  fake.WriteFile("gone.txt", "x");
  fake.MakeDirectory("stays");
  EXPECT_TRUE(fake.files.Remove(fake.Root() + "/gone.txt"));
  EXPECT_FALSE(fake.files.Remove(fake.Root() + "/gone.txt"));
  EXPECT_FALSE(fake.files.Remove(fake.Root() + "/stays"));
  EXPECT_TRUE(std::filesystem::is_directory(fake.Root() + "/stays"));
}

TEST(HostFiles, RootEntriesAreNamedExactly) {
  LinuxHostFiles files(false);
  EXPECT_TRUE(files.RootHasEntry("tmp"));
  EXPECT_FALSE(files.RootHasEntry("?"));
  EXPECT_FALSE(files.RootHasEntry(""));
  EXPECT_FALSE(files.RootHasEntry("tmp/x"));
}

// A listing is used again while its directory keeps its state: nothing made or removed since,
// by the run itself or by another program, may be missed.
TEST(HostFiles, ListingsUsedAgainMissNoChange) {
  namespace fs = std::filesystem;
  using Fake = doubles::FakePlatform;
  const auto setTimesBack = [](const Fake& fake, const std::string& directory) {
    fs::last_write_time(fake.Root() + "/" + directory,
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  struct Case {
    const char* what;
    bool keepAtOnce;  // listings kept even of a directory changed just now
    std::function<void(Fake&)> before;
    std::function<void(Fake&)> change;
    const char* asked;
    const char* found;  // under Root()
  };
  const Case cases[] = {
      {"made by the run", true, nullptr,
       [](Fake& fake) {
         ASSERT_NE(fake.files.OpenWrite(fake.Root() + "/d/Made.txt", false), nullptr);
       },
       "D\\MADE.TXT", "/d/Made.txt"},
      {"renamed by the run", true, nullptr,
       [](Fake& fake) {
         std::string fresh;
         ASSERT_NE(fake.files.CreateBeside(fake.Root() + "/d/x", fresh), nullptr);
         ASSERT_TRUE(fake.files.Rename(fresh, fake.Root() + "/d/Renamed.txt"));
       },
       "D\\RENAMED.TXT", "/d/Renamed.txt"},
      {"removed by the run", true, [](Fake& fake) { fake.WriteFile("d/Gone.txt", "g"); },
       [](Fake& fake) { ASSERT_TRUE(fake.files.Remove(fake.Root() + "/d/Gone.txt")); },
       "D\\GONE.TXT", "/d/GONE.TXT"},
      {"made by another program", true, [&](Fake& fake) { setTimesBack(fake, "d"); },
       [](Fake& fake) { std::ofstream(fake.Root() + "/d/Other.txt") << "o"; }, "D\\OTHER.TXT",
       "/d/Other.txt"},
      // Just after a change a second one may leave the times as they were: no listing of a
      // directory changed just now is kept.
      {"made by another program at once", false, nullptr,
       [](Fake& fake) { std::ofstream(fake.Root() + "/d/Other.txt") << "o"; }, "D\\OTHER.TXT",
       "/d/Other.txt"},
      {"directory put in its place", true,
       [&](Fake& fake) {
         fake.WriteFile("e/Other.txt", "o");
         setTimesBack(fake, "d");
         setTimesBack(fake, "e");
       },
       [](Fake& fake) {
         fs::remove_all(fake.Root() + "/d");
         fs::rename(fake.Root() + "/e", fake.Root() + "/d");
       },
       "D\\OTHER.TXT", "/d/Other.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fake fake;
    fake.MakeDirectory("d");
    if (c.before) c.before(fake);
    if (c.keepAtOnce) fake.files.real.SetListingSettleTimeForTest(0);
    // The first look lists the directory: the name asked for is missing or in another case.
    const std::string first = fake.files.Resolve(c.asked);
    c.change(fake);
    EXPECT_EQ(fake.files.Resolve(c.asked), fake.Root() + c.found) << "first: " << first;
  }
}

}  // namespace
}  // namespace platform
