// Documents on the fake disk for the link, search and block tests: OpenDocument resolves them
// as it would in a run, and each is "formatted" into the hand-written cache file of its name
// (tests/fixtures/navigation/<name>.thm).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "collections/document_list.h"
#include "formatter/formatted_text.h"
#include "support/text_utils.h"
#include "viewer/view.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {

/// Scan codes of the function keys that platform::scan does not name.
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF6 = 0x40;
inline constexpr std::uint8_t kF7 = 0x41;
inline constexpr std::uint8_t kF8 = 0x42;

/// The messages of links, search, page jump and blocks; the viewer tests may have some already.
inline const std::vector<std::pair<std::string, std::string>>& NavigationMessages() {
  static const std::vector<std::pair<std::string, std::string>> messages = {
      {"S80", "Search"},
      {"S81", "Page"},
      {"S82", "Open"},
      {"S86", "Line %S1: %S2"},
      {"S87", "Not found: %S1"},
      {"S88", "Not a number"},
      {"S89", "No such page"},
      {"S90", "No anchor"},
      {"S91", "Not HTML"},
      {"S92", "FTP"},
      {"S93", "Odd web link%S1"},
      {"S94", "Missing %S1"},
      {"S98", "No other page"},
      {"S70", "Block %S1 %S2"},
      {"S72", "Taken"},
      {"S74", "No block"},
      {"S77", "Page command"},
  };
  return messages;
}

class NavigationFixtureTest : public ViewerFixture {
 protected:
  NavigationFixtureTest() {
    for (const auto& [id, text] : NavigationMessages()) {
      if (!messages.MessageText(id).empty()) continue;  // the viewer tests' text comes first
      AddMessage(tables.languages[0], id, text);
    }
    context.formatToCache = [this](collections::DocumentRecord& document) { Format(document); };
  }

  /// A document file on the fake disk (relative host path); its content is never read.
  void Place(const std::string& relative) { fake.WriteFile(relative, "<p>"); }

  /// OpenDocument from the current directory, as the command line does.
  collections::DocumentRecord* Open(std::string_view target) {
    return collections::OpenDocument(documents, documentServices, target, "");
  }


  /// "n/m" at the end of header line 2.
  static std::string PageFigure(const Snapshot& shot) {
    return support::TrimLeft(support::TrimRight(shot.rows[2].substr(70)));
  }

  /// The current directory as each document was formatted (its file is opened by name).
  std::vector<std::string> formattedIn;

 private:
  // The cache file is the fixture named after the file, without its extension.
  void Format(collections::DocumentRecord& document) {
    std::string base = support::LowerCase(store.FetchString(document.fileName));
    base.erase(base.find('.'));
    formattedIn.push_back(files.GetCurrentDirectory());
    const std::string content = ReadFixture("../navigation/" + base + ".thm");
    const std::string cacheName = "cache" + std::to_string(documents.cacheCounter++) + ".thm";
    fake.WriteFile(cacheName, content);
    document.cacheFileName = store.StoreString(fake.DosRoot() + "\\" + cacheName);
    document.title = store.StoreString(base);
    int pages = 0;
    for (std::size_t at = content.find("{:PAGE:"); at != std::string::npos;
         at = content.find("{:PAGE:", at + 1)) {
      ++pages;
    }
    document.pageCount = static_cast<std::int16_t>(pages);
  }
};

}  // namespace viewer_test
