#include "formatter/formatter_state.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/short_string.h"

namespace formatter::testing {
namespace {

// The tag's texts in place against ShortString of the same limit: the same operations in
// random order, with values short, at and past the limit, must leave the same bytes.
TEST(TagText, AgreesWithShortString) {
  constexpr std::size_t kLimit = support::Name::kLimit;
  const std::string values[] = {"",
                                "P",
                                "/TABLE",
                                std::string(15, 'a'),
                                std::string(16, 'b'),
                                std::string(39, 'c'),
                                std::string(40, 'd'),
                                std::string(41, 'e'),
                                std::string(90, 'f')};
  std::mt19937 random(5);
  TagText<kLimit> tag;
  support::Name name;
  for (int round = 0; round < 5000; ++round) {
    const std::string& value = values[random() % std::size(values)];
    const unsigned op = random() % 7;
    SCOPED_TRACE(::testing::Message() << "round " << round << " op " << op << " value size "
                                      << value.size() << " before " << name.str());
    switch (op) {
      case 0:
        tag = value;
        name = value;
        break;
      case 1:
        tag.append(value);
        name.append(value);
        break;
      case 2:
        tag.push_back('x');
        name.push_back('x');
        break;
      case 3: {
        const std::size_t n = random() % 45;
        tag.resize(n);
        name.resize(n);
        break;
      }
      case 4:
        tag.clear();
        name.clear();
        break;
      case 5: {
        // A block of 16 readable bytes, of which the name takes the first ones.
        std::string block = value.substr(0, 16);
        const std::size_t size = block.size();
        block.resize(TagText<kLimit>::kBlock, '\0');
        tag.AssignBlock(block.data(), size);
        name = value.substr(0, 16);
        break;
      }
      default: {
        // A part of itself.
        const std::size_t from = tag.empty() ? 0 : random() % tag.size();
        tag = std::string_view(tag).substr(from);
        name = std::string(std::string_view(name).substr(from));
        break;
      }
    }
    ASSERT_EQ(std::string_view(tag), std::string_view(name));
    ASSERT_EQ(tag.size(), name.size());
    ASSERT_EQ(tag.empty(), name.empty());
    ASSERT_EQ(support::Name(tag), name);
  }
}

}  // namespace
}  // namespace formatter::testing
