// A formatter with every service it needs, a configuration read from a small test INI, and
// documents formatted from text into memory.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_reader.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "doubles/test_world.h"
#include "formatter/document_charset.h"
#include "formatter/document_reader.h"
#include "formatter/file_document_input.h"
#include "formatter/formatted_text.h"
#include "formatter/formatter_state.h"
#include "store/string_store.h"
#include "support/file_services.h"
#include "support/utilities.h"

namespace formatter::testing {

// Keeps what the formatter tells its host in the order it came, so a test can compare the whole
// sequence, such as pages against a list holding just 10. Reports are copied into strings because
// the text behind a view may be gone after the call.
class RecordingHost : public FormatterHost {
 public:
  void ReportProgress(std::string_view text) override { reports.emplace_back(text); }
  void ClearConsoleLine() override { ++clearCount; }
  void ShowPageProgress(int pageNumber) override { pages.push_back(pageNumber); }
  std::vector<std::string> reports;
  std::vector<int> pages;
  int clearCount = 0;
};

// Reads in binary so that CR LF reaches the caller unchanged. A file that cannot be opened gives
// an empty string and no failure here, so the test notices it only through its comparison.
inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(HXV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Lines ended by CR LF shown with "\n" alone; a bare LF shows as "<LF>".
inline std::string Readable(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound check comes first, so a CR as the last byte is not followed past the end; a CR
    // without an LF after it is copied as it is.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      shown += '\n';
      ++i;
    } else if (text[i] == '\n') {
      shown += "<LF>";
    } else {
      shown += text[i];
    }
  }
  return shown;
}

class FormatterTest : public ::testing::Test {
 protected:
  /// Reads tests/fixtures/formatter/<name>.ini, then sets what start-up derives.
  void LoadIni(const std::string& name) {
    platform.WriteFile("TEST.INI", ReadSourceFile("tests/fixtures/formatter/" + name + ".ini"));
    world.ReadConfiguration("TEST.INI");
    world.DeriveSettings();
  }

  /// Reads the shipped data/hxv.ini, then LINE_BREAK at nine tenths of LINE_WIDTH and 20
  /// screen lines, as start-up derives them.
  void LoadShippedIni() {
    platform.WriteFile("SHIPPED.INI", ReadSourceFile("data/hxv.ini"));
    world.ReadConfiguration("SHIPPED.INI");
    settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
    settings.screenLines = 20;
  }

  /// The formatted text of the document, read from a file of its own.
  std::string Format(std::string_view document, bool viewer = false, bool conversion = false) {
    platform.WriteFile("DOC.HTM", std::string(document));
    context.options.viewerMode = viewer;
    // Only the text is emptied between documents; carry and settings keep what earlier steps of
    // the same test left in them.
    output.text.clear();
    lastPage = FormatDocument(context, "DOC.HTM", firstPage, conversion);
    conversionAfter = conversion;
    return output.text;
  }

  doubles::TestWorld world;
  doubles::FakePlatform& platform = world.fake;
  doubles::FakeRuntime& runtime = world.runtime;
  support::FileServices& files = world.files;
  store::StringStore& store = world.store;
  config::Settings& settings = world.settings;
  config::MarkupTables& tables = world.tables;
  config::Messages& messages = world.messages;
  support::Utilities& utilities = world.utilities;
  FileDocumentInput fileInput{files};
  DecodingDocumentInput input{fileInput, settings, tables, store};
  MemoryTextSink output;
  RecordingHost host;
  FormatterCarry carry;
  FormatterContext context{settings, tables, messages, store, runtime, utilities,
                           input,    output, host,     carry, {}};
  std::int16_t firstPage = 0;
  std::int16_t lastPage = 0;
  bool conversionAfter = false;
};

}  // namespace formatter::testing
