/*
 * Checks the input wrapper that decompresses gzip and zlib data while it is read. Test data is
 * compressed in memory with zlib, served through a small string-backed InputFile, and read back
 * through DecompressingInput in blocks of a chosen size. Damaged data shows up as an early end of
 * the file.
 */
#include "platform/gzip_input.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <span>
#include <string>

namespace platform {
namespace {

// Serves a string as a file, and returns 0 once everything has been read.
class TextInput : public InputFile {
 public:
  explicit TextInput(std::string text) : text_(std::move(text)) {}
  std::size_t Read(std::span<char> buffer) override {
    // at_ never passes the size, so the subtraction cannot wrap below zero.
    const std::size_t n = std::min(buffer.size(), text_.size() - at_);
    text_.copy(buffer.data(), n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// windowBits 31 writes a gzip member, 15 zlib data.
std::string Compressed(const std::string& text, int windowBits = 31) {
  // Zeroed fields make zlib use its own allocation functions.
  z_stream stream{};
  EXPECT_EQ(
      deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  // The bound is valid only after deflateInit2, and room for the worst case lets a single Z_FINISH
  // call complete the stream.
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Reads until a read returns 0, so a proper end and bad data look the same here; the tests tell
// them apart by the text.
std::string ReadAll(std::string compressed, std::size_t step) {
  const std::unique_ptr<InputFile> input =
      DecompressingInput(std::make_unique<TextInput>(std::move(compressed)));
  std::string text;
  std::string buffer(step, '\0');
  for (std::size_t got; (got = input->Read(buffer)) > 0;) text.append(buffer.data(), got);
  return text;
}

TEST(GzipInput, NamesEndingInGz) {
  EXPECT_TRUE(IsGzipName("a.html.gz"));
  // Case and DOS separators do not matter, but the dot before the ending does, as "gz" and "a.tgz"
  // show.
  EXPECT_TRUE(IsGzipName("C:\\DOC\\A.HTML.GZ"));
  EXPECT_FALSE(IsGzipName("a.html"));
  EXPECT_FALSE(IsGzipName("gz"));
  EXPECT_FALSE(IsGzipName("a.tgz"));
}

TEST(GzipInput, DecompressesInAnyBlockSize) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "<p>line " + std::to_string(i) + "\n";  // ~500 KB
  const std::string gz = Compressed(text);
  // One byte at a time, a usual block, and 1048576 bytes, which is more than the whole text.
  for (std::size_t step : {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 20}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(ReadAll(gz, step), text);
  }
  EXPECT_EQ(ReadAll(Compressed(text, 15), 4096), text);  // zlib data
  // Even empty text compresses to a member with header and trailer, which must read as an
  // immediate end.
  EXPECT_EQ(ReadAll(Compressed(""), 4096), "");
}

TEST(GzipInput, MembersOneAfterTheOther) {
  EXPECT_EQ(ReadAll(Compressed("first ") + Compressed("second"), 4096), "first second");
}

TEST(GzipInput, BadDataEndsTheFileAfterWhatCameBefore) {
  std::string text(100000, 'a');
  // Changing every seventh letter breaks up the run of one letter, so the data does not shrink to
  // almost nothing before it is cut in half.
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('b' + i % 20);
  const std::string gz = Compressed(text);
  // Cut short: what was decompressed is read, then the end.
  const std::string cut = ReadAll(gz.substr(0, gz.size() / 2), 4096);
  EXPECT_FALSE(cut.empty());
  // What was read must be an exact beginning of the text, with no damaged bytes at its end.
  EXPECT_EQ(text.compare(0, cut.size(), cut), 0);
  EXPECT_LT(cut.size(), text.size());
  // Garbage after a member, or no gzip at all.
  EXPECT_EQ(ReadAll(Compressed("whole") + "not gzip", 4096), "whole");
  EXPECT_EQ(ReadAll("<p>plain text, not compressed", 4096), "");
}

}  // namespace
}  // namespace platform
