/*
 * Wraps the simulated extended memory with call counters and failures ordered in advance. Each
 * counted call first raises its counter, then uses up one pending failure if there is any, and
 * otherwise passes to the simulation.
 */
#include "doubles/fake_xms.h"

namespace doubles {

namespace {
constexpr std::uint32_t kSmallKb = 40;
}  // namespace

FakeXms::FakeXms(Kind kind)
    : kind_(kind),
      memory_(kind == Kind::Small    ? kSmallKb
              : kind == Kind::Absent ? 0
                                     : platform::SimulatedXms::kDefaultKb) {}

std::uint32_t FakeXms::LargestFreeKb() {
  if (kind_ == Kind::Absent) return 0;
  return memory_.LargestFreeKb();
}

std::uint16_t FakeXms::Allocate(std::uint32_t kb) {
  ++allocateCalls;
  // Comes before the failure count, so a call on absent memory leaves failAllocations as it was.
  if (kind_ == Kind::Absent) return 0;
  if (failAllocations > 0) {
    --failAllocations;
    return 0;
  }
  return memory_.Allocate(kb);
}

bool FakeXms::Free(std::uint16_t handle) {
  ++freeCalls;
  // The simulation is not told of a refused free, so the block still counts in LiveHandles().
  if (failFrees > 0) {
    --failFrees;
    return false;
  }
  return memory_.Free(handle);
}

bool FakeXms::MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) {
  ++moveToCalls;
  if (failMovesTo > 0) {
    --failMovesTo;
    return false;
  }
  return memory_.MoveToExtended(handle, buffer);
}

bool FakeXms::MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) {
  ++moveFromCalls;
  if (failMovesFrom > 0) {
    --failMovesFrom;
    return false;
  }
  return memory_.MoveFromExtended(handle, buffer);
}

}  // namespace doubles
