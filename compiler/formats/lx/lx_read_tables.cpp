// LX reader: resource, import, entry and name tables.
#include <cstring>

#include "formats/lx/lx_read_context.h"

namespace tv::lx {

namespace {

// Name table entries store ordinals in 16 bits, so a higher one could not be named.
constexpr uint32_t kMaxOrdinal = 65535;

// Callers index `objects[object - 1]` after this, so both 0 and a number past the table must fail
// here.
void CheckObjectNumber(const LxFileView &v, uint32_t object, const std::string &what) {
  if (object == 0 || object > v.objects.size())
    FailRead(what + ": object " + std::to_string(object) + " of " + std::to_string(v.objects.size()));
}

// Each entry is a flags byte followed by fields whose layout depends on the bundle type.
// ReadBundle has already checked the type and, except for forwarders, the object number.
void ReadEntries(ByteReader &in, LxBundleView &bundle, const LxFileView &v, const std::string &what) {
  for (uint32_t i = 0; i < bundle.count; ++i) {
    LxEntryView e;
    e.ordinal = bundle.firstOrdinal + i;
    e.flags = in.U8();
    switch (bundle.type) {
      case kBundle16: e.offset = in.U16(); break;
      case kBundleGate286:
        e.offset = in.U16();
        e.selector = in.U16();
        break;
      case kBundle32: e.offset = in.U32(); break;
      case kBundleForwarder:
        e.module = in.U16();
        e.offset = in.U32();
        break;
    }
    // A forwarder's bundle keeps object 0, so it must not reach the offset check below, which
    // indexes `bundle.object - 1`. Its offset belongs to the other module and is stored unchecked.
    if (bundle.type == kBundleForwarder) {
      if (e.module == 0 || e.module > v.importModules.size())
        FailRead(what + ": forwarder ordinal " + std::to_string(e.ordinal) + " names import module " +
                 std::to_string(e.module) + " of " + std::to_string(v.importModules.size()));
    } else if (e.offset >= v.objects[bundle.object - 1].virtualSize) {
      FailRead(what + ": ordinal " + std::to_string(e.ordinal) + " offset " + Hex(e.offset) +
               " outside object " + std::to_string(bundle.object));
    }
    bundle.entries.push_back(e);
  }
}

void ReadBundle(ByteReader &in, LxBundleView &bundle, const LxFileView &v) {
  std::string what = "entry table bundle at " + Hex(bundle.tableOffset);
  bundle.type = in.U8();
  if (bundle.type > kBundleForwarder) FailRead(what + " field type: " + std::to_string(bundle.type));
  // The last ordinal is first + count - 1. A bundle that starts at 65535 may hold one entry (65534
  // + 1 = 65535) but not two.
  if (bundle.firstOrdinal - 1 + uint32_t(bundle.count) > kMaxOrdinal)
    FailRead(what + " field count: ordinals run beyond 65535");
  // An unused bundle has neither an object field nor entries in the file. It just skips `count`
  // ordinals, which FindEntry then reports as unused.
  if (bundle.type == kBundleUnused) return;
  // Read for forwarders too, where the value is dropped, because the two bytes are present and the
  // entries start after them.
  uint16_t object = in.U16();
  if (bundle.type != kBundleForwarder) {
    CheckObjectNumber(v, object, what + " field object");
    bundle.object = object;
  }
  ReadEntries(in, bundle, v, what);
}

// Names of a resident or non-resident table up to its zero length byte.
// Every name but the first (the module name or description) must name an
// ordinal that has an entry.
void ReadNames(ByteReader &in, std::vector<LxNameView> &names, const LxFileView &v) {
  // The loop ends only at a zero length byte or when a read fails, so a table without its end
  // marker is not accepted silently.
  for (;;) {
    uint64_t at = in.Position();
    uint8_t length = in.U8();
    if (length == 0) return;
    LxNameView name;
    name.name = in.Text(length);
    name.ordinal = in.U16();
    // FindEntry needs the bundles, so the entry table has to be read before the name tables. An
    // empty `names` marks the first name, whose ordinal is not looked up.
    if (!names.empty() && !v.FindEntry(name.ordinal))
      FailRead(in.What() + ": name \"" + name.name + "\" at " + Hex(at) + " has ordinal " +
               std::to_string(name.ordinal) + " without an entry");
    names.push_back(std::move(name));
  }
}

// End of the import procedure name table: the end of the fixup section.
uint64_t ImportProcTableEnd(const LxReadContext &ctx) {
  const LxHeader &h = ctx.view.header;
  uint64_t start = ctx.Rel(h.importProcTable);
  if (!h.fixupPageTable || !h.fixupSectionSize) return ctx.size;
  uint64_t end = ctx.Rel(h.fixupPageTable) + h.fixupSectionSize;
  // Rejecting this here keeps `end - start` in ReadImportTables from wrapping to a huge length.
  if (end < start)
    FailRead("LX header field fixupSectionSize (0x30): the fixup section ends at " + Hex(end) +
             ", before the import procedure name table at " + Hex(start));
  return end;
}

}  // namespace

void ReadResourceTable(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  const LxHeader &h = v.header;
  if (!h.resourceCount) return;
  if (!h.resourceTable) FailRead("LX header field resourceTable (0x50): 0 with resources");
  // Checked before the resize, so a bad count cannot ask for more memory than the file could fill.
  ctx.RequireInFile(ctx.Rel(h.resourceTable), uint64_t(h.resourceCount) * sizeof(LxResourceEntry), "resource table");
  v.resources.resize(h.resourceCount);
  std::memcpy(v.resources.data(), ctx.data + ctx.Rel(h.resourceTable), h.resourceCount * sizeof(LxResourceEntry));
  for (uint32_t i = 0; i < h.resourceCount; ++i) {
    const LxResourceEntry &r = v.resources[i];
    std::string what = "resource table entry " + std::to_string(i + 1) + " (type " + std::to_string(r.type) +
                       ", id " + std::to_string(r.id) + ")";
    CheckObjectNumber(v, r.object, what + " field object");
    // Summed in 64 bits, since two 32-bit fields could wrap and look small. A resource that ends
    // exactly at the virtual size is accepted.
    if (uint64_t(r.offset) + r.size > v.objects[r.object - 1].virtualSize)
      FailRead(what + " fields offset/size: beyond object " + std::to_string(r.object));
  }
}

void ReadImportTables(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  const LxHeader &h = v.header;
  if (h.importModuleCount) {
    if (!h.importModuleTable) FailRead("LX header field importModuleTable (0x70): 0 with import modules");
    ByteReader in = ctx.At(ctx.Rel(h.importModuleTable), "import module name table");
    // Modules are kept in file order without gaps, because fixups and forwarders refer to them by
    // position, counted from 1.
    for (uint32_t i = 0; i < h.importModuleCount; ++i) v.importModules.push_back(in.PText());
    for (uint32_t i = 0; i < h.importModuleCount; ++i)
      if (v.importModules[i].empty())
        FailRead("import module name table: module " + std::to_string(i + 1) + " has an empty name");
  }
  if (!h.importProcTable) return;
  if (!h.fixupPageTable || !h.fixupSectionSize) return;  // extent unknown: names are read where used
  uint64_t start = ctx.Rel(h.importProcTable), end = ImportProcTableEnd(ctx);
  ctx.RequireInFile(start, end - start, "import procedure name table");
  ByteReader in(ctx.data, ctx.size, start, end, "import procedure name table");
  while (in.Position() < end) {
    LxImportProcView proc;
    // Fixup records name a procedure by this offset, so ImportNameAt can compare it directly with
    // a record's target.
    proc.offset = uint32_t(in.Position() - start);
    proc.name = in.PText();
    v.importProcs.push_back(std::move(proc));
  }
}

void ReadEntryTable(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  if (!v.header.entryTable) return;
  uint64_t start = ctx.Rel(v.header.entryTable);
  ByteReader in = ctx.At(start, "entry table");
  // Ordinals are not stored in the table: they start at 1 and grow by each bundle's count. After a
  // bundle of 3 and an unused one of 2, the next bundle starts at 6. This also keeps `bundles`
  // sorted by first ordinal, which FindEntry's binary search relies on.
  uint32_t ordinal = 1;
  for (;;) {
    LxBundleView bundle;
    bundle.tableOffset = uint32_t(in.Position() - start);
    bundle.count = in.U8();
    if (bundle.count == 0) break;
    bundle.firstOrdinal = ordinal;
    ReadBundle(in, bundle, v);
    ordinal += bundle.count;
    // Unused bundles are kept as well, so the view mirrors the table and a lookup lands on the
    // right gap.
    v.bundles.push_back(std::move(bundle));
  }
  // Includes the zero count byte that ends the table.
  v.entryTableSize = uint32_t(in.Position() - start);
}

void ReadNameTables(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  const LxHeader &h = v.header;
  if (h.residentNameTable) {
    ByteReader in = ctx.At(ctx.Rel(h.residentNameTable), "resident name table");
    ReadNames(in, v.residentNames, v);
  }
  if (h.nonResidentNameTable) {
    // This offset counts from the start of the file, unlike the resident table's, which goes
    // through Rel.
    uint64_t start = h.nonResidentNameTable;
    // Our writer leaves the length 0: the table then runs to its zero byte.
    uint64_t end = h.nonResidentNameLength ? start + h.nonResidentNameLength : ctx.size;
    // If `start` lies past the end of the file and the length is 0, `end - start` wraps;
    // RequireInFile still fails because it tests `start` first.
    ctx.RequireInFile(start, end - start, "LX header field nonResidentNameTable/Length (0x88)");
    ByteReader in(ctx.data, ctx.size, start, end, "non-resident name table");
    ReadNames(in, v.nonResidentNames, v);
  }
}

}  // namespace tv::lx
