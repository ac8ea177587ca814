// The tables behind the data directories: imports, exports, base
// relocations, the resource tree and the debug directory.
#include "formats/pe/pe_read_cursor.h"

namespace tv::pe {

namespace {

constexpr size_t kMaxName = 4096;
constexpr uint32_t kMaxImportModules = 4096;
constexpr int kResourceDepth = 3;

const DataDirectoryEntry &Directory(const ReadContext &c, int index) {
  return c.file.optional.directories[index];
}

// The directory's bytes lie in the stored bytes of one section.
Cursor DirectoryCursor(const ReadContext &c, int index, const std::string &table) {
  const DataDirectoryEntry &d = Directory(c, index);
  Cursor at = c.AtRva(d.rva, table, "data directory RVA");
  if (d.size > at.Left())
    at.Fail("data directory size", Hex(d.size) + " runs beyond its section's stored bytes");
  // The returned cursor still runs to the end of the section's stored bytes, not to d.size. A
  // caller that must stop at the directory's end builds a second one from its position, as
  // ReadRelocations() and ReadResources() do.
  return at;
}

PeImportEntry ReadImportSlot(const ReadContext &c, uint32_t slotRva, uint32_t value) {
  PeImportEntry e;
  e.slotRva = slotRva;
  e.value = value;
  // With the high bit set the low 16 bits are the ordinal: 0x80000005 gives ordinal 5. Bits 16 to
  // 30 must be zero, so 0x80010005 is refused. Without the high bit the value is the RVA of a
  // hint/name entry.
  if (value & 0x80000000u) {
    e.byOrdinal = true;
    e.ordinal = uint16_t(value);
    if (value & 0x7FFF0000u) throw PeReadError("import slots", "ordinal", Hex(value) + " above 0xFFFF");
    return e;
  }
  Cursor name = c.AtRva(value, "import hint/name entry", "slot value");
  e.hint = name.U16("hint");
  e.name = name.ZText("name", kMaxName);
  return e;
}

PeImportModule ReadImportModule(const ReadContext &c, const ImportDirectoryEntry &entry) {
  PeImportModule m;
  m.entry = entry;
  m.name = c.AtRva(entry.nameRva, "import directory", "name RVA").ZText("DLL name", kMaxName);
  // A zero lookup table means that the address slots double as lookup table, which is how
  // WriteImportSection() lays them out.
  uint32_t lookup = entry.lookupTable ? entry.lookupTable : entry.slotsRva;
  Cursor slots = c.AtRva(lookup, "import slots", entry.lookupTable ? "lookup table RVA" : "slots RVA");
  // The cursor is dropped; the call is made for its exception. When a separate lookup table is
  // read, nothing else would check that the slots' RVA lies in stored bytes.
  c.AtRva(entry.slotsRva, "import directory", "slots RVA");
  for (uint32_t i = 0;; ++i) {
    uint32_t value = slots.U32("slot");
    if (value == 0) break;
    // Values may come from the lookup table, but the recorded address is that of the import slot
    // which code jumps through: entry 2 gets slotsRva + 8.
    m.entries.push_back(ReadImportSlot(c, entry.slotsRva + 4 * i, value));
  }
  return m;
}

std::string ExportName(const ReadContext &c, uint32_t rva) {
  return c.AtRva(rva, "export names", "name pointer").ZText("name", kMaxName);
}

void CheckNameOrder(const PeExports &e) {
  // Comparing neighbours is enough for the whole list. Equal names pass, as only a descending pair
  // is an error.
  for (size_t i = 1; i < e.names.size(); ++i)
    if (e.names[i].name < e.names[i - 1].name)
      throw PeReadError("export name pointer table", "name " + std::to_string(i),
                        "\"" + e.names[i].name + "\" not in ascending order");
}

// The resource tree: type, name and language levels, the last pointing to
// data entries.  `start` and `limit` bound the resource section's bytes.
struct ResourceWalk {
  uint64_t start;
  uint64_t limit;
  size_t budget;  // nodes the section's bytes can hold at most
};

// Declared ahead because directories and entries call each other. `depth` is the level of the node
// that owns the directory, -1 for the root, so its entries become nodes of level depth + 1.
void ReadResourceDirectory(ReadContext &c, const ResourceWalk &w, uint32_t offset, int depth);

void ReadResourceEntry(ReadContext &c, const ResourceWalk &w, const ResourceDirectoryEntry &entry, int depth) {
  uint32_t target = entry.offset & 0x7FFFFFFFu;
  // Two entries may point to one directory, whose nodes would then be read once for each. Refusing
  // to grow past the budget keeps such input from multiplying the list.
  if (c.file.resources.size() >= w.budget)
    throw PeReadError("resource directory", "entry offset", "entries shared between directories");
  if (entry.offset & 0x80000000u) {
    // Types are level 0, names level 1 and languages level 2. An entry read with depth 1 would
    // open a directory at level 2, so it fails here; this also bounds the recursion, even for a
    // directory that points back to itself.
    if (depth + 1 >= kResourceDepth - 1)
      throw PeReadError("resource directory", "entry offset", "a directory at the language level");
    // The node goes in before its children, so the list is in preorder and ReadResourceDirectory()
    // finds it at the back to fill in the entry count, 0 until then.
    c.file.resources.push_back({depth + 1, entry.nameOrId, true, 0, {}});
    ReadResourceDirectory(c, w, target, depth + 1);
    return;
  }
  // Offsets within the tree count from the start of the resource section, whereas the dataRva
  // found in the entry is an image address and has to go through AtRva().
  Cursor data(c.bytes, w.start + target, w.limit, "resource data entry");
  PeResourceNode leaf{depth + 1, entry.nameOrId, false, 0, data.Struct<ResourceDataEntry>("data entry")};
  Cursor check = c.AtRva(leaf.data.dataRva, "resource data entry", "data RVA");
  if (leaf.data.size > check.Left()) check.Fail("size", Hex(leaf.data.size) + " beyond its section");
  c.file.resources.push_back(leaf);
}

void ReadResourceDirectory(ReadContext &c, const ResourceWalk &w, uint32_t offset, int depth) {
  Cursor dir(c.bytes, w.start + offset, w.limit, "resource directory");
  ResourceDirectory d = dir.Struct<ResourceDirectory>("header");
  uint32_t count = uint32_t(d.namedEntries) + d.idEntries;
  // Must run before the loop below, which appends nodes and so changes what back() refers to. The
  // root has no node, hence the test of depth.
  if (depth >= 0) c.file.resources.back().entryCount = count;
  if (uint64_t(count) * sizeof(ResourceDirectoryEntry) > dir.Left())
    dir.Fail("entry count", std::to_string(count) + " entries beyond the resource section");
  for (uint32_t i = 0; i < count; ++i)
    ReadResourceEntry(c, w, dir.Struct<ResourceDirectoryEntry>("entry"), depth);
}

}  // namespace

void ReadImports(ReadContext &c) {
  if (Directory(c, kDirImport).size == 0) return;
  Cursor dir = DirectoryCursor(c, kDirImport, "import directory");
  // Modules that share one slot list would be read again and again.
  size_t slots = 0, budget = c.bytes.size() / 4;
  // The list ends at a record whose name and slots RVAs are both zero; the directory's size does
  // not end it.
  for (uint32_t i = 0;; ++i) {
    if (i == kMaxImportModules) dir.Fail("entry", "more than " + std::to_string(i) + " modules");
    ImportDirectoryEntry entry = dir.Struct<ImportDirectoryEntry>("entry");
    if (entry.nameRva == 0 && entry.slotsRva == 0) break;
    c.file.imports.push_back(ReadImportModule(c, entry));
    slots += c.file.imports.back().entries.size();
    // Each slot takes four bytes, so a file of 4096 bytes allows a total of 1024. The test follows
    // each module, whose own list is already bounded by its section.
    if (slots > budget) dir.Fail("slots RVA", "more slots than the file holds");
  }
}

void ReadExports(ReadContext &c) {
  if (Directory(c, kDirExport).size == 0) return;
  Cursor dir = DirectoryCursor(c, kDirExport, "export directory");
  PeExports e;
  e.directory = dir.Struct<ExportDirectory>("directory");
  const ExportDirectory &d = e.directory;
  e.moduleName = c.AtRva(d.nameRva, "export directory", "name RVA").ZText("module name", kMaxName);
  Cursor addresses = c.AtRva(d.addressTableRva, "export address table", "table RVA");
  // Checked before the loop so that a huge count fails at once instead of filling the vector
  // first. The 64-bit product cannot wrap: 0x40000000 * 4 would be 0 in 32 bits.
  if (uint64_t(d.addressCount) * 4 > addresses.Left())
    addresses.Fail("entry count", std::to_string(d.addressCount) + " beyond its section");
  for (uint32_t i = 0; i < d.addressCount; ++i) e.addresses.push_back(addresses.U32("address"));
  Cursor pointers = c.AtRva(d.namePointerRva, "export name pointer table", "table RVA");
  Cursor ordinals = c.AtRva(d.ordinalTableRva, "export name ordinal table", "table RVA");
  if (uint64_t(d.nameCount) * 4 > pointers.Left() || uint64_t(d.nameCount) * 2 > ordinals.Left())
    pointers.Fail("name count", std::to_string(d.nameCount) + " beyond its section");
  for (uint32_t i = 0; i < d.nameCount; ++i) {
    PeExportName n;
    n.nameRva = pointers.U32("name pointer");
    // This is a zero-based index into the address table, without ordinalBase added, so it is
    // compared with addressCount directly.
    n.index = ordinals.U16("ordinal");
    if (n.index >= d.addressCount)
      ordinals.Fail("ordinal", std::to_string(n.index) + " beyond the address table");
    n.name = ExportName(c, n.nameRva);
    e.names.push_back(std::move(n));
  }
  CheckNameOrder(e);
  c.file.exports = std::move(e);
}

void ReadRelocations(ReadContext &c) {
  uint32_t size = Directory(c, kDirBaseReloc).size;
  if (size == 0) return;
  Cursor at = DirectoryCursor(c, kDirBaseReloc, "base relocations");
  // This cursor ends exactly at the directory's size, so the loop stops there and no block can run
  // into the bytes behind it.
  Cursor blocks(c.bytes, at.Position(), at.Position() + size, "base relocations");
  while (blocks.Left() > 0) {
    PeRelocBlock b;
    b.pageRva = blocks.U32("page RVA");
    b.size = blocks.U32("block size");
    // The size includes the 8-byte header already read. Testing for less than 8 first keeps the
    // subtraction from wrapping; a size of 12 leaves two 2-byte entries.
    if (b.size < 8 || b.size % 2 || b.size - 8 > blocks.Left())
      blocks.Fail("block size", Hex(b.size) + " at page " + Hex(b.pageRva));
    for (uint32_t i = 8; i < b.size; i += 2) {
      uint16_t entry = blocks.U16("entry");
      uint32_t type = entry >> 12;
      // The top four bits are the type, the low twelve the offset in the page: 0x3010 is type 3 at
      // offset 0x10. Type 0 is padding and names no field.
      if (type != 0 && type != kRelocHighLow)
        blocks.Fail("entry type", std::to_string(type) + " at page " + Hex(b.pageRva));
      // The field is four bytes long, so its last byte is looked up. It may lie in the next page:
      // page 0x10000 with offset 0xFFE gives 0x11001.
      if (type && !SectionAt(c.file, b.pageRva + (entry & 0xFFF) + 3))
        blocks.Fail("entry", Hex(b.pageRva + (entry & 0xFFF)) + " outside the stored bytes");
      b.entries.push_back(entry);
    }
    c.file.relocations.push_back(std::move(b));
  }
}

void ReadResources(ReadContext &c) {
  uint32_t size = Directory(c, kDirResource).size;
  if (size == 0) return;
  Cursor section = DirectoryCursor(c, kDirResource, "resource directory");
  // Every entry takes 8 bytes, so a size of 256 gives a budget of 32 + 1 nodes.
  ResourceWalk walk{section.Position(), section.Position() + size, size / sizeof(ResourceDirectoryEntry) + 1};
  ReadResourceDirectory(c, walk, 0, -1);
}

void ReadDebug(ReadContext &c) {
  uint32_t size = Directory(c, kDirDebug).size;
  if (size == 0) return;
  Cursor dir = DirectoryCursor(c, kDirDebug, "debug directory");
  if (size % sizeof(DebugDirectory))
    dir.Fail("data directory size", Hex(size) + " is not a multiple of 28");
  for (uint32_t i = 0; i < size / sizeof(DebugDirectory); ++i) {
    DebugDirectory d = dir.Struct<DebugDirectory>("entry");
    // The debug data is found by file position, so it is checked against the file's size and need
    // not belong to a section.
    if (uint64_t(d.pointerToRawData) + d.sizeOfData > c.bytes.size())
      dir.Fail("SizeOfData", Hex(d.sizeOfData) + " at " + Hex(d.pointerToRawData) + " beyond the file's end");
    // A zero address means that the data is not mapped into memory, so there is no section to look
    // for.
    if (d.addressOfRawData && !SectionAt(c.file, d.addressOfRawData))
      dir.Fail("AddressOfRawData", Hex(d.addressOfRawData) + " outside every section");
    c.file.debug.push_back(d);
  }
}

}  // namespace tv::pe
