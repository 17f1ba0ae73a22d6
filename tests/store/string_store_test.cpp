/*
 * Checks a string store that packs texts into blocks, moves full blocks out to extended memory and
 * stops the program when something fails there. Most tests build a fresh store on a fake extended
 * memory and a fake runtime, store texts by way of two fill helpers, and then compare handles,
 * block states and the fake's call counts. The usual path is to fill a block, store one more text
 * so that the block becomes Full, call MoveFullBlocksOut, and fetch through the old handle, which
 * brings the block back. Skipping the extra text leaves the block Filling, and such a block is not
 * moved out. The last part swaps in a runtime that calls back into the store during a fatal stop,
 * to show that failing frees cannot make it stop again and again.
 */
#include "store/string_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "doubles/fake_runtime.h"
#include "doubles/fake_xms.h"
#include "support/program_exit.h"

namespace store {
namespace {

using doubles::FakeXms;

// A text takes its length plus one byte, so a 255-character text takes 256. A block may be used up
// to 40959 bytes, and 40704 + 256 = 40960 is one too many.
constexpr int kLongTextsPerBlock = 159;  // 159 * 256 = 40704: the 160th no longer fits

std::string Long(char c) { return std::string(255, c); }

/// Fills the next block with 255-character texts (fill offset 40704, so another long text no
/// longer fits); gives the first.
StoreHandle FillCurrentBlock(StringStore& store, char c) {
  // The returned handle has offset 0 only if the block is fresh or the current one has no room for
  // a long text, in which case this first call opens the next block. After a short text the
  // filling goes on behind it.
  const StoreHandle first = store.StoreString(Long(c));
  for (int i = 1; i < kLongTextsPerBlock; ++i) store.StoreString(Long(c));
  return first;
}

/// A text that no longer fits a filled block: the block becomes Full.
StoreHandle StartNextBlock(StringStore& store) { return store.StoreString(Long('n')); }

// The store's constructor takes the fake memory and the runtime, so both are declared before it:
// members are initialised in declaration order, whatever the initialiser list says.
struct StoreFixture {
  explicit StoreFixture(FakeXms::Kind kind = FakeXms::Kind::Present,
                        int highestBlock = StringStore::kHighestBlock)
      : xms(kind), store(xms, runtime, highestBlock) {}
  FakeXms xms;
  doubles::FakeRuntime runtime;
  StringStore store;
};

TEST(StringStore, EmptyTextIsBlockZero) {
  StoreFixture f;
  const StoreHandle empty = f.store.StoreString("");
  // Block 0 stands for the empty text alone; real blocks count from 1, so no stored text can share
  // this handle.
  EXPECT_EQ(empty, (StoreHandle{0, 0}));
  EXPECT_EQ(f.store.FetchString(empty), "");
  EXPECT_EQ(f.store.StoredLength(empty), 0);
  EXPECT_EQ(f.store.StateOf(1), BlockState::Empty);  // nothing was stored
}

TEST(StringStore, StoresAndFetchesCopies) {
  StoreFixture f;
  const StoreHandle a = f.store.StoreString("Title");
  // The explicit length 4 keeps the leading zero byte, which a plain C string would treat as its
  // end. Offsets follow from length plus one: "Title" fills 0 to 5, this text starts at 6, and the
  // next at 6 + 5 = 11.
  const StoreHandle b = f.store.StoreString(std::string("\0\xff x", 4));
  const StoreHandle c = f.store.StoreString(std::string(300, 'c'));  // cut to 255
  EXPECT_EQ(a, (StoreHandle{1, 0}));
  EXPECT_EQ(b, (StoreHandle{1, 6}));
  EXPECT_EQ(c, (StoreHandle{1, 11}));
  EXPECT_EQ(f.store.FetchString(a), "Title");
  EXPECT_EQ(f.store.FetchString(b), std::string("\0\xff x", 4));
  EXPECT_EQ(f.store.FetchString(c), Long('c'));
  EXPECT_EQ(f.store.StoredLength(a), 5);
  EXPECT_EQ(f.store.StoredLength(c), 255);
  EXPECT_EQ(f.store.UsedOf(1), 11u + 256u);
  EXPECT_EQ(f.store.StateOf(1), BlockState::Filling);

  StoreHandle copy;
  // The source comes first and the target second.
  StringStore::CopyHandle(b, copy);
  EXPECT_EQ(copy, b);
}

TEST(StringStore, FillLimitOfABlock) {
  struct Case {
    const char* name;
    std::size_t shortText;  // length of the text stored after the 158 long ones
    StoreHandle expected;   // handle of the final 255-character text
    std::size_t usedOfFirst;
  } const cases[] = {
      // 158 * 256 + 255 = 40703, and 40703 + 255 + 1 = 40959: fits exactly.
      {"offset 40703 fits", 254, {1, 40703}, 40959},
      // At 40704 the text goes to block 2 and the rest of block 1 stays empty.
      {"offset 40704 moves on", 255, {2, 0}, 40704},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFixture f;
    // Starting at 1 gives 158 long texts, or 40448 bytes. The short text then sets the exact
    // offset: 254 characters take 255 bytes and lead to 40703, 255 characters lead to 40704.
    for (int i = 1; i < kLongTextsPerBlock; ++i) f.store.StoreString(Long('a'));
    f.store.StoreString(std::string(c.shortText, 'b'));
    const StoreHandle last = f.store.StoreString(Long('z'));
    EXPECT_EQ(last, c.expected);
    EXPECT_EQ(f.store.UsedOf(1), c.usedOfFirst);
    EXPECT_EQ(f.store.FetchString(last), Long('z'));
  }
  StoreFixture f;
  for (int i = 1; i < kLongTextsPerBlock; ++i) f.store.StoreString(Long('a'));
  // 40448 + 252 = 40700. From here short texts still go into the block, although a 255-character
  // text would not: the limit is checked against the actual length of each text. "xx" takes 3
  // bytes and each "y" takes 2.
  f.store.StoreString(std::string(251, 'b'));  // fill offset 40700
  EXPECT_EQ(f.store.StoreString("xx"), (StoreHandle{1, 40700}));
  EXPECT_EQ(f.store.StoreString("y"), (StoreHandle{1, 40703}));  // 40703 + 2 <= 40959
  EXPECT_EQ(f.store.StoreString("y"), (StoreHandle{1, 40705}));
  EXPECT_EQ(f.store.StateOf(1), BlockState::Filling);
}

// A store that may not grow past block 60 stops at the 61st.
TEST(StringStore, MaxStorageUsedPastTheHighestBlock) {
  StoreFixture f(FakeXms::Kind::Absent, 60);
  for (int block = 1; block <= 60; ++block) FillCurrentBlock(f.store, 'a');
  f.store.StoreString(std::string(254, 'b'));  // block 60 now holds 40959 bytes
  EXPECT_EQ(f.store.Current(), 60);
  EXPECT_EQ(f.store.UsedOf(60), 40959u);
  // "x" needs 2 bytes, and 40959 + 2 is over the limit, so block 61 would be needed. The stop
  // comes before the current block number changes.
  EXPECT_THROW(f.store.StoreString("x"), support::ProgramExit);
  EXPECT_EQ(f.runtime.fatalText, "Max storage used");
  EXPECT_EQ(f.store.Current(), 60);
  EXPECT_EQ(f.store.BlocksInMemory(), 60);
  // With nothing in extended memory there is nothing to free, and the release still reports
  // success.
  EXPECT_TRUE(f.store.ReleaseExtended());
}

// No fixed number of blocks: the store grows as texts come, past 255 blocks (the handle's
// block number is wider than a byte), and every text comes back.
TEST(StringStore, GrowsPastTheOldLimits) {
  StoreFixture f;
  std::vector<StoreHandle> firsts;
  for (int block = 1; block <= 300; ++block) {
    // The letter changes from block to block, so a fetch that read a neighbouring block would show
    // up as a wrong text.
    firsts.push_back(FillCurrentBlock(f.store, static_cast<char>('a' + block % 26)));
    // Moves out the block before the one just filled. The newest is still Filling until the next
    // round's first text, which is why 299 blocks, not 300, end up outside.
    f.store.MoveFullBlocksOut();
  }
  EXPECT_EQ(f.store.Current(), 300);
  EXPECT_EQ(firsts.back(), (StoreHandle{300, 0}));
  EXPECT_EQ(f.store.BlocksInExtended(), 299);
  for (int block = 1; block <= 300; ++block) {
    EXPECT_EQ(f.store.FetchString(firsts[block - 1]), Long(static_cast<char>('a' + block % 26)));
  }
  // Fetching in order keeps at most one returned block in memory beside block 300, which is still
  // Filling.
  EXPECT_LE(f.store.BlocksInMemory(), 2);
  EXPECT_TRUE(f.store.ReleaseExtended());
}

TEST(StringStore, WithoutDriverEverythingStaysInMemory) {
  StoreFixture f(FakeXms::Kind::Absent);
  EXPECT_FALSE(f.store.XmsPresent());
  const StoreHandle first = FillCurrentBlock(f.store, 'a');
  FillCurrentBlock(f.store, 'b');
  // Makes block 2 Full as well, so two blocks could move if there were a driver.
  StartNextBlock(f.store);
  f.store.MoveFullBlocksOut();
  EXPECT_EQ(f.store.StateOf(1), BlockState::Full);
  EXPECT_EQ(f.store.BlocksInExtended(), 0);
  EXPECT_EQ(f.store.BlocksInMemory(), 3);
  EXPECT_EQ(f.store.FetchString(first), Long('a'));
  // Call counts don't go below zero, so a sum of 0 means that none of the three was called.
  EXPECT_EQ(f.xms.allocateCalls + f.xms.moveToCalls + f.xms.freeCalls, 0);
}

TEST(StringStore, LargestFreeBlockOfExactly40KbMovesNothing) {
  StoreFixture f(FakeXms::Kind::Small);
  // The driver counts as present here; it is the free size that rules out the move, before any
  // allocation is tried.
  EXPECT_TRUE(f.store.XmsPresent());
  FillCurrentBlock(f.store, 'a');
  StartNextBlock(f.store);
  f.store.MoveFullBlocksOut();
  EXPECT_EQ(f.store.StateOf(1), BlockState::Full);
  EXPECT_EQ(f.store.BlocksInExtended(), 0);
  EXPECT_EQ(f.xms.allocateCalls, 0);
}

TEST(StringStore, FullBlocksMoveOutAndComeBackOneAtATime) {
  StoreFixture f;
  const StoreHandle a = FillCurrentBlock(f.store, 'a');
  const StoreHandle b = FillCurrentBlock(f.store, 'b');
  const StoreHandle c = StartNextBlock(f.store);
  EXPECT_EQ(f.store.BlocksInMemory(), 3);
  f.store.MoveFullBlocksOut();
  EXPECT_EQ(f.store.StateOf(1), BlockState::InExtended);
  EXPECT_EQ(f.store.StateOf(2), BlockState::InExtended);
  EXPECT_EQ(f.store.StateOf(3), BlockState::Filling);
  EXPECT_EQ(f.store.BlocksInExtended(), 2);
  EXPECT_EQ(f.store.BlocksInMemory(), 1);
  EXPECT_EQ(f.xms.LiveHandles(), 2u);

  // Loading a block copies it back, frees its extended block and marks it Full again, so it can be
  // moved out later under a new allocation.
  EXPECT_EQ(f.store.FetchString(a), Long('a'));
  EXPECT_EQ(f.store.StateOf(1), BlockState::Full);
  EXPECT_EQ(f.xms.LiveHandles(), 1u);  // its extended block was freed
  EXPECT_EQ(f.store.FetchString(b), Long('b'));
  // Bringing block 2 back first sent block 1 out again.
  EXPECT_EQ(f.store.StateOf(1), BlockState::InExtended);
  EXPECT_EQ(f.store.StateOf(2), BlockState::Full);
  // Asking for the length also needs the block in memory: block 1 comes back and block 2 goes out
  // in its place. The count of 1 below therefore refers to block 2, which is why its state is
  // InExtended at the end.
  EXPECT_EQ(f.store.StoredLength(a), 255);
  EXPECT_EQ(f.store.FetchString(c), Long('n'));
  EXPECT_EQ(f.store.BlocksInExtended(), 1);

  EXPECT_TRUE(f.store.ReleaseExtended());
  EXPECT_EQ(f.xms.LiveHandles(), 0u);
  EXPECT_EQ(f.store.StateOf(2), BlockState::InExtended);  // states are left as they are
}

TEST(StringStore, PinnedBlocksStayInMemory) {
  StoreFixture f;
  const StoreHandle config = f.store.StoreString("config");
  f.store.PinAllBlocks();
  EXPECT_EQ(f.store.StateOf(1), BlockState::Pinned);
  // 7 bytes for "config" plus 40704 make 40711, still within the limit, so all 159 texts land in
  // block 1.
  FillCurrentBlock(f.store, 'a');  // the pinned block keeps taking texts until it is full
  EXPECT_EQ(f.store.Current(), 1);
  StartNextBlock(f.store);
  EXPECT_EQ(f.store.Current(), 2);
  EXPECT_EQ(f.store.StateOf(1), BlockState::Pinned);
  EXPECT_EQ(f.store.StateOf(2), BlockState::Filling);
  // StartNextBlock already put one long text into block 2; 158 more bring it to the usual 159.
  for (int i = 1; i < kLongTextsPerBlock; ++i) f.store.StoreString(Long('b'));
  StartNextBlock(f.store);
  EXPECT_EQ(f.store.StateOf(2), BlockState::Full);
  f.store.MoveFullBlocksOut();
  EXPECT_EQ(f.store.StateOf(1), BlockState::Pinned);
  EXPECT_EQ(f.store.StateOf(2), BlockState::InExtended);
  EXPECT_EQ(f.store.FetchString(config), "config");
  // Fetching "config" caused no copy back, so the block really stayed in memory and was not merely
  // reloaded.
  EXPECT_EQ(f.xms.moveFromCalls, 0);
}

TEST(StringStore, PinningBeforeAnythingIsStored) {
  StoreFixture f;
  // Pinning affects blocks already in use. An empty one is left alone and later starts as an
  // ordinary Filling block.
  f.store.PinAllBlocks();
  EXPECT_EQ(f.store.StateOf(1), BlockState::Empty);
  const StoreHandle h = f.store.StoreString("later");
  EXPECT_EQ(f.store.FetchString(h), "later");
  EXPECT_EQ(f.store.StateOf(1), BlockState::Filling);
}

// A text of another length is ignored without any error. The neighbour "next" and the used size, 6
// + 5 = 11, show that nothing spills over or shifts.
TEST(StringStore, OverwriteNeedsTheSameLength) {
  struct Case {
    const char* text;
    const char* expected;
  } const cases[] = {
      {"ABCDE", "ABCDE"},
      {"ABCDEF", "abcde"},
      {"ABCD", "abcde"},
      {"", "abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StoreFixture f;
    const StoreHandle h = f.store.StoreString("abcde");
    const StoreHandle next = f.store.StoreString("next");
    f.store.OverwriteString(c.text, h);
    EXPECT_EQ(f.store.FetchString(h), c.expected);
    EXPECT_EQ(f.store.FetchString(next), "next");
    EXPECT_EQ(f.store.UsedOf(1), 11u);
  }
  StoreFixture f;
  f.store.OverwriteString("x", StoreHandle{});  // the empty-text handle stays empty
  EXPECT_EQ(f.store.StateOf(1), BlockState::Empty);

  // A block in extended memory is brought back before it is written.
  const StoreHandle h = FillCurrentBlock(f.store, 'a');
  StartNextBlock(f.store);
  f.store.MoveFullBlocksOut();
  f.store.OverwriteString(Long('z'), h);
  EXPECT_EQ(f.store.FetchString(h), Long('z'));
  // Sends the changed block out again; the fetch after it proves that the new text, not the
  // earlier extended copy, is what travels.
  f.store.MoveFullBlocksOut();
  EXPECT_EQ(f.store.FetchString(h), Long('z'));
}

TEST(StringStore, ExtendedMemoryFailuresAreFatalStops) {
  enum class Fault { Allocate, MoveTo, MoveFrom, FreeOnLoad, FreeOnRelease };
  struct Case {
    Fault fault;
    const char* expected;
  } const cases[] = {
      {Fault::Allocate, "Internal error; no XMS handle assigned"},
      {Fault::MoveTo, "Internal error; move to XMS failed"},
      {Fault::MoveFrom, "Internal error; unable to move from XMS"},
      {Fault::FreeOnLoad, "Internal error; Unable to free XMS"},
      {Fault::FreeOnRelease, "Internal error; Unable to free XMS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    StoreFixture f;
    const StoreHandle h = FillCurrentBlock(f.store, 'a');
    StartNextBlock(f.store);
    f.xms.failAllocations = c.fault == Fault::Allocate ? 1 : 0;
    f.xms.failMovesTo = c.fault == Fault::MoveTo ? 1 : 0;
    if (c.fault == Fault::Allocate || c.fault == Fault::MoveTo) {
      EXPECT_THROW(f.store.MoveFullBlocksOut(), support::ProgramExit);
      EXPECT_EQ(f.store.StateOf(1), BlockState::Full);
      // For a failed move this means that the block just allocated was given back before the stop.
      EXPECT_EQ(f.xms.LiveHandles(), 0u);  // nothing left behind in extended memory
    } else {
      f.store.MoveFullBlocksOut();
      f.xms.failMovesFrom = c.fault == Fault::MoveFrom ? 1 : 0;
      // Set for the MoveFrom case too. Its expected text still names the move, because loading
      // copies first and frees only afterwards, so the stop comes before the free is reached.
      f.xms.failFrees = 1;
      if (c.fault == Fault::FreeOnRelease) {
        EXPECT_THROW(f.store.ReleaseExtended(), support::ProgramExit);
      } else {
        EXPECT_THROW(f.store.FetchString(h), support::ProgramExit);
        // The state changes only once the free has succeeded, so a failed load leaves the block
        // marked as extended.
        EXPECT_EQ(f.store.StateOf(1), BlockState::InExtended);
      }
    }
    EXPECT_EQ(f.runtime.fatalText, c.expected);
  }
}

/// Like the program's fatal stop: it runs the store's release pass before it ends.
class ReleasingRuntime : public support::Runtime {
 public:
  // Records the text before releasing, so a nested stop would show as a second entry. If the
  // release itself stops, the assignment is skipped and released stays false. The limit of three
  // turns endless recursion into a logic_error, which fails the tests' check for ProgramExit.
  [[noreturn]] void FatalStop(std::string_view text) override {
    stops.emplace_back(text);
    if (stops.size() > 3) throw std::logic_error("fatal stop loops");
    released = store->ReleaseExtended(pass);
    throw support::ProgramExit{1};
  }
  void LogLine(std::string_view) override {}

  // Must be set before the first stop. It cannot come through a constructor, since the store needs
  // the runtime to exist first.
  StringStore* store = nullptr;
  ReleasePass pass = ReleasePass::FatalStop;
  std::vector<std::string> stops;
  bool released = false;
};

/// Fails the frees with the given call numbers (from 1).
class FailingFreeXms : public FakeXms {
 public:
  explicit FailingFreeXms(std::vector<int> failing) : failing_(std::move(failing)) {}
  bool Free(std::uint16_t handle) override {
    ++frees;
    // A failing call does not reach the base class, so the handle stays live; frees counts it all
    // the same.
    if (std::find(failing_.begin(), failing_.end(), frees) != failing_.end()) return false;
    return FakeXms::Free(handle);
  }
  int frees = 0;

 private:
  std::vector<int> failing_;
};

// Two blocks are outside, and each case ends at 3 frees. With {1}, the outer release fails on its
// first free and stops; the stop's pass then frees both blocks, calls 2 and 3. With {2}, one block
// is already freed when call 2 fails, so the pass has only the other left, call 3. With {1, 2, 3},
// both calls of the pass fail and both blocks stay live.
TEST(StringStore, FatalStopReleasePassDoesNotStopAgain) {
  struct Case {
    const char* name;
    ReleasePass pass;          // what the fatal stop passes
    std::vector<int> failing;  // free calls that fail
    bool released;             // what the stop's pass reports
    std::size_t live;          // extended blocks left
    int frees;
  } const cases[] = {
      {"stop pass frees the rest", ReleasePass::FatalStop, {1}, true, 0, 3},
      {"a freed block is not freed twice", ReleasePass::FatalStop, {2}, true, 0, 3},
      {"stop pass fails as well", ReleasePass::FatalStop, {1, 2, 3}, false, 2, 3},
      {"a plain release within the stop", ReleasePass::Normal, {1, 2, 3}, false, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailingFreeXms xms(c.failing);
    ReleasingRuntime runtime;
    StringStore store(xms, runtime);
    runtime.store = &store;
    runtime.pass = c.pass;
    FillCurrentBlock(store, 'a');
    FillCurrentBlock(store, 'b');
    StartNextBlock(store);
    store.MoveFullBlocksOut();
    ASSERT_EQ(xms.LiveHandles(), 2u);
    EXPECT_THROW(store.ReleaseExtended(), support::ProgramExit);
    EXPECT_EQ(runtime.stops, (std::vector<std::string>{"Internal error; Unable to free XMS"}));
    EXPECT_EQ(runtime.released, c.released);
    EXPECT_EQ(xms.LiveHandles(), c.live);
    EXPECT_EQ(xms.frees, c.frees);
  }
}

TEST(StringStore, FatalStopFromElsewhereReleasesWithoutStopping) {
  FakeXms xms;
  ReleasingRuntime runtime;
  StringStore store(xms, runtime);
  runtime.store = &store;
  FillCurrentBlock(store, 'a');
  FillCurrentBlock(store, 'b');
  StartNextBlock(store);
  store.MoveFullBlocksOut();
  xms.failFrees = 1;
  // The stop does not come from the store this time, so only the pass argument tells it to go on
  // after a failed free and report false instead of stopping.
  EXPECT_THROW(runtime.FatalStop("Message not found: S30"), support::ProgramExit);
  EXPECT_EQ(runtime.stops, (std::vector<std::string>{"Message not found: S30"}));
  EXPECT_FALSE(runtime.released);
  EXPECT_EQ(xms.freeCalls, 2);  // block 1 failed, block 2 was still freed
  EXPECT_EQ(xms.LiveHandles(), 1u);
}

}  // namespace
}  // namespace store
