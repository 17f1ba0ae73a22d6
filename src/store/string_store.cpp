#include "store/string_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "support/program_exit.h"

namespace store {

// A move to extended memory always takes the whole buffer as a whole number of KB.
static_assert(StringStore::kBlockKb * 1024 == StringStore::kBlockBytes,
              "Internal error; txt_buf_size not on Kb boundary");
static_assert(StringStore::kBlockBytes == platform::kXmsMoveBytes);

struct StringStore::StoreBlock {
  BlockState state = BlockState::Empty;
  std::unique_ptr<std::uint8_t[]> buffer;  // none while Empty or InExtended
  std::size_t used = 0;
  std::uint16_t xmsHandle = 0;
  bool released = false;  // freed by a release pass; no second free
};

StringStore::StringStore(platform::ExtendedMemory& xms, support::Runtime& runtime, int highestBlock)
    : xms_(xms), runtime_(runtime), highestBlock_(std::clamp(highestBlock, 1, kHighestBlock)) {
  InitStore();
}

StringStore::~StringStore() = default;

// Not cleared: only what StoreString wrote is ever read, and a clear would touch every page of
// a block that is never filled. A machine without the memory for one more block is the
// store's end as much as the highest block is.
std::unique_ptr<std::uint8_t[]> StringStore::NewBuffer() {
  try {
    return std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes);
  } catch (const std::bad_alloc&) {
    Fatal(kMaxStorageUsed);
  }
}

void StringStore::InitStore() {
  blocks_.clear();
  blocks_.push_back(std::make_unique<StoreBlock>());  // [0], never used
  blocks_.push_back(std::make_unique<StoreBlock>());
  fullBlocks_.clear();
  current_ = 1;
  stopping_ = false;
  xmsPresent_ = xms_.Detect();
}

void StringStore::Fatal(std::string_view text) {
  stopping_ = true;
  runtime_.FatalStop(text);
  // The compiler cannot see [[noreturn]] through the virtual call; a stop always ends here.
  throw support::ProgramExit{1};
}

StoreHandle StringStore::StoreString(std::string_view text) {
  if (text.empty()) return {};
  const std::string_view stored = text.substr(0, 255);
  StoreBlock& current = Block(current_);
  StoreBlock& block =
      current.state != BlockState::Empty && current.used + stored.size() + 1 <= kFillLimit
          ? current
          : BlockWithRoom(stored.size());
  const StoreHandle handle{static_cast<std::uint32_t>(current_),
                           static_cast<std::uint16_t>(block.used)};
  std::uint8_t* at = block.buffer.get() + block.used;
  at[0] = static_cast<std::uint8_t>(stored.size());
  std::memcpy(at + 1, stored.data(), stored.size());
  block.used += stored.size() + 1;
  return handle;
}

StringStore::StoreBlock& StringStore::BlockWithRoom(std::size_t size) {
  for (;;) {
    StoreBlock& block = Block(current_);
    if (block.state == BlockState::Empty) {
      block.buffer = NewBuffer();
      block.state = BlockState::Filling;
      block.used = 0;
      return block;
    }
    if (block.used + size + 1 <= kFillLimit) return block;
    if (block.state == BlockState::Filling) {
      block.state = BlockState::Full;
      fullBlocks_.insert(current_);
    }
    // current stays at the highest block so that the release pass of the stop never looks
    // past the table.
    if (current_ == highestBlock_) Fatal(kMaxStorageUsed);
    blocks_.push_back(std::make_unique<StoreBlock>());
    ++current_;
  }
}

std::string StringStore::FetchString(StoreHandle handle) {
  const int length = StoredLength(handle);
  if (length == 0) return {};
  const std::uint8_t* start = Block(handle.block).buffer.get() + handle.offset + 1;
  return std::string(start, start + length);
}

int StringStore::StoredLength(StoreHandle handle) {
  // Handles only come from StoreString; one that names no stored text reads as empty.
  if (handle.block == 0 || handle.block > static_cast<std::uint32_t>(current_)) return 0;
  LoadBlock(handle.block);
  const StoreBlock& block = Block(handle.block);
  if (!block.buffer || handle.offset >= block.used) return 0;
  return block.buffer[handle.offset];
}

void StringStore::OverwriteString(std::string_view text, StoreHandle handle) {
  if (text.empty() || StoredLength(handle) != static_cast<int>(text.size())) return;
  std::copy(text.begin(), text.end(), Block(handle.block).buffer.get() + handle.offset + 1);
}

void StringStore::PinAllBlocks() {
  for (int i = 1; i <= current_; ++i) {
    StoreBlock& block = Block(i);
    // An unused block has nothing to keep, and one in extended memory has no buffer to keep;
    // pinned without a buffer, either would be written to or counted as if it had one.
    if (block.state == BlockState::Empty || block.state == BlockState::InExtended) continue;
    block.state = BlockState::Pinned;
  }
  fullBlocks_.clear();
}

void StringStore::MoveFullBlocksOut() {
  if (!xmsPresent_) return;
  // The Full blocks in order of their numbers, as a pass over all blocks would meet them; a
  // long document has thousands of blocks and few of them Full.
  for (auto next = fullBlocks_.begin(); next != fullBlocks_.end();) {
    const int i = *next;
    StoreBlock& block = Block(i);
    if (xms_.LargestFreeKb() <= kBlockKb) {
      block.xmsHandle = 0;
      ++next;
      continue;
    }
    const std::uint16_t handle = xms_.Allocate(kBlockKb);
    if (handle == 0) Fatal(kNoXmsHandle);
    if (!xms_.MoveToExtended(handle,
                             std::span<const std::uint8_t>(block.buffer.get(), kBlockBytes))) {
      // The new extended block belongs to no store block yet, so no release pass would free it.
      xms_.Free(handle);
      Fatal(kMoveToXmsFailed);
    }
    block.buffer.reset();
    block.xmsHandle = handle;
    block.state = BlockState::InExtended;
    next = fullBlocks_.erase(next);
  }
}

void StringStore::LoadBlock(int number) {
  StoreBlock& block = Block(number);
  if (block.buffer || block.xmsHandle == 0) return;
  MoveFullBlocksOut();
  auto buffer = NewBuffer();
  if (!xms_.MoveFromExtended(block.xmsHandle, std::span<std::uint8_t>(buffer.get(), kBlockBytes))) {
    Fatal(kMoveFromXmsFailed);
  }
  if (!xms_.Free(block.xmsHandle)) Fatal(kUnableToFreeXms);
  block.buffer = std::move(buffer);
  block.xmsHandle = 0;
  block.state = BlockState::Full;
  fullBlocks_.insert(number);
}

bool StringStore::ReleaseExtended(ReleasePass pass) {
  // Within a stop of the store's own, the shell's release pass must not stop a second time.
  const bool mayStop = pass == ReleasePass::Normal && !stopping_;
  bool allFreed = true;
  for (int i = 1; i <= current_; ++i) {
    StoreBlock& block = Block(i);
    if (block.state != BlockState::InExtended || block.released) continue;
    if (xms_.Free(block.xmsHandle)) {
      block.released = true;
      continue;
    }
    if (mayStop) Fatal(kUnableToFreeXms);
    allFreed = false;
  }
  return allFreed;
}

int StringStore::BlocksInMemory() const { return current_ - BlocksInExtended(); }

int StringStore::BlocksInExtended() const {
  int count = 0;
  for (int i = 1; i <= current_; ++i) {
    if (Block(i).state == BlockState::InExtended) ++count;
  }
  return count;
}

// Blocks past the current one have no record yet: they are Empty.
BlockState StringStore::StateOf(int block) const {
  return block <= current_ ? Block(block).state : BlockState::Empty;
}

std::size_t StringStore::UsedOf(int block) const {
  return block <= current_ ? Block(block).used : 0;
}

}  // namespace store
