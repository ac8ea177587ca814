// LDT descriptors for tiles and thread information blocks.
#include "guest/ldt.h"

#include <asm/ldt.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "guest/arena.h"

namespace os2 {
namespace {

std::mutex g_ldtLock;
// Indexed by address >> 16, one entry per 64 KB tile.
uint8_t g_tileDefined[kArenaLimit >> 16];  // 0 = free, 1 = data, 2 = code

}  // namespace

uint16_t FlatCodeSelector() {
  uint16_t cs;
  asm volatile("movw %%cs, %0" : "=r"(cs));
  return cs;
}

uint16_t FlatDataSelector() {
  uint16_t ds;
  asm volatile("movw %%ds, %0" : "=r"(ds));
  return ds;
}

// A tile has one kind at a time: asking for the other kind rewrites the same slot, and the
// selector value stays the same. Address 0x123456 gives index 0x12, base 0x120000 and selector
// 0x97, where the low bits 7 select the LDT at privilege level 3.
bool TileSelector(uint32_t address, bool code, uint16_t *selector) {
  if (address < kArenaBase || address >= kArenaLimit) return false;
  uint32_t index = address >> 16;
  std::lock_guard<std::mutex> guard(g_ldtLock);
  uint8_t want = code ? 2 : 1;
  if (g_tileDefined[index] != want) {
    user_desc d;
    memset(&d, 0, sizeof d);
    d.entry_number = index;
    d.base_addr = index << 16;
    d.limit = 0xFFFF;
    d.seg_32bit = 0;
    d.contents = code ? 2 : 0;
    d.read_exec_only = 0;
    d.limit_in_pages = 0;
    d.seg_not_present = 0;
    d.useable = 1;
    // A refused descriptor is not recorded, so a later call for the tile tries again.
    if (syscall(SYS_modify_ldt, 1, &d, sizeof d) != 0) return false;
    g_tileDefined[index] = want;
  }
  *selector = static_cast<uint16_t>(index << 3 | 7);
  return true;
}

void LoadFs(uint16_t selector) { asm volatile("movw %0, %%fs" : : "r"(selector)); }

uint16_t CurrentFs() {
  uint16_t fs;
  asm volatile("movw %%fs, %0" : "=r"(fs));
  return fs;
}

}  // namespace os2
