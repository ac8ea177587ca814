// The writer's layout, read back through the checking reader and checked
// against objdump.
#include <algorithm>
#include <unistd.h>

#include "pe_test_util.h"

namespace tv::pe::test {
namespace {

// Tests build a small image, change what they are about, turn it into file bytes in memory and
// read those back, so expectations fall mainly on parsed headers and tables. Where a value has no
// parsed field, the raw bytes are compared at a section's file offset. Import and Absolute make
// the fixup records that drive the import, relocation and refusal tests. The refusal cases stop at
// the failed build and look at the error alone, while the last test goes through the disk and
// checks what a failure leaves there.
const PeSection &Section(const PeFile &file, const std::string &name) {
  for (const PeSection &s : file.sections)
    if (s.name == name) return s;
  // Recorded as a non-fatal failure because a function with a return value cannot use a fatal
  // assertion. The first section only serves as a valid reference to return, so the list must not
  // be empty.
  ADD_FAILURE() << "no section " << name;
  return file.sections.front();
}

// Modules count from 1 in the order of dllNames. An empty name with an ordinal imports by number.
// The offset keeps its default, and a test that cares about the page sets it afterwards.
PeFixup Import(uint16_t module, const std::string &name, uint16_t ordinal = 0) {
  PeFixup f;
  f.kind = uint8_t(PeFixupKind::kImport);
  f.module = module;
  f.importName = name;
  f.ordinal = ordinal;
  return f;
}

// The kind is left at its default, which the tests treat as an absolute address field. The offset
// counts through the code and on into the data: with 8 bytes of code, 8 + 0x10 is data offset
// 0x10.
PeFixup Absolute(uint32_t offset) {
  PeFixup f;
  f.offset = offset;
  return f;
}

TEST(PeWriter, ProgramWithoutTablesHasFiveSectionsAndEmptyTables) {
  PeImage image = SmallProgram();
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  ASSERT_EQ(file.sections.size(), 5u);
  const char *names[] = {"CODE", "DATA", ".idata", ".edata", ".reloc"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(file.sections[i].name, names[i]);
  EXPECT_EQ(file.coff.characteristics, 0x818E);
  // One directory entry is 20 bytes, so without modules just the closing zero entry is left.
  EXPECT_EQ(file.optional.directories[kDirImport].size, 20u);
  EXPECT_TRUE(file.imports.empty());
  const ExportDirectory &e = file.exports->directory;
  uint32_t x = Section(file, ".edata").header.virtualAddress;
  // The export directory's size covers more than its tables: 40 bytes of header, 10 of name and 29
  // of text make 79. The text directory below counts 28, one byte less. With no exports the three
  // tables take no room and share the address x + 40.
  EXPECT_EQ(file.optional.directories[kDirExport].size, 40u + 10 + 29);  // "HELLO.EXE" + zero
  EXPECT_EQ(e.addressTableRva, x + 40);
  EXPECT_EQ(e.namePointerRva, x + 40);
  EXPECT_EQ(e.ordinalTableRva, x + 40);
  EXPECT_EQ(file.exports->moduleName, "HELLO.EXE");
  EXPECT_EQ(file.optional.directories[kDirText].rva, x + 50);
  EXPECT_EQ(file.optional.directories[kDirText].size, 28u);
  EXPECT_EQ(file.optional.directories[kDirBaseReloc].size, 0u);
  EXPECT_TRUE(file.relocations.empty());
  // Even an empty relocation section takes a full 64 KB step of the address space, and the image
  // ends behind it.
  EXPECT_EQ(file.optional.sizeOfImage, Section(file, ".reloc").header.virtualAddress + 0x10000);
  // The stub's message with its line feed and comma.
  std::string text = "This program requires Microsoft Windows95 !\n,$";
  EXPECT_EQ(std::string(bytes.begin() + 0x4E, bytes.begin() + 0x4E + text.size()), text);
  // Offset 0x0A of the MZ header is the minimum of extra memory in 16-byte paragraphs, so 8 asks
  // for 128 bytes.
  EXPECT_EQ(bytes[0x0A], 8);
  ExpectObjdumpParses(bytes, "plain.exe");
}

TEST(PeWriter, FixedHeaderFieldsAndSectionFlags) {
  PeImage image = SmallProgram();
  image.timeStamp = 0x5A3B1C2D;
  image.stackSize = 0x40000;
  image.heapSize = 0x200000;
  image.entryOffset = 2;
  PeFile file = BuildAndRead(image);
  const OptionalHeader &o = file.optional;
  EXPECT_EQ(file.coff.timeDateStamp, 0x5A3B1C2Du);
  EXPECT_EQ(file.exports->directory.timeDateStamp, 0x5A3B1C2Du);
  EXPECT_EQ(file.coff.sizeOfOptionalHeader, 0xE0);
  // Major and minor are folded into one number to be compared at once: 225 stands for 2.25, and
  // further down 100 for 1.0 and 310 for 3.10.
  EXPECT_EQ(o.majorLinkerVersion * 100 + o.minorLinkerVersion, 225);
  EXPECT_EQ(o.addressOfEntryPoint, 0x10002u);
  EXPECT_EQ(o.imageBase, 0x400000u);
  EXPECT_EQ(o.sectionAlignment, 0x10000u);
  EXPECT_EQ(o.fileAlignment, 0x200u);
  EXPECT_EQ(o.majorOsVersion * 100 + o.minorOsVersion, 100);
  EXPECT_EQ(o.majorSubsystemVersion * 100 + o.minorSubsystemVersion, 310);
  EXPECT_EQ(o.sizeOfHeaders, 0x400u);
  EXPECT_EQ(o.sizeOfStackReserve, 0x40000u);
  EXPECT_EQ(o.sizeOfStackCommit, 0x2000u);
  EXPECT_EQ(o.sizeOfHeapReserve, 0x200000u);
  EXPECT_EQ(o.sizeOfHeapCommit, 0x1000u);
  EXPECT_EQ(o.numberOfRvaAndSizes, 16u);
  // In section order: code is executable and readable, DATA and .idata are writable, .edata is
  // read-only, and .reloc is read-only with the shared bit.
  const uint32_t flags[] = {0x60000020, 0xC0000040, 0xC0000040, 0x40000040, 0x50000040};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(file.sections[i].header.characteristics, flags[i]) << i;
  EXPECT_EQ(file.sections[0].header.pointerToRawData, 0x400u);
}

TEST(PeWriter, SectionsFollowEachOtherAtSixtyFourKilobyteAndFileSteps) {
  PeImage image = SmallProgram();
  image.code.assign(0x10000, 0x90);
  image.data.assign(700, 0);
  image.uninitSize = 0x30000;
  PeFile file = BuildAndRead(image);
  const SectionHeader &code = file.sections[0].header, &data = file.sections[1].header;
  // Code of exactly 64 KB still gets a second step, so the virtual size is 0x20000 and the data
  // starts at 0x10000 + 0x20000 = 0x30000. The raw size stays 0x10000, as it is a multiple of 512
  // already.
  EXPECT_EQ(code.virtualSize, 0x20000u);
  EXPECT_EQ(code.sizeOfRawData, 0x10000u);
  EXPECT_EQ(file.optional.sizeOfCode, 0x10000u);
  EXPECT_EQ(file.optional.baseOfData, 0x30000u);
  EXPECT_EQ(data.virtualAddress, 0x30000u);
  EXPECT_EQ(data.pointerToRawData, 0x400u + 0x10000);
  EXPECT_EQ(data.sizeOfRawData, 0x400u);
  // Stack and uninitialised data enlarge the section in memory only. In the file the 700 bytes of
  // data are rounded up to 0x400.
  EXPECT_EQ(data.virtualSize, PeVirtualSize(700 + kDefaultStackSize + 0x30000));
  for (size_t i = 1; i < file.sections.size(); ++i) {
    const SectionHeader &prev = file.sections[i - 1].header, &s = file.sections[i].header;
    EXPECT_EQ(s.virtualAddress, prev.virtualAddress + prev.virtualSize) << i;
    EXPECT_EQ(s.pointerToRawData, prev.pointerToRawData + prev.sizeOfRawData) << i;
  }
  // The import address can be computed from the sizes alone, before a file exists; it has to agree
  // with where the writer really puts .idata.
  EXPECT_EQ(file.sections[2].header.virtualAddress,
            PeImportRva(0x10000, 700, kDefaultStackSize, 0x30000));
}

TEST(PeWriter, ImportSlotsAndNamesFollowTheModuleOrder) {
  PeImage image = SmallProgram();
  image.dllNames = {"KERNEL32", "USER32"};
  image.fixups = {Import(2, "MessageBoxA"), Import(1, "GetStdHandle"), Absolute(0),
                  Import(1, "WriteFile")};
  // One result per fixup, in fixup order, with 0 for the absolute one. Two modules and the closing
  // entry take 60 bytes; KERNEL32 then has slots 60 and 64 and a zero at 68, USER32 slot 72 and a
  // zero at 76, so the names start at 80.
  std::vector<uint32_t> slots = PeImportSlotOffsets(image.fixups, 2);
  EXPECT_EQ(slots, (std::vector<uint32_t>{72, 60, 0, 64}));
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  uint32_t rva = Section(file, ".idata").header.virtualAddress;
  // The argument is the index of the fixup, not of the slot: fixup 3 is WriteFile, the second slot
  // of KERNEL32.
  EXPECT_EQ(PeImportSlotAddress(image, 3), kImageBase + rva + 64);
  ASSERT_EQ(file.imports.size(), 2u);
  EXPECT_EQ(file.imports[0].name, "KERNEL32.dll");
  EXPECT_EQ(file.imports[0].entry.slotsRva, rva + 60);
  EXPECT_EQ(file.imports[0].entry.nameRva, rva + 80);
  EXPECT_EQ(file.imports[1].entry.slotsRva, rva + 72);
  ASSERT_EQ(file.imports[0].entries.size(), 2u);
  EXPECT_EQ(file.imports[0].entries[0].name, "GetStdHandle");
  EXPECT_EQ(file.imports[0].entries[1].name, "WriteFile");
  // Name entries take the name's length + 4, unaligned: "KERNEL32.dll\0" is
  // 13 bytes, so WriteFile's entry follows GetStdHandle's at 93 + 16.
  EXPECT_EQ(file.imports[0].entries[0].value, rva + 93);
  EXPECT_EQ(file.imports[0].entries[1].value, rva + 109);
  EXPECT_EQ(file.imports[1].entries[0].name, "MessageBoxA");
  uint32_t idata = Section(file, ".idata").header.pointerToRawData;
  // The zero dwords that end each module's slot list; without them the loader would read on into
  // the next list or the names.
  EXPECT_EQ(Dword(bytes, idata + 68), 0u);
  EXPECT_EQ(Dword(bytes, idata + 76), 0u);
  ExpectObjdumpParses(bytes, "imports.exe");
}

TEST(PeWriter, ImportByOrdinalHasNoNameEntry) {
  PeImage image = SmallProgram();
  image.dllNames = {"DOSCALLS"};
  image.fixups = {Import(1, "", 5), Import(1, "Named")};
  PeFile file = BuildAndRead(image);
  ASSERT_EQ(file.imports.at(0).entries.size(), 2u);
  EXPECT_TRUE(file.imports[0].entries[0].byOrdinal);
  // Bit 31 marks an import by number, and the low bits hold the ordinal 5.
  EXPECT_EQ(file.imports[0].entries[0].value, 0x80000005u);
  // The directory takes 40 bytes (one module and the closing entry) and the slots 12 (two and a
  // zero). The ordinal import uses a slot but adds nothing between the module's name and the entry
  // of "Named".
  uint32_t rva = Section(file, ".idata").header.virtualAddress;
  // "DOSCALLS.dll\0" at 52, then at once the entry of "Named".
  EXPECT_EQ(file.imports[0].entries[1].value, rva + 40 + 12 + 13);
}

TEST(PeWriter, SameEntryImportedTwiceGetsTwoSlotsAndTwoNameEntries) {
  PeImage image = SmallProgram();
  image.dllNames = {"KERNEL32"};
  image.fixups = {Import(1, "ExitProcess"), Import(1, "ExitProcess")};
  PeFile file = BuildAndRead(image);
  ASSERT_EQ(file.imports.at(0).entries.size(), 2u);
  // Equal imports are not merged. The distance is one name entry, 11 letters + 4 = 15 bytes.
  EXPECT_EQ(file.imports[0].entries[1].value - file.imports[0].entries[0].value, 15u);
}

struct ExportCase {
  std::vector<std::string> names;        // in ordinal order
  std::vector<std::string> sortedNames;  // name pointer table
  // For each sorted name, its zero-based place in `names`, which is the ordinal less 1.
  std::vector<uint16_t> ordinalTable;
};

class PeExportOrder : public testing::TestWithParam<ExportCase> {};

// Only the names and their index table are sorted; the address table stays in ordinal order.
// Export i is given code offset i, so an address moved along with its name would show.
TEST_P(PeExportOrder, NamesAreSortedWithTheirIndexes) {
  PeImage image = SmallProgram();
  image.kind = PeModuleKind::kLibrary;
  image.baseName = "LIB";
  const ExportCase &c = GetParam();
  for (size_t i = 0; i < c.names.size(); ++i)
    image.exports.push_back({c.names[i], uint16_t(i + 1), 1, uint32_t(i), false});
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  ASSERT_TRUE(file.exports);
  // The program's 0x818E with the library bit 0x2000 added.
  EXPECT_EQ(file.coff.characteristics, 0xA18E);
  EXPECT_EQ(file.exports->moduleName, "LIB.DLL");
  std::vector<std::string> names;
  std::vector<uint16_t> indexes;
  for (const PeExportName &n : file.exports->names) {
    names.push_back(n.name);
    indexes.push_back(n.index);
  }
  EXPECT_EQ(names, c.sortedNames);
  EXPECT_EQ(indexes, c.ordinalTable);
  for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(file.exports->addresses[i], kCodeRva + i);
  // One file per case: the cases may run at the same time.
  ExpectObjdumpParses(bytes, "exports" + std::to_string(c.names.size()) + "_" +
                                 (c.names.empty() ? std::string() : c.names[0]) + ".dll");
}

// Sorting goes by byte value, so "B" comes before "a_" and "b". The empty name in the last case
// keeps its entry and sorts first, which gives the indexes 2, 1, 3, 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, PeExportOrder,
    testing::Values(ExportCase{{"A", "B", "C"}, {"A", "B", "C"}, {0, 1, 2}},
                    ExportCase{{"Zeta", "Alpha", "Mid"}, {"Alpha", "Mid", "Zeta"}, {1, 2, 0}},
                    ExportCase{{"b", "B", "", "a_"}, {"", "B", "a_", "b"}, {2, 1, 3, 0}}));

// Offsets of uninitialised variables count from the end of the initialised data at its true
// length, not its padded file size: 100 + 4 = 104 for Counter, while Table stays at 8.
TEST(PeWriter, ExportedVariableOfUninitialisedDataCountsBehindTheInitialisedData) {
  PeImage image = SmallProgram();
  image.kind = PeModuleKind::kLibrary;
  image.data.assign(100, 0);
  image.exports = {{"Counter", 1, 2, 4, true}, {"Table", 2, 2, 8, false}};
  PeFile file = BuildAndRead(image);
  EXPECT_EQ(file.exports->addresses, (std::vector<uint32_t>{file.optional.baseOfData + 104,
                                                            file.optional.baseOfData + 8}));
}

TEST(PeWriter, RelocationBlocksHoldOnlyAbsoluteFieldsPageByPage) {
  PeImage image = SmallProgram();
  image.code.assign(3 * 4096, 0x90);  // an exact multiple: the extra page stays empty
  image.dllNames = {"KERNEL32"};
  image.fixups = {Absolute(0x2010), Import(1, "ExitProcess"), Absolute(0x2004), Absolute(4),
                  Absolute(0x2FFC)};
  image.fixups[1].offset = 0x1002;  // page 2 holds only an import record
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  ASSERT_EQ(file.relocations.size(), 2u);
  EXPECT_EQ(file.relocations[0].pageRva, 0x10000u);
  // An 8-byte header, one entry and a closing zero entry make 12 bytes.
  EXPECT_EQ(file.relocations[0].size, 12u);
  EXPECT_EQ(file.relocations[0].entries, (std::vector<uint16_t>{0x3004, 0}));
  EXPECT_EQ(file.relocations[1].pageRva, 0x12000u);
  EXPECT_EQ(file.relocations[1].size, 16u);
  // Blocks come in page order, but entries within a page keep the order of the fixups: 0x2010 was
  // listed before 0x2004. The top digit 3 is the type of a 32-bit address field, the rest the
  // offset in the page.
  EXPECT_EQ(file.relocations[1].entries, (std::vector<uint16_t>{0x3010, 0x3004, 0x3FFC, 0}));
  EXPECT_EQ(file.optional.directories[kDirBaseReloc].size, 28u);
  ExpectObjdumpParses(bytes, "relocs.exe");
}

TEST(PeWriter, FieldsOfTheDataGetBlocksBehindTheCodePages) {
  PeImage image = SmallProgram();
  image.data.assign(2 * 4096, 0);
  // Pool offsets: 8 bytes of code, then the data.
  image.fixups = {Absolute(8 + 0x1008), Absolute(4), Absolute(8 + 0x10)};
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  uint32_t data = file.optional.baseOfData;
  ASSERT_EQ(file.relocations.size(), 3u);
  EXPECT_EQ(file.relocations[0].pageRva, 0x10000u);
  EXPECT_EQ(file.relocations[1].pageRva, data);
  // Pages count from the start of the data section, not through the code: pool offset 8 + 0x10
  // becomes 0x010 here. The fixup of the second data page is listed first, yet its block comes
  // last.
  EXPECT_EQ(file.relocations[1].entries, (std::vector<uint16_t>{0x3010, 0}));
  EXPECT_EQ(file.relocations[2].pageRva, data + 0x1000);
  EXPECT_EQ(file.relocations[2].entries, (std::vector<uint16_t>{0x3008, 0}));
  ExpectObjdumpParses(bytes, "datarelocs.exe");
}

// The zero entry closes a block whatever its length and is no padding to 4: 8 + 2 * 2 + 2 = 14.
TEST(PeWriter, TwoFieldsOfOnePageMakeAFourteenByteBlock) {
  PeImage image = SmallProgram();
  image.fixups = {Absolute(0), Absolute(4)};
  image.code.assign(8, 0);
  PeFile file = BuildAndRead(image);
  ASSERT_EQ(file.relocations.size(), 1u);
  EXPECT_EQ(file.relocations[0].size, 14u);
}

// Subsystem 2 is the graphical one and 3 the console, which window-compatible and full-screen
// programs share.
TEST(PeWriter, SubsystemFollowsTheApplicationType) {
  for (auto [type, subsystem] : {std::pair{PeAppType::kGui, 2}, std::pair{PeAppType::kWindowCompatible, 3},
                                 std::pair{PeAppType::kFullScreen, 3}}) {
    PeImage image = SmallProgram();
    image.appType = type;
    EXPECT_EQ(BuildAndRead(image).optional.subsystem, subsystem);
  }
}

TEST(PeWriter, DebugSectionFollowsTheRelocationsWithACodeViewEntry) {
  PeImage image = SmallProgram();
  uint32_t gotPosition = 0, gotRva = 0;
  // The writer hands over the block's file position and address, and the test keeps both to
  // compare with the headers. The 32 leading zeros are room in which the writer puts the 28-byte
  // debug directory; the data proper starts at 32. The string needs its explicit length because it
  // contains zero bytes.
  image.debugBlock = [&](uint32_t position, uint32_t rva) {
    gotPosition = position;
    gotRva = rva;
    std::vector<uint8_t> block(32, 0);
    for (char c : std::string("FB09\x08\0\0\0\0\0\0\0FB09\x14\0\0\0", 20)) block.push_back(uint8_t(c));
    return block;
  };
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  ASSERT_EQ(file.sections.size(), 6u);
  const SectionHeader &debug = file.sections[5].header, &reloc = file.sections[4].header;
  EXPECT_EQ(file.sections[5].name, ".debug");
  EXPECT_EQ(debug.virtualAddress, reloc.virtualAddress + reloc.virtualSize);
  EXPECT_EQ(debug.pointerToRawData, gotPosition);
  EXPECT_EQ(debug.virtualAddress, gotRva);
  // 32 + 20 bytes, not rounded up to the file alignment.
  EXPECT_EQ(debug.sizeOfRawData, 52u);
  EXPECT_EQ(bytes.size(), gotPosition + 52u);  // the file ends behind the block
  EXPECT_EQ(file.optional.directories[kDirDebug].rva, gotRva);
  EXPECT_EQ(file.optional.directories[kDirDebug].size, 28u);
  ASSERT_EQ(file.debug.size(), 1u);
  EXPECT_EQ(file.debug[0].type, kDebugTypeCodeView);
  EXPECT_EQ(file.debug[0].sizeOfData, 20u);
  EXPECT_EQ(file.debug[0].pointerToRawData, gotPosition + 32);
  EXPECT_EQ(file.debug[0].addressOfRawData, gotRva + 32);
  EXPECT_EQ(file.optional.sizeOfImage, gotRva + 0x10000);
  ExpectObjdumpParses(bytes, "debug.exe");
}

// The first file carries the directory for both, the second just its data. The 136 bytes of
// directory and "hello" end at 141, three zeros lead to 144, and "abc" ends at 147. The debug
// block is there to show that .rsrc comes before .debug.
TEST(PeWriter, ResourceDataEntriesBecomeAddressesAndFilesStartAtMultiplesOfFour) {
  PeImage image = SmallProgram();
  image.resources.push_back(MergedResources());
  PeResourceFile second;
  second.data = {'a', 'b', 'c'};
  image.resources.push_back(second);
  image.debugBlock = [](uint32_t, uint32_t) { return std::vector<uint8_t>(40, 0); };
  std::vector<uint8_t> bytes = Build(image);
  PeFile file = ReadPeFile(bytes);
  ASSERT_EQ(file.sections.size(), 7u);
  const SectionHeader &rsrc = file.sections[5].header;
  EXPECT_EQ(file.sections[5].name, ".rsrc");
  EXPECT_EQ(file.sections[6].name, ".debug");
  EXPECT_EQ(file.optional.directories[kDirResource].rva, rsrc.virtualAddress);
  EXPECT_EQ(file.optional.directories[kDirResource].size, 147u);
  std::vector<uint32_t> rvas;
  for (const PeResourceNode &n : file.resources)
    if (!n.isDirectory) rvas.push_back(n.data.dataRva);
  // The entries went in as offsets from the start of the section and come out as image addresses,
  // with the section's address added.
  EXPECT_EQ(rvas, (std::vector<uint32_t>{rsrc.virtualAddress + 136, rsrc.virtualAddress + 144}));
  EXPECT_EQ(std::string(bytes.begin() + rsrc.pointerToRawData + 144, bytes.begin() + rsrc.pointerToRawData + 147),
            "abc");
  EXPECT_EQ(bytes[rsrc.pointerToRawData + 141], 0);
  ExpectObjdumpParses(bytes, "resources.exe");
}

// A refusal to provoke: `spoil` damages a good image, the two numbers must match exactly, and
// `context` need only occur within the message.
struct BadInput {
  const char *what;
  void (*spoil)(PeImage &);
  int number;
  int asmCode;
  const char *context;
};

class PeWriterRefuses : public testing::TestWithParam<BadInput> {};

TEST_P(PeWriterRefuses, WithANumberedError) {
  PeImage image = SmallProgram();
  // Set before the spoiling, so that module 1 exists and a case can name module 2 as the first one
  // out of range.
  image.dllNames = {"KERNEL32"};
  GetParam().spoil(image);
  std::vector<uint8_t> bytes;
  PeWriteError error;
  ASSERT_FALSE(BuildPeFile(image, bytes, error));
  EXPECT_EQ(error.number, GetParam().number);
  EXPECT_EQ(error.asmCode, GetParam().asmCode);
  EXPECT_NE(error.context.find(GetParam().context), std::string::npos) << error.context;
}

// The limits are hit closely: a 4-byte field at 5 would end at 9 in 8 bytes of code, one at data
// offset 2 would end at 6 in 4 bytes of data, and entry offset 8 is just behind the code.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeWriterRefuses,
    testing::Values(
        BadInput{"kind", [](PeImage &i) { i.fixups = {Absolute(0)}, i.fixups[0].kind = 2; }, 255, 255,
                 "Illegal fixup type"},
        BadInput{"module", [](PeImage &i) { i.fixups = {Import(2, "X")}; }, 255, 3, "Import module 2"},
        BadInput{"field", [](PeImage &i) { i.fixups = {Absolute(5)}; }, 255, 3, "Fixup outside"},
        BadInput{"data field", [](PeImage &i) { i.fixups = {Absolute(8 + 2)}; }, 255, 3, "Fixup outside"},
        BadInput{"entry", [](PeImage &i) { i.entryOffset = 8; }, 255, 3, "Entry point"},
        BadInput{"gap", [](PeImage &i) { i.exports = {{"A", 1, 1, 0, false}, {"B", 3, 1, 0, false}}; },
                 54, 0, "B: ordinal 3"},
        BadInput{"object", [](PeImage &i) { i.exports = {{"A", 1, 3, 0, false}}; }, 54, 0, "A: object"},
        BadInput{"debug", [](PeImage &i) { i.debugBlock = [](uint32_t, uint32_t) { return std::vector<uint8_t>(8); }; },
                 255, 3, "Debug block"},
        BadInput{"resource", [](PeImage &i) {
                   i.resources.push_back(MergedResources());
                   i.resources[0].data.pop_back();  // the second entry now ends outside
                 }, 255, 3, "Resource data entry"}));

TEST(PeWriteFile, WritesWholeFilesAndLeavesNothingBehindAFailure) {
  std::string dir = WorkDir() + "/write";  // alone: other tests write at the same time
  std::filesystem::create_directories(dir);
  // Backslashes become slashes, and a folder that already ends in one gets no second.
  std::string path = PeOutputPath(PeModuleKind::kProgram, dir + "\\", "OUT");
  EXPECT_EQ(path, dir + "/OUT.EXE");
  EXPECT_EQ(PeOutputPath(PeModuleKind::kLibrary, "a\\b", "L"), "a/b/L.DLL");
  PeWriteError error;
  ASSERT_TRUE(WritePeFile(SmallProgram(), path, error));
  EXPECT_EQ(std::filesystem::file_size(path), Build(SmallProgram()).size());
  // This must follow the successful write: an OUT.EXE has to exist for the failed build to remove
  // it.
  PeImage bad = SmallProgram();
  bad.entryOffset = 100;
  EXPECT_FALSE(WritePeFile(bad, path, error));
  EXPECT_FALSE(std::filesystem::exists(path));  // the older file does not pass for the result
  // The image is good but the folder does not exist, so the error is the file one, and its context
  // is the path.
  EXPECT_FALSE(WritePeFile(SmallProgram(), dir + "/missing/OUT.EXE", error));
  EXPECT_EQ(error.number, kPeErrFileWrite);
  EXPECT_EQ(error.asmCode, kPeAsmFileWrite);
  EXPECT_EQ(error.context, dir + "/missing/OUT.EXE");
  for (const auto &entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace tv::pe::test
