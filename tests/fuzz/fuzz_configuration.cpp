// The configuration reader on arbitrary files: the first byte chooses whether the file is
// the main configuration or a further one read over the shipped configuration (option
// CONFIG). A file that reads to its end is then put to work on a small document, in batch
// and in viewer mode with the table of contents, so hostile settings and tables reach the
// formatter too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_world.h"
#include "support/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  doubles::FakePlatform& platform = fuzz::SharedPlatform();
  fuzz::ResetPlatform(platform);
  const bool overShipped = (data[0] & 1) != 0;
  platform.WriteFile("FUZZ.INI", std::string(fuzz::InputText(data + 1, size - 1)));
  if (overShipped) platform.WriteFile("HXV.INI", fuzz::SourceFile("data/hxv.ini"));
  platform.WriteFile("PROBE.HTM", fuzz::SourceFile("tests/fuzz/probe.htm"));

  fuzz::ConfiguredState state(platform);
  bool readToEnd = false;
  fuzz::RunToProgramEnd([&] {
    if (overShipped) {
      state.Read("HXV.INI");
      state.Derive();
    }
    state.Read("FUZZ.INI");
    readToEnd = true;
  });
  if (!readToEnd) return 0;
  if (!overShipped) state.Derive();
  // Generated pages stay in the fuzz directory whatever TEMP_DIRECTORY the file named.
  state.settings.temporaryDirectory = support::UpperCase(platform.process.temp);
  state.Format("PROBE.HTM", false);
  state.Format("PROBE.HTM", true);
  return 0;
}
