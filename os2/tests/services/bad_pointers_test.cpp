// Every pointer a program passes is checked: a bad one gives an OS/2 error
// code, never a fault inside the service.
#include <gtest/gtest.h>

#include <functional>

#include "guest/arena.h"
#include "guest/guestmem.h"
#include "services_test.h"

namespace {

using namespace os2;

// Hands service entries addresses they must not use and checks that each call comes back with an
// error code. The first test prepares valid semaphores, memory and a sub-allocation pool, then
// runs a table of deferred calls, so that in a typical case only the pointer is wrong. The second
// narrows the guest range to the arena, passes a readable host buffer, and widens the range again
// before it judges the results. Entries that answer with a count, a handle or a button id are
// mapped onto 487 (ERROR_INVALID_ADDRESS) for a refusal.
TEST(BadPointers, EveryEntryRefusesThem) {
  void *bad = BadPointer();
  auto *u32 = Bad<uint32_t>();
  const char *str = Bad<char>();
  // ok32 is the valid counterpart of u32. Where an entry takes two pointers, swapping the two
  // (DosQueryCurrentDisk and its second case) shows that each parameter is checked by itself.
  uint32_t ok32 = 0, mutex = 0, event = 0;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, 0, 0), NO_ERROR);
  ASSERT_EQ(DosCreateEventSem(nullptr, &event, 0, 0), NO_ERROR);
  void *mem;
  ASSERT_EQ(DosAllocMem(&mem, 4096, 3 | 0x10), NO_ERROR);
  // The pool must exist before the DosSubAllocMem case runs; otherwise that call could fail
  // because of the pool and say nothing about the bad result pointer.
  ASSERT_EQ(DosSubSetMem(mem, 1, 4096), NO_ERROR);
  // The block itself is readable and its three dwords make up the 12 bytes passed as the length,
  // so the fault lies one level deeper, in the addresses of 16 that it holds.
  uint32_t eaop[3] = {16, 16, 0};  // EAOP2 whose lists lie at a bad address
  struct Case {
    const char *what;
    // The calls are stored and run one by one in the loop below. They capture by reference, so
    // they see the handles and memory as they stand at that moment.
    std::function<uint32_t()> call;
  } cases[] = {
      {"DosQueryCurrentDisk", [&] { return DosQueryCurrentDisk(u32, &ok32); }},
      {"DosQueryCurrentDisk 2", [&] { return DosQueryCurrentDisk(&ok32, u32); }},
      {"DosSetCurrentDir", [&] { return DosSetCurrentDir(str); }},
      {"DosCreateDir", [&] { return DosCreateDir(str, nullptr); }},
      {"DosDeleteDir", [&] { return DosDeleteDir(str); }},
      {"DosMove", [&] { return DosMove("C:\\tmp", str); }},
      {"DosMove 2", [&] { return DosMove(str, "C:\\x"); }},
      {"DosDupHandle", [&] { return DosDupHandle(2, u32); }},
      {"DosQueryFileInfo", [&] { return DosQueryFileInfo(2, 1, bad, 24); }},
      {"DosQueryFileInfo EAs", [&] { return DosQueryFileInfo(2, 3, eaop, 12); }},
      {"DosQueryPathInfo", [&] { return DosQueryPathInfo(str, 1, &ok32, 24); }},
      {"DosEnumAttribute", [&] { return DosEnumAttribute(1, "C:\\tmp", 1, &ok32, 4, u32, 1); }},
      {"DosEnumAttribute file", [&] { return DosEnumAttribute(0, bad, 1, &ok32, 4, &ok32, 1); }},
      {"DosFindFirst", [&] { return DosFindFirst("C:\\*", u32, 0, &ok32, 4, &ok32, 1); }},
      {"DosWrite count", [&] { return DosWrite(2, "", 0, u32); }},
      {"DosSetFilePtr", [&] { return DosSetFilePtr(2, 0, 1, u32); }},
      {"DosQueryHType", [&] { return DosQueryHType(0, &ok32, u32); }},
      {"DosQueryMem", [&] { return DosQueryMem(mem, &ok32, u32); }},
      {"DosAllocSharedMem", [&] { return DosAllocSharedMem(&mem, str, 4096, 3); }},
      {"DosGetNamedSharedMem", [&] { return DosGetNamedSharedMem(Bad<void *>(), "\\SHAREMEM\\X", 3); }},
      {"DosSubAllocMem", [&] { return DosSubAllocMem(mem, Bad<void *>(), 8); }},
      {"DosCreateEventSem", [&] { return DosCreateEventSem(str, &ok32, 0, 0); }},
      {"DosOpenEventSem", [&] { return DosOpenEventSem(nullptr, u32); }},
      {"DosResetEventSem", [&] { return DosResetEventSem(event, u32); }},
      {"DosQueryMutexSem", [&] { return DosQueryMutexSem(mutex, &ok32, u32, &ok32); }},
      {"DosOpenMutexSem", [&] { return DosOpenMutexSem(str, &ok32); }},
      {"DosQueryCp", [&] { return DosQueryCp(8, u32, &ok32); }},
      {"DosQueryAppType", [&] { return DosQueryAppType(str, &ok32); }},
      {"DosMapCase", [&] { return DosMapCase(4, &ok32, Bad<char>()); }},
      {"KvtGetCurPos", [&] { return KvtGetCurPos(Bad<uint16_t>(), Bad<uint16_t>(), 0); }},
      {"KvtSetMode", [&] { return KvtSetMode(bad, 0); }},
      {"KvtWrtNCell", [&] { return KvtWrtNCell(Bad<uint8_t>(), 1, 0, 0, 0); }},
      // Window manager and profiles answer failure (FALSE, 0, MBID_ERROR).
      {"WinMessageBox text", [&] { return WinMessageBox(1, 1, str, "c", 0, 0) == 0xFFFF ? 487u : 0u; }},
      {"WinMessageBox caption", [&] { return WinMessageBox(1, 1, "t", str, 0, 0) == 0xFFFF ? 487u : 0u; }},
      {"PrfOpenProfile", [&] { return PrfOpenProfile(0, str) ? 0u : 487u; }},
      {"PrfQueryProfileString app", [&] { return PrfQueryProfileString(0, str, "k", "d", Bad<char>() + 100, 8) ? 0u : 487u; }},
      {"PrfQueryProfileString buffer", [&] { return PrfQueryProfileString(0, "a", "k", "d", Bad<char>(), 8) ? 0u : 487u; }},
      {"PrfQueryProfileString default", [&] {
         char b[8];
         // The result is a length, so 0 means refusal and becomes 487. If the default were copied
         // after all, a length such as 2 would become 0 and fail the check in the loop.
         return PrfQueryProfileString(0, "a", "k", str, b, 8) ? 0u : 487u;
       }},
      {"PrfQueryProfileSize", [&] {
         // The key has to exist first: for a missing key the size query could fail without ever
         // looking at the bad result pointer.
         PrfWriteProfileString(0xFFFFFFFF, "a", "k", "v");
         uint32_t rc = PrfQueryProfileSize(0xFFFFFFFF, "a", "k", u32) ? 0u : 487u;
         // A null key removes the whole application "a", so no entry is left behind in the
         // profile. The result is held in rc because this has to happen before the return.
         PrfWriteProfileString(0xFFFFFFFF, "a", nullptr, nullptr);
         return rc;
       }},
      {"PrfQueryProfileInt", [&] { return PrfQueryProfileInt(0, str, "k", 487) == 487 ? 487u : 0u; }},
      {"PrfWriteProfileString key", [&] { return PrfWriteProfileString(0, "a", str, "v") ? 0u : 487u; }},
      {"PrfWriteProfileString value", [&] { return PrfWriteProfileString(0, "a", "k", str) ? 0u : 487u; }},
  };
  for (const Case &c : cases) {
    uint32_t rc = c.call();
    // Either code counts as a refusal here, while 0 or any other error fails and is reported under
    // the case's name.
    EXPECT_TRUE(rc == ERROR_INVALID_ADDRESS || rc == ERROR_INVALID_PARAMETER) << c.what << " gave " << rc;
  }
  DosCloseMutexSem(mutex);
  DosCloseEventSem(event);
  // The pool is taken down before the block that contains it is freed.
  DosSubUnsetMem(mem);
  DosFreeMem(mem);
}

}  // namespace

namespace {

// Confined to the arena, as os2run runs them, the services refuse a
// pointer into host memory (mapped and readable, but not the program's)
// as they refuse an unmapped one, also where the buffer goes straight to
// a host call.
TEST(BadPointers, HostMemoryOnceConfinedToTheArena) {
  using namespace os2;
  void *mem;
  // The good arguments must come from the arena as well. Once the range is narrowed, the address
  // of a local variable would be refused too, and would hide whether the host buffer was checked.
  ASSERT_EQ(DosAllocMem(&mem, 4096, 3 | 0x10), NO_ERROR);
  auto *arena = static_cast<uint32_t *>(mem);
  static char host[64] = "host memory";
  arena[2] = sizeof host;  // the length DosQueryCurrentDir may fill
  guest::SetGuestRange(kArenaBase, kArenaLimit);
  struct Case {
    const char *what;
    // This is a result and not a stored call: the services run while the table is being built,
    // between the two SetGuestRange calls. Deferred as in the first test, they would run with the
    // range open again.
    uint32_t rc;
  } cases[] = {
      {"DosWrite buffer", DosWrite(2, host, 4, arena)},
      {"DosWrite count", DosWrite(2, "", 0, reinterpret_cast<uint32_t *>(host))},
      {"DosRead buffer", DosRead(0, host, 4, arena)},
      {"DosQueryCurrentDir", DosQueryCurrentDir(0, host, arena + 2)},
      {"DosQueryCurrentDisk", DosQueryCurrentDisk(reinterpret_cast<uint32_t *>(host), arena + 1)},
      {"PrfQueryProfileString", PrfQueryProfileString(0xFFFFFFFF, "a", "b", "c", host, 8) ? 1u : 487u},
      {"WinMessageBox", WinMessageBox(1, 1, host, host, 0, 0) == 0xFFFF ? 487u : 0u},
  };
  // The results are already in the table, so the range can be opened again at once. Later tests
  // pass addresses of locals and statics, which the narrow range would refuse.
  guest::SetGuestRange(0, UINTPTR_MAX);
  for (const Case &c : cases) EXPECT_EQ(c.rc, ERROR_INVALID_ADDRESS) << c.what;
  // The buffer is the destination in the DosRead and DosQueryCurrentDir cases, among others;
  // unchanged text shows that nothing was written before the refusal.
  EXPECT_STREQ(host, "host memory");
  DosFreeMem(mem);
}

}  // namespace
