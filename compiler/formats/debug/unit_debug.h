// The debug part of a unit file: the unit's type records, globals and
// procedures, written after its link section and read back when a program
// is linked from the precompiled unit.
//
// | part       | per record                                                    | end      |
// |------------|---------------------------------------------------------------|----------|
// | types      | dword byte count, the bytes, word record number               | dword 0  |
// | globals    | name (length byte), word type index, byte 0, dword 0          | byte 0   |
// | procedures | label, display name (length bytes; display may be empty),     | byte 0   |
// |            | lines {word line, dword code offset} then word 0xFFFF,        |          |
// |            | locals {name, word type index, byte kind, dword frame offset} |          |
// |            | then byte 0                                                   |          |
// Globals and locals are stored newest first.
#pragma once

#include <functional>
#include <string>

#include "formats/debug/debug_records.h"
#include "support/bytes.h"

namespace tv::debug {

void WriteUnitDebugInfo(ByteWriter &w, const DebugModuleRecords &records);

// Reads the part at the reader's position.  `labelDefined` tells whether the
// unit's link section defines a procedure label (error 256 when not);
// malformed bytes are a DebugFormatError.
DebugModuleRecords ReadUnitDebugInfo(ByteReader &r,
                                     const std::function<bool(const std::string &)> &labelDefined);

}  // namespace tv::debug
