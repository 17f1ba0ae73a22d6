/*
 * Checks how held lines are matched with the markers in a row line and given back. Hold stores a
 * line such as {:AR:A.HTM-1:}; TakeMarked removes and returns those whose kind and number appear
 * in the row line as {:AR:1:}; TakeAll returns what remains. The cases go through the three calls
 * in this order on one object, so each call sees what the one before has left.
 */
#include "formatter/held_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formatter {
namespace {

using Lines = std::vector<std::string>;

// Between them, taken and left contain every held line once, both in the order of holding.
struct TakeCase {
  const char* name;
  Lines held;
  const char* rowLine;
  Lines taken;
  Lines left;  ///< what TakeAll gives afterwards
};

TEST(HeldLines, RowLineTakesTheLinesOfItsMarkersInTheirOrder) {
  const TakeCase cases[] = {
      {"one link", {"{:AR:A.HTM-1:}"}, "|{:AR:1:}a |", {"{:AR:A.HTM-1:}"}, {}},
      {"held order, not marker order",
       {"{:AR:A.HTM-1:}", "{:AN:X-1:}", "{:AR:B.HTM-2:}"},
       "|{:AR:2:}b {:AN:1:}x {:AR:1:}a|",
       {"{:AR:A.HTM-1:}", "{:AN:X-1:}", "{:AR:B.HTM-2:}"},
       {}},
      {"links and anchors are counted apart",
       {"{:AN:X-7:}", "{:AR:A.HTM-7:}"},
       "{:AR:7:}a",
       {"{:AR:A.HTM-7:}"},
       {"{:AN:X-7:}"}},
      {"the number is taken whole",
       {"{:AR:A.HTM-1:}", "{:AR:B.HTM-12:}", "{:AR:C.HTM-123:}"},
       "{:AR:12:}b {:AR:1234:}",
       {"{:AR:B.HTM-12:}"},
       {"{:AR:A.HTM-1:}", "{:AR:C.HTM-123:}"}},
      {"a marker without its end", {"{:AR:A.HTM-5:}"}, "{:AR:5: {:AR:5", {}, {"{:AR:A.HTM-5:}"}},
      {"a marker twice takes its line once",
       {"{:AR:A.HTM-3:}"},
       "{:AR:3:}{:AR:3:}",
       {"{:AR:A.HTM-3:}"},
       {}},
      {"a line without a number waits for the end",
       {"{:AR:A.HTM-:}", "{:PAGE:%D:} 4"},
       "{:AR::} {:AR:-:}",
       {},
       {"{:AR:A.HTM-:}", "{:PAGE:%D:} 4"}},
      // A count that went past 32,767 wrote minus signs; such lines stay to the table's end.
      {"a negative number is no marker", {"{:AR:A.HTM--5:}"}, "{:AR:-5:}", {}, {"{:AR:A.HTM--5:}"}},
      {"nothing held", {}, "{:AR:1:}", {}, {}},
  };
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeldLines held;
    for (const std::string& line : c.held) held.Hold(line);
    EXPECT_EQ(held.TakeMarked(c.rowLine), c.taken);
    EXPECT_EQ(held.size(), c.left.size());
    // The same row line again finds nothing, because the lines it marks have already been taken.
    EXPECT_TRUE(held.TakeMarked(c.rowLine).empty());
    EXPECT_EQ(held.TakeAll(), c.left);
    EXPECT_TRUE(held.empty());
  }
}

// Lines held later with a marker already seen are found again, and taking some leaves the
// others in their order.
TEST(HeldLines, HoldingGoesOnAfterTaking) {
  HeldLines held;
  held.Hold("{:AR:A.HTM-1:}");
  held.Hold("{:AR:B.HTM-2:}");
  held.Hold("{:AN:C-1:}");
  EXPECT_EQ(held.TakeMarked("{:AR:1:}"), Lines{"{:AR:A.HTM-1:}"});
  // Number 1 is used again after its first line was taken, so the new line must be found and the
  // old one must not come back.
  held.Hold("{:AR:D.HTM-1:}");
  held.Hold("{:AR:E.HTM-3:}");
  // The markers stand as 3, 1 and AN 1, but the lines come back in the order they were held.
  EXPECT_EQ(held.TakeMarked("{:AR:3:} {:AR:1:} {:AN:1:}"),
            (Lines{"{:AN:C-1:}", "{:AR:D.HTM-1:}", "{:AR:E.HTM-3:}"}));
  EXPECT_EQ(held.TakeAll(), Lines{"{:AR:B.HTM-2:}"});
}

}  // namespace
}  // namespace formatter
