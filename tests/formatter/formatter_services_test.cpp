#include "formatter/formatter_services.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formatter/element_dispatch.h"
#include "formatter/formatter_fixture.h"

namespace formatter::testing {
namespace {

class LookupCacheTest : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("basic"); }

  const config::ElementAttributeDef* FromTables(const FormatterState& s) {
    return tables.FindElementAttribute(store, s.currentElement, s.elementName, s.attributeName);
  }
};

TEST(PackedName, PacksEqualNamesAlike) {
  const std::string bytes = "TDX" + std::string(40, 'Y');
  for (std::size_t size = 0; size <= PackedName::kPackedNameLimit; ++size) {
    SCOPED_TRACE(size);
    const std::string name = bytes.substr(0, size);
    EXPECT_TRUE(PackName(name).packed());
    EXPECT_EQ(PackName(name), PackName(std::string(name)));
    if (size > 0) {
      EXPECT_NE(PackName(name), PackName(name.substr(0, size - 1)));
    }
  }
  EXPECT_NE(PackName(std::string_view("A\0", 2)), PackName("A"));
  EXPECT_FALSE(PackName(bytes.substr(0, PackedName::kPackedNameLimit + 1)).packed());
}

// Names and attributes in random order, so that the recent slots, the per-element lists
// and the maps behind them all answer, against a search of the tables each time.
TEST_F(LookupCacheTest, AnswersAsTheTables) {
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
    s.elementName = tag;
    DispatchElement(run);
    ASSERT_EQ(s.currentElement, tables.FindElement(store, s.elementName, false));
    ASSERT_EQ(LookupElement(run, s.elementName).record, s.currentElement);
    for (std::size_t n = random() % 4; n > 0; --n) {
      s.attributeName = attributes[random() % attributes.size()];
      s.attributeName.make_upper();
      SCOPED_TRACE(s.attributeName.str());
      if (s.currentElement != nullptr && !IsDefaultElement(run, s.currentElement)) {
        ASSERT_EQ(LookupCurrentAttribute(run), FromTables(s));
      }
    }
  }
}

// MatchAttributeName on the raw name against the general path (the name upper-cased in
// attributeName, then MatchAttribute), on two runs given the same tags and attributes.
TEST_F(LookupCacheTest, AttributeNameMatchesAsTheGeneralPath) {
  const std::vector<std::string> names = {"IMG", "img", "/IMG", "B", "X", "TITLE", "ZZ", ""};
  const std::vector<std::string> attributes = {"ALT",
                                               "alt",
                                               "Title",
                                               "DATA",
                                               "SRC",
                                               std::string(16, 'T'),
                                               std::string(17, 'T'),
                                               std::string("A\0", 2),
                                               "A"};
  FormatterRun fast(context);
  FormatterRun general(context);
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    const std::string& tag = names[random() % names.size()];
    SCOPED_TRACE(::testing::Message() << "round " << round << " tag " << tag);
    DispatchTagName(fast, tag);
    DispatchTagName(general, tag);
    for (std::size_t n = random() % 4; n > 0; --n) {
      const std::string& name = attributes[random() % attributes.size()];
      SCOPED_TRACE(name);
      MatchAttributeName(fast, name);
      general.state.attributeName = name;
      MatchAttribute(general);
      ASSERT_EQ(fast.state.currentAttribute, general.state.currentAttribute);
      ASSERT_EQ(fast.state.valueWanted, general.state.valueWanted);
      fast.state.attributeName.clear();
      general.state.attributeName.clear();
    }
  }
}

// The element name can change without a dispatch: a declaration's keyword, or a generated
// link that leaves another element's lookup current when the tag it interrupted goes on.
TEST_F(LookupCacheTest, AnswersForTheNameInTheState) {
  FormatterRun run(context);
  FormatterState& s = run.state;
  s.elementName = "IMG";
  DispatchElement(run);
  s.attributeName = "ALT";
  ASSERT_NE(LookupCurrentAttribute(run), nullptr);

  s.elementName = "ENTITY";
  s.inDeclaration = true;
  EXPECT_EQ(LookupCurrentAttribute(run), FromTables(s));
  EXPECT_EQ(LookupCurrentAttribute(run), nullptr);
  s.inDeclaration = false;

  s.elementName = "X";
  DispatchElement(run);
  s.elementName = "IMG";
  s.currentElement = tables.FindElement(store, "IMG", false);
  EXPECT_EQ(LookupCurrentAttribute(run), FromTables(s));
  EXPECT_NE(LookupCurrentAttribute(run), nullptr);
}

}  // namespace
}  // namespace formatter::testing
