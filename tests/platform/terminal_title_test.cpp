// The title bytes a terminal gets: its own title saved before the first one, restored once.
#include "platform/terminal_title.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalTitle, OwnTitleIsPushedBeforeTheFirstAndPoppedOnceAtTheEnd) {
  TerminalTitle title;
  EXPECT_EQ(title.Set("HXV - GUIDE.HTM"), "\033[22;0t\033]0;HXV - GUIDE.HTM\a");
  EXPECT_EQ(title.Set("HXV - OTHER.HTM"), "\033]0;HXV - OTHER.HTM\a");
  EXPECT_EQ(title.Restore(), "\033[23;0t");
  EXPECT_EQ(title.Restore(), "");
}

TEST(TerminalTitle, NothingIsRestoredWhenNoTitleWasSet) {
  TerminalTitle title;
  EXPECT_EQ(title.Restore(), "");
}

}  // namespace
}  // namespace platform
