// The PE executable writer: lays out the whole file in memory (headers
// last, once every size is known), then writes it under a temporary name
// that is renamed into place.
#include <cstring>

#include "formats/pe/pe_sections.h"

namespace tv::pe {

namespace {

// WriteStub puts the message directly behind these 14 bytes. With the 64-byte MZ header in front,
// the code starts at file offset 0x40 and the text at 0x4E, so a change in this array's length
// moves the text.
constexpr uint8_t kStubCode[14] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                   0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr const char *kProgramStubText = "This program requires Microsoft Windows95 !";
constexpr const char *kLibraryStubText = "This DLL is not executable.";
// Sizes beyond this cannot be rounded to 64 KB steps within 32 bits.
constexpr uint64_t kMaxImageSize = 0x70000000;

bool IsLibrary(const PeImage &image) { return image.kind == PeModuleKind::kLibrary; }

// The DOS stub prints its message (line feed and comma included) and exits.
void WriteStub(ByteWriter &out, const PeImage &image) {
  MzHeader mz{};
  std::memcpy(mz.e_magic, "MZ", 2);
  // In MZ terms, two pages with 0x50 bytes used in the last declare a load size of 512 + 80 = 592
  // bytes.
  mz.e_cblp = 0x50;
  mz.e_cp = 2;
  // The header size counts 16-byte paragraphs: 4 * 16 = 64 bytes, exactly the MzHeader written
  // here, so DOS starts loading at the stub code.
  mz.e_cparhdr = 4;
  mz.e_minalloc = 8;
  mz.e_maxalloc = 0xFFFF;
  mz.e_ss = 0x000A;
  mz.e_sp = 0x0200;
  mz.e_lfarlc = 0x0040;
  mz.e_lfanew = kPeSignatureOffset;
  out.Raw(&mz, sizeof mz);
  out.Raw(kStubCode, sizeof kStubCode);
  const char *text = IsLibrary(image) ? kLibraryStubText : kProgramStubText;
  out.Raw(text, std::strlen(text));
  out.U8(0x0A);
  out.U8(',');
  // DOS string output stops at '$', not at a zero byte, so the message needs this terminator.
  out.U8('$');
  // The gap up to the signature is filled with zeros. The program stub takes 64 + 14 + 43 + 3 =
  // 124 bytes. A longer text must still end before kPeSignatureOffset, because the subtraction is
  // unsigned.
  out.Zeros(kPeSignatureOffset - out.Position());
}

// An absolute field lies wholly in the code or wholly in the initialised
// data (offsets behind the code count into the data).
bool FieldInsideImage(const PeImage &image, uint32_t offset) {
  // 64-bit arithmetic keeps `at + 4` from wrapping for offsets near 4 GB. With 100 bytes of code,
  // offset 96 passes and offset 98 fails, since it would straddle the border; offset 100 is the
  // first data byte.
  uint64_t at = offset, code = image.code.size();
  if (at + 4 <= code) return true;
  return at >= code && at - code + 4 <= image.data.size();
}

// Runs before anything is laid out, so the phases can narrow sizes to 32 bits and patch fields
// without repeating these checks.
void CheckInput(const PeImage &image) {
  // The sum starts from a 64-bit operand, so large stack and data sizes cannot wrap below the
  // limit.
  uint64_t size = uint64_t(image.code.size()) + image.data.size() + image.stackSize + image.uninitSize;
  if (size > kMaxImageSize) FailInternal("Executable image exceeds 1.75 GB");
  // An image without code passes with whatever entry offset it has.
  if (image.entryOffset >= image.code.size() && !image.code.empty())
    FailInternal("Entry point outside the code object");
  for (const PeFixup &fixup : image.fixups) {
    if (fixup.kind != uint8_t(PeFixupKind::kAbsolute) && fixup.kind != uint8_t(PeFixupKind::kImport))
      throw PeWriteFailure{{kPeErrInternal, "Illegal fixup type", kPeAsmIllegalFixup}};
    if (fixup.kind == uint8_t(PeFixupKind::kAbsolute) && !FieldInsideImage(image, fixup.offset))
      FailInternal("Fixup outside the code and data objects");
  }
}

// The name is copied without its terminating zero. It relies on the header being zero-initialised
// and on the name fitting the 8-byte field.
void SetName(SectionHeader &section, const char *name, uint32_t flags) {
  std::memcpy(section.name, name, std::strlen(name));
  section.characteristics = flags;
}

// Every field that does not depend on the sections' sizes.
PeHeaders InitPeHeaders(const PeImage &image) {
  PeHeaders h{};
  std::memcpy(h.signature, "PE\0\0", 4);
  h.coff.machine = kMachine386;
  h.coff.timeDateStamp = image.timeStamp;
  h.coff.sizeOfOptionalHeader = sizeof(OptionalHeader);
  h.coff.characteristics = IsLibrary(image) ? kLibraryCharacteristics : kProgramCharacteristics;
  OptionalHeader &o = h.optional;
  o.magic = kOptionalMagic;
  o.majorLinkerVersion = 2;
  o.minorLinkerVersion = 25;
  o.sizeOfCode = uint32_t(image.code.size());
  o.sizeOfInitializedData = uint32_t(image.data.size());
  // The image counts the entry from the start of the code, while the header wants an RVA.
  o.addressOfEntryPoint = kCodeRva + image.entryOffset;
  o.baseOfCode = kCodeRva;
  // The data address follows from the code size alone, so it is known before any section is
  // written. The DATA header, the exports and the relocations all take it from here.
  o.baseOfData = PeDataRva(o.sizeOfCode);
  o.imageBase = kImageBase;
  o.sectionAlignment = kSectionAlignment;
  o.fileAlignment = kFileAlignment;
  o.majorOsVersion = 1;
  o.majorSubsystemVersion = 3;
  o.minorSubsystemVersion = 10;
  o.sizeOfHeaders = kHeadersSize;
  // Any application type other than kGui is marked as a console program.
  o.subsystem = image.appType == PeAppType::kGui ? kSubsystemGui : kSubsystemConsole;
  o.sizeOfStackReserve = image.stackSize;
  o.sizeOfStackCommit = 0x2000;
  o.sizeOfHeapReserve = image.heapSize;
  o.sizeOfHeapCommit = 0x1000;
  o.numberOfRvaAndSizes = kDirectoryCount;
  SetName(h.sections[0], "CODE", kCodeFlags);
  SetName(h.sections[1], "DATA", kDataFlags);
  SetName(h.sections[2], ".idata", kDataFlags);
  SetName(h.sections[3], ".edata", kReadOnlyFlags);
  SetName(h.sections[4], ".reloc", kSharedReadFlags);
  return h;
}

// CODE and DATA: the code image and the initialised data, each padded to
// 512 bytes.  The data section's memory also holds the stack and the
// uninitialised data.
void WriteImagePages(ByteWriter &out, const PeImage &image, PeHeaders &h) {
  SectionHeader &code = h.sections[0], &data = h.sections[1];
  code.virtualAddress = kCodeRva;
  code.pointerToRawData = out.Position();
  out.Raw(image.code.data(), image.code.size());
  out.PadTo(kFileAlignment);
  CloseSection(code, uint32_t(image.code.size()));
  data.virtualAddress = h.optional.baseOfData;
  data.pointerToRawData = out.Position();
  out.Raw(image.data.data(), image.data.size());
  out.PadTo(kFileAlignment);
  // CloseSection does not fit here because the two sizes count different things: memory covers
  // data, stack and uninitialised data, while the file stores only the data. For 100 data bytes
  // the file holds 512, however large the stack is.
  data.virtualSize = PeVirtualSize(uint32_t(image.data.size()) + image.stackSize + image.uninitSize);
  data.sizeOfRawData = PeFileSize(uint32_t(image.data.size()));
}

void SetDirectory(PeHeaders &h, int index, uint32_t rva, uint32_t size) {
  h.optional.directories[index] = {rva, size};
}

// Each table goes through the same steps: place, write, record, close, pad. Placing needs the
// previous header closed, and the contents need the new section's RVA. The data directory gets the
// exact byte size, the section header the rounded ones. Padding brings the output to the file
// offset that the next PlaceSection computes.
void WriteTableSections(ByteWriter &out, const PeImage &image, PeHeaders &h) {
  SectionHeader &idata = h.sections[2], &edata = h.sections[3], &reloc = h.sections[4];
  PlaceSection(idata, h.sections[1]);
  uint32_t size = WriteImportSection(out, image, idata.virtualAddress);
  SetDirectory(h, kDirImport, idata.virtualAddress, size);
  CloseSection(idata, size);
  out.PadTo(kFileAlignment);

  PlaceSection(edata, idata);
  uint32_t textRva = 0;
  size = WriteExportSection(out, image, edata.virtualAddress, h.optional.baseOfData,
                            h.coff.timeDateStamp, textRva);
  SetDirectory(h, kDirExport, edata.virtualAddress, size);
  SetDirectory(h, kDirText, textRva, 28);
  CloseSection(edata, size);
  out.PadTo(kFileAlignment);

  PlaceSection(reloc, edata);
  size = WriteRelocationSection(out, image, h.optional.baseOfData);
  SetDirectory(h, kDirBaseReloc, reloc.virtualAddress, size);
  CloseSection(reloc, size);
  out.PadTo(kFileAlignment);
}

// The header is returned rather than stored in `h`, which has room for the five fixed sections
// only.
SectionHeader WriteResources(ByteWriter &out, const PeImage &image, PeHeaders &h,
                             const SectionHeader &previous) {
  SectionHeader rsrc{};
  SetName(rsrc, ".rsrc", kSharedReadFlags);
  PlaceSection(rsrc, previous);
  uint32_t size = WriteResourceSection(out, image, rsrc.virtualAddress);
  SetDirectory(h, kDirResource, rsrc.virtualAddress, size);
  CloseSection(rsrc, size);
  out.PadTo(kFileAlignment);
  return rsrc;
}

// The debug block opens with a debug directory entry: a CodeView entry for
// what follows it, which data directory 6 points to.
SectionHeader WriteDebug(ByteWriter &out, const PeImage &image, PeHeaders &h,
                         const SectionHeader &previous) {
  SectionHeader debug{};
  SetName(debug, ".debug", kSharedReadFlags);
  PlaceSection(debug, previous);
  uint32_t p = out.Position(), rva = debug.virtualAddress;
  // The callback receives the block's final file position and RVA, so it can store absolute
  // locations. The padding after the previous section makes `p` equal to the header's
  // pointerToRawData.
  std::vector<uint8_t> block = image.debugBlock(p, rva);
  // This check must precede the copy below, which reads an entry from the block's start, and the
  // subtraction that computes sizeOfData.
  if (block.size() < kDebugEntrySlot) FailInternal("Debug block without its directory entry");
  if (block.size() > kMaxImageSize) FailInternal("Debug block exceeds 1.75 GB");
  DebugDirectory entry{};
  // Only the type, size and two locations are replaced; the entry's other fields stay as the
  // callback set them.
  std::memcpy(&entry, block.data(), sizeof entry);
  entry.type = kDebugTypeCodeView;
  entry.sizeOfData = uint32_t(block.size()) - kDebugEntrySlot;
  entry.addressOfRawData = rva + kDebugEntrySlot;
  entry.pointerToRawData = p + kDebugEntrySlot;
  std::memcpy(block.data(), &entry, sizeof entry);
  out.Raw(block.data(), block.size());
  SetDirectory(h, kDirDebug, rva, sizeof(DebugDirectory));
  // The block is not padded, so the header must give the exact size. That works because this
  // section is the last in the file.
  CloseSection(debug, uint32_t(block.size()), true);
  return debug;
}

// Sections are appended in file order while `h` collects their addresses and sizes, and the
// headers are copied over reserved zeros at the end. CheckInput runs before `bytes` is cleared, so
// rejected input leaves the buffer as it was.
void BuildFile(const PeImage &image, std::vector<uint8_t> &bytes) {
  CheckInput(image);
  bytes.clear();
  bytes.reserve(kHeadersSize + image.code.size() + image.data.size() + 4 * kFileAlignment +
                image.fixups.size() * 24);
  ByteWriter out(bytes);
  WriteStub(out, image);
  PeHeaders h = InitPeHeaders(image);
  out.Zeros(kHeadersSize - out.Position());  // the headers follow at the end
  WriteImagePages(out, image, h);
  WriteTableSections(out, image, h);
  std::vector<SectionHeader> extra;
  if (!image.resources.empty()) extra.push_back(WriteResources(out, image, h, h.sections[4]));
  // Debug data follows .rsrc if there is one, otherwise .reloc, which keeps both address ranges
  // contiguous.
  if (image.debugBlock)
    extra.push_back(WriteDebug(out, image, h, extra.empty() ? h.sections[4] : extra.back()));
  const SectionHeader &last = extra.empty() ? h.sections[4] : extra.back();
  // Sections follow each other without gaps in memory, so the end of the last one is the size of
  // the image.
  h.optional.sizeOfImage = last.virtualAddress + last.virtualSize;
  h.coff.numberOfSections = uint16_t(5 + extra.size());
  // Copied only after the last append, since `bytes` may have moved while growing. PeHeaders holds
  // the signature, both headers and the five fixed section headers in file order.
  std::memcpy(bytes.data() + kPeSignatureOffset, &h, sizeof h);
  // Optional section headers continue the table: it starts at 0x1F8, five 40-byte headers end at
  // 0x2C0, and the first extra one goes there.
  for (size_t i = 0; i < extra.size(); ++i)
    std::memcpy(bytes.data() + kPeSignatureOffset + sizeof h + i * sizeof(SectionHeader), &extra[i],
                sizeof(SectionHeader));
}

}  // namespace

[[noreturn]] void FailInternal(const std::string &text) {
  throw PeWriteFailure{{kPeErrInternal, text, kPeAsmInternal}};
}

[[noreturn]] void FailExport(const std::string &text) {
  throw PeWriteFailure{{kPeErrIllegalExport, text, 0}};
}

// `previous` must already have its final sizes. A section at file offset 0x600 with 0x1400 stored
// bytes puts the next one at 0x1A00.
void PlaceSection(SectionHeader &section, const SectionHeader &previous) {
  section.virtualAddress = previous.virtualAddress + previous.virtualSize;
  section.pointerToRawData = previous.pointerToRawData + previous.sizeOfRawData;
}

// For 5000 bytes the stored size becomes 5120, ten units of 512; with `exactRaw` it stays 5000.
void CloseSection(SectionHeader &section, uint32_t size, bool exactRaw) {
  section.virtualSize = PeVirtualSize(size);
  section.sizeOfRawData = exactRaw ? size : PeFileSize(size);
}

// Turns the phases' exceptions into a result. Only PeWriteFailure is caught, so others, such as a
// failed allocation, reach the caller. After a false return `out` may hold a partial file; `error`
// is set only then.
bool BuildPeFile(const PeImage &image, std::vector<uint8_t> &out, PeWriteError &error) {
  try {
    BuildFile(image, out);
    return true;
  } catch (const PeWriteFailure &failure) {
    error = failure.error;
    return false;
  }
}

}  // namespace tv::pe
