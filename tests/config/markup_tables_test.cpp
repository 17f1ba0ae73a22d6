/*
 * Sends table sections through real reads and checks the records, their order and the texts they
 * hold in the string store; a few tests call the text helpers directly. Configured records are
 * appended in file order, and a later definition clears the key of an earlier one without removing
 * its record, so the indexes used here count superseded records too. Entities declared by a
 * document go in front instead. Texts kept as store handles are compared through Fetch. The last
 * test passes generated files to the reader and to DuplicateModel, which applies the duplicate
 * rules by plain search, and compares both record by record.
 */
#include "config/markup_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/config_fixture.h"
#include "config/table_sections.h"

namespace {

using config::IsSet;
using config::ProcedureId;
using config::ProcedureKind;
using config_test::ConfigFixture;
using config_test::ErrorMessages;

// EL_FIRST doubles as the answer for "not found", so a caller has to test for it before using the
// result.
TEST(ConfigProcedureTable, NamesFitAndResolveByKind) {
  std::set<std::string_view> names;
  for (const config::ProcedureInfo& info : config::kProcedureTable) {
    EXPECT_LE(info.name.size(), 10u) << info.name;
    EXPECT_LE(info.description.size(), 40u) << info.name;
    names.insert(info.name);
  }
  // A name used twice would be stored once and make the set smaller than the table, so this checks
  // both uniqueness and the number of rows.
  EXPECT_EQ(names.size(), config::kProcedureCount);
  // A spot check that an id leads to its own row; a row added or dropped before it without a
  // matching id would shift the result.
  EXPECT_EQ(config::Procedure(ProcedureId::TAB_RULES).description,
            "Set table rules (cols/rows) (attr RULES)");

  struct Case {
    const char* name;
    ProcedureKind kind;
    ProcedureId id;
  };
  // Names match in either case but only within the kind asked for: A_HREF is found as an attribute
  // procedure and not as an element procedure. The range markers EL_LAST and ATTR_FIRST cannot be
  // reached by name, so a configuration cannot select them.
  const Case cases[] = {
      {"center", ProcedureKind::Element, ProcedureId::CENTER},
      {"ENTITY", ProcedureKind::Element, ProcedureId::ENTITY},
      {"a_lang", ProcedureKind::Attribute, ProcedureId::A_LANG},
      {"A_HREF", ProcedureKind::Attribute, ProcedureId::A_HREF},
      {"CAPS", ProcedureKind::Attribute, ProcedureId::EL_FIRST},
      {"A_HREF", ProcedureKind::Element, ProcedureId::EL_FIRST},
      {"EL_LAST", ProcedureKind::Element, ProcedureId::EL_FIRST},
      {"ATTR_FIRST", ProcedureKind::Attribute, ProcedureId::EL_FIRST},
      {"TITLEX", ProcedureKind::Element, ProcedureId::EL_FIRST},
      {"", ProcedureKind::Element, ProcedureId::EL_FIRST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(config::FindProcedure(c.name, c.kind), c.id);
  }
}

// A recognised group becomes the byte 0x10 and two letters, one for the colour before the colon
// and one for the colour after it, with Q where the second is absent. YELLOW is accepted before
// the colon but not after it, so {BLUE:YELLOW} stays as plain text.
TEST(ConfigColourEscapes, GroupsBecomeMarkers) {
  struct Case {
    const char* text;
    bool colours;
    std::string expected;
  };
  // Some literals are split after \x10 because a hex escape takes in every hex digit that follows:
  // "\x10EQ" would be read as the single escape \x10E and then Q. "\x10OB" needs no split, since O
  // is no hex digit.
  const Case cases[] = {
      {"a{RED}b", true,
       "a\x10"
       "EQb"},
      {"a{red}b", true,
       "a\x10"
       "EQb"},
      {"{YELLOW:BLUE}", true, "\x10OB"},
      {"{BLUE:YELLOW}", true, "{BLUE:YELLOW}"},
      {"{PINK}", true, "{PINK}"},
      {"{RESET:RESET}", true, "\x10QQ"},
      {"{RED:}", true, "{RED:}"},
      {"{{RED}x", true,
       "{\x10"
       "EQx"},
      {"{RED}{BLUE}", true,
       "\x10"
       "EQ\x10"
       "BQ"},
      {"a{RED}b", false, "ab"},
      // Removed without a marker, the second group stands where the first began.
      {"{RED}{BLUE}x", false, "x"},
      // A "}" before the first "{" stops the search two places after the "{".
      {"}{RED}", true, "}{RED}"},
      // The "}" of a group that stays is found again and ends the search early.
      {"{x}{RED}", true, "{x}{RED}"},
      {"{x}a{RED}", true, "{x}a{RED}"},
      {"{RED}{x}", true,
       "\x10"
       "EQ{x}"},
      {"{RED", true, "{RED"},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(config::ColourEscapes(c.text, c.colours), c.expected);
  }
}

// The search ignores case and writes the setting's own spelling. The replacement contains the text
// searched for, so the search must continue behind it or it would never end. An empty setting has
// to leave the text alone, as it would match at any position.
TEST(ConfigMatchString, OccurrencesAreWrittenAsTheSetting) {
  EXPECT_EQ(config::NormaliseMatchString("a%s1 b%S2 %s", "%S"), "a%S1 b%S2 %S");
  EXPECT_EQ(config::NormaliseMatchString("x$$y", "$"), "x$$y");
  EXPECT_EQ(config::NormaliseMatchString("a%s1", ""), "a%s1");
}

// START_PROCEDURE may be repeated and the last one counts, so PRE replaces caps. A repeated
// START_STRING would stop the read instead.
TEST(ConfigElementSection, DuplicatesProceduresAndStrings) {
  ConfigFixture f;
  f.Read(
      "[ELEMENT]\nELEMENT=BODY\n"
      "[ELEMENT]\nELEMENT=p\nSTART_PROCEDURE=center\nEND_PROCEDURE=17\n"
      "[ELEMENT]\nELEMENT=P\nSTART_PROCEDURE=caps\nSTART_PROCEDURE=PRE\n"
      "START_STRING=cr_Hello{RED}World\x7f\nEND_STRING=Cr_end\x7f\n");
  ASSERT_EQ(f.tables.elements.size(), 3u);
  EXPECT_EQ(f.ElementName(1), "");  // lost its name to the later P
  EXPECT_EQ(f.tables.elements[1].startProcedure, ProcedureId::CENTER);
  EXPECT_EQ(f.tables.elements[1].endProcedure, ProcedureId::EL_FIRST);  // digits: ignored
  const config::ElementDef& p = f.tables.elements[2];
  EXPECT_EQ(f.Fetch(p.name), "P");
  EXPECT_EQ(p.startProcedure, ProcedureId::PRE);
  // The prefix cr_ turns into a carriage return and {RED} into a marker. The final byte 0x7F
  // becomes 0xA0 in a start string, whereas the end string below keeps it.
  EXPECT_EQ(f.Fetch(p.startString),
            "\rHello\x10"
            "EQWorld\xa0");
  EXPECT_EQ(f.Fetch(p.endString), "\rend\x7f");
  // The addresses are compared because two records were defined as P: the lookup must give the
  // later one, not the one that lost its name.
  EXPECT_EQ(f.tables.FindElement(f.store, "p", false), &p);
}

// The group is gone from the stored text itself and leaves neither a marker nor a gap, so the
// colour setting has been applied by the time the string is stored.
TEST(ConfigElementSection, ColoursOffRemoveTheGroups) {
  ConfigFixture f;
  f.Read("[HXV-SETUP]\nUSE_COLORS=OFF\n[ELEMENT]\nELEMENT=P\nSTART_STRING=cr_Hello{RED}World\n");
  EXPECT_EQ(f.Fetch(f.tables.elements[0].startString), "\rHelloWorld");
}

// The match string is applied when a string is read, not when it is used. A was stored before the
// setting arrived and keeps %s1; B comes after it and gets %S1, since the setting itself is held
// in upper case.
TEST(ConfigElementSection, MatchStringAppliesToLaterStrings) {
  ConfigFixture f;
  f.Read(
      "[ELEMENT]\nELEMENT=A\nSTART_STRING=[%s1]\n"
      "[HXV-SETUP]\nMATCH_STRING=%s\n"
      "[ELEMENT]\nELEMENT=B\nSTART_STRING=[%s1]\n");
  EXPECT_EQ(f.Fetch(f.tables.elements[0].startString), "[%s1]");
  EXPECT_EQ(f.Fetch(f.tables.elements[1].startString), "[%S1]");
}

// A parameter that the reader does not supply stays in the text as %S2 or %S3, so the expected
// texts also fix how many were passed. C04 reports a key given twice together with the value
// already held, C10 an unknown element procedure, C12 an unknown attribute procedure. The held
// value is shown as stored: &amp without its ampersand, #X41 as A.
TEST(ConfigTableSections, ErrorsStop) {
  struct Case {
    const char* text;
    const char* fatal;
  };
  const Case cases[] = {
      {"[ELEMENT]\nELEMENT=P\nELEMENT=Q\n", "C04:ELEMENT|P|%S3"},
      {"[ELEMENT]\nSTART_STRING=a\nSTART_STRING=b\n", "C04:START_STRING|a|%S3"},
      {"[ELEMENT]\nEND_STRING=a\nEND_STRING=b\n", "C04:END_STRING|a|%S3"},
      {"[ELEMENT]\nSTART_PROCEDURE=TITLEX\n", "C10:TITLEX|%S2|%S3"},
      {"[ELEMENT]\nEND_PROCEDURE=a_href\n", "C10:A_HREF|%S2|%S3"},
      {"[ELEMENT]\nCOLOUR=red\n", "C14:[ELEMENT]|COLOUR|red"},
      {"[ELEMENT-ATTRIBUTE]\nPROCEDURE=CAPS\n", "C12:CAPS|%S2|%S3"},
      {"[ELEMENT-ATTRIBUTE]\nELEMENT=A\nELEMENT=B\n", "C04:ELEMENT|A|%S3"},
      {"[ELEMENT-ATTRIBUTE]\nATTRIBUTE=A\nATTRIBUTE=B\n", "C04:ATTRIBUTE|A|%S3"},
      {"[ELEMENT-ATTRIBUTE]\nSTRING=a\nSTRING=b\n", "C04:STRING|a|%S3"},
      {"[ELEMENT-ATTRIBUTE]\nVALUE=x\n", "C14:[ELEMENT-ATTRIBUTE]|VALUE|x"},
      {"[ENTITY]\nSTRING=65\n", "C13:[ENTITY]|STRING|65"},
      {"[ENTITY]\nCODE=x\n", "C14:[ENTITY]|CODE|x"},
      {"[ENTITY]\nENTITY=&amp\nENTITY=lt\n", "C04:ENTITY|amp|%S3"},
      {"[ENTITY]\nSTRING=#X41\nSTRING=b\n", "C04:STRING|A|%S3"},
      {"[MESSAGE]\nSTRING=a\nSTRING=b\n", "C04:STRING|a|%S3"},
      {"[MESSAGE]\nTEXT=a\n", "C14:[MESSAGE]|TEXT|a"},
      // The error messages themselves came before the first [INTERFACE].
      {"[INTERFACE]\n", "I01:%S1|%S2|%S3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConfigFixture f;
    EXPECT_EQ(f.ReadFails(ErrorMessages() + c.text), c.fatal);
  }
  // An error in a later language's section is told in the first language.
  ConfigFixture f;
  EXPECT_EQ(f.ReadFails("[INTERFACE]\n" + ErrorMessages() + "[INTERFACE]\nNAME=x\n"),
            "C14:[INTERFACE]|NAME|x");
}

// In these sections a number is skipped before its key is examined: COLOUR=3 passes, although
// COLOUR=red stops the read with C14. In [ENTITY] a number under a key that wants text stops it
// with C13. A text made of digits alone therefore cannot be configured here.
TEST(ConfigTableSections, NumberValuesAreIgnoredOutsideEntities) {
  ConfigFixture f;
  f.Read(
      "[INTERFACE]\nLANGUAGE_CODE=49\n[ELEMENT]\nELEMENT=P\nSTART_STRING=12\nCOLOUR=3\n"
      "[ELEMENT-ATTRIBUTE]\nELEMENT=P\nATTRIBUTE=ALIGN\nSTRING=5\n"
      "[MESSAGE]\nMSG_ID=T01\nSTRING=123\n");
  EXPECT_FALSE(IsSet(f.tables.elements[0].startString));
  EXPECT_FALSE(IsSet(f.tables.elementAttributes[0].string));
  // The message record exists but has no text, and the lookup returns an empty string.
  EXPECT_EQ(f.Messages().MessageText("T01"), "");
  EXPECT_EQ(f.tables.languages[1].code.str(), "");
}

// A leading ampersand is dropped, so &amp and amp are the same name. Case is kept and counts,
// unlike in element names. A code may be decimal or, after a capital X, hexadecimal: #X41 is 65
// and gives A, #X2A is 42.
TEST(ConfigEntitySection, NamesStringsValuesAndDuplicates) {
  ConfigFixture f;
  f.Read(
      "[ENTITY]\nENTITY=&amp\nSTRING=&\nENTITY_VALUE=38\n"
      "[ENTITY]\nENTITY=A\nSTRING=#X41\n"
      "[ENTITY]\nENTITY=lower\nSTRING=#x41\nENTITY_VALUE=#160\n"
      "[ENTITY]\nENTITY=big\nSTRING=#321\nENTITY_VALUE=#X2A\n"
      "[ENTITY]\nENTITY=amp\nSTRING=and\n"
      "[ENTITY]\nENTITY=Amp2\nENTITY_VALUE=42\n"
      "[ENTITY]\nSTRING=nothing\nENTITY_VALUE=0\n");
  const auto& e = f.tables.entities;
  // The two superseded records still count, which keeps the indexes below equal to the order in
  // the file.
  ASSERT_EQ(e.size(), 7u);
  // The later "amp" took the name and the value of the first record; its string stays.
  EXPECT_FALSE(IsSet(e[0].name));
  EXPECT_EQ(e[0].value, 0);
  EXPECT_EQ(f.Fetch(e[0].string), "&");
  EXPECT_EQ(f.Fetch(e[1].name), "A");
  EXPECT_EQ(f.Fetch(e[1].string), "A");
  EXPECT_EQ(f.Fetch(e[2].string), "#x41");  // lower-case x is no code
  EXPECT_EQ(e[2].value, 160);
  // 321 - 256 = 65, the code of A.
  EXPECT_EQ(f.Fetch(e[3].string), "A");  // 321: the low 8 bits
  // ENTITY_VALUE=42 (a number) took the value 42 from "big".
  EXPECT_FALSE(IsSet(e[3].name));
  EXPECT_EQ(e[3].value, 0);
  EXPECT_EQ(f.Fetch(e[4].name), "amp");
  EXPECT_EQ(e[5].value, 42);
  // A value of 0 stands for "none" and takes nothing from the records without one.
  EXPECT_EQ(f.Fetch(e[1].name), "A");
  EXPECT_EQ(f.Fetch(e[4].name), "amp");
}

// The declared name is put in upper case and its record placed at index 0, which moves each
// configured record up by one. Declaring clears nothing: the configured x keeps its name and its
// string.
TEST(ConfigEntitySection, DocumentEntitiesComeFirst) {
  ConfigFixture f;
  f.Read("[ENTITY]\nENTITY=x\nSTRING=configured\n");
  f.tables.DeclareDocumentEntity(f.store, "x", "declared");
  ASSERT_EQ(f.tables.entities.size(), 2u);
  EXPECT_EQ(f.Fetch(f.tables.entities.front().name), "X");
  EXPECT_EQ(f.tables.entities.front().value, 0);
  EXPECT_EQ(f.Fetch(f.tables.entities.front().string), "declared");
  EXPECT_EQ(f.Fetch(f.tables.entities.back().name), "x");
}

// The first element record is the head: a lookup for a name that is not configured returns it.
// Attributes may name elements that have no record; those are added at the end of the read so that
// a lookup does not fall back to the head.
TEST(ConfigElementAttributes, LookupDuplicatesAndImplicitElements) {
  ConfigFixture f;
  // The second record for A and HREF gives ATTRIBUTE before ELEMENT. A duplicate can be recognised
  // only once both halves are known, so the check has to work whichever comes last.
  f.Read(
      "[ELEMENT]\nELEMENT=BODY\n[ELEMENT]\nELEMENT=A\n[ELEMENT]\nELEMENT=IMG\n"
      "[ELEMENT-ATTRIBUTE]\nELEMENT=a\nATTRIBUTE=href\nPROCEDURE=a_href\nSTRING=old\n"
      "[ELEMENT-ATTRIBUTE]\nATTRIBUTE=HREF\nELEMENT=A\nPROCEDURE=A_HREF\nSTRING=new\n"
      "[ELEMENT-ATTRIBUTE]\nELEMENT=*\nATTRIBUTE=LANG\nPROCEDURE=A_LANG\n"
      "[ELEMENT-ATTRIBUTE]\nELEMENT=TD\nATTRIBUTE=WIDTH\nPROCEDURE=CEL_WIDTH\n");
  const auto& records = f.tables.elementAttributes;
  EXPECT_FALSE(IsSet(records[0].element));
  EXPECT_FALSE(IsSet(records[0].attribute));

  // TD and "*" got element records of their own, after the configured ones.
  ASSERT_EQ(f.tables.elements.size(), 5u);
  // The implicit records follow the order in which the attribute sections name them. A gets none,
  // since it is already configured.
  EXPECT_EQ(f.ElementName(3), "*");
  EXPECT_EQ(f.ElementName(4), "TD");

  const config::ElementDef* body = f.tables.FindElement(f.store, "BODY", false);
  // With true as the last argument the leading slash of an end tag is skipped, so /a finds A.
  const config::ElementDef* a = f.tables.FindElement(f.store, "/a", true);
  const config::ElementDef* img = f.tables.FindElement(f.store, "IMG", false);
  const config::ElementDef* unknown = f.tables.FindElement(f.store, "BLINK", false);
  EXPECT_EQ(f.Fetch(a->name), "A");
  EXPECT_EQ(unknown, &f.tables.elements.front());
  // BODY was configured first and is therefore the head, the same record that BLINK got.
  EXPECT_EQ(body, unknown);

  const config::ElementAttributeDef* href = f.tables.FindElementAttribute(f.store, a, "A", "href");
  ASSERT_NE(href, nullptr);
  EXPECT_EQ(f.Fetch(href->string), "new");
  // IMG has no LANG record of its own, so the one for * applies; it is the third attribute record.
  EXPECT_EQ(f.tables.FindElementAttribute(f.store, img, "IMG", "LANG"), &records[2]);
  // The head stands for every element that is not configured: nothing is looked up.
  EXPECT_EQ(f.tables.FindElementAttribute(f.store, body, "BODY", "LANG"), nullptr);
  // HREF is defined for A alone and * has no such record, so neither place yields a match.
  EXPECT_EQ(f.tables.FindElementAttribute(f.store, img, "IMG", "HREF"), nullptr);
}

// Without a configured element there is no head to fall back on. No implicit record is made, since
// * would otherwise become the head, and a lookup returns null, which callers must allow for.
TEST(ConfigElementAttributes, NoElementsNoImplicitRecords) {
  ConfigFixture f;
  f.Read("[ELEMENT-ATTRIBUTE]\nELEMENT=*\nATTRIBUTE=LANG\n");
  EXPECT_TRUE(f.tables.elements.empty());
  EXPECT_EQ(f.tables.FindElement(f.store, "P", false), nullptr);
}

// Language slots count from 1. Message ids are cut to three characters in upper case, so t01x
// becomes T01 and takes the id from the record before it, but only within its own language.
TEST(ConfigLanguages, ListsCodesAndSwitching) {
  ConfigFixture f;
  f.Read(
      "[INTERFACE]\nLANGUAGE=English\nLANGUAGE_CODE=en\n[MESSAGE]\nMSG_ID=T01\nSTRING=one\n"
      "[MESSAGE]\nMSG_ID=t01x\nSTRING=first\n"
      "[INTERFACE]\nLANGUAGE_CODE=E\n[MESSAGE]\nMSG_ID=T01\nSTRING=two\n"
      "[INTERFACE]\nLANGUAGE=Deutsch\nLANGUAGE_CODE=DEU\n[MESSAGE]\nMSG_ID=T01\nSTRING=drei\n");
  auto& t = f.tables;
  ASSERT_EQ(t.languageCount, 3);
  EXPECT_EQ(t.languages[1].name.str(), "English");
  EXPECT_EQ(t.languages[1].code.str(), "en");
  EXPECT_EQ(t.languages[2].name.str(), "NOT SET");
  // Codes are held at exactly two characters: E is padded with a blank, and DEU below is cut to
  // DE.
  EXPECT_EQ(t.languages[2].code.str(), "E ");
  EXPECT_EQ(t.languages[3].code.str(), "DE");
  EXPECT_EQ(t.currentLanguage, 1);
  EXPECT_EQ(f.Messages().MessageText("T01"), "first");

  // The quotes are removed and the code is put in upper case before it is compared, which gives DE
  // and the third language.
  t.SelectLanguageByCode("\"de\"");
  EXPECT_EQ(t.currentLanguage, 3);
  t.SelectLanguageByCode("E");   // "E " never matches
  t.SelectLanguageByCode("en");  // upper-cased, the stored "en" is not
  // Like the two codes before it, an empty code finds no match and leaves the current language
  // unchanged.
  t.SelectLanguageByCode("");
  EXPECT_EQ(t.currentLanguage, 3);
  // From the last language the switch wraps round to slot 1, not to 0.
  t.NextLanguage();
  EXPECT_EQ(t.currentLanguage, 1);
  t.NextLanguage();
  // Slot 2 is current now, so the same id gives the text of the second language.
  EXPECT_EQ(f.Messages().MessageText("T01"), "two");
}

// The parameter 5 is the highest number of languages; the sixth header stops the read before a
// sixth slot is used.
TEST(ConfigLanguages, SixthLanguageStops) {
  ConfigFixture f;
  // Each language carries the messages, since the lookup searches the current one.
  std::string text;
  for (int i = 0; i < 6; ++i) text += "[INTERFACE]\n" + ErrorMessages();
  EXPECT_EQ(f.ReadFails(text), "I02:5|%S2|%S3");
}

// A count of 0 does not mean that there are no messages: the lookup works before a first
// [INTERFACE] has been read.
TEST(ConfigLanguages, MessagesWithoutInterfaceFormOneList) {
  ConfigFixture f;
  f.Read("[MESSAGE]\nMSG_ID=T01\nSTRING=plain\n");
  EXPECT_EQ(f.tables.languageCount, 0);
  EXPECT_EQ(f.Messages().MessageText("t01"), "plain");
  // A further file's messages without [INTERFACE] go to the current list.
  f.Read("[MESSAGE]\nMSG_ID=T02\nSTRING=more\n");
  EXPECT_EQ(f.Messages().MessageText("T02"), "more");
  // An [INTERFACE] after them would start a language that cannot own them: I01, which this
  // configuration does not define, so its built-in text is shown.
  EXPECT_EQ(f.ReadFails("[INTERFACE]\nLANGUAGE_CODE=XX\n"),
            "Messages must follow an [INTERFACE] section.");
}

// The duplicate rules, applied the slow way beside a generated configuration full of
// duplicates: every earlier record is examined for every key that marks one.
class DuplicateModel {
 public:
  // One entity as the test expects it. A value of 0 means none, and a record that loses a key is
  // reset as a whole, name and value together.
  struct Entity {
    std::string name;
    std::uint16_t value = 0;
  };
  // Both halves are empty once the pair is superseded; an empty attribute alone marks a record
  // that never named one.
  struct Pair {
    std::string element, attribute;
  };

  // A fixed seed repeats the same files on each run of a build, so a failure can be reproduced.
  // The standard does not fix the results of the distribution, so another library may generate
  // different files.
  explicit DuplicateModel(unsigned seed) : random_(seed) {}

  /// One file of about n records, mixed over the four tables with duplicates.
  std::string File(int n) {
    // Each helper returns the text of one record and changes the expected state in the same step.
    // The texts must therefore be read once and in the order they were generated, or model and
    // tables drift apart.
    std::string text;
    for (int i = 0; i < n; ++i) {
      switch (Pick(4)) {
        case 0:
          text += Element();
          break;
        case 1:
          text += EntityRecord();
          break;
        case 2:
          text += PairRecord();
          break;
        default:
          text += Message();
          break;
      }
    }
    return text;
  }
  /// The first file starts both languages, so its messages have a list of their own.
  std::string FirstFile(int n) {
    // With n = 300 each language part gets 150 records of mixed kinds, not 150 messages.
    std::string text = "[INTERFACE]\nLANGUAGE_CODE=EN\n" + File(n / 2);
    text += "[INTERFACE]\nLANGUAGE_CODE=DE\n";
    // Has to stand between the two File calls, since Message picks its list by this number while
    // it generates.
    current_ = 2;
    text += File(n / 2);
    return text;
  }
  /// A read ends with the first language current.
  void EndOfRead() { current_ = 1; }
  // Adds in front and clears nothing, as the tables do. The caller passes the name already in
  // upper case.
  void DeclareDocumentEntity(const std::string& upperName) { entities.push_front({upperName, 0}); }

  // One name per record in table order; an empty string stands for a record that lost its name.
  std::vector<std::string> elements;
  std::deque<Entity> entities;
  std::vector<Pair> pairs;
  // Slots 1 and 2 are filled, so the index equals the language number used by the tables.
  std::array<std::vector<std::string>, 3> messages;  // by language slot

 private:
  // Gives 0 to n - 1 with equal chances; n must be at least 1, as the range would otherwise be
  // reversed.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <std::size_t N>
  std::string OneOf(const std::array<std::string_view, N>& pool) {
    return std::string(pool[static_cast<std::size_t>(Pick(static_cast<int>(N)))]);
  }
  static std::string Upper(std::string text) {
    // The inner cast is needed because toupper is undefined for negative values, which a plain
    // char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  std::string Element() {
    // The small pool makes repeats frequent. "td" and "Td" are one key, since element names are
    // compared in upper case.
    const std::string name = OneOf(std::array<std::string_view, 5>{"P", "b", "I", "td", "Td"});
    for (std::string& earlier : elements) {
      if (earlier == Upper(name)) earlier.clear();
    }
    // Added after the loop, so the new record cannot clear its own name.
    elements.push_back(Upper(name));
    return "[ELEMENT]\nELEMENT=" + name + "\n";
  }

  std::string EntityRecord() {
    std::string text = "[ENTITY]\n";
    // The record is added even when neither name nor value follows: the header alone creates an
    // empty one in the tables too.
    entities.emplace_back();
    const std::size_t last = entities.size() - 1;
    // Clears the name and the value of each earlier record that matches. The record at index last
    // is left out because it already holds the key being claimed and would match itself.
    const auto clearEarlier = [&](auto matches) {
      for (std::size_t i = 0; i < last; ++i) {
        if (matches(entities[i])) entities[i] = {};
      }
    };
    // Three records in four get a name; the others can be superseded by their value alone.
    const bool named = Pick(4) != 0;
    const int valueKind = Pick(3);  // 0: none, 1: a number, 2: a code as text
    const bool valueFirst = Pick(2) == 0;
    // Two passes write the value and the name in random order. With valueFirst true, step 0 takes
    // the value branch and step 1 the name branch; with false it is the other way round. The
    // reader must come to the same records in both cases.
    for (int step = 0; step < 2; ++step) {
      if ((step == 0) == valueFirst) {
        // Three values, 38 to 40, are enough to make many records collide.
        const auto value = static_cast<std::uint16_t>(38 + Pick(3));
        if (valueKind == 1) {
          text += "ENTITY_VALUE=" + std::to_string(value) + "\n";
          entities[last].value = value;
          // Only a value written as a number takes itself away from earlier records.
          clearEarlier([&](const Entity& e) { return e.value == value; });
        } else if (valueKind == 2) {
          text += "ENTITY_VALUE=#" + std::to_string(value) + "\n";
          // A code written as text sets the value but clears no one, so several records may share
          // it until a plain number claims it.
          entities[last].value = value;
        }
      } else if (named) {
        const std::string name =
            OneOf(std::array<std::string_view, 5>{"amp", "&amp", "AMP", "x", "Y"});
        // "&amp" and "amp" are stored alike and collide, whereas "AMP" is a different name because
        // the comparison keeps case.
        const std::string stored = name.front() == '&' ? name.substr(1) : name;
        text += "ENTITY=" + name + "\n";
        entities[last].name = stored;
        clearEarlier([&](const Entity& e) { return e.name == stored; });
      }
    }
    return text;
  }

  std::string PairRecord() {
    const std::string element = OneOf(std::array<std::string_view, 3>{"a", "IMG", "*"});
    const std::string attribute = OneOf(std::array<std::string_view, 3>{"href", "LANG", "Name"});
    // Four records in five are complete. The rest have no attribute and so supersede nothing.
    const bool both = Pick(5) != 0;
    for (Pair& earlier : pairs) {
      if (both && earlier.element == Upper(element) && earlier.attribute == Upper(attribute)) {
        earlier = {};
      }
    }
    if (both) {
      pairs.push_back({Upper(element), Upper(attribute)});
      // The order of the two keys is random, but the expected record is the same for both.
      return Pick(2) == 0
                 ? "[ELEMENT-ATTRIBUTE]\nELEMENT=" + element + "\nATTRIBUTE=" + attribute + "\n"
                 : "[ELEMENT-ATTRIBUTE]\nATTRIBUTE=" + attribute + "\nELEMENT=" + element + "\n";
    }
    // An incomplete record stays as it is: later complete pairs have a non-empty attribute and
    // cannot match it.
    pairs.push_back({Upper(element), ""});
    return "[ELEMENT-ATTRIBUTE]\nELEMENT=" + element + "\n";
  }

  std::string Message() {
    // Messages are compared within the current language only, so the same id may live in both
    // slots.
    std::vector<std::string>& list = messages[static_cast<std::size_t>(current_)];
    list.emplace_back();
    std::string text = "[MESSAGE]\n";
    // MSG_ID may be given twice: the later one overwrites.
    for (int k = Pick(3) == 0 ? 2 : 1; k > 0; --k) {
      const std::string id = OneOf(std::array<std::string_view, 4>{"S30", "s31", "S30x", "p12"});
      // The cut makes S30x and S30 the same id, so a clash can arise from texts that differ.
      const std::string stored = Upper(id).substr(0, 3);
      // The condition i + 1 < size leaves out the record being built, which may hold the same id
      // from its first MSG_ID.
      for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] == stored) list[i].clear();
      }
      // An id replaced here is not given back. After S30 and then s31 in one record, the earlier
      // holder of S30 stays cleared although this record ends as S31, and S30 may have no holder
      // at all.
      list.back() = stored;
      text += "MSG_ID=" + id + "\n";
    }
    return text;
  }

  std::mt19937 random_;
  int current_ = 1;
};

// Duplicates are tested across two reads, two languages and a document entity in between, where an
// index of earlier holders could most easily point at the wrong record.
TEST(ConfigDuplicates, LaterDefinitionsWinAcrossRecordsReadsAndLanguages) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    ConfigFixture f;
    DuplicateModel model(seed);
    // Implicit elements would be added after each read: "*", A and IMG exist from the start.
    std::string text =
        "[ELEMENT]\nELEMENT=HEAD\n[ELEMENT]\nELEMENT=*\n"
        "[ELEMENT]\nELEMENT=A\n[ELEMENT]\nELEMENT=IMG\n";
    // Same names in the same order as in the text above. Element() draws none of these four, so
    // they keep their names and neither read adds an implicit element.
    for (const char* name : {"HEAD", "*", "A", "IMG"}) model.elements.push_back(name);
    f.Read(text + model.FirstFile(300));
    // Must follow the first file and precede the second: the second has no [INTERFACE], so its
    // messages join the list of language 1.
    model.EndOfRead();
    // Names a document declared are upper-cased, put in front, and lost to a later read.
    f.tables.DeclareDocumentEntity(f.store, "amp", "declared");
    // From here each entity of the first read sits one index higher, in the tables as in the
    // model.
    model.DeclareDocumentEntity("AMP");
    // The records of this read have to supersede those of the first one at their shifted places,
    // and an entity named AMP must also clear the declared one at index 0.
    f.Read(model.File(300));

    // ASSERT rather than EXPECT, here and for the other sizes, because the loops use the model's
    // index on the tables.
    ASSERT_EQ(f.tables.elements.size(), model.elements.size());
    for (std::size_t i = 0; i < model.elements.size(); ++i) {
      EXPECT_EQ(f.ElementName(i), model.elements[i]) << "element " << i;
    }
    ASSERT_EQ(f.tables.entities.size(), model.entities.size());
    for (std::size_t i = 0; i < model.entities.size(); ++i) {
      EXPECT_EQ(f.Fetch(f.tables.entities[i].name), model.entities[i].name) << "entity " << i;
      EXPECT_EQ(f.tables.entities[i].value, model.entities[i].value) << "entity " << i;
    }
    ASSERT_EQ(f.tables.elementAttributes.size(), model.pairs.size());
    for (std::size_t i = 0; i < model.pairs.size(); ++i) {
      EXPECT_EQ(f.Fetch(f.tables.elementAttributes[i].element), model.pairs[i].element) << i;
      EXPECT_EQ(f.Fetch(f.tables.elementAttributes[i].attribute), model.pairs[i].attribute) << i;
    }
    // Both lists are compared, so an id cleared in the wrong language shows up in the other list.
    for (std::size_t slot = 1; slot <= 2; ++slot) {
      const auto& list = f.tables.languages[slot].messages;
      ASSERT_EQ(list.size(), model.messages[slot].size());
      for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id.str(), model.messages[slot][i]) << "language " << slot << " " << i;
      }
    }
  }
}

}  // namespace
