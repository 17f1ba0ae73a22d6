#include "viewer/file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/text_utils.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;
constexpr std::uint8_t kF5 = 0x3F;

// DOCS holds ALPHA, BETA, b.htm, a.htm and a text file; it is current when the dialog opens.
class FileDialogTest : public ViewerFixture {
 protected:
  // The directory is changed only after its files exist, since the dialog lists whatever is
  // current when Run starts. Messages have to be in place as well, because labels and prompts are
  // compared as text.
  FileDialogTest() {
    for (const auto& [id, text] :
         std::vector<std::pair<std::string, std::string>>{{"S25", "<DIR>"},
                                                          {"S26", "loaded"},
                                                          {"S27", "chosen"},
                                                          {"S83", "Directory"},
                                                          {"F12", "Nothing to choose"},
                                                          {"P05", "Choose a document"},
                                                          {"P11", "Opened %S1"}}) {
      AddMessage(tables.languages[0], id, text);
    }
    fake.MakeDirectory("DOCS/ALPHA");
    fake.MakeDirectory("DOCS/BETA");
    fake.WriteFile("DOCS/b.htm", "<p>b</p>");
    fake.WriteFile("DOCS/a.htm", "<p>a</p>");
    fake.WriteFile("DOCS/notes.txt", "not listed");
    fake.files.ChangeDirectory(fake.Root() + "/DOCS");
    // A chosen document gets a one-page cache file that names it.
    context.formatToCache = [this](collections::DocumentRecord& document) {
      // The number is taken before the name is added to the list, so the first file is f0.thm and
      // each later one gets a new name.
      const std::string name = "f" + std::to_string(formatted.size()) + ".thm";
      formatted.push_back(store.FetchString(document.fileName));
      fake.WriteFile(name, CacheText({"{:PAGE:%D:} 1", "Shown: " + formatted.back()}));
      document.cacheFileName = store.StoreString(fake.DosRoot() + "\\" + name);
      document.title = store.StoreString("T");
      document.pageCount = 1;
    };
  }

  void Run() { viewer::FileSelectionDialog(context); }
  /// The name column of line 24 at each key read.
  std::vector<std::string> Names() const {
    // A snapshot is taken as a key is read, before that key acts. The first name is therefore the
    // starting position, and name n shows the effect of the n keys before it.
    std::vector<std::string> names;
    for (const Snapshot& shot : screen.snapshots) names.push_back(NameOf(shot.rows[24]));
    return names;
  }
  static std::string NameOf(const std::string& row) {
    std::string name = row.substr(viewer::kEntryLabelWidth, viewer::kEntryNameWidth);
    // On a blank row nothing is found, and the result plus 1 wraps round to 0, so the whole text
    // is erased and an empty name returned.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }
  static std::string LabelOf(const std::string& row) {
    std::string label = row.substr(0, viewer::kEntryLabelWidth);
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
  }

  // Names of the documents passed to the formatting hook, in order; empty as long as nothing was
  // chosen.
  std::vector<std::string> formatted;
};

TEST_F(FileDialogTest, ListsDirectoriesFirstAndStartsOnTheFirstDocument) {
  fake.MakeDirectory("DOCS/gamma");  // a long name in lower case is still a directory first
  Extended(scan::kHome);
  for (int i = 0; i < 6; ++i) Extended(scan::kDown);
  Keys("\x1b");
  Run();
  // Eight keys give eight names. The dialog opens on a.htm, Home goes to the parent entry, five
  // steps down reach b.htm, and the sixth cannot move, which gives the repeated name and the one
  // beep. notes.txt never appears.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.htm", "..", "ALPHA", "BETA", "gamma", "a.htm",
                                               "b.htm", "b.htm"}));
  const Snapshot& first = screen.snapshots[0];
  EXPECT_EQ(LabelOf(first.rows[24]), "");
  EXPECT_EQ(LabelOf(screen.snapshots[2].rows[24]), "<DIR>");
  EXPECT_EQ(first.Line(25), "Choose a document");
  EXPECT_EQ(first.cursorColumn, viewer::kEntryCursorColumn);
  EXPECT_EQ(first.cursorRow, 24);
  EXPECT_EQ(Beeps(), 1);  // Down on the last entry
  EXPECT_TRUE(formatted.empty());
  EXPECT_EQ(documents.Size(), 0u);
}

TEST_F(FileDialogTest, TypeAheadFindsDocumentsInAnyCase) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  // Only documents are searched: "b" passes over BETA, and "al" stays on a.htm although ALPHA
  // would fit. A further letter that fits nothing leaves the selection where it was.
  const Case cases[] = {{"b", "b.htm"}, {"B", "b.htm"}, {"al", "a.htm"}, {"bz", "b.htm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    screen.snapshots.clear();
    Keys(std::string(c.keys) + "\x1b");
    Run();
    EXPECT_EQ(Names().back(), c.shown);
  }
  // A movement key starts the typed text afresh.
  screen.snapshots.clear();
  // Had the b been kept, the text would now be "ba", which fits no document, and the selection
  // would stay where Home put it.
  Keys("b");
  Extended(scan::kHome);
  Keys("a\x1b");
  Run();
  EXPECT_EQ(Names().back(), "a.htm");
}

TEST_F(FileDialogTest, UpOnTheFirstEntryBeeps) {
  Extended(scan::kHome);
  Extended(scan::kUp);
  Extended(scan::kEnd);
  Extended(scan::kF1);  // any other extended key
  Keys("\x1b");
  Run();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.htm", "..", "..", "b.htm", "b.htm"}));
  // One beep is for Up on the first entry and one for F1, which has no use here; neither moves the
  // selection.
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(FileDialogTest, EnterClimbsAndDescends) {
  fake.WriteFile("DOCS/ALPHA/inner.htm", "<p>i</p>");
  Extended(scan::kHome);
  Extended(scan::kDown);
  Keys("\r");  // into ALPHA
  Extended(scan::kHome);
  Keys("\r");  // back up through ..
  Extended(scan::kHome);
  Keys("\r");  // .. again: the fresh directory, which holds DOCS
  Extended(scan::kHome);
  Extended(scan::kDown);
  Keys("\x1b");
  Run();
  // With ten keys read, index 3 is the first look at ALPHA, after the third key, and index 5 the
  // first look at DOCS again. Entering a directory starts on its first document, not on its first
  // entry.
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 10u) << testing::PrintToString(names);
  EXPECT_EQ(names[3], "inner.htm");  // the start in ALPHA
  EXPECT_EQ(names[5], "a.htm");      // back in DOCS
  EXPECT_EQ(names[6], "..");         // no document above: the first entry
  EXPECT_EQ(names[9], "DOCS");
}

TEST(FileDialogParent, ClimbsOneLevelAndStopsAtARoot) {
  struct Case {
    const char* directory;
    const char* parent;
  };
  // Directories are passed with their closing backslash, and the parent keeps one. A root is its
  // own parent, with or without a drive, and a single relative part leaves an empty text.
  const Case cases[] = {
      {"C:\\DOCS\\SUB\\", "C:\\DOCS\\"},
      {"C:\\DOCS\\", "C:\\"},
      {"C:\\", "C:\\"},
      {"\\", "\\"},
      {"SUB\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(viewer::ParentOfDirectory(c.directory), c.parent);
  }
}

TEST_F(FileDialogTest, NoParentEntryAtARoot) {
  // This is a host path, the root of the real file system, so the test counts on at least one
  // directory being there for Home to land on.
  fake.files.ChangeDirectory("/");
  Extended(scan::kHome);
  Keys("\x1b");
  Run();
  ASSERT_FALSE(screen.snapshots.empty());
  EXPECT_NE(Names().back(), "..");
  EXPECT_EQ(LabelOf(screen.snapshots.back().rows[24]), "<DIR>");
}

TEST_F(FileDialogTest, DocumentsAlreadyListedCannotBeChosen) {
  collections::DocumentRecord& known = AddDocument("A.HTM", CacheText({"{:PAGE:%D:} 1"}));
  // The link points to another directory, and still a.htm in DOCS is labelled as loaded: where the
  // link leads does not matter.
  known.linkName = store.StoreString("..\\elsewhere\\A.HTM");
  // Enter on the loaded entry only beeps. The second snapshot shows the selection unmoved, and no
  // second record is added.
  Keys("\r\x1b");
  Run();
  ASSERT_EQ(screen.snapshots.size(), 2u);
  EXPECT_EQ(LabelOf(screen.snapshots[0].rows[24]), "loaded");
  EXPECT_EQ(NameOf(screen.snapshots[1].rows[24]), "a.htm");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(documents.Size(), 1u);
}

TEST_F(FileDialogTest, ChosenDocumentIsShownInANestedLevel) {
  Keys("b\r\x1b");  // b.htm; Esc ends the nested viewer
  Run();
  // The record gets name and directory in upper case, although the file on the disk is b.htm.
  EXPECT_EQ(formatted, std::vector<std::string>{"B.HTM"});
  ASSERT_EQ(documents.Size(), 1u);
  EXPECT_EQ(store.FetchString(documents.Head()->directory),
            support::UpperCase(fake.DosRoot() + "\\DOCS"));
  EXPECT_EQ(screen.snapshots.back().Line(3), "Shown: B.HTM");
}

TEST_F(FileDialogTest, F5AsksForAnotherDirectory) {
  fake.WriteFile("OTHER/x.htm", "<p>x</p>");
  Extended(kF5);
  Extended(scan::kHome);
  Extended(0x75);  // Ctrl-End empties the answer
  Keys("\r");      // and the empty answer beeps
  Extended(kF5);
  Keys(fake.DosRoot() + "\\OTHER\r");
  Keys("\x1b");
  Run();
  ASSERT_GE(screen.snapshots.size(), 5u);
  EXPECT_EQ(screen.snapshots[1].Line(24), "Directory: " + fake.DosRoot() + "\\DOCS\\");
  // The fifth snapshot, taken as the second F5 is read, shows that the refused answer led back to
  // the old list.
  EXPECT_EQ(NameOf(screen.snapshots[4].rows[24]), "a.htm");  // still on line 24, in DOCS
  EXPECT_EQ(Names().back(), "x.htm");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FileDialogTest, EmptyDirectoryListsItsParentAndAMissingOneShowsF12) {
  fake.MakeDirectory("DOCS/EMPTY");
  Keys("\r");  // on .., the only entry
  Extended(kF5);
  Keys(fake.DosRoot() + "\\NOPE\r");
  Extended(kF5);  // never read: the dialog has ended
  // The keys above are only queued, so changing the directory here still comes before the first of
  // them is read.
  fake.files.ChangeDirectory(fake.Root() + "/DOCS/EMPTY");
  Run();
  EXPECT_EQ(Names().front(), "..");
  EXPECT_EQ(Line(24), "Nothing to choose");
  // An extended key is queued as two codes, 0 and the scan code, so the one unread F5 counts as 2.
  EXPECT_EQ(screen.PendingKeys(), 2u);
}

TEST_F(FileDialogTest, EntryLineColumns) {
  viewer::DirectoryEntry entry;
  entry.size = 1234;
  entry.modified = {1999, 3, 7, 9, 7, 0};
  utilities.dateSeparator = '.';
  utilities.timeSeparator = ':';
  struct Case {
    std::string name;
    viewer::DirectoryEntryKind kind;
    std::string line;
  };
  // The size takes 10 columns. Day and hour are filled with blanks, month and minute with zeros.
  // Together with 7 columns of label, 40 of name and 3 for the mark, this makes 79.
  const std::string tail = "      1234    7.03.1999  9:07";
  // The name is cut to 40 columns, but the dots do not appear at once: 45 characters are cut
  // without a mark, while 51 get the three dots.
  const Case cases[] = {
      {"a.htm", viewer::DirectoryEntryKind::Document,
       std::string(7, ' ') + "a.htm" + std::string(35, ' ') + "   " + tail},
      {std::string(45, 'n'), viewer::DirectoryEntryKind::Loaded,
       "loaded " + std::string(40, 'n') + "   " + tail},
      {std::string(51, 'n'), viewer::DirectoryEntryKind::Directory,
       "<DIR>  " + std::string(40, 'n') + "..." + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry.entryName = c.name;
    entry.entryKind = c.kind;
    EXPECT_EQ(viewer::EntryLine(context, entry), c.line);
  }
}

TEST_F(FileDialogTest, EntryLineTakesTheScreensWidthLessItsLastColumn) {
  viewer::DirectoryEntry entry;
  entry.size = 1234;
  entry.modified = {1999, 3, 7, 9, 7, 0};
  utilities.dateSeparator = '.';
  utilities.timeSeparator = ':';
  entry.entryKind = viewer::DirectoryEntryKind::Loaded;
  struct Case {
    platform::ScreenSize size;
    std::size_t nameLength;
    std::string line;
  };
  // At 132 columns the name grows to 92, since 7 + 92 + 3 + 29 = 131. At 50 the date and time are
  // left out, 7 + 29 + 3 + 10 = 49, and at 40 the size as well, which leaves 39. With 29 columns
  // for the name, 39 characters are still unmarked and 40 get the dots.
  const Case cases[] = {
      // Wider: the name has the room, and is marked only past its own longer limit.
      {{132, 43}, 100, "loaded " + std::string(92, 'n') + "   " + "      1234    7.03.1999  9:07"},
      {{132, 43}, 103, "loaded " + std::string(92, 'n') + "..." + "      1234    7.03.1999  9:07"},
      // Narrower: time and date go before the name is squeezed, then the size.
      {{50, 25}, 39, "loaded " + std::string(29, 'n') + "   " + "      1234"},
      {{40, 10}, 40, "loaded " + std::string(29, 'n') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " " + std::to_string(c.nameLength));
    screen.terminalSize = c.size;
    // Setting the terminal's size changes nothing by itself; the console must take it over before
    // the line is built.
    console.FitToTerminal();
    entry.entryName = std::string(c.nameLength, 'n');
    EXPECT_EQ(viewer::EntryLine(context, entry), c.line);
    EXPECT_EQ(viewer::EntryLine(context, entry).size(), static_cast<std::size_t>(c.size.width - 1));
  }
}

}  // namespace
}  // namespace viewer_test
