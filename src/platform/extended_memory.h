// Extended memory as an XMS driver offers it: detect, largest free block, allocate, free
// and move. SimulatedXms keeps it inside the process, TemporaryFileXms in a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// The only size of move the string store makes.
inline constexpr std::size_t kXmsMoveBytes = 40960;

class ExtendedMemory {
 public:
  virtual ~ExtendedMemory() = default;
  /// A driver is installed.
  virtual bool Detect() = 0;
  virtual std::uint32_t LargestFreeKb() = 0;
  /// A handle, 0 on failure.
  virtual std::uint16_t Allocate(std::uint32_t kb) = 0;
  virtual bool Free(std::uint16_t handle) = 0;
  /// Whole blocks between offset 0 of an extended block and a buffer of kXmsMoveBytes bytes;
  /// false for a bad handle, a block too small or a buffer of another size.
  virtual bool MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) = 0;
  virtual bool MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) = 0;
};

class SimulatedXms : public ExtendedMemory {
 public:
  static constexpr std::uint32_t kDefaultKb = 16 * 1024;
  explicit SimulatedXms(std::uint32_t totalKb = kDefaultKb) : totalKb_(totalKb) {}

  bool Detect() override { return true; }
  std::uint32_t LargestFreeKb() override;
  std::uint16_t Allocate(std::uint32_t kb) override;
  bool Free(std::uint16_t handle) override;
  bool MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) override;
  bool MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) override;

  std::size_t HandleCount() const { return blocks_.size(); }

 private:
  static constexpr std::uint16_t kHighestHandle = 0xFFFF;

  std::uint32_t totalKb_;
  std::uint32_t usedKb_ = 0;
  std::uint16_t nextHandle_ = 1;
  std::map<std::uint16_t, std::vector<std::uint8_t>> blocks_;
};

/// Extended memory in an unnamed temporary file under a directory (TMPDIR, else /tmp): the
/// blocks moved out leave the process's memory, and the file goes with the process however
/// it ends. Every handle holds one block of kXmsMoveBytes; the largest free block is the free
/// space of the file's disk (0 while the file cannot be made or no handle is left).
class TemporaryFileXms : public ExtendedMemory {
 public:
  /// An empty directory: TMPDIR, else /tmp. The file is made on the first question.
  explicit TemporaryFileXms(std::string directory = {});
  ~TemporaryFileXms() override;
  TemporaryFileXms(const TemporaryFileXms&) = delete;
  TemporaryFileXms& operator=(const TemporaryFileXms&) = delete;

  bool Detect() override { return true; }
  std::uint32_t LargestFreeKb() override;
  std::uint16_t Allocate(std::uint32_t kb) override;
  bool Free(std::uint16_t handle) override;
  bool MoveToExtended(std::uint16_t handle, std::span<const std::uint8_t> buffer) override;
  bool MoveFromExtended(std::uint16_t handle, std::span<std::uint8_t> buffer) override;

 private:
  static constexpr std::uint16_t kHighestHandle = 0xFFFF;
  bool Open();
  bool Live(std::uint16_t handle) const;
  /// A move of that many bytes to or from the handle's block.
  bool Fits(std::uint16_t handle, std::size_t bytes) const;

  std::string directory_;
  int fd_ = -1;
  bool tried_ = false;
  std::uint16_t nextHandle_ = 1;  // never handed out yet
  std::vector<std::uint16_t> freed_;
  std::vector<std::uint32_t> sizeKb_;  // by handle; 0 while not allocated
};

}  // namespace platform
