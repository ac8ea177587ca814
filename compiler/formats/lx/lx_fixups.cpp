// The fixup section: fixup page table, fixup records, import module names
// and import procedure names.
#include <string>
#include <vector>

#include "formats/lx/lx_format.h"
#include "formats/lx/lx_tables.h"

namespace tv::lx {

namespace {

constexpr size_t kMaxSourcesPerRecord = 255;  // the count byte of a source list
// Bound on the running offset in ImportNameOffset. It lies below 65536, so the narrowing to 16
// bits there loses nothing.
constexpr uint32_t kLastImportNameOffset = 65530;

// Global 1-based page of one fixup field, after checking that the field
// lies in a stored page of its object and does not reach the page's end.
uint32_t SourcePage(const LxFixup &f, uint32_t offset, const LxLayout &layout) {
  // Resource objects, numbered from 3, cannot hold fixups. The test also keeps a number of 0 away
  // from Object(), which indexes with number - 1.
  if (f.sourceObject != 1 && f.sourceObject != 2)
    FailInternal("Fixup in object " + std::to_string(f.sourceObject));
  const LxObjectPlan &object = layout.Object(f.sourceObject);
  uint32_t page = offset / kPageSize;
  // The page count covers stored bytes only, so a field beyond the last stored page, in
  // uninitialised data or stack, is refused. The sum is 64-bit because an offset near 0xFFFFFFFF
  // would otherwise wrap to a small value. With 0x5003 code bytes, offset 0x5000 fails because
  // 0x5004 exceeds the size.
  if (page >= object.pageCount || uint64_t(offset) + 4 > object.virtualSize)
    FailInternal("Fixup outside its object at offset " + std::to_string(offset));
  // Offset 4089 within the page is the last one accepted.
  if (offset % kPageSize >= kLastFixupPageOffset)
    FailInternal("Fixup at 4K page end at offset " + std::to_string(offset));
  return object.firstPage + page;
}

// A record keeps its field offsets modulo 4096 and takes its page from the slot it is filed under,
// so a source in another page would patch the wrong place.
uint32_t CheckedFixupPage(const LxFixup &f, const LxLayout &layout) {
  uint32_t page = SourcePage(f, f.sourceOffset, layout);
  for (uint32_t extra : f.extraSources)
    if (SourcePage(f, extra, layout) != page)
      FailInternal("Fixup sources in different pages at offset " + std::to_string(extra));
  return page;
}

// Fixup indices grouped by page (1-based), list order kept within a page.
std::vector<std::vector<uint32_t>> FixupsByPage(const LxImage &image, const LxLayout &layout) {
  // Slot 0 stays empty so that 1-based page numbers index directly.
  std::vector<std::vector<uint32_t>> pages(layout.pageCount + 1);
  for (uint32_t i = 0; i < image.fixups.size(); ++i)
    pages[CheckedFixupPage(image.fixups[i], layout)].push_back(i);
  return pages;
}

// The two accepted values, 7 and 8, fit in the low nibble, which leaves the kSrcList bit free for
// WriteRecord to add.
uint8_t SourceTypeByte(const LxFixup &f) {
  if (f.sourceType != LxSourceType::kOffset32 && f.sourceType != LxSourceType::kSelfRelative32)
    FailInternal("Illegal fixup type", kLxAsmIllegalFixup);
  return uint8_t(f.sourceType);
}

// Decides both the flag in TargetFlags and the index width in WriteImportTarget. The two must
// agree, or the rest of the record is read at the wrong positions.
bool WideModule(const LxFixup &f) { return f.importModule > 255; }

uint8_t TargetFlags(const LxFixup &f) {
  switch (f.targetKind) {
    case LxTargetKind::kInternal: return kTgtInternal | kTgtOffset32;
    // Module 5 gives 0x01 here, module 300 gives 0x41.
    case LxTargetKind::kImportOrdinal: return kTgtImportOrdinal | (WideModule(f) ? kTgtObject16 : 0);
    case LxTargetKind::kImportName: return kTgtImportName | (WideModule(f) ? kTgtObject16 : 0);
  }
  // Reached only when the kind holds a value outside the enumeration.
  FailInternal("Illegal fixup type", kLxAsmIllegalFixup);
}

void WriteInternalTarget(ByteWriter &out, const LxFixup &f, const LxLayout &layout) {
  if (f.targetObject != 1 && f.targetObject != 2)
    FailInternal("Fixup target object " + std::to_string(f.targetObject));
  // The limit is the virtual size, so uninitialised data and stack are valid targets, and so is
  // the address just past the object.
  if (f.targetOffset > layout.Object(f.targetObject).virtualSize)
    FailInternal("Fixup target outside its object: " + std::to_string(f.targetOffset));
  out.U8(f.targetObject);
  out.U32(f.targetOffset);
}

void WriteImportTarget(ByteWriter &out, const LxFixup &f, const LxImage &image) {
  if (f.importModule == 0 || f.importModule > image.importModules.size())
    FailInternal("Fixup import module " + std::to_string(f.importModule));
  if (WideModule(f))
    out.U16(f.importModule);
  else
    out.U8(uint8_t(f.importModule));
  if (f.targetKind == LxTargetKind::kImportName) {
    out.U16(ImportNameOffset(image, f.ordinalOrKey));
  } else {
    // Ordinals are always written as 16 bits, whatever their value, so TargetFlags never sets
    // kTgtOrdinal8.
    if (f.ordinalOrKey == 0 || f.ordinalOrKey >= 0xFFFF)
      FailInternal("Illegal import ordinal " + std::to_string(f.ordinalOrKey));
    out.U16(uint16_t(f.ordinalOrKey));
  }
}

void WriteTarget(ByteWriter &out, const LxFixup &f, const LxImage &image, const LxLayout &layout) {
  if (f.targetKind == LxTargetKind::kInternal)
    WriteInternalTarget(out, f, layout);
  else
    WriteImportTarget(out, f, image);
}

// One record for `count` sources starting at `sources[0]`: the plain form
// for a single field, a source list otherwise.
void WriteRecord(ByteWriter &out, const LxFixup &f, const uint32_t *sources, size_t count,
                 const LxImage &image, const LxLayout &layout) {
  uint8_t type = SourceTypeByte(f);
  uint8_t flags = TargetFlags(f);
  // The two forms differ in order: the plain one has its field offset before the target, the list
  // has a count there and its offsets after the target.
  if (count == 1) {
    out.U8(type);
    out.U8(flags);
    out.U16(uint16_t(sources[0] % kPageSize));
    WriteTarget(out, f, image, layout);
    return;
  }
  out.U8(type | kSrcList);
  out.U8(flags);
  out.U8(uint8_t(count));
  WriteTarget(out, f, image, layout);
  for (size_t i = 0; i < count; ++i) out.U16(uint16_t(sources[i] % kPageSize));
}

// A fixup with many fields becomes several records: a source list holds at
// most 255 fields.
void WriteFixup(ByteWriter &out, const LxFixup &f, const LxImage &image, const LxLayout &layout) {
  if (f.extraSources.empty()) return WriteRecord(out, f, &f.sourceOffset, 1, image, layout);
  std::vector<uint32_t> sources;
  sources.reserve(1 + f.extraSources.size());
  sources.push_back(f.sourceOffset);
  sources.insert(sources.end(), f.extraSources.begin(), f.extraSources.end());
  // 600 fields give lists of 255, 255 and 90. With 256 fields the single one left over is written
  // in the plain form.
  for (size_t at = 0; at < sources.size(); at += kMaxSourcesPerRecord) {
    size_t n = sources.size() - at < kMaxSourcesPerRecord ? sources.size() - at : kMaxSourcesPerRecord;
    WriteRecord(out, f, sources.data() + at, n, image, layout);
  }
}

void WriteImportModules(ByteWriter &out, const LxImage &image) {
  for (const std::string &name : image.importModules) {
    // A bad module name is reported as a numbered front end error, while a bad procedure name
    // below counts as an internal one.
    if (name.empty() || name.size() > kMaxNameLength) FailLx(kLxErrIllegalName, name);
    out.PText(name);
  }
}

void WriteImportProcs(ByteWriter &out, const LxImage &image) {
  // ImportNameOffset adds up name lengths in this same order, so skipping, sorting or padding
  // names here would break the offsets already written in the records.
  for (const LxImportProc &proc : image.importProcs) {
    if (proc.name.empty() || proc.name.size() > kMaxNameLength)
      FailInternal("Illegal import name " + proc.name);
    out.PText(proc.name);
  }
}

}  // namespace

// Walks the list and sums one length byte plus the text for each name before the match. With "ABC"
// and "DE" the offsets are 0 and 4.
uint16_t ImportNameOffset(const LxImage &image, uint32_t key) {
  uint32_t offset = 0;
  for (const LxImportProc &proc : image.importProcs) {
    if (proc.key == key) return uint16_t(offset);
    offset += uint32_t(proc.name.size()) + 1;
    if (offset > kLastImportNameOffset) FailInternal("Imported procedure name table exceeds 64K");
  }
  FailInternal("DLL Procedure name not found");
}

LxFixupSection WriteFixupSection(ByteWriter &out, const LxImage &image, const LxLayout &layout,
                                 uint32_t headerStart) {
  LxFixupSection section;
  // Grouping comes first because the records must be written page by page, while the image lists
  // its fixups in any order.
  std::vector<std::vector<uint32_t>> byPage = FixupsByPage(image, layout);
  section.pageTable = out.Position() - headerStart;
  uint32_t slots = out.Position();
  // One entry more than there are pages: entry 0 stays zero as the start of page 1. The entries
  // are reserved now and patched below, once the record sizes are known.
  out.Zeros(4 * (size_t(layout.pageCount) + 1));
  section.recordTable = out.Position() - headerStart;
  uint32_t recordStart = out.Position();
  // Page p's records run from entry p - 1 to entry p, so a page without fixups must still be
  // patched, repeating the previous end.
  for (uint32_t page = 1; page <= layout.pageCount; ++page) {
    for (uint32_t index : byPage[page]) WriteFixup(out, image.fixups[index], image, layout);
    // Entry p holds the end of page p's records.
    out.Patch32(slots + 4 * page, out.Position() - recordStart);
  }
  section.importModuleTable = out.Position() - headerStart;
  WriteImportModules(out, image);
  section.importProcTable = out.Position() - headerStart;
  WriteImportProcs(out, image);
  return section;
}

}  // namespace tv::lx
