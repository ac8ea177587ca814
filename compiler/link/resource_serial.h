// The bound resource files in a unit's link section (its part 2a), one
// byte run per file:
//
//   record head   22  eight counts, u32 data size (at 16), u16 OS/2 entries (at 20)
//   Win32:        root (16), u32 type count, 8-byte root entry per type,
//                 per type its subdirectory (16), 8 bytes and 40 bytes per resource
//   OS/2:         14-byte directory entries
//   data          the data size
//
// The linker keeps each unit's runs (LinkedUnitRecord::resourceFiles) and
// hands them to ResourceBinder::BindStoredResourceFiles.  Reading is
// bounded: a damaged run throws tv::BytesError naming the field.
#pragma once

#include <vector>

#include "link/resources.h"
#include "support/bytes.h"

namespace tv {

void WriteStoredResourceFile(ByteWriter &w, const ResourceFileRecord &file, bool win32);
ResourceFileRecord ReadStoredResourceFile(ByteReader &r, bool win32);

// The module's records as the unit file writer stores them.
std::vector<std::vector<uint8_t>> StoredResourceFiles(const ModuleResources &res, bool win32);

}  // namespace tv
