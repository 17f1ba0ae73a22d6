// The program's services over the platform doubles, wired in one place for every test
// fixture: a runtime whose fatal stop throws, the file services, the console operations, the
// string store on the XMS double, the settings, the markup tables, the messages and the
// utilities. A fixture configures what its tests need (messages, settings, a configuration).
#pragma once
#include <memory>
#include <string_view>

#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "doubles/fake_platform.h"
#include "doubles/fake_runtime.h"
#include "platform/platform.h"
#include "store/string_store.h"
#include "support/console.h"
#include "support/file_services.h"
#include "support/utilities.h"

namespace doubles {

class TestWorld {
 public:
  /// Over a fake platform of its own.
  TestWorld();
  /// Over a fake platform that outlives the world (the fuzz targets keep one per process);
  /// `services`, when given, are its services with another console in front.
  explicit TestWorld(FakePlatform& shared, platform::Platform* services = nullptr);
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  /// A message of the list that a configuration without [INTERFACE] fills.
  void AddMessage(std::string_view id, std::string_view text);
  /// Reads a configuration file of the current directory as the main flow does.
  void ReadConfiguration(std::string_view name, std::string_view programDirectory = "");
  /// What start-up derives after the configuration, as the formatter's tests want it:
  /// LINE_BREAK at nine tenths of LINE_WIDTH, 20 screen lines, MATCH_STRING "%S".
  void DeriveSettings();

 private:
  std::unique_ptr<FakePlatform> own_;

 public:
  FakePlatform& fake;
  platform::Platform& platform;
  FakeRuntime runtime;
  support::FileServices files{platform};
  support::Console console{platform};
  store::StringStore store{fake.xms, runtime};
  config::Settings settings;
  config::MarkupTables tables;
  config::Messages messages{tables, store, settings, runtime};
  support::Utilities utilities;
};

}  // namespace doubles
