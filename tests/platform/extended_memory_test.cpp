/*
 * Exercises three stores of extended memory blocks through the same calls: a simulated one, one
 * backed by a temporary file, and a test double that fails on request. The usual path is to
 * allocate some kilobytes for a nonzero handle, move blocks of kXmsMoveBytes out and back under
 * that handle, then free it. Blocks carry a seeded pattern, so a mixed-up handle shows as wrong
 * bytes. Refusals come back as a handle of 0 or as false.
 */
#include "platform/extended_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "doubles/fake_platform.h"
#include "doubles/fake_xms.h"

namespace platform {
namespace {

// Byte i is seed + i modulo 256, so seeds 1 and 7 give blocks that differ at every position: they
// start 1, 2, 3 and 7, 8, 9.
std::vector<std::uint8_t> Pattern(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(kXmsMoveBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i);
  return bytes;
}

TEST(SimulatedXms, MovesWholeBlocksThereAndBack) {
  SimulatedXms xms;
  ASSERT_TRUE(xms.Detect());
  EXPECT_EQ(xms.LargestFreeKb(), 16u * 1024);
  const std::uint16_t first = xms.Allocate(40);
  const std::uint16_t second = xms.Allocate(40);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  // Two blocks of 40 KB are out: 16384 - 80 = 16304 KB remain.
  EXPECT_EQ(xms.LargestFreeKb(), 16u * 1024 - 80);
  const auto a = Pattern(1), b = Pattern(7);
  ASSERT_TRUE(xms.MoveToExtended(first, a));
  ASSERT_TRUE(xms.MoveToExtended(second, b));
  std::vector<std::uint8_t> back(kXmsMoveBytes);
  ASSERT_TRUE(xms.MoveFromExtended(first, back));
  EXPECT_EQ(back, a);
  ASSERT_TRUE(xms.MoveFromExtended(second, back));
  EXPECT_EQ(back, b);
  EXPECT_TRUE(xms.Free(first));
  // A handle is dead once freed: a second free and a move are both refused, and the refused free
  // must not give the 40 KB back twice, which the size check below would show.
  EXPECT_FALSE(xms.Free(first));
  EXPECT_FALSE(xms.MoveFromExtended(first, back));
  EXPECT_EQ(xms.LargestFreeKb(), 16u * 1024 - 40);
}

TEST(SimulatedXms, RefusesWhatDoesNotFit) {
  SimulatedXms xms(80);
  EXPECT_EQ(xms.Allocate(0), 0);
  // One kilobyte more than the whole store of 80 KB; like a request for nothing, it yields handle
  // 0.
  EXPECT_EQ(xms.Allocate(81), 0);
  const std::uint16_t small = xms.Allocate(20);
  ASSERT_NE(small, 0);
  std::vector<std::uint8_t> block(kXmsMoveBytes);
  EXPECT_FALSE(xms.MoveToExtended(small, block));  // 20 KB cannot take 40960 bytes
  std::vector<std::uint8_t> odd(100);
  const std::uint16_t big = xms.Allocate(40);
  // The handle has room for a whole block, so here it is the length of 100 bytes that is refused.
  EXPECT_FALSE(xms.MoveToExtended(big, odd));
  EXPECT_EQ(xms.Allocate(40), 0);  // 20 KB left
  EXPECT_FALSE(xms.MoveToExtended(999, block));
}

TEST(SimulatedXms, FreedHandlesAreUsedAgain) {
  SimulatedXms xms;
  // Stays allocated through the loop, so that handle numbers coming round again must skip it.
  const std::uint16_t kept = xms.Allocate(1);
  ASSERT_NE(kept, 0);
  // More moves out and back than a 16-bit handle counter holds.
  for (int i = 0; i < 70000; ++i) {
    const std::uint16_t handle = xms.Allocate(1);
    ASSERT_NE(handle, 0) << "allocation " << i;
    ASSERT_NE(handle, kept);
    ASSERT_TRUE(xms.Free(handle));
  }
  // Only the kept handle is left, so freed ones do not pile up.
  EXPECT_EQ(xms.HandleCount(), 1u);
}

// Blocks go to an unnamed file: the directory stays empty, and handles are used again.
TEST(TemporaryFileXms, MovesWholeBlocksThroughAFileNobodySees) {
  doubles::FakePlatform fake;
  const std::string directory = fake.Root() + "/xms";
  std::filesystem::create_directory(directory);
  TemporaryFileXms xms(directory);
  ASSERT_TRUE(xms.Detect());
  EXPECT_GT(xms.LargestFreeKb(), 40u);
  const std::uint16_t first = xms.Allocate(40);
  const std::uint16_t second = xms.Allocate(40);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  const auto a = Pattern(1), b = Pattern(7);
  // Written in the opposite order to allocation, so a block's place must follow from its handle
  // and not from the order of the moves.
  ASSERT_TRUE(xms.MoveToExtended(second, b));
  ASSERT_TRUE(xms.MoveToExtended(first, a));
  std::vector<std::uint8_t> back(kXmsMoveBytes);
  ASSERT_TRUE(xms.MoveFromExtended(first, back));
  EXPECT_EQ(back, a);
  ASSERT_TRUE(xms.MoveFromExtended(second, back));
  EXPECT_EQ(back, b);
  // Checked while both blocks are stored and the store is still open.
  EXPECT_TRUE(std::filesystem::is_empty(directory));

  EXPECT_TRUE(xms.Free(first));
  EXPECT_FALSE(xms.Free(first));
  EXPECT_FALSE(xms.MoveFromExtended(first, back));
  // The freed handle is given out again at once, and the second block must survive that reuse.
  EXPECT_EQ(xms.Allocate(40), first);
  ASSERT_TRUE(xms.MoveFromExtended(second, back));
  EXPECT_EQ(back, b);
}

TEST(TemporaryFileXms, RefusesWhatDoesNotFit) {
  doubles::FakePlatform fake;
  TemporaryFileXms xms(fake.Root());
  EXPECT_EQ(xms.Allocate(0), 0);
  // Just above the 40 KB that the other allocations here ask for.
  EXPECT_EQ(xms.Allocate(41), 0);
  const std::uint16_t small = xms.Allocate(20);
  ASSERT_NE(small, 0);
  std::vector<std::uint8_t> block(kXmsMoveBytes);
  EXPECT_FALSE(xms.MoveToExtended(small, block));  // 20 KB cannot take 40960 bytes
  const std::uint16_t big = xms.Allocate(40);
  std::vector<std::uint8_t> odd(100);
  EXPECT_FALSE(xms.MoveToExtended(big, odd));
  EXPECT_FALSE(xms.MoveToExtended(999, block));
  EXPECT_FALSE(xms.MoveFromExtended(0, block));

  // Without a directory for the file there is no room: the store keeps its blocks.
  TemporaryFileXms nowhere(fake.Root() + "/missing");
  // Detection still succeeds here; the lack of room shows in the free size and in the refused
  // allocation.
  EXPECT_TRUE(nowhere.Detect());
  EXPECT_EQ(nowhere.LargestFreeKb(), 0u);
  EXPECT_EQ(nowhere.Allocate(40), 0);
}

TEST(FakeXms, KindsAndFailuresOnRequest) {
  doubles::FakeXms absent(doubles::FakeXms::Kind::Absent);
  EXPECT_FALSE(absent.Detect());
  EXPECT_EQ(absent.Allocate(40), 0);

  // This kind has room for a single 40 KB block, so one allocation uses it up.
  doubles::FakeXms small(doubles::FakeXms::Kind::Small);
  EXPECT_TRUE(small.Detect());
  EXPECT_EQ(small.LargestFreeKb(), 40u);
  ASSERT_NE(small.Allocate(40), 0);
  EXPECT_EQ(small.LargestFreeKb(), 0u);

  doubles::FakeXms xms;
  const auto data = Pattern(3);
  std::vector<std::uint8_t> back(kXmsMoveBytes);
  // Each fail counter set to 1 makes one call fail, and the next call of that kind works again.
  xms.failAllocations = 1;
  EXPECT_EQ(xms.Allocate(40), 0);
  const std::uint16_t handle = xms.Allocate(40);
  ASSERT_NE(handle, 0);
  xms.failMovesTo = 1;
  EXPECT_FALSE(xms.MoveToExtended(handle, data));
  EXPECT_TRUE(xms.MoveToExtended(handle, data));
  xms.failMovesFrom = 1;
  EXPECT_FALSE(xms.MoveFromExtended(handle, back));
  EXPECT_TRUE(xms.MoveFromExtended(handle, back));
  EXPECT_EQ(back, data);
  xms.failFrees = 1;
  EXPECT_FALSE(xms.Free(handle));
  // A failed free leaves the block allocated, so the caller still holds the handle and can try
  // again.
  EXPECT_EQ(xms.LiveHandles(), 1u);
  EXPECT_TRUE(xms.Free(handle));
  // Calls made to fail are counted too: one refused and one successful of each kind make 2.
  EXPECT_EQ(xms.allocateCalls, 2);
  EXPECT_EQ(xms.moveToCalls, 2);
  EXPECT_EQ(xms.moveFromCalls, 2);
  EXPECT_EQ(xms.freeCalls, 2);
}

}  // namespace
}  // namespace platform
