// Bitmap bits in the formats programs hand over: the scan lines of a
// BITMAPINFO2 (or the 12-byte BITMAPINFO) in 1, 4, 8, 16, 24 or 32 bits per
// pel, bottom line first, each padded to 4 bytes, with the colour table
// that follows the header for up to 8 bits.  16-bit pels are 5-6-5 (red
// high), 24-bit pels blue, green, red, 32-bit pels blue, green, red, 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/gpi_surface.h"

namespace os2::gpi {

struct BitmapFormat {
  uint32_t cbFix = 0;     // 12 for the old header, 16..64 for the new one
  int32_t cx = 0, cy = 0;
  int32_t planes = 1, bitCount = 0;
  std::vector<uint32_t> table;  // RGB entries (bit counts up to 8)

  size_t Stride() const { return size_t((bitCount * cx + 31) / 32) * 4 * planes; }
  size_t TableEntries() const;
  size_t TableEntrySize() const { return cbFix == 12 ? 3 : 4; }
};

// Reads a header (and, when `table` is true, the colour table behind it)
// from guest memory; false with PMERR_INV_INFO_TABLE semantics for a bad
// or unreadable one.  `needSize` requires cx and cy (GpiCreateBitmap).
bool ReadFormat(const void *header, bool table, bool needSize, BitmapFormat &out);
// The same from host memory of `avail` bytes.
bool ParseFormat(const uint8_t *header, size_t avail, bool table, bool needSize, BitmapFormat &out);
// Writes the header fields a query returns (cx, cy, planes, bit count in
// the caller's cbFix) and the colour table.
bool WriteFormat(void *header, const BitmapFormat &f);

// A bitmap file (or the first bitmap of a "BA" array): its format (with
// its colour table) and where its bits start; false with a reason.
bool ParseBitmapFile(const uint8_t *data, size_t size, BitmapFormat &f, size_t &bitsOffset, std::string &why);

// The default colour table of a bit count (1: black and white; 4: the 16
// standard colours; 8: the 16 followed by a colour cube and greys).
std::vector<uint32_t> DefaultTable(int32_t bitCount);

// Scan lines in the format into the surface rows first..first+count-1.
void DecodeRows(const BitmapFormat &f, const uint8_t *bits, int32_t first, int32_t count, Surface &s);
// Surface rows into scan lines of the format; colours missing from the
// table take the nearest entry.
void EncodeRows(const Surface &s, int32_t first, int32_t count, const BitmapFormat &f, uint8_t *bits);

}  // namespace os2::gpi
