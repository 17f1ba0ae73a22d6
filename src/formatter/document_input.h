// The document file as the formatter reads it: the interface every input (the file, the
// decoding stage, a test's text) gives the document reader.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace formatter {

/// The document file as the formatter reads it.
class DocumentInput {
 public:
  virtual ~DocumentInput() = default;
  /// Opens the document for reading by its (DOS) name; false when it cannot be opened.
  virtual bool Open(std::string_view fileName) = 0;
  /// Reads up to buffer.size() bytes; fewer only at the end of the file.
  virtual std::size_t Read(std::span<char> buffer) = 0;
  virtual void Close() = 0;
};

}  // namespace formatter
