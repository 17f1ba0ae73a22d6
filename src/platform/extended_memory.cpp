/*
 * Simulates an XMS driver with zero-filled byte vectors kept in a map by handle. Allocate and Free
 * keep usedKb_ equal to the sum of the block sizes, and LargestFreeKb derives the free space from
 * it. The two moves copy one fixed-size buffer to or from the start of a block.
 */
#include "platform/extended_memory.h"

#include <algorithm>

namespace platform {

std::uint32_t SimulatedXms::LargestFreeKb() { return totalKb_ - usedKb_; }

std::uint16_t SimulatedXms::Allocate(std::uint32_t kb) {
  if (kb == 0 || kb > LargestFreeKb()) return 0;
  // Freed handles come back into use, as a driver's do: a long run moves blocks out and back
  // far more than 65535 times.
  for (std::uint32_t tries = 0; tries < kHighestHandle; ++tries) {
    const std::uint16_t handle = nextHandle_;
    // Wraps from 65535 to 1, skipping 0, which reports failure.
    nextHandle_ = nextHandle_ == kHighestHandle ? 1 : static_cast<std::uint16_t>(nextHandle_ + 1);
    if (blocks_.contains(handle)) continue;
    blocks_[handle].assign(static_cast<std::size_t>(kb) * 1024, 0);
    usedKb_ += kb;
    return handle;
  }
  return 0;
}

bool SimulatedXms::Free(std::uint16_t handle) {
  const auto it = blocks_.find(handle);
  if (it == blocks_.end()) return false;
  // Blocks are whole multiples of 1024 bytes, so this gives back exactly what Allocate charged.
  usedKb_ -= static_cast<std::uint32_t>(it->second.size() / 1024);
  blocks_.erase(it);
  return true;
}

bool SimulatedXms::MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) {
  const auto it = blocks_.find(handle);
  // A 39 KB block (39936 bytes) is refused, being shorter than the 40960-byte move.
  if (it == blocks_.end() || buffer.size() != kXmsMoveBytes || it->second.size() < buffer.size()) {
    return false;
  }
  std::copy(buffer.begin(), buffer.end(), it->second.begin());
  return true;
}

bool SimulatedXms::MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) {
  const auto it = blocks_.find(handle);
  if (it == blocks_.end() || buffer.size() != kXmsMoveBytes || it->second.size() < buffer.size()) {
    return false;
  }
  std::copy_n(it->second.begin(), buffer.size(), buffer.begin());
  return true;
}

}  // namespace platform
