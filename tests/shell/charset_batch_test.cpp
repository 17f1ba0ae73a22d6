// The batch conversion with the shipped configuration: documents in UTF-8 and Windows-1252
// into one UTF-8 text with LF line ends; HXV_UPDATE_GOLDEN=1 rewrites the golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/program_fixture.h"

namespace shelltest {
namespace {

std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(HXV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CharsetBatch : public ProgramTest {};

TEST_F(CharsetBatch, Utf8AndWindows1252DocumentsBecomeOneUtf8Text) {
  UseShippedIni();
  fake.WriteFile("U.HTM", SourceFile("tests/fixtures/formatter/charset_utf8.htm"));
  fake.WriteFile("W.HTM", SourceFile("tests/fixtures/formatter/charset_1252.htm"));
  ASSERT_EQ(RunProgram("-BATCH U.HTM W.HTM"), 0);
  const std::string output = fake.ReadFile("HXV.out");
  const std::string golden = "tests/golden/formatter/charset_batch.txt";
  if (std::getenv("HXV_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(std::string(HXV_SOURCE_DIR) + "/" + golden, std::ios::binary) << output;
  }
  EXPECT_EQ(output, SourceFile(golden));
  // Both documents read the same, between them the form-feed line.
  const std::size_t feed = output.find("\n\f\n");
  ASSERT_NE(feed, std::string::npos);
  EXPECT_EQ(output.substr(0, feed + 1), output.substr(feed + 3));
  EXPECT_EQ(output.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace shelltest
