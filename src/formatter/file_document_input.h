// Documents read through the DOS file services, for FormatDocument.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "formatter/document_reader.h"
#include "support/file_services.h"

namespace formatter {

class FileDocumentInput : public DocumentInput {
 public:
  explicit FileDocumentInput(support::FileServices& files) : files_(files) {}
  bool Open(std::string_view fileName) override {
    file_ = files_.OpenDocumentFile(fileName);
    return file_ != nullptr;
  }
  std::size_t Read(std::span<char> buffer) override {
    return file_ != nullptr ? files_.ReadFileBlock(*file_, buffer) : 0;
  }
  void Close() override { files_.CloseDocumentFile(file_); }

 private:
  support::FileServices& files_;
  support::DocumentFile file_;
};

}  // namespace formatter
