// FormattedOutput: the one text file that formatted text is written to, bound in turn to
// the batch output file and to each cache file.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formatter/formatted_text.h"
#include "formatter/output_encoding.h"
#include "support/file_services.h"

namespace formatter {

class FormattedOutput : public FormattedTextSink {
 public:
  FormattedOutput() = default;
  ~FormattedOutput() { Flush(); }
  FormattedOutput(const FormattedOutput&) = delete;
  FormattedOutput& operator=(const FormattedOutput&) = delete;

  enum class Kind : std::uint8_t {
    Replace,  ///< created or truncated
    Named,    ///< the same for a file the user named: a link to it is followed
    New,      ///< a temporary file of this run: made only where nothing is (else kFileExists)
  };
  /// Creates the file; 0, or the error number when it cannot be created.
  int Create(support::FileServices& files, std::string_view name, Kind kind = Kind::Replace) {
    writer_ =
        kind == Kind::New ? files.CreateNewText(name) : files.CreateText(name, kind == Kind::Named);
    failed_ = false;
    encoding_.reset();
    lineEnd_ = kLineEnd;
    if (!writer_.IsOpen()) {
      SetWindow(nullptr, nullptr);
      return ErrorOf(files.lastIoError());
    }
    if (buffer_.size() < kBufferBytes) buffer_.resize(kBufferBytes);
    OpenWindow();
    return 0;
  }
  /// Binds an open writer (standard output) in place of a created file.
  void Attach(support::TextFileWriter writer) {
    writer_ = std::move(writer);
    failed_ = false;
    if (buffer_.size() < kBufferBytes) buffer_.resize(kBufferBytes);
    OpenWindow();
  }
  bool IsOpen() const { return writer_.IsOpen(); }
  /// How the open file's text is written from now on; the default is code page 437, CR LF.
  void SetEncoding(const OutputEncoding& encoding) {
    Flush();
    if (encoding.Unchanged()) {
      encoding_.reset();
    } else {
      encoding_.emplace(encoding);
    }
    // The encoding would take the CR out again, and stop at each one to do it.
    lineEnd_ = encoding.EndsLinesWithLf() ? kLineFeed : kLineEnd;
  }
  /// The line and its line end (CR LF unless the encoding says LF); a failed write is
  /// remembered for Close.
  void WriteLine(std::string_view line) override {
    if (!writer_.IsOpen()) return;
    const std::size_t size = line.size() + lineEnd_.size();
    if (size > Left()) {
      Flush();
      if (size > buffer_.size()) {
        buffer_.resize(std::max(size, kBufferBytes));
        OpenWindow();
      }
    }
    char* at = windowAt();
    if (!line.empty()) std::memcpy(at, line.data(), line.size());  // an empty view may be null
    std::memcpy(at + line.size(), lineEnd_.data(), lineEnd_.size());
    SetWindow(at + size, windowEnd());
  }
  /// 0, or the error number of the first failed write or of the close.
  int Close() {
    if (!writer_.IsOpen()) return 0;
    Flush();
    SetWindow(nullptr, nullptr);
    const int error = writer_.Close();
    return error != 0 ? error : (failed_ ? kWriteFault : 0);
  }
  /// The system's error number behind the failure that Close reported; 0 when none is known.
  int SystemError() const { return writer_.SystemError(); }

 protected:
  /// The room is the buffer itself: a line built there is not copied again. The window is the
  /// buffer past what was written; a line that does not fit goes out after a flush.
  char* MoreLineRoom(std::size_t bytes, std::size_t kept) override {
    const std::size_t size = bytes + kLineEnd.size();
    if (!writer_.IsOpen()) {
      // Nothing is written: any room will do, and EndLine drops the line.
      if (buffer_.size() < size) buffer_.resize(size);
      return buffer_.data();
    }
    const char* from = windowAt();
    Flush();
    if (size > buffer_.size()) {
      const std::size_t offset = static_cast<std::size_t>(from - buffer_.data());
      buffer_.resize(std::max(size, kBufferBytes));
      from = buffer_.data() + offset;
      OpenWindow();
    }
    if (kept > 0) std::memmove(buffer_.data(), from, kept);
    return windowAt();
  }
  void EndOtherLine(std::size_t /*bytes*/) override {}  // only while no file is open

 private:
  static constexpr int kWriteFault = 101;  // DOS "disk write fault"
  static constexpr std::string_view kLineFeed = "\n";
  // One write per line would cost a system call for every 80 bytes.
  static constexpr std::size_t kBufferBytes = 32768;
  void OpenWindow() { SetWindow(buffer_.data(), buffer_.data() + buffer_.size()); }
  std::size_t Used() const {
    return windowAt() == nullptr ? 0 : static_cast<std::size_t>(windowAt() - buffer_.data());
  }
  std::size_t Left() const { return static_cast<std::size_t>(windowEnd() - windowAt()); }
  void Flush() {
    const std::size_t used = Used();
    std::string_view text(buffer_.data(), used);
    if (used > 0 && encoding_) text = encoding_->Encode(text, encoded_);
    // After a failure nothing more is written: the run ends with its report at Close.
    if (used > 0 && !failed_ && !writer_.Write(text)) failed_ = true;
    if (used > 0) OpenWindow();
  }
  static int ErrorOf(int error) { return error != 0 ? error : kWriteFault; }
  support::TextFileWriter writer_;
  std::vector<char> buffer_;  ///< written up to the window's start
  std::optional<OutputEncoding> encoding_;
  std::string_view lineEnd_ = kLineEnd;
  std::string encoded_;
  bool failed_ = false;
};

}  // namespace formatter
