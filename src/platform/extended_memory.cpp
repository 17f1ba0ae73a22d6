/*
 * Two stores of memory blocks known by 16-bit handles, where handle 0 means that allocation
 * failed. One keeps its blocks in a map against a fixed budget of kilobytes; the other gives each
 * handle a fixed slot in a temporary file, opened at first need. Data moves in and out only in
 * pieces of kXmsMoveBytes, from the start of a block.
 */
#include "platform/extended_memory.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {

std::uint32_t SimulatedXms::LargestFreeKb() { return totalKb_ - usedKb_; }

std::uint16_t SimulatedXms::Allocate(std::uint32_t kb) {
  if (kb == 0 || kb > LargestFreeKb()) return 0;
  // Freed handles come back into use, as a driver's do: a long run moves blocks out and back
  // far more than 65535 times.
  for (std::uint32_t tries = 0; tries < kHighestHandle; ++tries) {
    const std::uint16_t handle = nextHandle_;
    // The search goes on from the last handle given and wraps to 1, because 0 is the failure
    // value.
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
  // Gives back exactly what was charged, as the block was made with kb * 1024 bytes.
  usedKb_ -= static_cast<std::uint32_t>(it->second.size() / 1024);
  blocks_.erase(it);
  return true;
}

bool SimulatedXms::MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) {
  const auto it = blocks_.find(handle);
  // A block smaller than one move can be allocated, but every move on it fails.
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

namespace {

// Handle 1 starts at offset 0 and handle 3 at 2 * kXmsMoveBytes; handle 0 has no slot.
off_t SlotOffset(std::uint16_t handle) {
  return static_cast<off_t>(handle - 1) * static_cast<off_t>(kXmsMoveBytes);
}

// The whole span at the offset, through short transfers and interruptions.
template <typename Transfer, typename Byte>
bool Whole(Transfer transfer, int fd, std::span<Byte> bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        transfer(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A read gives 0 at the end of the file, so a slot beyond the last byte written fails instead
    // of looping for ever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TemporaryFileXms::TemporaryFileXms(std::string directory) : directory_(std::move(directory)) {
  if (directory_.empty()) {
    const char* tmpdir = std::getenv("TMPDIR");
    directory_ = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  }
}

TemporaryFileXms::~TemporaryFileXms() {
  if (fd_ >= 0) ::close(fd_);
}

bool TemporaryFileXms::Open() {
  // One attempt only: after a failure, later calls return false without trying the directory
  // again.
  if (fd_ >= 0 || tried_) return fd_ >= 0;
  tried_ = true;
  fd_ = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    // A file system without unnamed files: a named one, gone from the directory at once.
    std::string name = directory_ + "/hxv-xms-XXXXXX";
    // Fills in the X's in place, so the name unlinked next is the real one; the open descriptor
    // keeps the file alive.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(name.c_str());
  }
  return fd_ >= 0;
}

bool TemporaryFileXms::Live(std::uint16_t handle) const {
  // Size 0 marks a freed handle, and one past the end of the table was never given out.
  return handle != 0 && handle < sizeKb_.size() && sizeKb_[handle] != 0;
}

bool TemporaryFileXms::Fits(std::uint16_t handle, std::size_t bytes) const {
  return Live(handle) && bytes == kXmsMoveBytes && sizeKb_[handle] * 1024ULL >= bytes;
}

std::uint32_t TemporaryFileXms::LargestFreeKb() {
  // With no freed handle and the counter used up, nothing can be allocated, whatever the disk has
  // left.
  if (!Open() || (freed_.empty() && nextHandle_ == 0)) return 0;
  struct statvfs disk {};
  if (::fstatvfs(fd_, &disk) != 0) return 0;
  const unsigned long long kb =
      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize / 1024;
  return static_cast<std::uint32_t>(std::min<unsigned long long>(kb, 0xFFFFFFFFULL));
}

std::uint16_t TemporaryFileXms::Allocate(std::uint32_t kb) {
  // A larger block would run into the next handle's slot. The 64-bit product keeps a huge kb from
  // wrapping round to a small size.
  if (kb == 0 || kb * 1024ULL > kXmsMoveBytes || !Open()) return 0;
  std::uint16_t handle = 0;
  if (!freed_.empty()) {
    // Reusing freed slots first keeps the file from growing while old ones stand empty.
    handle = freed_.back();
    freed_.pop_back();
  } else if (nextHandle_ != 0) {
    handle = nextHandle_;
    // Here 0 means that every handle has been given out once; from then on only freed ones are
    // left.
    nextHandle_ = nextHandle_ == kHighestHandle ? 0 : static_cast<std::uint16_t>(nextHandle_ + 1);
  } else {
    return 0;
  }
  if (sizeKb_.size() <= handle) sizeKb_.resize(handle + 1u, 0);
  sizeKb_[handle] = kb;
  return handle;
}

bool TemporaryFileXms::Free(std::uint16_t handle) {
  if (!Live(handle)) return false;
  // Only the bookkeeping changes; the file keeps its length.
  sizeKb_[handle] = 0;
  freed_.push_back(handle);
  return true;
}

bool TemporaryFileXms::MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) {
  // A live handle also proves that the file is open, since allocation opens it first.
  if (!Fits(handle, buffer.size())) return false;
  return Whole(::pwrite, fd_, buffer, SlotOffset(handle));
}

bool TemporaryFileXms::MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) {
  if (!Fits(handle, buffer.size())) return false;
  return Whole(::pread, fd_, buffer, SlotOffset(handle));
}

}  // namespace platform
