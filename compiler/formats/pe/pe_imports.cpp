// The import section.  Its slots serve the loader both as lookup table and
// as address table, so the directory entries carry no separate lookup
// table.  The slot layout is shared with the linker, which stores each
// slot's address into the thunk of its record before the file is written.
#include <cstring>

#include "formats/pe/pe_sections.h"

namespace tv::pe {

namespace {

bool IsImport(const PeFixup &fixup) { return fixup.kind == uint8_t(PeFixupKind::kImport); }

uint32_t DirectorySize(size_t moduleCount) {
  return uint32_t((moduleCount + 1) * sizeof(ImportDirectoryEntry));
}

// Number of slots of each module, its terminating zero slot included.
std::vector<uint32_t> SlotCounts(const std::vector<PeFixup> &fixups, size_t moduleCount) {
  std::vector<uint32_t> counts(moduleCount + 1, 1);
  counts[0] = 0;
  for (const PeFixup &fixup : fixups)
    if (IsImport(fixup)) {
      if (fixup.module == 0 || fixup.module > moduleCount)
        FailInternal("Import module " + std::to_string(fixup.module) + " out of range");
      ++counts[fixup.module];
    }
  return counts;
}

// The DLL name with ".dll", then the hint/name entries of the module's named
// records in list order, then a zero dword.  Named slots get their entry's
// RVA.
void WriteModuleNames(ByteWriter &out, const PeImage &image, uint16_t module, uint32_t start,
                      uint32_t rva, const std::vector<uint32_t> &slots) {
  uint32_t entryAt = start + uint32_t(module - 1) * sizeof(ImportDirectoryEntry);
  out.Patch32(entryAt + offsetof(ImportDirectoryEntry, nameRva), rva + out.Position() - start);
  out.ZText(image.dllNames[module - 1] + ".dll");
  for (size_t i = 0; i < image.fixups.size(); ++i) {
    const PeFixup &fixup = image.fixups[i];
    if (!IsImport(fixup) || fixup.module != module) continue;
    uint32_t slotAt = start + slots[i];
    if (fixup.importName.empty()) {
      out.Patch32(slotAt, kImportByOrdinal + fixup.ordinal);
      continue;
    }
    out.Patch32(slotAt, rva + out.Position() - start);
    out.U16(0);  // hint
    out.Raw(fixup.importName.data(), fixup.importName.size());
    out.U16(0);
  }
  out.U32(0);
}

}  // namespace

std::vector<uint32_t> PeImportSlotOffsets(const std::vector<PeFixup> &fixups, size_t moduleCount) {
  std::vector<uint32_t> counts = SlotCounts(fixups, moduleCount);
  std::vector<uint32_t> next(moduleCount + 1);
  uint32_t at = DirectorySize(moduleCount);
  for (size_t m = 1; m <= moduleCount; ++m) {
    next[m] = at;
    at += 4 * counts[m];
  }
  std::vector<uint32_t> offsets(fixups.size(), 0);
  for (size_t i = 0; i < fixups.size(); ++i)
    if (IsImport(fixups[i])) {
      offsets[i] = next[fixups[i].module];
      next[fixups[i].module] += 4;
    }
  return offsets;
}

uint32_t PeImportSlotAddress(const PeImage &image, size_t index) {
  uint32_t rva = PeImportRva(uint32_t(image.code.size()), uint32_t(image.data.size()),
                             image.stackSize, image.uninitSize);
  return kImageBase + rva + PeImportSlotOffsets(image.fixups, image.dllNames.size()).at(index);
}

uint32_t WriteImportSection(ByteWriter &out, const PeImage &image, uint32_t rva) {
  size_t n = image.dllNames.size();
  std::vector<uint32_t> counts = SlotCounts(image.fixups, n);
  std::vector<uint32_t> slots = PeImportSlotOffsets(image.fixups, n);
  uint32_t start = out.Position();
  out.Zeros(DirectorySize(n));
  uint32_t slotStart = DirectorySize(n);
  for (size_t m = 1; m <= n; ++m) {
    if (image.dllNames[m - 1].empty()) FailInternal("Empty import module name");
    out.Patch32(start + uint32_t(m - 1) * sizeof(ImportDirectoryEntry) +
                    offsetof(ImportDirectoryEntry, slotsRva),
                rva + slotStart);
    out.Zeros(4 * counts[m]);
    slotStart += 4 * counts[m];
  }
  for (size_t m = 1; m <= n; ++m) WriteModuleNames(out, image, uint16_t(m), start, rva, slots);
  return out.Position() - start;
}

}  // namespace tv::pe
