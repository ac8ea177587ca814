// One function per part of the file; every value in hex as stored.
#include "pedump_print.h"

#include <cinttypes>

namespace pedump {

namespace {

using namespace tv::pe;

// Indexed by directory number, so the order is that of the PE format and must not change. An entry
// left out at the end would be a null pointer passed to %-16s.
const char *const kDirectoryNames[kDirectoryCount] = {
    "export", "import", "resource", "exception", "security", "base relocation", "debug", "text",
    "global pointer", "TLS", "load config", "bound import", "import address", "delay import",
    "runtime header", "reserved"};

void PrintHeaders(const PeFile &f, std::FILE *out) {
  std::fprintf(out, "MZ header: e_cblp %u e_cp %u e_cparhdr %u e_minalloc %u e_ss 0x%X e_sp 0x%X e_lfanew 0x%X\n",
               f.mz.e_cblp, f.mz.e_cp, f.mz.e_cparhdr, f.mz.e_minalloc, f.mz.e_ss, f.mz.e_sp, f.mz.e_lfanew);
  const CoffHeader &c = f.coff;
  // The DLL mark comes from the characteristics bit alone, not from the file name or the presence
  // of exports.
  std::fprintf(out, "COFF header: Machine 0x%X NumberOfSections %u TimeDateStamp 0x%08X "
               "SizeOfOptionalHeader 0x%X Characteristics 0x%04X%s\n",
               c.machine, c.numberOfSections, c.timeDateStamp, c.sizeOfOptionalHeader, c.characteristics,
               c.characteristics & kCharacteristicsDll ? " (DLL)" : "");
  const OptionalHeader &o = f.optional;
  std::fprintf(out, "optional header: Magic 0x%X linker %u.%u SizeOfCode 0x%X SizeOfInitializedData 0x%X "
               "SizeOfUninitializedData 0x%X\n", o.magic, o.majorLinkerVersion, o.minorLinkerVersion,
               o.sizeOfCode, o.sizeOfInitializedData, o.sizeOfUninitializedData);
  std::fprintf(out, "  AddressOfEntryPoint 0x%X BaseOfCode 0x%X BaseOfData 0x%X ImageBase 0x%X\n",
               o.addressOfEntryPoint, o.baseOfCode, o.baseOfData, o.imageBase);
  std::fprintf(out, "  SectionAlignment 0x%X FileAlignment 0x%X OS %u.%u image %u.%u subsystem %u.%u\n",
               o.sectionAlignment, o.fileAlignment, o.majorOsVersion, o.minorOsVersion, o.majorImageVersion,
               o.minorImageVersion, o.majorSubsystemVersion, o.minorSubsystemVersion);
  std::fprintf(out, "  SizeOfImage 0x%X SizeOfHeaders 0x%X CheckSum 0x%X Subsystem %u DllCharacteristics 0x%X\n",
               o.sizeOfImage, o.sizeOfHeaders, o.checkSum, o.subsystem, o.dllCharacteristics);
  // Each pair is reserve size, then commit size, first for the stack and then for the heap.
  std::fprintf(out, "  stack 0x%X/0x%X heap 0x%X/0x%X LoaderFlags 0x%X NumberOfRvaAndSizes %u\n",
               o.sizeOfStackReserve, o.sizeOfStackCommit, o.sizeOfHeapReserve, o.sizeOfHeapCommit,
               o.loaderFlags, o.numberOfRvaAndSizes);
  // Goes through all kDirectoryCount slots whatever NumberOfRvaAndSizes says. A slot is left out
  // only when both its fields are zero, so one with a size but no RVA still shows up.
  for (int i = 0; i < kDirectoryCount; ++i)
    if (o.directories[i].rva || o.directories[i].size)
      std::fprintf(out, "  directory %2d %-16s RVA 0x%08X size 0x%X\n", i, kDirectoryNames[i],
                   o.directories[i].rva, o.directories[i].size);
}

void PrintSections(const PeFile &f, std::FILE *out) {
  std::fprintf(out, "sections:\n");
  for (const PeSection &s : f.sections) {
    const SectionHeader &h = s.header;
    // Section names in the header have room for eight bytes, so the padding to eight keeps the
    // columns aligned.
    std::fprintf(out, "  %-8s VirtualSize 0x%08X RVA 0x%08X SizeOfRawData 0x%08X PointerToRawData 0x%08X "
                 "flags 0x%08X\n", s.name.c_str(), h.virtualSize, h.virtualAddress, h.sizeOfRawData,
                 h.pointerToRawData, h.characteristics);
  }
}

void PrintImports(const PeFile &f, std::FILE *out) {
  for (const PeImportModule &m : f.imports) {
    std::fprintf(out, "import %s: name RVA 0x%X slots RVA 0x%X lookup RVA 0x%X\n", m.name.c_str(),
                 m.entry.nameRva, m.entry.slotsRva, m.entry.lookupTable);
    // An entry imports either by ordinal or by name, and only the matching fields are printed. For
    // a name, the number in brackets is the entry value itself, shown beside the hint and name it
    // led to.
    for (const PeImportEntry &e : m.entries) {
      if (e.byOrdinal)
        std::fprintf(out, "  slot 0x%08X ordinal %u\n", e.slotRva, e.ordinal);
      else
        std::fprintf(out, "  slot 0x%08X hint %u %s (entry 0x%X)\n", e.slotRva, e.hint, e.name.c_str(), e.value);
    }
  }
}

void PrintExports(const PeFile &f, std::FILE *out) {
  // A file without an export directory prints nothing here, not even a heading.
  if (!f.exports) return;
  const PeExports &e = *f.exports;
  const ExportDirectory &d = e.directory;
  std::fprintf(out, "exports %s: TimeDateStamp 0x%08X base %u addresses %u names %u tables 0x%X 0x%X 0x%X\n",
               e.moduleName.c_str(), d.timeDateStamp, d.ordinalBase, d.addressCount, d.nameCount,
               d.addressTableRva, d.namePointerRva, d.ordinalTableRva);
  // The position in the address table plus the base gives the public ordinal: with base 5, the
  // third address (i = 2) is ordinal 7. Entries whose RVA is 0 are listed too, so gaps in the
  // ordinals stay visible.
  for (size_t i = 0; i < e.addresses.size(); ++i)
    std::fprintf(out, "  ordinal %zu RVA 0x%08X\n", i + d.ordinalBase, e.addresses[i]);
  // A name holds an index into the address table, without the base. Adding the base gives the same
  // number as the ordinal lines above, so the two lists can be matched.
  for (const PeExportName &n : e.names)
    std::fprintf(out, "  name \"%s\" at 0x%X -> ordinal %u\n", n.name.c_str(), n.nameRva, n.index + d.ordinalBase);
}

void PrintRelocations(const PeFile &f, std::FILE *out) {
  for (const PeRelocBlock &b : f.relocations) {
    std::fprintf(out, "relocations page 0x%08X size %u:", b.pageRva, b.size);
    // The top four bits of an entry are the relocation type and the low twelve the offset in the
    // page. 0x3A10 prints as 3:A10, and in the block for page 0x1000 it refers to RVA 0x1A10.
    for (uint16_t entry : b.entries) std::fprintf(out, " %X:%03X", entry >> 12, entry & 0xFFF);
    std::fprintf(out, "\n");
  }
}

// The resource tree arrives as a flat list, and its shape shows only through the order of the
// nodes and their depth. Depth also indexes kLevels, so it must stay between 0 and 2.
void PrintResources(const PeFile &f, std::FILE *out) {
  static const char *const kLevels[] = {"type", "name", "language"};
  for (const PeResourceNode &n : f.resources) {
    // The empty string printed with width 2 * depth makes the indent: none for a type, two spaces
    // for a name, four for a language.
    std::fprintf(out, "%*sresource %s 0x%X", 2 * n.depth, "", kLevels[n.depth], n.nameOrId);
    if (n.isDirectory)
      std::fprintf(out, ": directory of %u entries\n", n.entryCount);
    else
      std::fprintf(out, ": data RVA 0x%X size 0x%X code page %u\n", n.data.dataRva, n.data.size, n.data.codePage);
  }
}

void PrintDebug(const PeFile &f, std::FILE *out) {
  // Only the CodeView type gets a name; others show their number alone. Both the RVA and the file
  // position of the data are printed, as the entry stores them separately.
  for (const DebugDirectory &d : f.debug)
    std::fprintf(out, "debug entry: type %u%s SizeOfData 0x%X AddressOfRawData 0x%X PointerToRawData 0x%X\n",
                 d.type, d.type == kDebugTypeCodeView ? " (CodeView)" : "", d.sizeOfData, d.addressOfRawData,
                 d.pointerToRawData);
}

}  // namespace

// Works from the parsed PeFile alone and needs no raw bytes. Headers and the sections heading are
// printed for every file, while the later parts print nothing when their lists are empty.
void PrintPeFile(const PeFile &file, std::FILE *out) {
  PrintHeaders(file, out);
  PrintSections(file, out);
  PrintImports(file, out);
  PrintExports(file, out);
  PrintRelocations(file, out);
  PrintResources(file, out);
  PrintDebug(file, out);
}

}  // namespace pedump
