#include "config/holder_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using config::HolderIndex;

// Keys of one hash stand for a collision: only the holder check tells them apart.
TEST(ConfigHolderIndex, SharedHashesAreToldApartByTheRecords) {
  std::vector<std::string> keys = {"a", "b", "a", "a"};
  HolderIndex index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.Add(7, i);
  keys.emplace_back("a");
  std::vector<std::size_t> cleared;
  const auto holdsA = [&](std::size_t i) { return keys[i] == "a"; };
  index.Replace(7, 4, holdsA, [&](std::size_t i) {
    cleared.push_back(i);
    keys[i].clear();
  });
  EXPECT_EQ(cleared, (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_EQ(keys[1], "b");
  EXPECT_TRUE(index.Any(7, holdsA));  // the record that took the key
  EXPECT_FALSE(index.Any(8, holdsA));

  // A holder that lost its key is not handed over again, nor is one at or after last.
  cleared.clear();
  keys.emplace_back("a");
  index.Replace(7, 5, holdsA, [&](std::size_t i) { cleared.push_back(i); });
  EXPECT_EQ(cleared, std::vector<std::size_t>{4});

  // Hashes that differ above their low half meet in one slot chain; holds() still decides.
  HolderIndex halves;
  const std::vector<std::string> names = {"b", "a"};
  const auto holdsName = [&](std::size_t i) { return names[i] == "a"; };
  halves.Add(0x100000007ull, 0);
  cleared.clear();
  halves.Replace(0x200000007ull, 1, holdsName, [&](std::size_t i) { cleared.push_back(i); });
  EXPECT_TRUE(cleared.empty());
  EXPECT_TRUE(halves.Any(0x200000007ull, [](std::size_t i) { return i == 1; }));
}

TEST(ConfigHolderIndex, GrowingKeepsEveryHolder) {
  // Far more holders than the first table takes, many of them on one hash.
  constexpr std::size_t kCount = 5000;
  HolderIndex index;
  for (std::size_t i = 0; i < kCount; ++i)
    index.Add(i % 3 == 0 ? 42 : config::KeyHash(std::to_string(i)), i);
  std::size_t seen = 0;
  index.Replace(
      42, kCount, [](std::size_t i) { return i % 3 == 0; }, [&](std::size_t) { ++seen; });
  EXPECT_EQ(seen, (kCount + 2) / 3);
  for (const std::size_t i : {1u, 2500u, 4999u}) {
    EXPECT_TRUE(index.Any(config::KeyHash(std::to_string(i)), [&](std::size_t at) {
      return at == i;
    })) << i;
  }
}

}  // namespace
