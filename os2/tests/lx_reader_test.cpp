// The loader's LX checks: a file from the LX writer reads back, and every
// damaged field is refused with a message naming it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "formats/lx/lx_image.h"
#include "loader/lx_reader.h"

namespace {

using namespace tv::lx;

// Builds one small module with the LX writer, then reads it back to compare its fields, or patches
// or shortens it to see the reader refuse it. Each call returns a new file, so a test may
// overwrite its bytes freely. The numbers the tests expect and several values in kDamages follow
// from the sizes, fixups and exports set here, so a change to the sample has to be carried over to
// them. The tests take the LX header to start at file offset 0xA0.
std::vector<uint8_t> SampleFile() {
  LxImage image;
  image.kind = LxModuleKind::kProgram;
  image.moduleName = "SAMPLE";
  image.code.assign(0x1007, 0x90);
  image.data.assign(100, 0);
  image.uninitSize = 16;
  image.entryOffset = 0x10;
  image.importModules = {"DOSCALLS"};
  image.importProcs = {{kFirstImportNameKey, "DosBeep"}};
  LxFixup call;
  call.sourceType = LxSourceType::kSelfRelative32;
  call.targetKind = LxTargetKind::kImportOrdinal;
  call.sourceOffset = 0x20;
  call.importModule = 1;
  call.ordinalOrKey = 234;
  call.extraSources = {0x30, 0x40};
  image.fixups.push_back(call);
  LxFixup named = call;
  named.targetKind = LxTargetKind::kImportName;
  named.ordinalOrKey = kFirstImportNameKey;
  named.extraSources.clear();
  // The first byte of the second code page (0x1007 bytes of code are one page of 0x1000 and one of
  // 7), so both code pages get fixup records.
  named.sourceOffset = 0x1000;
  image.fixups.push_back(named);
  image.exports = {{"First", 3, 1, 0x10, false}, {"", 400, 2, 4, false}};
  std::vector<uint8_t> out;
  LxWriteError error;
  EXPECT_TRUE(BuildLxFile(image, out, error)) << error.context;
  return out;
}

TEST(LxReader, ReadsWhatTheWriterWrites) {
  os2::LxModule m;
  std::string error;
  ASSERT_TRUE(os2::ReadLxModule(SampleFile(), &m, &error)) << error;
  EXPECT_EQ(m.moduleName, "SAMPLE");
  ASSERT_EQ(m.objects.size(), 2u);
  EXPECT_EQ(m.objects[0].base, 0x10000u);
  EXPECT_EQ(m.objects[0].pageCount, 2u);
  EXPECT_EQ(m.pages[1].size, 7u);
  ASSERT_EQ(m.importModules.size(), 1u);
  EXPECT_EQ(m.importModules[0], "DOSCALLS");
  std::string name;
  ASSERT_TRUE(m.ImportProcName(0, &name));
  EXPECT_EQ(name, "DosBeep");
  ASSERT_EQ(m.entries.count(3), 1u);
  EXPECT_EQ(m.entries[3].offset, 0x10u);
  // Ordinal 400 lies behind a gap of more than 255 unused ordinals.
  ASSERT_EQ(m.entries.count(400), 1u);
  EXPECT_EQ(m.entries[400].object, 2);
  EXPECT_EQ(m.exportNames.at("First"), 3u);
  ASSERT_EQ(m.fixupPageTable.size(), 4u);  // two code pages and a data page, plus one
  // An entry tells where its page's records begin and the next entry where they end, so equal
  // neighbours mean a page without fixups.
  EXPECT_GT(m.fixupPageTable[1], 0u);
  EXPECT_LT(m.fixupPageTable[1], m.fixupPageTable[2]);  // page 2 has the named import
  EXPECT_EQ(m.fixupPageTable[2], m.fixupPageTable[3]);  // the data page has none
}

// One patch to the sample: the low `width` bytes of `value` are written at `offset`. `message` is
// searched for within the reader's error, so a fragment is enough.
struct Damage {
  const char *what;
  uint32_t offset;  // from the LX header; 0xFFFFFFFF + n = file offset n
  int width;
  uint32_t value;
  const char *message;
};

// Added to an offset that counts from the start of the file: kFile + 0x3C patches file byte 0x3C,
// while a plain 0x3C would mean 0xA0 + 0x3C.
constexpr uint32_t kFile = 0x80000000;

// Rows from 0xC4 up patch the first object table entry, which follows the header. In the overlap
// row its size becomes 0x18000: from base 0x10000 it then reaches 0x28000, past object 2's base at
// 0x20000.
const Damage kDamages[] = {
    {"signature", 0x00, 1, 'Q', "LX header field signature (0x0)"},
    {"byte order", 0x02, 1, 1, "byte/word order (0x2)"},
    {"processor", 0x08, 2, 1, "cpuType (0x8)"},
    {"system", 0x0A, 2, 3, "osType (0xA)"},
    {"module kind", 0x10, 4, 0x28000, "moduleFlags (0x10)"},
    {"EIP object", 0x18, 4, 9, "eipObject (0x18)"},
    {"EIP", 0x1C, 4, 0x100000, "eip (0x1C)"},
    {"ESP object", 0x20, 4, 7, "espObject (0x20)"},
    {"page size", 0x28, 4, 8192, "pageSize (0x28)"},
    {"page shift", 0x2C, 4, 40, "pageOffsetShift (0x2C)"},
    {"object table", 0x40, 4, 0x7FFFFFF0, "object table: "},
    {"object count", 0x44, 4, 0, "objectCount (0x44)"},
    {"object page table", 0x48, 4, 0x7FFFFFF0, "object page table: "},
    {"entry table", 0x5C, 4, 0x7FFFFFF0, "entry table: "},
    {"fixup page table", 0x68, 4, 0x7FFFFFF0, "import procedure name table: "},
    {"import modules", 0x74, 4, 5000, "import module name table"},
    {"first object's pages", 0xC4 + 16, 4, 100, "object table entry 1 field firstPage/pageCount"},
    {"first object's base", 0xC4 + 4, 4, 0x10001, "object table entry 1 field baseAddress"},
    {"first page", 0xC4 + 12, 4, 9, "object table entry 1 field firstPage"},
    // A program is loaded at its bases.
    {"objects overlap", 0xC4, 4, 0x18000, "object table entry 2 field baseAddress: 0x20000 lies inside object 1"},
    {"object beyond the arena", 0xC4 + 4, 4, 0x1FFFF000, "lies outside the address space of a process"},
    {"LX header offset", kFile + 0x3C, 4, 0x7FFFFFF0, "LX header: "},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRefusedNamingTheField) {
  const Damage &d = GetParam();
  std::vector<uint8_t> file = SampleFile();
  uint32_t at = d.offset >= kFile ? d.offset - kFile : 0xA0 + d.offset;
  ASSERT_LE(at + d.width, file.size());
  memcpy(file.data() + at, &d.value, d.width);
  os2::LxModule m;
  std::string error;
  EXPECT_FALSE(os2::ReadLxModule(file, &m, &error)) << d.what;
  EXPECT_NE(error.find(d.message), std::string::npos) << d.what << ": " << error;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// "first object's base" becomes first_object_s_base, so two rows must not differ in punctuation
// alone.
std::string DamageName(const ::testing::TestParamInfo<Damage> &info) {
  std::string name;
  for (const char *p = info.param.what; *p; ++p) name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fields, DamagedFile, ::testing::ValuesIn(kDamages), DamageName);

TEST(LxReader, TruncatedFilesAreRefused) {
  std::vector<uint8_t> full = SampleFile();
  // The cuts fall before the header offset field at 0x3C, inside the LX header (100 of its 0xC4
  // bytes remain), and 600 bytes before the end.
  for (size_t size : {size_t(0x30), size_t(0xA0 + 100), full.size() - 600}) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + size);
    os2::LxModule m;
    std::string error;
    EXPECT_FALSE(os2::ReadLxModule(cut, &m, &error)) << size;
    EXPECT_FALSE(error.empty());
  }
}

TEST(LxReader, FixupRecordsPastTheFileAreRefused) {
  std::vector<uint8_t> file = SampleFile();
  uint32_t pageTable;
  memcpy(&pageTable, file.data() + 0xA0 + 0x68, 4);
  // Goes into entry 2 of the page table, the end of page 2's records, and puts that end far beyond
  // this small file.
  uint32_t huge = 0x00FFFFFF;
  memcpy(file.data() + 0xA0 + pageTable + 8, &huge, 4);  // end of the last page's records
  os2::LxModule m;
  std::string error;
  EXPECT_FALSE(os2::ReadLxModule(file, &m, &error));
  EXPECT_NE(error.find("fixup page table"), std::string::npos) << error;
}

}  // namespace
