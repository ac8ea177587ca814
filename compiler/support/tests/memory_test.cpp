#include <gtest/gtest.h>

#include "support/diag.h"
#include "support/memory.h"

namespace tv {
namespace {

TEST(MemoryPool, GrowsWhenWriteReachesCapacity) {
  MemoryPool pool(5000, 5000);
  EXPECT_EQ(pool.Capacity(), 4984u);
  for (int i = 0; i < 4983; ++i) pool.WriteByte(uint8_t(i));
  EXPECT_EQ(pool.Capacity(), 4984u);
  EXPECT_EQ(pool.WriteByte(0xAA), 4983u);
  EXPECT_EQ(pool.Capacity(), 4984u + 5000u);
  EXPECT_EQ(pool.Data()[100], 100);
}

TEST(MemoryPool, WritesLittleEndianAndReturnsOffsets) {
  MemoryPool pool(64, 64);
  EXPECT_EQ(pool.WriteWord(0x1234), 0u);
  EXPECT_EQ(pool.WriteDword(0xAABBCCDD), 2u);
  EXPECT_EQ(pool.WritePStr("AB"), 6u);
  EXPECT_EQ(pool.WriteCStr("C"), 9u);
  const uint8_t expect[] = {0x34, 0x12, 0xDD, 0xCC, 0xBB, 0xAA, 2, 'A', 'B', 'C', 0};
  ASSERT_EQ(pool.Position(), sizeof expect);
  EXPECT_EQ(0, memcmp(pool.Data(), expect, sizeof expect));
}

TEST(MemoryPool, BlockWriteLargerThanGrowth) {
  MemoryPool pool(32, 16);
  std::string big(1000, 'x');
  pool.Write(big.data(), uint32_t(big.size()));
  EXPECT_EQ(pool.Position(), 1000u);
  EXPECT_GE(pool.Capacity(), 1000u);
}

TEST(MemoryPool, SeekBounds) {
  Diagnostics diag;
  diag.Configure(nullptr, 0, {});
  MemoryPool pool(100, 100, &diag);
  pool.Seek(pool.Capacity() - 1);
  try {
    pool.Seek(pool.Capacity());
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 255);
    EXPECT_NE(e.message.find("Memory Pool Seek error"), std::string::npos);
  }
}

TEST(MemoryPool, TrimKeepsData) {
  MemoryPool pool(1000, 1000);
  pool.WriteDword(7);
  pool.Trim();
  EXPECT_EQ(pool.Capacity(), 4u);
  EXPECT_EQ(pool.ReadDword(0), 7u);
}

TEST(Arena, ExhaustionIsFatalHeapError) {
  Diagnostics diag;
  diag.Configure(nullptr, 0, {});
  Arena arena(1 << 16);
  arena.SetDiagnostics(&diag);
  arena.Allocate(60000);
  try {
    arena.Allocate(10000);
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 256);
    EXPECT_NE(e.message.find("Fatal Heap error"), std::string::npos);
  }
  arena.Reset();
  auto *p = static_cast<unsigned char *>(arena.Allocate(60000));
  EXPECT_EQ(p[59999], 0);  // fresh pages after a reset
}

// Memory written by one file and taken again after resets reads as zero,
// whatever the sizes and alignments, across the old end of use and after a
// smaller file in between; raw blocks in between keep it so.
TEST(Arena, ReusedMemoryIsZeroAfterReset) {
  Arena arena(1 << 20);
  auto scribble = [&](size_t n) { std::memset(arena.AllocateRaw(n), 0xA5, n); };
  scribble(100000);
  arena.Reset();
  scribble(3000);  // a smaller file: the old data beyond it stays
  arena.Reset();
  for (size_t size : {1, 7, 2072, 200, 13, 50000, 60000}) {
    if (size == 13) std::memcpy(arena.AllocateRaw(size), "not cleared!", 13);
    auto *p = static_cast<unsigned char *>(arena.Allocate(size, size % 8 == 0 ? 8 : 1));
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << "size " << size << " byte " << i;
    std::memset(p, 0x5A, size);
  }
  EXPECT_GT(arena.Used(), 100000u);  // the last blocks lie beyond the first file's end
}

TEST(ReadCursor, BoundedReads) {
  const uint8_t data[] = {3, 'A', 'B'};
  ReadCursor c{data, data + sizeof data};
  std::string s;
  EXPECT_FALSE(ReadPStr(c, s));  // length byte says 3, only 2 follow
}

}  // namespace
}  // namespace tv
