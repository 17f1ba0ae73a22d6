// Documents read through the DOS file services, for FormatDocument.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "formatter/document_input.h"
#include "support/file_services.h"

namespace formatter {

class FileDocumentInput : public DocumentInput {
 public:
  explicit FileDocumentInput(support::FileServices& files) : files_(files) {}
  bool Open(std::string_view fileName) override {
    file_ = files_.OpenDocumentFile(fileName);
    return file_ != nullptr;
  }
  /// A short read is followed up until the block is full or the file ends: only the last
  /// block may be short (a pipe may give less at a time).
  std::size_t Read(std::span<char> buffer) override {
    std::size_t filled = 0;
    while (file_ != nullptr && filled < buffer.size()) {
      const std::size_t got = files_.ReadFileBlock(*file_, buffer.subspan(filled));
      if (got == 0) break;
      filled += got;
    }
    return filled;
  }
  void Close() override { files_.CloseDocumentFile(file_); }

 private:
  support::FileServices& files_;
  support::DocumentFile file_;
};

}  // namespace formatter
