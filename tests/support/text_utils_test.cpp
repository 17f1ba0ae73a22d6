/*
 * Pins down the edge behaviour of the text helpers, mostly through tables whose rows hold the
 * input and the exact result. The loops put a row's input or name in a SCOPED_TRACE, so a failure
 * points at its row. Several conventions run through the expected values: positions count from 1
 * with 0 for no match, texts are limited to 255 characters, and padding, centring or aligning to a
 * width of 0 or above 255 gives an empty text. The tests share no state, so their order is free.
 */
#include "support/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace support {
namespace {

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(TextUtils, CharacterAndTextTests) {
  EXPECT_TRUE(IsLetter('A'));
  EXPECT_TRUE(IsLetter('z'));
  // The casts build codes above 127, which a signed char holds as negative numbers. 129 and 159
  // count as letters, while their neighbours 128 and 160 do not.
  EXPECT_TRUE(IsLetter(static_cast<char>(129)));
  EXPECT_TRUE(IsLetter(static_cast<char>(159)));
  EXPECT_FALSE(IsLetter(static_cast<char>(128)));
  EXPECT_FALSE(IsLetter(static_cast<char>(160)));
  EXPECT_FALSE(IsLetter('@'));
  EXPECT_FALSE(IsLetter('['));
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_FALSE(IsDigit('a'));

  EXPECT_TRUE(IsNumber("0123"));
  // An empty text is not a number, although it holds no character that is not a digit. A sign
  // disqualifies a text as well.
  EXPECT_FALSE(IsNumber(""));
  EXPECT_FALSE(IsNumber("12a"));
  EXPECT_FALSE(IsNumber("-1"));

  EXPECT_TRUE(AllSameChar("==="));
  EXPECT_TRUE(AllSameChar("x"));
  EXPECT_FALSE(AllSameChar(""));
  EXPECT_FALSE(AllSameChar("==-"));

  // The result is where the last match starts, counted from 1: "xabyab" holds "ab" at 2 and 5,
  // which gives 5. A pattern longer than the text gives 0.
  EXPECT_EQ(LastPos("ab", "xabyab"), 5);
  EXPECT_EQ(LastPos("ab", "ab"), 1);
  EXPECT_EQ(LastPos("abc", "ab"), 0);
  EXPECT_EQ(LastPos("\\", "C:\\A\\B"), 5);

  EXPECT_EQ(Min(-3, 2), -3);
  EXPECT_EQ(Max(-3, 2), 2);
  EXPECT_EQ(Max(-32768, 32767), 32767);
}

// When one text begins the other, the answer is false both ways round, as with "AB" and "ABC"; yet
// "A" comes before the empty text. This is therefore not the order of operator<, which would put
// the shorter text first.
TEST(TextUtils, ComesBefore) {
  struct Case {
    const char* a;
    const char* b;
    bool ignoreCase;
    bool expected;
  } const cases[] = {
      {"ABC", "ABD", false, true},  {"ABD", "ABC", false, false},
      {"AB", "ABC", false, false},  {"ABC", "AB", false, false},
      {"ABC", "ABC", false, false}, {"A", "", false, true},
      {"", "A", false, false},      {"", "", false, false},
      {"abc", "ABD", false, false},                               // "a" (97) is above "A" (65)
      {"abc", "ABD", true, true},   {"\x81", "z", false, false},  // compared as unsigned
      {"z", "\x81", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(ComesBefore(c.a, c.b, c.ignoreCase), c.expected);
  }
}

TEST(TextUtils, CaseTrimAndReplace) {
  // Case conversion changes a to z and A to Z here; these bytes come back as they went in, even
  // 0x81 (129), which IsLetter accepts.
  const std::string accented = "\x81\x84\x8e\x99\xe1";
  EXPECT_EQ(UpperCase("abz AZ 09 " + accented), "ABZ AZ 09 " + accented);
  EXPECT_EQ(LowerCase("ABZ az 09 " + accented), "abz az 09 " + accented);
  // Trimming stops at the first character that is not a blank, and a tab is not a blank: it stays,
  // together with the blanks on its inner side.
  EXPECT_EQ(TrimRight("  a b \t  "), "  a b \t");
  EXPECT_EQ(TrimLeft(" \t a "), "\t a ");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(TrimLeft(""), "");
  EXPECT_EQ(ReplaceChar("a/b/c", '/', '\\'), "a\\b\\c");
}

// A text that is too long is shortened differently by each helper. PadRight cuts the end;
// CentreText puts ".." on both sides, so 30 characters in 20 columns keep their first 16;
// RightAlign keeps the end, so 40 characters in 29 columns become ".." and the last 27. With an
// odd gap the extra blank goes to the right: "ab" in 5 columns has one blank before it and two
// after.
TEST(TextUtils, PadCentreAndAlign) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  const std::string path40 = "C:\\DOCS\\" + Repeat('p', 28) + "\\FILE";  // 8 + 28 + 5 = 41
  const std::string path = path40.substr(1);                             // 40 characters
  struct Case {
    const char* name;
    std::string result;
    std::string expected;
  } const cases[] = {
      {"pad to 0", PadRight("abc", 0), ""},
      {"pad to 300", PadRight("abc", 300), ""},
      {"pad to 256", PadRight("abc", 256), ""},
      {"pad cuts", PadRight("abcdef", 3), "abc"},
      {"pad fills", PadRight("abc", 5), "abc  "},
      {"pad to 255", PadRight("", 255), Repeat(' ', 255)},
      {"centre trims", CentreText("  Title  ", 11), "   Title   "},
      {"centre odd gap", CentreText("ab", 5), " ab  "},
      {"centre one gap", CentreText("abcd", 5), "abcd "},
      {"centre exact", CentreText("abc", 3), "abc"},
      {"centre too long", CentreText(thirty, 20), ".." + thirty.substr(0, 16) + ".."},
      {"centre to 0", CentreText("a", 0), ""},
      {"centre to 256", CentreText("a", 256), ""},
      {"centre into 3", CentreText("abcdef", 3), "..."},
      {"centre into 4", CentreText("abcdef", 4), "...."},
      {"align path", RightAlign(path, 29), ".." + path.substr(40 - 27)},
      {"align pads", RightAlign("ab", 5), "   ab"},
      {"align drops ..", RightAlign("..ab", 5), "   ab"},
      {"align drops blanks", RightAlign("   abcd", 5), " abcd"},
      {"align keeps fitting blanks", RightAlign("  ab", 6), "    ab"},
      {"align to 0", RightAlign("ab", 0), ""},
      {"align to 300", RightAlign("ab", 300), ""},
      {"align into 1", RightAlign("abc", 1), "."},
      {"align into 2", RightAlign("abc", 2), ".."},
  };
  // The helpers already ran while the table was being filled, so this loop does no more than
  // compare.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.expected);
  }
  // The "align path" row depends on this length: substr(40 - 27) is the last 27 characters only
  // for a path of 40.
  EXPECT_EQ(path.size(), 40u);
}

// Only the first occurrence is replaced. When neither the pattern nor its use as a match string
// finds a place, the value is appended after a blank, except that an empty text stays empty. An
// empty value leaves the placeholder standing.
TEST(TextUtils, ReplacePlaceholder) {
  struct Case {
    const char* text;
    const char* value;
    const char* pattern;
    const char* matchString;
    std::string expected;
  } const cases[] = {
      {"File %S1 missing", "A.HTM", "%S1", "%S", "File A.HTM missing"},
      {"File %s1 missing", "a.htm", "%S1", "%S", "File a.htm missing"},  // text searched upper
      {"File %S1 missing", "x", "%s1", "%S", "File %S1 missing x"},      // pattern not upper
      {"No place", "x", "%S1", "%S", "No place x"},
      {"%S1 and %S1", "x", "%S1", "%S", "x and %S1"},
      {"", "x", "%S1", "%S", ""},
      {"Keep %S2", "", "%S2", "%S", "Keep %S2"},
      {"Use MS here", "x", "", "MS", "Use x here"},  // empty pattern: the match string
      {"Nothing", "x", "", "", "Nothing x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplacePlaceholder(c.text, c.value, c.pattern, c.matchString), c.expected);
  }
  // 250 characters, the joining blank and the first four characters of the value make 255, where
  // the result is cut.
  const std::string result = ReplacePlaceholder(Repeat('a', 250), "bcdefghij", "%S1", "%S");
  EXPECT_EQ(result, Repeat('a', 250) + " bcde");
}

// Without a backslash both parts are empty, so "HXV.EXE" yields no name at all. Dots in the
// directory are left alone. The name loses four characters from a dot onwards, last dot first:
// "X.Y.EXE" becomes "X.Y" and then "X", and "X.HTML" keeps its "L".
TEST(TextUtils, PathParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* directory;
  } const cases[] = {
      {"C:\\HOME\\ANN\\HXV\\BUILD\\HXV", "HXV", "C:\\HOME\\ANN\\HXV\\BUILD\\"},
      {"C:\\DOS\\HXV.EXE", "HXV", "C:\\DOS\\"},
      {"C:\\A\\X.HTML", "XL", "C:\\A\\"},  // four characters go at each "."
      {"C:\\A\\X.Y.EXE", "X", "C:\\A\\"},
      {"C:\\A.B\\X", "X", "C:\\A.B\\"},
      {"HXV.EXE", "", ""},
      {"C:\\", "", "C:\\"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NameOfPath(c.path), c.name);
    EXPECT_EQ(DirectoryOfPath(c.path), c.directory);
  }
}

// Width 0 means as wide as needed. A number that does not fit gives a row of asterisks as long as
// the width, and the minus sign takes a column: -12 in 2 columns is "**". Zero fill goes in front
// of the sign, so -7 in 4 columns is "00-7".
TEST(TextUtils, FormatNumber) {
  struct Case {
    // The smallest value is written as -2147483647 - 1 in the table, because 2147483648 does not
    // fit a 32-bit int before the minus is applied.
    std::int32_t value;
    int width;
    bool blankFill;
    const char* expected;
  } const cases[] = {
      {123456, 5, true, "*****"},
      {7, 2, false, "07"},
      {7, 0, true, "7"},
      {7, 3, true, "  7"},
      {-7, 4, false, "00-7"},
      {-7, 4, true, "  -7"},
      {-12, 2, true, "**"},
      {0, 1, false, "0"},
      {-2147483647 - 1, 0, true, "-2147483648"},
      {1234567890, 9, true, "*********"},
      {1, 20, false, "0000000000000001"},  // at most 15 fill characters
      {12345678, 4, true, "****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(FormatNumber(c.value, c.width, c.blankFill), c.expected);
  }
  // The limit of 15 fill characters holds for blanks too: 15 blanks and 10 digits give 25
  // characters, not 1000.
  EXPECT_EQ(FormatNumber(1234567890, 1000, true), Repeat(' ', 15) + "1234567890");
}

// Code 0 signals failure, and the text left behind depends on the form: a failed "#X" code is kept
// whole, a failed decimal one loses its "#". The hexadecimal form takes upper case only. Values
// wrap at 16 bits, so 65601 - 65536 gives 65, and a code that wraps to 0, such as 65536, counts as
// failed.
TEST(TextUtils, ParseCharCode) {
  struct Case {
    const char* input;
    std::uint16_t code;
    const char* rest;
  } const cases[] = {
      {"#X41", 65, ""},
      {"#65", 65, ""},
      {"65", 65, ""},
      {"#x41", 0, "x41"},
      {"#X4G", 0, "#X4G"},
      {"amp", 0, "amp"},
      {"#XFFFF", 65535, ""},
      {"#X10041", 0x41, ""},  // 16 bits, wrapping
      {"#X10000", 0, "#X10000"},
      {"#X", 0, "#X"},
      {"#Xff", 0, "#Xff"},
      {"#0", 0, "0"},
      {"#", 0, ""},
      {"", 0, ""},
      {"#65536", 0, "65536"},
      {"65601", 65, ""},
      {"#6a", 0, "6a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // A copy is needed because the parser consumes its argument; what remains of it is checked as
    // well.
    std::string s = c.input;
    EXPECT_EQ(ParseCharCode(s), c.code);
    EXPECT_EQ(s, c.rest);
  }
}

}  // namespace
}  // namespace support
