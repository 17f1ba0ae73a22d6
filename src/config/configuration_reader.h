// The configuration file reader: INI syntax, the section state machine, the settings keys,
// and the table sections handed to the markup tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/markup_tables.h"
#include "config/settings.h"
#include "store/string_store.h"
#include "support/file_services.h"
#include "support/runtime.h"

namespace config {

inline constexpr std::string_view kIniFileNotOk = "INI-file not OK: ";

/// What a configuration read works on; the shell's Program builds it. All references and
/// the two names outlive every read.
struct ConfigContext {
  Settings& settings;
  MarkupTables& tables;
  store::StringStore& store;
  support::FileServices& files;
  support::Runtime& runtime;
  std::string_view programName;       ///< "HXV"
  std::string_view programDirectory;  ///< up to and including its last backslash, or empty
};

/// Kind 0: no "=" or "=" first; 1: a text value; 3: a number value (digits only, not empty).
enum class EntryKind : std::uint8_t { None = 0, Text = 1, Number = 3 };

struct KeyValue {
  EntryKind kind = EntryKind::None;
  std::string key;         ///< upper-cased, blanks stripped; empty for kind 0
  std::string_view value;  ///< blanks stripped, case kept, in the line; empty for kind 0
};

/// Splits at the first "="; only the blank counts as white space (not the tab). The value
/// is a part of the line, so the line must outlive the entry.
KeyValue SplitKeyValue(std::string_view line);
/// The same into an entry whose key keeps its room.
void SplitKeyValue(std::string_view line, KeyValue& entry);

/// A number value as a 16-bit signed integer: values above 32767 are stored as 32767.
std::int16_t NumberValue(std::string_view digits);

/// Reads the file into the settings and tables; every error is a fatal stop. The name is
/// tried as given (upper-cased, ".INI" added when it has none), with ".INI" appended, and
/// for a bare name in the program's directory. Gives the name of the file that was read.
std::string ReadConfiguration(ConfigContext& context, std::string_view name);

}  // namespace config
