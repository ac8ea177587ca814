// The PE reader: stub, file and optional headers, the section table; the
// tables behind the data directories are read by pe_read_tables.cpp.
#include <cstring>

#include "formats/pe/pe_read_cursor.h"

namespace tv::pe {

namespace {

constexpr uint32_t kMaxSections = 96;

void ReadHeaders(const std::vector<uint8_t> &bytes, PeFile &file) {
  Cursor mz(bytes, 0, bytes.size(), "MZ header");
  file.mz = mz.Struct<MzHeader>("e_magic");
  if (std::memcmp(file.mz.e_magic, "MZ", 2) != 0) mz.Fail("e_magic", "not \"MZ\"");
  Cursor pe(bytes, file.mz.e_lfanew, bytes.size(), "PE signature");
  // Read as a little-endian number, the bytes 'P' (0x50), 'E' (0x45), 0, 0 give 0x00004550.
  if (pe.U32("signature") != 0x00004550) pe.Fail("signature", "not \"PE\\0\\0\"");
  Cursor coff(bytes, pe.Position(), bytes.size(), "COFF header");
  file.coff = coff.Struct<CoffHeader>("Machine");
  if (file.coff.machine != kMachine386) coff.Fail("Machine", Hex(file.coff.machine) + " is not Intel 386");
  // A larger optional header is accepted, since ReadSections() skips the stored size rather than
  // that of the struct.
  if (file.coff.sizeOfOptionalHeader < sizeof(OptionalHeader))
    coff.Fail("SizeOfOptionalHeader", Hex(file.coff.sizeOfOptionalHeader) + " is below 0xE0");
  if (file.coff.numberOfSections == 0 || file.coff.numberOfSections > kMaxSections)
    coff.Fail("NumberOfSections", std::to_string(file.coff.numberOfSections));
  Cursor opt(bytes, coff.Position(), bytes.size(), "optional header");
  file.optional = opt.Struct<OptionalHeader>("Magic");
  if (file.optional.magic != kOptionalMagic) opt.Fail("Magic", Hex(file.optional.magic) + " is not PE32");
  if (file.optional.numberOfRvaAndSizes > kDirectoryCount)
    opt.Fail("NumberOfRvaAndSizes", std::to_string(file.optional.numberOfRvaAndSizes));
  // The struct was copied whole, so entries past the stored count may hold unrelated bytes.
  // Cleared, they have size 0 and the table readers return at once.
  for (uint32_t i = file.optional.numberOfRvaAndSizes; i < kDirectoryCount; ++i)
    file.optional.directories[i] = {0, 0};
  uint32_t align = file.optional.sectionAlignment;
  // A power of two shares no bit with itself minus one: 0x10000 & 0xFFFF is 0. Zero is refused
  // separately; ReadSections() divides by this value.
  if (align == 0 || (align & (align - 1)) != 0) opt.Fail("SectionAlignment", Hex(align));
}

void ReadSections(const std::vector<uint8_t> &bytes, PeFile &file) {
  // For the files this toolchain writes this is 0x100 + 4 + 20 + 224 = 0x1F8, the value of
  // kSectionTableOffset.
  uint64_t at = uint64_t(file.mz.e_lfanew) + 4 + sizeof(CoffHeader) + file.coff.sizeOfOptionalHeader;
  Cursor table(bytes, at, bytes.size(), "section table");
  uint64_t nextRva = 0;
  for (uint32_t i = 0; i < file.coff.numberOfSections; ++i) {
    PeSection s;
    s.header = table.Struct<SectionHeader>("section header");
    // A name of eight characters fills the field without a closing zero, so the length has to be
    // bounded.
    s.name.assign(s.header.name, strnlen(s.header.name, sizeof s.header.name));
    const SectionHeader &h = s.header;
    std::string field = s.name + " ";
    if (uint64_t(h.pointerToRawData) + h.sizeOfRawData > bytes.size())
      table.Fail(field + "SizeOfRawData", "stored bytes end at " +
                                              Hex(uint64_t(h.pointerToRawData) + h.sizeOfRawData) +
                                              " beyond the file's end " + Hex(bytes.size()));
    // Sections must come in ascending order. One may start exactly where the previous one ends, if
    // that address is aligned.
    if (h.virtualAddress < nextRva || h.virtualAddress % file.optional.sectionAlignment)
      table.Fail(field + "VirtualAddress", Hex(h.virtualAddress) + " overlaps or is not aligned");
    nextRva = uint64_t(h.virtualAddress) + (h.virtualSize ? h.virtualSize : h.sizeOfRawData);
    file.sections.push_back(std::move(s));
  }
  // As the addresses ascend, nextRva now holds the end of the highest section.
  if (nextRva > file.optional.sizeOfImage)
    throw PeReadError("optional header", "SizeOfImage",
                      Hex(file.optional.sizeOfImage) + " below the end of the last section " + Hex(nextRva));
  uint32_t entry = file.optional.addressOfEntryPoint;
  // An entry point of zero means that there is none, so it is not looked up.
  if (entry && !SectionAt(file, entry))
    throw PeReadError("optional header", "AddressOfEntryPoint", Hex(entry) + " outside every section");
}

}  // namespace

std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
  return text;
}

// Only stored bytes count: a section at 0x20000 with 0x200 of them contains 0x201FF but not
// 0x20200, even if its virtual size is larger. The result points into file.sections and is valid
// until that vector changes.
const PeSection *SectionAt(const PeFile &file, uint32_t rva) {
  for (const PeSection &s : file.sections)
    if (rva >= s.header.virtualAddress && rva - s.header.virtualAddress < s.header.sizeOfRawData)
      return &s;
  return nullptr;
}

Cursor ReadContext::AtRva(uint32_t rva, const std::string &table, const char *field) const {
  const PeSection *s = SectionAt(file, rva);
  if (!s) throw PeReadError(table, field, "RVA " + Hex(rva) + " outside the stored bytes of every section");
  // The distance into the section is the same in memory and in the file: with a section at 0x10000
  // stored at 0x400, RVA 0x10010 is file position 0x410.
  uint64_t start = uint64_t(s->header.pointerToRawData) + (rva - s->header.virtualAddress);
  return Cursor(bytes, start, uint64_t(s->header.pointerToRawData) + s->header.sizeOfRawData, table);
}

// Headers come first, then sections, because the table readers need the directories and turn RVAs
// into file positions through the section list. An error leaves as a PeReadError, so the caller
// never receives a partly filled PeFile.
PeFile ReadPeFile(const std::vector<uint8_t> &bytes) {
  PeFile file;
  ReadHeaders(bytes, file);
  ReadSections(bytes, file);
  ReadContext c{bytes, file};
  ReadImports(c);
  ReadExports(c);
  ReadRelocations(c);
  ReadResources(c);
  ReadDebug(c);
  return file;
}

}  // namespace tv::pe
