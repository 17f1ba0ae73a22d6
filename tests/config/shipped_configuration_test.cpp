// The shipped data/hxv.ini read with the real reader: it loads, every message the program
// asks for exists in each language with placeholders that its callers fill, the option
// words abbreviate without clashes, screen texts fit their places, the element, attribute
// and entity tables resolve as the formatter relies on, and the manual data/hxv.htm
// formats through them into clean text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_fixture.h"
#include "config/configuration_reader.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "formatter/formatter_fixture.h"
#include "shell/command_tokens.h"
#include "support/text_utils.h"

namespace {

using config::ProcedureId;

// Every message identifier the program uses, with the parameters each call passes: a digit
// names a parameter that the call fills, "|" separates the calls that pass different sets.
// A placeholder whose parameter a call leaves empty would stay visible in the text.
struct MessageUse {
  const char* id;
  const char* calls;
};

// clang-format off
constexpr MessageUse kMessageUses[] = {
    // Option words, usage screen, procedure list (command line).
    {"CL0", ""}, {"CL1", ""}, {"CL2", ""}, {"CL3", ""}, {"CL4", ""}, {"CL5", ""}, {"CL7", ""},
    {"CL8", ""}, {"CL9", ""}, {"CLA", ""}, {"CLB", ""}, {"CLC", ""}, {"CLD", ""}, {"S30", ""},
    {"S31", ""}, {"S32", "1"}, {"S33", ""}, {"S34", "1"}, {"S35", ""}, {"S36", ""}, {"S37", ""},
    {"S38", ""}, {"S39", ""}, {"S40", ""}, {"S41", ""}, {"S42", ""}, {"S50", ""}, {"S51", ""},
    {"S94", "1"}, {"S96", "1"}, {"S97", "1"}, {"F10", ""}, {"F22", "1"}, {"F23", ""},
    {"H99", ""}, {"S60", ""}, {"S61", ""}, {"S64", ""}, {"S65", ""},
    // Configuration: C04 also comes from a table row beyond COLS, without parameters.
    {"C04", "|12"}, {"C10", "1"}, {"C12", "1"}, {"C13", "123"}, {"C14", "123"}, {"I01", ""},
    {"I02", "1"},
    // Log, start-up, batch mode and the formatter.
    {"I20", "1"}, {"X30", ""}, {"P10", "1"}, {"P11", "1"}, {"P12", "12"}, {"P15", "1"},
    {"H10", "1"}, {"H11", "1"}, {"H12", "1"}, {"H13", "1"}, {"H15", "1"}, {"H22", "1"},
    {"H23", "1"}, {"X20", ""},
    // Viewer: pages, screen lines, links, search, blocks, dialogs.
    {"S85", "1"}, {"I10", "1"}, {"I11", "1|12"}, {"I12", "1"}, {"P01", ""}, {"P02", ""},
    {"P03", ""}, {"S95", ""}, {"SR1", ""}, {"SR2", ""}, {"SR3", ""}, {"SR4", ""}, {"SR5", ""},
    {"SR6", ""}, {"SR7", ""}, {"SR8", ""}, {"S75", ""}, {"S76", "1"}, {"S71", ""}, {"S73", ""},
    {"F36", "1"}, {"P07", ""}, {"P08", ""}, {"X01", ""}, {"X02", ""}, {"X03", ""}, {"X04", ""},
    {"S90", ""}, {"S91", ""}, {"S92", ""}, {"S93", ""}, {"S98", ""}, {"S82", ""}, {"S80", ""},
    {"S86", "12"}, {"S87", "1"}, {"S81", ""}, {"S88", ""}, {"S89", ""}, {"S70", "12"},
    {"S72", ""}, {"S74", ""}, {"S77", ""}, {"X10", ""}, {"X11", ""},
    // Directory index page and file selection dialog.
    {"P04", ""}, {"F01", ""}, {"F20", "1"}, {"F30", ""}, {"F31", ""}, {"F32", "1|123"},
    {"F34", "13"}, {"F12", ""}, {"P05", ""}, {"S25", ""}, {"S26", ""}, {"S27", ""}, {"S83", ""},
};
// clang-format on
// S93 is passed one parameter that is always empty, which is the same as none.

constexpr const char* kLanguageCodes[] = {"EN", "DE"};

std::string DosPathOfSource(const std::string& relative) {
  std::string path = "C:" + std::string(HXV_SOURCE_DIR) + "/" + relative;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

bool HoldsPlaceholder(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && std::toupper(static_cast<unsigned char>(text[i + 1])) == 'S') return true;
  }
  return false;
}

class ShippedConfiguration : public ::testing::Test, protected config_test::ConfigFixture {
 protected:
  void SetUp() override { config::ReadConfiguration(context, DosPathOfSource("data/hxv.ini")); }

  void SelectLanguage(const char* code) {
    tables.SelectLanguageByCode(code);
    ASSERT_EQ(std::string(tables.languages[tables.currentLanguage].code.str()), code);
  }

  const config::ElementDef& Element(std::string_view tag, bool endTag = false) {
    const config::ElementDef* element = tables.FindElement(store, tag, endTag);
    EXPECT_NE(element, nullptr);
    return *element;
  }

  // ResolveEntity's walk: the first record whose value equals the code, or whose name
  // equals the name exactly.
  const config::EntityDef* Entity(std::string_view name, std::uint16_t code) {
    for (const config::EntityDef& entity : tables.entities) {
      if (code != 0 && entity.value == code) return &entity;
      if (!name.empty() && config::IsSet(entity.name) && Fetch(entity.name) == name) return &entity;
    }
    return nullptr;
  }

  config::Messages messages{tables, store, settings, runtime};
};

TEST_F(ShippedConfiguration, ReadsWithoutFatalStopAndSetsTheSettings) {
  EXPECT_EQ(runtime.fatalText, "");
  EXPECT_EQ(tables.languageCount, 2);
  EXPECT_EQ(settings.matchString.str(), "%S");
  EXPECT_EQ(settings.newPageString.str(), "{:PAGE:%S:}");
  EXPECT_TRUE(settings.useColors);
  EXPECT_TRUE(settings.generateToc);
  EXPECT_EQ(settings.tableFrame, config::FrameMode::Html);
  EXPECT_EQ(settings.lineWidth, 79);
  EXPECT_TRUE(settings.linkHighlight);
  EXPECT_EQ(settings.linkCase, config::LinkCase::Keep);
  EXPECT_TRUE(settings.mouse);
  EXPECT_TRUE(settings.fitTerminal);
  EXPECT_TRUE(settings.lenientHtml);
  // Left unset so that the platform's temporary directory is used; without TEMP the reader
  // falls back to the program directory.
  EXPECT_EQ(settings.temporaryDirectory.str(), programDirectory);
}

TEST_F(ShippedConfiguration, EveryMessageExistsInEachLanguageWithItsPlaceholdersFilled) {
  for (const char* code : kLanguageCodes) {
    SelectLanguage(code);
    for (const MessageUse& use : kMessageUses) {
      SCOPED_TRACE(std::string(code) + " " + use.id);
      const std::string text = messages.MessageText(use.id);
      ASSERT_FALSE(text.empty());
      std::string_view calls = use.calls;
      while (true) {
        const std::size_t bar = calls.find('|');
        const std::string_view filled = calls.substr(0, bar);
        auto parameter = [&](char digit, const char* value) {
          return filled.find(digit) != std::string_view::npos ? value : "";
        };
        const std::string result = messages.GetMessage(
            use.id, parameter('1', "alpha"), parameter('2', "beta"), parameter('3', "gamma"));
        EXPECT_FALSE(HoldsPlaceholder(result)) << "calls with \"" << filled << "\": " << result;
        if (bar == std::string_view::npos) break;
        calls.remove_prefix(bar + 1);
      }
    }
    // Help pages and the information screen: a missing line would shift the rows below it.
    // The information screen lists the configuration files read after its last line, so it
    // leaves the rows after HSL free (HSM to HSS), up to its footer HST.
    for (const char* prefix : {"H1", "H2", "HS"}) {
      for (char letter = 'A'; letter <= 'T'; ++letter) {
        const std::string id = std::string(prefix) + letter;
        const bool listRow = id > "HSL" && id < "HST";
        EXPECT_EQ(messages.MessageText(id).empty(), listRow) << code << " " << id;
      }
    }
  }
}

TEST_F(ShippedConfiguration, OptionWordsAbbreviateToTheirOwnRuleOnly) {
  // The option table's rules in their order; "=" rules match the word before the "=".
  struct Rule {
    const char* id;
    const char* suffix;
  };
  constexpr Rule kRules[] = {{"CL1", "+"}, {"CL1", "-"}, {"CL1", "*"}, {"CL2", ""},  {"CL3", ""},
                             {"CL4", ""},  {"CL5", "+"}, {"CL5", "-"}, {"CL5", "*"}, {"CL7", "="},
                             {"CL8", "="}, {"CLE", "="}, {"CL9", ""},  {"CL0", ""},  {"CLA", ""},
                             {"CLB", "+"}, {"CLB", "-"}, {"CLC", "+"}, {"CLC", "-"}, {"CLD", "+"},
                             {"CLD", "-"}};
  for (const char* code : kLanguageCodes) {
    SelectLanguage(code);
    auto firstRule = [&](const std::string& token) -> int {
      for (int r = 0; r < static_cast<int>(std::size(kRules)); ++r) {
        std::string word = messages.GetMessage(kRules[r].id);
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (std::string_view(kRules[r].suffix) == "=") {
          const std::size_t equals = token.find('=');
          if (equals != std::string::npos &&
              shell::MatchesOptionWord(std::string_view(token).substr(0, equals), word, ""))
            return r;
        } else if (shell::MatchesOptionWord(token, word, kRules[r].suffix)) {
          return r;
        }
      }
      return -1;
    };
    for (int r = 0; r < static_cast<int>(std::size(kRules)); ++r) {
      const std::string word = messages.GetMessage(kRules[r].id);
      for (std::size_t n = 1; n <= word.size(); ++n) {
        const std::string suffix = kRules[r].suffix;
        const std::string token = word.substr(0, n) + (suffix == "=" ? "=A.INI" : suffix);
        SCOPED_TRACE(std::string(code) + " " + token);
        EXPECT_EQ(firstRule(token), r);
      }
    }
    // The fixed options come after every rule, so no word may take them first.
    for (const char* fixed : {"XB", "XD", "XE", "XT"}) EXPECT_EQ(firstRule(fixed), -1) << fixed;
    // --help, -h and --version come before the words: none of the words may lose a token to them.
    for (const char* gnu : {"-HELP", "H", "-VERSION"}) EXPECT_EQ(firstRule(gnu), -1) << gnu;
  }
}

TEST_F(ShippedConfiguration, ScreenTextsFitWhereTheyAreShown) {
  for (const char* code : kLanguageCodes) {
    SelectLanguage(code);
    SCOPED_TRACE(code);
    // Key-help lines stand on line 25; a full 80 columns would scroll the screen.
    for (const char* id : {"P01", "P02", "P03", "P04", "P05"}) {
      EXPECT_LE(messages.MessageText(id).size(), 79u) << id;
    }
    // Help and information lines are written after two blanks, one per row of the window.
    for (const char* prefix : {"H1", "H2", "HS"}) {
      for (char letter = 'A'; letter <= 'T'; ++letter) {
        const std::string id = std::string(prefix) + letter;
        EXPECT_LE(messages.MessageText(id).size() + 2, 79u) << id;
      }
    }
    // The information screen writes its values at columns 26 (12 wide, rows 4 to 6) and 70
    // (rows 3 to 9 and 11): the labels must leave those places free.
    for (int row : {4, 5, 6}) {
      const std::string line = "  " + messages.MessageText(std::string("HS") + char('A' + row - 1));
      SCOPED_TRACE(line);
      ASSERT_GE(line.size(), 37u);
      EXPECT_EQ(line.substr(25, 12), std::string(12, ' '));
    }
    for (int row : {3, 4, 5, 6, 7, 8, 9, 11}) {
      const std::string line = "  " + messages.MessageText(std::string("HS") + char('A' + row - 1));
      EXPECT_LE(line.size(), 69u) << line;
    }
    // Labels of the file dialog are cut to 7 columns, the yes/no words give the keys.
    for (const char* id : {"S25", "S26", "S27"})
      EXPECT_LE(messages.MessageText(id).size(), 7u) << id;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(messages.MessageText("X10")[0])));
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(messages.MessageText("X11")[0])));
    EXPECT_NE(messages.MessageText("X10")[0], messages.MessageText("X11")[0]);
    // The line prompt puts ": " after its label itself.
    for (const char* id : {"S71", "S80", "S81", "S82", "S83", "F01"}) {
      EXPECT_NE(messages.MessageText(id).back(), ':') << id;
    }
  }
}

TEST_F(ShippedConfiguration, KeyElementsRunTheRightProcedures) {
  struct Case {
    const char* tag;
    ProcedureId start;
    ProcedureId end;
  };
  const Case cases[] = {
      {"HTML", ProcedureId::HTML, ProcedureId::HTML},
      {"BODY", ProcedureId::HTML, ProcedureId::EL_FIRST},
      {"TITLE", ProcedureId::TITLE, ProcedureId::TITLE},
      {"h1", ProcedureId::GEN_LVL_1, ProcedureId::GEN_LVL_1},
      {"H6", ProcedureId::GEN_LVL_6, ProcedureId::GEN_LVL_6},
      {"UL", ProcedureId::LIST, ProcedureId::LIST},
      {"OL", ProcedureId::LIST_ORD, ProcedureId::LIST},
      {"LI", ProcedureId::LIST_ITEM, ProcedureId::EL_FIRST},
      {"DL", ProcedureId::LIST, ProcedureId::LIST},
      {"DT", ProcedureId::SUP_INDENT, ProcedureId::EL_FIRST},
      {"PRE", ProcedureId::PRE, ProcedureId::PRE},
      {"CENTER", ProcedureId::CENTER, ProcedureId::CENTER},
      {"HR", ProcedureId::HR, ProcedureId::EL_FIRST},
      {"TABLE", ProcedureId::TABLE, ProcedureId::TABLE},
      {"TR", ProcedureId::TABLE_ROW, ProcedureId::TABLE_ROW},
      {"TD", ProcedureId::TABLE_CELL, ProcedureId::EL_FIRST},
      {"TH", ProcedureId::TABLE_HDR, ProcedureId::EL_FIRST},
      {"CAPTION", ProcedureId::CENTER_NTB, ProcedureId::CENTER_NTB},
      {"SCRIPT", ProcedureId::COMMENT, ProcedureId::COMMENT},
      {"STYLE", ProcedureId::COMMENT, ProcedureId::COMMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const config::ElementDef& element = Element(c.tag);
    EXPECT_EQ(Fetch(element.name), support::UpperCase(c.tag));
    EXPECT_EQ(element.startProcedure, c.start);
    EXPECT_EQ(element.endProcedure, c.end);
  }
  // An element that is not configured takes the default record: nothing runs, nothing is
  // written, and its attributes are not looked up.
  const config::ElementDef& unknown = Element("BLINKY");
  EXPECT_EQ(&unknown, &tables.elements.front());
  EXPECT_EQ(unknown.startProcedure, ProcedureId::EL_FIRST);
  EXPECT_FALSE(config::IsSet(unknown.startString) || config::IsSet(unknown.endString));
  // Paragraphs end the line twice (one empty line), line breaks once; a heading opens its
  // colour (yellow, code 16 O Q) after the line ends and closes it before them.
  EXPECT_EQ(Fetch(Element("P").startString), "\r\r");
  EXPECT_EQ(Fetch(Element("BR").startString), "\r");
  // A list item's mark is followed by a hard blank (written as byte 127, read as 160).
  EXPECT_EQ(Fetch(Element("LI").startString), "\xA0");
  EXPECT_EQ(Fetch(Element("H1").startString), "\r\r\x10OQ");
  EXPECT_EQ(Fetch(Element("H1", true).endString), "\x10QQ\r\r");
}

TEST_F(ShippedConfiguration, KeyAttributesRunTheRightProcedures) {
  struct Case {
    const char* element;
    const char* attribute;
    ProcedureId procedure;
  };
  const Case cases[] = {
      {"A", "HREF", ProcedureId::A_HREF},         {"A", "NAME", ProcedureId::A_NAME},
      {"H2", "id", ProcedureId::A_NAME},          {"TABLE", "COLS", ProcedureId::TAB_COLS},
      {"TABLE", "WIDTH", ProcedureId::TAB_WIDTH}, {"TABLE", "BORDER", ProcedureId::TAB_BORDER},
      {"TABLE", "RULES", ProcedureId::TAB_RULES}, {"TABLE", "FRAME", ProcedureId::TAB_FRAME},
      {"TD", "WIDTH", ProcedureId::CEL_WIDTH},    {"TH", "ALIGN", ProcedureId::CEL_ALIGN},
      {"TD", "COLSPAN", ProcedureId::CEL_COLSP},  {"TH", "ROWSPAN", ProcedureId::CEL_ROWSP},
      {"COL", "ALIGN", ProcedureId::COL_ALIGN},   {"IMG", "ALT", ProcedureId::OUT_TEXT},
      {"HTML", "LANG", ProcedureId::A_LANG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + "/" + c.attribute);
    const config::ElementAttributeDef* found =
        tables.FindElementAttribute(store, &Element(c.element), c.element, c.attribute);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->procedure, c.procedure);
  }
  // Pictures show their alternative text in brackets; the link colour opens at HREF.
  EXPECT_EQ(Fetch(tables.FindElementAttribute(store, &Element("IMG"), "IMG", "ALT")->string),
            "[%S]");
  EXPECT_EQ(Fetch(tables.FindElementAttribute(store, &Element("A"), "A", "HREF")->string),
            "\x10JQ");
  // The language codes match what a LANG attribute selects.
  tables.SelectLanguageByCode("\"de\"");
  EXPECT_EQ(messages.GetMessage("X10"), "Ja");
}

TEST_F(ShippedConfiguration, EntitiesGiveCodePage437OrAReadableStandIn) {
  struct Case {
    const char* name;
    std::uint16_t code;
    const char* text;
  };
  const Case cases[] = {
      {"eacute", 233, "\x82"},
      {"Auml", 196, "\x8E"},
      {"szlig", 223, "\xE1"},
      {"nbsp", 160, "\xA0"},
      {"copy", 169, "(c)"},
      {"mdash", 8212, "--"},
      {"ndash", 8211, "-"},
      {"hellip", 8230, "..."},
      {"le", 8804, "\xF3"},
      {"sup1", 185, "1"},
      {"frac12", 189, "\xAB"},
      {"amp", 38, "&"},
      {"euro", 8364, "EUR"},
      {"trade", 8482, "(TM)"},
      {"shy", 173, ""},
      // Byte 160 is the formatter's non-breaking blank, so a-acute cannot use it.
      {"aacute", 225, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const config::EntityDef* byName = Entity(c.name, 0);
    const config::EntityDef* byCode = Entity("", c.code);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byCode);
    EXPECT_EQ(Fetch(byName->string), c.text);
  }
  // No definition was cleared by a later duplicate: the 252 names of HTML 4 and apos each
  // kept their name and value.
  const auto named =
      std::count_if(tables.entities.begin(), tables.entities.end(),
                    [](const auto& e) { return config::IsSet(e.name) && e.value != 0; });
  EXPECT_EQ(named, 253);
  EXPECT_TRUE(std::all_of(tables.entities.begin(), tables.entities.end(),
                          [](const auto& e) { return e.value != 0; }));
}

class ShippedManual : public formatter::testing::FormatterTest {
 protected:
  void SetUp() override {
    config::ConfigContext config{settings, tables, store, files, runtime, "HXV", ""};
    config::ReadConfiguration(config, DosPathOfSource("data/hxv.ini"));
    // What start-up derives after the main file.
    settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
    settings.screenLines = 20;
  }

  /// The manual's formatted text; batch mode leaves out colours and the contents page as
  /// the batch conversion does.
  std::string FormatManual(bool viewer) {
    if (!viewer) settings.useColors = settings.generateToc = settings.tocEntryOnNewScreen = false;
    carry.title = "? ? ?";
    return Format(formatter::testing::ReadSourceFile("data/hxv.htm"), viewer);
  }
};

TEST_F(ShippedManual, ReadsAsPlainTextInBatchMode) {
  const std::vector<std::string> lines = LinesOf(FormatManual(false));
  EXPECT_EQ(support::TrimLeft(carry.title.str()), "hxv - the HTML/XML viewer");
  const std::regex strayMarkup("<[A-Za-z/!]");
  // An entity that the table lacks is written as "&", its name and a blank.
  const std::regex unresolvedEntity("&#?[A-Za-z0-9]+( |$)");
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), static_cast<std::size_t>(settings.lineWidth));
    EXPECT_FALSE(std::regex_search(line, strayMarkup));
    EXPECT_FALSE(std::regex_search(line, unresolvedEntity));
    EXPECT_EQ(line.find('\x10'), std::string::npos);
  }
  // Headings stand on lines of their own, the option table is drawn as a grid, entities
  // became code page 437 characters.
  for (const char* heading :
       {"What hxv does", "Starting hxv", "Options", "The viewer", "Keys", "Batch mode",
        "Generated pages", "The configuration file", "Settings", "Files and exit codes"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
  }
  const auto gridLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("|-BATCH", 0) == 0;
  });
  ASSERT_NE(gridLine, lines.end());
  EXPECT_TRUE(std::regex_match(gridLine[-1], std::regex("\\+-+\\+-+\\+"))) << gridLine[-1];
  EXPECT_EQ(gridLine->back(), '|');
  const std::string all = [&] {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
  }();
  EXPECT_NE(all.find("(\x82)"), std::string::npos);  // &eacute;
  EXPECT_NE(all.find("((c))"), std::string::npos);   // &copy;
}

TEST_F(ShippedManual, FormatsIntoPagesTheViewerAccepts) {
  const std::vector<std::string> lines = LinesOf(FormatManual(true));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "{:PAGE:1:}");
  // The viewer takes a text line that holds nothing but a marker for a malformed link line,
  // and a page of more than SCREEN_LINES lines (plus its end line) for a fault.
  const std::regex markerOnly("\\{:A[RN]:[0-9]+:\\}");
  int pageLines = 0;
  int pages = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    if (line.rfind("{:PAGE:", 0) == 0) {
      EXPECT_EQ(line, "{:PAGE:" + std::to_string(++pages) + ":}");
      pageLines = 0;
    } else if (line.rfind("{:AR:", 0) != 0 && line.rfind("{:AN:", 0) != 0) {
      EXPECT_LE(++pageLines, settings.screenLines);
    }
    EXPECT_FALSE(std::regex_match(line, markerOnly));
  }
  EXPECT_GT(pages, 5);
}

}  // namespace

namespace {

// Numeric references to common typographic code points read through the shipped table.
TEST_F(ShippedManual, TypographicCodePointsReadWell) {
  settings.useColors = false;
  const struct {
    const char* reference;
    const char* text;
  } cases[] = {
      {"&#8364;", "EUR"}, {"&#8226;", "\xF9"}, {"&#8482;", "(TM)"}, {"&#8230;", "..."},
      {"&#8211;", "-"},   {"&#8212;", "--"},   {"&#8216;", "'"},    {"&#8217;", "'"},
      {"&#8218;", ","},   {"&#8220;", "\""},   {"&#8221;", "\""},   {"&#8222;", ",,"},
      {"&#x20AC;", "EUR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(Format(std::string("<HTML>a") + c.reference + "b"),
              std::string("a") + c.text + "b\r\n");
  }
}

std::string StripColours(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x10') {
      i += 2;
    } else {
      text += line[i];
    }
  }
  return text;
}

// A link inside a heading: its end tag goes back to the heading's colour, not the default.
TEST_F(ShippedManual, LinkEndInAHeadingRestoresTheHeadingColour) {
  for (const bool toc : {false, true}) {
    SCOPED_TRACE(toc ? "contents on" : "contents off");
    settings.generateToc = toc;
    const std::vector<std::string> lines =
        LinesOf(Format("<HTML><H2>a <A HREF=\"x.htm\">b</A> c</H2>d", true));
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return StripColours(line).find("b c") != std::string::npos;
    });
    ASSERT_NE(heading, lines.end()) << ::testing::PrintToString(lines);
    const std::string& line = *heading;
    const std::string green = "\x10KQ";  // LIGHTGREEN on RESET
    const std::size_t afterLink = line.find("b\x10");
    ASSERT_NE(afterLink, std::string::npos) << line;
    EXPECT_EQ(line.substr(afterLink + 1, 3), green) << line;
  }
}

}  // namespace

namespace {

// Frames become links to their pages, form controls leave a bracketed trace, and the text
// of scripts, styles, templates and inline SVG stays out of the batch text.
TEST_F(ShippedManual, FramesAndFormControlsInBatchText) {
  settings.useColors = settings.generateToc = settings.tocEntryOnNewScreen = false;
  const struct {
    const char* document;
    const char* text;
  } cases[] = {
      {"tests/fixtures/formatter/frameset.htm",
       "Frame: menu \r\n"
       "Frame: Contents \r\n"
       "\r\n"
       "This page uses frames.\r\n"
       "\r\n"
       "Before \r\n"
       "Frame: Advert\r\n"
       "no frames after\r\n"
       "\r\n"},
      {"tests/fixtures/formatter/form.htm",
       "Find: [Go] [Search]\r\n"
       "\r\n"
       "Colour: [Red]\r\n"
       "\r\n"
       "[Write here]\r\n"
       "\r\n"
       "End\r\n"
       "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(Format(formatter::testing::ReadSourceFile(c.document)), c.text);
  }
}

// In the viewer a frame's label is the text of a link to its SRC.
TEST_F(ShippedManual, FrameLabelIsTheLinkText) {
  const std::vector<std::string> lines =
      LinesOf(Format("<HTML><FRAMESET><FRAME SRC=\"menu.html\" NAME=\"menu\"></FRAMESET>", true));
  const auto link = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return std::regex_match(line, std::regex("\\{:AR:menu\\.html.[0-9]+:\\}", std::regex::icase));
  });
  ASSERT_NE(link, lines.end()) << ::testing::PrintToString(lines);
  const std::string number = link->substr(link->size() - 3, 1);
  EXPECT_NE(std::find_if(link + 1, lines.end(),
                         [&](const std::string& line) {
                           return StripColours(line).find("{:AR:" + number + ":}Frame: menu") !=
                                  std::string::npos;
                         }),
            lines.end())
      << ::testing::PrintToString(lines);
}

}  // namespace

namespace {

// Blocks of real pages through the shipped element strings, with LENIENT_HTML as shipped
// and without it, where the older rules of list ends, terms and hidden elements hold.
TEST_F(ShippedManual, ListsTermsAndHiddenElementsInBatchText) {
  settings.useColors = settings.generateToc = settings.tocEntryOnNewScreen = false;
  const struct {
    const char* name;
    const char* body;  ///< inside <html><body>
    const char* lenient;
    const char* strict;  ///< nullptr: as with LENIENT_HTML
  } cases[] = {
      {"a paragraph follows the item's mark", "<ul><li><p>coded in pure Python</p></li></ul>",
       "  + coded in pure Python\r\n\r\n", nullptr},
      {"a heading follows the item's mark", "<ul><li><h3>Head</h3></li></ul>", "  + Head\r\n\r\n",
       nullptr},
      {"blocks after the first keep their empty line",
       "<ol><li><div><p>one</p><p>two</p></div><li>three</ol>",
       " 1.  one\r\n\r\n  two\r\n\r\n 2.  three\r\n", nullptr},
      {"an empty item keeps its own line", "<ul><li></li><li>b</ul>", "  +\r\n  + b\r\n", nullptr},
      {"text after the mark, then a paragraph", "<ul><li>a<p>b</ul>", "  + a\r\n\r\n  b\r\n",
       nullptr},
      {"a description's paragraph follows its term", "<dl><dt>t<dd><p>desc</p></dl>",
       "t\r\n    desc\r\n\r\n", " t\r\n  desc\r\n\r\n"},
      {"a heading after a list", "<ul><li>one</li></ul><h2>Next heading</h2>",
       "  + one\r\n\r\nNext heading\r\n\r\n", "  + one\r\nNext heading\r\n\r\n"},
      {"terms without end tags",
       "<p>Before</p><dl><dt>gamma<dd>desc three<dt>delta<dd>desc four</dl><p>After</p>",
       "Before\r\n\r\ngamma\r\n    desc three\r\ndelta\r\n    desc four\r\n\r\nAfter\r\n\r\n",
       "Before\r\n\r\n gamma\r\n  desc three\r\n delta\r\n  desc four\r\nAfter\r\n\r\n"},
      {"terms alone, as in a table of contents",
       "<dl><dt><a href=\"a.html\">1. One</a></dt><dt>2. Two</dt><dt>3. Three</dt></dl>",
       "1. One\r\n2. Two\r\n3. Three\r\n", " 1. One\r\n 2. Two\r\n 3. Three\r\n"},
      {"terms with end tags", "<dl><dt>a</dt><dd>b</dd><dt>c</dt><dd>d</dd></dl>",
       "a\r\n    b\r\n\r\nc\r\n    d\r\n", " a\r\n  b\r\n\r\n c\r\n  d\r\n"},
      {"a list inside a description", "<dl><dt>t<dd>d<ul><li>x</ul></dl>",
       "t\r\n    d\r\n    + x\r\n", " t\r\n  d\r\n    + x\r\n"},
      {"elements hidden inside inline SVG",
       "<p>a<svg width=\"10\"><title>Icon</title><style>.a{}</style><text x=\"1\">svg "
       "text</text><desc>drawing</desc></svg>b</p>",
       "ab\r\n\r\n", "asvg textdrawingb\r\n\r\n"},
      {"script, style and template text",
       "<style>p{}</style><script>var a = 1;</script><template><p>t</p></template><p>shown</p>",
       "shown\r\n\r\n", nullptr},
  };
  for (const bool lenient : {true, false}) {
    settings.lenientHtml = lenient;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (lenient ? " (lenient)" : " (strict)"));
      const char* expected = lenient || c.strict == nullptr ? c.lenient : c.strict;
      EXPECT_EQ(Format(std::string("<html><body>") + c.body + "</body></html>"), expected);
    }
  }
}

// A TITLE inside an SVG leaves the document's title alone.
TEST_F(ShippedManual, SvgTitleIsNoDocumentTitle) {
  settings.useColors = settings.generateToc = false;
  carry.title = "? ? ?";
  Format(
      "<html><head><title>Page</title></head><body><svg><title>Icon</title></svg>"
      "</body></html>");
  EXPECT_EQ(support::TrimLeft(carry.title.str()), "Page");
}

}  // namespace

namespace {

// In the viewer's text a place without text of its own (an anchor between blocks) goes
// with the next line's text, or stands as the empty line the batch text has there; at the
// document's end it still goes out. The blocks are laid out as in the batch text.
TEST_F(ShippedManual, PlacesBetweenBlocksInViewerText) {
  settings.useColors = settings.generateToc = false;
  utilities.dateSeparator = '.';
  const struct {
    const char* body;  ///< inside <html><body>
    const char* text;  ///< after the first page marker
  } cases[] = {
      {"<p>First.</p><span id=\"x1\"></span><p>Next.</p>",
       "First.\r\n\r\n{:AN:X1.1:}\r\n{:AN:1:}Next.\r\n\r\n"},
      {"First.<br><a name=\"a\"></a><br>Next.", "First.\r\n{:AN:A.1:}\r\n{:AN:1:} \r\nNext.\r\n"},
      {"<p>First.</p><a name=\"a\"></a><a name=\"b\"></a>",
       "First.\r\n\r\n{:AN:A.1:}\r\n{:AN:B.2:}\r\n{:AN:1:}{:AN:2:} \r\n"},
      // An item's own place does not part its mark from its text.
      {"<ul><li id=\"i\"><p>text</p></ul>", "{:AN:I.1:}\r\n  + {:AN:1:}text\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Format(std::string("<html><body>") + c.body + "</body></html>", true),
              std::string("{:PAGE:1:}\r\n") + c.text);
  }
}

}  // namespace
