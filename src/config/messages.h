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

/// The texts of the configuration errors, for a file whose messages have not been read yet
/// (the settings come first): a fault in them must still be readable.
struct BuiltInMessage {
  std::string_view id;
  std::string_view text;
};
inline constexpr BuiltInMessage kConfigurationErrorTexts[] = {
    {"C04", "Defined twice in one section, or a table row exceeds COLS:"},
    {"C10", "Unknown element procedure: %S1"},
    {"C12", "Unknown attribute procedure: %S1"},
    {"C13", "%S1: a number is not allowed here: %S2=%S3"},
    {"C14", "%S1: unknown key or wrong value: %S2=%S3"},
    {"I01", "Messages must follow an [INTERFACE] section."},
    {"I02", "At most %S1 languages can be configured."},
};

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
  /// A configuration error's text: the current language's message, or the built-in English
  /// one (kConfigurationErrorTexts) when that language has none.
  std::string ConfigurationError(std::string_view id, std::string_view p1 = {},
                                 std::string_view p2 = {}, std::string_view p3 = {});

 private:
  /// The text with parameter k in place of stem + k.
  std::string Substituted(std::string text, std::string_view stem, std::string_view p1,
                          std::string_view p2, std::string_view p3) const;

  const MarkupTables& tables_;
  store::StringStore& store_;
  const Settings& settings_;
  support::Runtime& runtime_;
};

}  // namespace config
