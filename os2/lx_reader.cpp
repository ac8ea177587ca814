// Checks every LX table against the file before the loader trusts it.
#include "lx_reader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "arena.h"
#include "checked_reader.h"

namespace os2 {
namespace {

using namespace tv::lx;

// Parses an LX file from raw bytes into an LxModule and checks each table against the file size as
// it goes. ReadLxModule runs the Reader steps in a fixed order: the header supplies the offsets
// and counts, and the objects must be known before the entries that name them. Each step appends
// to the shared module and returns false with a message at the first bad field. The name tables
// come last, and their order decides which ordinal a repeated name keeps.
constexpr uint32_t kMaxObjectCount = 255;

// Returns false so that a check can report and leave in one statement. error must not be null, and
// text beyond 255 characters is cut off.
bool Fail(std::string *error, const char *format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *error = text;
  return false;
}

// Holds a reference to the caller's module, so the tables read before a failure stay in it. A
// false result means the module must not be used.
struct Reader {
  LxModule &m;
  std::string *error;
  uint32_t size() const { return static_cast<uint32_t>(m.file.size()); }

  // Absolute file offset of a header-relative table; checks it lies in the file.
  bool TableOffset(uint32_t rel, const char *field, uint32_t fieldOffset, uint32_t *abs) {
    // The sum is made in 64 bits so that a huge rel cannot wrap round to a small offset that would
    // pass. With lxOffset 0x80 and rel 0xC4 the table starts at 0x144. An offset equal to the file
    // size is refused as well.
    uint64_t a = uint64_t(m.lxOffset) + rel;
    if (a >= size())
      return Fail(error, "LX header field %s (0x%02X): table offset 0x%X lies beyond the end of the file",
                  field, fieldOffset, rel);
    *abs = static_cast<uint32_t>(a);
    return true;
  }

  bool Header();
  bool Objects();
  bool Pages();
  bool NameTable(uint32_t abs, uint32_t limit, const char *field, bool resident);
  bool Entries();
  bool Imports();
  bool Fixups();
};

bool Reader::Header() {
  const auto &f = m.file;
  if (size() >= 2 && f[0] == 'M' && f[1] == 'Z') {
    if (size() < 0x40) return Fail(error, "file is truncated: the MZ header needs 64 bytes, the file has %u", size());
    // The four bytes are joined in little-endian order: 80 00 00 00 gives 0x80. The top byte is
    // widened to unsigned first, so shifting it by 24 cannot run into the sign bit of an int.
    m.lxOffset = f[0x3C] | f[0x3D] << 8 | f[0x3E] << 16 | uint32_t(f[0x3F]) << 24;
    if (m.lxOffset == 0 || m.lxOffset >= size())
      return Fail(error, "MZ header field e_lfanew (0x3C): LX header offset 0x%X lies outside the file", m.lxOffset);
  } else {
    // Without an MZ stub the LX header must be the first thing in the file.
    m.lxOffset = 0;
  }
  // The subtraction cannot wrap: lxOffset is either 0 or already known to be below the file size.
  if (size() - m.lxOffset < 2 || f[m.lxOffset] != 'L' || f[m.lxOffset + 1] != 'X')
    return Fail(error, "not an LX module: no \"LX\" signature at file offset 0x%X", m.lxOffset);
  if (size() - m.lxOffset < sizeof(LxHeader))
    return Fail(error, "file is truncated: the LX header at 0x%X needs %u bytes", m.lxOffset, unsigned(sizeof(LxHeader)));
  // Copying the bytes avoids reading the header through a pointer that may be misaligned, since
  // lxOffset can be any number.
  memcpy(&m.header, f.data() + m.lxOffset, sizeof(LxHeader));
  const LxHeader &h = m.header;
  if (h.byteOrder != 0 || h.wordOrder != 0)
    return Fail(error, "LX header field byte/word order (0x02): only little-endian modules are supported");
  if (h.cpuType < 2 || h.cpuType > 4)
    return Fail(error, "LX header field CPU type (0x08): %u is not a 32-bit x86 processor", h.cpuType);
  if (h.osType != 1 && h.osType != 0)
    return Fail(error, "LX header field OS type (0x0A): %u is not OS/2", h.osType);
  // The page arithmetic below works in units of kPageSize, so a module with another page size
  // would be cut up wrongly.
  if (h.pageSize != kPageSize)
    return Fail(error, "LX header field page size (0x28): %u, expected 4096", h.pageSize);
  // With a shift of at most 15, a 32-bit page offset grows to at most 47 bits and fits the 64-bit
  // sum in Pages().
  if (h.pageOffsetShift > 15)
    return Fail(error, "LX header field page offset shift (0x2C): %u is too large", h.pageOffsetShift);
  uint32_t type = h.moduleFlags & kModTypeMask;
  if (type != 0 && type != kModLibrary)
    return Fail(error, "LX header field module flags (0x10): 0x%X is a device driver, not a program or library",
                h.moduleFlags);
  // The cap also keeps the table size small: 255 objects of 24 bytes are 6120 bytes, so the
  // product in Objects() cannot overflow.
  if (h.objectCount == 0 || h.objectCount > kMaxObjectCount)
    return Fail(error, "LX header field object count (0x44): %u objects (1 to %u supported)", h.objectCount,
                kMaxObjectCount);
  // More pages than the arena can hold could not be mapped. The limit also keeps the byte counts
  // in Pages() and Fixups() within 32 bits.
  if (h.pageCount > (kArenaLimit - kArenaBase) / kPageSize)
    return Fail(error, "LX header field page count (0x14): %u pages is too many", h.pageCount);
  return true;
}

bool Reader::Objects() {
  const LxHeader &h = m.header;
  uint32_t abs = 0;
  if (!TableOffset(h.objectTable, "object table", 0x40, &abs)) return false;
  CheckedReader c{m.file, abs, size()};
  if (!c.Has(h.objectCount * 24))
    return Fail(error, "LX header field object table (0x40): %u objects run past the end of the file", h.objectCount);
  for (uint32_t i = 0; i < h.objectCount; ++i) {
    LxObject o;
    o.virtualSize = c.U32();
    o.base = c.U32();
    o.flags = c.U32();
    o.firstPage = c.U32();
    o.pageCount = c.U32();
    // Reads past the last field of the 24-byte entry, which is not kept, so that the next object
    // starts at the right place.
    c.U32();
    if (o.virtualSize > kArenaLimit - kArenaBase)
      return Fail(error, "object %u: field virtual size 0x%X is too large", i + 1, o.virtualSize);
    // The virtual size is rounded up to whole pages before the comparison. For 0x1800 bytes the
    // limit is 0x2000, so two pages pass and three (0x3000) fail. Fewer pages than the size needs
    // are accepted.
    if (uint64_t(o.pageCount) * kPageSize > (uint64_t(o.virtualSize) + kPageSize - 1) / kPageSize * kPageSize)
      return Fail(error, "object %u: field page count %u exceeds its virtual size 0x%X", i + 1, o.pageCount,
                  o.virtualSize);
    // Page numbers start at 1, so the last page is firstPage + pageCount - 1: first page 3 with 2
    // pages ends at page 4 and needs a module of at least 4. An object without pages may hold any
    // first page.
    if (o.pageCount && (o.firstPage == 0 || uint64_t(o.firstPage) + o.pageCount - 1 > h.pageCount))
      return Fail(error, "object %u: field first page %u (with %u pages) lies outside the %u pages of the module",
                  i + 1, o.firstPage, o.pageCount, h.pageCount);
    if (o.base % kPageSize)
      return Fail(error, "object %u: field base address 0x%X is not page aligned", i + 1, o.base);
    m.objects.push_back(o);
  }
  if (h.eipObject > h.objectCount)
    return Fail(error, "LX header field EIP object (0x18): object %u does not exist", h.eipObject);
  if (h.espObject > h.objectCount)
    return Fail(error, "LX header field ESP object (0x20): object %u does not exist", h.espObject);
  // Object number 0 means that no entry point is given, so the offset is then not checked. The
  // checks above guarantee that the index is valid.
  if (h.eipObject && h.eip >= m.objects[h.eipObject - 1].virtualSize)
    return Fail(error, "LX header field EIP (0x1C): offset 0x%X lies outside object %u", h.eip, h.eipObject);
  // ESP may equal the object's size, unlike EIP: the stack grows downwards, so the first push
  // writes below that address.
  if (h.espObject && h.esp > m.objects[h.espObject - 1].virtualSize)
    return Fail(error, "LX header field ESP (0x24): offset 0x%X lies outside object %u", h.esp, h.espObject);
  return true;
}

bool Reader::Pages() {
  const LxHeader &h = m.header;
  if (h.pageCount == 0) return true;
  uint32_t abs = 0;
  if (!TableOffset(h.objectPageTable, "object page table", 0x48, &abs)) return false;
  CheckedReader c{m.file, abs, size()};
  if (!c.Has(h.pageCount * 8))
    return Fail(error, "LX header field object page table (0x48): %u pages run past the end of the file", h.pageCount);
  for (uint32_t i = 0; i < h.pageCount; ++i) {
    uint32_t offset = c.U32();
    LxPage p;
    p.size = c.U16();
    p.flags = c.U16();
    // Iterated pages have their own data area, but when the header gives no offset for it they are
    // looked up in the ordinary one.
    uint32_t base = p.flags == kPageIterated && h.iteratedPages ? h.iteratedPages : h.dataPages;
    // The table holds offsets in units of 1 << pageOffsetShift. With base 0x1000, offset 3 and
    // shift 9 the data starts at 0x1000 + 0x600 = 0x1600.
    uint64_t at = uint64_t(base) + (uint64_t(offset) << h.pageOffsetShift);
    if (p.flags > kPageCompressed)
      return Fail(error, "page %u: field flags %u is not a known page type", i + 1, p.flags);
    if (p.flags == kPageCompressed)
      return Fail(error, "page %u: compressed pages are not supported", i + 1);
    // Zero-filled and invalid pages take no bytes from the file, so their size field is not held
    // to the page size.
    if (p.size > kPageSize && p.flags != kPageZeroFilled && p.flags != kPageInvalid)
      return Fail(error, "page %u: field data size %u exceeds the page size", i + 1, p.size);
    bool stored = p.flags == kPagePlain || p.flags == kPageIterated || p.flags == kPageRange;
    if (stored && p.size && at + p.size > size())
      return Fail(error, "page %u: data at file offset 0x%llX (%u bytes) runs past the end of the file (file is truncated)",
                  i + 1, static_cast<unsigned long long>(at), p.size);
    // Offset 0 marks a page with no stored data, so look at flags before using fileOffset.
    p.fileOffset = stored ? static_cast<uint32_t>(at) : 0;
    m.pages.push_back(p);
  }
  return true;
}

// Reads names up to a zero length byte; limit is the absolute offset where the table must end.
// With resident set, the first name becomes the module name and its ordinal is dropped.
bool Reader::NameTable(uint32_t abs, uint32_t limit, const char *field, bool resident) {
  CheckedReader c{m.file, abs, limit};
  bool first = true;
  while (true) {
    uint8_t length = c.U8();
    if (!c.ok) return Fail(error, "%s: runs past the end of the file without its terminating zero", field);
    if (length == 0) return true;
    // The low seven bits are the length, so a length byte of 0x85 reads 5 characters.
    std::string name = c.Text(length & 0x7F);
    uint16_t ordinal = c.U16();
    if (!c.ok) return Fail(error, "%s: entry \"%s\" runs past the end of the file", field, name.c_str());
    if (first && resident)
      m.moduleName = name;
    else if (!name.empty())
      m.exportNames.emplace(name, ordinal);
    first = false;
  }
}

bool Reader::Entries() {
  uint32_t abs = 0;
  if (m.header.entryTable == 0) return true;
  if (!TableOffset(m.header.entryTable, "entry table", 0x5C, &abs)) return false;
  CheckedReader c{m.file, abs, size()};
  // Ordinals are not stored in the file but counted from 1 across the bundles. An unused bundle of
  // 3 followed by a bundle of 2 therefore defines ordinals 4 and 5.
  uint32_t ordinal = 1;
  while (true) {
    uint8_t count = c.U8();
    if (!c.ok) return Fail(error, "entry table: runs past the end of the file without its terminating zero");
    if (count == 0) return true;
    uint8_t type = c.U8();
    // An unused bundle consists of its count and type alone, so no object number or entries may be
    // read for it.
    if (type == kBundleUnused) {
      ordinal += count;
      continue;
    }
    if (type > kBundleForwarder)
      return Fail(error, "entry table: bundle for ordinal %u has unknown type %u", ordinal, type);
    // The field is present for forwarders too and has to be read, though its value is not used for
    // them.
    uint16_t object = c.U16();
    if (type != kBundleForwarder && (object == 0 || object > m.objects.size()))
      return Fail(error, "entry table: bundle for ordinal %u names object %u, which does not exist", ordinal, object);
    for (uint32_t i = 0; i < count; ++i, ++ordinal) {
      LxEntry e;
      e.kind = static_cast<EntryKind>(type);
      e.flags = c.U8();
      if (type == kBundle16) {
        e.object = object;
        e.offset = c.U16();
      } else if (type == kBundleGate286) {
        e.object = object;
        e.offset = c.U16();
        // A gate entry carries one more word, which is skipped to keep the following entry aligned
        // with the data.
        c.U16();
      } else if (type == kBundle32) {
        e.object = object;
        e.offset = c.U32();
      } else {
        e.forwardModule = c.U16();
        e.offset = c.U32();
        // With bit 0 set, offset is an ordinal in the other module; otherwise it is an offset into
        // the import procedure names.
        e.forwardByOrdinal = e.flags & 1;
      }
      if (!c.ok) return Fail(error, "entry table: entry for ordinal %u runs past the end of the file", ordinal);
      if (ordinal > 0xFFFF) return Fail(error, "entry table: ordinal %u is above 65535", ordinal);
      m.entries[ordinal] = e;
    }
  }
}

bool Reader::Imports() {
  const LxHeader &h = m.header;
  if (h.importModuleCount > 0xFFFF)
    return Fail(error, "LX header field import module count (0x74): %u is too large", h.importModuleCount);
  if (h.importModuleCount) {
    uint32_t abs = 0;
    if (!TableOffset(h.importModuleTable, "import module table", 0x70, &abs)) return false;
    CheckedReader c{m.file, abs, size()};
    for (uint32_t i = 0; i < h.importModuleCount; ++i) {
      uint8_t length = c.U8();
      std::string name = c.Text(length);
      if (!c.ok) return Fail(error, "import module table: module %u runs past the end of the file", i + 1);
      if (name.empty()) return Fail(error, "import module table: module %u has an empty name", i + 1);
      m.importModules.push_back(name);
    }
  }
  if (h.importProcTable) {
    uint32_t abs = 0;
    if (!TableOffset(h.importProcTable, "import procedure table", 0x78, &abs)) return false;
    m.importProcTable = abs;
    // The end of the file serves as the bound for names here; ImportProcName checks each lookup
    // against it.
    m.importProcEnd = size();
  }
  return true;
}

bool Reader::Fixups() {
  const LxHeader &h = m.header;
  if (h.pageCount == 0 || h.fixupPageTable == 0) return true;
  uint32_t abs = 0, records = 0;
  if (!TableOffset(h.fixupPageTable, "fixup page table", 0x68, &abs)) return false;
  CheckedReader c{m.file, abs, size()};
  // One entry more than there are pages: the records of page i + 1 run from entry i to entry i +
  // 1. Entries 0, 0x10, 0x10, 0x24 give the second page no records.
  if (!c.Has((h.pageCount + 1) * 4))
    return Fail(error, "LX header field fixup page table (0x68): %u entries run past the end of the file",
                h.pageCount + 1);
  for (uint32_t i = 0; i <= h.pageCount; ++i) m.fixupPageTable.push_back(c.U32());
  // TableOffset refuses an offset equal to the file size, which is still valid when there are no
  // records. On the false return its message is already in error.
  if (!TableOffset(h.fixupRecordTable, "fixup record table", 0x6C, &records)) {
    // An empty record table may sit exactly at the end of the file.
    if (m.fixupPageTable.back() != 0 || m.lxOffset + uint64_t(h.fixupRecordTable) != size()) return false;
    records = size();
  }
  m.fixupRecords = records;
  for (uint32_t i = 0; i < h.pageCount; ++i) {
    // With ascending entries no page has a negative record length, and the last entry is the
    // largest, so the one check after the loop covers them all.
    if (m.fixupPageTable[i] > m.fixupPageTable[i + 1])
      return Fail(error, "fixup page table: entry %u (0x%X) is below entry %u (0x%X)", i + 2,
                  m.fixupPageTable[i + 1], i + 1, m.fixupPageTable[i]);
  }
  if (uint64_t(records) + m.fixupPageTable.back() > size())
    return Fail(error, "fixup page table: records end at 0x%X, past the end of the file (file is truncated)",
                m.fixupPageTable.back());
  return true;
}

}  // namespace

bool LxModule::ImportProcName(uint32_t offset, std::string *name) const {
  // Sums are made in 64 bits to avoid wrapping. With the table at 0x400 and offset 5, a length
  // byte of 4 at 0x405 puts the name at 0x406 to 0x409, so importProcEnd must be at least 0x40A.
  if (!importProcTable || uint64_t(importProcTable) + offset >= importProcEnd) return false;
  uint32_t at = importProcTable + offset;
  uint8_t length = file[at];
  if (uint64_t(at) + 1 + length > importProcEnd) return false;
  name->assign(reinterpret_cast<const char *>(file.data() + at + 1), length);
  return true;
}

// A quick test on two bytes. A plain DOS program passes it too and is turned down later by
// Header().
bool LooksLikeLx(const std::vector<uint8_t> &file) {
  return file.size() >= 2 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'L' && file[1] == 'X'));
}

bool ReadLxModule(std::vector<uint8_t> file, LxModule *module, std::string *error) {
  *module = LxModule{};
  // The bytes must be in the module before the Reader starts, because its methods read m.file.
  module->file = std::move(file);
  Reader r{*module, error};
  if (!r.Header() || !r.Objects() || !r.Pages() || !r.Entries() || !r.Imports() || !r.Fixups()) return false;
  uint32_t abs = 0;
  if (module->header.residentNameTable) {
    if (!r.TableOffset(module->header.residentNameTable, "resident name table", 0x58, &abs)) return false;
    if (!r.NameTable(abs, r.size(), "resident name table", true)) return false;
  }
  const LxHeader &h = module->header;
  // This offset counts from the start of the file, not from the LX header, so it does not go
  // through TableOffset.
  if (h.nonResidentNameTable && h.nonResidentNameTable < r.size()) {
    uint32_t limit = r.size();
    // A given length narrows the limit: a table at 0x2000 with length 0x100 must end by 0x2100.
    // With length 0, or one reaching past the file, the end of the file is the limit.
    if (h.nonResidentNameLength && uint64_t(h.nonResidentNameTable) + h.nonResidentNameLength < limit)
      limit = h.nonResidentNameTable + h.nonResidentNameLength;
    if (!r.NameTable(h.nonResidentNameTable, limit, "non-resident name table", false)) return false;
  } else if (h.nonResidentNameTable) {
    return Fail(error, "LX header field non-resident name table (0x88): offset 0x%X lies beyond the end of the file",
                h.nonResidentNameTable);
  }
  return true;
}

}  // namespace os2
