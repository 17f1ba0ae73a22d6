/*
 * Turns page records into fixed-width bytes and back, and reads text lines one ahead. EncodePage
 * writes the main record and then its parts into one buffer, which PartText slices into the
 * separately stored texts. PartLink takes from such a text the handle of the one after it, so a
 * chain can be followed before DecodePage rebuilds the record from the joined bytes. Encoder and
 * decoder must visit the fields in the same order and widths, since the bytes carry no tags.
 */
#include "viewer/viewer_state.h"

namespace viewer {

namespace {

// A handle's block number takes three bytes: the store's highest block fits them.
constexpr int kBlockBytes = 3;
static_assert(store::StringStore::kHighestBlock < (1 << (8 * kBlockBytes)));
constexpr std::size_t kHandleBytes = kBlockBytes + 2;

class Packer {
 public:
  explicit Packer(PageBytes& bytes) : bytes_(bytes) {}
  void Put(std::uint32_t value, int width) {
    // Lowest byte first: 0x1234 with width 2 is stored as 34 12.
    for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  void Put(store::StoreHandle handle) {
    Put(handle.block, kBlockBytes);
    Put(handle.offset, 2);
  }

 private:
  PageBytes& bytes_;
};

class Unpacker {
 public:
  explicit Unpacker(std::string_view bytes) : bytes_(bytes) {}
  std::uint32_t Get(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width && at_ < bytes_.size(); ++i) {
      // Without the unsigned char step, a byte of 0x80 or more could sign-extend and set the
      // higher bits of the value.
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
  bool AtEnd() const { return at_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Adds up to 10 + 8 + 115 + 4 + 1 + 8 + 5 = 151 bytes; a field added to the record must be counted
// here and in both EncodePage and DecodePage.
static_assert(2 * kHandleBytes + 2 * 4 + kLineSlots * kHandleBytes + 4 + 1 + 2 * 4 + kHandleBytes ==
              kPageRecordBytes);
static_assert(kHandleBytes + kPartLines * kHandleBytes == kPagePartBytes);

}  // namespace

bool CacheReader::ReadLine(std::string& line) {
  if (!AtEnd()) {
    line = std::move(*ahead_);
    // A moved-from optional still holds a value, so without the reset AtEnd would report another
    // line.
    ahead_.reset();
    return true;
  }
  line.clear();
  return false;
}

bool CacheReader::AtEnd() {
  // A line already held is kept, so repeated calls consume nothing further.
  if (ahead_) return false;
  std::string next;
  if (!reader_.ReadLine(next)) return true;
  ahead_ = std::move(next);
  return false;
}

int LineSlots(const PageRecord& page) { return static_cast<int>(page.lines.size()) - 1; }

int SlotsFor(int rows) {
  if (rows <= kLineSlots) return kLineSlots;
  // Rounds up to whole parts: 45 rows give (22 + 49) / 50 = 1 part and 73 slots, 74 rows give 2
  // parts and 123 slots.
  const int parts = (rows - kLineSlots + kPartLines - 1) / kPartLines;
  return kLineSlots + parts * kPartLines;
}

PageBytes EncodePage(const PageRecord& page) {
  PageBytes bytes;
  bytes.reserve(kPageRecordBytes + page.parts.size() * kPagePartBytes);
  Packer packer(bytes);
  // Slots past the end of the vector are written as empty handles, which keeps each part at full
  // size.
  auto line = [&page](int slot) {
    return slot < static_cast<int>(page.lines.size()) ? page.lines[slot] : store::StoreHandle{};
  };
  packer.Put(page.nextPage);
  packer.Put(page.previousPage);
  packer.Put(page.links, 4);
  packer.Put(page.selected, 4);
  for (int slot = 1; slot <= kLineSlots; ++slot) packer.Put(line(slot));
  packer.Put(static_cast<std::uint32_t>(page.thisPage), 4);
  packer.Put(page.isLastPage ? 1 : 0, 1);
  packer.Put(static_cast<std::uint32_t>(page.textStart), 4);
  packer.Put(static_cast<std::uint32_t>(page.textEnd), 4);
  packer.Put(page.parts.empty() ? store::StoreHandle{} : page.parts.front());
  for (std::size_t part = 0; part < page.parts.size(); ++part) {
    // Each part stores its successor's handle, so page.parts must hold the final handles before
    // encoding; the last part gets an empty one.
    packer.Put(part + 1 < page.parts.size() ? page.parts[part + 1] : store::StoreHandle{});
    const int first = kLineSlots + static_cast<int>(part) * kPartLines + 1;
    for (int slot = first; slot < first + kPartLines; ++slot) packer.Put(line(slot));
  }
  return bytes;
}

PageRecord DecodePage(std::string_view bytes) {
  PageRecord page;
  Unpacker unpacker(bytes);
  page.nextPage = unpacker.GetHandle();
  page.previousPage = unpacker.GetHandle();
  page.links = unpacker.Get(4);
  page.selected = unpacker.Get(4);
  for (int slot = 1; slot <= kLineSlots; ++slot) page.lines[slot] = unpacker.GetHandle();
  page.thisPage = static_cast<std::int32_t>(unpacker.Get(4));
  page.isLastPage = unpacker.Get(1) != 0;
  page.textStart = static_cast<std::int32_t>(unpacker.Get(4));
  page.textEnd = static_cast<std::int32_t>(unpacker.Get(4));
  store::StoreHandle part = unpacker.GetHandle();
  // An empty handle ends the chain; running out of bytes also ends it, so decoding the main record
  // alone leaves parts empty even if it names a first part.
  while (!IsEmpty(part) && !unpacker.AtEnd()) {
    page.parts.push_back(part);
    part = unpacker.GetHandle();
    for (int i = 0; i < kPartLines; ++i) page.lines.push_back(unpacker.GetHandle());
  }
  return page;
}

std::string_view PartText(const PageBytes& bytes, std::size_t part) {
  const std::string_view all = bytes;
  if (part == 0) return all.substr(0, kPageRecordBytes);
  // The view points into the caller's buffer and lasts only as long as that does. Part 2 starts at
  // 151 + 255 = 406.
  return all.substr(kPageRecordBytes + (part - 1) * kPagePartBytes, kPagePartBytes);
}

store::StoreHandle PartLink(std::string_view partText) {
  // The main record keeps its first part's handle at its end, a part its next at its start.
  Unpacker unpacker(partText.size() == kPageRecordBytes
                        ? partText.substr(partText.size() - kHandleBytes)
                        : partText.substr(0, kHandleBytes));
  return unpacker.GetHandle();
}

}  // namespace viewer
