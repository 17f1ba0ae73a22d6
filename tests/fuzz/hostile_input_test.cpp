// Hostile documents and configurations at the formatter's limits: malformed markup never
// stops a run, and what lies past a limit ends in a fatal stop with its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_reader.h"
#include "config/markup_tables.h"
#include "formatter/formatter_fixture.h"
#include "shell/program_fixture.h"
#include "support/program_exit.h"

namespace {

class HostileDocumentTest : public formatter::testing::FormatterTest {
 protected:
  void SetUp() override {
    platform.WriteFile("HXV.INI", formatter::testing::ReadSourceFile("data/hxv.ini"));
    world.ReadConfiguration("HXV.INI");
    world.DeriveSettings();
    settings.temporaryDirectory = platform.DosRoot();
  }

  /// Formats the document; the fatal text, empty when the run ended normally.
  std::string FormatStops(std::string_view document, bool viewer = false) {
    try {
      Format(document, viewer);
    } catch (const support::ProgramExit& end) {
      EXPECT_EQ(end.exitCode, 1);
      EXPECT_FALSE(runtime.fatalText.empty());
      return runtime.fatalText;
    }
    return {};
  }

  /// The longest line of the last formatted text.
  std::size_t LongestLine() const {
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = output.text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      longest = std::max(longest, end - start);
    }
    return longest;
  }
};

TEST_F(HostileDocumentTest, OneLineOfAMegabyteWithoutABlank) {
  const std::string word(1 << 20, 'x');
  for (bool viewer : {false, true}) {
    SCOPED_TRACE(viewer ? "viewer" : "batch");
    EXPECT_EQ(FormatStops("<P>" + word, viewer), "");
    EXPECT_LE(LongestLine(), 255u);
    EXPECT_EQ(std::count(output.text.begin(), output.text.end(), 'x'), 1 << 20);
  }
}

// 100,000 elements opened without an end, taking one element of every start procedure the
// shipped configuration uses in turn, so each kind is nested thousands of levels past its
// limit. The kinds that hide or capture what follows get a document each; nested tables have
// their own test below.
TEST_F(HostileDocumentTest, HundredThousandOpenElementsOfEveryKind) {
  using config::ProcedureId;
  std::set<ProcedureId> seen;
  std::vector<std::string> shown;
  std::vector<std::string> hiding;
  for (const config::ElementDef& element : tables.elements) {
    const ProcedureId id = element.startProcedure;
    if (!config::IsSet(element.name) || id == ProcedureId::TABLE || !seen.insert(id).second) {
      continue;
    }
    const bool hides =
        id == ProcedureId::COMMENT || id == ProcedureId::TITLE || id == ProcedureId::ENTITY;
    (hides ? hiding : shown).push_back(store.FetchString(element.name));
  }
  ASSERT_GE(shown.size(), 19u);
  std::vector<std::string> documents;
  documents.emplace_back();
  for (int i = 0; i < 100000; ++i) {
    documents.back() += "<" + shown[i % shown.size()] + ">";
    if (i % 7 == 0) documents.back() += "t ";
  }
  for (const std::string& name : hiding) {
    documents.emplace_back();
    for (int i = 0; i < 100000; ++i) documents.back() += "<" + name + ">t";
  }
  for (const std::string& document : documents) {
    SCOPED_TRACE(document.substr(0, 20));
    FormatStops(document, true);
    EXPECT_LE(LongestLine(), 255u);
    if (&document == &documents.front()) {
      // The text between the shown kinds reaches the output.
      EXPECT_GT(std::count(output.text.begin(), output.text.end(), 't') +
                    std::count(output.text.begin(), output.text.end(), 'T'),
                10000);
    }
  }
}

// Every level beyond the tenth shares the tenth's counters. The lines of each nested table
// pass through every enclosing cell, so the time grows with the square of the depth: 1,000
// levels stand for any depth here.
TEST_F(HostileDocumentTest, ThousandNestedTables) {
  std::string document;
  for (int i = 0; i < 1000; ++i) document += "<TABLE BORDER><TR><TD>cell";
  for (bool viewer : {false, true}) {
    SCOPED_TRACE(viewer ? "viewer" : "batch");
    EXPECT_EQ(FormatStops(document, viewer), "");
    EXPECT_LE(LongestLine(), 255u);
    EXPECT_NE(output.text.find("cell"), std::string::npos);
  }
}

// What is open at the end of the file is dropped; the text before it stays.
TEST_F(HostileDocumentTest, UnterminatedMarkupAtTheEndOfTheFile) {
  const struct {
    const char* document;
  } cases[] = {{"<P>kept <!-- open comment"},
               {"<P>kept <![CDATA[ open section"},
               {"<P>kept <A HREF=\"open value"},
               {"<P>kept <A HREF='open value"},
               {"<P>kept <A HREF=open"},
               {"<P>kept <!ENTITY open \"value"},
               {"<P>kept &amp"},
               {"<P>kept <"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(FormatStops(c.document), "");
    EXPECT_NE(output.text.find("kept"), std::string::npos);
  }
}

TEST_F(HostileDocumentTest, EveryByteEverywhere) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  std::string tagSafe;  // every byte but the ones that end a tag or a value
  for (char c : bytes) {
    if (c != '>' && c != '"' && c != '\'') tagSafe += c;
  }
  const std::string cases[] = {
      "<P>" + bytes,
      "<" + tagSafe + ">text",
      "<P " + tagSafe + "=x>text",
      "<A HREF=\"" + tagSafe.substr(0, 250) + "\">text</A>",
      "<A NAME=" + tagSafe.substr(0, 190) + ">text</A>",
      "&" + bytes + ";",
      "<!--" + bytes + "-->text",
      "<PRE>" + bytes + "</PRE>",
      "<TABLE><TR><TD>" + bytes + "<TD>" + bytes + "</TABLE>",
  };
  for (const std::string& document : cases) {
    for (bool viewer : {false, true}) {
      SCOPED_TRACE(document.substr(0, 12) + (viewer ? " viewer" : " batch"));
      EXPECT_EQ(FormatStops(document, viewer), "");
      EXPECT_LE(LongestLine(), 255u);
    }
  }
}

// A character that arrives for a value already past its limit is a fatal stop of the whole
// program with its message on the screen. A quoted value counts its opening quote, so 250
// characters fit between the quotes; an unquoted value reaches 201 before the stop. With
// LENIENT_HTML, as shipped, the value is cut there instead and the run goes on.
class HostileProgramTest : public shelltest::ProgramTest {};

TEST_F(HostileProgramTest, AttributeValuesAtAndPastTheirLimits) {
  const std::string shipped = formatter::testing::ReadSourceFile("data/hxv.ini");
  std::string strict = shipped;
  const std::string lenientLine = "LENIENT_HTML=ON\n";
  ASSERT_NE(strict.find(lenientLine), std::string::npos);
  strict.erase(strict.find(lenientLine), lenientLine.size());
  const struct {
    std::string document;
    int exitCode;
    const char* shown;  // on the screen after the stop; nullptr: no stop
  } cases[] = {
      {"<P ID=\"" + std::string(250, 'q') + "\">x", 0, nullptr},
      {"<P ID=\"" + std::string(251, 'q') + "\">x", 1, "Quoted attribute value too long"},
      {"<P ID='" + std::string(251, 'q') + "'>x", 1, "Quoted attribute value too long"},
      {"<P ID=" + std::string(200, 'u') + ">x", 0, nullptr},
      {"<P ID=" + std::string(201, 'u') + ">x", 0, nullptr},
      {"<P ID=" + std::string(202, 'u') + ">x", 1, "value too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document.size());
    fake.WriteFile("DOC.HTM", c.document);
    fake.WriteFile("PROG/HXV.INI", strict);
    EXPECT_EQ(RunProgram("-BATCH DOC.HTM"), c.exitCode);
    if (c.shown != nullptr) {
      EXPECT_NE(ScreenText().find(c.shown), std::string::npos) << ScreenText();
    }
    fake.WriteFile("PROG/HXV.INI", shipped);
    EXPECT_EQ(RunProgram("-BATCH DOC.HTM"), 0) << ScreenText();
  }
}

struct ConfigurationAtScale : formatter::testing::FormatterTest {};

// Every section repeated 10,000 times with the same keys: the later record wins and the
// read stays quick enough to finish.
TEST_F(ConfigurationAtScale, TenThousandSectionsWithDuplicateKeys) {
  std::string text = "[HXV-SETUP]\nMATCH_STRING=%S\n";
  for (int i = 0; i < 10000; ++i) {
    const std::string n = std::to_string(i);
    text += "[HXV-SETUP]\nLINE_WIDTH=" + std::to_string(20 + i % 50) + "\nLINE_WIDTH=60\n";
    text += "[MESSAGE]\nMSG_ID=X30\nSTRING=end " + n + "\n";
    text += "[ELEMENT]\nELEMENT=P\nSTART_STRING=s" + n + "\n";
    text += "[ENTITY]\nENTITY=e\nSTRING=v" + n + "\n";
    text += "[ELEMENT-ATTRIBUTE]\nELEMENT=A\nATTRIBUTE=HREF\nPROCEDURE=A_HREF\n";
  }
  platform.WriteFile("BIG.INI", text);
  config::ConfigContext config{settings, tables, store, files, runtime, "HXV", ""};
  ASSERT_NO_THROW(config::ReadConfiguration(config, "BIG.INI")) << runtime.fatalText;
  EXPECT_EQ(settings.lineWidth, 60);
  EXPECT_EQ(messages.GetMessage("X30", "", "", ""), "end 9999");
  int named = 0;
  for (const config::ElementDef& element : tables.elements) {
    if (config::IsSet(element.name) && store.FetchString(element.name) == "P") {
      ++named;
      EXPECT_EQ(store.FetchString(element.startString), "s9999");
    }
  }
  EXPECT_EQ(named, 1);
}

}  // namespace
