// The debug blocks appended to executables.
//
// NB04 (LX), offsets from its start S:
// | position    | contents                                                    |
// |-------------|-------------------------------------------------------------|
// | S + 0       | "NB04"                                                      |
// | S + 4       | dword: directory position - S - 4                           |
// | S + 8       | 0x101 modules, 0x102 publics, 0x103 types, 0x104 symbols,   |
// |             | 0x10B line numbers; each kind for every module in order     |
// | directory   | dword count, entries {word type, word module, dword offset, |
// |             | dword size}                                                 |
// | end - 8     | "NB04", dword block size                                    |
//
// FB09 (PE): a 32-byte debug directory entry, then at c = entry + 32 "FB09",
// dword directory position - c, dword 0; 0x120 per module, 0x130 names,
// 0x127 line tables; the directory {word 16, word 12, dword count, two
// dwords 0, 12-byte entries}; "FB09" and dword end - c.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "formats/debug/debug_link.h"

namespace tv::debug {

enum SubsectionType : uint16_t {
  kSstModules = 0x101,
  kSstPublics = 0x102,
  kSstTypes = 0x103,
  kSstSymbols = 0x104,
  kSstLines = 0x10B,
  kSstFb09Module = 0x120,
  kSstFb09Lines = 0x127,
  kSstFb09Names = 0x130,
};

// The NB04 block for an LX file; `filePosition` (where it will stand) must
// be a multiple of 512.
std::vector<uint8_t> WriteNb04Block(const DebugInfo &info, uint32_t filePosition);

// The debug directory entry and FB09 block for a ".debug" section at file
// position `filePosition` and address `rva`.  The entry's type is CodeView
// and its size the FB09 data's size.
std::vector<uint8_t> WriteFb09Block(const DebugInfo &info, uint32_t filePosition, uint32_t rva);

// The callback the PE writer takes.
std::function<std::vector<uint8_t>(uint32_t filePosition, uint32_t rva)> Fb09BlockWriter(
    DebugInfo info);

// Size of the debug directory entry proper (the PE data directory's debug
// size); the block pads it to 32 bytes.
constexpr uint32_t kDebugDirectoryEntrySize = 28;
constexpr uint32_t kFb09EntryAreaSize = 32;
constexpr uint32_t kDebugTypeCodeView = 2;

}  // namespace tv::debug
