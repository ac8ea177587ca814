// Reservation and bookkeeping of the OS/2 private arena.
#include "guest/arena.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace os2 {
namespace {

// 0x1FFF0000 bytes in 4 KB pages make 131056 entries.
constexpr uint32_t kArenaPages = (kArenaLimit - kArenaBase) / kPageSize;
// The state bits lie above the three protection bits, so one byte holds both.
constexpr uint8_t kPageCommitted = 0x8;
constexpr uint8_t kPageClaimed = 0x10;

// The map knows where ranges start and end, the page array what state each page is in. Both must
// change together under the lock.
struct ArenaState {
  std::mutex lock;
  std::map<uint32_t, uint32_t> ranges;  // start -> size (rounded to pages)
  uint8_t pages[kArenaPages] = {};      // protection bits | committed | claimed
};

// Never destroyed, so code that runs during process exit can still use the arena.
ArenaState &State() {
  static ArenaState *state = new ArenaState;
  return *state;
}

// The value plus unit - 1 must fit in 32 bits.
uint32_t RoundUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

// Write and execute both bring read access with them on the host.
int HostProtection(uint32_t protection) {
  int prot = PROT_NONE;
  if (protection & kProtRead) prot |= PROT_READ;
  if (protection & kProtWrite) prot |= PROT_READ | PROT_WRITE;
  if (protection & kProtExecute) prot |= PROT_READ | PROT_EXEC;
  return prot;
}

// Comparing size with the room left up to the limit avoids an address + size that could wrap.
bool InArena(uint32_t address, uint32_t size) {
  return address >= kArenaBase && address < kArenaLimit && size <= kArenaLimit - address;
}

// The address must lie in the arena; 0x12000 gives index 2.
uint32_t PageIndex(uint32_t address) { return (address - kArenaBase) / kPageSize; }

// Claimed ranges do not overlap, so two neighbours decide: the first range at or above address
// must not start inside the request, and the one before it must not reach into it.
bool RangeIsFree(ArenaState &s, uint32_t address, uint32_t size) {
  auto next = s.ranges.lower_bound(address);
  if (next != s.ranges.end() && next->first < address + size) return false;
  if (next != s.ranges.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second > address) return false;
  }
  return true;
}

// Overwrites the page state, so a newly claimed page counts as uncommitted.
void MarkClaimed(ArenaState &s, uint32_t address, uint32_t size) {
  s.ranges[address] = size;
  for (uint32_t p = PageIndex(address), e = p + size / kPageSize; p < e; ++p) s.pages[p] = kPageClaimed;
}

// Reserves [start, end) with PROT_NONE, never replacing an existing mapping.
bool ReserveGap(uint32_t start, uint32_t end, std::string *error) {
  // An empty gap counts as reserved; mmap refuses a length of zero.
  if (start >= end) return true;
  void *want = ArenaPointer(start);
  void *got = mmap(want, end - start, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == want) return true;
  // A kernel that does not know MAP_FIXED_NOREPLACE takes the address as a hint and may map
  // elsewhere; that mapping is given back.
  if (got != MAP_FAILED) munmap(got, end - start);
  char text[160];
  snprintf(text, sizeof text, "cannot reserve the OS/2 arena at %08X-%08X: %s", start, end,
           strerror(errno));
  *error = text;
  return false;
}

}  // namespace

bool ReserveArena(std::string *error) {
  // Reserve every gap of the arena that is not mapped yet; mappings that are
  // there already (none in a normal start) stay claimed so nobody uses them.
  FILE *maps = fopen("/proc/self/maps", "r");
  // Without the map list the whole arena is tried as one gap, which fails if anything is mapped in
  // it.
  if (!maps) return ReserveGap(kArenaBase, kArenaLimit, error);
  ArenaState &s = State();
  uint32_t cursor = kArenaBase;
  unsigned long from, to;
  char line[512];
  bool ok = true;
  while (ok && fgets(line, sizeof line, maps)) {
    if (sscanf(line, "%lx-%lx", &from, &to) != 2) continue;
    if (to <= kArenaBase || from >= kArenaLimit) continue;
    // A mapping that crosses an arena edge is cut to the part inside.
    uint32_t a = from < kArenaBase ? kArenaBase : static_cast<uint32_t>(from);
    uint32_t b = to > kArenaLimit ? kArenaLimit : static_cast<uint32_t>(to);
    // The list is in address order, so cursor is the end of what is dealt with. A mapping at
    // 0x08048000-0x0804A000 first has 0x00010000-0x08048000 reserved below it, then moves cursor
    // to 0x0804A000.
    if (a > cursor) ok = ReserveGap(cursor, a, error);
    MarkClaimed(s, a, b - a);
    if (b > cursor) cursor = b;
  }
  fclose(maps);
  return ok && ReserveGap(cursor, kArenaLimit, error);
}

bool ClaimArenaRange(uint32_t address, uint32_t size) {
  // A size of 0 claims one page.
  size = RoundUp(size ? size : 1, kPageSize);
  if (!InArena(address, size) || address % kPageSize) return false;
  ArenaState &s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!RangeIsFree(s, address, size)) return false;
  MarkClaimed(s, address, size);
  return true;
}

// Only the page-rounded size is recorded, but the search works with the 64 KB span so that starts
// stay aligned. Zero can mean failure because the arena begins above it.
uint32_t AllocateArenaRange(uint32_t size, bool bottomUp) {
  if (size == 0 || size > kArenaLimit - kArenaBase) return 0;
  size = RoundUp(size, kPageSize);
  uint32_t span = RoundUp(size, kAllocGranularity);
  ArenaState &s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (bottomUp) {
    uint32_t candidate = kArenaBase;
    // Takes the first gap that fits. With 0x3000 bytes claimed at 0x10000, a one-page request
    // moves candidate to 0x13000 rounded up, 0x20000.
    for (auto &[start, length] : s.ranges) {
      if (candidate + span <= start) break;
      candidate = RoundUp(start + length, kAllocGranularity);
      if (candidate >= kArenaLimit) return 0;
    }
    if (span > kArenaLimit - candidate) return 0;
    MarkClaimed(s, candidate, size);
    return candidate;
  }
  uint32_t ceiling = kArenaLimit;
  // Walks down from the top, with ceiling as the aligned end of the gap under test. If only the
  // page at 0x1FFF5000 is claimed, ceiling drops to 0x1FFF0000 and a one-page request gets
  // 0x1FFE0000.
  for (auto it = s.ranges.rbegin(); it != s.ranges.rend(); ++it) {
    uint32_t end = RoundUp(it->first + it->second, kAllocGranularity);
    if (end + span <= ceiling) break;
    ceiling = it->first / kAllocGranularity * kAllocGranularity;
  }
  if (ceiling < kArenaBase + span) return 0;
  uint32_t candidate = ceiling - span;
  MarkClaimed(s, candidate, size);
  return candidate;
}

bool FreeArenaRange(uint32_t address) {
  ArenaState &s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.ranges.find(address);
  if (it == s.ranges.end()) return false;
  uint32_t size = it->second;
  // Mapping over the range drops its contents but keeps the addresses reserved; munmap would let
  // host allocations land there.
  mmap(ArenaPointer(address), size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED,
       -1, 0);
  for (uint32_t p = PageIndex(address), e = p + size / kPageSize; p < e; ++p) s.pages[p] = 0;
  s.ranges.erase(it);
  return true;
}

bool FindArenaRange(uint32_t address, uint32_t *start, uint32_t *size) {
  ArenaState &s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Stepping back from the first range above address gives the only one that could hold it.
  auto it = s.ranges.upper_bound(address);
  if (it == s.ranges.begin()) return false;
  --it;
  if (address >= it->first + it->second) return false;
  *start = it->first;
  *size = it->second;
  return true;
}

namespace {

// Pages of [address, address + size) all belong to claimed ranges.
bool AllClaimed(ArenaState &s, uint32_t address, uint32_t size) {
  // Size must not be 0, since the last page is found from address + size - 1. The pages may belong
  // to several adjacent ranges.
  if (!InArena(address, size)) return false;
  for (uint32_t p = PageIndex(address), e = PageIndex(address + size - 1); p <= e; ++p)
    if (!(s.pages[p] & kPageClaimed)) return false;
  return true;
}

bool SetPages(uint32_t address, uint32_t size, uint32_t protection, bool commit) {
  if (size == 0) return true;
  // Widens to whole pages: 2 bytes at 0x12FFF cover 0x12000-0x14000.
  uint32_t first = address / kPageSize * kPageSize;
  uint32_t length = RoundUp(address + size, kPageSize) - first;
  ArenaState &s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!AllClaimed(s, first, length)) return false;
  // Changing protection needs every page committed, and this is checked before mprotect so that a
  // refusal changes nothing.
  if (!commit) {
    for (uint32_t p = PageIndex(first), e = p + length / kPageSize; p < e; ++p)
      if (!(s.pages[p] & kPageCommitted)) return false;
  }
  if (mprotect(ArenaPointer(first), length, HostProtection(protection)) != 0) return false;
  for (uint32_t p = PageIndex(first), e = p + length / kPageSize; p < e; ++p)
    s.pages[p] = kPageClaimed | kPageCommitted | (protection & 7);
  return true;
}

}  // namespace

bool CommitPages(uint32_t address, uint32_t size, uint32_t protection) {
  return SetPages(address, size, protection, true);
}

bool ProtectPages(uint32_t address, uint32_t size, uint32_t protection) {
  return SetPages(address, size, protection, false);
}

bool DecommitPages(uint32_t address, uint32_t size) {
  if (size == 0) return true;
  uint32_t first = address / kPageSize * kPageSize;
  uint32_t length = RoundUp(address + size, kPageSize) - first;
  ArenaState &s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!AllClaimed(s, first, length)) return false;
  // The fresh anonymous mapping makes the pages read as zero when they are committed again. They
  // stay claimed.
  void *p = mmap(ArenaPointer(first), length, PROT_NONE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  if (p == MAP_FAILED) return false;
  for (uint32_t i = PageIndex(first), e = i + length / kPageSize; i < e; ++i) s.pages[i] = kPageClaimed;
  return true;
}

bool PagesAccessible(uint32_t address, uint32_t size, uint32_t protection) {
  std::lock_guard<std::mutex> guard(State().lock);
  return PagesAccessibleUnlocked(address, size, protection);
}

// A signal handler may have interrupted the thread that holds the lock, and waiting for it there
// would never end.
bool PagesAccessibleUnlocked(uint32_t address, uint32_t size, uint32_t protection) {
  if (size == 0) return true;
  if (!InArena(address, size)) return false;
  ArenaState &s = State();
  uint32_t want = protection & 7;
  for (uint32_t p = PageIndex(address), e = PageIndex(address + size - 1); p <= e; ++p) {
    uint8_t st = s.pages[p];
    // With no protection bits asked for, being committed is enough.
    if (!(st & kPageCommitted) || (st & want) != want) return false;
  }
  return true;
}

}  // namespace os2
