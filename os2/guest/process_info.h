// The process information block and small helpers around guest pointers.
#pragma once

#include <cstdint>

#include "guest/os2_types.h"

namespace os2 {

void SetProcessInfoBlock(ProcessInfoBlock *pib);
ProcessInfoBlock *GetProcessInfoBlock();

template <typename T>
uint32_t ArenaAddressOf(T *pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace os2
