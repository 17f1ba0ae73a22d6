// FormattedOutput: the one text file that formatted text is written to, bound in turn to
// the batch output file and to each cache file.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formatter/formatted_text.h"
#include "support/file_services.h"

namespace formatter {

class FormattedOutput : public FormattedTextSink {
 public:
  FormattedOutput() = default;
  ~FormattedOutput() { Flush(); }
  FormattedOutput(const FormattedOutput&) = delete;
  FormattedOutput& operator=(const FormattedOutput&) = delete;

  /// Creates (or truncates) the file; 0, or the error number when it cannot be created.
  int Create(support::FileServices& files, std::string_view name) {
    writer_ = files.CreateText(name);
    failed_ = false;
    used_ = 0;
    return writer_.IsOpen() ? 0 : ErrorOf(files.lastIoError());
  }
  bool IsOpen() const { return writer_.IsOpen(); }
  /// The line and CR LF; a failed write is remembered for Close.
  void WriteLine(std::string_view line) override {
    if (!writer_.IsOpen()) return;
    const std::size_t size = line.size() + kLineEnd.size();
    if (used_ + size > buffer_.size()) {
      Flush();
      if (size > buffer_.size()) buffer_.resize(std::max(size, kBufferBytes));
    }
    char* at = buffer_.data() + used_;
    if (!line.empty()) std::memcpy(at, line.data(), line.size());  // an empty view may be null
    std::memcpy(at + line.size(), kLineEnd.data(), kLineEnd.size());
    used_ += size;
  }
  /// The room is the buffer itself: a line built there is not copied again.
  char* LineRoom(std::size_t bytes, std::size_t kept) override {
    const std::size_t size = bytes + kLineEnd.size();
    if (used_ + size > buffer_.size()) {
      const std::size_t from = used_;
      Flush();
      if (size > buffer_.size()) buffer_.resize(std::max(size, kBufferBytes));
      if (kept > 0) std::memmove(buffer_.data(), buffer_.data() + from, kept);
    }
    return buffer_.data() + used_;
  }
  void EndLine(std::size_t bytes) override {
    if (!writer_.IsOpen()) return;
    std::memcpy(buffer_.data() + used_ + bytes, kLineEnd.data(), kLineEnd.size());
    used_ += bytes + kLineEnd.size();
  }
  /// 0, or the error number of the first failed write or of the close.
  int Close() {
    if (!writer_.IsOpen()) return 0;
    Flush();
    const int error = writer_.Close();
    return error != 0 ? error : (failed_ ? kWriteFault : 0);
  }

 private:
  static constexpr int kWriteFault = 101;  // DOS "disk write fault"
  // One write per line would cost a system call for every 80 bytes.
  static constexpr std::size_t kBufferBytes = 32768;
  void Flush() {
    if (used_ > 0 && !writer_.Write(std::string_view(buffer_.data(), used_))) failed_ = true;
    used_ = 0;
  }
  static int ErrorOf(int error) { return error != 0 ? error : kWriteFault; }
  support::TextFileWriter writer_;
  std::vector<char> buffer_;  ///< a line that does not fit goes after what was written
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace formatter
