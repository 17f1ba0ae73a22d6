/*
 * Checks that the quick ways of finding elements and attributes give the same answers as the plain
 * searches. The first tests need no formatter run: they pack short names, upper-case them by block
 * and by byte, and ask whether a pointer leaves enough bytes in the state's block. The later ones
 * load a small INI, build a FormatterRun, set the element name, dispatch it and then look up
 * attributes, comparing each answer with the tables. The random generators have fixed seeds, so a
 * failing round comes back on the next run.
 */
#include "formatter/formatter_services.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formatter/element_dispatch.h"
#include "formatter/formatter_fixture.h"
#include "support/text_utils.h"

namespace formatter::testing {
namespace {

class LookupCacheTest : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("basic"); }

  // The reference answer, searched with the state's element and names as they stand at the call,
  // so it belongs right beside the lookup it is compared with.
  const config::ElementAttributeDef* FromTables(const FormatterState& s) {
    return tables.FindElementAttribute(store, s.currentElement, s.elementName, s.attributeName);
  }
};

// The sizes are prefixes of one string of 43 characters. The last check needs a name one longer
// than the limit, so the limit must stay below 43 or the string must grow.
TEST(PackedName, PacksEqualNamesAlike) {
  const std::string bytes = "TDX" + std::string(40, 'Y');
  for (std::size_t size = 0; size <= PackedName::kPackedNameLimit; ++size) {
    SCOPED_TRACE(size);
    const std::string name = bytes.substr(0, size);
    EXPECT_TRUE(PackName(name).packed());
    // The copy lies at another address, so equality has to come from the bytes and not from the
    // pointer.
    EXPECT_EQ(PackName(name), PackName(std::string(name)));
    if (size > 0) {
      EXPECT_NE(PackName(name), PackName(name.substr(0, size - 1)));
    }
  }
  // The length must count: compared as zero-padded bytes alone, these two names would be equal.
  EXPECT_NE(PackName(std::string_view("A\0", 2)), PackName("A"));
  EXPECT_FALSE(PackName(bytes.substr(0, PackedName::kPackedNameLimit + 1)).packed());
}

// The block-wise upper-casing against the byte-wise one, on random bytes of every size up to
// the limit (letters of both cases, the bytes next to them, high bytes and zeros).
TEST(UpperCaseZeroPadded, BlockAndBytesAgree) {
  const std::string pool = std::string("azAZ`{@[/-09 ") + '\0' + "\x80\xE1\xFF";
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::array<char, PackedName::kPackedNameLimit> bytes;
    for (char& c : bytes) c = pool[random() % pool.size()];
    const std::size_t size = random() % (PackedName::kPackedNameLimit + 1);
    SCOPED_TRACE(::testing::Message() << "round " << round << " size " << size);
    std::array<char, PackedName::kPackedNameLimit> byBlock;
    std::array<char, PackedName::kPackedNameLimit> byBytes;
    // The two results start with different fills, so a byte that either way leaves unwritten shows
    // up as a difference.
    byBlock.fill('x');
    byBytes.fill('y');
    UpperCaseZeroPadded(bytes.data(), size, true, byBlock.data());
    UpperCaseZeroPadded(bytes.data(), size, false, byBytes.data());
    ASSERT_EQ(byBlock, byBytes);
    // A third answer made independently, since the two ways could agree on the same wrong bytes.
    std::string expected = support::UpperCase(std::string_view(bytes.data(), size));
    expected.resize(PackedName::kPackedNameLimit, '\0');
    ASSERT_EQ(std::string_view(byBytes.data(), byBytes.size()), expected);
  }
}

TEST(PackableInBlock, OnlyWhereTheLimitsBytesLieInTheBlock) {
  const auto state = std::make_unique<FormatterState>();
  const char* block = state->block.data();
  // The last start that still has the limit's bytes before the block's end: with 100 bytes and a
  // limit of 40 it would be 60, and 61 would read one byte too far.
  const std::size_t last = state->block.size() - PackedName::kPackedNameLimit;
  EXPECT_TRUE(PackableInBlock(*state, block));
  EXPECT_TRUE(PackableInBlock(*state, block + last));
  EXPECT_FALSE(PackableInBlock(*state, block + last + 1));
  const std::string elsewhere(64, 'A');
  EXPECT_FALSE(PackableInBlock(*state, elsewhere.data()));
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
  // With twenty names each comes up about 150 times, after changing neighbours, so an answer kept
  // from an earlier round is put to the test.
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

// The element name can change without a dispatch: a declaration's keyword, or a generated
// link that leaves another element's lookup current when the tag it interrupted goes on.
TEST_F(LookupCacheTest, AnswersForTheNameInTheState) {
  FormatterRun run(context);
  FormatterState& s = run.state;
  s.elementName = "IMG";
  DispatchElement(run);
  s.attributeName = "ALT";
  // A lookup that succeeds first, so that there is an answer for IMG which the next lookups could
  // wrongly repeat.
  ASSERT_NE(LookupCurrentAttribute(run), nullptr);

  s.elementName = "ENTITY";
  s.inDeclaration = true;
  EXPECT_EQ(LookupCurrentAttribute(run), FromTables(s));
  EXPECT_EQ(LookupCurrentAttribute(run), nullptr);
  s.inDeclaration = false;

  // Dispatching X makes its lookup the latest one; the name and element are then set back by hand,
  // and the answer must follow them.
  s.elementName = "X";
  DispatchElement(run);
  s.elementName = "IMG";
  s.currentElement = tables.FindElement(store, "IMG", false);
  EXPECT_EQ(LookupCurrentAttribute(run), FromTables(s));
  EXPECT_NE(LookupCurrentAttribute(run), nullptr);
}

}  // namespace
}  // namespace formatter::testing
