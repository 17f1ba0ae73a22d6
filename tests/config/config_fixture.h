// A configuration read against doubles: a fresh directory for the INI files, a string store
// on the XMS double and a runtime whose fatal stop throws.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/configuration_reader.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "doubles/test_world.h"
#include "support/program_exit.h"

namespace config_test {

/// A [MESSAGE] section that shows every parameter, so a fatal text tells which ones came.
inline std::string EchoMessage(std::string_view id) {
  return "[MESSAGE]\nMSG_ID=" + std::string(id) + "\nSTRING=" + std::string(id) + ":%S1|%S2|%S3\n";
}

/// Echo messages for every error of the reader, placed before the entries under test.
inline std::string ErrorMessages() {
  std::string text;
  for (std::string_view id : {"C04", "C10", "C12", "C13", "C14", "I01", "I02"})
    text += EchoMessage(id);
  return text;
}

struct ConfigFixture {
  doubles::TestWorld world;
  doubles::FakePlatform& platform = world.fake;
  doubles::FakeRuntime& runtime = world.runtime;
  support::FileServices& files = world.files;
  store::StringStore& store = world.store;
  config::Settings& settings = world.settings;
  config::MarkupTables& tables = world.tables;
  std::string programDirectory = "C:\\HXV\\";
  config::ConfigContext context{settings, tables, store, files, runtime, "HXV", programDirectory};

  /// Writes the text as T.INI (lines ended by LF) and reads it.
  void Read(const std::string& text) {
    platform.WriteFile("t.ini", text);
    config::ReadConfiguration(context, "t.ini");
  }
  /// Reads the text and gives the fatal text; empty when the read ended normally.
  std::string ReadFails(const std::string& text) {
    try {
      Read(text);
    } catch (const support::ProgramExit& exit) {
      EXPECT_EQ(exit.exitCode, 1);
      return runtime.fatalText;
    }
    return {};
  }
  config::Messages Messages() { return config::Messages(tables, store, settings, runtime); }
  std::string Fetch(store::StoreHandle handle) { return store.FetchString(handle); }
  /// The name of element record i, "" when it has none.
  std::string ElementName(std::size_t i) { return Fetch(tables.elements.at(i).name); }
};

}  // namespace config_test
