/*
 * Feeds small configuration texts through the reader and checks the message text that comes back.
 * The MATCH_STRING stem matters twice: while a STRING is read, its occurrences take the setting's
 * case, and at lookup stem plus digit marks where a parameter goes. MessageText shows the stored
 * text, GetMessage the filled one. A fixture must have read its text before messages are looked
 * up.
 */
#include "config/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config_fixture.h"

namespace {

using config_test::ConfigFixture;

TEST(ConfigGetMessage, ParametersTakeTheirPlaceholders) {
  struct Case {
    const char* name;
    const char* text;  // configured STRING of message T01
    const char* p1;
    const char* p2;
    const char* p3;
    std::string expected;
  };
  // Parameters go in by number, so the %S2 brought in by parameter 1 is itself filled by parameter
  // 2. The 50-character value is cut to 37 characters plus "...", 40 in all.
  const Case cases[] = {
      {"two placeholders, empty third", "File %S1 line %S2.", "a.htm", "7", "",
       "File a.htm line 7."},
      {"no placeholders: appended after blanks", "Plain", "one", "", "three", "Plain one three"},
      {"empty parameter keeps its placeholder", "x%S2y", "", "", "", "x%S2y"},
      {"lower-case placeholder is found", "<%s1>", "v", "", "", "<v>"},
      {"first occurrence only", "%S1 %S1", "v", "", "", "v %S1"},
      {"a value holding a later placeholder", "[%S1]", "%S2", "two", "", "[two]"},
      {"parameter 1 over 40 characters", "%S1",
       "12345678901234567890123456789012345678901234567890", "", "",
       "1234567890123456789012345678901234567..."},
      {"parameter 2 is never cut", "%S2", "", "12345678901234567890123456789012345678901234567890",
       "", "12345678901234567890123456789012345678901234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFixture f;
    // MATCH_STRING comes before the message, so "<%s1>" is already stored as "<%S1>" when
    // GetMessage looks for it.
    f.Read(std::string("[HXV-SETUP]\nMATCH_STRING=%S\n[MESSAGE]\nMSG_ID=T01\nSTRING=") + c.text +
           "\n");
    EXPECT_EQ(f.Messages().GetMessage("T01", c.p1, c.p2, c.p3), c.expected);
  }
}

// Each occurrence of MATCH_STRING, in whatever case, is stored in the setting's own case;
// the rest of the text stays as it is.
TEST(ConfigMessageSection, MatchStringIsStoredInItsOwnCase) {
  struct Case {
    const char* matchString;
    const char* text;
    const char* stored;
  };
  // Only the whole stem counts: the "%" in "100% sure" and the separate z and q stay untouched.
  const Case cases[] = {
      {"%S", "a%s1 b%S2 %s", "a%S1 b%S2 %S"},
      {"%S", "100% sure, %S1 as it is", "100% sure, %S1 as it is"},
      {"ZQ", "xzq1 ZQ2 zQ", "xZQ1 ZQ2 ZQ"},
      {"ZQ", "z plain q", "z plain q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConfigFixture f;
    f.Read(std::string("[HXV-SETUP]\nMATCH_STRING=") + c.matchString +
           "\n[MESSAGE]\nMSG_ID=T01\nSTRING=" + c.text + "\n");
    EXPECT_EQ(f.Messages().MessageText("T01"), c.stored);
  }
}

TEST(ConfigGetMessage, IdentifierIsCutAndUpperCased) {
  ConfigFixture f;
  // P12 is defined twice; the later definition wins.
  f.Read(
      "[MESSAGE]\nMSG_ID=P12\nSTRING=old\n[MESSAGE]\nMSG_ID=SR4\nSTRING=sr\n[MESSAGE]\nMSG_ID="
      "P12\nSTRING=new\n");
  config::Messages messages = f.Messages();
  EXPECT_EQ(messages.GetMessage("p12"), "new");
  EXPECT_EQ(messages.GetMessage("SR49"), "sr");
  EXPECT_EQ(messages.MessageText("sr4x"), "sr");
  // For an unknown identifier MessageText gives an empty text, whereas GetMessage ends the
  // program.
  EXPECT_EQ(messages.MessageText("Q99"), "");
}

TEST(ConfigGetMessage, MissingIdentifierStops) {
  ConfigFixture f;
  f.Read("[MESSAGE]\nMSG_ID=P12\nSTRING=x\n");
  config::Messages messages = f.Messages();
  EXPECT_THROW(messages.GetMessage("zz9x", "p"), support::ProgramExit);
  EXPECT_EQ(f.runtime.fatalText, "Message not found: ZZ9");
}

TEST(ConfigGetMessage, EmptyMatchStringUsesTheDefaultStem) {
  // While the main file is read MATCH_STRING is empty; bare digits must stay untouched.
  ConfigFixture f;
  f.Read("[MESSAGE]\nMSG_ID=C14\nSTRING=Key %S2 in 1 section %S1\n");
  ASSERT_TRUE(f.settings.matchString.empty());
  // No %S3 exists, so "V" is appended after a blank.
  EXPECT_EQ(f.Messages().GetMessage("C14", "[X]", "K", "V"), "Key K in 1 section [X] V");

  // Changing the stem after reading affects lookup only: neither $1 nor $2 occurs, so both values
  // are appended.
  f.settings.matchString = "$";
  EXPECT_EQ(f.Messages().GetMessage("C14", "[X]", "K"), "Key %S2 in 1 section %S1 [X] K");
}

}  // namespace
