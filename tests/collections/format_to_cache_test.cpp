/*
 * Checks how FormatToCache turns a listed document into a numbered .THM file in the temporary
 * directory and fills in its record with cache name, title and page count. The tests write a
 * source file on the fake platform, append a record that names it, format it, and then read back
 * the cache file, the record or, after a stop, runtime.fatalText. The list's cacheCounter is
 * shared by its documents, so a file's number depends on what was formatted before it.
 * ContentsPageTest does the same through a decoding input, to follow a non-ASCII heading into the
 * contents page.
 */
#include "collections/format_to_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "formatter/formatter_fixture.h"

namespace collections {
namespace {

class FormatToCacheTest : public formatter::testing::FormatterTest {
 protected:
  // The directory is assigned after the ini is loaded, so a value from the ini cannot replace it.
  void SetUp() override {
    LoadIni("golden");
    platform.MakeDirectory("TMP");
    settings.temporaryDirectory = "TMP";
  }

  DocumentRecord& AddDocument(const std::string& fileName, const std::string& text) {
    platform.WriteFile(fileName, text);
    auto record = std::make_unique<DocumentRecord>();
    record->fileName = store.StoreString(fileName);
    return list.Append(std::move(record));
  }

  formatter::FormattedOutput cacheOutput;
  // Members are initialised in declaration order, so cacheOutput has to stand above the context
  // that takes it.
  formatter::FormatterContext cacheContext{
      settings, tables, messages, store, runtime, utilities, input, cacheOutput, host, carry, {}};
  DocumentList list;
};

TEST_F(FormatToCacheTest, WritesTheDocumentIntoANewCacheFile) {
  cacheContext.options.viewerMode = true;
  const std::string pages =
      formatter::testing::ReadSourceFile("tests/fixtures/formatter/pages.htm");
  DocumentRecord& first = AddDocument("PAGES.HTM", pages);
  // Without a TITLE element the record must get the placeholder "? ? ?", not the first document's
  // title, although both runs share one context.
  DocumentRecord& second = AddDocument("PLAIN.HTM", "<HTML>no title here");

  FormatToCache(cacheContext, cacheOutput, files, list, first);
  EXPECT_EQ(store.FetchString(first.cacheFileName), "TMP\\$$$00000.THM");
  EXPECT_EQ(platform.ReadFile("TMP/$$$00000.THM"),
            formatter::testing::ReadSourceFile("tests/golden/formatter/pages_viewer.txt"));
  EXPECT_EQ(first.pageCount, 2);
  EXPECT_EQ(store.FetchString(first.title), std::string(34, ' ') + "Thirty lines");

  FormatToCache(cacheContext, cacheOutput, files, list, second);
  EXPECT_EQ(store.FetchString(second.cacheFileName), "TMP\\$$$00001.THM");
  EXPECT_EQ(store.FetchString(second.title), "? ? ?");
  EXPECT_EQ(second.pageCount, 1);
  EXPECT_EQ(list.cacheCounter, 2);
}

TEST_F(FormatToCacheTest, StopsWhenTheCacheFileCannotBeMade) {
  settings.temporaryDirectory = "NOSUCHDIR";
  DocumentRecord& document = AddDocument("A.HTM", "<HTML>a");
  EXPECT_THROW(FormatToCache(cacheContext, cacheOutput, files, list, document),
               support::ProgramExit);
  // rfind from position 0 is a prefix test: the error number that follows is left open.
  EXPECT_EQ(runtime.fatalText.rfind("Cannot make NOSUCHDIR\\$$$00000.THM (error ", 0), 0u)
      << runtime.fatalText;
}

// Runs sharing the temporary directory never share a cache file: names that exist (another
// run's file, or a link planted there) are passed over, and nothing is written through them.
TEST_F(FormatToCacheTest, PassesOverCacheNamesThatExist) {
  platform.WriteFile("TMP/$$$00000.THM", "another run's text");
  platform.WriteFile("victim.txt", "keep me");
  const std::string tmp = platform.Root() + "/TMP/";
  ASSERT_EQ(::symlink((platform.Root() + "/victim.txt").c_str(), (tmp + "$$$00001.THM").c_str()),
            0);
  // This link points at nothing. A check that follows links would take number 2 for free, and
  // creating the file through it would make none.txt.
  ASSERT_EQ(::symlink((platform.Root() + "/none.txt").c_str(), (tmp + "$$$00002.THM").c_str()), 0);
  DocumentRecord& document = AddDocument("A.HTM", "<HTML>own text");
  FormatToCache(cacheContext, cacheOutput, files, list, document);
  EXPECT_EQ(store.FetchString(document.cacheFileName), "TMP\\$$$00003.THM");
  EXPECT_NE(platform.ReadFile("TMP/$$$00003.THM").find("own text"), std::string::npos);
  EXPECT_EQ(platform.ReadFile("TMP/$$$00000.THM"), "another run's text");
  EXPECT_EQ(platform.ReadFile("victim.txt"), "keep me");
  EXPECT_FALSE(std::filesystem::exists(platform.Root() + "/none.txt"));
  // Passed-over numbers are used up too: 0, 1 and 2 are taken, 3 is made, so the next one is 4.
  EXPECT_EQ(list.cacheCounter, 4);
}

// A cache file that cannot be written (full disk) or closed stops with the file and the
// system's reason; a name that could not be made is not kept for the clean-up.
TEST_F(FormatToCacheTest, FailedWriteOrCloseStopsWithTheReason) {
  struct Case {
    const char* name;
    long long failAfter;
    int failCloses;
    int systemError;
    const char* reason;
  };
  const Case cases[] = {
      {"full disk", 10, 0, ENOSPC, "No space left on device"},
      {"failed close", -1, 1, EIO, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Failures are aimed at the cache file by its extension, because AddDocument still has to
    // write A.HTM after they are set.
    platform.files.failingName = ".THM";
    platform.files.failWritesAfterBytes = c.failAfter;
    platform.files.failCloses = c.failCloses;
    platform.files.failureSystemError = c.systemError;
    DocumentRecord& document = AddDocument("A.HTM", "<HTML>" + std::string(5000, 'a'));
    EXPECT_THROW(FormatToCache(cacheContext, cacheOutput, files, list, document),
                 support::ProgramExit);
    // The name is read from the record because the list lives on through the loop, so the second
    // case gets a higher number. It also shows that a file which was made keeps its name after a
    // failed write.
    const std::string name = store.FetchString(document.cacheFileName);
    EXPECT_EQ(runtime.fatalText, "Cannot write " + files.FullName(name) + ": " + c.reason);
  }
  platform.files.failOpenWrites = 1;
  DocumentRecord& unmade = AddDocument("B.HTM", "<HTML>b");
  EXPECT_THROW(FormatToCache(cacheContext, cacheOutput, files, list, unmade), support::ProgramExit);
  EXPECT_FALSE(config::IsSet(unmade.cacheFileName));
}

// The contents page is written in code page 437: read as the document's own character set
// would be (Windows-1252 for these bytes), "Straße" would become "Stra" and a stray letter.
class ContentsPageTest : public formatter::testing::FormatterTest {
 protected:
  void SetUp() override {
    LoadShippedIni();
    platform.MakeDirectory("TMP");
    settings.temporaryDirectory = "TMP";
  }

  // IsProgramPage is handed in so that the input can tell the program's own pages by name.
  formatter::DecodingDocumentInput decoding{fileInput, settings, tables, store, IsProgramPage};
  formatter::FormattedOutput cacheOutput;
  formatter::FormatterContext cacheContext{settings, tables,      messages, store,
                                           runtime,  utilities,   decoding, cacheOutput,
                                           host,     carry,       {.viewerMode = true}};
  DocumentList list;
};

TEST_F(ContentsPageTest, IsReadInTheCodePage437ItIsWrittenIn) {
  ASSERT_TRUE(settings.generateToc);
  // The bytes C3 9F are the UTF-8 sharp s. The literal is split because the "e" would otherwise be
  // read as another hex digit.
  platform.WriteFile("U.HTM", "<H1>Stra\xC3\x9F" "e</H1><P>text</P>");
  auto record = std::make_unique<DocumentRecord>();
  record->fileName = store.StoreString("U.HTM");
  DocumentRecord& document = list.Append(std::move(record));
  FormatToCache(cacheContext, cacheOutput, files, list, document);
  const std::string cache = platform.ReadFile("TMP/$$$00000.THM");
  std::size_t count = 0;
  // E1 is the sharp s in code page 437, so only correctly converted copies are counted.
  for (std::size_t at = cache.find("Stra\xE1" "e"); at != std::string::npos;
       at = cache.find("Stra\xE1" "e", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << formatter::testing::Readable(cache);  // the heading and its entry
  EXPECT_TRUE(IsProgramPage("TMP\\$$$TOC$$.HTM"));
  EXPECT_TRUE(IsProgramPage("$$$lfl01.htm"));
  EXPECT_FALSE(IsProgramPage("TOC.HTM"));
}

}  // namespace
}  // namespace collections
