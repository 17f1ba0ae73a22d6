// The whole program on an arbitrary document with the shipped configuration. The first
// byte chooses the run: bit 0 batch (else the viewer, which formats into a cache file with
// the table of contents and then steps through the pages), bits 1-3 the table, frame,
// colour and contents setup, bit 4 the element trace (XE), bit 5 table diagnostics (XT).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_world.h"
#include "platform/keyboard.h"
#include "shell/program.h"

namespace {

constexpr std::array<std::string_view, 8> kSetups = {
    "",
    "-FLAT ",
    "-GRID+ ",
    "-GRID* -MONO ",
    "-NEWSCREEN+ -BOOKMARK+ ",
    "-CONFIG=NARROW.INI ",
    "-CONFIG=ALTERNATE.INI ",
    "-CONFIG=WIDE.INI ",
};

void WriteConfigurations(doubles::FakePlatform& platform) {
  platform.WriteFile("HXV.INI", fuzz::SourceFile("data/hxv.ini"));
  for (const char* name : {"narrow", "alternate", "wide"}) fuzz::WriteSetup(platform, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  doubles::FakePlatform& platform = fuzz::SharedPlatform();
  static const bool written = (WriteConfigurations(platform), true);
  (void)written;
  fuzz::ResetPlatform(platform);

  const std::uint8_t run = data[0];
  const bool batch = (run & 1) != 0;
  std::string tail = batch ? "-BATCH " : "";
  tail += kSetups[(run >> 1) & 7];
  if ((run & 0x10) != 0) tail += "-XE ";
  if ((run & 0x20) != 0) tail += "-XT ";
  tail += "DOC.HTM";
  platform.process.arguments = doubles::ArgumentsOf(tail);
  platform.WriteFile("DOC.HTM", std::string(fuzz::InputText(data + 1, size - 1)));
  // The trace log and the bookmarks would otherwise grow with every input.
  std::error_code ignored;
  std::filesystem::remove(platform.Root() + "/HXV.LOG", ignored);
  std::filesystem::remove(platform.Root() + "/HXV.PAG", ignored);

  if (!batch) {
    for (std::uint8_t scan : {platform::scan::kEnd, platform::scan::kPageUp, platform::scan::kHome,
                              platform::scan::kDown}) {
      platform.console.PushExtended(scan);
    }
    // The viewer waits for keys as long as none come; Esc leaves every level.
    platform.console.PushKeys("\t\t\x1b\x1b\x1b");
  }
  shell::Program program(platform.Get());
  fuzz::RunToProgramEnd([&] { program.Run(); });
  return 0;
}
