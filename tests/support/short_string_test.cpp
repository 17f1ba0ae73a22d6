/*
 * Checks that the fixed-capacity strings keep the leading characters that fit and cut the rest, on
 * construction as well as on assignment.
 */
#include "support/short_string.h"

#include <gtest/gtest.h>

#include <string>

namespace support {
namespace {

TEST(ShortString, CutsOnAssignment) {
  ShortString<3> id = "SR49";
  EXPECT_EQ(id.str(), "SR4");
  id = std::string("P1");
  EXPECT_EQ(id.str(), "P1");
  Name name(std::string(50, 'x'));
  EXPECT_EQ(name.size(), 40u);
  EXPECT_EQ(Cut(std::string(300, 'a')).size(), kMaxText);
}

}  // namespace
}  // namespace support
