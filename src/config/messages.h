// Message lookup: every user-visible text comes from the current language's message list,
// with up to three parameters put in place of the placeholders.
#pragma once
#include <string>
#include <string_view>

#include "config/markup_tables.h"
#include "config/settings.h"
#include "store/string_store.h"
#include "support/runtime.h"

namespace config {

/// Stem used while MATCH_STRING is empty (the main file is still being read).
inline constexpr std::string_view kDefaultMatchString = "%S";
inline constexpr std::string_view kMessageNotFound = "Message not found: ";
/// Parameter 1 is cut to this length, its last three characters becoming "...".
inline constexpr std::size_t kFirstParameterLimit = 40;

/// The lookups over the tables; all references outlive it.
class Messages {
 public:
  Messages(const MarkupTables& tables, store::StringStore& store, const Settings& settings,
           support::Runtime& runtime)
      : tables_(tables), store_(store), settings_(settings), runtime_(runtime) {}

  /// The text with parameter k in place of MATCH_STRING + k; a missing identifier is a fatal
  /// stop "Message not found: " + the identifier (cut to three, upper-cased).
  std::string GetMessage(std::string_view id, std::string_view p1 = {}, std::string_view p2 = {},
                         std::string_view p3 = {});
  /// The text without substitution; empty when the current language has no such message.
  std::string MessageText(std::string_view id);
  /// FatalStop with GetMessage of the identifier and parameters.
  [[noreturn]] void FatalMessage(std::string_view id, std::string_view p1 = {},
                                 std::string_view p2 = {}, std::string_view p3 = {});

 private:
  const MarkupTables& tables_;
  store::StringStore& store_;
  const Settings& settings_;
  support::Runtime& runtime_;
};

}  // namespace config
