/*
 * Runs the formatter on small documents and checks what FormatToCache leaves behind: the cache
 * file, its name, the title and the page count in the document record. The list supplies the file
 * numbers, so two documents formatted in turn must get different files.
 */
#include "collections/format_to_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formatter/formatter_fixture.h"

namespace collections {
namespace {

class FormatToCacheTest : public formatter::testing::FormatterTest {
 protected:
  void SetUp() override {
    LoadIni("golden");
    platform.MakeDirectory("TMP");
    settings.temporaryDirectory = "TMP";
  }

  // Fills in just the file name; the directory keeps its default. The list owns the record, and
  // the reference returned stays usable while the list holds it.
  DocumentRecord& AddDocument(const std::string& fileName, const std::string& text) {
    platform.WriteFile(fileName, text);
    auto record = std::make_unique<DocumentRecord>();
    record->fileName = store.StoreString(fileName);
    return list.Append(std::move(record));
  }

  formatter::FormattedOutput cacheOutput;
  // Shares the fixture's services but writes to cacheOutput, the same object the tests pass to
  // FormatToCache.
  formatter::FormatterContext cacheContext{
      settings, tables, messages, store, runtime, utilities, input, cacheOutput, host, carry, {}};
  DocumentList list;
};

TEST_F(FormatToCacheTest, WritesTheDocumentIntoANewCacheFile) {
  // The expected file was made for viewer output, so this must be set before the first call.
  cacheContext.options.viewerMode = true;
  const std::string pages =
      formatter::testing::ReadSourceFile("tests/fixtures/formatter/pages.htm");
  DocumentRecord& first = AddDocument("PAGES.HTM", pages);
  DocumentRecord& second = AddDocument("PLAIN.HTM", "<HTML>no title here");

  FormatToCache(cacheContext, cacheOutput, files, list, first);
  EXPECT_EQ(store.FetchString(first.cacheFileName), "TMP\\$$$00000.THM");
  EXPECT_EQ(platform.ReadFile("TMP/$$$00000.THM"),
            formatter::testing::ReadSourceFile("tests/golden/formatter/pages_viewer.txt"));
  EXPECT_EQ(first.pageCount, 2);
  // The title is stored with its leading blanks: 34 before 12 characters, which centres it on 80
  // columns.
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
  // rfind from position 0 tests the beginning only, which leaves the error number open.
  EXPECT_EQ(runtime.fatalText.rfind("Cannot make NOSUCHDIR\\$$$00000.THM (error ", 0), 0u)
      << runtime.fatalText;
}

}  // namespace
}  // namespace collections
