#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <vector>

#include "doubles/fake_platform.h"
#include "platform/platform.h"

namespace platform {
namespace {

TEST(TerminalText, Utf8OrAsciiStandIns) {
  struct Case {
    std::string cp437;
    const char* utf8;
    const char* ascii;
  };
  const Case cases[] = {
      {"\xDA\xC4\xC2\xBF\n\xB3 \xBA\n\xC0\xCD\xCA\xD9", "┌─┬┐\n│ ║\n└═╩┘", "+-++\n| |\n+-++"},
      {"k\x94nnen Caf\x82 \x9A"
       "ber \xE1",
       "können Café Über ß", "konnen Cafe Uber s"},
      {"\xE0\xEC\xF8\xFA\xFD\xB1\xDB", "α∞°·²▒█", "a?o.2##"},
      {std::string("\x00\x07\x1A\x01", 4), " •→☺", " *>?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(TerminalText(c.cp437, true), c.utf8);
    EXPECT_EQ(TerminalText(c.cp437, false), c.ascii);
  }
}

// Text that reads the same in both forms is shown without asking the locale.
TEST(TerminalText, SameInEitherFormOnlyWhereBothFormsAgree) {
  const struct {
    std::string text;
    bool same;
  } cases[] = {
      {"Text written to C:\\TMP\\HXV.out\n", true},
      {" !~", true},
      {"", true},
      {"Caf\x82", false},
      {"\x7F", false},  // a glyph in code page 437, "?" in ASCII
      {"\x1F", false},
      {"\t", false},
      {std::string("\0", 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The answer is held against TerminalText itself: "same" must mean that both forms return the
    // text unchanged, and otherwise at least one must change it.
    EXPECT_EQ(SameInEitherForm(c.text), c.same);
    if (c.same) {
      EXPECT_EQ(TerminalText(c.text, true), c.text);
      EXPECT_EQ(TerminalText(c.text, false), c.text);
    } else {
      EXPECT_TRUE(TerminalText(c.text, true) != c.text || TerminalText(c.text, false) != c.text);
    }
  }
}

TEST(Utf8KeyBytes, TypedCharactersBecomeCodePage437Keys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::uint8_t> codes;
    std::string pending;
  };
  // A 0 announces a scan code, so the byte after it is passed on undecoded. In "\0\0\xC3\xA9" the
  // second 0 is that scan code, and the two bytes left become 0x82.
  const Case cases[] = {
      {"ASCII", "ab\r", {'a', 'b', '\r'}, ""},
      {"two-byte letters", "\xC3\xA9\xC3\xB6", {0x82, 0x94}, ""},
      {"scan code after 0 stays", std::string("\0\x85\0\x3B", 4), {0, 0x85, 0, 0x3B}, ""},
      {"0 after a scan code", std::string("\0\0\xC3\xA9", 4), {0, 0, 0x82}, ""},
      {"a code-page-437 byte that is no UTF-8", "\x82x", {0x82, 'x'}, ""},
      {"a broken sequence keeps the next byte", "\xC3(", {0xC3, '('}, ""},
      {"outside code page 437", "\xE4\xB8\xAD!", {'!'}, ""},
      {"box drawing", "\xE2\x94\x80", {0xC4}, ""},
      {"cut at the end", "a\xE2\x94", {'a'}, "\xE2\x94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Utf8KeyBytes keys;
    std::vector<std::uint8_t> codes;
    // Bytes arrive one at a time, as from a keyboard. Add may return nothing while a character is
    // unfinished, or two codes at once when a sequence breaks: \xC3 and then "(" gives both.
    for (const char b : c.bytes) {
      for (const char code : keys.Add(static_cast<unsigned char>(b))) {
        codes.push_back(static_cast<std::uint8_t>(code));
      }
    }
    EXPECT_EQ(codes, c.codes);
    // What is left of a cut sequence is handed out as raw bytes.
    EXPECT_EQ(keys.TakePending(), c.pending);
  }
}

TEST(FileConsole, KeysAndTheFinalScreenFollowTheTerminalsCharacterSet) {
  doubles::FakePlatform fake;
  doubles::FakeCloseRequest close;
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    fake.WriteFile("keys", "\xC3\xA9");
    auto console = MakeFileConsole(close, fake.Root() + "/keys", fake.Root() + "/out", utf8);
    ASSERT_NE(console, nullptr);
    // Without UTF-8 the first byte of the letter is a key of its own.
    EXPECT_EQ(console->ReadKeyCode(), utf8 ? 0x82 : 0xC3);
    console->Screen().Write("\xC9\xCD\xBB k\x94nnen");
    console->Finish(false);
    EXPECT_EQ(fake.ReadFile("out"), utf8 ? "╔═╗ können\n" : "+-+ konnen\n");
  }
}

}  // namespace
}  // namespace platform
