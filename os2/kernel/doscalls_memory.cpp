// DOSCALLS memory services: memory objects in the OS/2 arena (allocate,
// free, commit and protect, query), sub-allocation inside them, and named or
// gettable shared memory (shared among the threads of this process).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/arena.h"
#include "guest/guestmem.h"

namespace os2 {
namespace {

// Implements guest memory services on top of a page arena, keeping the bookkeeping that the arena
// itself does not hold. Calls that work on memory objects or heaps lock one shared state, find the
// object or heap by address, and change arena pages and records together. An object has one state
// byte per page, which commit, protect, decommit and query rely on. Heaps are an independent layer
// of free-block lists laid over a range that must already exist, so a heap is set up after its
// memory is allocated and disappears when the object holding it is freed.
constexpr uint32_t PAG_READ = 0x1, PAG_WRITE = 0x2, PAG_EXECUTE = 0x4, PAG_GUARD = 0x8;
constexpr uint32_t PAG_COMMIT = 0x10, PAG_DECOMMIT = 0x20;
constexpr uint32_t OBJ_TILE = 0x40, OBJ_PROTECTED = 0x80, OBJ_GETTABLE = 0x100, OBJ_GIVEABLE = 0x200;
// Both names have the value 0x400, so the call decides the meaning: the allocation calls merely
// accept the bit, while in DosSetMem it selects the access given at allocation.
constexpr uint32_t OBJ_ANY = 0x400, PAG_DEFAULT = 0x400;
constexpr uint32_t PAG_SHARED = 0x2000, PAG_FREE = 0x4000, PAG_BASE = 0x10000;
constexpr uint32_t kAccessBits = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr uint32_t kPageBits = kAccessBits | PAG_GUARD;

constexpr uint32_t DOSSUB_INIT = 0x1, DOSSUB_GROW = 0x2, DOSSUB_SPARSE_OBJ = 0x4, DOSSUB_SERIALIZE = 0x8;
// Heap bases, sizes, block offsets and block lengths are all multiples of this, so free blocks can
// be compared and joined without slack between them.
constexpr uint32_t kSubGranule = 8;

// This bit lies above the four kPageBits, so a single byte can hold both the committed mark and
// the access and guard bits of a page.
constexpr uint8_t kCommitted = 0x80;
constexpr uint32_t kErrorInvalidProcId = 303;  // ERROR_INVALID_PROCID  // page state: committed, plus its kPageBits

struct MemObject {
  uint32_t base = 0;
  uint32_t size = 0;         // whole pages
  uint32_t allocFlags = 0;   // access and guard bits given at allocation
  bool shared = false;
  bool gettable = false;
  std::string name;          // upper-case "\SHAREMEM\..." or empty
  // One byte per page of size. Zero means uncommitted; otherwise it is kCommitted plus the page's
  // current access and guard bits, which may differ from allocFlags after DosSetMem.
  std::vector<uint8_t> pages;
};

// Only free blocks are recorded, at offsets relative to base. Whatever is not in the free map
// counts as allocated, so block lengths are not remembered and the caller has to pass them again
// when freeing.
struct SubHeap {
  uint32_t base = 0;
  uint32_t size = 0;
  bool sparse = false;
  std::map<uint32_t, uint32_t> free;  // offset -> length, never adjacent
};

// The lock guards both maps. Objects are keyed by their base address and do not overlap; heaps are
// keyed by their own base, which may lie anywhere inside an object or in another range of the
// arena.
struct MemoryState {
  std::mutex lock;
  std::map<uint32_t, MemObject> objects;
  std::map<uint32_t, SubHeap> heaps;
};

MemoryState &State() {
  // Allocated once and not deleted, so threads still calling in while the process runs its static
  // destructors find the mutex and maps intact.
  static MemoryState *s = new MemoryState;
  return *s;
}

// The sum is taken in 64 bits because adding a page less one to a count near 4 GB would wrap in 32
// bits and give far too few pages.
uint32_t PagesOf(uint32_t bytes) { return static_cast<uint32_t>((uint64_t(bytes) + kPageSize - 1) / kPageSize); }

// Keeps the low 32 bits, which is enough for pointers into the arena; the results serve as map
// keys and in offset arithmetic.
uint32_t AddressOf(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The object that holds address; nullptr when none.  Caller holds the lock.
MemObject *Containing(MemoryState &s, uint32_t address) {
  // upper_bound gives the first object starting after address, so the one before it is the only
  // candidate. The subtraction cannot wrap because that object starts at or below address, and an
  // address exactly at its end is rejected.
  auto it = s.objects.upper_bound(address);
  if (it == s.objects.begin()) return nullptr;
  --it;
  return address - it->first < it->second.size ? &it->second : nullptr;
}

// Reserves whole pages and records them, optionally committed at once. The caller holds the lock
// and has checked that cb is not zero. The record is entered only after the arena calls succeed,
// so a failure leaves no entry in the map.
uint32_t NewObject(MemoryState &s, uint32_t cb, uint32_t flag, bool shared, uint32_t &base) {
  if (cb > kArenaLimit - kArenaBase) return ERROR_NOT_ENOUGH_MEMORY;
  uint32_t size = PagesOf(cb) * kPageSize;
  base = AllocateArenaRange(size, !shared);
  if (!base) return ERROR_NOT_ENOUGH_MEMORY;
  MemObject o;
  o.base = base;
  o.size = size;
  // The guard bit is kept here and in the page bytes, but only the access bits are handed to
  // CommitPages.
  o.allocFlags = flag & kPageBits;
  o.shared = shared;
  o.gettable = (flag & OBJ_GETTABLE) != 0;
  o.pages.assign(size / kPageSize, 0);
  if (flag & PAG_COMMIT) {
    if (!CommitPages(base, size, flag & kAccessBits)) {
      // Gives the reserved range back, since no record of it exists yet and DosFreeMem could not
      // find it later.
      FreeArenaRange(base);
      return ERROR_NOT_ENOUGH_MEMORY;
    }
    std::fill(o.pages.begin(), o.pages.end(), static_cast<uint8_t>(kCommitted | (flag & kPageBits)));
  }
  s.objects[base] = std::move(o);
  return NO_ERROR;
}

uint32_t ValidateAllocFlags(uint32_t flag, uint32_t allowed) {
  if (flag & ~allowed) return ERROR_INVALID_PARAMETER;
  // At least one of read, write or execute is required; PAG_GUARD alone does not count as access.
  if (!(flag & kAccessBits)) return ERROR_INVALID_PARAMETER;
  return NO_ERROR;
}

// Reads and checks a shared memory name: "\SHAREMEM\" followed by at least one character.
uint32_t SharedName(const char *p, std::string &name) { return guest::ReadObjectName(p, "\\SHAREMEM\\", name); }

// --- Page state changes of DosSetMem ---------------------------------------

bool AllPages(const MemObject &o, uint32_t first, uint32_t count, bool committed) {
  // Tests that the whole run is in one state before anything is changed, so a mixed run is refused
  // as a unit instead of being half converted.
  for (uint32_t i = first; i < first + count; ++i)
    if (((o.pages[i] & kCommitted) != 0) != committed) return false;
  return true;
}

void SetPageState(MemObject &o, uint32_t first, uint32_t count, uint8_t state) {
  std::fill(o.pages.begin() + first, o.pages.begin() + first + count, state);
}

// Carries out one of three changes on a run inside the object: decommit, commit, or a change of
// access when neither flag is given. Decommit and access changes need every page committed, while
// commit needs every page uncommitted. The page bytes are updated only after the arena call
// succeeded, so they keep matching the real pages.
uint32_t ChangePages(MemObject &o, uint32_t first, uint32_t count, uint32_t flag) {
  uint32_t address = o.base + first * kPageSize, bytes = count * kPageSize;
  // With PAG_DEFAULT the bits from allocation replace those in flag; any access or guard bits
  // passed alongside are ignored.
  uint32_t access = (flag & PAG_DEFAULT) ? o.allocFlags & kPageBits : flag & kPageBits;
  if (flag & PAG_DECOMMIT) {
    if (!AllPages(o, first, count, true)) return ERROR_ACCESS_DENIED;
    if (!DecommitPages(address, bytes)) return ERROR_ACCESS_DENIED;
    SetPageState(o, first, count, 0);
    return NO_ERROR;
  }
  // Checked after the decommit branch, because decommitting needs no access bits.
  if (!(access & kAccessBits)) return ERROR_INVALID_PARAMETER;
  bool commit = (flag & PAG_COMMIT) != 0;
  if (!AllPages(o, first, count, !commit)) return ERROR_ACCESS_DENIED;
  bool ok = commit ? CommitPages(address, bytes, access & kAccessBits)
                   : ProtectPages(address, bytes, access & kAccessBits);
  if (!ok) return commit ? ERROR_NOT_ENOUGH_MEMORY : ERROR_ACCESS_DENIED;
  SetPageState(o, first, count, static_cast<uint8_t>(kCommitted | access));
  return NO_ERROR;
}

// --- Sub-allocation ---------------------------------------------------------

uint32_t RoundGranule(uint32_t n) { return (n + kSubGranule - 1) / kSubGranule * kSubGranule; }

// Adds a free block and joins it with both neighbours, which keeps the map free of adjacent
// entries. With {0:16, 32:16}, inserting offset 16 length 16 first absorbs the block at 0, giving
// offset 0 length 32, then meets the block at 32 and ends as {0:48}. The range must not overlap a
// free block already listed.
void InsertFree(SubHeap &h, uint32_t offset, uint32_t length) {
  auto next = h.free.lower_bound(offset);
  if (next != h.free.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == offset) {
      offset = prev->first;
      length += prev->second;
      // Erasing a map entry leaves other iterators valid, so next can still be used below.
      h.free.erase(prev);
    }
  }
  if (next != h.free.end() && offset + length == next->first) {
    length += next->second;
    h.free.erase(next);
  }
  h.free[offset] = length;
}

// Looking at the two neighbours is enough because free blocks do not overlap each other. With
// {0:16}, offset 8 length 8 finds no next block, but the previous one ends at 16, past 8, so it
// overlaps. This is how freeing a block twice is noticed.
bool OverlapsFree(const SubHeap &h, uint32_t offset, uint32_t length) {
  auto next = h.free.lower_bound(offset);
  if (next != h.free.end() && next->first < offset + length) return true;
  if (next == h.free.begin()) return false;
  auto prev = std::prev(next);
  return prev->first + prev->second > offset;
}

// Commits the uncommitted pages under a new block of a sparse heap.
uint32_t CommitForBlock(MemoryState &s, uint32_t address, uint32_t length) {
  MemObject *o = Containing(s, address);
  // A heap may also lie in an arena range that is not a memory object; there are no page bytes for
  // it, so nothing is committed.
  if (!o) return NO_ERROR;
  uint32_t first = (address - o->base) / kPageSize;
  // Based on the last byte of the block, so a block ending exactly on a page boundary does not
  // commit the page after it.
  uint32_t last = (address + length - 1 - o->base) / kPageSize;
  for (uint32_t p = first; p <= last; ++p) {
    if (o->pages[p] & kCommitted) continue;
    uint32_t access = o->allocFlags & kAccessBits;
    if (!CommitPages(o->base + p * kPageSize, kPageSize, access)) return ERROR_DOSSUB_NOMEM;
    // Recorded page by page: if a later page fails, those already committed stay committed and are
    // skipped on the next attempt.
    o->pages[p] = static_cast<uint8_t>(kCommitted | (o->allocFlags & kPageBits));
  }
  return NO_ERROR;
}

// A heap must lie inside one memory object of the process.
bool HeapRangeValid(MemoryState &s, uint32_t base, uint32_t size) {
  if (MemObject *o = Containing(s, base)) return size <= o->base + o->size - base;
  // Not a memory object, so the range is looked up in the arena itself, where module objects and
  // stacks live.
  uint32_t start, length;
  return FindArenaRange(base, &start, &length) && size <= start + length - base;
}

// The run of pages from address on that share one state, within limit bytes.
void QueryObjectPages(const MemObject &o, uint32_t address, uint64_t limit, uint32_t &flags, uint32_t &bytes) {
  uint32_t first = (address - o.base) / kPageSize;
  // The limit counts from the queried page: in an object of 8 pages, starting at page 2 with a
  // limit of 3 pages, the scan stops before page 5. Because limit is at least one page, the run is
  // never empty.
  uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(o.pages.size(), first + limit / kPageSize));
  uint32_t p = first;
  while (p < end && o.pages[p] == o.pages[first]) ++p;
  uint8_t st = o.pages[first];
  // Uncommitted pages report the access given at allocation but without PAG_COMMIT, which is how a
  // caller tells the two apart.
  flags = (st & kCommitted) ? (st & kPageBits) | PAG_COMMIT : o.allocFlags & kPageBits;
  if (first == 0) flags |= PAG_BASE;
  if (o.shared) flags |= PAG_SHARED;
  bytes = (p - first) * kPageSize;
}

// Outside the memory objects: module objects and stacks of the arena show
// as committed, anything else as free up to the next object.
void QueryOtherPages(MemoryState &s, uint32_t address, uint64_t limit, uint32_t &flags, uint32_t &bytes) {
  uint32_t start, length;
  if (FindArenaRange(address, &start, &length)) {
    // Access is found by probing the page at address only, and the whole rest of the range is then
    // reported with it.
    flags = PagesAccessible(address, kPageSize, kProtRead | kProtWrite) ? PAG_COMMIT | PAG_READ | PAG_WRITE
            : PagesAccessible(address, kPageSize, kProtRead)            ? PAG_COMMIT | PAG_READ
                                                                       : 0;
    bytes = static_cast<uint32_t>(std::min<uint64_t>(start + length - address, limit));
    return;
  }
  flags = PAG_FREE;
  auto next = s.objects.upper_bound(address);
  uint64_t room = next != s.objects.end() ? next->first - address
                  : address < kArenaLimit  ? kArenaLimit - address
                                           : kPageSize;
  bytes = static_cast<uint32_t>(std::min<uint64_t>(room, limit));
}

}  // namespace

// With OS2RUN_LOG set, allocations and frees are noted on standard error,
// so a test can watch how a program's heap grows.
namespace {
bool LogAllocations() {
  // Evaluated at the first call and kept, so later changes of the variable have no effect. An
  // empty value counts as unset.
  static const bool on = getenv("OS2RUN_LOG") && *getenv("OS2RUN_LOG");
  return on;
}
}  // namespace

OS2API uint32_t DosAllocMem(void **ppb, uint32_t cb, uint32_t flag) {
  // Clearing the result first also proves the pointer writable before anything is reserved, so a
  // bad pointer cannot leave behind an object whose address the caller never learns.
  if (!guest::Store(ppb, static_cast<void *>(nullptr))) return ERROR_INVALID_ADDRESS;
  if (cb == 0) return ERROR_INVALID_PARAMETER;
  if (uint32_t rc = ValidateAllocFlags(flag, kPageBits | PAG_COMMIT | OBJ_TILE | OBJ_PROTECTED | OBJ_ANY))
    return rc;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  uint32_t base;
  if (uint32_t rc = NewObject(s, cb, flag, false, base)) return rc;
  guest::Store(ppb, ArenaPointer(base));
  if (LogAllocations()) fprintf(stderr, "os2run: DosAllocMem %u bytes, flags 0x%X at 0x%08X\n", cb, flag, base);
  return NO_ERROR;
}

OS2API uint32_t DosFreeMem(void *pb) {
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // Only the exact base address is accepted; an address further inside the object is refused.
  // Private and shared objects are freed the same way.
  auto it = s.objects.find(AddressOf(pb));
  if (it == s.objects.end()) return ERROR_INVALID_ADDRESS;
  uint32_t base = it->first, end = base + it->second.size;
  // Heaps starting inside the object go with it; otherwise a later object at the same address
  // would inherit a stale free list.
  for (auto h = s.heaps.lower_bound(base); h != s.heaps.end() && h->first < end;) h = s.heaps.erase(h);
  s.objects.erase(it);
  FreeArenaRange(base);
  if (LogAllocations()) fprintf(stderr, "os2run: DosFreeMem 0x%08X\n", base);
  return NO_ERROR;
}

OS2API uint32_t DosSetMem(void *pb, uint32_t cb, uint32_t flag) {
  if (flag & ~(kPageBits | PAG_COMMIT | PAG_DECOMMIT | PAG_DEFAULT)) return ERROR_INVALID_PARAMETER;
  if ((flag & PAG_COMMIT) && (flag & PAG_DECOMMIT)) return ERROR_INVALID_PARAMETER;
  if (cb == 0) return ERROR_INVALID_PARAMETER;
  uint32_t address = AddressOf(pb);
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  MemObject *o = Containing(s, address);
  // Since address is inside the object, the space left to its end is at least 1 and the comparison
  // cannot wrap. A range reaching into a following object is refused.
  if (!o || cb > o->base + o->size - address) return ERROR_INVALID_ADDRESS;
  uint32_t first = (address - o->base) / kPageSize;
  // Partly covered pages count in full: two bytes on either side of a page boundary change both
  // pages.
  uint32_t last = (address + cb - 1 - o->base) / kPageSize;
  return ChangePages(*o, first, last - first + 1, flag);
}

OS2API uint32_t DosQueryMem(void *pb, uint32_t *pcb, uint32_t *pFlag) {
  uint32_t wanted;
  // pcb is read as the length to examine and later overwritten with the length of the run found,
  // so it must be readable and writable.
  if (!guest::Load(pcb, wanted) || !guest::Store(pFlag, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  uint32_t address = AddressOf(pb) / kPageSize * kPageSize;
  // A length of 0 asks for as much as possible. The rounding is done in 64 bits because rounding
  // 0xFFFFFFFF up to a page gives 0x100000000, which 32 bits cannot hold.
  uint64_t asked = wanted ? wanted : 0xFFFFFFFFu;
  uint64_t limit = (asked + kPageSize - 1) / kPageSize * kPageSize;
  uint32_t flags, bytes;
  {
    MemoryState &s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (MemObject *o = Containing(s, address)) QueryObjectPages(*o, address, limit, flags, bytes);
    else QueryOtherPages(s, address, limit, flags, bytes);
  }
  guest::Store(pFlag, flags);
  return guest::Store(pcb, bytes) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

OS2API uint32_t DosAllocSharedMem(void **ppb, const char *pszName, uint32_t cb, uint32_t flag) {
  if (!guest::Store(ppb, static_cast<void *>(nullptr))) return ERROR_INVALID_ADDRESS;
  if (cb == 0) return ERROR_INVALID_PARAMETER;
  if (uint32_t rc = ValidateAllocFlags(flag, kPageBits | PAG_COMMIT | OBJ_TILE | OBJ_GETTABLE | OBJ_GIVEABLE | OBJ_ANY))
    return rc;
  std::string name;
  if (pszName) {
    if (uint32_t rc = SharedName(pszName, name)) return rc;
  } else if (!(flag & (OBJ_GETTABLE | OBJ_GIVEABLE))) {
    return ERROR_INVALID_PARAMETER;
  }
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // Searching and creating happen under one hold of the lock, so two threads cannot both create
  // the same name. Unnamed objects skip the search, since their empty names would match each
  // other.
  if (!name.empty())
    for (const auto &[b, o] : s.objects)
      if (o.name == name) return ERROR_ALREADY_EXISTS;
  uint32_t base;
  if (uint32_t rc = NewObject(s, cb, flag, true, base)) return rc;
  s.objects[base].name = name;
  guest::Store(ppb, ArenaPointer(base));
  return NO_ERROR;
}

OS2API uint32_t DosGetNamedSharedMem(void **ppb, const char *pszName, uint32_t flag) {
  if (!guest::Store(ppb, static_cast<void *>(nullptr))) return ERROR_INVALID_ADDRESS;
  // The access bits are checked but not applied; the pages keep the protection they already have.
  if (flag & ~kPageBits) return ERROR_INVALID_PARAMETER;
  std::string name;
  if (uint32_t rc = SharedName(pszName, name)) return rc;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  for (const auto &[b, o] : s.objects)
    if (o.shared && o.name == name) {
      guest::Store(ppb, ArenaPointer(b));
      return NO_ERROR;
    }
  return ERROR_FILE_NOT_FOUND;
}

// The process has access to every object it allocated; getting one it
// holds already succeeds without counting twice.
OS2API uint32_t DosGetSharedMem(void *pb, uint32_t flag) {
  if (flag & ~kPageBits) return ERROR_INVALID_PARAMETER;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.objects.find(AddressOf(pb));
  if (it == s.objects.end() || !it->second.shared) return ERROR_INVALID_ADDRESS;
  return NO_ERROR;
}

// Only this process exists for the stand-in: giving memory to it is a
// no-op, any other process id is refused.
OS2API uint32_t DosGiveSharedMem(void *pb, uint32_t pid, uint32_t flag) {
  if (flag & ~kPageBits) return ERROR_INVALID_PARAMETER;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.objects.find(AddressOf(pb));
  if (it == s.objects.end() || !it->second.shared) return ERROR_INVALID_ADDRESS;
  return pid == static_cast<uint32_t>(getpid()) ? NO_ERROR : kErrorInvalidProcId;
}

// Creates, attaches to or grows a heap at pbBase, under the same lock whether or not
// DOSSUB_SERIALIZE is given. DOSSUB_INIT replaces an existing heap, forgetting its blocks. Without
// it an existing heap is left as it is and the size passed is not used, while a base with no heap
// gets a new one.
OS2API uint32_t DosSubSetMem(void *pbBase, uint32_t flag, uint32_t cb) {
  if (flag & ~(DOSSUB_INIT | DOSSUB_GROW | DOSSUB_SPARSE_OBJ | DOSSUB_SERIALIZE)) return ERROR_DOSSUB_BADFLAG;
  uint32_t base = AddressOf(pbBase);
  // The size is rounded down, so 100 bytes give a heap of 96, and fewer than 8 are refused.
  uint32_t size = cb / kSubGranule * kSubGranule;
  if (size < kSubGranule) return ERROR_DOSSUB_BADSIZE;
  if (base % kSubGranule) return ERROR_INVALID_PARAMETER;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (!HeapRangeValid(s, base, size)) return ERROR_INVALID_ADDRESS;
  auto it = s.heaps.find(base);
  if (flag & DOSSUB_GROW) {
    if (it == s.heaps.end()) return ERROR_INVALID_PARAMETER;
    SubHeap &h = it->second;
    if (size < h.size) return ERROR_DOSSUB_SHRINK;
    // The added tail becomes free space and joins a free block that ended at the old size. An
    // unchanged size is skipped, as it would insert an empty block.
    if (size > h.size) InsertFree(h, h.size, size - h.size);
    h.size = size;
    return NO_ERROR;
  }
  if (it != s.heaps.end() && !(flag & DOSSUB_INIT)) return NO_ERROR;  // attach to the existing heap
  SubHeap h;
  h.base = base;
  h.size = size;
  h.sparse = (flag & DOSSUB_SPARSE_OBJ) != 0;
  h.free[0] = size;
  s.heaps[base] = std::move(h);
  return NO_ERROR;
}

OS2API uint32_t DosSubAllocMem(void *pbBase, void **ppb, uint32_t cb) {
  if (!guest::Store(ppb, static_cast<void *>(nullptr))) return ERROR_INVALID_ADDRESS;
  if (cb == 0) return ERROR_DOSSUB_BADSIZE;
  uint32_t need = RoundGranule(cb);
  // Catches the wrap in RoundGranule; without it a request near 4 GB would become a need of 0 and
  // fit any block.
  if (need < cb) return ERROR_DOSSUB_NOMEM;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.heaps.find(AddressOf(pbBase));
  if (it == s.heaps.end()) return ERROR_INVALID_PARAMETER;
  SubHeap &h = it->second;
  // First fit in address order: the lowest block long enough is used, and the new block is cut
  // from its front.
  for (auto f = h.free.begin(); f != h.free.end(); ++f) {
    if (f->second < need) continue;
    uint32_t offset = f->first, rest = f->second - need;
    if (h.sparse)
      if (uint32_t rc = CommitForBlock(s, h.base + offset, need)) return rc;
    h.free.erase(f);
    // The remainder needs no joining, because the block it came from had no free neighbour. A
    // block of 64 at offset 0 with a need of 24 leaves {24:40}.
    if (rest) h.free[offset + need] = rest;
    guest::Store(ppb, ArenaPointer(h.base + offset));
    return NO_ERROR;
  }
  return ERROR_DOSSUB_NOMEM;
}

OS2API uint32_t DosSubFreeMem(void *pbBase, void *pb, uint32_t cb) {
  if (cb == 0) return ERROR_DOSSUB_BADSIZE;
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.heaps.find(AddressOf(pbBase));
  if (it == s.heaps.end()) return ERROR_INVALID_PARAMETER;
  SubHeap &h = it->second;
  uint32_t offset = AddressOf(pb) - h.base;
  uint32_t length = RoundGranule(cb);
  // The wrapped offset of an address below the base is caught by the first test, and a wrapped
  // length by the third. Comparing length with h.size - offset avoids a sum that could overflow. A
  // part of an allocated block may be freed if it is aligned.
  if (AddressOf(pb) < h.base || offset % kSubGranule || length < cb || offset >= h.size ||
      length > h.size - offset)
    return ERROR_DOSSUB_BADSIZE;
  if (OverlapsFree(h, offset, length)) return ERROR_DOSSUB_OVERLAP;
  InsertFree(h, offset, length);
  return NO_ERROR;
}

OS2API uint32_t DosSubUnsetMem(void *pbBase) {
  MemoryState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // Drops only the free list; the memory under the heap stays allocated and its pages stay
  // committed.
  return s.heaps.erase(AddressOf(pbBase)) ? NO_ERROR : ERROR_INVALID_PARAMETER;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(299, DosAllocMem),
    OS2_ENTRY(300, DosAllocSharedMem),
    OS2_ENTRY(301, DosGetNamedSharedMem),
    OS2_ENTRY(302, DosGetSharedMem),
    OS2_ENTRY(303, DosGiveSharedMem),
    OS2_ENTRY(304, DosFreeMem),
    OS2_ENTRY(305, DosSetMem),
    OS2_ENTRY(306, DosQueryMem),
    OS2_ENTRY(344, DosSubSetMem),
    OS2_ENTRY(345, DosSubAllocMem),
    OS2_ENTRY(346, DosSubFreeMem),
    OS2_ENTRY(347, DosSubUnsetMem),
};
// Must stay below kEntries: objects at namespace scope in one source file are initialised in order
// of definition, and this constructor takes the table.
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
