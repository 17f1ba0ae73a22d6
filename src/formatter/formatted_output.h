// FormattedOutput: the one text file that formatted text is written to, bound in turn to
// the batch output file and to each cache file.
#pragma once
#include <string>
#include <string_view>
#include <utility>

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
    buffer_.clear();
    return writer_.IsOpen() ? 0 : ErrorOf(files.lastIoError());
  }
  bool IsOpen() const { return writer_.IsOpen(); }
  /// The line and CR LF; a failed write is remembered for Close.
  void WriteLine(std::string_view line) override {
    if (!writer_.IsOpen()) return;
    buffer_.append(line);
    buffer_.push_back(kLineEnd[0]);
    buffer_.push_back(kLineEnd[1]);
    if (buffer_.size() >= kBufferBytes) Flush();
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
    if (!buffer_.empty() && !writer_.Write(buffer_)) failed_ = true;
    buffer_.clear();
  }
  static int ErrorOf(int error) { return error != 0 ? error : kWriteFault; }
  support::TextFileWriter writer_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace formatter
