// The OS/2 arena: reservation, ranges on 64 KB boundaries, committing,
// protection and the host's allocations staying out of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "guest/arena.h"

namespace {

using namespace os2;

// Checks the arena calls against one reservation that the whole suite shares: SetUpTestSuite makes
// it before the first test, since the ranges and pages the tests ask for come out of it. The tests
// go from handing out, finding, claiming and freeing ranges to the state of single pages, and end
// with the host's own malloc. A test that obtains a range also frees it, so that the next one does
// not find it taken.
class Arena : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(ReserveArena(&error)) << error;
  }
};

TEST_F(Arena, RangesStartOn64KBoundariesInsideTheArena) {
  uint32_t a = AllocateArenaRange(100);
  // 0x10001 bytes take 17 pages (0x11000) and reach into a second 64 KB unit, so the lookup of b +
  // 0x10000 below must find the range from an address in its middle.
  uint32_t b = AllocateArenaRange(0x10001);
  uint32_t top = AllocateArenaRange(4096, false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_NE(top, 0u);
  for (uint32_t r : {a, b, top}) {
    EXPECT_EQ(r % kAllocGranularity, 0u);
    EXPECT_GE(r, kArenaBase);
    EXPECT_LT(r, kArenaLimit);
  }
  EXPECT_NE(a, b);
  EXPECT_GT(top, b);
  uint32_t start, size;
  ASSERT_TRUE(FindArenaRange(b + 0x10000, &start, &size));
  EXPECT_EQ(start, b);
  EXPECT_EQ(size, 0x11000u);  // rounded to whole pages
  EXPECT_FALSE(ClaimArenaRange(a, 4096));  // taken
  EXPECT_TRUE(FreeArenaRange(a));
  EXPECT_FALSE(FreeArenaRange(a));
  EXPECT_TRUE(ClaimArenaRange(a, 4096));  // free again
  EXPECT_TRUE(FreeArenaRange(a));
  EXPECT_TRUE(FreeArenaRange(b));
  EXPECT_TRUE(FreeArenaRange(top));
}

TEST_F(Arena, ClaimsOutsideTheArenaAreRefused) {
  EXPECT_FALSE(ClaimArenaRange(0x1000, 4096));
  // Starts inside the arena but would end 4096 bytes past its limit, so checking the start alone
  // is not enough.
  EXPECT_FALSE(ClaimArenaRange(kArenaLimit - 4096, 8192));
  EXPECT_FALSE(ClaimArenaRange(0x30001, 4096));  // not page aligned
  EXPECT_EQ(AllocateArenaRange(0), 0u);
  EXPECT_EQ(AllocateArenaRange(kArenaLimit), 0u);
}

TEST_F(Arena, CommittedPagesFollowTheirProtection) {
  uint32_t r = AllocateArenaRange(3 * kPageSize);
  ASSERT_NE(r, 0u);
  EXPECT_FALSE(PagesAccessible(r, 4, kProtRead));  // reserved only
  EXPECT_FALSE(CommitPages(r, 4 * kPageSize, kProtRead | kProtWrite));  // past the range
  ASSERT_TRUE(CommitPages(r, 2 * kPageSize, kProtRead | kProtWrite));
  // The fill gives the zero check further down its meaning: byte 100 holds 0x5A until the pages
  // are decommitted.
  memset(ArenaPointer(r), 0x5A, 2 * kPageSize);
  EXPECT_TRUE(PagesAccessible(r + 10, kPageSize, kProtRead | kProtWrite));
  EXPECT_FALSE(PagesAccessible(r + kPageSize, kPageSize + 1, kProtRead));  // third page not committed
  ASSERT_TRUE(ProtectPages(r, kPageSize, kProtRead));
  EXPECT_TRUE(PagesAccessible(r, 4, kProtRead));
  EXPECT_FALSE(PagesAccessible(r, 4, kProtWrite));
  EXPECT_FALSE(ProtectPages(r + 2 * kPageSize, kPageSize, kProtRead));  // not committed
  ASSERT_TRUE(DecommitPages(r, 2 * kPageSize));
  EXPECT_FALSE(PagesAccessible(r, 4, kProtRead));
  ASSERT_TRUE(CommitPages(r, kPageSize, kProtRead | kProtWrite));
  EXPECT_EQ(static_cast<uint8_t *>(ArenaPointer(r))[100], 0);  // contents were dropped
  EXPECT_TRUE(FreeArenaRange(r));
  EXPECT_FALSE(PagesAccessible(r, 4, kProtRead));
}

TEST_F(Arena, HostAllocationsStayAboveTheArena) {
  void *big = malloc(64 << 20);  // served by mmap
  void *small = malloc(100);
  ASSERT_NE(big, nullptr);
  EXPECT_GE(reinterpret_cast<uintptr_t>(big), uintptr_t(kArenaLimit));
  EXPECT_GE(reinterpret_cast<uintptr_t>(small), uintptr_t(kArenaLimit));
  free(big);
  free(small);
}

}  // namespace
