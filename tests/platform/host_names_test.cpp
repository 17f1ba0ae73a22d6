/*
 * Checks how file names pass between the host's UTF-8 and the program's code page 437. The first
 * test converts names and one path directly and, where the code page can hold the name, converts
 * it back. The second stores files under UTF-8 names on a fake platform and then changes
 * directory, searches, opens and reads with DOS names alone, so both directions of the conversion
 * have to agree.
 */
#include "platform/host_names.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "doubles/fake_platform.h"
#include "support/file_services.h"

namespace platform {
namespace {

TEST(HostNames, Utf8NamesInCodePage437OrBy83Form) {
  struct Case {
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"page.html", "page.html"},
      {"caf\xC3\xA9.htm", "caf\x82.htm"},
      {"\xC3\x9C"
       "ber.html",
       "\x9A"
       "ber.html"},
      {"Stra\xC3\x9F"
       "e",
       "Stra\xE1"
       "e"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.htm", "__.HTM"},  // no code-page-437 form
      {"caf\xE9 menu.html", "CAF_ MEN.HTM"},       // Latin-1 bytes: no UTF-8
      {"\xC4\x8D"
       "esky-dokument.htm",
       "_ESKY-DO.HTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(DosNameOf(c.host), c.dos);
    // Only a name that fits code page 437 can be turned back. The 8.3 form loses characters: both
    // Japanese letters become "_".
    if (Cp437NameOf(c.host)) {
      EXPECT_EQ(HostNameOf(c.dos), c.host);
    }
  }
  // Each part of a path is converted by itself: "caf\x82" keeps its lower case although the file
  // name after it falls back to 8.3.
  EXPECT_EQ(DosTextOfHost("docs/caf\xC3\xA9/\xE6\x97\xA5.htm"), "docs/caf\x82/_.HTM");
}

TEST(HostNames, NamesRoundTripThroughTheFileServices) {
  doubles::FakePlatform fake;
  fake.MakeDirectory(
      "Stra\xC3\x9F"
      "e");
  fake.WriteFile(
      "Stra\xC3\x9F"
      "e/caf\xC3\xA9.htm",
      "cafe");
  fake.WriteFile(
      "Stra\xC3\x9F"
      "e/\xC3\x9C"
      "ber.html",
      "ueber");
  fake.WriteFile(
      "Stra\xC3\x9F"
      "e/\xE6\x97\xA5\xE6\x9C\xAC.htm",
      "nihon");
  support::FileServices files(fake.Get());
  // Typed in capitals, but the current directory comes back as the directory is spelled on disk.
  const std::string directory = fake.DosRoot() +
                                "\\STRA\xE1"
                                "E";
  files.ChangeDirectory(directory);
  EXPECT_EQ(files.GetCurrentDirectory(), fake.DosRoot() +
                                             "\\Stra\xE1"
                                             "e");
  std::vector<std::string> found;
  // Host order is c (63), \xC3, \xE6. Sorting by the DOS bytes would put "__.HTM" first, as "_" is
  // 5F.
  for (files.FindFirst("*.htm", 0); files.Found().found; files.FindNext()) {
    found.push_back(files.Found().longName.str());
  }
  // In the host's byte order; "Über.html" is found by its 8.3 form.
  EXPECT_EQ(found, (std::vector<std::string>{"caf\x82.htm",
                                             "\x9A"
                                             "ber.html",
                                             "__.HTM"}));
  struct Open {
    const char* name;
    const char* text;
  };
  const Open opens[] = {{"caf\x82.htm", "cafe"},
                        {"CAF\x82.HTM", "cafe"},
                        {"\x9A"
                         "ber.html",
                         "ueber"},
                        {"__.HTM", "nihon"}};
  for (const Open& o : opens) {
    SCOPED_TRACE(o.name);
    support::DocumentFile file = files.OpenDocumentFile(o.name);
    ASSERT_NE(file, nullptr);
    std::array<char, 16> block{};
    const std::size_t got = files.ReadFileBlock(*file, block);
    EXPECT_EQ(std::string(block.data(), got), o.text);
    files.CloseDocumentFile(file);
  }
}

}  // namespace
}  // namespace platform
