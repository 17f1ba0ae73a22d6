// OpenDocument on arbitrary targets against a small tree. The input is lines; the first
// byte of each picks the base directory, the rest is the target. All lines go to one list,
// so known keys, default names and extensions and directory changes meet each other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "collections/document_list.h"
#include "fuzz/fuzz_world.h"

namespace {

constexpr std::size_t kMostTargets = 16;

void MakeTree(doubles::FakePlatform& platform) {
  for (const char* file :
       {"TREE/A.HTM", "TREE/INDEX.HTM", "TREE/A#B.HTM", "TREE/LONG NAME.HTML",
        "TREE/DOCS/PAGE.HTML", "TREE/DOCS/PAGE.HTM", "TREE/DOCS/NOTES.TXT", "TREE/DOCS/SUB/X.HTM",
        "TREE/DOCS/SUB/INDEX.HTML", "TREE/DOCS/SUB/DEEP/LAST.HTM"}) {
    platform.WriteFile(file, "<P>text");
  }
  platform.MakeDirectory("TREE/EMPTY");
  platform.MakeDirectory("TREE/DIR.HTM");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  doubles::FakePlatform& platform = fuzz::SharedPlatform();
  static const bool made = (MakeTree(platform), true);
  (void)made;
  fuzz::ResetPlatform(platform);
  const std::string root = platform.DosRoot();
  const std::array<std::string, 7> bases = {"",
                                            root + "\\TREE",
                                            root + "\\TREE\\DOCS",
                                            root + "\\TREE\\DOCS\\SUB",
                                            root + "\\TREE\\EMPTY",
                                            root + "\\TREE\\MISSING",
                                            "C:"};

  fuzz::ConfiguredState state(platform);
  collections::DocumentList list;
  collections::DocumentServices services{state.store, state.files, state.settings};
  std::string_view input = fuzz::InputText(data, size);
  fuzz::RunToProgramEnd([&] {
    for (std::size_t count = 0; !input.empty() && count < kMostTargets; ++count) {
      const std::size_t end = input.find('\n');
      const std::string_view line = input.substr(0, end);
      input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
      if (line.empty()) continue;
      const std::string& base = bases[static_cast<std::uint8_t>(line[0]) % bases.size()];
      collections::DocumentRecord* record =
          collections::OpenDocument(list, services, line.substr(1), base);
      if (record != nullptr) {
        // A record handed out must be one of the list's, with its texts readable.
        bool listed = false;
        for (auto* r = list.Head(); r != nullptr; r = r->next) listed |= r == record;
        if (!listed) __builtin_trap();
        state.store.FetchString(record->directory);
        state.store.FetchString(record->fileName);
        list.TakeCacheFileName(state.settings.temporaryDirectory.str());
      }
    }
  });
  return 0;
}
