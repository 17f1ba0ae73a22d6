/*
 * Inflates a compressed input as its reader asks for bytes. Each read hands zlib the caller's
 * buffer as output and refills a block from the wrapped file when the input runs out. The zlib
 * stream keeps its place between reads, so a block may serve several of them.
 */
#include "platform/gzip_input.h"

#include <zlib.h>

#include <vector>

namespace platform {

namespace {

constexpr std::size_t kCompressedBlockBytes = 65536;
// 15 window bits, plus 32: zlib finds a gzip or a zlib header by itself.
constexpr int kAnyHeaderWindowBits = 15 + 32;

class GzipInput : public InputFile {
 public:
  explicit GzipInput(std::unique_ptr<InputFile> compressed)
      : compressed_(std::move(compressed)), buffer_(kCompressedBlockBytes) {
    ready_ = inflateInit2(&stream_, kAnyHeaderWindowBits) == Z_OK;
  }
  ~GzipInput() override {
    if (ready_) inflateEnd(&stream_);
  }
  GzipInput(const GzipInput&) = delete;
  GzipInput& operator=(const GzipInput&) = delete;

  std::size_t Read(std::span<char> out) override {
    if (!ready_ || finished_ || out.empty()) return 0;
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = static_cast<uInt>(out.size());
    // Stops at the first output, so a read may come back short; 0 is left for the end, bad data or
    // an empty buffer.
    while (stream_.avail_out == out.size()) {
      if (stream_.avail_in == 0 && !Fill()) break;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        // Another member may follow (files joined with cat); anything else ends the data.
        if (stream_.avail_in == 0 && !Fill()) {
          finished_ = true;
          break;
        }
        // The reset keeps the unread input: the next member starts there, and bytes that are no
        // header fail in the next inflate.
        if (inflateReset(&stream_) != Z_OK) finished_ = true;
      } else if (result != Z_OK && result != Z_BUF_ERROR) {
        finished_ = true;
        break;
      }
    }
    return out.size() - stream_.avail_out;
  }

 private:
  // Overwrites the block, so it is called only once avail_in is 0.
  bool Fill() {
    const std::size_t got = compressed_->Read(buffer_);
    stream_.next_in = reinterpret_cast<Bytef*>(buffer_.data());
    stream_.avail_in = static_cast<uInt>(got);
    return got > 0;
  }

  std::unique_ptr<InputFile> compressed_;
  std::vector<char> buffer_;
  // Zeroed, as inflateInit2 reads the allocator and input fields; null allocators select zlib's
  // own.
  z_stream stream_{};
  bool ready_ = false;
  bool finished_ = false;
};

}  // namespace

bool IsGzipName(std::string_view name) {
  return name.size() >= 3 && name[name.size() - 3] == '.' &&
         (name[name.size() - 2] == 'g' || name[name.size() - 2] == 'G') &&
         (name[name.size() - 1] == 'z' || name[name.size() - 1] == 'Z');
}

std::unique_ptr<InputFile> DecompressingInput(std::unique_ptr<InputFile> compressed) {
  return std::make_unique<GzipInput>(std::move(compressed));
}

}  // namespace platform
