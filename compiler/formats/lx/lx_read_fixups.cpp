// LX reader: fixup page table and fixup records.
#include "formats/lx/lx_read_context.h"

namespace tv::lx {

// The 0 for an unknown kind doubles as a validity test: ReadRecord rejects a record whose kind has
// no size, so CheckSource can count on a field of 1 to 6 bytes.
uint32_t LxSourceFieldSize(uint8_t kind) {
  switch (kind) {
    case 0: return 1;  // byte
    case 2: return 2;  // 16-bit selector
    case 3: return 4;  // 16:16 pointer
    case 5: return 2;  // 16-bit offset
    case 6: return 6;  // 16:32 pointer
    case 7: return 4;  // 32-bit offset
    case 8: return 4;  // 32-bit self-relative
    default: return 0;
  }
}

namespace {

// Carried through the helpers of one record so that each can name the failing record and reach the
// tables read earlier.
struct RecordContext {
  LxReadContext &ctx;
  uint32_t page;
  uint32_t at;  // of the record, from the start of the record table
  // Built only for a message: "fixup record at 0x.. (page n)".
  std::string What() const { return "fixup record at " + Hex(at) + " (page " + std::to_string(page) + ")"; }
};

// The same field holds an object, a module or an entry ordinal, depending on the target kind;
// kTgtObject16 alone decides whether it takes two bytes or one.
uint16_t ReadObjectOrModule(ByteReader &in, uint8_t flags) { return flags & kTgtObject16 ? in.U16() : in.U8(); }

// Resolves a name offset in one of two ways: against the list ReadImportTables built, or straight
// from the file when the table's end is not known.
std::string ImportNameAt(RecordContext &rc, uint32_t offset) {
  const LxFileView &v = rc.ctx.view;
  if (!v.header.importProcTable) FailRead(rc.What() + ": import by name without an import procedure name table");
  // The second half covers a table of known extent that turned out empty: each offset is then an
  // error, not a reason to read the bytes in place.
  if (!v.importProcs.empty() || (v.header.fixupPageTable && v.header.fixupSectionSize)) {
    for (const LxImportProcView &proc : v.importProcs)
      if (proc.offset == offset) return proc.name;
    FailRead(rc.What() + ": name offset " + Hex(offset) + " is not an entry of the import procedure name table");
  }
  // Without a known end of the table the name is read where the record points, limited only by the
  // end of the file.
  ByteReader in = rc.ctx.At(rc.ctx.Rel(v.header.importProcTable) + offset, rc.What() + " (import name)");
  return in.PText();
}

void ReadInternalTarget(ByteReader &in, RecordContext &rc, LxFixupView &f) {
  const LxFileView &v = rc.ctx.view;
  f.objectOrModule = ReadObjectOrModule(in, f.targetFlags);
  // Object numbers are 1-based. This check must precede the index `objectOrModule - 1` below,
  // which would wrap for 0.
  if (f.objectOrModule == 0 || f.objectOrModule > v.objects.size())
    FailRead(rc.What() + " field object: " + std::to_string(f.objectOrModule) + " of " +
             std::to_string(v.objects.size()));
  if (f.SourceKind() == 2) return;  // a selector fixup has no offset
  f.target = f.targetFlags & kTgtOffset32 ? in.U32() : in.U16();
  // An offset equal to the virtual size is accepted, so a fixup may point just past the object:
  // with size 0x1000, 0x1000 passes and 0x1001 fails.
  if (f.target > v.objects[f.objectOrModule - 1].virtualSize)
    FailRead(rc.What() + " field target offset: " + Hex(f.target) + " beyond object " +
             std::to_string(f.objectOrModule));
}

void ReadImportTarget(ByteReader &in, RecordContext &rc, LxFixupView &f) {
  const LxFileView &v = rc.ctx.view;
  f.objectOrModule = ReadObjectOrModule(in, f.targetFlags);
  // Needs importModules filled beforehand, which is why the import tables are read before the
  // fixups.
  if (f.objectOrModule == 0 || f.objectOrModule > v.importModules.size())
    FailRead(rc.What() + " field module: " + std::to_string(f.objectOrModule) + " of " +
             std::to_string(v.importModules.size()) + " import modules");
  if (f.TargetKind() == kTgtImportOrdinal) {
    // Three widths are possible, tested in this order: the 8-bit flag wins over the 32-bit one,
    // and 16 bits is the default.
    f.target = f.targetFlags & kTgtOrdinal8 ? in.U8() : f.targetFlags & kTgtOffset32 ? in.U32() : in.U16();
    return;
  }
  f.target = f.targetFlags & kTgtOffset32 ? in.U32() : in.U16();
  f.importName = ImportNameAt(rc, f.target);
}

// The record holds just the ordinal, so `target` stays 0. FindEntry searches the bundles, so the
// entry table must have been read already.
void ReadEntryTarget(ByteReader &in, RecordContext &rc, LxFixupView &f) {
  f.objectOrModule = ReadObjectOrModule(in, f.targetFlags);
  if (!rc.ctx.view.FindEntry(f.objectOrModule))
    FailRead(rc.What() + " field ordinal: " + std::to_string(f.objectOrModule) + " has no entry");
}

void CheckSource(RecordContext &rc, const LxFixupView &f, int16_t offset) {
  int32_t size = int32_t(LxSourceFieldSize(f.SourceKind()));
  // Offsets are signed because a field may start on the previous page, as long as its last byte
  // falls on this one: a 4-byte field may start at -3 up to 4095.
  if (offset < 1 - size || offset >= int32_t(kPageSize))
    FailRead(rc.What() + " field source offset: " + std::to_string(offset) + " outside the page");
  // The field must lie in its object's pages: a loader patches nothing else.
  const LxFileView &v = rc.ctx.view;
  // Cannot be 0 here: ReadFixupTables rejects records for a page without an object before it
  // parses them.
  uint32_t object = v.ObjectOfPage(rc.page);
  const LxObjectEntry &o = v.objects[object - 1];
  // Position relative to the object, negative if the field starts before it. For page 3 of an
  // object whose first page is 2, offset -2 gives 4096 - 2 = 4094.
  int64_t at = int64_t(rc.page - o.firstPage) * kPageSize + offset;
  // The limit is the virtual size rounded up to whole pages, so 0x1801 gives 0x2000. A 4-byte
  // field at offset 4094 may run on into the object's next page, but fails on its last one.
  uint64_t end = (uint64_t(o.virtualSize) + kPageSize - 1) / kPageSize * kPageSize;
  // One that starts before the object's first page is a note below, but a
  // loader would patch bytes that are not the object's.
  bool before = at < 0 && rc.ctx.options.loader;
  if (before || (at >= 0 && uint64_t(at) + size > end))
    FailRead(rc.What() + " field source offset: " + std::to_string(offset) + ", a field outside object " +
             std::to_string(object));
  if (offset < 0)
    rc.ctx.Convention(rc.What() + " field source offset: page offset " + std::to_string(offset) +
                      ", a field that starts on the previous page");
  else if (offset >= int32_t(kLastFixupPageOffset))
    rc.ctx.Convention(rc.What() + " field source offset: a field at page offset " + std::to_string(offset) +
                      " (4090 or more)");
}

// Parses one record in file order: source type, flags, one source offset or a count, target,
// additive value, source list. The fields have variable widths, so a misread flag would shift
// whatever follows in the page.
LxFixupView ReadRecord(ByteReader &in, RecordContext &rc) {
  LxFixupView f;
  f.page = rc.page;
  f.sourceType = in.U8();
  f.targetFlags = in.U8();
  if (!LxSourceFieldSize(f.SourceKind()) || (f.sourceType & 0xC0))
    FailRead(rc.What() + " field source type: " + Hex(f.sourceType));
  uint8_t count = 1;
  // With a source list just the count stands here; the offsets themselves come after the target
  // and the additive value.
  if (f.sourceType & kSrcList)
    count = in.U8();
  else
    f.sources.push_back(int16_t(in.U16()));
  switch (f.TargetKind()) {
    case kTgtInternal: ReadInternalTarget(in, rc, f); break;
    case kTgtImportOrdinal:
    case kTgtImportName: ReadImportTarget(in, rc, f); break;
    case kTgtInternalEntry: ReadEntryTarget(in, rc, f); break;
  }
  if (f.targetFlags & kTgtAdditive) {
    f.hasAdditive = true;
    f.additive = f.targetFlags & kTgtAdditive32 ? in.U32() : in.U16();
  }
  if (f.sourceType & kSrcList) {
    if (count == 0) FailRead(rc.What() + " field count: an empty source list");
    for (uint8_t i = 0; i < count; ++i) f.sources.push_back(int16_t(in.U16()));
  }
  // Runs once the sources are complete, so a single offset and a list go through the same check.
  for (int16_t offset : f.sources) CheckSource(rc, f, offset);
  return f;
}

std::vector<uint32_t> ReadFixupPageTable(LxReadContext &ctx) {
  const LxHeader &h = ctx.view.header;
  uint64_t start = ctx.Rel(h.fixupPageTable);
  // There is one entry more than there are pages: the records of page n run from entry n - 1 to
  // entry n, and the last entry is the size of the whole record table. The count is widened first
  // so that neither the sum nor the product wraps.
  ctx.RequireInFile(start, 4 * (uint64_t(h.pageCount) + 1), "fixup page table");
  ByteReader in = ctx.At(start, "fixup page table");
  std::vector<uint32_t> table;
  for (uint32_t i = 0; i <= h.pageCount; ++i) {
    table.push_back(in.U32());
    // Entries that never decrease make the last one the largest, so the caller's single check of
    // `back()` covers the range of each page.
    if (i && table[i] < table[i - 1])
      FailRead("fixup page table entry " + std::to_string(i) + ": " + Hex(table[i]) + " is below entry " +
               std::to_string(i - 1) + " (" + Hex(table[i - 1]) + ")");
  }
  return table;
}

}  // namespace

// Runs after the object, import and entry tables are in the view, since each record is checked
// against them.
void ReadFixupTables(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  const LxHeader &h = v.header;
  if (!h.fixupPageTable || !h.pageCount) return;  // fixups removed, or nothing to fix
  v.fixupPageTable = ReadFixupPageTable(ctx);
  uint64_t records = ctx.Rel(h.fixupRecordTable);
  ctx.RequireInFile(records, v.fixupPageTable.back(), "fixup record table");
  for (uint32_t page = 1; page <= h.pageCount; ++page) {
    uint64_t begin = records + v.fixupPageTable[page - 1], end = records + v.fixupPageTable[page];
    // Equal bounds mean a page without fixups, which is fine even if no object owns the page.
    if (begin < end && !v.ObjectOfPage(page))
      FailRead("fixup page table entry " + std::to_string(page) + ": fixups for a page of no object");
    // The reader gets just this page's range, so a record has to end inside it and cannot borrow
    // bytes from the next page.
    ByteReader in(ctx.data, ctx.size, begin, end, "fixup records of page " + std::to_string(page));
    while (in.Position() < end) {
      uint32_t at = uint32_t(in.Position() - records);
      RecordContext rc{ctx, page, at};
      LxFixupView f = ReadRecord(in, rc);
      f.recordOffset = at;
      v.fixups.push_back(std::move(f));
    }
  }
}

}  // namespace tv::lx
