/*
 * Adds keys to the linear-probing hash table and doubles it when it would become over half full.
 */
#include "config/holder_index.h"

#include <utility>

namespace config {

namespace {

constexpr std::size_t kFirstSize = 512;  // the shipped tables grow at most once; few pages touched

}  // namespace

void HolderIndex::Add(std::uint64_t hash, std::size_t position) {
  // Guarantees free slots, which end every probe; of 512 slots, the 257th entry forces growth.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  std::size_t at = Home(hash);
  while (slots_[at].holder != kFree) at = Next(at);
  slots_[at] = {Check(hash), static_cast<std::uint32_t>(position + kFirstHolder)};
  ++used_;
}

void HolderIndex::Grow() {
  std::vector<Slot> old =
      std::exchange(slots_, std::vector<Slot>(slots_.empty() ? kFirstSize : slots_.size() * 2));
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.holder == kFree || slot.holder == kGone) continue;
    // The stored check alone determines the home slot, so the full hash is not needed.
    std::size_t at = HomeOf(slot.check);
    while (slots_[at].holder != kFree) at = Next(at);
    slots_[at] = slot;
    ++used_;
  }
}

}  // namespace config
