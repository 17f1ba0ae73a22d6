// Long-lived texts packed into 40 KB blocks; records keep handles of a block number and an
// offset. Full blocks move to extended memory and come back when one of their texts is read;
// the number of blocks follows what is stored.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/extended_memory.h"
#include "support/runtime.h"

namespace store {

struct StoreHandle {  ///< block 0 is the empty text
  std::uint32_t block = 0;
  std::uint16_t offset = 0;
  bool operator==(const StoreHandle&) const = default;
};

enum class BlockState : std::uint8_t {
  Empty = 0,
  Filling = 1,
  Pinned = 2,
  Full = 3,
  InExtended = 4
};

/// Which release pass is running: only the normal one may start a fatal stop.
enum class ReleasePass { Normal, FatalStop };

// The fixed texts of the store's fatal stops.
inline constexpr std::string_view kMaxStorageUsed = "Max storage used";
inline constexpr std::string_view kNotOnKbBoundary =
    "Internal error; txt_buf_size not on Kb boundary";
inline constexpr std::string_view kNoXmsHandle = "Internal error; no XMS handle assigned";
inline constexpr std::string_view kMoveToXmsFailed = "Internal error; move to XMS failed";
inline constexpr std::string_view kMoveFromXmsFailed = "Internal error; unable to move from XMS";
inline constexpr std::string_view kUnableToFreeXms = "Internal error; Unable to free XMS";

class StringStore {
 public:
  static constexpr std::size_t kBlockBytes = 40960;  ///< txt_buf_size
  static constexpr std::uint32_t kBlockKb = 40;
  /// The largest block number a handle packed into three bytes of block number can hold.
  static constexpr int kHighestBlock = (1 << 24) - 1;
  static constexpr std::size_t kFillLimit = 0x9FFF;  ///< the last byte is never used

  /// Runs InitStore. Both references must outlive the store. highestBlock: a store that may
  /// not grow past that block (tests).
  StringStore(platform::ExtendedMemory& xms, support::Runtime& runtime,
              int highestBlock = kHighestBlock);
  ~StringStore();
  StringStore(const StringStore&) = delete;
  StringStore& operator=(const StringStore&) = delete;

  /// All blocks Empty, current 1, the driver detected. Once, before anything is stored.
  void InitStore();
  /// Texts longer than 255 are cut. Fatal stop "Max storage used" past the highest block or
  /// when no memory is left for a block's buffer.
  StoreHandle StoreString(std::string_view text);
  /// A copy; may bring the block back from extended memory.
  std::string FetchString(StoreHandle handle);
  /// 0 to 255; 0 for the empty-text handle.
  int StoredLength(StoreHandle handle);
  /// In place, only by a non-empty text of exactly the stored length; else nothing.
  void OverwriteString(std::string_view text, StoreHandle handle);
  static void CopyHandle(StoreHandle source, StoreHandle& destination) { destination = source; }
  /// Keeps everything stored so far in conventional memory for good.
  void PinAllBlocks();
  /// Every Full block to extended memory, while the largest free block exceeds 40 KB.
  void MoveFullBlocksOut();
  /// Makes sure the block's buffer is in conventional memory.
  void LoadBlock(int block);
  /// Frees the extended block of every InExtended block (states stay). In the Normal pass a
  /// failure is a fatal stop; in the FatalStop pass (the fatal stop's own release) every
  /// block is tried and false tells that a free failed, so the caller reports it once.
  bool ReleaseExtended(ReleasePass pass = ReleasePass::Normal);
  int BlocksInMemory() const;
  int BlocksInExtended() const;
  bool XmsPresent() const { return xmsPresent_; }

  /// Test-only: the state and fill offset of a block (1 to Current()) and the current block.
  BlockState StateOf(int block) const;
  std::size_t UsedOf(int block) const;
  int Current() const { return current_; }

 private:
  struct StoreBlock;
  StoreBlock& Block(int block) { return *blocks_[static_cast<std::size_t>(block)]; }
  const StoreBlock& Block(int block) const { return *blocks_[static_cast<std::size_t>(block)]; }
  [[noreturn]] void Fatal(std::string_view text);
  /// The block that takes a text of size bytes: the current one, else the next (the current
  /// one then counts as full); "Max storage used" past the highest block.
  StoreBlock& BlockWithRoom(std::size_t size);
  std::unique_ptr<std::uint8_t[]> NewBuffer();

  platform::ExtendedMemory& xms_;
  support::Runtime& runtime_;
  int highestBlock_;
  std::vector<std::unique_ptr<StoreBlock>> blocks_;  // [0] unused; up to current_
  std::set<int> fullBlocks_;  // the blocks in state Full, for MoveFullBlocksOut
  int current_ = 1;
  bool xmsPresent_ = false;
  bool stopping_ = false;  // a fatal stop of the store's own is under way
};

}  // namespace store
