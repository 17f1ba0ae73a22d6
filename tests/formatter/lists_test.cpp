#include "formatter/lists.h"

#include <gtest/gtest.h>

#include "formatter/lists_fixture.h"

namespace formatter {
namespace {

class ListsDocumentTest : public testing::ListsTest {
 protected:
  void SetUp() override { LoadGroup("lists"); }
};

// Nesting, marks, counters per level, hanging indent of numbered items and SUP_INDENT.
TEST_F(ListsDocumentTest, NestedListsMatchTheGoldenText) {
  ExpectGolden(Text(Fixture("nested.htm")), "nested.txt");
}

struct ItemCase {
  const char* name;
  const char* html;      ///< inside <HTML>
  const char* expected;  ///< batch text, "\n" line ends
};

TEST_F(ListsDocumentTest, ItemMarks) {
  settings.lineWidth = 80;
  settings.lineBreak = 72;
  const ItemCase cases[] = {
      {"unordered", "<UL><LI>Apple</UL>", "  +Apple\n"},
      {"ordered", "<OL><LI>Apple</OL>", " 1. Apple\n"},
      {"blank after the mark", "<UL><LI> Apple</UL>", "  +Apple\n"},
      {"outside any list", "<LI>loose<LI>again", "+loose\n+again\n"},
      {"after a closed ordered list", "<OL><LI>a</OL><LI>b", " 1. a\n+b\n"},
      {"ordered restarts for each list", "<OL><LI>a</OL><OL><LI>b</OL>", " 1. a\n 1. b\n"},
      {"numbers past one digit",
       "<OL><LI>1<LI>2<LI>3<LI>4<LI>5<LI>6<LI>7<LI>8<LI>9<LI>ten<LI>eleven</OL>",
       " 1. 1\n 2. 2\n 3. 3\n 4. 4\n 5. 5\n 6. 6\n 7. 7\n 8. 8\n 9. 9\n 10. ten\n 11. eleven\n"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(std::string("<HTML>") + c.html + "</HTML>"), c.expected);
  }
}

// Past the nine counters: every item keeps its text, deeper items are marked "+", and the
// lists close back to no indentation.
TEST_F(ListsDocumentTest, TwelveLevelsDeep) {
  settings.lineWidth = 80;
  settings.lineBreak = 72;
  std::string html = "<HTML>";
  for (int level = 1; level <= 12; ++level) html += "<OL><LI>L" + std::to_string(level);
  for (int level = 1; level <= 12; ++level) html += "</OL>";
  html += "<P>end</HTML>";
  const std::string text = Text(html);
  EXPECT_NE(text.find("                 1. L9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("                    +L10\n"), std::string::npos) << text;
  EXPECT_NE(text.find("                        +L12\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\nend\n")) << text;
}

}  // namespace
}  // namespace formatter
