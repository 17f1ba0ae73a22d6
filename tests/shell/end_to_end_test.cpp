// The built program run from a shell in a fresh directory, with the bundled configuration
// and manual beside it and standard input at its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "doubles/fake_platform.h"

namespace {

class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd() { directory_ = doubles::FreshTestDirectory(); }
  ~EndToEnd() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  /// Runs hxv with the arguments in the directory (TEMP there too); the exit code.
  int Run(const std::string& arguments) {
    // XDG_CONFIG_HOME there too: a personal configuration must not change the run.
    const std::string command = "cd '" + directory_.string() + "' && TEMP='" + directory_.string() +
                                "' XDG_CONFIG_HOME='" + directory_.string() + "' '" + HXV_BINARY +
                                "' " + arguments + " </dev/null >out.txt 2>&1; echo $? >code.txt";
    if (std::system(command.c_str()) != 0) return -1;
    return std::stoi(Read("code.txt"));
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(directory_ / name, std::ios::binary) << text;
  }

  std::filesystem::path directory_;
};

TEST_F(EndToEnd, UsageScreenStaysReadableAfterTheEnd) {
  EXPECT_EQ(Run("-?"), 1);
  const std::string out = Read("out.txt");
  EXPECT_NE(out.find("HTML/XML viewer"), std::string::npos) << out;
  EXPECT_NE(out.find("HXV [-option"), std::string::npos) << out;
}

TEST_F(EndToEnd, BatchConversionWritesTheOutputFile) {
  Write("a.htm", "<p>first document</p>");
  Write("b.htm", "<p>second document</p>");
  EXPECT_EQ(Run("-batch a.htm b.htm"), 0);
  const std::string output = Read("HXV.out");
  const std::size_t first = output.find("first document");
  const std::size_t feed = output.find("\f\n");  // the shipped configuration ends lines in LF
  const std::size_t second = output.find("second document");
  EXPECT_LT(first, feed);
  EXPECT_LT(feed, second);
  EXPECT_NE(second, std::string::npos) << output;
  EXPECT_NE(Read("out.txt").find("HXV.out"), std::string::npos);
}

// The character sets come from the C library's modules at run time, which the built binary
// must be able to load.
TEST_F(EndToEnd, LegacyCharacterSetsConvertToUtf8) {
  Write("w.htm",
        "<p>\x93"
        "Caf\xE9\x94 \x96 k\xF6nnen \x85</p>");
  Write("k.htm", "<meta charset=\"koi8-r\"><p>\x80\xA0 \xC4\xC1 \x9C</p>");
  EXPECT_EQ(Run("-batch w.htm k.htm"), 0);
  const std::string output = Read("HXV.out");
  EXPECT_NE(output.find("\"Caf\xC3\xA9\" - k\xC3\xB6nnen ..."), std::string::npos) << output;
  // Box drawing and the degree sign have code-page-437 forms; Cyrillic letters do not.
  EXPECT_NE(output.find("\xE2\x94\x80\xE2\x95\x90 ?? \xC2\xB0"), std::string::npos) << output;
}

// The report is all that standard output gets: no banner follows it at the end.
TEST_F(EndToEnd, LinkCheckReportsOnStandardOutputAlone) {
  Write("a.htm", "<p><a href=\"b.htm\">b</a> <a href=\"gone.htm\">gone</a>\n");
  Write("b.htm", "<p>\n<a href=\"a.htm#x\">a</a>\n");
  EXPECT_EQ(Run("-check a.htm b.htm"), 1);
  EXPECT_EQ(Read("out.txt"),
            "a.htm:1: link to GONE.HTM: no such document\n"
            "b.htm:2: link to A.HTM#X: no such anchor\n"
            "2 documents, 3 links, 2 broken\n");
}

TEST_F(EndToEnd, WithoutArgumentsTheManualIsShown) {
  // XD keeps the cache file, which shows what the viewer formatted.
  EXPECT_EQ(Run("-XD"), 0);
  EXPECT_NE(Read("$$$00000.THM").find("hxv, the HTML/XML viewer"), std::string::npos);
  EXPECT_EQ(Read("out.txt"), "");  // a viewer left normally leaves a clean screen
}

}  // namespace
