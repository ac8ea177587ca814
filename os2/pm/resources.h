// Resources of the program and its DLLs (menus, accelerator tables,
// string tables) as the window system loads them.
#pragma once

#include <cstdint>
#include <vector>

namespace os2::pm {

// The bytes of resource (type, id) of module hmod (0: the program);
// false when there is none.
bool LoadResource(uint32_t hmod, uint32_t type, uint32_t id, std::vector<uint8_t> *data);

// Where resources come from: os2run reads the loaded modules; tests give
// their own.
using ResourceProvider = bool (*)(uint32_t hmod, uint32_t type, uint32_t id, std::vector<uint8_t> *data);
void SetResourceProvider(ResourceProvider provider);

}  // namespace os2::pm
