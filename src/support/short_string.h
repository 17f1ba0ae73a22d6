// Bounded texts: a field that holds at most N characters cuts a longer value on assignment.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace support {

/// Every text of the program is at most this long (a length-counted byte string, CP437).
inline constexpr std::size_t kMaxText = 255;

/// Cuts text to at most n characters.
inline std::string Cut(std::string_view text, std::size_t n = kMaxText) {
  return std::string(text.substr(0, n));
}

template <std::size_t N>
class ShortString {
 public:
  static constexpr std::size_t kLimit = N;
  ShortString() = default;
  ShortString(std::string_view text) : text_(text.substr(0, N)) {}  // NOLINT: implicit by design
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}
  ShortString& operator=(std::string_view text) {
    text_.assign(text.substr(0, N));
    return *this;
  }
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }
  ShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  /// Appends what still fits; the rest is cut, as on assignment.
  ShortString& append(std::string_view text) {
    text_.append(text.substr(0, N - text_.size()));
    return *this;
  }
  void push_back(char c) {
    if (text_.size() < N) text_.push_back(c);
  }
  void pop_back() { text_.pop_back(); }
  /// Shortens to n characters; a larger n changes nothing.
  void resize(std::size_t n) {
    if (n < text_.size()) text_.resize(n);
  }
  void clear() { text_.clear(); }
  /// Removes the first n characters (all of them when n is larger).
  void erase_front(std::size_t n) { text_.erase(0, n); }
  /// ASCII letters to upper case, in place.
  void make_upper() {
    for (char& c : text_) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  char back() const { return text_.back(); }

  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT: implicit by design
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  char operator[](std::size_t i) const { return text_[i]; }
  bool operator==(std::string_view other) const { return text_ == other; }
  bool operator==(const ShortString& other) const = default;

 private:
  std::string text_;
};

using Text = ShortString<kMaxText>;
using Name = ShortString<40>;

}  // namespace support
