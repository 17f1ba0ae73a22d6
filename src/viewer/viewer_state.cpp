#include "viewer/viewer_state.h"

namespace viewer {

namespace {

// A handle's block number takes three bytes: the store's highest block fits them.
constexpr int kBlockBytes = 3;
static_assert(store::StringStore::kHighestBlock < (1 << (8 * kBlockBytes)));

class Packer {
 public:
  explicit Packer(PageBytes& bytes) : bytes_(bytes) {}
  void Put(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes_[at_++] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void Put(store::StoreHandle handle) {
    Put(handle.block, kBlockBytes);
    Put(handle.offset, 2);
  }

 private:
  PageBytes& bytes_;
  std::size_t at_ = 0;
};

class Unpacker {
 public:
  explicit Unpacker(const PageBytes& bytes) : bytes_(bytes) {}
  std::uint32_t Get(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
    }
    return value;
  }
  store::StoreHandle GetHandle() {
    store::StoreHandle handle;
    handle.block = Get(kBlockBytes);
    handle.offset = static_cast<std::uint16_t>(Get(2));
    return handle;
  }

 private:
  const PageBytes& bytes_;
  std::size_t at_ = 0;
};

constexpr std::size_t kHandleBytes = kBlockBytes + 2;
static_assert(2 * kHandleBytes + 2 * 4 + kLineSlots * kHandleBytes + 4 + 1 == kPageRecordBytes);

}  // namespace

bool CacheReader::ReadLine(std::string& line) {
  if (!AtEnd()) {
    line = std::move(*ahead_);
    ahead_.reset();
    return true;
  }
  line.clear();
  return false;
}

bool CacheReader::AtEnd() {
  if (ahead_) return false;
  std::string next;
  if (!reader_.ReadLine(next)) return true;
  ahead_ = std::move(next);
  return false;
}

PageBytes EncodePage(const PageRecord& page) {
  PageBytes bytes{};
  Packer packer(bytes);
  packer.Put(page.nextPage);
  packer.Put(page.previousPage);
  packer.Put(page.links, 4);
  packer.Put(page.selected, 4);
  for (int slot = 1; slot <= kLineSlots; ++slot) packer.Put(page.lines[slot]);
  packer.Put(static_cast<std::uint32_t>(page.thisPage), 4);
  packer.Put(page.isLastPage ? 1 : 0, 1);
  return bytes;
}

PageRecord DecodePage(const PageBytes& bytes) {
  PageRecord page;
  Unpacker unpacker(bytes);
  page.nextPage = unpacker.GetHandle();
  page.previousPage = unpacker.GetHandle();
  page.links = unpacker.Get(4);
  page.selected = unpacker.Get(4);
  for (int slot = 1; slot <= kLineSlots; ++slot) page.lines[slot] = unpacker.GetHandle();
  page.thisPage = static_cast<std::int32_t>(unpacker.Get(4));
  page.isLastPage = unpacker.Get(1) != 0;
  return page;
}

}  // namespace viewer
