// XMS double: present (like the simulation), absent, small (largest free block exactly
// 40 KB), and failing an allocation, a move or a free on request.
#pragma once
#include <cstdint>
#include <span>

#include "platform/extended_memory.h"

namespace doubles {

class FakeXms : public platform::ExtendedMemory {
 public:
  enum class Kind { Present, Absent, Small };
  explicit FakeXms(Kind kind = Kind::Present);

  bool Detect() override { return kind_ != Kind::Absent; }
  std::uint32_t LargestFreeKb() override;
  std::uint16_t Allocate(std::uint32_t kb) override;
  bool Free(std::uint16_t handle) override;
  bool MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) override;
  bool MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) override;

  /// The next n calls of each kind fail (Allocate gives 0).
  int failAllocations = 0;
  int failMovesTo = 0;
  int failMovesFrom = 0;
  int failFrees = 0;

  int allocateCalls = 0;
  int moveToCalls = 0;
  int moveFromCalls = 0;
  int freeCalls = 0;
  std::size_t LiveHandles() const { return memory_.HandleCount(); }

 private:
  Kind kind_;
  platform::SimulatedXms memory_;
};

}  // namespace doubles
