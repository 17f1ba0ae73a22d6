// A document in UTF-8 and the same in Windows-1252, formatted with the shipped configuration
// into one golden text; HXV_UPDATE_GOLDEN=1 rewrites it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "formatter/formatter_fixture.h"

namespace formatter::testing {
namespace {

class CharsetGolden : public FormatterTest {
 protected:
  void SetUp() override {
    LoadShippedIni();
    settings.generateToc = false;
  }

  void Check(const std::string& document, const std::string& golden) {
    SCOPED_TRACE(document);
    carry.title = "? ? ?";
    const std::string text = Format(ReadSourceFile("tests/fixtures/formatter/" + document), true);
    if (std::getenv("HXV_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(std::string(HXV_SOURCE_DIR) + "/" + golden, std::ios::binary) << text;
    }
    EXPECT_EQ(Readable(text), Readable(ReadSourceFile(golden)));
    EXPECT_NE(carry.title.str().find("Caf\x82 -- K\x94nnen"), std::string::npos)
        << carry.title.str();
  }
};

TEST_F(CharsetGolden, Utf8AndWindows1252GiveTheSameCacheText) {
  ASSERT_EQ(settings.documentCharset.str(), "AUTO");
  Check("charset_utf8.htm", "tests/golden/formatter/charset_viewer.txt");
  Check("charset_1252.htm", "tests/golden/formatter/charset_viewer.txt");
}

}  // namespace
}  // namespace formatter::testing
