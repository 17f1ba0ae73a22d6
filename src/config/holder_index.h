// Which records hold a key (a name, a value, a message id): open addressing over the keys'
// hashes, so that a duplicate rule reaches the earlier holders without visiting every record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace config {

/// FNV-1a; seed chains several parts into one hash. Inline: every configured name is hashed.
inline std::uint64_t KeyHash(std::string_view text, std::uint64_t seed = 14695981039346656037ull) {
  constexpr std::uint64_t kFnvPrime = 1099511628211ull;
  std::uint64_t hash = seed;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

class HolderIndex {
 public:
  /// Notes that the record at position took the key of that hash.
  void Add(std::uint64_t hash, std::size_t position);

  /// Whether a noted holder of that hash passes holds (which checks the record itself).
  template <typename Holds>
  bool Any(std::uint64_t hash, Holds holds) const {
    if (slots_.empty()) return false;
    const std::uint32_t check = Check(hash);
    for (std::size_t at = Home(hash); slots_[at].holder != kFree; at = Next(at)) {
      const Slot& slot = slots_[at];
      if (slot.check == check && slot.holder != kGone && holds(slot.holder - kFirstHolder)) {
        return true;
      }
    }
    return false;
  }

  /// The duplicate rule: every record before last that holds the key (holds(i) checks the
  /// record itself, since a hash and a stale entry prove nothing) is handed to clear; then
  /// last is noted as a holder.
  template <typename Holds, typename Clear>
  void Replace(std::uint64_t hash, std::size_t last, Holds holds, Clear clear) {
    if (!slots_.empty()) {
      const std::uint32_t check = Check(hash);
      for (std::size_t at = Home(hash); slots_[at].holder != kFree; at = Next(at)) {
        Slot& slot = slots_[at];
        if (slot.check != check || slot.holder == kGone) continue;
        const std::size_t position = slot.holder - kFirstHolder;
        if (position < last && holds(position)) {
          clear(position);
          slot.holder = kGone;
        }
      }
    }
    Add(hash, last);
  }

 private:
  // A slot's holder is the record's position plus kFirstHolder, so that a zeroed table is
  // all free.
  static constexpr std::uint32_t kFree = 0;
  static constexpr std::uint32_t kGone = 1;  // its holder lost the key
  static constexpr std::uint32_t kFirstHolder = 2;
  // Half a hash is enough to pass over most other keys: holds() has the last word anyway,
  // and small slots keep the tables of a configuration read in few pages.
  struct Slot {
    std::uint32_t check = 0;
    std::uint32_t holder = kFree;
  };
  static std::uint32_t Check(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }
  // FNV's low bits depend on the low bits of the characters alone: the check's upper half is
  // mixed into the bits that pick the slot.
  std::size_t HomeOf(std::uint32_t check) const {
    check ^= check >> 16;
    check *= 0x45d9f3bu;
    check ^= check >> 16;
    return check & (slots_.size() - 1);
  }
  std::size_t Home(std::uint64_t hash) const { return HomeOf(Check(hash)); }
  std::size_t Next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
  void Grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t used_ = 0;
};

}  // namespace config
