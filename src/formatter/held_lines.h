// Link and anchor lines of buffered table cells, waiting for the row line that holds their
// marker, found by the marker's prefix and number: a row line costs its own length, not the
// number of lines held.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace formatter {

class HeldLines {
 public:
  bool empty() const { return lines_.empty(); }
  std::size_t size() const { return lines_.size(); }

  /// Keeps `rawLine` until a row line shows its marker: its first five bytes and the digits
  /// that end it before ":}". A line that ends in no number waits for TakeAll.
  void Hold(std::string_view rawLine);

  /// Takes out, in the order they were held, the lines whose markers stand in `text`.
  std::vector<std::string> TakeMarked(std::string_view text);

  /// Takes out every line still held, in the order they were held.
  std::vector<std::string> TakeAll();

 private:
  struct Held {
    std::string text;
    std::string marker;  ///< prefix and number; empty for a line that ends in no number
  };

  std::string Take(std::map<std::uint64_t, Held>::iterator held);

  std::map<std::uint64_t, Held> lines_;  // by the order they were held
  /// Prefix and number of a marker ("{:AR:12") to the lines that wait for it.
  std::unordered_multimap<std::string, std::uint64_t> byMarker_;
  /// The distinct prefixes of the lines held, with how many use each; a row line is searched
  /// for these alone.
  std::vector<std::pair<std::string, std::size_t>> prefixes_;
  std::uint64_t next_ = 0;
};

}  // namespace formatter
