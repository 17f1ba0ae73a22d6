/*
 * Checks the DOS-style file layer against real files in a fake platform's directory. Files are
 * made under their host names and then asked for by DOS names, with backslashes, other case or 8.3
 * forms, so most tests also cover the way from one naming to the other. A search keeps its state
 * in the FileServices object: FindFirst starts it, FindNext moves it on, and Found gives the
 * current hit. The reading and writing tests compare exact bytes and line counts, and failures
 * show up as return values or as the last error numbers, not as exceptions.
 */
#include "support/file_services.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>

#include "doubles/fake_platform.h"

namespace support {
namespace {

// Runs one whole search and collects the host names in the order in which they were found. It
// starts a new search on the object passed in, so an earlier one there cannot be continued
// afterwards.
std::vector<std::string> FoundNames(FileServices& files, std::string_view pattern,
                                    std::uint8_t mask) {
  std::vector<std::string> names;
  for (files.FindFirst(pattern, mask); files.Found().found; files.FindNext()) {
    names.push_back(files.Found().longName.str());
  }
  return names;
}

// Takes the write permission from owner, group and others alike, leaving the other permissions as
// they are. The path is relative to the fake's root and uses the host's spelling.
void MakeReadOnly(const doubles::FakePlatform& fake, const std::string& relative) {
  std::filesystem::permissions(fake.Root() + "/" + relative,
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
}

TEST(FileServices, ShortNamesAndWildcards) {
  struct ShortCase {
    const char* name;
    const char* shortName;
  };
  // The name is cut to 8 characters and the extension to 3, both in upper case:
  // "averylongname.htm" gives AVERYLON.HTM. A dot at the end is dropped, one at the start is kept,
  // and a name with several dots that is short enough keeps them all.
  const ShortCase shortCases[] = {
      {"page.html", "PAGE.HTM"}, {"README", "README"},   {"averylongname.htm", "AVERYLON.HTM"},
      {"a.b.c", "A.B.C"},        {".hidden", ".HIDDEN"}, {"x.", "X"},
  };
  for (const ShortCase& c : shortCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortNameOf(c.name), c.shortName);
  }
  struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Case is ignored and the whole name must match. "*.*" also takes a name without a dot, as in
  // DOS. "a*b*c" on "aXbYbZc" needs the second star to run past another b before it reaches the c;
  // without a final c it fails. An empty pattern does not match "x".
  const MatchCase matchCases[] = {
      {"*.htm", "A.HTM", true},   {"*.HTM", "a.htm", true},   {"*.htm", "a.html", false},
      {"?.htm", "ab.htm", false}, {"a?c*", "abcdef", true},   {"*.*", "README", true},
      {"*", ".x", true},          {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
      {"", "x", false},
  };
  for (const MatchCase& c : matchCases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches);
  }
}

TEST(FileServices, SearchMatchesLongAndShortNames) {
  doubles::FakePlatform fake;
  fake.WriteFile("page.html", "12345");
  fake.WriteFile("Index.HTM", "");
  fake.WriteFile("notes.txt", "");
  FileServices files(fake.Get());
  // "page.html" does not match "*.htm" by its long name; it is found because its short form is
  // PAGE.HTM.
  EXPECT_EQ(FoundNames(files, "*.htm", 0), (std::vector<std::string>{"Index.HTM", "page.html"}));
  // A pattern may carry a directory. Here "PAGE.*" matches in other case, and the hit reports both
  // forms of the name and the size of the five bytes written above.
  files.FindFirst(fake.DosRoot() + "\\PAGE.*", 0);
  ASSERT_TRUE(files.Found().found);
  EXPECT_EQ(files.Found().longName.str(), "page.html");
  EXPECT_EQ(files.Found().shortName.str(), "PAGE.HTM");
  EXPECT_EQ(files.Found().size, 5u);
  EXPECT_EQ(files.Found().attributes, 0);
  EXPECT_GE(files.Found().modified.year, 2020);
  EXPECT_EQ(files.lastLfnError(), 0);
  // The end of a search clears only the found flag, so callers must test that flag and not whether
  // the name is empty.
  files.FindNext();
  EXPECT_FALSE(files.Found().found);
  EXPECT_EQ(files.Found().longName.str(), "page.html");  // kept from the last hit
}

TEST(FileServices, EachFoundFileKeepsItsOwnTime) {
  using namespace std::chrono;
  doubles::FakePlatform fake;
  fake.WriteFile("a.htm", "");
  fake.WriteFile("b.htm", "");
  // Noon in the middle of a month: the same month in every time zone.
  const auto noon = [](year_month_day day) {
    return std::filesystem::file_time_type(
        file_clock::from_sys(sys_seconds(sys_days(day)) + seconds(12 * 3600)));
  };
  // The two times are ten years apart, so a time taken from the wrong file shows in the year
  // alone.
  std::filesystem::last_write_time(fake.Root() + "/a.htm", noon(2001y / June / 15));
  std::filesystem::last_write_time(fake.Root() + "/b.htm", noon(2011y / March / 15));
  FileServices files(fake.Get());
  files.FindFirst("*.HTM", 0);
  EXPECT_EQ(files.Found().modified.year, 2001);
  EXPECT_EQ(files.Found().modified.month, 6);
  // The time asked for only after the next search is that of the file found last.
  files.FindFirst("*.HTM", 0);
  files.FindNext();
  EXPECT_EQ(files.Found().longName.str(), "b.htm");
  EXPECT_EQ(files.Found().modified.year, 2011);
  EXPECT_EQ(files.Found().modified.month, 3);
}

TEST(FileServices, AttributeMaskDecidesWhichEntriesAppear) {
  doubles::FakePlatform fake;
  fake.WriteFile("plain.htm", "");
  fake.WriteFile(".dot.htm", "");
  fake.WriteFile("locked.htm", "");
  fake.MakeDirectory("dir.htm");
  MakeReadOnly(fake, "locked.htm");
  FileServices files(fake.Get());
  struct Case {
    std::uint8_t mask;
    std::vector<std::string> names;
  };
  // The mask adds kinds of entries to the plain files, which appear with every mask here. Bit 1
  // admits read-only files, 2 hidden ones and 16 directories. So 22, which is 16 + 4 + 2, brings
  // in .dot.htm and dir.htm but still leaves out locked.htm, and 31 brings in all four. A name
  // that begins with a dot counts as hidden.
  const Case cases[] = {
      {0, {"plain.htm"}},
      {16, {"dir.htm", "plain.htm"}},
      {22, {".dot.htm", "dir.htm", "plain.htm"}},
      {1, {"locked.htm", "plain.htm"}},
      {31, {".dot.htm", "dir.htm", "locked.htm", "plain.htm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FoundNames(files, "*.htm", c.mask), c.names);
  }
  // Each hit must carry exactly one attribute, so the comparison is for equality and not for a
  // single bit.
  files.FindFirst("DIR.HTM", 16);
  EXPECT_EQ(files.Found().attributes, attribute::kDirectory);
  files.FindFirst(".DOT.HTM", 2);
  EXPECT_EQ(files.Found().attributes, attribute::kHidden);
  files.FindFirst("locked.htm", 1);
  EXPECT_EQ(files.Found().attributes, attribute::kReadOnly);
}

TEST(FileServices, FileExistsCountsDirectoriesAndReadOnlyFilesButNotTheProgram) {
  doubles::FakePlatform fake;
  fake.WriteFile("docs/a.htm", "");
  fake.WriteFile("locked.htm", "");
  fake.WriteFile("hxv", "program");
  MakeReadOnly(fake, "locked.htm");
  // The file stays on the disk but is hidden from lookups, so both spellings of its name below
  // must read as missing.
  fake.files.real.HideFile(fake.Root() + "/hxv");
  FileServices files(fake.Get());
  EXPECT_TRUE(files.FileExists("DOCS"));
  // Directory and file part are each matched without regard to case, and the backslash separates
  // them as in DOS.
  EXPECT_TRUE(files.FileExists("docs\\A.HTM"));
  EXPECT_TRUE(files.FileExists("LOCKED.HTM"));
  EXPECT_FALSE(files.FileExists("HXV"));
  EXPECT_FALSE(files.FileExists("hxv"));
  EXPECT_FALSE(files.FileExists("missing.htm"));
  EXPECT_FALSE(files.FileExists("nodir\\a.htm"));
}

TEST(FileServices, CurrentDirectoryAndChangeDirectory) {
  doubles::FakePlatform fake;
  fake.MakeDirectory("Home/Ann");
  FileServices files(fake.Get());
  EXPECT_EQ(files.GetCurrentDirectory(), fake.DosRoot());
  // The directory is then reported in the host's spelling, Home\Ann, not in the one that was asked
  // for.
  files.ChangeDirectory("HOME\\ANN");
  EXPECT_EQ(files.GetCurrentDirectory(), fake.DosRoot() + "\\Home\\Ann");
  files.ChangeDirectory("..\\missing");  // not reported, nothing changes
  EXPECT_EQ(files.GetCurrentDirectory(), fake.DosRoot() + "\\Home\\Ann");
  files.ChangeDirectory("C:\\");
  EXPECT_EQ(files.GetCurrentDirectory(), "C:\\");
}

TEST(FileServices, DeleteFileInTheTemporaryDirectoryNeverCutsTheName) {
  doubles::FakePlatform fake;
  const std::string deep = "a-directory-name-that-is-long/another-long-component";
  fake.WriteFile(deep + "/$$$LFL$$.HTM", "index");
  // A neighbour whose name is the beginning of the real directory's name. A path cut short could
  // hit it, so it must still exist after the deletion.
  fake.WriteFile("a-directory-name-that-is-long/another-long-c", "not this one");
  FileServices files(fake.Get());
  const std::string temporary = fake.DosRoot() + "\\" + deep;
  // 13 is the length of the name with its leading backslash; the whole path has to exceed 40
  // characters for this test to mean anything.
  ASSERT_GT(temporary.size() + 13, 40u);
  // With true the name is appended to the temporary directory, which is why it brings its own
  // backslash. With false, as below, the name is used alone and the last argument has no effect.
  files.DeleteFile("\\$$$LFL$$.HTM", true, temporary);
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/" + deep + "/$$$LFL$$.HTM"));
  EXPECT_TRUE(
      std::filesystem::exists(fake.Root() + "/a-directory-name-that-is-long/another-long-c"));
  fake.WriteFile("cache.thm", "");
  files.DeleteFile(fake.DosRoot() + "\\CACHE.THM", false, "ignored");
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/cache.thm"));
  files.DeleteFile("missing", false, "");  // ignored
}

TEST(FileServices, DocumentsAreReadInBlocks) {
  doubles::FakePlatform fake;
  fake.WriteFile("big.htm", std::string(5000, 'x'));
  FileServices files(fake.Get());
  DocumentFile file = files.OpenDocumentFile("BIG.HTM");
  ASSERT_NE(file, nullptr);
  std::array<char, kDocumentBlockBytes> block{};
  // 5000 bytes come as 4096 and then 904; a count of 0 marks the end of the file.
  EXPECT_EQ(files.ReadFileBlock(*file, block), 4096u);
  EXPECT_EQ(files.ReadFileBlock(*file, block), 904u);
  EXPECT_EQ(files.ReadFileBlock(*file, block), 0u);
  // Closing also sets the caller's handle to null, so it cannot be used again by mistake.
  files.CloseDocumentFile(file);
  EXPECT_EQ(file, nullptr);
  fake.WriteFile("page.html", "p");
  ASSERT_TRUE(files.FileExists("PAGE.HTM"));  // found through its 8.3 form, so it opens too
  EXPECT_NE(files.OpenDocumentFile("PAGE.HTM"), nullptr);
  EXPECT_EQ(files.OpenDocumentFile("none.htm"), nullptr);
  EXPECT_EQ(files.lastLfnError(), 2);
}

TEST(FileServices, TextFilesReadInLinesOfAtMost255) {
  doubles::FakePlatform fake;
  const std::string longLine(300, 'L');
  // CR LF and LF alone both end a line, and two ends in a row give an empty line. The line of 300
  // is cut to 255 and its other 45 characters are dropped, not returned as a further line; the one
  // of exactly 255 is kept whole. The last line needs no LF, and its lone CR is removed.
  fake.WriteFile("t.ini",
                 "a\r\nb\n\r\n" + longLine + "\r\n" + std::string(255, 'c') + "\r\nlast\r");
  FileServices files(fake.Get());
  const auto lines = files.ReadTextLines("T.INI");
  ASSERT_TRUE(lines.has_value());
  const std::vector<std::string> expected = {
      "a", "b", "", std::string(255, 'L'), std::string(255, 'c'), "last"};
  EXPECT_EQ(*lines, expected);
  fake.WriteFile("empty.ini", "");
  // An empty file gives an empty list, while a missing one gives no value and error 2. Callers can
  // tell the two apart.
  EXPECT_EQ(files.ReadTextLines("EMPTY.INI"), std::vector<std::string>{});
  EXPECT_FALSE(files.ReadTextLines("none.ini").has_value());
  EXPECT_EQ(files.lastIoError(), 2);
}

// The reader takes the file in large blocks; a line may run over the end of one.
TEST(FileServices, TextLinesAcrossTheReadBlocks) {
  constexpr std::size_t kBlock = 65536;
  // Lines of 99 characters and LF up to 36 bytes before the first block's end.
  const std::string filler = [] {
    std::string text;
    // 655 lines of 100 bytes make 65500, which leaves 36 bytes of the first block for the start of
    // each tail.
    for (int i = 0; i < 655; ++i) text += std::string(99, 'f') + "\n";
    return text;
  }();
  ASSERT_EQ(filler.size(), kBlock - 36);
  struct Case {
    const char* name;
    std::string tail;      ///< after the filler
    std::string expected;  ///< the line after the filler's lines
  };
  // Every tail runs past those 36 bytes. In the second case 35 characters and the CR fill the
  // block exactly, so the reader must remember the CR until it sees the LF. In the fourth the CR
  // comes right after 255 kept characters but is not followed by LF, so it ends nothing: the
  // remaining 50 characters still belong to the cut line and must not appear as a line of their
  // own.
  const Case cases[] = {
      {"short line over the end", std::string(30, 's') + "-over-the-end\r\nnext\r\n",
       std::string(30, 's') + "-over-the-end"},
      {"CR last in the block, LF first in the next", std::string(35, 'c') + "\r\nnext\n",
       std::string(35, 'c')},
      {"long line over the end is cut", std::string(300, 'L') + "\r\nnext\n",
       std::string(255, 'L')},
      {"long line with CR as its 256th byte",
       std::string(255, 'M') + "\r" + std::string(50, 'M') + "\nnext\n", std::string(255, 'M')},
      {"last line without a line end", std::string(40, 'e') + "\r", std::string(40, 'e')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doubles::FakePlatform fake;
    fake.WriteFile("t.ini", filler + c.tail);
    FileServices files(fake.Get());
    const auto lines = files.ReadTextLines("T.INI");
    ASSERT_TRUE(lines.has_value());
    // Only the last case has no "next" line. For the others 655 + 1 + 1 lines are expected, so a
    // rest of a cut line that slipped through would show up in the count.
    const bool hasNext = c.tail.ends_with("next\n") || c.tail.ends_with("next\r\n");
    ASSERT_EQ(lines->size(), 655u + 1 + (hasNext ? 1 : 0));
    EXPECT_EQ((*lines)[654], std::string(99, 'f'));
    EXPECT_EQ((*lines)[655], c.expected);
    if (hasNext) {
      EXPECT_EQ(lines->back(), "next");
    }
  }
}

TEST(FileServices, TextFilesAreWrittenWithCrLf) {
  doubles::FakePlatform fake;
  FileServices files(fake.Get());
  EXPECT_EQ(files.WriteTextLines("Out.TXT", {"one", "two"}), 0);
  EXPECT_EQ(fake.ReadFile("Out.TXT"), "one\r\ntwo\r\n");
  // The name is matched in other case to Out.TXT, so the text is added there and no second file
  // appears.
  TextFileWriter writer = files.AppendText("OUT.TXT");  // appends to the existing file
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_TRUE(writer.WriteLine("three"));
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(fake.ReadFile("Out.TXT"), "one\r\ntwo\r\nthree\r\n");
  // Creating over an existing file empties it but keeps its spelling on the disk. Write adds no
  // line end, so one byte is all that remains.
  writer = files.CreateText("OUT.TXT");
  writer.Write("x");
  writer.Close();
  EXPECT_EQ(fake.ReadFile("Out.TXT"), "x");
  // A missing directory gives error 3, where a missing file gave 2 above. WriteTextLines returns
  // the same number directly.
  EXPECT_FALSE(files.CreateText("nodir\\x.txt").IsOpen());
  EXPECT_EQ(files.lastIoError(), 3);
  EXPECT_EQ(files.WriteTextLines("nodir\\x.txt", {"a"}), 3);
}

TEST(FileServices, HostSpellingOfANameForMessages) {
  doubles::FakePlatform fake;
  FileServices files(fake.Get());
  fake.WriteFile("Sub/Mixed.Html", "x");
  fake.WriteFile("averylongname.htm", "x");
  fake.WriteFile("caf\u00e9.htm", "x");
  fake.WriteFile("\u65e5\u672c.htm", "x");
  struct Case {
    const char* name;
    const char* spelled;
  };
  // Directories before the last separator, and the separator itself, stay as the caller wrote
  // them. A name that matches nothing comes back unchanged, so the result can go into a message in
  // either case.
  const Case cases[] = {
      {"SUB\\MIXED.HTML", "SUB\\Mixed.Html"},  // only the file's own part is the host's
      {"sub/mixed.html", "sub/Mixed.Html"},
      {"AVERYLON.HTM", "averylongname.htm"},  // the 8.3 form that a search gives
      {"MISSING.HTM", "MISSING.HTM"},
      {"SUB", "Sub"},
      {"CAF\x82.HTM", "caf\x82.htm"},  // the host's UTF-8 in code page 437, as it opens
      {"__.HTM", "__.HTM"},            // no form there: the 8.3 form stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files.HostSpelling(c.name), c.spelled);
  }
}

TEST(FileServices, WindowServices) {
  doubles::FakePlatform fake;
  FileServices files(fake.Get());
  EXPECT_TRUE(files.WindowsMode());
  EXPECT_GT(files.DosVersion().major, 6);
  EXPECT_NE(files.WindowsVersion().major, 0);
  files.SetWindowTitle("HTML/XML viewer");
  EXPECT_EQ(fake.console.title, "HTML/XML viewer");
  // 2 stands for no request to close, 0 for one that is pending.
  EXPECT_EQ(files.QueryClose(), 2);
  fake.closeRequest.Request();
  EXPECT_EQ(files.QueryClose(), 0);
}

}  // namespace
}  // namespace support
