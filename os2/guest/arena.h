// The OS/2 private arena: the address range [kArenaBase, kArenaLimit) that
// os2run reserves at start-up, before anything else maps memory, so that
// host allocations (malloc, thread stacks, shared libraries) never land on
// addresses that OS/2 programs own.  Module objects, thread stacks, thread
// information blocks and DosAllocMem blocks are carved out of it.
//
// Ranges are handed out on 64 KB boundaries (the OS/2 allocation
// granularity) and their sizes rounded up to whole 4 KB pages.  A claimed
// range starts out reserved only: CommitPages makes pages accessible (zero
// filled the first time), DecommitPages drops their contents again.
// All functions are thread-safe.
#pragma once

#include <cstdint>
#include <string>

namespace os2 {

constexpr uint32_t kArenaBase = 0x00010000;
constexpr uint32_t kArenaLimit = 0x20000000;  // 512 MB
constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kAllocGranularity = 0x10000;

// Page protection of committed pages.
enum ArenaProtection : uint32_t {
  kProtNone = 0,
  kProtRead = 1,
  kProtWrite = 2,
  kProtExecute = 4,
};

// Reserves the whole arena (every gap of it that is not mapped yet).
// Returns false with a message when that is impossible.
bool ReserveArena(std::string *error);

// Claims [address, address + size) exactly; false when any part of it lies
// outside the arena or is claimed already.
bool ClaimArenaRange(uint32_t address, uint32_t size);
// Claims a free range of size bytes: the lowest one (bottomUp) or the
// highest one.  Returns 0 when there is none.
uint32_t AllocateArenaRange(uint32_t size, bool bottomUp = true);
// Releases a claimed range (address must be the start of one); its pages
// return to the reserved state.  False when address starts no range.
bool FreeArenaRange(uint32_t address);
// Start and size of the claimed range that holds address; false when none.
bool FindArenaRange(uint32_t address, uint32_t *start, uint32_t *size);

// Makes pages of a claimed range accessible with the given protection
// (a combination of ArenaProtection); pages keep their contents.
bool CommitPages(uint32_t address, uint32_t size, uint32_t protection);
// Changes the protection of committed pages.
bool ProtectPages(uint32_t address, uint32_t size, uint32_t protection);
// Makes pages inaccessible and discards their contents.
bool DecommitPages(uint32_t address, uint32_t size);
// True when every page of [address, address + size) is committed with at
// least the given protection (used to check pointers guests pass in).
bool PagesAccessible(uint32_t address, uint32_t size, uint32_t protection);
// The same without taking the arena's lock, for signal handlers (the answer
// may be stale while another thread changes those pages).
bool PagesAccessibleUnlocked(uint32_t address, uint32_t size, uint32_t protection);

inline void *ArenaPointer(uint32_t address) {
  return reinterpret_cast<void *>(static_cast<uintptr_t>(address));
}
inline uint32_t ArenaAddress(const void *pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace os2
