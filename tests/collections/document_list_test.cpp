#include "collections/document_list.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/test_world.h"
#include "support/text_utils.h"

namespace collections {
namespace {

// A tree of real files under the fake platform's fresh directory; "~" in a case stands for
// that directory's DOS path, "^" for it in upper case.
class DocumentListTest : public ::testing::Test {
 protected:
  DocumentListTest() {
    for (const char* file :
         {"DOCS/A.HTM", "DOCS/X.HTM", "DOCS/OTHER.HTM", "DOCS/SUB/PAGE.HTM", "DOCS/SUB/X.HTM",
          "X.HTM", "A/B.HTM", "BOTH/PAGE.HTML", "BOTH/PAGE.HTM", "SHORT/PAGE.HTM",
          "IDXL/INDEX.HTML", "IDXL/INDEX.HTM", "IDXS/INDEX.HTM", "GZ/man.html.gz",
          "GZ/short.htm.gz", "GZ/both.html", "GZ/both.html.gz"}) {
      fake.WriteFile(file, "text");
    }
    fake.MakeDirectory("EMPTY");
  }

  // Replaces a mark in the first position only, so a later "~" stays as it is; other text, the
  // empty string included, comes back unchanged.
  std::string Dos(std::string_view text) const {
    std::string result(text);
    if (!result.empty() && result[0] == '~') result.replace(0, 1, fake.DosRoot());
    if (!result.empty() && result[0] == '^')
      result.replace(0, 1, support::UpperCase(fake.DosRoot()));
    return result;
  }

  // Expands the base but not the target, so a target given here must be written without the marks.
  // It works on the shared list, which keeps its records between the calls of one test.
  DocumentRecord* Open(std::string_view target, std::string_view base) {
    return OpenDocument(list, services, target, Dos(base));
  }

  doubles::TestWorld world;
  doubles::FakePlatform& fake = world.fake;
  store::StringStore& store = world.store;
  support::FileServices& files = world.files;
  config::Settings& settings = world.settings;
  DocumentServices services{store, files, settings};
  DocumentList list;
};

TEST_F(DocumentListTest, TargetsResolveAgainstTheBase) {
  struct Case {
    const char* target;
    const char* base;       // "" stands for the current directory
    const char* current;    // the current directory before the call
    const char* directory;  // expected; nullptr: no document
    const char* fileName;
    const char* key = nullptr;  // nullptr: the target itself
  };
  const Case cases[] = {
      {"", "~\\DOCS", "~", nullptr, nullptr},
      {"a.htm", "", "~\\DOCS", "~\\DOCS", "A.HTM"},
      {"sub/page.htm", "~\\DOCS", "~", "~\\DOCS\\SUB", "PAGE.HTM"},
      {"../x.htm", "~\\DOCS\\SUB", "~", "~\\DOCS", "X.HTM"},
      {"..\\..\\x.htm", "~\\DOCS\\SUB", "~", "~", "X.HTM", "x.htm"},
      {"\\x.htm", "~\\DOCS", "~", "~\\DOCS", "X.HTM"},  // root-relative: against the base
      {"\\sub\\x.htm", "~\\DOCS", "~", "~\\DOCS\\SUB", "X.HTM"},
      {"~\\A\\B.HTM", "~\\DOCS", "~", "^\\A", "B.HTM"},  // a drive ignores the base
      {"C:TMP", "~\\DOCS", "~", "C:", "TMP"},            // a drive without "\": its root
      {"page", "~\\BOTH", "~", "~\\BOTH", "PAGE.HTML"},
      {"page", "~\\SHORT", "~", "~\\SHORT", "PAGE.HTM"},
      {"page.html", "~\\SHORT", "~", "~\\SHORT", "PAGE.HTM"},
      {"page", "~\\EMPTY", "~", nullptr, nullptr},
      {"page.txt", "~\\SHORT", "~", nullptr, nullptr},
      {"sub/", "~\\DOCS", "~\\IDXL", "~\\IDXL", "INDEX.HTML"},  // the current directory's
      {"sub/", "~\\DOCS", "~\\IDXS", "~\\IDXS", "INDEX.HTM"},
      {"\\", "~\\DOCS", "~\\IDXS", "~\\IDXS", "INDEX.HTM"},
      {"sub/", "~\\DOCS", "~\\EMPTY", nullptr, nullptr},
      {"other.htm#part", "~\\DOCS", "~", "~\\DOCS", "OTHER.HTM"},
      // A name also finds its compressed file, at every step of the extensions.
      {"man.html", "~\\GZ", "~", "~\\GZ", "MAN.HTML.GZ"},
      {"man", "~\\GZ", "~", "~\\GZ", "MAN.HTML.GZ"},
      {"short.html", "~\\GZ", "~", "~\\GZ", "SHORT.HTM.GZ"},
      {"man.html.gz", "~\\GZ", "~", "~\\GZ", "MAN.HTML.GZ"},
      {"both.html", "~\\GZ", "~", "~\\GZ", "BOTH.HTML"},  // the plain file first
      {"man.html.gz.gz", "~\\GZ", "~", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " against " + c.base);
    DocumentList fresh;
    files.ChangeDirectory(Dos(c.current));
    DocumentRecord* record = OpenDocument(fresh, services, Dos(c.target), Dos(c.base));
    if (c.directory == nullptr) {
      EXPECT_EQ(record, nullptr);
      EXPECT_TRUE(fresh.Empty());
      continue;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(store.FetchString(record->directory), Dos(c.directory));
    EXPECT_EQ(store.FetchString(record->fileName), c.fileName);
    EXPECT_EQ(store.FetchString(record->linkName), Dos(c.key != nullptr ? c.key : c.target));
    // The host keeps its own letter case; a bare drive stands for its root.
    const std::string expectedCurrent =
        std::string(c.directory) == "C:" ? "C:\\" : Dos(c.directory);
    EXPECT_EQ(support::UpperCase(files.GetCurrentDirectory()), support::UpperCase(expectedCurrent));
  }
}

// The parent of a bare drive is the drive itself and that of an empty string is empty, so climbing
// ends without a special check: C:\DOCS\SUB, C:\DOCS, C:, C:.
TEST_F(DocumentListTest, UpLevelsStopAtTheDrive) {
  struct Case {
    const char* directory;
    const char* parent;
  };
  const Case cases[] = {{"C:\\DOCS\\SUB", "C:\\DOCS"}, {"C:\\A", "C:"}, {"C:", "C:"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(ParentDirectory(c.directory), c.parent);
  }
  // More "..\" groups than levels climb to the drive and stay there.
  DocumentRecord* record = Open("..\\..\\..\\..\\..\\..\\..\\..\\tmp", "~\\DOCS");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(store.FetchString(record->directory), "C:");
  EXPECT_EQ(store.FetchString(record->linkName), "tmp");
}

// Four different keys make four records: a.htm, A.HTM, other.htm and other.htm#part. The anchor
// and the letter case count as part of the key, even where the same file is meant.
TEST_F(DocumentListTest, KnownKeysGiveTheirRecordAgain) {
  settings.adobeConversion = config::AdobeMode::On;
  DocumentRecord* first = Open("a.htm", "~\\DOCS");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->adobeConversion);
  // The setting is read when a record is made: the first one keeps its flag, while the next, made
  // under Auto, starts without it.
  settings.adobeConversion = config::AdobeMode::Auto;
  DocumentRecord* upper = Open("A.HTM", "~\\DOCS");
  DocumentRecord* other = Open("other.htm", "~\\DOCS");
  DocumentRecord* part = Open("other.htm#part", "~\\DOCS");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(part, nullptr);
  EXPECT_NE(upper, first);  // keys differ by case
  EXPECT_FALSE(upper->adobeConversion);
  EXPECT_NE(part, other);
  EXPECT_EQ(list.Size(), 4u);

  // Moves away from DOCS first, so that the check below shows that reopening a known record makes
  // its directory current again.
  files.ChangeDirectory(fake.DosRoot());
  EXPECT_EQ(Open("a.htm", "~\\EMPTY"), first);  // the base does not matter for a known key
  EXPECT_EQ(files.GetCurrentDirectory(), Dos("~\\DOCS"));
  EXPECT_EQ(Open("..\\a.htm", "~"), first);  // leading "..\" groups are not part of the key
  EXPECT_EQ(list.Size(), 4u);

  // Records stay in the order they were opened, and the repeated opens above have added none.
  EXPECT_EQ(list.Head(), first);
  EXPECT_EQ(first->next, upper);
  EXPECT_EQ(part->next, nullptr);
  EXPECT_EQ(list.Previous(*other), upper);
  EXPECT_EQ(list.Previous(*first), nullptr);
}

// The empty handles and the page count of 0 describe a document that has been located but not yet
// formatted.
TEST_F(DocumentListTest, NewRecordsStartUnformatted) {
  DocumentRecord* record = Open("a.htm", "~\\DOCS");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->cacheFileName, store::StoreHandle{});
  EXPECT_EQ(record->title, store::StoreHandle{});
  EXPECT_EQ(record->currentPage, nullptr);
  EXPECT_EQ(record->pageBufferLength, kPageBufferLength);
  EXPECT_EQ(record->pageCount, 0);
  EXPECT_FALSE(record->bookmarkSaved);
}

// Taking a name uses up a number, so two calls give 00000 and 00001 and leave the counter at 2.
// CacheFileName only formats the number it is given, padded to five digits.
TEST_F(DocumentListTest, CacheFilesAreNumberedInTheTemporaryDirectory) {
  EXPECT_EQ(list.TakeCacheFileName("C:\\TMP"), "C:\\TMP\\$$$00000.THM");
  EXPECT_EQ(list.TakeCacheFileName("C:\\TMP"), "C:\\TMP\\$$$00001.THM");
  EXPECT_EQ(list.cacheCounter, 2);
  EXPECT_EQ(CacheFileName("C:\\TMP", 12345), "C:\\TMP\\$$$12345.THM");
}

}  // namespace
}  // namespace collections
