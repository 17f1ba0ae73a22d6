/*
 * Drives the line splitter, the number conversion and whole reads of small INI texts, then checks
 * the settings, tables and fatal texts they leave. The table-driven read tests build a new
 * ConfigFixture for each case, because a read adds to the state and a case would otherwise see the
 * values of the one before. Read writes the text to t.ini and reads it; ReadFails does the same
 * and returns the fatal text when the runtime's stop throws. Tests that check an echoed error put
 * ErrorMessages() in front of the entries under test, so the message is already loaded when the
 * error arises.
 */
#include "config/configuration_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/config_fixture.h"

namespace {

using config::EntryKind;
using config_test::ConfigFixture;
using config_test::ErrorMessages;

// The line is split at its first =, so "KEY=a=b" keeps the second one in the value. A value of
// digits alone is a Number; a sign, as in "+100", makes it Text. Keys come back in upper case,
// values keep their case. A line that begins with = is no entry, while " =1", with a blank before
// the sign, is one with an empty key.
TEST(ConfigSplitKeyValue, KindsKeysAndValues) {
  struct Case {
    const char* line;
    // For None the expected key and value are both empty, so nothing of a rejected line leaks out.
    EntryKind kind;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"LINE_WIDTH = 100", EntryKind::Number, "LINE_WIDTH", "100"},
      {"line_width=+100", EntryKind::Text, "LINE_WIDTH", "+100"},
      {"  Log  =  a b.Log  ", EntryKind::Text, "LOG", "a b.Log"},
      {"KEY=", EntryKind::Text, "KEY", ""},
      {"KEY=a=b", EntryKind::Text, "KEY", "a=b"},
      {"KEY=007", EntryKind::Number, "KEY", "007"},
      // Only the blank is stripped: a tab stays and makes the value text.
      {"KEY=\t12", EntryKind::Text, "KEY", "\t12"},
      {"\tKEY=1", EntryKind::Number, "\tKEY", "1"},
      {" =1", EntryKind::Number, "", "1"},
      {"=value", EntryKind::None, "", ""},
      {"no equals sign", EntryKind::None, "", ""},
      {"", EntryKind::None, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const config::KeyValue entry = config::SplitKeyValue(c.line);
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(entry.key, c.key);
    EXPECT_EQ(entry.value, c.value);
  }
}

// The last value has twenty digits and exceeds even an unsigned 64-bit integer, so the limit has
// to act while the digits are gathered; clamping a finished sum would come too late.
TEST(ConfigNumberValue, SaturatesAtTheSixteenBitLimit) {
  EXPECT_EQ(config::NumberValue("0"), 0);
  EXPECT_EQ(config::NumberValue("00042"), 42);
  EXPECT_EQ(config::NumberValue("32767"), 32767);
  EXPECT_EQ(config::NumberValue("32768"), 32767);
  EXPECT_EQ(config::NumberValue("99999999999999999999"), 32767);
}

// One entry is read over the default settings in each case. Text settings arrive in upper case.
// For the on/off keys tried with YES, that word does not switch them on. LINK_CASE=LOWER leaves
// Upper in place, as a value outside its list changes nothing there.
TEST(ConfigSettings, EveryKeyReachesItsSetting) {
  using config::Settings;
  struct Case {
    const char* line;
    // A predicate instead of an expected value lets one table cover strings, numbers and
    // enumerations, and lets a case check two fields at once, such as the line width and the
    // column width derived from it.
    std::function<bool(const Settings&)> check;
  };
  // The column width is 640 pixels divided by the line width with the remainder dropped: 640 / 100
  // gives 6 and 640 / 255 gives 2. The line width is limited to 1 through 255 beforehand, so the
  // divisor is never 0. SCREEN_LINES is held between 1 and 20 in the same way.
  const Case cases[] = {
      {"TEMP_DIRECTORY=c:\\tmp",
       [](const Settings& s) { return s.temporaryDirectory.str() == "C:\\TMP"; }},
      {"LOG=run.log", [](const Settings& s) { return s.log.str() == "RUN.LOG"; }},
      {"NEW_PAGE_STRING={:p:%d:}",
       [](const Settings& s) { return s.newPageString.str() == "{:P:%D:}"; }},
      {"MATCH_STRING=%s", [](const Settings& s) { return s.matchString.str() == "%S"; }},
      {"ADOBE_CONVERSION=on",
       [](const Settings& s) { return s.adobeConversion == config::AdobeMode::On; }},
      {"ADOBE_CONVERSION=Auto",
       [](const Settings& s) { return s.adobeConversion == config::AdobeMode::Auto; }},
      {"ADOBE_AUTO_match=Acrobat",
       [](const Settings& s) { return s.adobeAutoMatch.str() == "ACROBAT"; }},
      {"USE_COLORS=on", [](const Settings& s) { return s.useColors; }},
      {"USE_COLORS=YES", [](const Settings& s) { return !s.useColors; }},
      {"GENERATE_TOC=ON", [](const Settings& s) { return s.generateToc; }},
      {"TOC_ENTRY_ON_NEW_SCREEN=ON", [](const Settings& s) { return s.tocEntryOnNewScreen; }},
      {"CACHE_FILES=ON", [](const Settings& s) { return s.cacheFiles; }},
      {"SAVE_BOOKMARK=ON", [](const Settings& s) { return s.saveBookmark; }},
      {"CURSOR_ROAMING=ON", [](const Settings& s) { return s.cursorRoaming; }},
      {"TABLE_MODE=alternate",
       [](const Settings& s) { return s.tableMode == config::TableMode::Alternate; }},
      {"TABLE_FRAME=EMPTY_LINE",
       [](const Settings& s) { return s.tableFrame == config::FrameMode::EmptyLine; }},
      {"TABLE_RULE_COLUMN=HTML",
       [](const Settings& s) { return s.tableRuleColumn == config::FrameMode::Html; }},
      {"TABLE_RULE_ROW=always",
       [](const Settings& s) { return s.tableRuleRow == config::FrameMode::Always; }},
      {"LINK_HIGHLIGHT=on", [](const Settings& s) { return s.linkHighlight; }},
      {"LINK_CASE=keep", [](const Settings& s) { return s.linkCase == config::LinkCase::Keep; }},
      {"LINK_CASE=LOWER", [](const Settings& s) { return s.linkCase == config::LinkCase::Upper; }},
      {"MOUSE=ON", [](const Settings& s) { return s.mouse; }},
      {"MOUSE=YES", [](const Settings& s) { return !s.mouse; }},
      {"LENIENT_HTML=on", [](const Settings& s) { return s.lenientHtml; }},
      {"FIT_TERMINAL=ON", [](const Settings& s) { return s.fitTerminal; }},
      {"FIT_TERMINAL=OFF", [](const Settings& s) { return !s.fitTerminal; }},
      {"INDENT=4", [](const Settings& s) { return s.indent == 4; }},
      {"TAB_SIZE=4", [](const Settings& s) { return s.tabSize == 4; }},
      {"LINE_WIDTH = 100",
       [](const Settings& s) { return s.lineWidth == 100 && s.pixelsPerColumn == 6; }},
      {"BOOKMARK_ENTRIES=0", [](const Settings& s) { return s.bookmarkEntries == 0; }},
      {"LINE_BREAK=50", [](const Settings& s) { return s.lineBreak == 50; }},
      {"SCREEN_LINES=12", [](const Settings& s) { return s.screenLines == 12; }},
      {"SCREEN_LINES=25", [](const Settings& s) { return s.screenLines == 20; }},
      // Out-of-range values that would divide by zero or hang get the nearest usable value.
      {"SCREEN_LINES=0", [](const Settings& s) { return s.screenLines == 1; }},
      {"TAB_SIZE=0", [](const Settings& s) { return s.tabSize == 1; }},
      {"LINE_WIDTH=0",
       [](const Settings& s) { return s.lineWidth == 1 && s.pixelsPerColumn == 640; }},
      {"LINE_WIDTH=1000",
       [](const Settings& s) { return s.lineWidth == 255 && s.pixelsPerColumn == 2; }},
      {"INDENT=70000", [](const Settings& s) { return s.indent == 32767; }},
      // The pixel width never outlasts the read.
      {"SCREEN_WIDTH_IN_PIXELS=1024",
       [](const Settings& s) { return s.screenWidthInPixels == 640; }},
      // Out of their lists: enumerations stay, ADOBE_CONVERSION falls back to off.
      {"TABLE_MODE=WIDE",
       [](const Settings& s) { return s.tableMode == config::TableMode::Standard; }},
      {"TABLE_FRAME=SOMETIMES",
       [](const Settings& s) { return s.tableFrame == config::FrameMode::Never; }},
      {"ADOBE_CONVERSION=MAYBE",
       [](const Settings& s) { return s.adobeConversion == config::AdobeMode::Off; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ConfigFixture f;
    // With On set beforehand, the Off expected for MAYBE can only come from the read itself, not
    // from a starting value that was left alone.
    if (std::string_view(c.line).starts_with("ADOBE_CONVERSION=MAYBE")) {
      f.settings.adobeConversion = config::AdobeMode::On;
    }
    f.Read(std::string("[HXV-SETUP]\n") + c.line + "\n");
    EXPECT_TRUE(c.check(f.settings));
  }
}

// An [ELEMENT] section lies between the two setup sections, so the second header has to reopen the
// settings without resetting what the first one gave.
TEST(ConfigSettings, LaterValueWinsAndSectionMayBeSplit) {
  ConfigFixture f;
  f.Read(
      "[HXV-SETUP]\nINDENT=3\n[ELEMENT]\nELEMENT=P\n[HXV-SETUP]\nINDENT=5\nLINE_WIDTH=64\n"
      "LINE_WIDTH=40\n");
  EXPECT_EQ(f.settings.indent, 5);
  EXPECT_EQ(f.settings.lineWidth, 40);
  // 640 / 40 = 16. The earlier LINE_WIDTH=64 would have given 10, so the column width must follow
  // the last line width read.
  EXPECT_EQ(f.settings.pixelsPerColumn, 16);
}

// The kind of the value picks the error: a key not accepted with a number ends in C13, one not
// accepted with text in C14. INDENT is therefore unknown as text and LOG unknown as a number,
// although both exist. A semicolon after blanks does not start a comment, so ";NOTE" is treated as
// a key.
TEST(ConfigSettings, UnknownKeysAndWrongKindsStop) {
  struct Case {
    const char* entry;
    // The echo message yields the message id, then section, key and value as the three parameters.
    const char* fatal;
  };
  const Case cases[] = {
      {"INDENT=two", "C14:[HXV-SETUP]|INDENT|two"},
      {"LOG=1", "C13:[HXV-SETUP]|LOG|1"},
      {"LINE_WIDTH=+100", "C14:[HXV-SETUP]|LINE_WIDTH|+100"},
      {"COLOURS=ON", "C14:[HXV-SETUP]|COLOURS|ON"},
      {"  ;note=x", "C14:[HXV-SETUP]|;NOTE|x"},
      {"  ;note=5", "C13:[HXV-SETUP]|;NOTE|5"},
      // A directory name cut to 40 characters would name another directory.
      {"TEMP_DIRECTORY=C:\\A123456789\\B123456789\\C123456789\\D12345",
       "C14:[HXV-SETUP]|TEMP_DIRECTORY|C:\\A123456789\\B123456789\\C123456789\\D12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ConfigFixture f;
    EXPECT_EQ(f.ReadFails(ErrorMessages() + "[HXV-SETUP]\n" + c.entry + "\n"), c.fatal);
  }
}

// Forty characters is the longest directory accepted; the 42 characters in the test before stop
// the read.
TEST(ConfigSettings, TemporaryDirectoryOfFortyCharactersIsKept) {
  ConfigFixture f;
  const std::string forty = "C:\\A123456789\\B123456789\\C123456789\\D123";
  // The doubled backslashes hide the real length of the literal, so it is checked before the test
  // relies on it being exactly at the limit.
  ASSERT_EQ(forty.size(), 40u);
  f.Read("[HXV-SETUP]\nTEMP_DIRECTORY=" + forty + "\n");
  EXPECT_EQ(f.settings.temporaryDirectory.str(), forty);
}

// A header counts only when it matches exactly, in upper case and with nothing after the bracket.
// A bracket line that is not a known header still ends the section before it.
TEST(ConfigSections, HeadersCommentsAndIgnoredLines) {
  struct Case {
    const char* name;
    std::string text;
    // 2 is the default, so it shows that INDENT=7 was not taken; 7 shows that it was.
    std::int16_t indent;
  };
  // In the long line the key with its = takes 17 characters and the filler 238, together 255.
  // INDENT=7 thus begins exactly at the cut and would set the indent if the rest were read as a
  // new line.
  const Case cases[] = {
      {"header in lower case", "[hxv-setup]\nINDENT=7\n", 2},
      {"header with a trailing blank", "[HXV-SETUP] \nINDENT=7\n", 2},
      {"unknown section ends settings", "[HXV-SETUP]\n[OTHER]\nINDENT=7\n", 2},
      {"entries before any header", "INDENT=7\n", 2},
      {"comment in column 1", "[HXV-SETUP]\n;INDENT=7\n", 2},
      {"lines without = are ignored", "[HXV-SETUP]\njust words\n\nINDENT=7\n", 7},
      {"lines ended by CR LF", "[HXV-SETUP]\r\nINDENT=7\r\n", 7},
      {"no line end after the last line", "[HXV-SETUP]\nINDENT=7", 7},
      {"other program's settings", "[VIEWER-SETUP]\nINDENT=7\n", 2},
      // Past 255 characters a line is cut: the rest must not be read as a line of its own.
      {"long line", "[HXV-SETUP]\nADOBE_AUTO_MATCH=" + std::string(238, 'x') + "INDENT=7\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFixture f;
    f.Read(c.text);
    EXPECT_EQ(f.settings.indent, c.indent);
  }
}

// "[ELEMENT] " with its blank opens nothing, so X gets no record. "[ELEMENT]x" closes the section
// of P, so END_STRING reaches neither P nor a new record.
TEST(ConfigSections, BracketLineAfterElementLeavesTheSection) {
  ConfigFixture f;
  f.Read("[ELEMENT] \nELEMENT=X\n[ELEMENT]\nELEMENT=P\n[ELEMENT]x\nEND_STRING=lost\n");
  ASSERT_EQ(f.tables.elements.size(), 1u);
  EXPECT_EQ(f.ElementName(0), "P");
  EXPECT_FALSE(config::IsSet(f.tables.elements[0].endString));
}

// A name that does not end in .INI is tried with it appended. A bare name that is not found is
// looked for in the program directory, which is why the fatal text shows that path; a name with a
// directory of its own is reported as given.
TEST(ConfigFile, NamesTriedInOrder) {
  struct Case {
    const char* name;
    const char* writeAs;  // relative host path of the file present, or "" for none
    const char* fatal;    // "" when the read succeeds
  };
  const Case cases[] = {
      {"extra", "extra.ini", ""},
      {"extra.ini", "extra.ini", ""},
      {"Extra.Ini", "EXTRA.INI", ""},
      // ".INI" inside the name but not at its end: tried again with ".INI" appended.
      {"my.ini.old", "my.ini.old.ini", ""},
      {"missing", "", "INI-file not OK: C:\\HXV\\MISSING.INI"},
      {"sub\\missing", "", "INI-file not OK: SUB\\MISSING.INI"},
      {"sub\\found", "sub/found.ini", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFixture f;
    if (*c.writeAs != '\0') f.platform.WriteFile(c.writeAs, "[HXV-SETUP]\nINDENT=9\n");
    try {
      config::ReadConfiguration(f.context, c.name);
      // Reaching this line means the read succeeded, which is wrong for a case that expects a
      // fatal text.
      EXPECT_STREQ(c.fatal, "");
      // The default is 2, so 9 proves that the file written above was the one read.
      EXPECT_EQ(f.settings.indent, 9);
    } catch (const support::ProgramExit& exit) {
      EXPECT_EQ(exit.exitCode, 1);
      EXPECT_EQ(f.runtime.fatalText, c.fatal);
    }
  }
}

TEST(ConfigFile, BareNameIsFoundInTheProgramDirectory) {
  ConfigFixture f;
  f.platform.WriteFile("prog/other.ini", "[HXV-SETUP]\nINDENT=6\n");
  // The directory ends in a backslash because the file name follows it directly, as in the fatal
  // text C:\HXV\MISSING.INI.
  f.programDirectory = f.platform.DosRoot() + "\\PROG\\";
  // The reader is given nothing but the context, so the new directory has to be set there too.
  f.context.programDirectory = f.programDirectory;
  config::ReadConfiguration(f.context, "other");
  EXPECT_EQ(f.settings.indent, 6);
}

// With an empty directory there is no second place to look, and the fatal text names the bare
// file.
TEST(ConfigFile, WithoutProgramDirectoryTheBareNameFailsAtOnce) {
  ConfigFixture f;
  f.context.programDirectory = "";
  EXPECT_THROW(config::ReadConfiguration(f.context, "none"), support::ProgramExit);
  EXPECT_EQ(f.runtime.fatalText, "INI-file not OK: NONE.INI");
}

// An empty TEMP_DIRECTORY is replaced by the program directory once the read ends, and the first
// language becomes current although the second was read last.
TEST(ConfigEndOfRead, TemporaryDirectoryAndLanguage) {
  ConfigFixture f;
  f.Read("[HXV-SETUP]\nTEMP_DIRECTORY=\n[INTERFACE]\nLANGUAGE=One\n[INTERFACE]\nLANGUAGE=Two\n");
  EXPECT_EQ(f.settings.temporaryDirectory.str(), "C:\\HXV\\");
  EXPECT_EQ(f.tables.languageCount, 2);
  EXPECT_EQ(f.tables.currentLanguage, 1);

  // A set directory stays; a further file adds to the tables.
  f.settings.temporaryDirectory = "C:\\T";
  // Moves to the second language, so that finding the first one current after the next read proves
  // that the read reset it.
  f.tables.NextLanguage();
  f.Read("[INTERFACE]\nLANGUAGE=Three\n");
  EXPECT_EQ(f.settings.temporaryDirectory.str(), "C:\\T");
  EXPECT_EQ(f.tables.languageCount, 3);
  EXPECT_EQ(f.tables.currentLanguage, 1);
}

}  // namespace
