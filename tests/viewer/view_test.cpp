#include "viewer/view.h"

#include <gtest/gtest.h>

#include "formatter/formatter_fixture.h"
#include "platform/keyboard.h"
#include "support/text_utils.h"
#include "viewer/dialogs.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;
using viewer::functionKey::kF5;
using viewer::functionKey::kF6;
using viewer::functionKey::kF9;

// Also cuts a text that is longer than the width, since resize works both ways. The default is one
// full screen row, for comparing with rows, which keeps its trailing blanks.
std::string Pad(std::string text, std::size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

class ViewTest : public ViewerFixture {
 protected:
  ViewTest() {
    // The address is kept while more documents are added, so AddDocument must not move earlier
    // records.
    links = &AddDocument("LINKS.HTM", ReadFixture("three_pages.thm"));
    sparse = &AddDocument("SPARSE.HTM", ReadFixture("sparse_links.thm"), "Sparse");
  }
  void Run() { viewer::View(context, links); }
  /// A fresh run over a fresh record of the links document.
  void Reset() {
    // A run that ended with Esc leaves closeRequested set in here, and the next run must not start
    // with it.
    globals.keys = {};
    globals.viewerDepth = 0;
    globals.returnToTop = false;
    globals.cursorRoaming = false;
    globals.messagePending = false;
    fake.closeRequest.requested = false;
    while (screen.PendingKeys() > 0) screen.ReadKeyCode();
    // Comes after the leftover keys are read, so that a picture taken during that reading cannot
    // shift the Shot numbers of the next run.
    screen.snapshots.clear();
    depths.clear();
    // Only links is renewed. The record behind sparse keeps what an earlier round left in it, so a
    // test that needs it fresh adds its own.
    links = &AddDocument("LINKS.HTM", ReadFixture("three_pages.thm"));
  }
  /// F5 opens the next of these documents in a nested level.
  void NestWith(std::vector<collections::DocumentRecord*> order) {
    nested = std::move(order);
    // Notes the depth before and after the nested View, so the entries of inner levels stand
    // between those of outer ones: two nested documents give 1, 2, 2, 1.
    context.fileDialog = [this](viewer::ViewerContext& c, viewer::ViewerState&) {
      depths.push_back(globals.viewerDepth);
      collections::DocumentRecord* next = nested.empty() ? nullptr : nested.front();
      // Taken off the list before View is called, because an F5 inside that level runs this same
      // function and has to find the following document at the front.
      if (!nested.empty()) nested.erase(nested.begin());
      viewer::View(c, next);
      depths.push_back(globals.viewerDepth);
    };
  }

  collections::DocumentRecord* links = nullptr;
  collections::DocumentRecord* sparse = nullptr;
  std::vector<collections::DocumentRecord*> nested;
  std::vector<int> depths;
};

TEST_F(ViewTest, PageIsDrawnWithHeaderMessageKeyHelpAndColours) {
  Extended(scan::kEnd);
  Keys("\x1b");
  Run();
  const Snapshot& first = Shot(0);
  // The parts fill 30 + 20 + 18 + 11 = 79 columns, and the outer Pad adds the blank in column 80.
  EXPECT_EQ(first.rows[1], Pad(Pad("LINKS.HTM", 30) + "  HTML/XML viewer   " +
                               std::string(18, ' ') + "Version 1.0"));
  // The page figure starts after 70 columns; other tests cut it out with substr(70).
  EXPECT_EQ(first.rows[2], Pad(Pad("A title", 70) + "      1/3"));
  EXPECT_EQ(first.Line(3), "Heading of page one");
  EXPECT_EQ(first.Line(4), "Go to the part");
  EXPECT_EQ(first.Line(5), "");
  EXPECT_EQ(first.Line(24), "Anchor here");
  EXPECT_EQ(first.Line(25), "F1 Help  Tab Link  PgDn Page");
  EXPECT_EQ(first.cursorColumn, 6);  // the selected link's marker column, page line 2
  EXPECT_EQ(first.cursorRow, 4);

  const Snapshot& last = Shot(1);
  EXPECT_EQ(last.Line(2), Pad("A title", 70) + "      3/3");
  EXPECT_EQ(last.Line(3), "Red mid mail end");
  EXPECT_EQ(last.Line(4), "Last line");
  EXPECT_EQ(last.Line(5), "--End of document");
  EXPECT_EQ(last.Line(24), "Mail");
  // Yellow on blue up to the reset marker at the end of the line.
  EXPECT_EQ(screen.Attribute(1, 3), 0x1E);
  // "Red mid mail end" has 16 characters, so column 16 is the last coloured one and column 17 the
  // first after the reset.
  EXPECT_EQ(screen.Attribute(16, 3), 0x1E);
  EXPECT_EQ(screen.Attribute(17, 3), platform::kDefaultNormalAttribute);
  EXPECT_EQ(screen.Attribute(1, 4), platform::kDefaultNormalAttribute);
}

// A single colour name ({RED} gives red and "Q") is red on the normal background; a marker that
// begins with "Q" ends the colour and ignores its second letter.
TEST_F(ViewTest, ColourLetterBesideTheResetLetterStillApplies) {
  collections::DocumentRecord* colours =
      &AddDocument("COLOURS.HTM", "{:PAGE:%D:} 1\r\n\x10" "EQRed\x10" "QB plain\r\n");
  Keys("\x1b");
  viewer::View(context, colours);
  EXPECT_EQ(Shot(0).Line(3), "Red plain");
  EXPECT_EQ(screen.Attribute(1, 3), 0x04);
  EXPECT_EQ(screen.Attribute(3, 3), 0x04);
  // A marker's three bytes take no column: "Red" stands in columns 1 to 3, and column 4 is the
  // blank after the reset.
  EXPECT_EQ(screen.Attribute(4, 3), platform::kDefaultNormalAttribute);
}

TEST_F(ViewTest, DownAndUpStepThroughLinksAcrossPages) {
  for (int i = 0; i < 3; ++i) Extended(scan::kDown);
  Extended(scan::kUp);
  Keys("\x1b");
  Run();
  struct Step {
    const char* page;
    int column, row;  // screen position of the cursor
    const char* message;
  };
  // Entry 0 is the page as opened, before any key; entry i is the screen after i keys. The third
  // Down finds no further link, so entry 3 repeats entry 2 and gives the one beep.
  const Step steps[] = {
      {"1/3", 6, 4, "Anchor here"},     // #PART, first link of page 1
      {"2/3", 8, 3, "Other document"},  // carried over with its marker
      {"3/3", 8, 3, "Mail"},
      {"3/3", 8, 3, "Mail"},  // the last link of the last page: a beep
      {"2/3", 8, 3, "Other document"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Snapshot& shot = Shot(i);
    EXPECT_EQ(shot.Line(2).substr(70), std::string("      ") + steps[i].page);
    EXPECT_EQ(shot.cursorColumn, steps[i].column);
    EXPECT_EQ(shot.cursorRow, steps[i].row);
    EXPECT_EQ(shot.Line(24), steps[i].message);
  }
  EXPECT_EQ(Beeps(), 1);
}

// ">" and "<" go on like Tab and Shift-Tab: the pages hold no anchor to stop at.
TEST_F(ViewTest, TabShiftTabAndAnchorStepsRepeatOverPagesWithoutLinks) {
  for (const bool anchorKeys : {false, true}) {
    SCOPED_TRACE(anchorKeys ? "> <" : "Tab Shift-Tab");
    Reset();
    // Each round needs its own record, because the run before has left this document on a later
    // page.
    collections::DocumentRecord* fresh =
        &AddDocument("SPARSE.HTM", ReadFixture("sparse_links.thm"), "Sparse");
    if (anchorKeys) {
      Keys(">><");
    } else {
      Keys("\t\t");
      Extended(scan::kShiftTab);
    }
    Keys("\x1b");
    viewer::View(context, fresh);
    // Four keys, four pictures: a stop on page 3 would have used up a key and added one.
    ASSERT_EQ(screen.snapshots.size(), 4u);
    EXPECT_EQ(Shot(0).Line(3), "Page one, nothing to select");
    EXPECT_EQ(Shot(1).Line(3), "Page two link");
    EXPECT_EQ(Shot(2).Line(3), "Page four, nothing");  // page 3 passed without waiting
    EXPECT_EQ(Shot(2).cursorRow, 3 + 20);              // parked
    EXPECT_EQ(Shot(3).Line(3), "Page two link");
    EXPECT_EQ(Beeps(), 0);
  }
}

// The same key has two meanings here. The first Left is typed in the nested level and returns from
// it; the second is typed in the first level, where there is nothing to return to, and beeps.
TEST_F(ViewTest, LeftBeepsInTheFirstLevelAndReturnsFromANestedOne) {
  NestWith({sparse});
  Extended(scan::kDown);  // page 2, its carried link selected
  Extended(kF5);
  Extended(scan::kLeft);
  Extended(scan::kLeft);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(2).Line(1).substr(0, 10), "SPARSE.HTM");
  const Snapshot& back = Shot(3);
  // Comparing whole rows shows that page, header and link message are all back as they were before
  // F5.
  EXPECT_EQ(back.rows, Shot(1).rows);
  EXPECT_EQ(back.cursorColumn, 8);
  EXPECT_EQ(back.cursorRow, 3);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));
  EXPECT_EQ(globals.viewerDepth, 0);
}

// The dialog's entry fills 79 columns of line 24, a message only 78.
TEST_F(ViewTest, LineLeftByTheFileDialogIsWipedBeforeTheLinkMessage) {
  context.fileDialog = [](viewer::ViewerContext& c, viewer::ViewerState&) {
    viewer::UseMessageLine(c.console);
    c.console.GotoXY(1, 1);
    c.console.Write(std::string(79, 'e'));
    viewer::UseTextWindow(c.console);
  };
  Extended(kF5);
  Keys("\x1b");
  Run();
  // Compared as a full row, so that a single "e" left in column 79 would fail the test.
  EXPECT_EQ(Shot(1).rows[24], Pad("Anchor here"));
}

TEST_F(ViewTest, F6LeavesEveryLevelDownToTheFirst) {
  // The links record is open in the first and the third level at once, so the name in the header
  // does not tell the two apart. The recorded depths and the number of snapshots do.
  NestWith({sparse, links});
  Extended(kF6);  // first level: a beep
  Extended(kF5);
  Extended(kF5);
  Extended(kF6);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 2, 1}));
  ASSERT_EQ(screen.snapshots.size(), 5u);
  EXPECT_EQ(Shot(4).Line(1).substr(0, 9), "LINKS.HTM");
  EXPECT_FALSE(globals.returnToTop);
}

TEST_F(ViewTest, BackInTheFirstLevelCursorRoamingIsOff) {
  NestWith({sparse});
  Keys("+z");  // "z" is read by the link message that waits behind P07
  Extended(kF5);
  Extended(kF6);  // Left would move the roaming cursor
  Keys("\x1b");
  Run();
  ASSERT_EQ(screen.snapshots.size(), 5u);
  EXPECT_EQ(Shot(3).Line(1).substr(0, 10), "SPARSE.HTM");
  // Roaming is carried into the nested level; it goes off on the return to the first.
  EXPECT_EQ(Shot(3).Line(25), "Cursor roaming");
  EXPECT_EQ(Shot(4).Line(1).substr(0, 9), "LINKS.HTM");
  EXPECT_EQ(Shot(4).Line(25), "F1 Help  Tab Link  PgDn Page");
  EXPECT_FALSE(globals.cursorRoaming);
}

TEST_F(ViewTest, EscInANestedLevelAndTheCloseRequestEndEveryLevel) {
  struct Case {
    const char* name;
    bool escape;  // else the script ends: the window is closed
  };
  for (const Case c : {Case{"Esc", true}, Case{"close request", false}}) {
    SCOPED_TRACE(c.name);
    Reset();
    NestWith({sparse, links});
    Extended(kF5);
    Extended(kF5);
    // The "x" is there to stay unread: a level that still waited for a key after Esc would take
    // it, and no key would be pending at the end.
    if (c.escape)
      Keys(
          "\x1b"
          "x");
    Run();
    EXPECT_TRUE(globals.keys.closeRequested);
    // Holds for the closed window as well, so the end of the script looks to the levels like Esc.
    EXPECT_EQ(globals.keys.lastKey, platform::kEscape);
    EXPECT_EQ(globals.viewerDepth, 0);
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 2, 1}));
    // The script without Esc has only the two F5 keys. The read after them ends the run and leaves
    // no picture.
    EXPECT_EQ(screen.snapshots.size(), c.escape ? 3u : 2u);
    EXPECT_EQ(screen.PendingKeys(), c.escape ? 1u : 0u);
  }
}

TEST_F(ViewTest, QInANestedLevelEndsEveryLevelAsEscDoes) {
  for (const char* quit : {"q", "Q"}) {
    SCOPED_TRACE(quit);
    Reset();
    settings.saveBookmark = true;
    context.bookmarkFile = "HXV.PAG";
    NestWith({sparse});
    Extended(kF5);
    Keys(std::string(quit) + "x");
    Run();
    EXPECT_TRUE(globals.keys.closeRequested);
    EXPECT_EQ(globals.viewerDepth, 0);
    EXPECT_EQ(depths, (std::vector<int>{1, 1}));
    EXPECT_EQ(screen.PendingKeys(), 1u);  // the "x" after it is never read
    EXPECT_TRUE(sparse->bookmarkSaved);
    EXPECT_EQ(Beeps(), 0);
  }
}

TEST_F(ViewTest, HAndQuestionMarkShowTheHelpAsF1Does) {
  for (const char* key : {"h", "H", "?"}) {
    SCOPED_TRACE(key);
    Reset();
    Keys(key);
    Extended(scan::kPageDown);
    Keys("x\x1b");
    Run();
    EXPECT_EQ(Shot(1).Line(3), "  Help one A");
    EXPECT_EQ(Shot(2).Line(3), "  Help two A");  // PgDn alternates the pages as after F1
    EXPECT_EQ(Shot(3).Line(3), "Heading of page one");
    EXPECT_EQ(Beeps(), 0);
  }
  // While a block is marked, as F1: refused, then the second page.
  Reset();
  Keys("/hz\x1b");
  Run();
  EXPECT_EQ(Shot(2).Line(3), "  Help two A");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(ViewTest, CursorRoamingTurnsArrowsAndPagingIntoCursorMoves) {
  Keys("+z");  // "z" is read by the link message that waits behind P07
  Extended(scan::kDown);
  Extended(scan::kRight);
  Extended(scan::kPageDown);
  // Takes no extra key, unlike "+": the cursor is free by now and no link message waits, so the
  // following Down is read while "Roaming off" still stands.
  Keys("-");
  Extended(scan::kDown);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(1).Line(24), "Roaming on");
  EXPECT_EQ(Shot(2).Line(25), "Cursor roaming");
  EXPECT_EQ(Shot(3).cursorColumn, 6);  // Down moved the cursor one row
  EXPECT_EQ(Shot(3).cursorRow, 5);
  EXPECT_EQ(Shot(4).cursorColumn, 7);  // Right one column
  EXPECT_EQ(Shot(4).cursorRow, 5);
  EXPECT_EQ(Shot(5).Line(2).substr(70), "      2/3");
  EXPECT_EQ(Shot(5).cursorRow, 3);  // a page forward puts the free cursor on the first row
  EXPECT_EQ(Shot(6).Line(24), "Roaming off");
  EXPECT_EQ(Shot(6).Line(25), "Free cursor");
  EXPECT_EQ(Shot(7).Line(2).substr(70), "      3/3");  // Down steps to the next link again
  EXPECT_EQ(Shot(7).Line(24), "Mail");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ViewTest, DigitAndLetterKeysMoveTheFreeCursor) {
  struct Case {
    const char* keys;
    int column, row;  // screen position after the keys, from the link at 6, 4
    int lineWidth = 80;
  };
  // At the left edge the cursor goes on to the row above: in "77" the second "7" moves from row 4
  // to row 3, and in "7u" the "u" goes from column 1 of row 4 to the end of row 3. "JJ" ends on
  // row 22, the last text row.
  const Case cases[] = {
      {"u", 5, 4},         {"U", 5, 4},        {"uU", 4, 4},      {"4", 5, 4},
      {"o", 7, 4},         {"6", 7, 4},        {"k", 6, 5},       {"8", 6, 3},
      {"7", 1, 4},         {"77", 1, 3},       {"J", 80, 4},      {"JJ", 80, 22},
      {"7u", 80, 3},       {"5", 6, 4},        {"Ju", 80, 4},     {"J", 80, 4, 255},
      {"JJ", 80, 22, 255}, {"Ju", 80, 4, 255}, {"J7", 1, 4, 255}, {"7u", 80, 3, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " at width " + std::to_string(c.lineWidth));
    Reset();
    settings.lineWidth = c.lineWidth;
    Keys(c.keys);
    Keys("\x1b");
    Run();
    // The scripts differ in length, so the last picture is used: the one Esc was typed at, after
    // the keys of the case.
    const Snapshot& shot = screen.snapshots.back();
    EXPECT_EQ(shot.cursorColumn, c.column);
    EXPECT_EQ(shot.cursorRow, c.row);
  }
  // The screen shows at most column 80; the block position tells the column kept.
  for (const int width : {80, 255}) {
    SCOPED_TRACE(width);
    Reset();
    settings.lineWidth = width;
    Keys("J/\x1b");
    Run();
    // "J" goes one column past the line width, but not beyond 255: width 80 gives 81, width 255
    // gives 255 and not 256. That is why "Ju" at width 80 above shows column 80, being 81 less
    // one.
    const std::string end = std::to_string(std::min(width + 1, 255));
    EXPECT_EQ(Shot(2).Line(24), "Block 4-" + end + " 4-" + end);
  }
}

TEST_F(ViewTest, WhileMarkingPagingAndExtendedKeysAreRefused) {
  // Each refusal's S75 is followed by the block position, which waits for a key first.
  Keys("/");
  Extended(scan::kPageDown);
  // "z" and "w" only answer the waits behind the two refusals. The "3" between them is the tested
  // key, refused like PgDn.
  Keys("z3w");
  Extended(scan::kF1);
  // "x" leaves the help page and the second "/" ends the marking, so the PgDn after it must page
  // again.
  Keys("x/");
  Extended(scan::kPageDown);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(1).Line(24).substr(0, 5), "Block");
  EXPECT_EQ(Shot(2).Line(24), "Not while marking");  // PgDn
  EXPECT_EQ(Shot(2).Line(2).substr(70), "      1/3");
  EXPECT_EQ(Shot(4).Line(24), "Not while marking");  // "3"
  EXPECT_EQ(Shot(4).Line(2).substr(70), "      1/3");
  EXPECT_EQ(Shot(6).Line(3), "  Help two A");  // F1 shows the second help page
  // One beep each for PgDn, "3" and F1: the help page is shown, yet the key still counts as
  // refused.
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(Shot(9).Line(2).substr(70), "      2/3");  // not marking: PgDn pages again
}

TEST_F(ViewTest, F1AndPgDnAlternateTheHelpPages) {
  Extended(scan::kF1);
  Extended(scan::kPageDown);
  Extended(scan::kPageDown);
  Keys("x");  // leaves the help and is not acted on
  Keys("\x1b");
  Run();
  const Snapshot& one = Shot(1);
  EXPECT_EQ(one.Line(3), "  Help one A");
  EXPECT_EQ(one.Line(4), "  Help one B");
  EXPECT_EQ(one.Line(5), "  Help one end");
  EXPECT_EQ(one.Line(6), "Press a key");
  EXPECT_EQ(one.Line(24), "");
  EXPECT_EQ(Shot(2).Line(3), "  Help two A");
  EXPECT_EQ(Shot(2).Line(4), "  Help two end");
  // The second PgDn goes back to the first help page, and the document behind it does not move.
  EXPECT_EQ(Shot(3).rows, one.rows);
  EXPECT_EQ(Shot(4).Line(3), "Heading of page one");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ViewTest, InformationScreenShowsTheFigures) {
  // Labels for rows 6 to 13. They are a bare "." so that the checks below depend on the figures
  // and their columns, not on wording.
  for (const char* id : {"HSD", "HSE", "HSF", "HSG", "HSH", "HSI", "HSJ", "HSK"}) {
    AddMessage(tables.languages[0], id, ".");
  }
  Extended(scan::kShiftF1);
  Keys("\x1b");
  Run();
  const Snapshot& info = Shot(1);
  // Builds a full expected row: the label from column 1, a left figure from column 26 and a right
  // one from column 70. Without a left figure the label runs straight on to the blanks.
  auto row = [](std::string left, std::string atLeft, std::string atRight) {
    if (!atLeft.empty()) left = Pad(left, 25) + atLeft;
    return Pad(Pad(left, 69) + atRight);
  };
  EXPECT_EQ(info.rows[3], row("  Info", "", ""));
  EXPECT_EQ(info.rows[5], row("  Language   Blocks", "", "  512K"));
  // Read from the store after the run, as the number is not fixed. It matches only while nothing
  // changes the block count between drawing the screen and leaving the viewer.
  EXPECT_EQ(info.rows[6], row("  .", "", support::FormatNumber(store.BlocksInMemory(), 6, true)));
  EXPECT_EQ(info.rows[7], row("  .", "no", "   yes"));
  EXPECT_EQ(info.rows[8], row("  .", "closed", "     0"));
  EXPECT_EQ(info.rows[9], row("  .", "", "1"));   // levels
  EXPECT_EQ(info.rows[10], row("  .", "", "1"));  // page records
  EXPECT_EQ(info.rows[11], row("  .", "", "3"));  // link records of page 1
  EXPECT_EQ(info.rows[12], row("  .", "", ""));
  EXPECT_EQ(info.rows[13], row("  .", "", "0"));  // cache files made
  EXPECT_EQ(info.Line(14), "  Info end");
  EXPECT_EQ(info.Line(15), "Press a key");
}

TEST_F(ViewTest, ShiftF8CyclesTheLanguages) {
  const char* keyHelp[] = {"Keys one", "Keys two", "Keys three"};
  for (int l = 1; l <= 3; ++l) {
    for (const auto& [id, text] : TestMessages()) {
      AddMessage(tables.languages[l], id, id == "P01" ? keyHelp[l - 1] : text);
    }
  }
  tables.languageCount = 3;
  tables.currentLanguage = 1;
  // Three presses from language 1 give 2, 3 and 1 again. Index 0 is not part of the round.
  for (int i = 0; i < 3; ++i) Extended(scan::kShiftF8);
  Keys("\x1b");
  Run();
  const char* expected[] = {"Keys one", "Keys two", "Keys three", "Keys one"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shot(i).Line(25), expected[i]);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ViewTest, ShiftF8WithoutLanguagesDoesNothing) {
  Extended(scan::kShiftF8);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(1).rows, Shot(0).rows);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ViewTest, F9ShowsTheTargetAndOtherKeysBeep) {
  Extended(kF9);
  Keys("x");  // read by the link message that waits behind S76
  Extended(scan::kDelete);
  Keys("z");
  Extended(scan::kHome);
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(1).Line(24), "Target: PART");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(ViewTest, EqualsShowsThePageCommandMessage) {
  Keys("=x\x1b");  // "x" is read by the link message that waits behind S77
  Run();
  EXPECT_EQ(Shot(1).Line(24), "Page command");
  EXPECT_EQ(Shot(2).Line(24), "Anchor here");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ViewTest, DelInTheIndexPageDeletesTheLinkedFileOnYes) {
  for (const char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    Reset();
    fake.WriteFile("VICTIM.HTM", "<p>x</p>");
    // The number after the dash ties the target to its marker in the text, "{:AR:1:}". It is not
    // part of the file name, so the question and the deletion use VICTIM.HTM.
    auto& index =
        AddDocument("C:\\TMP\\$$$LFL$$.HTM",
                    CacheText({"{:PAGE:%D:} 1", "{:AR:VICTIM.HTM-1:}", "{:AR:1:}VICTIM"}));
    Extended(scan::kDelete);
    Keys(std::string(1, answer) + "\x1b");
    viewer::View(context, &index);
    EXPECT_EQ(Shot(1).Line(24), "Delete VICTIM.HTM (Yes/No)?");
    // The index page has its name field left blank in the header, the case in which HeaderName
    // returns an empty text.
    EXPECT_EQ(Shot(0).Line(1).substr(0, 30), std::string(30, ' '));
    EXPECT_EQ(files.FileExists("VICTIM.HTM"), answer == 'n');
    EXPECT_EQ(Beeps(), 0);
  }
}

TEST_F(ViewTest, DelBeepsInADocumentWhoseNameOnlyHoldsTheIndexPageName) {
  for (const char* name : {"C:\\TMP\\X$$$LFL$$.HTM", "$$$LFL$$.HTML"}) {
    SCOPED_TRACE(name);
    Reset();
    fake.WriteFile("VICTIM.HTM", "<p>x</p>");
    auto& document =
        AddDocument(name, CacheText({"{:PAGE:%D:} 1", "{:AR:VICTIM.HTM-1:}", "{:AR:1:}VICTIM"}));
    // Reset does not clear the beep count, so each round has to measure its own difference.
    const int beepsBefore = Beeps();
    Extended(scan::kDelete);
    Keys("y\x1b");
    viewer::View(context, &document);
    EXPECT_EQ(Beeps() - beepsBefore, 2);  // Del, and "y" as a key of the page
    // Still the link's message: no question was asked, which is why "y" reached the page as a key
    // of its own.
    EXPECT_EQ(Shot(1).Line(24), "Other document");
    EXPECT_TRUE(files.FileExists("VICTIM.HTM"));
  }
}

TEST_F(ViewTest, ShiftF9AsksForANameOnlyOnExternalLinks) {
  Extended(scan::kShiftF9);  // #PART: a beep
  Extended(scan::kEnd);
  Extended(scan::kShiftF9);  // the mail link
  Keys("a\r");
  // Read by the link message that waits behind "Not kept". It adds no beep, so the only one is
  // that of the first Shift-F9.
  Keys("x\x1b");
  Run();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Shot(3).Line(24), "Name:");
  EXPECT_EQ(Shot(4).Line(24), "Name: a");
  EXPECT_EQ(Shot(5).Line(24), "Not kept");
}

TEST_F(ViewTest, EndAndHomeFromAnyPage) {
  Extended(scan::kEnd);
  Extended(scan::kEnd);
  Extended(scan::kHome);
  // The blank pages forward, from page 1 to page 2.
  Keys(" ");
  Keys("\x1b");
  Run();
  EXPECT_EQ(Shot(1).Line(2).substr(70), "      3/3");
  EXPECT_EQ(Shot(2).Line(2).substr(70), "      3/3");  // End on the last page stays there
  EXPECT_EQ(Shot(3).Line(2).substr(70), "      1/3");
  EXPECT_EQ(Shot(4).Line(2).substr(70), "      2/3");
  EXPECT_EQ(globals.viewerDepth, 0);
}

TEST(ViewerHeader, NameIsShortenedToThirtyColumns) {
  struct Case {
    std::string fileName;
    std::string shown;
  };
  const Case cases[] = {
      {"SHORT.HTM", "SHORT.HTM"},
      {std::string(30, 'A'), std::string(30, 'A')},
      {std::string(15, 'A') + "\\" + std::string(19, 'B'), "..\\" + std::string(19, 'B')},
      {"C:\\DOCUMENTS\\A\\" + std::string(20, 'B'), "..\\A\\" + std::string(20, 'B')},
      {std::string(35, 'C'), ".." + std::string(28, 'C')},
      {"C:\\TMP\\$$$lfl$$.htm", ""},
      {"$$$LFL$$.HTM", ""},
      {"C:\\TMP\\X$$$LFL$$.HTM", "C:\\TMP\\X$$$LFL$$.HTM"},
      {"$$$LFL$$.HTML", "$$$LFL$$.HTML"},
      {std::string(50, 'D'), ".." + std::string(28, 'D')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(viewer::HeaderName(c.fileName), c.shown);
  }
  // The name field of a narrow screen.
  EXPECT_EQ(viewer::HeaderName("C:\\DOCS\\SUB\\PAGE.HTM", 12), "..\\PAGE.HTM");
  EXPECT_EQ(viewer::HeaderName("C:\\DOCS\\LONGNAME.HTM", 12), "..NGNAME.HTM");
}

TEST_F(ViewTest, MessageShownWhileAnotherIsPendingWaitsForAKey) {
  Keys("a");
  // Leaves "a" unread, since no message was pending. The next call finds this one pending and
  // reads "a" before it draws over it. This is the wait that the extra "x" and "z" keys answer in
  // the other tests.
  viewer::ShowMessage(context, "P07");
  EXPECT_EQ(Line(24), "Roaming on");
  EXPECT_EQ(screen.PendingKeys(), 1u);
  viewer::ShowMessage(context, "P08");
  EXPECT_EQ(screen.PendingKeys(), 0u);
  EXPECT_EQ(screen.snapshots.back().Line(24), "Roaming on");
  EXPECT_EQ(Line(24), "Roaming off");
  // An empty id wipes the line and leaves nothing pending, so a later message would not have to
  // wait.
  viewer::ShowMessage(context, "");
  EXPECT_EQ(Line(24), "");
  EXPECT_FALSE(globals.messagePending);
}

// HIGHLIGHT.HTM: page 1 holds a coloured link (to the anchor SPOT of page 2), two links side
// by side, a link wrapped to the next row and an uncoloured link at the start of a row; page 2
// one more link and the anchor.
class HighlightTest : public ViewerFixture {
 protected:
  HighlightTest() {
    document = &AddDocument("HIGHLIGHT.HTM", ReadFixture("highlight.thm"));
    AddMessage(tables.languages[0], "S80", "Search");
    AddMessage(tables.languages[0], "S86", "Line %S1: %S2");
    AddMessage(tables.languages[0], "S87", "Not found: %S1");
  }
  void Run() { viewer::View(context, document); }
  collections::DocumentRecord* document = nullptr;
};

TEST_F(HighlightTest, SelectedLinkIsReversedOnEveryRowItSpansWithTheCursorOnItsStart) {
  struct Shown {
    int row;
    const char* reversed;  // the row with only its reversed cells
    int markerColumn;      // where the cursor stands without LINK_HIGHLIGHT
    int textColumn;        // and with it: the link's first character
  };
  const Shown shown[] = {
      {3, "                 a link", 17, 18},
      {4, "              first", 14, 15},  // its neighbour in the same colours is not
      {4, "                    second", 20, 21},
      {5, "          link that goes", 10, 11},  // wrapped: row 6 too, see below
      {7, "plain", 1, 1},                       // no colours to tell its end: its first word
      {3, "          page two link", 10, 11},   // page 2
  };
  std::vector<Snapshot> without;
  for (const bool highlight : {false, true}) {
    SCOPED_TRACE(highlight ? "LINK_HIGHLIGHT=ON" : "absent");
    screen.snapshots.clear();
    globals.keys = {};
    globals.viewerDepth = 0;
    fake.closeRequest.requested = false;
    document = &AddDocument("HIGHLIGHT.HTM", ReadFixture("highlight.thm"));
    settings.linkHighlight = highlight;
    Keys("\t\t\t\t\t\x1b");
    Run();
    for (std::size_t i = 0; i < std::size(shown); ++i) {
      SCOPED_TRACE(i);
      const Snapshot& shot = Shot(i);
      for (int row = 1; row <= platform::kScreenRows; ++row) {
        std::string expected = highlight && row == shown[i].row ? shown[i].reversed : "";
        if (highlight && i == 3 && row == 6) expected = "  on here";
        EXPECT_EQ(shot.Reversed(row), expected) << "row " << row;
      }
      EXPECT_EQ(shot.cursorRow, shown[i].row);
      EXPECT_EQ(shot.cursorColumn, highlight ? shown[i].textColumn : shown[i].markerColumn);
      if (!highlight) {
        without.push_back(shot);
        continue;
      }
      // Reverse video of the link's own colours; the text itself is the same.
      const int column = shown[i].textColumn;
      EXPECT_EQ(shot.attributes[shown[i].row][column - 1] & ~platform::kReverseVideo,
                without[i].attributes[shown[i].row][column - 1]);
      EXPECT_EQ(shot.rows, without[i].rows);
    }
  }
  EXPECT_EQ(Shot(0).attributes[3][17], 0x09 | platform::kReverseVideo);  // light blue, reversed
}

TEST_F(HighlightTest, SearchHitIsReversedUntilTheNextKey) {
  settings.linkHighlight = true;
  Extended(viewer::functionKey::kF2);
  Keys("link\r");
  Keys("ab");  // rows 5 and 7 hold the text too: their messages each wait for a key
  Keys("=x\x1b");
  Run();
  const std::size_t waiting = 6;  // the message of the second hit waits
  EXPECT_EQ(Shot(waiting).Line(24), "Line 3: Plain words then a l");
  EXPECT_EQ(Shot(waiting).Reversed(3), "                   link");
  EXPECT_EQ(Shot(waiting).cursorColumn, 20);
  EXPECT_EQ(Shot(waiting).cursorRow, 3);
  const Snapshot& shown = Shot(8);  // the page after the last message
  EXPECT_EQ(shown.Line(24), "Line 7: plain link here");
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    EXPECT_EQ(shown.Reversed(row), row == 3 ? "                   link" : "") << row;
  }
  EXPECT_EQ(shown.cursorColumn, 20);
  EXPECT_EQ(shown.cursorRow, 3);
  // "=" keeps the free cursor: the next drawing shows neither the hit nor a link reversed.
  EXPECT_EQ(Shot(9).Line(24), "Page command");
  for (int row = 1; row <= platform::kScreenRows; ++row) EXPECT_EQ(Shot(9).Reversed(row), "");
}

TEST_F(HighlightTest, ClickSelectsALinkAndAClickOnTheSelectedLinkFollowsIt) {
  settings.linkHighlight = true;
  settings.mouse = true;
  screen.PushClick(23, 4);  // on "second"
  screen.PushClick(5, 12);  // on no link: nothing
  screen.PushClick(40, 3);  // beside "a link", on " and more": nothing
  screen.PushClick(5, 6);   // "on here", the second row of the wrapped link
  screen.PushClick(20, 3);  // "a link": selected
  screen.PushClick(18, 3);  // and followed, to SPOT on page 2
  Keys("\x1b");
  Run();
  EXPECT_TRUE(screen.mouseEnabled);
  EXPECT_EQ(Shot(1).Reversed(4), "                    second");
  EXPECT_EQ(Shot(1).cursorColumn, 21);
  EXPECT_EQ(Shot(2).rows, Shot(1).rows);
  EXPECT_EQ(Shot(2).attributes, Shot(1).attributes);
  EXPECT_EQ(Shot(3).attributes, Shot(1).attributes);
  EXPECT_EQ(Shot(4).Reversed(5), "          link that goes");
  EXPECT_EQ(Shot(5).Reversed(3), "                 a link");
  const Snapshot& spot = Shot(6);
  EXPECT_EQ(spot.Line(2).substr(70), "      2/3");
  EXPECT_EQ(spot.Line(4), "The spot");
  EXPECT_EQ(globals.viewerDepth, 0);
  EXPECT_EQ(Beeps(), 0);
}

// The shipped configuration's formatter, to make the cache file of a document in text.
struct ShippedFormatter : formatter::testing::FormatterTest {
  using FormatterTest::settings;
  void TestBody() override {}
  std::string Cache(std::string_view html, bool viewer) {
    LoadShippedIni();
    settings.useColors = settings.generateToc = false;
    return Format(html, viewer);
  }
};

// A named place between blocks is no line of its own: the page shows the one empty line
// that the batch text has, and the place is on the line of the text after it.
TEST_F(ViewTest, PlaceBetweenBlocksTakesNoLine) {
  const std::string html =
      "<html><body><p>First.</p><span id=\"x1\"></span><p>Next.</p><p>Last.</p></body></html>";
  ShippedFormatter formatter;
  const std::string batch = formatter.Cache(html, false);
  ASSERT_EQ(batch, "First.\r\n\r\nNext.\r\n\r\nLast.\r\n\r\n");
  collections::DocumentRecord& place = AddDocument("PLACE.HTM", formatter.Cache(html, true));
  place.pageCount = 1;
  settings.newPageString = formatter.settings.newPageString;
  Keys("\x1b");
  viewer::View(context, &place);
  const Snapshot& shot = Shot(0);
  const char* rows[] = {"First.", "", "Next.", "", "Last.", "", "--End of document"};
  for (int row = 3; row < 10; ++row) EXPECT_EQ(shot.Line(row), rows[row - 3]) << "row " << row;
}

}  // namespace
}  // namespace viewer_test
