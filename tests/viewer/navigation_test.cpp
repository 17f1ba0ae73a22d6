#include "viewer/navigation.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "viewer/navigation_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;

// MAIN.HTM (three pages, every kind of link) and OTHER.HTM (an anchor DEEP on page 2) in the
// current directory, WEB/LOCAL.HTM below it.
class NavigationTest : public NavigationFixtureTest {
 protected:
  // Just MAIN.HTM is opened here, so the list starts with one record; the other two files join it
  // when a link, a prompt or the test itself opens them. No cache file is made yet: that waits
  // until the viewer needs a page.
  NavigationTest() {
    Place("MAIN.HTM");
    Place("OTHER.HTM");
    Place("WEB/LOCAL.HTM");
    main = Open("MAIN.HTM");
  }
  // MAIN.HTM opens with its first link selected, so n Downs select link n + 1 and Shot(n) shows
  // it: Downs(2) stands on the third link.
  void Downs(int count) {
    for (int i = 0; i < count; ++i) Extended(scan::kDown);
  }
  void Run() { viewer::View(context, main); }

  // Points to a record of the document list, so it has to be fetched again once the list is
  // cleared.
  collections::DocumentRecord* main = nullptr;
};

TEST_F(NavigationTest, AnchorOnALaterPageOpensALevelAndLeftReturns) {
  Keys("\r");
  Extended(scan::kLeft);
  Extended(scan::kLeft);
  Keys("\x1b");
  Run();
  const Snapshot& before = Shot(0);
  EXPECT_EQ(before.Line(24), "Anchor here");
  const Snapshot& anchor = Shot(1);
  EXPECT_EQ(PageFigure(anchor), "3/3");
  EXPECT_EQ(anchor.Line(3), "Main page three");
  EXPECT_EQ(anchor.Line(4), "The part");
  EXPECT_EQ(anchor.cursorColumn, 4);  // on the anchor
  EXPECT_EQ(anchor.cursorRow, 4);
  EXPECT_EQ(anchor.Line(24), "");  // an anchor has no message
  const Snapshot& back = Shot(2);
  // Whole rows and the cursor are compared, which proves that the lower level came back with its
  // page, selected link and message, not merely with the right document.
  EXPECT_EQ(back.rows, before.rows);
  EXPECT_EQ(back.cursorColumn, before.cursorColumn);
  EXPECT_EQ(back.cursorRow, before.cursorRow);
  EXPECT_EQ(Beeps(), 1);  // the second Left, in the first level
}

TEST_F(NavigationTest, AnchorOnTheSamePageKeepsTheLinkSelectedBelow) {
  // A link to an anchor of page 1 from page 1: the level below gets its link back.
  fake.WriteFile("SAME.HTM", "<p>");
  // SAME.HTM joins the list behind MAIN.HTM but is handed to View directly, so it is the first
  // level in this test.
  collections::DocumentRecord* same = Open("SAME.HTM");
  Keys("\r");
  Extended(scan::kLeft);
  Keys("\x1b");
  viewer::View(context, same);
  EXPECT_EQ(Shot(0).Line(24), "Anchor here");
  EXPECT_EQ(Shot(1).cursorColumn, 1);  // the anchor at the start of line 3
  EXPECT_EQ(Shot(1).cursorRow, 5);
  EXPECT_EQ(Shot(2).rows, Shot(0).rows);
  EXPECT_EQ(Shot(2).cursorColumn, Shot(0).cursorColumn);
  EXPECT_EQ(Shot(2).cursorRow, Shot(0).cursorRow);
}

// Enter adds OTHER.HTM on page 1 as one level and DEEP on page 2 as a second. The three Lefts
// therefore show page 1 of OTHER.HTM, then MAIN.HTM, and then beep.
TEST_F(NavigationTest, AnchorInAnotherDocumentAddsTwoLevels) {
  Downs(2);
  Keys("\r");
  for (int i = 0; i < 3; ++i) Extended(scan::kLeft);
  Keys("\x1b");
  Run();
  const Snapshot& before = Shot(2);
  EXPECT_EQ(before.Line(24), "Other document anchor");
  const Snapshot& deep = Shot(3);
  EXPECT_EQ(deep.Line(1).substr(0, 9), "OTHER.HTM");
  EXPECT_EQ(PageFigure(deep), "2/2");
  EXPECT_EQ(deep.Line(4), "Deep anchor");
  EXPECT_EQ(deep.cursorColumn, 5);
  EXPECT_EQ(deep.cursorRow, 4);
  const Snapshot& other = Shot(4);  // the document's own level, on its first page
  EXPECT_EQ(other.Line(1).substr(0, 9), "OTHER.HTM");
  EXPECT_EQ(PageFigure(other), "1/2");
  EXPECT_EQ(other.Line(24), "Other document");
  const Snapshot& back = Shot(5);
  EXPECT_EQ(back.rows, before.rows);
  EXPECT_EQ(back.cursorColumn, 28);
  EXPECT_EQ(back.cursorRow, 4);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(globals.viewerDepth, 0);
}

// F6 leaves both levels added by the link with one key: Shot(4) equals Shot(2), where Left would
// have to be pressed twice. The returnToTop flag must be down again when the viewer ends.
TEST_F(NavigationTest, F6FromTheAnchorOfAnotherDocumentReturnsToTheFirstLevel) {
  Downs(2);
  Keys("\r");
  Extended(kF6);
  Extended(scan::kLeft);  // the first level again: a beep
  Keys("\x1b");
  Run();
  EXPECT_EQ(PageFigure(Shot(3)), "2/2");  // OTHER.HTM at DEEP
  EXPECT_EQ(Shot(4).rows, Shot(2).rows);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(globals.returnToTop);
}

TEST_F(NavigationTest, MissingDocumentWithAnchorShowsS94AndLeavesNoAnchorBehind) {
  // Opened beforehand so that F8 has a document to step to after the failed link.
  collections::DocumentRecord* other = Open("OTHER.HTM");
  ASSERT_NE(other, nullptr);
  Downs(3);
  Keys("\r5");  // "5" is read by the link message waiting behind S94
  Extended(kF8);
  Extended(scan::kLeft);
  Extended(scan::kLeft);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(4).Line(24), "Missing MISSING.HTM#DEEP");
  EXPECT_EQ(Shot(4).Line(1).substr(0, 8), "MAIN.HTM");
  EXPECT_TRUE(globals.pendingAnchor.empty());
  const Snapshot& next = Shot(6);  // F8: OTHER.HTM on its first page, not at DEEP
  EXPECT_EQ(next.Line(1).substr(0, 9), "OTHER.HTM");
  EXPECT_EQ(PageFigure(next), "1/2");
  EXPECT_EQ(Shot(7).Line(1).substr(0, 8), "MAIN.HTM");
  EXPECT_EQ(Beeps(), 1);  // only the last Left: no level was added for the missing one
  EXPECT_EQ(documents.Size(), 2u);
}

TEST_F(NavigationTest, WebLinksJoinTheirLocalFileToTheListAndF8ShowsIt) {
  struct Case {
    const char* scheme;
    int downs;
  };
  for (const Case c : {Case{"HTTP", 4}, Case{"HTTPS", 10}}) {
    SCOPED_TRACE(c.scheme);
    // Both passes share one fixture, so snapshots, list and current directory are reset; old
    // snapshots would shift the Shot numbers of the second pass.
    screen.snapshots.clear();
    documents.Clear();
    files.ChangeDirectory(fake.DosRoot());  // LOCAL.HTM made WEB current
    main = Open("MAIN.HTM");
    Downs(c.downs);
    Keys("\r");
    Extended(kF8);
    Extended(scan::kLeft);
    Keys("\x1b");
    // A close request once held in the key state makes every later key read as Esc, so the key
    // state and the fake's request are both cleared before the viewer runs again.
    globals.keys = {};
    globals.messagePending = false;
    fake.closeRequest.requested = false;
    Run();
    const Snapshot& before = Shot(c.downs);
    const Snapshot& after = Shot(c.downs + 1);
    EXPECT_EQ(after.rows, before.rows);  // nothing shown
    ASSERT_EQ(documents.Size(), 2u);
    const collections::DocumentRecord* local = main->next;
    EXPECT_EQ(store.FetchString(local->fileName), "LOCAL.HTM");
    EXPECT_EQ(store.FetchString(local->directory), fake.DosRoot() + "\\WEB");
    const Snapshot& shown = Shot(c.downs + 2);
    EXPECT_EQ(shown.Line(1).substr(0, 9), "LOCAL.HTM");
    EXPECT_EQ(shown.Line(3), "Local copy of a web page");
    EXPECT_EQ(Shot(c.downs + 3).rows, before.rows);
    EXPECT_EQ(Beeps(), 0);
  }
}

// One link of MAIN.HTM, reached by paging down first and then moving down.
struct LinkCase {
  const char* name;
  int pageDowns;
  int downs;
  const char* message;  ///< line 24 once the link has been followed
};

class LinkMessageTest : public NavigationTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkMessageTest, FollowingShowsTheMessageAndStaysOnThePage) {
  const LinkCase& c = GetParam();
  for (int i = 0; i < c.pageDowns; ++i) Extended(scan::kPageDown);
  Downs(c.downs);
  Keys("\r5\x1b");
  Run();
  // Number of keys before Enter, hence also the shot taken just before it: the missing anchor has
  // 1 + 1 = 2, so its message is in Shot(3).
  const int enter = c.pageDowns + c.downs;
  const Snapshot& before = Shot(enter);
  const Snapshot& after = Shot(enter + 1);
  EXPECT_EQ(after.Line(24), c.message);
  // Row 24 is left out because the message replaces the link's own text there.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(after.rows[row], before.rows[row]) << row;
  // The cursor is compared one key later, once "5" has been read and the page is waiting for keys
  // again.
  EXPECT_EQ(Shot(enter + 2).cursorColumn, before.cursorColumn);
  EXPECT_EQ(Shot(enter + 2).cursorRow, before.cursorRow);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(documents.Size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkMessageTest,
    ::testing::Values(LinkCase{"mail does nothing", 0, 5, "Mail"},
                      LinkCase{"text file", 0, 6, "Not HTML"}, LinkCase{"ftp", 0, 7, "FTP"},
                      LinkCase{"missing document", 0, 8, "Missing GONE.HTM"},
                      LinkCase{"missing web page", 0, 9, "Missing NOT/THERE.HTM"},
                      LinkCase{"missing anchor", 1, 1, "No anchor"}),
    [](const ::testing::TestParamInfo<LinkCase>& param) {
      // GoogleTest accepts letters, digits and underscores in a parameter name, so "missing
      // anchor" becomes "missing_anchor".
      std::string name = param.param.name;
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

TEST_F(NavigationTest, EnterWithNothingSelectedBeeps) {
  fake.WriteFile("PLAIN.HTM", "<p>");
  Keys("\r\b\x1b");
  viewer::View(context, Open("PLAIN.HTM"));
  EXPECT_EQ(Beeps(), 2);
  // Three keys gave three snapshots.
  EXPECT_EQ(screen.snapshots.size(), 3u);
}

// The search runs from page 1 and passes over the current page, so the two Backspaces go from page
// 1 to page 2 and back. Home then selects the first link, whose target has no second page; that
// Backspace gives both a message and the single beep.
TEST_F(NavigationTest, BackspaceLooksFromPageOneForAnotherPageWithTheTarget) {
  Downs(1);  // OTHER.HTM on page 1
  Keys("\b\b");
  Extended(scan::kHome);
  Keys("\b5\x1b");
  Run();
  const Snapshot& second = Shot(2);
  EXPECT_EQ(PageFigure(second), "2/3");
  EXPECT_EQ(second.cursorColumn, 6);  // "Other again"
  EXPECT_EQ(second.cursorRow, 4);
  EXPECT_EQ(second.Line(24), "Other document");
  const Snapshot& first = Shot(3);  // from page 2 the first other page is page 1 again
  EXPECT_EQ(PageFigure(first), "1/3");
  EXPECT_EQ(first.cursorColumn, 17);
  EXPECT_EQ(first.cursorRow, 4);
  const Snapshot& alone = Shot(5);  // #PART stands on page 1 only
  EXPECT_EQ(alone.Line(24), "No other page");
  EXPECT_EQ(PageFigure(alone), "1/3");
  EXPECT_EQ(Shot(6).cursorColumn, 5);
  EXPECT_EQ(Shot(6).cursorRow, 4);
  EXPECT_EQ(Beeps(), 1);
}

// Stepping with F7 or F8 adds a level even when it leads to a document seen before. After F8 and
// F7 the levels are MAIN, OTHER, MAIN, so two Lefts succeed and the third beeps, which with the
// two list ends makes three beeps.
TEST_F(NavigationTest, F7AndF8StepThroughTheListAndBeepAtItsEnds) {
  ASSERT_NE(Open("OTHER.HTM"), nullptr);
  Extended(kF7);  // first document: a beep
  Extended(kF8);
  Extended(kF8);  // last document: a beep
  Extended(kF7);
  for (int i = 0; i < 3; ++i) Extended(scan::kLeft);
  Keys("\x1b");
  Run();
  const char* shown[] = {"MAIN.HTM", "MAIN.HTM",  "OTHER.HTM", "OTHER.HTM",
                         "MAIN.HTM", "OTHER.HTM", "MAIN.HTM",  "MAIN.HTM"};
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Shot(i).Line(1).substr(0, std::string(shown[i]).size()), shown[i]);
  }
  EXPECT_EQ(Beeps(), 3);
}

TEST_F(NavigationTest, F8FormatsADocumentOfAnotherDirectoryInThatDirectory) {
  ASSERT_NE(Open("WEB/LOCAL.HTM"), nullptr);
  // Opening LOCAL.HTM made WEB current; going back makes the viewer start outside that directory.
  files.ChangeDirectory(fake.DosRoot());
  Extended(kF8);
  Keys("\x1b");
  Run();
  EXPECT_EQ(formattedIn, (std::vector<std::string>{fake.DosRoot(), fake.DosRoot() + "\\WEB"}));
  EXPECT_EQ(Shot(1).Line(3), "Local copy of a web page");
}

// The typed name needs no extension: "web/local" finds LOCAL.HTM. A name that finds nothing is
// reported as it was typed and adds no record, so the list ends with two documents.
TEST_F(NavigationTest, F4OpensATypedNameFromTheDocumentsDirectory) {
  Extended(kF4);
  Keys("web/local\r");
  Extended(scan::kLeft);
  Extended(kF4);
  Keys("nothing\r5\x1b");
  Run();
  // The prompt first offers the document's directory, cut to 40 characters to match what the input
  // line shows.
  const std::string answer = support::Cut(fake.DosRoot() + "\\", 40);
  EXPECT_EQ(Shot(1).Line(24), "Open: " + answer);
  const std::size_t opened = 11;  // F4 and the ten keys of the answer
  EXPECT_EQ(Shot(opened).Line(1).substr(0, 9), "LOCAL.HTM");
  EXPECT_EQ(Shot(opened).Line(3), "Local copy of a web page");
  EXPECT_EQ(Shot(opened + 1).Line(1).substr(0, 8), "MAIN.HTM");
  // The last snapshot waits for Esc and the one before it for "5", while the message still stands.
  const Snapshot& missing = screen.snapshots[screen.snapshots.size() - 2];
  EXPECT_EQ(missing.Line(24), "Missing nothing");
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(documents.Size(), 2u);
}

TEST_F(NavigationTest, ShiftF9AppendsAnExternalTargetToTheNamedFile) {
  Downs(5);  // the mail link
  Extended(scan::kShiftF9);
  Keys("links.txt\r5");  // "5" is read by the link message waiting behind S73
  Downs(1);              // a text file: a beep
  Extended(scan::kShiftF9);
  Downs(1);  // the ftp link
  Extended(scan::kShiftF9);
  Keys("links.txt\r");
  Extended(scan::kShiftF9);
  Keys("\r\x1b");  // an empty answer writes nothing
  Run();
  // Each target is a line of its own ended by CR LF, and the second is added behind the first
  // instead of replacing the file.
  EXPECT_EQ(fake.ReadFile("links.txt"), "MAILTO:A@B.C\r\nFTP://HOST/F\r\n");
  EXPECT_EQ(Beeps(), 1);
}

// The link line holds the target upper-cased (LINK_CASE absent or UPPER) or as the document
// wrote it (KEEP); F9 shows and Shift-F9 writes it as it stands there, and the link is
// classified the same either way.
TEST_F(NavigationTest, LinkTargetsReachF9AndShiftF9AsTheirLinkLineHoldsThem) {
  struct Case {
    const char* written;
    const char* typeMessage;
    bool external;  // Shift-F9 writes it
  };
  const Case cases[] = {
      {"https://Example.org/Path/File.html", "Secure web", true},
      {"Http://Example.org/Path/File.html", "Web", true},
      {"mailto:Ann@Example.org", "Mail", true},
      {"ftp://Example.org/Pub/File.zip", "", true},
      {"Other.htm#Deep", "Other document anchor", false},
      {"Readme.txt", "Other file", false},
      {"Page.html", "Other document", false},
  };
  for (const config::LinkCase linkCase : {config::LinkCase::Upper, config::LinkCase::Keep}) {
    const bool keep = linkCase == config::LinkCase::Keep;
    settings.linkCase = linkCase;
    std::string written;
    for (const Case& c : cases) {
      const std::string target = keep ? c.written : support::UpperCase(c.written);
      SCOPED_TRACE(target);
      screen.snapshots.clear();
      globals.keys = {};
      globals.messagePending = false;
      fake.closeRequest.requested = false;
      collections::DocumentRecord& document = AddDocument(
          "CASES.HTM", CacheText({"{:PAGE:%D:} 1", "{:AR:" + target + "-1:}", "Go {:AR:1:}there"}));
      Extended(viewer::functionKey::kF9);
      Extended(scan::kShiftF8);  // read by the link message waiting behind S76, if any
      if (c.external) {
        Extended(scan::kShiftF9);
        Keys(keep ? "kept.txt\r" : "upper.txt\r");
        written += target + "\r\n";
      }
      Keys("\x1b");
      viewer::View(context, &document);
      EXPECT_EQ(Shot(0).Line(24), c.typeMessage);
      EXPECT_EQ(Shot(1).Line(24), "Target: " + target);
    }
    EXPECT_EQ(fake.ReadFile(keep ? "kept.txt" : "upper.txt"), written);
  }
  EXPECT_EQ(Beeps(), 0);
}

// Targets as written still find their documents and anchors, whatever the case.
TEST_F(NavigationTest, TargetsKeptAsWrittenFindDocumentsAndAnchorsInAnyCase) {
  settings.linkCase = config::LinkCase::Keep;
  collections::DocumentRecord* other = Open("OTHER.HTM#DEEP");  // as an upper-case link would
  ASSERT_NE(other, nullptr);
  collections::DocumentRecord& document = AddDocument(
      "KEPT.HTM", CacheText({"{:PAGE:%D:} 1", "{:AR:Other.htm#Deep-1:}", "{:AR:#Part-2:}",
                             "{:AR:http://Www.Host.com/Web/Local.htm-3:}", "{:AN:PART-1:}",
                             "Deep {:AR:1:}anchor, {:AN:1:}own {:AR:2:}part, web {:AR:3:}copy"}));
  Keys("\r");
  Extended(scan::kLeft);
  Extended(scan::kLeft);
  Extended(scan::kDown);
  Keys("\r");
  Extended(scan::kLeft);
  Extended(scan::kDown);
  Keys("\r\x1b");
  viewer::View(context, &document);
  const Snapshot& deep = Shot(1);  // OTHER.HTM found by its name in any case, at DEEP
  EXPECT_EQ(deep.Line(1).substr(0, 9), "OTHER.HTM");
  EXPECT_EQ(PageFigure(deep), "2/2");
  EXPECT_EQ(deep.cursorRow, 4);
  const Snapshot& part = Shot(5);  // "#Part" at the anchor PART
  EXPECT_EQ(part.Line(1).substr(0, 8), "KEPT.HTM");
  EXPECT_EQ(part.cursorColumn, 13);
  // The web link's local copy joined the list; "Other.htm#Deep" found the record of
  // "OTHER.HTM#DEEP" rather than making a second one.
  ASSERT_EQ(documents.Size(), 4u);  // MAIN.HTM, OTHER.HTM, KEPT.HTM, LOCAL.HTM
  EXPECT_EQ(store.FetchString(documents.Head()->next->next->next->fileName), "LOCAL.HTM");
  EXPECT_EQ(Beeps(), 0);
}

TEST(WebLinkPath, SchemeAndHostAreRemoved) {
  struct Case {
    const char* target;
    bool web;
    const char* path;
  };
  // The scheme is matched in capitals, so the lower-case address is no web link, just as the FTP
  // one is not.
  const Case cases[] = {
      {"HTTP://HOST/DIR/A.HTM", true, "DIR/A.HTM"},
      {"HTTPS://HOST/DIR/A.HTM", true, "DIR/A.HTM"},
      {"HTTP://HOST", true, "HOST"},
      {"HTTP://HOST/", true, ""},
      {"FTP://HOST/A.HTM", false, ""},
      {"http://host/a.htm", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string path;
    EXPECT_EQ(viewer::WebLinkPath(c.target, path), c.web);
    EXPECT_EQ(path, c.path);
  }
}

}  // namespace
}  // namespace viewer_test
