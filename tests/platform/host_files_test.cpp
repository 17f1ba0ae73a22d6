#include "platform/host_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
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
      {"Mixed\\DoCs", root + "/Mixed/DOCS"},                // else first in byte order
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
  HostFiles files(false);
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
  fake.files.HideFile(fake.Root() + "/hxv");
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

// A replaced file is written over in place: after Close it holds the new bytes alone, and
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
  HostFiles files(false);
  EXPECT_TRUE(files.RootHasEntry("tmp"));
  EXPECT_FALSE(files.RootHasEntry("?"));
  EXPECT_FALSE(files.RootHasEntry(""));
  EXPECT_FALSE(files.RootHasEntry("tmp/x"));
}

}  // namespace
}  // namespace platform
