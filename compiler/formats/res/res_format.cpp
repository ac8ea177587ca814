// Sizes and ids of the resource file records.
#include "formats/res/res_format.h"

namespace tv::res {

// Decodes the type id, stored low byte first, and sizes a Win32 directory from its counts: one
// type with two resources takes 16 + 24 + 96 = 136 bytes.
uint32_t Win32TypeEntry::TypeId() const {
  return uint32_t(entry[0] | entry[1] << 8 | entry[2] << 16) | uint32_t(entry[3]) << 24;
}

uint32_t ResourceFileRecord::ResourceCount() const {
  uint32_t n = 0;
  for (const Win32TypeEntry &t : types) n += uint32_t(t.resources.size());
  return n;
}

uint32_t Win32DirectorySize(const ResourceFileRecord &file) {
  return kWin32DirHeaderSize + 24 * uint32_t(file.types.size()) + 48 * file.ResourceCount();
}

}  // namespace tv::res
