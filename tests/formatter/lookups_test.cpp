#include "formatter/lookups.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formatter/element_dispatch.h"
#include "formatter/formatter_fixture.h"
#include "formatter/formatter_services.h"
#include "support/text_utils.h"

namespace formatter::testing {
namespace {

class FormatterLookups : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("basic"); }

  /// A configured entity at the end of the table, as the configuration reader adds one.
  void Configure(std::string_view name, std::string_view text, std::uint16_t value = 0) {
    tables.entities.push_back({store.StoreString(name), value, store.StoreString(text)});
  }
  std::string Text(FormatterRun& run, std::uint32_t code, std::string_view name) {
    return FindEntity(run, code, name).value_or("(none)");
  }
};

// Tags and attributes in random order, so that names are met first and again, against a
// search of the tables each time.
TEST_F(FormatterLookups, ElementsAndAttributesAnswerAsTheTables) {
  const std::vector<std::string> names = {"IMG",
                                          "/IMG",
                                          "img",
                                          "B",
                                          "/b",
                                          "X",
                                          "FOO",
                                          "HTML",
                                          "P",
                                          "BR",
                                          "TITLE",
                                          "/TITLE",
                                          "U",
                                          "/U",
                                          "CENTER",
                                          "ZZ",
                                          std::string(17, 'Q'),
                                          std::string(45, 'R'),
                                          "A",
                                          ""};
  const std::vector<std::string> attributes = {
      "ALT", "TITLE", "DATA", "LANG", "SRC", std::string(20, 'T'), "alt"};
  FormatterRun run(context);
  FormatterState& s = run.state;
  std::mt19937 random(3);
  for (int round = 0; round < 3000; ++round) {
    const std::string& tag = names[random() % names.size()];
    SCOPED_TRACE(::testing::Message() << "round " << round << " tag " << tag);
    s.scan.elementName = tag;
    DispatchElement(run);
    ASSERT_EQ(s.scan.currentElement, tables.FindElement(store, s.scan.elementName, false));
    ASSERT_EQ(FindElement(run, s.scan.elementName).record, s.scan.currentElement);
    if (s.scan.currentElement == nullptr || IsDefaultElement(run, s.scan.currentElement)) continue;
    for (std::size_t n = random() % 4; n > 0; --n) {
      const std::string attribute = support::UpperCase(attributes[random() % attributes.size()]);
      SCOPED_TRACE(attribute);
      ASSERT_EQ(
          FindAttribute(run, *s.scan.currentElement, s.scan.elementName, attribute),
          tables.FindElementAttribute(store, s.scan.currentElement, s.scan.elementName, attribute));
    }
  }
}

// The first record in table order gives the text: a document's declarations go in front of
// the configuration's entities, and the latest declaration of a name comes first of all.
TEST_F(FormatterLookups, LatestDeclarationWinsAndDeclaredComeBeforeConfigured) {
  Configure("COPY", "(c)", 169);
  Configure("copy", "small c");
  FormatterRun run(context);
  EXPECT_EQ(Text(run, 0, "COPY"), "(c)");
  AddDocumentEntity(run, "COPY", "declared");
  EXPECT_EQ(Text(run, 0, "COPY"), "declared");
  AddDocumentEntity(run, "copy", "later");  // declared names are upper-cased
  EXPECT_EQ(Text(run, 0, "COPY"), "later");
  EXPECT_EQ(Text(run, 0, "copy"), "small c");
  EXPECT_EQ(Text(run, 169, ""), "(c)");  // a code matches by value alone
  EXPECT_EQ(Text(run, 0, "NONE"), "(none)");
  // The next run finds the earlier run's declarations in front, in the same order.
  FormatterRun next(context);
  EXPECT_EQ(Text(next, 0, "COPY"), "later");
  EXPECT_EQ(Text(next, 8230, ""), "...");
}

TEST_F(FormatterLookups, DeclarationForgetsWhatReferencesGave) {
  FormatterRun run(context);
  RememberEntity(run, "E", "before");
  ASSERT_NE(RememberedEntity(run, "E"), nullptr);
  EXPECT_EQ(*RememberedEntity(run, "E"), "before");
  EXPECT_EQ(RememberedEntity(run, "F"), nullptr);
  AddDocumentEntity(run, "E", "after");
  EXPECT_EQ(RememberedEntity(run, "E"), nullptr);
}

// Many declarations, each referred to after all of them, and one name declared anew last.
TEST_F(FormatterLookups, ManyDeclaredEntitiesEachGiveTheirOwn) {
  std::string document = "<HTML>";
  constexpr int kCount = 3000;
  for (int i = 0; i < kCount; ++i) {
    document += "<!ENTITY e" + std::to_string(i) + " \"v" + std::to_string(i) + "\">";
  }
  document += "<!ENTITY e7 \"again\">";
  std::string expected;
  for (int i = 0; i < kCount; i += 1000) {
    document += "&E" + std::to_string(i) + "; ";
    expected += "v" + std::to_string(i) + " ";
  }
  document += "&E7;";
  expected += "again";
  settings.lineWidth = 255;
  settings.lineBreak = 250;
  EXPECT_EQ(Readable(Format(document)), expected + "\n");
}

}  // namespace
}  // namespace formatter::testing
