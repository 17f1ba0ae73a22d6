/*
 * Tests the line editor and the two questions built around typed input: a prompt for text and a
 * yes/no question. Each test queues its keys first and then calls the function, which reads them
 * until one of them ends the input. The outcome is checked on four sides: the returned value, the
 * tones played, the keys left unread and the screen as it stood when a key was read.
 */
#include "viewer/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/keyboard.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

namespace scan = platform::scan;
using viewer::functionKey::kF9;

/// A key of a script: a character, or an extended key's scan code.
struct Key {
  std::uint8_t code;
  // Defaults to false so that a plain character can be written as {'n'} in a key script.
  bool extended = false;
};
Key Ext(std::uint8_t scanCode) { return {scanCode, true}; }

class DialogsTest : public ViewerFixture {
 protected:
  // Queues the keys without running anything; the function under test takes them from the queue
  // when it is called afterwards.
  void Script(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
      if (key.extended) {
        Extended(key.code);
      } else {
        Keys(std::string(1, static_cast<char>(key.code)));
      }
    }
  }
  std::vector<Key> Typed(std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back({static_cast<std::uint8_t>(c)});
    return keys;
  }
  int Clicks() const {
    // Tone 100 is the click of insert mode. It is counted apart from the beeps for refused keys.
    return static_cast<int>(std::count(fake.sound.tones.begin(), fake.sound.tones.end(), 100));
  }
  // Taken from the fixture's context, which the base class has completely built by the time this
  // member is initialised.
  viewer::DialogContext dialogs = context.Dialogs();
};

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The editor starts in overwrite mode with the cursor behind the default text. A character typed
// first replaces the whole default, while a movement key first keeps it for editing. In the
// "insert in the middle" row two Lefts move from behind "ace" to the "c", where "b" is inserted. A
// refused key beeps and changes nothing, and trailing blanks are removed from the result.
TEST_F(DialogsTest, EditLineKeys) {
  const Key enter{platform::kEnter}, esc{platform::kEscape}, backspace{platform::kBackspace};
  struct Case {
    const char* name;
    const char* initial;
    std::size_t maxLength;
    std::vector<Key> keys;
    const char* result;
    int beeps;
  };
  const Case cases[] = {
      {"first key replaces the default", "old", 40, {{'n'}, enter}, "n", 0},
      {"Right first, then typing appends", "old", 40, {Ext(scan::kRight), {'x'}, enter}, "oldx", 0},
      {"Esc gives the default unchanged", "old", 40, {{'n'}, {'e'}, esc}, "old", 0},
      {"trailing blanks are removed", "", 40, {{'a'}, {'b'}, {' '}, {' '}, enter}, "ab", 0},
      {"overwrite inside a full field", "abcde", 5, {Ext(scan::kHome), {'x'}, enter}, "xbcde", 0},
      {"insert refused at the maximum length",
       "abcde",
       5,
       {Ext(scan::kInsert), Ext(scan::kHome), {'x'}, enter},
       "abcde",
       1},
      {"insert in the middle",
       "ace",
       40,
       {Ext(scan::kInsert), Ext(scan::kLeft), Ext(scan::kLeft), {'b'}, enter},
       "abce",
       0},
      {"typing past the maximum is refused", "", 2, {{'a'}, {'b'}, {'c'}, enter}, "ab", 1},
      {"Backspace at the start beeps",
       "ab",
       40,
       {Ext(scan::kHome), backspace, Ext(scan::kEnd), backspace, enter},
       "a",
       1},
      {"Del at the end beeps, inside removes",
       "abc",
       40,
       {Ext(scan::kDelete), Ext(scan::kHome), Ext(scan::kDelete), enter},
       "bc",
       1},
      {"Ctrl-End removes the rest",
       "abcdef",
       40,
       {Ext(scan::kHome), Ext(scan::kRight), Ext(scan::kCtrlEnd), {'z'}, enter},
       "az",
       0},
      {"F9 shows the initial text again",
       "abc",
       40,
       {Ext(scan::kRight), {'x'}, Ext(kF9), {'y'}, enter},
       "abcy",
       0},
      {"Up ends like Enter", "abc", 40, {Ext(scan::kEnd), {'d'}, Ext(scan::kUp)}, "abcd", 0},
      {"initial text with trailing blanks", "ab  ", 40, {Ext(scan::kEnd), {'c'}, enter}, "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, because the beeps are counted from this list.
    fake.sound.tones.clear();
    console.SetWindow(1, 24, 80, 24);
    // The editor works from the current cursor position, so every row has to start at the same
    // place in the one-line window.
    console.GotoXY(1, 1);
    Script(c.keys);
    EXPECT_EQ(viewer::EditLine(dialogs, c.initial, c.maxLength, false), c.result);
    EXPECT_EQ(Beeps(), c.beeps);
    // Nothing left over means that the last key of the script, and not an earlier one, ended the
    // editor.
    EXPECT_EQ(screen.PendingKeys(), 0u);
  }
}

// Tab arrives as a plain character but is reported like the extended key Right: last key 0 and the
// scan code of the arrow. Shift-Tab is reported as Left in the same way, so code that checks these
// two fields sees no difference from the arrows.
TEST_F(DialogsTest, TabAndShiftTabEndTheEditorAsRightAndLeft) {
  struct Case {
    Key key;
    std::uint8_t reported;
  };
  for (const Case& c :
       {Case{{platform::kTab}, scan::kRight}, Case{Ext(scan::kShiftTab), scan::kLeft}}) {
    Script({{'a'}, c.key});
    EXPECT_EQ(viewer::EditLine(dialogs, "", 40, false), "a");
    EXPECT_EQ(globals.keys.lastKey, 0);
    EXPECT_EQ(globals.keys.lastScanCode, c.reported);
  }
}

TEST_F(DialogsTest, InsertModeClicksOnEveryKey) {
  Script({Ext(scan::kInsert), {'a'}, {'b'}, {platform::kEnter}});
  EXPECT_EQ(viewer::EditLine(dialogs, "", 40, false), "ab");
  // Four keys are read but three clicks are heard, so one of the four is silent.
  EXPECT_EQ(Clicks(), 3);
}

// With automatic exit the third character ends the input without Enter. The "d" stays in the queue
// for whoever reads next.
TEST_F(DialogsTest, AutoExitEndsAtTheMaximumLength) {
  Script(Typed("abcd"));
  EXPECT_EQ(viewer::EditLine(dialogs, "", 3, true), "abc");
  EXPECT_EQ(screen.PendingKeys(), 1u);
}

TEST_F(DialogsTest, PromptAsksOnTheMessageLine) {
  Script(Typed("xy") + std::vector<Key>{{platform::kEnter}});
  // The window ends at row 23 and the prompt goes to row 24 below it. The checks at the end make
  // sure that the window is restored and the line cleared.
  console.SetWindow(1, 3, 80, 23);
  EXPECT_EQ(viewer::Prompt(dialogs, "S71", "old"), "xy");
  const Snapshot& asking = screen.snapshots.at(0);
  EXPECT_EQ(asking.Line(24), "Name: old");
  // "Name: old" fills nine columns, so column 10 is just behind the default text.
  EXPECT_EQ(asking.cursorColumn, 10);
  EXPECT_EQ(asking.cursorRow, 24);
  // Snapshot 1 is taken at the second key, when "x" has already replaced the default.
  EXPECT_EQ(screen.snapshots.at(1).Line(24), "Name: x");
  EXPECT_EQ(Line(24), "");
  EXPECT_EQ(screen.screen.WindowTop(), 3);
  EXPECT_EQ(screen.screen.WindowBottom(), 23);
}

// Both letters work in either case and Esc means no. Other keys beep and the question stays open:
// F1 and "q" give the two beeps in the last row.
TEST_F(DialogsTest, AskYesNoTakesTheFirstLettersOfTheWords) {
  struct Case {
    std::vector<Key> keys;
    bool answer;
    int beeps;
  };
  const Case cases[] = {
      {{{'y'}}, true, 0},
      {{{'Y'}}, true, 0},
      {{{'n'}}, false, 0},
      {{{'N'}}, false, 0},
      {{{platform::kEscape}}, false, 0},
      {{Ext(scan::kF1), {'q'}, {'y'}}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    fake.sound.tones.clear();
    // Cleared so that at(0) below is the question of this row and not of the first one.
    screen.snapshots.clear();
    Script(c.keys);
    EXPECT_EQ(viewer::AskYesNo(dialogs, "Q01", "file"), c.answer);
    EXPECT_EQ(screen.snapshots.at(0).Line(24), "Question file (Yes/No)?");
    EXPECT_EQ(Beeps(), c.beeps);
    EXPECT_EQ(screen.PendingKeys(), 0u);
    EXPECT_EQ(Line(24), "");
  }
}

}  // namespace
}  // namespace viewer_test
