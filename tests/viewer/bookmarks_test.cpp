/*
 * Checks how a document's page is remembered in the bookmark file, first through the bookmark
 * function alone and then through the viewer that calls it. Tests of the first kind write the file
 * by hand or through saves and compare its exact text, since the order of entries is part of the
 * behaviour: the latest save comes first. Those on the viewer queue keys and then read the page
 * shown in the header or the file left behind. Replacing the file is tested separately for a write
 * that stops halfway and for two writers at once.
 */
#include "viewer/bookmarks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/keyboard.h"
#include "support/program_exit.h"
#include "viewer/view.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;

/// One entry as the file holds it.
std::string Entry(const std::string& name, int page) {
  // The blank line at the end belongs to the entry, so entries can be joined with + to give the
  // whole file byte for byte.
  return "[BOOKMARK]\r\nFILENAME = " + name + "\r\nPAGE = " + std::to_string(page) + "\r\n\r\n";
}

/// Formatted text of n pages, one line each.
std::string Pages(int n) {
  // Each page is a header line carrying its number, followed by one line of text.
  std::vector<std::string> lines;
  for (int page = 1; page <= n; ++page) {
    lines.push_back("{:PAGE:%D:} " + std::to_string(page));
    lines.push_back("Text of page " + std::to_string(page));
  }
  return CacheText(lines);
}

class BookmarkTest : public ViewerFixture {
 protected:
  // C13 and C14 are the message texts for bad lines; they are set here so that the tests of fatal
  // errors can compare whole sentences.
  BookmarkTest() {
    context.bookmarkFile = viewer::BookmarkFileName(fake.DosRoot() + "\\", "HXV");
    AddMessage(tables.languages[0], "C13", "Bad number %S1 %S2 = %S3");
    AddMessage(tables.languages[0], "C14", "Bad text %S1 %S2 = %S3");
  }
  // Tests hold several of these references while they add further documents, so the records must
  // stay where they are in memory. The page count is set by hand because nothing is formatted
  // here.
  collections::DocumentRecord& Document(const std::string& name, int pages = 3) {
    collections::DocumentRecord& record = AddDocument(name, Pages(pages));
    record.pageCount = static_cast<std::int16_t>(pages);
    return record;
  }
  // Saving and looking up are one function: a page of 1 or more is saved, and 0 asks for the saved
  // page.
  int Save(collections::DocumentRecord& document, int page) {
    return viewer::Bookmark(context, document, page);
  }
  int LookUp(collections::DocumentRecord& document) {
    return viewer::Bookmark(context, document, 0);
  }
  std::string FileText() const { return fake.ReadFile("HXV.PAG"); }
  bool FileExists() const { return std::filesystem::exists(fake.Root() + "/HXV.PAG"); }
  /// Files in the program's directory whose name begins with HXV.PAG.
  int BookmarkFiles() const {
    // Counts by prefix, so that a second file named after the bookmark file is noticed too; 1
    // means that only the real one is there.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fake.Root())) {
      count += entry.path().filename().string().rfind("HXV.PAG", 0) == 0 ? 1 : 0;
    }
    return count;
  }
};

TEST_F(BookmarkTest, FileNameIsBesideTheProgram) {
  EXPECT_EQ(viewer::BookmarkFileName("C:\\TOOLS\\", "HXV"), "C:\\TOOLS\\HXV.PAG");
  // The key is the file name alone in upper case. Without the directory, files of the same name
  // share an entry.
  EXPECT_EQ(viewer::BookmarkKey("Sub\\page.htm"), "PAGE.HTM");
}

TEST_F(BookmarkTest, SavingPutsTheEntryFirstAndReplacesItsOldOne) {
  fake.WriteFile("HXV.PAG", Entry("A.HTM", 3) + Entry("B.HTM", 5) + Entry("C.HTM", 2));
  // B moves from the middle to the front with its new page, while A and C keep their order. A save
  // returns 1, not the page saved.
  EXPECT_EQ(Save(Document("B.HTM"), 7), 1);
  EXPECT_EQ(FileText(), Entry("B.HTM", 7) + Entry("A.HTM", 3) + Entry("C.HTM", 2));
  EXPECT_EQ(BookmarkFiles(), 1);
}

TEST_F(BookmarkTest, FirstSaveCreatesTheFile) {
  EXPECT_EQ(Save(Document("page.htm"), 7), 1);
  EXPECT_EQ(FileText(), Entry("PAGE.HTM", 7));
}

TEST_F(BookmarkTest, OnlyTheMostRecentEntriesAreKept) {
  settings.bookmarkEntries = 2;
  // With room for two entries, each save past the second pushes out the oldest: A goes when C is
  // saved, and B when D is.
  for (const char* name : {"A.HTM", "B.HTM", "C.HTM", "D.HTM"}) Save(Document(name), 4);
  EXPECT_EQ(FileText(), Entry("D.HTM", 4) + Entry("C.HTM", 4));
}

TEST_F(BookmarkTest, LookUpFindsEveryEntryAndGivesOneOtherwise) {
  collections::DocumentRecord& a = Document("A.HTM");
  collections::DocumentRecord& b = Document("B.HTM");
  collections::DocumentRecord& c = Document("C.HTM");
  EXPECT_EQ(LookUp(a), 1);  // no file yet
  Save(a, 2);
  Save(b, 6);
  Save(c, 9);
  EXPECT_EQ(LookUp(a), 2);
  EXPECT_EQ(LookUp(b), 6);
  EXPECT_EQ(LookUp(c), 9);
  EXPECT_EQ(LookUp(Document("D.HTM")), 1);
}

TEST_F(BookmarkTest, SameFileNameInOtherDirectoriesSharesTheBookmark) {
  collections::DocumentRecord& first = Document("MANUAL.HTM");
  first.directory = store.StoreString("C:\\ONE");
  collections::DocumentRecord& second = Document("manual.htm");
  second.directory = store.StoreString("C:\\TWO");
  Save(first, 5);
  EXPECT_EQ(LookUp(second), 5);
}

TEST_F(BookmarkTest, IndexAndGeneratedPagesNeverGetOne) {
  // Names that begin with INDEX, in either case, and names that contain a dollar sign are left
  // out, both when saving and when looking up.
  for (const char* name : {"INDEX.HTM", "index2.htm", "$$$LFL$$.HTM", "A$B.HTM"}) {
    SCOPED_TRACE(name);
    collections::DocumentRecord& document = Document(name);
    EXPECT_EQ(Save(document, 4), 1);
    EXPECT_FALSE(FileExists());
    // Not even an entry someone wrote by hand counts.
    fake.WriteFile("HXV.PAG", Entry(viewer::BookmarkKey(name), 6));
    EXPECT_EQ(LookUp(document), 1);
    std::filesystem::remove(fake.Root() + "/HXV.PAG");
  }
}

TEST_F(BookmarkTest, AnExplicitSaveStaysForTheRun) {
  collections::DocumentRecord& document = Document("A.HTM");
  Save(document, 4);
  // Once the record is marked, later saves are ignored, so page 9 does not replace page 4.
  document.bookmarkSaved = true;
  Save(document, 9);
  EXPECT_EQ(LookUp(document), 4);
}

TEST_F(BookmarkTest, CommentsAndOtherSectionsAreSkippedAndNotWrittenBack) {
  // PAGE = 99 stands in another section and must not change the page of the entry before it. Lines
  // without an equals sign are passed over, even inside an entry, and blank lines do not end one.
  fake.WriteFile("HXV.PAG",
                 "; kept by hand\r\n"
                 "[OTHER]\r\nCOLOUR = blue\r\nCOUNT = 3\r\n"
                 "[BOOKMARK]\r\n; note\r\nFILENAME = a.htm\r\n\r\nPAGE = 3\r\n"
                 "[LATER]\r\nPAGE = 99\r\nno equals sign\r\n"
                 "[BOOKMARK]\r\nFILENAME = B.HTM\r\nPAGE = 8\r\nplain words\r\n");
  collections::DocumentRecord& a = Document("A.HTM");
  EXPECT_EQ(LookUp(a), 3);
  Save(Document("C.HTM"), 2);
  // Rewriting keeps only the entries, in their old order behind the new one, and stores a.htm by
  // its key in upper case.
  EXPECT_EQ(FileText(), Entry("C.HTM", 2) + Entry("A.HTM", 3) + Entry("B.HTM", 8));
}

TEST_F(BookmarkTest, BadEntryLinesStopTheProgram) {
  struct Case {
    const char* line;
    const char* fatal;
  };
  // PAGE wants a number and FILENAME a text, so 7a is reported as a bad text and 123 as a bad
  // number. An unknown key in the section is an error too, unlike a line without an equals sign.
  const Case cases[] = {
      {"PAGE = 7a", "Bad text HXV.PAG line 3 [BOOKMARK] PAGE = 7a"},
      {"FILENAME = 123", "Bad number HXV.PAG line 3 [BOOKMARK] FILENAME = 123"},
      {"TITLE = x", "Bad text HXV.PAG line 3 [BOOKMARK] TITLE = x"},
  };
  collections::DocumentRecord& document = Document("A.HTM");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line belongs to B.HTM while A.HTM is looked up: a fault in any entry read stops the
    // program, not only one in the entry wanted.
    fake.WriteFile("HXV.PAG", "[BOOKMARK]\r\nFILENAME = B.HTM\r\n" + std::string(c.line) + "\r\n");
    runtime.fatalText.clear();
    EXPECT_THROW(LookUp(document), support::ProgramExit);
    EXPECT_EQ(runtime.fatalText, c.fatal);
  }
}

TEST_F(BookmarkTest, SaveThatCannotWriteIsDroppedSilently) {
  // The directory does not exist, so the write must fail. Losing a bookmark is no reason to stop
  // the viewer, and the directory is not created either.
  context.bookmarkFile = fake.DosRoot() + "\\MISSING\\HXV.PAG";
  collections::DocumentRecord& document = Document("A.HTM");
  EXPECT_EQ(Save(document, 4), 1);
  EXPECT_EQ(LookUp(document), 1);
  EXPECT_TRUE(runtime.fatalText.empty());
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/MISSING"));
}

TEST_F(BookmarkTest, SaveInterruptedBeforeTheRenameLeavesTheOldFile) {
  const std::string old = Entry("A.HTM", 3);
  fake.WriteFile("HXV.PAG", old);
  // What a run killed between writing and renaming leaves behind.
  const std::optional<std::string> fresh =
      files.WriteTextBeside(context.bookmarkFile, {"[BOOKMARK]", "FILENAME = B.HTM"});
  ASSERT_TRUE(fresh.has_value());
  EXPECT_NE(*fresh, fake.Root() + "/HXV.PAG");
  EXPECT_EQ(FileText(), old);
  collections::DocumentRecord& a = Document("A.HTM");
  EXPECT_EQ(LookUp(a), 3);
  // The next run saves normally beside the leftover.
  Save(Document("C.HTM"), 5);
  EXPECT_EQ(FileText(), Entry("C.HTM", 5) + old);
}

TEST_F(BookmarkTest, TwoWritersAtOnceLeaveOneWholeVersion) {
  // Large versions, so that a file replaced in place would be seen half-written.
  std::vector<std::string> first, second;
  for (int i = 0; i < 2000; ++i) {
    first.push_back("FILENAME = FIRST" + std::to_string(i));
    second.push_back("FILENAME = SECOND" + std::to_string(i));
  }
  std::string firstText, secondText;
  for (const std::string& line : first) firstText += line + "\r\n";
  for (const std::string& line : second) secondText += line + "\r\n";
  // The file must be whole before the reader starts, as the reader counts anything but one of the
  // two versions as mixed.
  files.ReplaceTextLines(context.bookmarkFile, first);

  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  auto writer = [&](const std::vector<std::string>& lines) {
    // Each writer has its own FileServices, so the threads meet only at the file and not in an
    // object's error state.
    support::FileServices own(platform);
    for (int i = 0; i < 100; ++i) own.ReplaceTextLines(context.bookmarkFile, lines);
  };
  std::thread reader([&] {
    while (!stop) {
      const std::string text = fake.ReadFile("HXV.PAG");
      if (text != firstText && text != secondText) ++mixed;
    }
  });
  std::thread one(writer, std::cref(first));
  std::thread two(writer, std::cref(second));
  one.join();
  two.join();
  // Set only after both writers are done, so that the reader watches every replacement, and before
  // its join, which would otherwise never return.
  stop = true;
  reader.join();
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(BookmarkFiles(), 1);
}

class BookmarkViewTest : public BookmarkTest {
 protected:
  BookmarkViewTest() { settings.saveBookmark = true; }
  /// Page numbers of the header as each key was read.
  std::string PageShown(std::size_t shot) const {
    // The page number is right-aligned in columns 71 to 79, hence the leading blanks in the
    // expected texts.
    return screen.snapshots.at(shot).Line(2).substr(70);
  }
};

TEST_F(BookmarkViewTest, ViewerStartsOnTheSavedPage) {
  fake.WriteFile("HXV.PAG", Entry("LONG.HTM", 3));
  Keys("\x1b");
  viewer::View(context, &Document("LONG.HTM", 9));
  EXPECT_EQ(PageShown(0), "      3/9");
}

TEST_F(BookmarkViewTest, SavedPageBeyondTheDocumentStopsOnItsLastPage) {
  // The document may have become shorter since the save: page 12 of 4 must open on page 4.
  fake.WriteFile("HXV.PAG", Entry("LONG.HTM", 12));
  Keys("\x1b");
  viewer::View(context, &Document("LONG.HTM", 4));
  EXPECT_EQ(PageShown(0), "      4/4");
}

TEST_F(BookmarkViewTest, F10KeepsItsPageWhenTheUserPagesOn) {
  collections::DocumentRecord& document = Document("LONG.HTM", 9);
  // Three steps from page 1 lead to page 4, which F10 saves. Five more reach page 9, where Esc
  // would save again; the entry must still say 4.
  for (int i = 0; i < 3; ++i) Extended(scan::kPageDown);
  Extended(scan::kF10);
  for (int i = 0; i < 5; ++i) Extended(scan::kPageDown);
  Keys("\x1b");
  viewer::View(context, &document);
  EXPECT_EQ(PageShown(screen.snapshots.size() - 1), "      9/9");
  EXPECT_EQ(FileText(), Entry("LONG.HTM", 4));
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(BookmarkViewTest, LeavingALevelSavesItsPageAndEscMakesItFinal) {
  collections::DocumentRecord& first = Document("FIRST.HTM", 5);
  collections::DocumentRecord& second = Document("SECOND.HTM", 5);
  // Takes the place of the file dialog, so that F5 opens the second document one level deeper at
  // once.
  context.fileDialog = [&second](viewer::ViewerContext& c, viewer::ViewerState&) {
    viewer::View(c, &second);
  };
  Extended(scan::kPageDown);
  Extended(0x3F);  // F5: a nested level on the second document
  Extended(scan::kPageDown);
  Extended(scan::kPageDown);
  Extended(scan::kLeft);  // leaves it on page 3
  Extended(scan::kPageDown);
  Keys("\x1b");
  viewer::View(context, &first);
  // The second document was left on page 3 and written first. The first went from page 2 to 3
  // after that and was saved by Esc, so its entry stands in front. Only the save by Esc marks its
  // record as final.
  EXPECT_EQ(FileText(), Entry("FIRST.HTM", 3) + Entry("SECOND.HTM", 3));
  EXPECT_FALSE(second.bookmarkSaved);
  EXPECT_TRUE(first.bookmarkSaved);
}

TEST_F(BookmarkViewTest, F10WithoutSaveBookmarkBeeps) {
  settings.saveBookmark = false;
  Extended(scan::kF10);
  Keys("\x1b");
  viewer::View(context, &Document("LONG.HTM", 2));
  EXPECT_FALSE(FileExists());
  EXPECT_EQ(Beeps(), 1);
}

}  // namespace
}  // namespace viewer_test
