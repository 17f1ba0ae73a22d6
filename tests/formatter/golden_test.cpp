// Whole documents against their golden formatted text; HXV_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "formatter/formatter_fixture.h"
#include "support/text_utils.h"

namespace formatter::testing {
namespace {

class GoldenDocuments : public FormatterTest {
 protected:
  void SetUp() override { LoadIni("golden"); }

  // Formats one fixture in one form and compares it with the file for that form: sample with
  // viewer on is held against sample_viewer.txt.
  void Check(const std::string& document, bool viewer) {
    const std::string golden =
        "tests/golden/formatter/" + document + (viewer ? "_viewer.txt" : "_batch.txt");
    SCOPED_TRACE(golden);
    // The shell switches colours off for batch conversion.
    settings.useColors = viewer;
    carry.title = viewer ? "? ? ?" : "";
    const std::string text =
        Format(ReadSourceFile("tests/fixtures/formatter/" + document + ".htm"), viewer);
    // The temporary stream is closed at the end of its statement, so the comparison below already
    // reads the new text.
    if (std::getenv("HXV_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(std::string(HXV_SOURCE_DIR) + "/" + golden, std::ios::binary) << text;
    }
    EXPECT_EQ(Readable(text), Readable(ReadSourceFile(golden)));
  }
};

TEST_F(GoldenDocuments, SampleInBatchAndViewerForm) {
  Check("sample", false);
  Check("sample", true);
  // Read after the viewer run, which began with question marks as title, so the text here was put
  // there by formatting the document.
  EXPECT_EQ(support::TrimLeft(carry.title), "A small sample");
}

TEST_F(GoldenDocuments, PagesInBatchAndViewerForm) {
  Check("pages", false);
  Check("pages", true);
  // Format overwrites lastPage on each call, so this is the count of the viewer run.
  EXPECT_EQ(lastPage, 2);
}

// A real-style page through the shipped configuration: a layout table with a navigation
// column, comments, a script and a style, lists before headings, a definition list, a form
// and an inline SVG.
class ShippedGoldenDocuments : public GoldenDocuments {
 protected:
  void SetUp() override { LoadShippedIni(); }
};

TEST_F(ShippedGoldenDocuments, RealPageInBatchAndViewerForm) {
  // Batch conversion goes without the table of contents.
  settings.generateToc = false;
  Check("real_page", false);
  settings.generateToc = true;
  Check("real_page", true);
  EXPECT_EQ(support::TrimLeft(carry.title), "Widget Toolkit: getting started");
}

}  // namespace
}  // namespace formatter::testing
