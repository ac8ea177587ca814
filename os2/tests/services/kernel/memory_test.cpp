// Memory objects, sub-allocation and shared memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services_test.h"

namespace {

using namespace os2;

constexpr uint32_t PAG_READ = 1, PAG_WRITE = 2, PAG_EXECUTE = 4, PAG_COMMIT = 0x10, PAG_DECOMMIT = 0x20;
// PAG_DEFAULT asks DosSetMem for the access chosen at allocation. The shared, free and base bits
// are only looked for in the answers of DosQueryMem here.
constexpr uint32_t PAG_DEFAULT = 0x400, PAG_SHARED = 0x2000, PAG_FREE = 0x4000, PAG_BASE = 0x10000;
constexpr uint32_t OBJ_GETTABLE = 0x100;
constexpr uint32_t fRW = PAG_READ | PAG_WRITE;

// Narrowing to 32 bits loses nothing for these blocks, as they are expected below 512 MB.
uint32_t Addr(void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

TEST(Memory, AllocatesCommittedZeroedBlocksBelow512MB) {
  void *a = nullptr, *b = nullptr;
  ASSERT_EQ(DosAllocMem(&a, 100, fRW | PAG_COMMIT), NO_ERROR);
  ASSERT_EQ(DosAllocMem(&b, 70000, fRW | PAG_COMMIT), NO_ERROR);
  EXPECT_LT(Addr(a), 0x20000000u);
  EXPECT_EQ(Addr(a) % 0x10000, 0u);
  EXPECT_EQ(Addr(b) % 0x10000, 0u);
  EXPECT_NE(a, b);
  auto *bytes = static_cast<unsigned char *>(b);
  // The step of 997 is shorter than a page, so each of the 18 pages is sampled without testing all
  // 70000 bytes.
  for (uint32_t i = 0; i < 70000; i += 997) EXPECT_EQ(bytes[i], 0);
  memset(b, 0x5A, 70000);
  uint32_t size = 0, flags = 0;
  ASSERT_EQ(DosQueryMem(b, &size, &flags), NO_ERROR);
  EXPECT_EQ(size, 73728u);  // 18 pages
  // PAG_BASE appears because b is the first page of its object.
  EXPECT_EQ(flags, fRW | PAG_COMMIT | PAG_BASE);
  EXPECT_EQ(DosFreeMem(a), NO_ERROR);
  EXPECT_EQ(DosFreeMem(a), ERROR_INVALID_ADDRESS);
  // Only the address that the allocation returned can be freed, not one inside the block.
  EXPECT_EQ(DosFreeMem(static_cast<char *>(b) + 4096), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosFreeMem(b), NO_ERROR);
}

TEST(Memory, RejectsBadRequests) {
  void *p;
  EXPECT_EQ(DosAllocMem(&p, 0, fRW | PAG_COMMIT), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocMem(&p, 4096, PAG_COMMIT), ERROR_INVALID_PARAMETER);      // no access
  EXPECT_EQ(DosAllocMem(&p, 4096, fRW | 0x80000), ERROR_INVALID_PARAMETER);  // unknown bit
  EXPECT_EQ(DosAllocMem(Bad<void *>(), 4096, fRW), ERROR_INVALID_ADDRESS);
  // 0x30000000 bytes is 768 MB, more than the whole range below 512 MB.
  EXPECT_EQ(DosAllocMem(&p, 0x30000000, fRW), ERROR_NOT_ENOUGH_MEMORY);
  // Rounding this size up to whole pages in 32 bits would wrap to 0, yet it must still be refused
  // as too large.
  EXPECT_EQ(DosAllocMem(&p, 0xFFFFFFFF, fRW), ERROR_NOT_ENOUGH_MEMORY);
  uint32_t flags;
  EXPECT_EQ(DosQueryMem(p, Bad<uint32_t>(), &flags), ERROR_INVALID_ADDRESS);
}

TEST(Memory, CommitDecommitAndProtect) {
  void *p;
  ASSERT_EQ(DosAllocMem(&p, 4 * 4096, fRW), NO_ERROR);  // reserved only
  auto *page1 = static_cast<char *>(p) + 4096;
  // size goes in as the range to examine and comes out as the length of the uniform run from p.
  // The run stops at the end of the object, after four pages.
  uint32_t size = 0x100000, flags;
  ASSERT_EQ(DosQueryMem(p, &size, &flags), NO_ERROR);
  EXPECT_EQ(size, 4 * 4096u);
  EXPECT_EQ(flags & PAG_COMMIT, 0u);
  // Commits pages 1 and 2 and leaves 0 and 3 reserved; the checks below rely on that mix.
  ASSERT_EQ(DosSetMem(page1, 2 * 4096, PAG_DEFAULT | PAG_COMMIT), NO_ERROR);
  page1[0] = 1;
  page1[8191] = 2;
  size = 0x100000;
  // Starting at page 1, the run ends before page 3, which is only reserved. PAG_BASE is absent
  // because page 1 does not start the object.
  ASSERT_EQ(DosQueryMem(page1, &size, &flags), NO_ERROR);
  EXPECT_EQ(size, 2 * 4096u);
  EXPECT_EQ(flags, fRW | PAG_COMMIT);
  EXPECT_EQ(DosSetMem(page1, 4096, PAG_DEFAULT | PAG_COMMIT), ERROR_ACCESS_DENIED);  // committed already
  EXPECT_EQ(DosSetMem(p, 4096, PAG_DECOMMIT), ERROR_ACCESS_DENIED);                  // not committed
  EXPECT_EQ(DosSetMem(p, 4096, PAG_READ), ERROR_ACCESS_DENIED);                      // protect uncommitted
  EXPECT_EQ(DosSetMem(page1, 4096, PAG_COMMIT | PAG_DECOMMIT), ERROR_INVALID_PARAMETER);
  // Four pages from page 1 would end one page beyond the four-page object.
  EXPECT_EQ(DosSetMem(page1, 4 * 4096, PAG_READ), ERROR_INVALID_ADDRESS);  // past the object
  ASSERT_EQ(DosSetMem(page1, 4096, PAG_READ), NO_ERROR);
  size = 4096;
  ASSERT_EQ(DosQueryMem(page1, &size, &flags), NO_ERROR);
  EXPECT_EQ(flags, PAG_READ | PAG_COMMIT);
  // The two pages have different access by now, which does not keep them from being decommitted
  // together.
  ASSERT_EQ(DosSetMem(page1, 2 * 4096, PAG_DECOMMIT), NO_ERROR);
  ASSERT_EQ(DosSetMem(page1, 4096, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EQ(page1[0], 0);  // decommitted contents are gone
  EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  size = 4096;
  ASSERT_EQ(DosQueryMem(p, &size, &flags), NO_ERROR);
  // Asking about freed memory is no error; the answer is that it is free.
  EXPECT_EQ(flags, PAG_FREE);
}

TEST(Memory, SubAllocation) {
  void *base, *a, *b, *c;
  ASSERT_EQ(DosAllocMem(&base, 8192, fRW), NO_ERROR);
  // The object is only reserved, so the sparse flag matters: the pool itself must commit pages as
  // blocks are handed out, or the memsets below would fault.
  ASSERT_EQ(DosSubSetMem(base, 0x1 | 0x4, 8192), NO_ERROR);  // init, sparse
  ASSERT_EQ(DosSubAllocMem(base, &a, 100), NO_ERROR);
  ASSERT_EQ(DosSubAllocMem(base, &b, 5000), NO_ERROR);
  memset(a, 1, 100);
  memset(b, 2, 5000);  // committed on demand
  EXPECT_EQ(static_cast<char *>(b) - static_cast<char *>(a), 104);  // 8-byte granules
  // The blocks take 104 + 5000 of the 8192 bytes and leave at most 3088, too few for 4000.
  EXPECT_EQ(DosSubAllocMem(base, &c, 4000), ERROR_DOSSUB_NOMEM);
  EXPECT_EQ(DosSubFreeMem(base, a, 100), NO_ERROR);
  EXPECT_EQ(DosSubFreeMem(base, a, 100), ERROR_DOSSUB_OVERLAP);
  EXPECT_EQ(DosSubFreeMem(base, static_cast<char *>(base) + 9000, 8), ERROR_DOSSUB_BADSIZE);
  // The freed block of 100 bytes had been rounded up to 104, so this request fills the hole
  // exactly.
  ASSERT_EQ(DosSubAllocMem(base, &c, 104), NO_ERROR);
  EXPECT_EQ(c, a);  // the hole is used again
  EXPECT_EQ(DosSubAllocMem(base, &c, 0), ERROR_DOSSUB_BADSIZE);
  EXPECT_EQ(DosSubSetMem(base, 0x2, 4096), ERROR_DOSSUB_SHRINK);
  EXPECT_EQ(DosSubSetMem(base, 0x40, 4096), ERROR_DOSSUB_BADFLAG);
  EXPECT_EQ(DosSubSetMem(base, 0x1, 100000), ERROR_INVALID_ADDRESS);  // larger than the object
  EXPECT_EQ(DosSubUnsetMem(base), NO_ERROR);
  // Once the pool is unset, its address is no longer accepted, though the memory object exists
  // until DosFreeMem.
  EXPECT_EQ(DosSubAllocMem(base, &c, 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSubUnsetMem(base), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFreeMem(base), NO_ERROR);
}

TEST(Memory, SharedMemoryByNameAndAddress) {
  void *p, *q = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&p, "\\SHAREMEM\\OS2SVC.TEST", 4096, fRW | PAG_COMMIT), NO_ERROR);
  static_cast<char *>(p)[0] = 'x';
  // Names of shared memory ignore case, so this is the name already in use, and the lookup below
  // finds it under a third spelling.
  EXPECT_EQ(DosAllocSharedMem(&q, "\\sharemem\\os2svc.test", 4096, fRW | PAG_COMMIT), ERROR_ALREADY_EXISTS);
  ASSERT_EQ(DosGetNamedSharedMem(&q, "\\ShareMem\\Os2Svc.Test", fRW), NO_ERROR);
  EXPECT_EQ(q, p);
  EXPECT_EQ(DosGetNamedSharedMem(&q, "\\SHAREMEM\\NONE", fRW), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosGetNamedSharedMem(&q, "NOPREFIX", fRW), ERROR_INVALID_NAME);
  uint32_t size = 4096, flags;
  ASSERT_EQ(DosQueryMem(p, &size, &flags), NO_ERROR);
  EXPECT_EQ(flags & PAG_SHARED, PAG_SHARED);
  void *g;
  EXPECT_EQ(DosAllocSharedMem(&g, nullptr, 4096, fRW), ERROR_INVALID_PARAMETER);  // neither gettable nor giveable
  ASSERT_EQ(DosAllocSharedMem(&g, nullptr, 4096, fRW | OBJ_GETTABLE), NO_ERROR);
  EXPECT_EQ(DosGetSharedMem(g, fRW), NO_ERROR);
  // Giving the memory to the test's own process is allowed.
  EXPECT_EQ(DosGiveSharedMem(g, static_cast<uint32_t>(getpid()), fRW), NO_ERROR);
  EXPECT_EQ(DosGiveSharedMem(g, 0x7FFFFFF0, fRW), 303u);  // no such process
  void *priv;
  ASSERT_EQ(DosAllocMem(&priv, 4096, fRW), NO_ERROR);
  EXPECT_EQ(DosGetSharedMem(priv, fRW), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosFreeMem(p), NO_ERROR);
  // One free ends the name, although this process had obtained the object by name as well.
  EXPECT_EQ(DosGetNamedSharedMem(&q, "\\SHAREMEM\\OS2SVC.TEST", fRW), ERROR_FILE_NOT_FOUND);
  DosFreeMem(g);
  DosFreeMem(priv);
}

}  // namespace

namespace {

// OS2RUN_LOG notes every allocation and free on standard error (read once,
// so the test runs in a child that sets it first).
TEST(MemoryDeathTest, AllocationLog) {
  // In this style the child starts the test program afresh, so the variable is set before an
  // allocation could have read it in the parent's state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 0x13 is read, write and commit. The expected text also fixes the order: the log line of the
  // allocation, the test's own line, then that of the free.
  EXPECT_EXIT(
      {
        setenv("OS2RUN_LOG", "1", 1);
        void *p;
        if (DosAllocMem(&p, 8192, 0x13) != 0) exit(1);
        fprintf(stderr, "freeing %p\n", p);
        DosFreeMem(p);
        exit(0);
      },
      ::testing::ExitedWithCode(0),
      "os2run: DosAllocMem 8192 bytes, flags 0x13 at 0x([0-9A-F]{8})\nfreeing (0x)?0*([0-9a-f]+)\nos2run: DosFreeMem 0x");
}

}  // namespace
