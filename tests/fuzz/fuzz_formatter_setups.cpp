// The formatter on an arbitrary document with a small configuration of its own, so inputs
// run fast. The first byte chooses: bit 0 batch (else viewer mode with the table of
// contents formatted after the document), bits 1-2 an overlay over the base setup
// (none, narrow pages with every rule and frame, tables as paragraphs without colours,
// the widest line), bit 3 table diagnostics.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_world.h"

namespace {

constexpr std::array<const char*, 4> kOverlays = {nullptr, "NARROW.INI", "ALTERNATE.INI",
                                                  "WIDE.INI"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  doubles::FakePlatform& platform = fuzz::SharedPlatform();
  static const bool written = [&] {
    for (const char* name : {"base", "narrow", "alternate", "wide"})
      fuzz::WriteSetup(platform, name);
    return true;
  }();
  (void)written;
  fuzz::ResetPlatform(platform);
  const std::uint8_t run = data[0];
  const bool viewer = (run & 1) == 0;
  platform.WriteFile("DOC.HTM", std::string(fuzz::InputText(data + 1, size - 1)));

  fuzz::ConfiguredState state(platform);
  state.Read("BASE.INI");
  state.Derive();
  if (const char* overlay = kOverlays[(run >> 1) & 3]) state.Read(overlay);

  state.Format("DOC.HTM", viewer, (run & 8) != 0);
  return 0;
}
