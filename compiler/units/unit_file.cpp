// Unit file images: assembly, the atomic write and the checked reader.
#include "units/unit_file.h"

#include <algorithm>
#include <cstdio>

#include "support/hostpath.h"
#include "support/bytes.h"
#include "units/unit_format.h"

namespace tv::unit {

// Assembles a unit file in memory from a header, a used-unit list, three pools, link data and
// symbol information, writes it in one step, and parses it back with checks. The parser mirrors
// the layout of the builder, so a change to one needs the same change in the other. Reading throws
// UnitFormatError for malformed data, while building and writing report through Diagnostics.
// Callers that need only the header and used units can stop before the pools and the checksum.
bool HeadersEqual(const UnitHeaderRecord &a, const UnitHeaderRecord &b) {
  // Names, FileLength and most link fields are not compared; a difference there shows up only as
  // far as it changes Checksum.
  return std::memcmp(a.Magic, b.Magic, sizeof a.Magic) == 0 && a.Zero134 == b.Zero134 &&
         a.UsedCount == b.UsedCount && a.LinkedCount == b.LinkedCount && a.Checksum == b.Checksum &&
         a.LinkPos == b.LinkPos && a.TypePoolSize == b.TypePoolSize && a.NamePoolSize == b.NamePoolSize &&
         a.DeclPoolSize == b.DeclPoolSize && a.Zero178 == b.Zero178 && a.Zero190 == b.Zero190 &&
         a.Zero202 == b.Zero202;
}

namespace {

void CopyName(char (&slot)[64], const std::string &text) {
  // Clearing the whole slot first leaves no stale bytes in the image and guarantees a terminator,
  // since at most 63 characters are copied.
  std::memset(slot, 0, sizeof slot);
  std::memcpy(slot, text.data(), std::min(text.size(), sizeof slot - 1));
}

// The link fields of the header, positions made absolute.
void PlaceLinkSection(UnitHeaderRecord &h, const LinkSection *link, uint32_t start) {
  // Set even when there is no link section, because ParseUnitFile requires LinkPos to be exactly
  // the end of the pools.
  h.LinkPos = start;
  if (!link) return;
  const UnitHeaderRecord &f = link->fields;
  h.LinkedCount = f.LinkedCount;
  // Positions in the section count from its own start. With start 1000, a ComponentPos of 40
  // becomes 1040, while 0 means absent and must stay 0.
  h.ComponentPos = f.ComponentPos ? start + f.ComponentPos : 0;
  h.LinkLength = uint32_t(link->bytes.size());
  h.LinkPoolLength = f.LinkPoolLength;
  h.LabelCount = f.LabelCount;
  h.InitDataOffset = f.InitDataOffset;
  h.InitSymbolCount = f.InitSymbolCount;
  h.InitDataSize = f.InitDataSize;
  h.UninitSymbolCount = f.UninitSymbolCount;
  h.UninitDataSize = f.UninitDataSize;
  h.DllNameCount = f.DllNameCount;
  h.ImportByNameCount = f.ImportByNameCount;
  h.FixupCount = f.FixupCount;
  h.CodeImagePos = f.CodeImagePos ? start + f.CodeImagePos : 0;
  h.HasDebugInfo = f.HasDebugInfo;
  h.DebugInfoOffset = f.DebugInfoOffset;
  h.ResourcesEnd = f.ResourcesEnd;
  h.ThreadVarSize = f.ThreadVarSize;
}

}  // namespace

// Lays the parts out in file order and notes sizes and positions in h on the way; the header bytes
// at the front are overwritten once all of them are known.
std::vector<uint8_t> BuildUnitFileImage(const UnitFileParts &parts, Diagnostics &diag) {
  if (parts.name.empty() || parts.name.size() > kMaxUnitName || parts.mixedName.size() > kMaxUnitName)
    diag.FatalError(kErrCouldNotGenerate, parts.mixedName);
  if (parts.used.size() > kMaxUsedUnits)
    diag.FatalError(kErrCouldNotGenerate, parts.mixedName + " (more than 255 used units)");
  if (!parts.pools) diag.FatalError(kErrInternal256, "WriteUnitFile without interface pools");
  const InterfacePools &pools = *parts.pools;
  UnitHeaderRecord h{};
  std::memcpy(h.Magic, MagicOf(parts.target), 6);
  CopyName(h.Name, parts.name);
  CopyName(h.MixedName, parts.mixedName);
  ByteWriter w;
  w.Raw(&h, kHeaderSize);  // placeholder, completed below
  for (const UsedUnitEntry &u : parts.used) {
    // Cut to 255 characters so that the length fits the byte written before it.
    std::string name = u.name.substr(0, 255);
    w.U8(uint8_t(name.size()));
    w.ZText(name);
    w.Raw(u.header.data(), kHeaderSize);
  }
  // The count is one byte in the header, which is why more than 255 used units are refused above.
  h.UsedCount = uint8_t(parts.used.size());
  w.Raw(pools.names.data(), pools.names.size());
  w.Raw(pools.types.data(), pools.types.size());
  w.Raw(pools.decls.data(), pools.decls.size());
  h.NamePoolSize = uint32_t(pools.names.size());
  h.TypePoolSize = uint32_t(pools.types.size());
  h.DeclPoolSize = uint32_t(pools.decls.size());
  PlaceLinkSection(h, parts.link, w.Position());
  if (parts.link) w.Raw(parts.link->bytes.data(), parts.link->bytes.size());
  h.SymbolInfoPos = w.Position();
  w.Raw(parts.symbolInfo.data(), parts.symbolInfo.size());
  h.FileLength = w.Position();  // a truncated file is recognised at once
  // Checksum is still zero in this copy and is filled in by the second one. ParseUnitFile runs
  // UnitFileChecksum over the finished image, so that function must give the same result with the
  // field filled in.
  std::memcpy(w.Bytes().data(), &h, kHeaderSize);
  h.Checksum = UnitFileChecksum(w.Bytes());  // last: it covers the complete header
  std::memcpy(w.Bytes().data(), &h, kHeaderSize);
  return std::move(w.Bytes());
}

void WriteUnitFileImage(const std::string &path, const std::vector<uint8_t> &image, const std::string &unitName,
                        Diagnostics &diag) {
  std::string dir = hostpath::DirOf(path);
  // A path without a directory part skips this test.
  if (!dir.empty() && !hostpath::FindDirectory(dir)) diag.FatalError(kErrCouldNotGenerate, unitName);
  // An existing file of another spelling is replaced, not doubled.
  std::string target = hostpath::FindFile(path).value_or(path);
  if (!hostpath::WriteFileAtomic(target, image.data(), image.size())) diag.FatalError(kErrFileWrite, unitName);
}

void ReportBadUnitFile(Diagnostics &diag, const std::string &file, const std::string &reason) {
  diag.FatalError(kErrFileRead, std::string(kIllegalUnitFile) + file + " (" + reason + ")");
}

// Returns the header only when all six magic bytes match the target. Otherwise it looks for the
// closest explanation, in order: the other target, another format version, no unit file at all.
UnitHeaderRecord CheckHeaderBytes(const uint8_t *data, size_t size, Target target) {
  if (size < kHeaderSize) throw UnitFormatError("truncated header");
  UnitHeaderRecord h = HeaderFromBytes(data);
  std::string magic(h.Magic, strnlen(h.Magic, 5));
  if (std::memcmp(h.Magic, MagicOf(target), 6) == 0) return h;
  const char *other = MagicOf(target == Target::OS2 ? Target::Win32 : Target::OS2);
  if (std::memcmp(h.Magic, other, 6) == 0)
    throw UnitFormatError(target == Target::OS2 ? "compiled for the Win32 target" : "compiled for the OS/2 target");
  // The first three characters must match the target's magic; the next two are compared as text,
  // so "29" counts as older and "31" as newer.
  if (magic.size() == 5 && magic.compare(0, 3, std::string(MagicOf(target), 3)) == 0)
    throw UnitFormatError(magic.compare(3, 2, "30") < 0 ? "older unit file format" : "newer unit file format");
  throw UnitFormatError("not a unit file");
}

namespace {

std::vector<uint8_t> TakePool(ByteReader &r, uint32_t size, const char *what) {
  // Checked before Take, whose own error would not say which pool is cut short.
  if (size > r.Left()) throw UnitFormatError(std::string("truncated ") + what);
  const uint8_t *p = r.Take(size);
  return std::vector<uint8_t>(p, p + size);
}

void CheckPoolShape(const std::vector<uint8_t> &pool, const char *what) {
  // Five bytes is the smallest pool: the state byte, which must be 0 in a file, and the four-byte
  // end mark.
  if (pool.size() < 5 || pool[0] != 0) throw UnitFormatError(std::string("damaged ") + what);
  uint32_t end;
  std::memcpy(&end, pool.data() + pool.size() - 4, 4);
  if (end != kPoolEnd) throw UnitFormatError(std::string("damaged ") + what);
}

}  // namespace

// Reads at most limit bytes into out. A file shorter than limit is no failure; false means that
// opening, seeking or reading failed.
bool ReadFilePrefix(const std::string &path, size_t limit, std::vector<uint8_t> &out) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // As much as the file holds, never the whole limit up front.
  long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  bool failed = size < 0 || std::fseek(file, 0, SEEK_SET) != 0;
  size_t want = failed ? 0 : std::min(limit, size_t(size));
  out.resize(want);
  size_t n = want ? std::fread(out.data(), 1, want, file) : 0;
  failed = failed || std::ferror(file) != 0;
  std::fclose(file);
  // Fewer bytes than asked for may have arrived, so out shrinks to what was really read.
  out.resize(n);
  return !failed;
}

namespace {

size_t ReadUsedList(ByteReader &r, ParsedUnitFile &f) {
  for (int i = 0; i < f.header.UsedCount; ++i) {
    UsedUnitEntry u;
    size_t length = r.U8();
    u.name = r.ZText(255);
    // The name is stored with both a length byte and a terminator; the two must agree, which also
    // catches a zero inside the name.
    if (u.name.size() != length || u.name.empty()) throw UnitFormatError("damaged used-unit list");
    r.Copy(u.header.data(), kHeaderSize);
    f.used.push_back(std::move(u));
  }
  return r.Position();
}

}  // namespace

// Needs only the beginning of the file, so it can run on a prefix that covers the used-unit list.
// File length and checksum are not looked at here.
ParsedUnitFile ParseUnitHeaderAndUses(const uint8_t *data, size_t size, Target target) {
  ParsedUnitFile f;
  f.header = CheckHeaderBytes(data, size, target);
  std::memcpy(f.headerBytes.data(), data, kHeaderSize);
  const UnitHeaderRecord &h = f.header;
  // The name must be non-empty and end within its 64 bytes, so that later reads of it as a C
  // string stay inside the field.
  if (h.Name[0] == 0 || !std::memchr(h.Name, 0, sizeof h.Name)) throw UnitFormatError("damaged header");
  ByteReader r(data, size, kHeaderSize, size, "unit file");
  ReadUsedList(r, f);
  return f;
}

ParsedUnitFile ParseUnitFile(const std::vector<uint8_t> &image, Target target) {
  ParsedUnitFile f = ParseUnitHeaderAndUses(image.data(), image.size(), target);
  const UnitHeaderRecord &h = f.header;
  // A FileLength of 0 skips this comparison; any other value must equal the image size.
  if (h.FileLength != 0 && h.FileLength != image.size())
    throw UnitFormatError(h.FileLength > image.size() ? "truncated file" : "damaged file length");
  if (UnitFileChecksum(image) != h.Checksum) throw UnitFormatError("checksum mismatch");
  ByteReader r(image.data(), image.size(), kHeaderSize, image.size(), "unit file");
  // Skips the entries already parsed. The 2 stands for the length byte and the terminator, so a
  // six-letter name takes 8 bytes plus the header.
  for (const UsedUnitEntry &u : f.used) r.Seek(r.Position() + 2 + u.name.size() + kHeaderSize);
  f.pools.names = TakePool(r, h.NamePoolSize, "name pool");
  f.pools.types = TakePool(r, h.TypePoolSize, "type pool");
  f.pools.decls = TakePool(r, h.DeclPoolSize, "declaration pool");
  // Zero bytes at both ends make offset 0 an empty name and stop a scan from any offset inside the
  // pool before its end.
  if (f.pools.names.empty() || f.pools.names[0] != 0 || f.pools.names.back() != 0)
    throw UnitFormatError("damaged name pool");
  CheckPoolShape(f.pools.types, "type pool");
  CheckPoolShape(f.pools.decls, "declaration pool");
  // The sums are made in 64 bits: a LinkPos of 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in
  // 32 bits and pass. Symbol information may start after the end of the link section but not
  // inside it.
  if (h.LinkPos != r.Position() || uint64_t(h.LinkPos) + h.LinkLength > image.size() ||
      h.SymbolInfoPos < h.LinkPos + uint64_t(h.LinkLength) || h.SymbolInfoPos > image.size())
    throw UnitFormatError("damaged section positions");
  return f;
}

}  // namespace tv::unit
