// Lists, links and headings through the formatter: the base INI plus a group INI from
// tests/fixtures/lists, whole texts compared with tests/golden/lists, and a page file in
// memory for the table of contents.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "formatter/formatter_fixture.h"
#include "formatter/toc.h"

namespace formatter::testing {

/// The table-of-contents page as lines; Create empties it.
class MemoryTocPage : public TocPageFile {
 public:
  bool Create(std::string_view name) override {
    names.emplace_back(name);
    lines.clear();
    open = !failCreate;
    return open;
  }
  void WriteLine(std::string_view line) override { lines.emplace_back(line); }
  void Close() override { open = false; }
  std::vector<std::string> names;  ///< every name created, in order
  std::vector<std::string> lines;
  bool open = false;
  bool failCreate = false;
};

/// The lines of a text with "\n" line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

inline int CountOf(const std::string& text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ListsTest : public FormatterTest {
 protected:
  /// tests/fixtures/lists/base.ini, then <group>.ini; start-up's derived values after.
  void LoadGroup(const std::string& group) {
    config::ConfigContext config{settings, tables, store, files, runtime, "HXV", ""};
    for (const std::string& ini : {std::string("base"), group}) {
      platform.WriteFile(ini + ".ini", ReadSourceFile("tests/fixtures/lists/" + ini + ".ini"));
      config::ReadConfiguration(config, ini + ".ini");
    }
    settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
    settings.screenLines = 20;
  }

  /// The document's formatted text with "\n" line ends.
  std::string Text(std::string_view document, bool viewer = false) {
    return Readable(Format(document, viewer));
  }

  /// tests/fixtures/lists/<name>.
  static std::string Fixture(const std::string& name) {
    return ReadSourceFile("tests/fixtures/lists/" + name);
  }

  /// HXV_UPDATE_GOLDEN=1 rewrites tests/golden/lists/<golden>; review the diff.
  static void ExpectGolden(const std::string& text, const std::string& golden) {
    const std::string path = "tests/golden/lists/" + golden;
    if (std::getenv("HXV_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(std::string(HXV_SOURCE_DIR) + "/" + path, std::ios::binary) << text;
    }
    EXPECT_EQ(text, ReadSourceFile(path)) << "golden " << path;
  }

  MemoryTocPage page;
};

}  // namespace formatter::testing
