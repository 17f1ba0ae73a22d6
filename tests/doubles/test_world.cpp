/*
 * Connects the program's services to a fake platform, either one the world owns or one the caller
 * shares, and fills messages and settings for tests. DeriveSettings reads lineWidth, so it has to
 * follow whatever sets that.
 */
#include "doubles/test_world.h"

#include <string>

#include "config/configuration_reader.h"

namespace doubles {

// own_ is declared before fake, so it is already built when the reference binds to it.
TestWorld::TestWorld()
    : own_(std::make_unique<FakePlatform>()), fake(*own_), platform(fake.Get()) {}

// own_ stays null here. The string store uses the XMS of shared even when services is given.
TestWorld::TestWorld(FakePlatform& shared, platform::Platform* services)
    : fake(shared), platform(services != nullptr ? *services : shared.Get()) {}

void TestWorld::AddMessage(std::string_view id, std::string_view text) {
  tables.languages[0].messages.push_back({support::ShortString<3>(id), store.StoreString(text)});
}

void TestWorld::ReadConfiguration(std::string_view name, std::string_view programDirectory) {
  const std::string directory(programDirectory);
  config::ConfigContext context{settings, tables, store, files, runtime, "HXV", directory};
  config::ReadConfiguration(context, name);
}

void TestWorld::DeriveSettings() {
  // Multiplying before the integer division keeps precision: a width of 76 gives 684 / 10 = 68.
  settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
  settings.screenLines = 20;
  settings.matchString = "%S";
}

}  // namespace doubles
