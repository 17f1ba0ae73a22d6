// Every page read stays in the string store, so a long enough document cannot be paged to
// its end: the store's own fatal stop ends the program.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "store/string_store.h"
#include "support/program_exit.h"
#include "viewer/page_loader.h"
#include "viewer/view.h"
#include "viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

/// Formatted text of `pages` full pages of 79-character lines, with a link on each page.
std::string GeneratedCache(int pages) {
  std::string text;
  const std::string filler(60, 'x');
  for (int page = 1; page <= pages; ++page) {
    text += "{:PAGE:%D:} " + std::to_string(page) + "\r\n";
    text += "{:AR:NEXT.HTM-" + std::to_string(page) + ":}\r\n";
    for (int line = 1; line <= 20; ++line) {
      std::string row = "Page " + std::to_string(page) + " line " + std::to_string(line) + " ";
      if (line == 1) row += "{:AR:" + std::to_string(page) + ":}";
      row += filler;
      text += row.substr(0, 79 + (line == 1 ? 8 : 0)) + "\r\n";
    }
  }
  return text;
}

class StoreLimitTest : public ViewerFixture {};

TEST_F(StoreLimitTest, EndReachesTheLastPageOfAMegabyte) {
  auto& document = AddDocument("BIG.HTM", GeneratedCache(600));  // about 1 MB
  screen.PushExtended(platform::scan::kEnd);
  Keys("\x1b");
  viewer::View(context, &document);
  const viewer::PageRecord page = viewer::CurrentPage(document);
  EXPECT_TRUE(page.isLastPage);
  EXPECT_EQ(page.thisPage, 600);
  EXPECT_EQ(globals.pageRecordCount, 600);
  EXPECT_TRUE(runtime.fatalText.empty());
}

TEST_F(StoreLimitTest, EndBeyondTheStoreStopsWithMaxStorageUsed) {
  auto& document = AddDocument("HUGE.HTM", GeneratedCache(2000));  // about 3.4 MB
  screen.PushExtended(platform::scan::kEnd);
  Keys("\x1b");
  try {
    viewer::View(context, &document);
    ADD_FAILURE() << "the store did not stop";
  } catch (const support::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 1);
    EXPECT_EQ(runtime.fatalText, store::kMaxStorageUsed);
  }
  EXPECT_GT(globals.pageRecordCount, 600);
  EXPECT_LT(globals.pageRecordCount, 2000);
}

}  // namespace
}  // namespace viewer_test
