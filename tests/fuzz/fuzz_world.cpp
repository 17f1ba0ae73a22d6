/*
 * Builds the ground the fuzz targets run on: one platform double kept for the whole process, and a
 * formatter run assembled anew for each document. A target resets the platform, writes its input
 * there, constructs a ConfiguredState, reads configuration into it and then formats. Settings,
 * tables and store live in the state and carry over from one Format call to the next, while output
 * and formatter carry last for a single call.
 */
#include "fuzz/fuzz_world.h"

#include <fstream>
#include <sstream>

#include "formatter/document_charset.h"
#include "formatter/document_reader.h"
#include "formatter/file_document_input.h"
#include "formatter/formatted_text.h"
#include "formatter/toc.h"
#include "support/text_utils.h"

namespace fuzz {

namespace {

class QuietHost : public formatter::FormatterHost {
 public:
  void ReportProgress(std::string_view) override {}
  void ClearConsoleLine() override {}
  void ShowPageProgress(int) override {}
};

}  // namespace

doubles::FakePlatform& SharedPlatform() {
  // libFuzzer calls the target with no state of its own; one directory serves every input.
  static doubles::FakePlatform platform;
  return platform;
}

// Files under Root() are kept: targets write their setup files once, behind a static flag, and
// need them for later inputs.
void ResetPlatform(doubles::FakePlatform& platform) {
  platform.files.ChangeDirectory(platform.Root());
  platform.closeRequest.requested = false;
  while (platform.console.KeyPressed()) platform.console.ReadKeyCode();
  // Only the last few screens matter; the output of option XB would otherwise pile up.
  platform.console.standardOutput.clear();
}

std::string SourceFile(std::string_view relative) {
  std::ifstream in(std::string(HXV_SOURCE_DIR) + "/" + std::string(relative), std::ios::binary);
  std::ostringstream text;
  // A file that did not open or is empty inserts no characters, which sets failbit on the stream;
  // str() still returns the empty string.
  text << in.rdbuf();
  return text.str();
}

void WriteSetup(doubles::FakePlatform& platform, std::string_view name) {
  const std::string source = SourceFile("tests/fuzz/setups/" + std::string(name) + ".ini");
  // An unreadable source gives an empty .INI here, not an error.
  platform.WriteFile(support::UpperCase(name) + ".INI", source);
}

ConfiguredState::ConfiguredState(doubles::FakePlatform& fakePlatform) : world(fakePlatform) {
  settings.temporaryDirectory = support::UpperCase(platform.process.temp);
  settings.log = "HXV.LOG";
}

ConfiguredState::~ConfiguredState() {
  // The extended blocks belong to the process-wide XMS double; give them back.
  store.ReleaseExtended(store::ReleasePass::FatalStop);
}

void ConfiguredState::Read(std::string_view name) { world.ReadConfiguration(name); }

void ConfiguredState::Derive() { world.DeriveSettings(); }

void ConfiguredState::Format(std::string_view name, bool viewer, bool tableDiagnostics) {
  formatter::FileDocumentInput fileInput{files};
  // Wraps fileInput, so it has to be declared after it and destroyed before it.
  formatter::DecodingDocumentInput input{fileInput, settings, tables, store};
  formatter::MemoryTextSink output;
  QuietHost host;
  formatter::FormatterCarry carry;
  formatter::FormatterContext context{settings,
                                      tables,
                                      messages,
                                      store,
                                      runtime,
                                      utilities,
                                      input,
                                      output,
                                      host,
                                      carry,
                                      {.viewerMode = viewer, .tableDiagnostics = tableDiagnostics}};
  // Only AdobeMode::On starts with conversion set; any other mode starts with false.
  bool conversion = settings.adobeConversion == config::AdobeMode::On;
  RunToProgramEnd([&] {
    if (viewer) {
      formatter::FormatWithTableOfContents(context, files, name, conversion);
    } else {
      formatter::FormatDocument(context, name, 0, conversion);
    }
  });
}

}  // namespace fuzz
