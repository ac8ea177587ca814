/*
 * Finds the debug block in a file image and reports its kind, offset and size. FindDebugBlock
 * tries a raw block first, then the LX or PE header that an MZ header points to, and last the
 * trailer. Once an LX or PE signature matches, that path's answer is final, even when it is None.
 * Reads past the data end as DebugFormatError, like the other failures here.
 */
#include "formats/debug/debug_locate.h"

#include <cstring>

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "support/bytes.h"

namespace tv::debug {

namespace {

bool SignatureAt(const uint8_t *data, size_t size, uint64_t at, const char *sig) {
  // Testing at <= size first keeps size - at from wrapping, so a position past the end is simply
  // no match.
  return at <= size && size - at >= 4 && std::memcmp(data + at, sig, 4) == 0;
}

DebugBlockKind KindAt(const uint8_t *data, size_t size, uint64_t at) {
  if (SignatureAt(data, size, at, "NB04")) return DebugBlockKind::Nb04;
  if (SignatureAt(data, size, at, "FB09")) return DebugBlockKind::Fb09;
  return DebugBlockKind::None;
}

[[noreturn]] void Fail(const std::string &text) { throw DebugFormatError(text); }

DebugBlockPlace FromLx(const uint8_t *data, size_t size, uint64_t header) {
  ByteReader r(data, size, "LX header");
  r.Seek(header + 0x98);
  uint32_t offset = r.U32(), length = r.U32();
  // Both fields zero means no debug info; if one alone is zero, the checks below still apply.
  if (offset == 0 && length == 0) return {};
  // The sum is taken in 64 bits, since two large 32-bit fields could wrap and pass.
  if (uint64_t(offset) + length > size)
    Fail("LX header: debug info at " + std::to_string(offset) + " + " + std::to_string(length) +
         " lies beyond the file end " + std::to_string(size));
  if (KindAt(data, size, offset) != DebugBlockKind::Nb04)
    Fail("LX header: debug info offset " + std::to_string(offset) + " does not point at \"NB04\"");
  return {DebugBlockKind::Nb04, offset, length, "LX header debug info"};
}

struct PeSection {
  uint32_t virtualSize, rva, rawSize, rawOffset;
};

// The file offset of `rva`, found through the section table.
uint64_t PeFileOffset(ByteReader &r, uint32_t sections, uint64_t table, uint32_t rva) {
  for (uint32_t i = 0; i < sections; ++i) {
    r.Seek(table + uint64_t(i) * 40 + 8);
    // Braces evaluate from left to right, so the four reads fill the fields in file order. The 8
    // bytes skipped above are the section's name.
    PeSection s{r.U32(), r.U32(), r.U32(), r.U32()};
    // The larger size counts, so an address is found whether it lies in the section's memory or in
    // its file padding.
    uint32_t span = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
    if (rva >= s.rva && rva - s.rva < span) return uint64_t(s.rawOffset) + (rva - s.rva);
  }
  Fail("PE debug directory: address " + std::to_string(rva) + " lies in no section");
}

// Each entry of the debug directory (28 bytes) names its data by file
// position; the first whose data is an FB09 block is taken.
DebugBlockPlace FromPe(const uint8_t *data, size_t size, uint64_t header) {
  ByteReader r(data, size, "PE header");
  r.Seek(header + 6);
  uint16_t sections = r.U16();
  r.Seek(header + 20);
  uint16_t optionalSize = r.U16();
  // Data directory 6 is the debug directory. The optional header must hold the 96 fixed bytes and
  // seven 8-byte directories, 152 in all, to contain it.
  if (optionalSize < 96 + 7 * 8) return {};
  r.Seek(header + 24 + 96 + 6 * 8);
  uint32_t rva = r.U32(), bytes = r.U32();
  if (rva == 0) return {};
  uint64_t at = PeFileOffset(r, sections, header + 24 + optionalSize, rva);
  // A size below 28 would give no entries; one is read all the same.
  uint32_t entries = bytes / kDebugDirectoryEntrySize ? bytes / kDebugDirectoryEntrySize : 1;
  for (uint32_t i = 0; i < entries; ++i) {
    // Offset 16 holds the data size, followed by the data's address, which is skipped, and its
    // file position.
    r.Seek(at + uint64_t(i) * kDebugDirectoryEntrySize + 16);
    uint32_t dataSize = r.U32();
    r.Skip(4);
    uint32_t position = r.U32();
    if (KindAt(data, size, position) == DebugBlockKind::Fb09) {
      if (uint64_t(position) + dataSize > size) Fail("PE debug directory: FB09 data runs past the file end");
      return {DebugBlockKind::Fb09, position, dataSize, "PE debug directory"};
    }
  }
  Fail("PE debug directory: no entry points at an FB09 block");
}

// "NB04" or "FB09" and the block size as the file's last eight bytes.
DebugBlockPlace FromTrailer(const uint8_t *data, size_t size) {
  if (size < 8) return {};
  DebugBlockKind kind = KindAt(data, size, size - 8);
  if (kind == DebugBlockKind::None) return {};
  ByteReader r(data, size, "debug trailer");
  r.Seek(size - 4);
  uint32_t length = r.U32();
  // The size counts back from the file's end and includes the 8 trailer bytes: 300 in a file of
  // 1000 bytes puts the block at 700.
  if (length > size || length < 8) Fail("debug trailer: block size " + std::to_string(length) + " does not fit the file");
  return {kind, size - length, length, "trailer"};
}

}  // namespace

DebugBlockPlace FindDebugBlock(const uint8_t *data, size_t size) {
  try {
    if (DebugBlockKind kind = KindAt(data, size, 0); kind != DebugBlockKind::None)
      return {kind, 0, size, "raw block"};
    // With 0x40 bytes present, the header position at 0x3C can be read in full.
    if (size >= 0x40 && data[0] == 'M' && data[1] == 'Z') {
      ByteReader r(data, size, "MZ header");
      r.Seek(0x3C);
      uint64_t header = r.U32();
      if (SignatureAt(data, size, header, "LX\0\0")) return FromLx(data, size, header);
      if (SignatureAt(data, size, header, "PE\0\0")) return FromPe(data, size, header);
    }
    return FromTrailer(data, size);
  } catch (const BytesError &e) {
    throw DebugFormatError(e.what());
  }
}

}  // namespace tv::debug
