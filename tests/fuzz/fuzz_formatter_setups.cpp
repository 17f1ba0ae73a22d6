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

#include "formatter/document_reader.h"
#include "formatter/file_document_input.h"
#include "formatter/formatted_text.h"
#include "formatter/toc.h"
#include "fuzz/fuzz_world.h"

namespace {

constexpr std::array<const char*, 4> kOverlays = {nullptr, "NARROW.INI", "ALTERNATE.INI",
                                                  "WIDE.INI"};

class QuietHost : public formatter::FormatterHost {
 public:
  void ReportProgress(std::string_view) override {}
  void ClearConsoleLine() override {}
  void ShowPageProgress(int) override {}
};

void WriteSetups(doubles::FakePlatform& platform) {
  for (const char* name : {"base", "narrow", "alternate", "wide"}) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    platform.WriteFile(upper + ".INI", fuzz::SourceFile(std::string("tests/fuzz/setups/") +
                                                         name + ".ini"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  doubles::FakePlatform& platform = fuzz::SharedPlatform();
  static const bool written = (WriteSetups(platform), true);
  (void)written;
  fuzz::ResetPlatform(platform);
  const std::uint8_t run = data[0];
  const bool viewer = (run & 1) == 0;
  platform.WriteFile("DOC.HTM", std::string(fuzz::InputText(data + 1, size - 1)));

  fuzz::ConfiguredState state(platform);
  state.Read("BASE.INI");
  state.Derive();
  if (const char* overlay = kOverlays[(run >> 1) & 3]) state.Read(overlay);

  formatter::FileDocumentInput input{state.files};
  formatter::MemoryTextSink output;
  QuietHost host;
  formatter::FormatterCarry carry;
  formatter::FormatterContext context{
      state.settings, state.tables, state.messages, state.store, state.runtime,
      state.utilities, input, output, host, carry,
      {.viewerMode = viewer, .tableDiagnostics = (run & 8) != 0}};
  bool conversion = state.settings.adobeConversion == config::AdobeMode::On;
  fuzz::RunToProgramEnd([&] {
    if (viewer) {
      formatter::FormatWithTableOfContents(context, state.files, "DOC.HTM", conversion);
    } else {
      formatter::FormatDocument(context, "DOC.HTM", 0, conversion);
    }
  });
  return 0;
}
