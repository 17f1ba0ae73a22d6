// What the fuzz targets share: one platform double for the whole process, put back to its
// starting point before each input, a fresh configuration state per input, and files of
// the source tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration_reader.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "doubles/test_world.h"
#include "support/program_exit.h"

namespace fuzz {

/// The platform of the process; its directory is removed when the process ends normally.
doubles::FakePlatform& SharedPlatform();

/// Current directory back at Root(), no close request, no keys queued.
void ResetPlatform(doubles::FakePlatform& platform);

/// A file of the source tree by its relative path; empty when it cannot be read.
std::string SourceFile(std::string_view relative);

/// tests/fuzz/setups/<name>.ini written into Root() as its upper-case name, "<NAME>.INI".
void WriteSetup(doubles::FakePlatform& platform, std::string_view name);

/// The fuzz input as a text.
inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Runs `body`; the program's own end (a fatal stop, exit codes 1, 4, 99) is a normal
/// outcome for hostile input, anything else escapes to the fuzzer.
template <class Body>
void RunToProgramEnd(Body&& body) {
  try {
    body();
  } catch (const support::ProgramExit&) {
  }
}

/// Configuration and store for one input, as start-up leaves them before the first read.
struct ConfiguredState {
  explicit ConfiguredState(doubles::FakePlatform& platform);
  ~ConfiguredState();
  ConfiguredState(const ConfiguredState&) = delete;
  ConfiguredState& operator=(const ConfiguredState&) = delete;

  /// Reads a configuration file of Root() as the main flow or the CONFIG option does.
  void Read(std::string_view name);
  /// What start-up derives after the main configuration file.
  void Derive();

  /// Formats the file of Root() as the viewer's cache file is made (with the table of
  /// contents after the document) or as in batch mode; a fatal stop ends it quietly.
  void Format(std::string_view name, bool viewer, bool tableDiagnostics = false);

  doubles::TestWorld world;
  doubles::FakePlatform& platform = world.fake;
  doubles::FakeRuntime& runtime = world.runtime;
  support::FileServices& files = world.files;
  store::StringStore& store = world.store;
  config::Settings& settings = world.settings;
  config::MarkupTables& tables = world.tables;
  config::Messages& messages = world.messages;
  support::Utilities& utilities = world.utilities;
};

}  // namespace fuzz
