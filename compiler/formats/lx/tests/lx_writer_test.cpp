// The LX writer: write, read back, check the bytes of each table.
#include <gtest/gtest.h>

#include "lx_test_util.h"

namespace tv::lx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Pins the whole layout of the smallest image, so a table that grows or moves shows up here first.
// Table offsets in the header count from the header at 0xA0, while the data pages, the
// non-resident names and the debug block are given as plain file offsets.
TEST(LxWriter, MinimalProgramLayout) {
  Bytes b = Build(SmallProgram());
  LxFileView v = ReadStrict(b);
  EXPECT_EQ(b.size(), 0x800u);  // a multiple of 512 without a debug block
  EXPECT_EQ(v.objects.size(), 2u);
  EXPECT_EQ(v.header.resourceTable, 0u);
  EXPECT_EQ(v.header.resourceCount, 0u);
  ASSERT_EQ(v.residentNames.size(), 1u);
  EXPECT_EQ(v.residentNames[0].name, "HELLO");
  EXPECT_EQ(v.residentNames[0].ordinal, 0);
  EXPECT_EQ(Slice(b, TableAt(b, 0x5C), 1), Bytes{0});  // entry table: one zero byte
  // With no imports both tables take no bytes, so they start at the same offset.
  EXPECT_EQ(v.header.importProcTable, v.header.importModuleTable);  // empty tables
  // The object table starts at 0xC4 and takes two records of 24 bytes: 0xC4 + 48 = 0xF4. Two page
  // records of 8 bytes then lead to the resident names at 0x104.
  EXPECT_EQ(v.header.objectPageTable, 0xF4u);
  EXPECT_EQ(v.header.residentNameTable, 0x104u);
  // The resident name table takes a length byte, five letters, a two-byte ordinal and a closing
  // zero byte, 9 in all: 0x104 + 9 = 0x10D.
  EXPECT_EQ(v.header.entryTable, 0x10Du);
  // The loader section runs from the object table to the end of the one-byte entry table: 0x10E -
  // 0xC4 = 0x4A.
  EXPECT_EQ(v.header.loaderSectionSize, 0x4Au);
  EXPECT_EQ(v.header.fixupPageTable, 0x10Eu);
  // The fixup page table holds one dword per page and one more for the end of the last page, even
  // when there are no fixups: (2 + 1) * 4 = 12.
  EXPECT_EQ(v.header.fixupSectionSize, 12u);
  // The fixup section ends at 0xA0 + 0x10E + 12 = 0x1BA, and the pages start at the next multiple
  // of 512.
  EXPECT_EQ(v.header.dataPages, 0x200u);
  // Code and data are 16 bytes each but fill a 512-byte unit each in the file, so the names follow
  // at 0x200 + 2 * 0x200. The single zero byte there is then padded up to 0x800.
  EXPECT_EQ(v.header.nonResidentNameTable, 0x600u);
  EXPECT_EQ(v.header.nonResidentNameLength, 0u);
  EXPECT_EQ(b[0x600], 0);
  EXPECT_EQ(v.header.debugInfo, 0u);
}

// The stub has a fixed size of 0xA0 bytes whatever its message, because the header behind it must
// start at 0xA0. Only the size words at offsets 2 and 4 depend on the rest of the file.
TEST(LxWriter, StubBytes) {
  Bytes b = Build(SmallProgram());
  const Bytes head = {'M', 'Z', 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x0A, 0x00,
                      0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Slice(b, 0, 32), head);  // file size 0x800: 0 bytes in the last block, 4 blocks
  EXPECT_EQ(Slice(b, 0x20, 28), Bytes(28, 0));
  // The dword at 0x3C gives the file offset of the LX header, the same 0xA0 that TableAt adds to
  // relative offsets.
  EXPECT_EQ(Word(b, 0x3C), 0xA0);
  EXPECT_EQ(Word(b, 0x3E), 0);
  const Bytes code = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  EXPECT_EQ(Slice(b, 0x40, 14), code);
  std::string text = "This program requires IBM OS/2. It will not run in a dos session !\n$";
  // The message follows the 14 code bytes: 0x40 + 14 = 0x4E. A changed code length would move the
  // text.
  EXPECT_EQ(std::string(b.begin() + 0x4E, b.begin() + 0x4E + text.size()), text);
  size_t end = 0x4E + text.size();
  // The rest of the stub up to the header is zero, so a shorter message leaves no stray bytes.
  EXPECT_EQ(Slice(b, end, 0xA0 - end), Bytes(0xA0 - end, 0));

  LxImage lib = SmallProgram();
  lib.kind = LxModuleKind::kLibrary;
  Bytes l = Build(lib);
  std::string libText = "This DLL is not executable.\n$";
  EXPECT_EQ(std::string(l.begin() + 0x4E, l.begin() + 0x4E + libText.size()), libText);
  // The library text is shorter than the program text, and the byte right after its '$' must
  // already be padding.
  EXPECT_EQ(l[0x4E + libText.size()], 0);
}

TEST(LxWriter, FixedHeaderFields) {
  LxImage image = SmallProgram();
  image.entryOffset = 5;
  image.stackSize = 0x8000;
  Bytes b = Build(image);
  LxFileView v = ReadStrict(b);
  const LxHeader &h = v.header;
  EXPECT_EQ(h.cpuType, 2);
  EXPECT_EQ(h.osType, 1);
  EXPECT_EQ(h.moduleVersion, 0x20000u);
  EXPECT_EQ(h.moduleFlags, 0x302u);
  EXPECT_EQ(h.pageCount, 2u);
  EXPECT_EQ(h.eipObject, 1u);
  EXPECT_EQ(h.eip, 5u);
  EXPECT_EQ(h.espObject, 2u);
  // The stack lies at the top of the data object, behind the initialised and the uninitialised
  // data. The initial ESP therefore equals the virtual size of that object: 0x8000 + 16 + 32 =
  // 0x8030.
  EXPECT_EQ(h.esp, 0x8000u + 16 + 32);
  EXPECT_EQ(h.pageSize, 4096u);
  EXPECT_EQ(h.pageOffsetShift, 9u);
  EXPECT_EQ(h.objectTable, 0xC4u);
  EXPECT_EQ(h.objectCount, 2u);
  EXPECT_EQ(h.autoDataObject, 2u);
  EXPECT_EQ(h.instancePreload, 0u);
  EXPECT_EQ(h.instanceDemand, 1u);
  EXPECT_EQ(h.stackSize, 0x8000u);
  EXPECT_EQ(v.objects[0].baseAddress, 0x10000u);
  EXPECT_EQ(v.objects[0].flags, 0x2005u);
  EXPECT_EQ(v.objects[0].virtualSize, 16u);
  EXPECT_EQ(v.objects[1].baseAddress, 0x20000u);
  EXPECT_EQ(v.objects[1].flags, 0x2003u);
  EXPECT_EQ(v.objects[1].virtualSize, 0x8000u + 16 + 32);
  // Page numbers count from 1 across all objects, so with one code page the data object begins at
  // page 2.
  EXPECT_EQ(v.objects[1].firstPage, 2u);
}

// The application type gives 0x300, 0x200 or 0x100 and a library adds 0x8000. Per-process
// initialisation adds 4 and termination 0x40000000, but for libraries only: the program rows set
// both switches and show neither bit. The Presentation Manager rows also carry 2.
TEST(LxWriter, ModuleFlagsAndSharedData) {
  struct Case {
    LxModuleKind kind;
    LxAppType app;
    bool init, term, shared;
    // Shared data adds 0x20 to the flags of the data object and leaves the module flags alone.
    uint32_t flags, dataFlags;
  } cases[] = {
      {LxModuleKind::kProgram, LxAppType::kPresentationManager, true, true, false, 0x302, 0x2003},
      {LxModuleKind::kProgram, LxAppType::kWindowCompatible, true, true, false, 0x200, 0x2003},
      {LxModuleKind::kProgram, LxAppType::kFullScreen, true, true, true, 0x100, 0x2023},
      {LxModuleKind::kLibrary, LxAppType::kPresentationManager, true, true, false, 0x40008306, 0x2003},
      {LxModuleKind::kLibrary, LxAppType::kWindowCompatible, false, false, true, 0x8200, 0x2023},
      {LxModuleKind::kLibrary, LxAppType::kFullScreen, true, false, false, 0x8104, 0x2003},
  };
  for (const Case &c : cases) {
    LxImage image = SmallProgram();
    image.kind = c.kind;
    image.appType = c.app;
    image.libraryInitPerProcess = c.init;
    image.libraryTermPerProcess = c.term;
    image.sharedData = c.shared;
    LxFileView v = ReadStrict(Build(image));
    EXPECT_EQ(v.header.moduleFlags, c.flags);
    EXPECT_EQ(v.objects[1].flags, c.dataFlags);
  }
}

// Code pages at units 0, 8, ... and the data pages right behind the code.
TEST(LxWriter, PageTableForCodeSizes) {
  // Units are 512 bytes, and a partly filled last page takes only the units it needs. For 0x5003
  // bytes the sixth page holds 3 bytes at unit 0x28, so the data starts at 0x29. For 0x201 bytes
  // two units are needed and the data starts at 2.
  struct Case {
    uint32_t codeSize;
    std::vector<std::pair<uint32_t, uint16_t>> codePages;  // unit, size
    uint32_t dataUnit;
  } cases[] = {
      {0x5003, {{0, 4096}, {8, 4096}, {0x10, 4096}, {0x18, 4096}, {0x20, 4096}, {0x28, 3}}, 0x29},
      {0x2000, {{0, 4096}, {8, 4096}}, 0x10},
      {0x201, {{0, 0x201}}, 2},
  };
  for (const Case &c : cases) {
    LxImage image = SmallProgram(c.codeSize);
    // 5000 bytes of data make one full page and one of 904 bytes. The 32 uninitialised bytes still
    // fit in the second page, so the object keeps two pages.
    image.data.assign(5000, 0x22);
    Bytes b = Build(image);
    LxFileView v = ReadStrict(b);
    ASSERT_EQ(v.objects[0].pageCount, c.codePages.size());
    for (size_t i = 0; i < c.codePages.size(); ++i) {
      EXPECT_EQ(v.pages[i].dataOffset, c.codePages[i].first) << c.codeSize << " page " << i;
      EXPECT_EQ(v.pages[i].dataSize, c.codePages[i].second);
      EXPECT_EQ(v.pages[i].flags, 0);
    }
    // As an index into v.pages, which counts from 0, d is the first data page. The same page has
    // number d + 1 wherever numbers count from 1, as in firstPage and PageFileOffset.
    size_t d = c.codePages.size();
    EXPECT_EQ(v.objects[1].firstPage, d + 1);
    EXPECT_EQ(v.objects[1].pageCount, 2u);
    EXPECT_EQ(v.pages[d].dataOffset, c.dataUnit);
    EXPECT_EQ(v.pages[d].dataSize, 4096);
    EXPECT_EQ(v.pages[d + 1].dataOffset, c.dataUnit + 8);
    EXPECT_EQ(v.pages[d + 1].dataSize, 5000 - 4096);
    EXPECT_EQ(v.objects[1].baseAddress, DefaultDataBase(c.codeSize));
    // The bytes of each page are where the page table says.
    EXPECT_EQ(b[v.PageFileOffset(uint32_t(d + 1))], 0x22);
    EXPECT_EQ(b[v.PageFileOffset(uint32_t(d)) + c.codePages.back().second - 1], 0xC3);  // last code byte
  }
}

// The expected bytes of a bundle with a single entry: count, type, object as a word, a flag byte
// and the offset as a little-endian dword, 9 bytes in all.
Bytes ExportEntry(uint8_t object, uint32_t offset) {
  return {1, 3, object, 0, 1, uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24)};
}

// Takes the whole table including its closing zero byte. This works only while the fixup page
// table directly follows the entry table.
Bytes EntryTable(const Bytes &b) {
  size_t at = TableAt(b, 0x5C);
  size_t end = TableAt(b, 0x68);  // the fixup page table follows
  return Slice(b, at, end - at);
}

// Entries carry no ordinal of their own; it follows from counting. Unused ordinals are therefore
// written as a count and a zero type: {2, 0} skips 1 and 2, {3, 0} skips 4 to 6, and a single zero
// ends the table.
TEST(LxWriter, EntryTableWithOrdinalGaps) {
  LxImage image = SmallProgram(64);
  image.kind = LxModuleKind::kLibrary;
  image.exports = {{"FIRST", 3, 1, 0x10, false}, {"SECOND", 7, 1, 0x20, false}};
  Bytes b = Build(image);
  Bytes expected = {2, 0};
  Bytes e3 = ExportEntry(1, 0x10), e7 = ExportEntry(1, 0x20);
  expected.insert(expected.end(), e3.begin(), e3.end());
  expected.push_back(3);
  expected.push_back(0);
  expected.insert(expected.end(), e7.begin(), e7.end());
  expected.push_back(0);
  EXPECT_EQ(EntryTable(b), expected);
  LxFileView v = ReadStrict(b);
  ASSERT_EQ(v.residentNames.size(), 3u);
  EXPECT_EQ(v.residentNames[1].name, "FIRST");
  EXPECT_EQ(v.residentNames[1].ordinal, 3);
  EXPECT_EQ(v.residentNames[2].ordinal, 7);
  ASSERT_NE(v.FindEntry(7), nullptr);
  EXPECT_EQ(v.FindEntry(7)->offset, 0x20u);
  EXPECT_EQ(v.FindEntry(4), nullptr);
}

// More than 255 unused ordinals take several empty bundles; the ordinals
// after the gap stay as given.
TEST(LxWriter, LongOrdinalGapKeepsOrdinals) {
  LxImage image = SmallProgram(64);
  image.kind = LxModuleKind::kLibrary;
  image.exports = {{"ONE", 1, 1, 4, false}, {"FAR", 600, 1, 8, false}, {"LAST", 1112, 1, 12, false}};
  Bytes b = Build(image);
  Bytes expected = ExportEntry(1, 4);
  for (uint8_t n : {255, 255, 88}) {  // 598 unused: 2..599
    expected.push_back(n);
    expected.push_back(0);
  }
  Bytes far = ExportEntry(1, 8);
  expected.insert(expected.end(), far.begin(), far.end());
  for (uint8_t n : {255, 255, 1}) {  // 511 unused: 601..1111
    expected.push_back(n);
    expected.push_back(0);
  }
  Bytes last = ExportEntry(1, 12);
  expected.insert(expected.end(), last.begin(), last.end());
  expected.push_back(0);
  EXPECT_EQ(EntryTable(b), expected);
  LxFileView v = ReadStrict(b);
  ASSERT_NE(v.FindEntry(600), nullptr);
  EXPECT_EQ(v.FindEntry(600)->offset, 8u);
  ASSERT_NE(v.FindEntry(1112), nullptr);
  EXPECT_EQ(v.FindEntry(1112)->offset, 12u);
  EXPECT_EQ(v.FindEntry(599), nullptr);
}

TEST(LxWriter, ExportWithoutNameAndUninitialisedVariable) {
  LxImage image = SmallProgram(64);
  image.kind = LxModuleKind::kLibrary;
  image.data.assign(100, 0);
  image.uninitSize = 16;
  image.exports = {{"", 1, 1, 8, false}, {"COUNTER", 2, 2, 4, true}, {"TABLE", 3, 2, 4, false}};
  Bytes b = Build(image);
  LxFileView v = ReadStrict(b);
  ASSERT_EQ(v.residentNames.size(), 3u);  // module, COUNTER, TABLE: the unnamed entry has none
  EXPECT_EQ(v.residentNames[1].name, "COUNTER");
  // Ordinals 2 and 3 are neighbours in the same object and still get a bundle each.
  ASSERT_EQ(v.bundles.size(), 3u);
  EXPECT_EQ(v.bundles[0].object, 1);
  EXPECT_EQ(v.bundles[1].object, 2);
  // The offset of an uninitialised variable counts from the end of the initialised data: 100 + 4 =
  // 104. TABLE has the same offset 4 but lies in the initialised part, so its offset stays as
  // given.
  EXPECT_EQ(v.bundles[1].entries[0].offset, 104u);
  EXPECT_EQ(v.bundles[2].entries[0].offset, 4u);
}

// Does not check the entries against the data size, so the error cases can also use it to build an
// entry that runs past its data.
LxResourceFile ResourceFile(size_t size, uint8_t fill, std::vector<LxResourceEntry> entries) {
  LxResourceFile file;
  file.data.assign(size, fill);
  file.entries = std::move(entries);
  return file;
}

TEST(LxWriter, ResourceObjectsFromThreeOn) {
  LxImage image = SmallProgram(0x1100);
  // The first file ends exactly on a 512-byte boundary, the second spans
  // two pages.
  image.resources.push_back(ResourceFile(0x400, 0xA1, {{1, 10, 0x100, 99, 0}, {3, 11, 0x300, 0, 0x100}}));
  image.resources.push_back(ResourceFile(0x1001, 0xA2, {{2, 12, 0x1001, 0, 0}}));
  Bytes b = Build(image);
  LxFileView v = ReadStrict(b);
  ASSERT_EQ(v.objects.size(), 4u);
  EXPECT_EQ(v.header.objectCount, 4u);
  EXPECT_EQ(v.header.resourceCount, 3u);
  EXPECT_EQ(v.header.pageCount, 2u + 1 + 1 + 2);
  // Indexes 2 and 3 are objects 3 and 4, one for each resource file. Unlike code and data they get
  // no base address.
  for (int i : {2, 3}) {
    EXPECT_EQ(v.objects[i].flags, 0x2039u);
    EXPECT_EQ(v.objects[i].baseAddress, 0u);
  }
  EXPECT_EQ(v.objects[2].virtualSize, 0x400u);
  EXPECT_EQ(v.objects[2].firstPage, 4u);
  EXPECT_EQ(v.objects[3].firstPage, 5u);
  EXPECT_EQ(v.objects[3].pageCount, 2u);
  // Code 0x1100 bytes = 9 units, data 16 bytes = 1 unit, then the files.
  EXPECT_EQ(v.pages[2].dataOffset, 9u);
  EXPECT_EQ(v.pages[3].dataOffset, 10u);
  EXPECT_EQ(v.pages[3].dataSize, 0x400);
  EXPECT_EQ(v.pages[4].dataOffset, 12u);  // right behind the first file
  EXPECT_EQ(v.pages[5].dataOffset, 20u);
  EXPECT_EQ(v.pages[5].dataSize, 1);
  EXPECT_EQ(b[v.PageFileOffset(4)], 0xA1);
  EXPECT_EQ(b[v.PageFileOffset(5)], 0xA2);
  EXPECT_EQ(b[v.PageFileOffset(6)], 0xA2);
  ASSERT_EQ(v.resources.size(), 3u);
  // The object number comes from the position of the file, not from the entry: the first entry was
  // given 99 and is written as 3.
  const uint16_t objects[] = {3, 3, 4};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v.resources[i].object, objects[i]);
  // Resource table bytes: type, id, size, object, offset.
  size_t at = TableAt(b, 0x50);
  // A record is 14 bytes, so this is the second one. Its offset 0x100 counts from the start of its
  // own file's data.
  EXPECT_EQ(Slice(b, at + 14, 14), (Bytes{3, 0, 11, 0, 0, 3, 0, 0, 3, 0, 0, 1, 0, 0}));
  EXPECT_EQ(b.size() % 512, 0u);
}

// A field that receives a DLL entry's address is an absolute 32-bit fixup;
// the displacement of a CALL is self-relative.
TEST(LxWriter, FixupRecordBytes) {
  LxImage image = SmallProgram(0x2000);
  image.kind = LxModuleKind::kLibrary;
  image.importModules = {"DOSCALLS", "KBDCALLS"};
  image.importProcs = {{0x10000, "FIRSTNAME"}, {0x10001, "SECOND"}};
  LxFixup call{LxSourceType::kSelfRelative32, LxTargetKind::kImportOrdinal, 1, 0x11, {}, 0, 0, 1, 234};
  LxFixup address{LxSourceType::kOffset32, LxTargetKind::kImportOrdinal, 1, 0x20, {}, 0, 0, 2, 0x1234};
  LxFixup byName{LxSourceType::kSelfRelative32, LxTargetKind::kImportName, 1, 0x1040, {}, 0, 0, 1, 0x10001};
  LxFixup internal{LxSourceType::kOffset32, LxTargetKind::kInternal, 1, 0x30, {}, 2, 0x0C, 0, 0};
  LxFixup list{LxSourceType::kSelfRelative32, LxTargetKind::kImportOrdinal, 1, 0x1100, {0x1200, 0x1FF0}, 0, 0, 1, 282};
  LxFixup dataField{LxSourceType::kOffset32, LxTargetKind::kInternal, 2, 4, {}, 1, 0x100, 0, 0};
  // byName comes first in the list but lies at 0x1040 in the second page, so its record must move
  // behind those of the first page. The page table can only describe records that are grouped by
  // page.
  image.fixups = {byName, call, address, internal, list, dataField};
  Bytes b = Build(image);
  LxFileView v = ReadStrict(b);
  size_t records = TableAt(b, 0x6C);
  const Bytes page1 = {
      0x08, 0x01, 0x11, 0x00, 0x01, 0xEA, 0x00,                    // CALL DOSCALLS.234
      0x07, 0x01, 0x20, 0x00, 0x02, 0x34, 0x12,                    // DD KBDCALLS.0x1234
      0x07, 0x10, 0x30, 0x00, 0x02, 0x0C, 0x00, 0x00, 0x00,        // internal, data object
  };
  // Source offsets are relative to their page, so 0x1040 becomes 0x40. The name is given by its
  // offset in the procedure name table: FIRSTNAME takes 1 + 9 bytes, so SECOND starts at 10. A
  // source list puts the count where the offset would be and the offsets behind the target.
  const Bytes page2 = {
      0x08, 0x02, 0x40, 0x00, 0x01, 0x0A, 0x00,                    // by name: offset of SECOND
      0x28, 0x01, 0x03, 0x01, 0x1A, 0x01, 0x00, 0x01, 0x00, 0x02, 0xF0, 0x0F,  // source list
  };
  const Bytes page3 = {0x07, 0x10, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};  // field in the data object
  Bytes all = page1;
  all.insert(all.end(), page2.begin(), page2.end());
  all.insert(all.end(), page3.begin(), page3.end());
  EXPECT_EQ(Slice(b, records, all.size()), all);
  size_t pageTable = TableAt(b, 0x68);
  // Each dword is the start of a page's records, and the last one is the end of them all: 0, 23,
  // 42, 51.
  EXPECT_EQ(Dword(b, pageTable), 0u);
  EXPECT_EQ(Dword(b, pageTable + 4), page1.size());
  EXPECT_EQ(Dword(b, pageTable + 8), page1.size() + page2.size());
  EXPECT_EQ(Dword(b, pageTable + 12), all.size());
  // Import module names, then procedure names without a leading empty entry.
  size_t modules = TableAt(b, 0x70);
  // The length bytes are separate literals because a hex escape takes every hex digit that
  // follows: in one piece, \x08 would swallow the D of DOSCALLS.
  EXPECT_EQ(std::string(b.begin() + modules, b.begin() + modules + 18), "\x08" "DOSCALLS" "\x08" "KBDCALLS");
  size_t procs = TableAt(b, 0x78);
  EXPECT_EQ(procs, modules + 18);
  EXPECT_EQ(std::string(b.begin() + procs, b.begin() + procs + 17), "\x09" "FIRSTNAME" "\x06" "SECOND");
  // Page table, records, module names and procedure names: 16 + 51 + 18 + 17 = 102.
  EXPECT_EQ(v.header.fixupSectionSize, 16 + all.size() + 18 + 17);
  EXPECT_EQ(v.header.importModuleCount, 2u);
  // Read back: the by-name record resolves to its name.
  ASSERT_EQ(v.fixups.size(), 6u);
  EXPECT_EQ(v.fixups[3].importName, "SECOND");
  EXPECT_EQ(v.fixups[4].sources.size(), 3u);
  EXPECT_EQ(v.fixups[5].page, 3u);
}

TEST(LxWriter, LongSourceListsAreSplit) {
  LxImage image = SmallProgram(0x1000);
  image.importModules = {"DOSCALLS"};
  LxFixup f{LxSourceType::kSelfRelative32, LxTargetKind::kImportOrdinal, 1, 0, {}, 0, 0, 1, 354};
  // With the first source at 0 this makes 600 sources. The last, at 599 * 5 = 2995, is still in
  // the first page, so only the one-byte count forces a split: 255 + 255 + 90. Each part repeats
  // the target.
  for (uint32_t i = 1; i < 600; ++i) f.extraSources.push_back(i * 5);
  image.fixups = {f};
  LxFileView v = ReadStrict(Build(image));
  ASSERT_EQ(v.fixups.size(), 3u);
  EXPECT_EQ(v.fixups[0].sources.size(), 255u);
  EXPECT_EQ(v.fixups[1].sources.size(), 255u);
  EXPECT_EQ(v.fixups[2].sources.size(), 90u);
  EXPECT_EQ(v.fixups[2].sources.back(), 599 * 5);
  for (const LxFixupView &r : v.fixups) EXPECT_EQ(r.target, 354u);
}

TEST(LxWriter, DebugBlockAndStubCounts) {
  LxImage image = SmallProgram();
  image.debugBlock.assign(100, 0xDB);
  std::memcpy(image.debugBlock.data(), "NB04", 4);
  Bytes b = Build(image);
  LxFileView v = ReadStrict(b);
  EXPECT_EQ(v.header.debugInfo, 0x800u);  // after the non-resident names at 0x600
  EXPECT_EQ(v.header.debugLength, 100u);
  // The debug block is the last thing in the file and is not padded, so the file size need not be
  // a multiple of 512.
  EXPECT_EQ(b.size(), 0x800u + 100);
  EXPECT_EQ(std::string(b.begin() + 0x800, b.begin() + 0x804), "NB04");
  EXPECT_EQ(Word(b, 2), 100);  // 0x864 mod 512
  EXPECT_EQ(Word(b, 4), 5);
  // 1000 bytes would give 488 and 2: the same arithmetic on a longer block.
  image.debugBlock.resize(1000 + 512 * 2);
  Bytes c = Build(image);
  EXPECT_EQ(c.size(), 0x800u + 2024);
  // The file is now 2048 + 2024 = 4072 bytes: 488 in the last block and 8 blocks, the started one
  // included.
  EXPECT_EQ(Word(c, 2), (0x800 + 2024) % 512);
  EXPECT_EQ(Word(c, 4), (0x800 + 2024 + 511) / 512);
}

// A single change that makes a valid small program fail. The change is a plain function pointer,
// so its lambda can capture nothing. A null context means the text is not compared, while an empty
// one is. The description also serves as the key by which AssemblerErrorCodes finds a case.
struct ErrorCase {
  const char *what;
  void (*change)(LxImage &);
  int number;
  const char *context;
};

// Many cases sit just past a limit of the 16-byte program: an export or entry point at offset 16
// is the first one outside, and a 4-byte field at 13 would end at 17. Two equal export ordinals
// count as out of order, and the second export is the one reported.
const ErrorCase kErrorCases[] = {
    {"import module name too long",
     [](LxImage &i) { i.importModules = {std::string(128, 'M')}; }, kLxErrIllegalName, nullptr},
    {"empty import module name", [](LxImage &i) { i.importModules = {""}; }, kLxErrIllegalName, ""},
    {"module name too long", [](LxImage &i) { i.moduleName = std::string(128, 'N'); }, kLxErrIllegalName, nullptr},
    {"exports out of order",
     [](LxImage &i) { i.exports = {{"B", 5, 1, 0, false}, {"A", 5, 1, 0, false}}; }, kLxErrIllegalExport, "A"},
    {"export ordinal 0", [](LxImage &i) { i.exports = {{"Z", 0, 1, 0, false}}; }, kLxErrIllegalExport, "Z"},
    {"export outside its object", [](LxImage &i) { i.exports = {{"X", 1, 1, 16, false}}; }, kLxErrIllegalExport, "X"},
    {"export of object 3", [](LxImage &i) { i.exports = {{"", 4, 3, 0, false}}; }, kLxErrIllegalExport, "ordinal 4"},
    {"export name too long",
     [](LxImage &i) { i.exports = {{std::string(130, 'E'), 1, 1, 0, false}}; }, kLxErrIllegalExport, nullptr},
    {"fixup at 4090",
     [](LxImage &i) {
       // Two pages of code keep offset 4090 well inside the object, so the page end is the only
       // reason left to refuse it.
       i.code.resize(8192);
       // The field covers 4090 to 4093 and does not cross into the next page, yet it is refused.
       i.fixups = {{LxSourceType::kOffset32, LxTargetKind::kInternal, 1, 4090, {}, 1, 0, 0, 0}};
     },
     kLxErrInternal, "Fixup at 4K page end at offset 4090"},
    {"fixup outside the code",
     [](LxImage &i) { i.fixups = {{LxSourceType::kOffset32, LxTargetKind::kInternal, 1, 13, {}, 1, 0, 0, 0}}; },
     kLxErrInternal, "Fixup outside its object at offset 13"},
    {"fixup type 5",
     [](LxImage &i) { i.fixups = {{LxSourceType(5), LxTargetKind::kInternal, 1, 0, {}, 1, 0, 0, 0}}; },
     kLxErrInternal, "Illegal fixup type"},
    {"extra source on another page",
     [](LxImage &i) {
       i.code.resize(8192);
       i.importModules = {"DOSCALLS"};
       // The sources 0 and 4100 are in the first and second page. A record belongs to one page,
       // and the writer refuses such a list instead of splitting it.
       i.fixups = {{LxSourceType::kSelfRelative32, LxTargetKind::kImportOrdinal, 1, 0, {4100}, 0, 0, 1, 1}};
     },
     kLxErrInternal, "Fixup sources in different pages at offset 4100"},
    {"unknown import module",
     [](LxImage &i) { i.fixups = {{LxSourceType::kOffset32, LxTargetKind::kImportOrdinal, 1, 0, {}, 0, 0, 1, 1}}; },
     kLxErrInternal, "Fixup import module 1"},
    {"name key not given",
     [](LxImage &i) {
       i.importModules = {"DOSCALLS"};
       i.importProcs = {{0x10000, "A"}};
       // The key 0x10005 has no entry in importProcs, which holds only 0x10000.
       i.fixups = {{LxSourceType::kOffset32, LxTargetKind::kImportName, 1, 0, {}, 0, 0, 1, 0x10005}};
     },
     kLxErrInternal, "DLL Procedure name not found"},
    {"name table beyond 64K",
     [](LxImage &i) {
       i.importModules = {"DOSCALLS"};
       // Each name takes 128 bytes with its length byte, so 520 of them take 66560. The last one
       // starts at 519 * 128 = 66432, which no longer fits the 16-bit name offset of a fixup
       // record.
       for (uint32_t k = 0; k < 520; ++k) i.importProcs.push_back({0x10000 + k, std::string(127, 'P')});
       i.fixups = {{LxSourceType::kOffset32, LxTargetKind::kImportName, 1, 0, {}, 0, 0, 1, 0x10000 + 519}};
     },
     kLxErrInternal, "Imported procedure name table exceeds 64K"},
    {"entry point outside the code", [](LxImage &i) { i.entryOffset = 16; }, kLxErrInternal,
     "Entry point outside the code object"},
    {"resource beyond its data",
     [](LxImage &i) { i.resources.push_back(ResourceFile(16, 0, {{1, 7, 17, 0, 0}})); }, kLxErrInternal,
     "Resource 7 outside its data"},
    {"data object over the code",
     [](LxImage &i) { i.dataBase = 0x10008; }, kLxErrInternal, "Data object overlaps the code object"},
};

TEST(LxWriter, ErrorsAreNumbered) {
  for (const ErrorCase &c : kErrorCases) {
    // A fresh image for each case, so no change leaks into the next one.
    LxImage image = SmallProgram();
    c.change(image);
    LxWriteError error = BuildError(image);
    EXPECT_EQ(error.number, c.number) << c.what;
    if (c.context) {
      EXPECT_EQ(error.context, c.context) << c.what;
    }
  }
}

// The code each failure takes in the assembler's error reporter.
TEST(LxWriter, AssemblerErrorCodes) {
  struct Case {
    const char *what;
    int asmCode;
  } cases[] = {{"fixup type 5", kLxAsmIllegalFixup},
               {"name key not given", kLxAsmInternal},
               {"name table beyond 64K", kLxAsmInternal},
               {"fixup at 4090", kLxAsmInternal},
               {"import module name too long", 0},
               {"exports out of order", 0}};
  for (const Case &c : cases) {
    const ErrorCase *found = nullptr;
    for (const ErrorCase &e : kErrorCases)
      if (std::string(e.what) == c.what) found = &e;
    // A case whose description was changed in kErrorCases ends the test here, before the null
    // pointer is used.
    ASSERT_NE(found, nullptr) << c.what;
    LxImage image = SmallProgram();
    found->change(image);
    EXPECT_EQ(BuildError(image).asmCode, c.asmCode) << c.what;
  }
}

// The longest names that fit are written.
TEST(LxWriter, LongestNamesFit) {
  LxImage image = SmallProgram();
  image.moduleName = std::string(127, 'N');
  image.importModules = {std::string(127, 'M')};
  image.exports = {{std::string(127, 'E'), 1, 1, 0, false}};
  LxFileView v = ReadStrict(Build(image));
  EXPECT_EQ(v.importModules[0].size(), 127u);
  // Index 0 is the module name itself, so the export comes second.
  EXPECT_EQ(v.residentNames[1].name.size(), 127u);
}

}  // namespace
}  // namespace tv::lx::test
