// Selectors of the local descriptor table.  Every 64 KB tile of the arena
// may get a 16-bit alias selector (LDT slot = address >> 16), which 16:16
// fixups use; a thread information block starts a tile of its own, so the
// tile's selector is the thread's FS selector as well.
#pragma once

#include <cstdint>

namespace os2 {

uint16_t FlatCodeSelector();
uint16_t FlatDataSelector();
// Defines (once) the selector of the tile that holds address; false when the
// address lies outside the arena or the system refuses the descriptor.
bool TileSelector(uint32_t address, bool code, uint16_t *selector);
// Loads FS with the given selector on the calling thread.
void LoadFs(uint16_t selector);
uint16_t CurrentFs();

}  // namespace os2
