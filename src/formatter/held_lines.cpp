/*
 * Holds raw lines under rising order numbers and gives them back once a row line shows their
 * marker. Three containers describe the same lines and must change together: the lines by number,
 * the numbers by marker, and a use count per prefix. Hold enters a line in them, Take undoes that
 * for one line, and TakeMarked finds numbers through the prefixes and markers before it calls
 * Take.
 */
#include "formatter/held_lines.h"

#include <algorithm>
#include <utility>

#include "formatter/formatted_text.h"

namespace formatter {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::size_t kPrefixSize = kLinkPrefix.size();

// "{:AR:" + "12" for "{:AR:NAME-12:}"; empty when no digits stand before the last two bytes.
std::string MarkerOf(std::string_view rawLine) {
  if (rawLine.size() < kPrefixSize + kMarkerEnd.size()) return {};
  const std::string_view body = rawLine.substr(0, rawLine.size() - kMarkerEnd.size());
  const std::size_t digits = body.find_last_not_of(kDigits) + 1;  // npos + 1 is 0
  if (digits >= body.size()) return {};
  std::string marker(rawLine.substr(0, kPrefixSize));
  marker.append(body.substr(digits));
  return marker;
}

}  // namespace

void HeldLines::Hold(std::string_view rawLine) {
  // The number is not reset by TakeAll, so ascending numbers are the order of holding.
  const std::uint64_t order = next_++;
  Held held{std::string(rawLine), MarkerOf(rawLine)};
  if (!held.marker.empty()) {
    byMarker_.emplace(held.marker, order);
    const std::string_view prefix = std::string_view(held.marker).substr(0, kPrefixSize);
    auto known = std::find_if(prefixes_.begin(), prefixes_.end(),
                              [prefix](const auto& entry) { return entry.first == prefix; });
    if (known == prefixes_.end()) {
      prefixes_.emplace_back(std::string(prefix), 1);
    } else {
      ++known->second;
    }
  }
  // Moved last, because `prefix` above is a view into held.marker.
  lines_.emplace(order, std::move(held));
}

std::string HeldLines::Take(std::map<std::uint64_t, Held>::iterator held) {
  const std::string& marker = held->second.marker;
  if (!marker.empty()) {
    auto [from, to] = byMarker_.equal_range(marker);
    for (auto it = from; it != to; ++it) {
      // Several lines can wait for one marker; only the entry with this line's number may go.
      if (it->second == held->first) {
        byMarker_.erase(it);
        break;
      }
    }
    const std::string_view prefix = std::string_view(marker).substr(0, kPrefixSize);
    auto known = std::find_if(prefixes_.begin(), prefixes_.end(),
                              [prefix](const auto& entry) { return entry.first == prefix; });
    // A prefix without waiting lines is dropped, so row lines are no longer searched for it.
    if (known != prefixes_.end() && --known->second == 0) prefixes_.erase(known);
  }
  std::string text = std::move(held->second.text);
  lines_.erase(held);
  return text;
}

std::vector<std::string> HeldLines::TakeMarked(std::string_view text) {
  std::vector<std::uint64_t> orders;
  std::string marker;
  for (const auto& entry : prefixes_) {
    const std::string& prefix = entry.first;
    for (auto at = text.find(prefix); at != std::string_view::npos;
         at = text.find(prefix, at + 1)) {
      // A marker is the prefix, digits and ":}"; the digits must be the line's number whole.
      const std::string_view rest = text.substr(at + prefix.size());
      // Digits up to the end of the text give npos, which min turns into the size; the end mark is
      // then missing and the match is skipped.
      const std::size_t digits = std::min(rest.find_first_not_of(kDigits), rest.size());
      if (digits == 0 || !rest.substr(digits).starts_with(kMarkerEnd)) continue;
      marker.assign(prefix);
      marker.append(rest.substr(0, digits));
      auto [from, to] = byMarker_.equal_range(marker);
      // Numbers are only collected here, since Take erases from the containers these loops walk.
      for (auto it = from; it != to; ++it) orders.push_back(it->second);
    }
  }
  std::sort(orders.begin(), orders.end());
  // A marker standing twice in the text gives its numbers twice: 5, 3, 5 becomes 3, 5. A repeated
  // number would no longer be found in lines_, and Take needs a valid iterator.
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  std::vector<std::string> taken;
  taken.reserve(orders.size());
  for (std::uint64_t order : orders) taken.push_back(Take(lines_.find(order)));
  return taken;
}

std::vector<std::string> HeldLines::TakeAll() {
  std::vector<std::string> taken;
  taken.reserve(lines_.size());
  for (auto& [order, held] : lines_) taken.push_back(std::move(held.text));
  lines_.clear();
  byMarker_.clear();
  prefixes_.clear();
  return taken;
}

}  // namespace formatter
