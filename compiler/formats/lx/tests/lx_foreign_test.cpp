// The reader accepts LX features that our writer never emits: a short stub,
// byte-granular pages, zero-filled pages, 16-bit entries and forwarders,
// additive, selector, entry-table and 8-bit-ordinal fixups, a field that
// crosses into the next page, and a non-resident table with its length.
#include <gtest/gtest.h>

#include "formats/lx/lx_write_failure.h"
#include "formats/lx/lx_format.h"
#include "lx_test_util.h"

namespace tv::lx::test {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kHeader = 0x80;

void ForeignFixupsPage1(ByteWriter &w) {
  // Import by ordinal, 8-bit ordinal, 16-bit additive.
  w.U8(7), w.U8(kTgtImportOrdinal | kTgtOrdinal8 | kTgtAdditive), w.U16(0x200), w.U8(1), w.U8(9), w.U16(4);
  // Selector of object 2: no offset.
  w.U8(2), w.U8(kTgtInternal), w.U16(0x300), w.U8(2);
  // Through the entry table, ordinal 1.
  w.U8(7), w.U8(kTgtInternalEntry), w.U16(0x400), w.U8(1);
  // By name with a 16-bit module number and a source list.
  w.U8(8 | kSrcList), w.U8(kTgtImportName | kTgtObject16), w.U8(2), w.U16(1), w.U16(1), w.U16(0x500),
      w.U16(0x600);
  // A field that starts at 4094 and runs into page 2.
  w.U8(7), w.U8(kTgtInternal | kTgtOffset32), w.U16(4094), w.U8(1), w.U32(0x10);
}

void ForeignFixupsPage2(ByteWriter &w) {
  // The rest of that field, at offset -2 of the next page.
  w.U8(7), w.U8(kTgtInternal | kTgtOffset32), w.U16(uint16_t(-2)), w.U8(1), w.U32(0x10);
}

void ForeignEntries(ByteWriter &w) {
  w.U8(1), w.U8(kBundle16), w.U16(1), w.U8(1), w.U16(0x10);                     // 1
  w.U8(1), w.U8(kBundleUnused);                                                       // 2
  w.U8(1), w.U8(kBundleForwarder), w.U16(0), w.U8(1), w.U16(1), w.U32(77);    // 3
  w.U8(1), w.U8(kBundle32), w.U16(2), w.U8(0), w.U32(4);                        // 4
  w.U8(0);
}

Bytes ForeignFile() {
  Bytes b;
  ByteWriter w(b);
  MzHeader mz{};
  std::memcpy(mz.e_magic, "MZ", 2);
  mz.e_cblp = kHeader;  // counts cover only the stub
  mz.e_cp = 1;
  mz.e_lfanew = kHeader;
  w.Raw(&mz, sizeof mz);
  w.Zeros(kHeader - w.Position());
  LxHeader h{};
  std::memcpy(h.signature, "LX", 2);
  h.cpuType = 2, h.osType = 1, h.pageSize = 4096, h.pageOffsetShift = 0;
  h.moduleFlags = kModLibrary;
  h.objectCount = 3, h.pageCount = 3, h.eipObject = 0, h.espObject = 0, h.autoDataObject = 2;
  w.Raw(&h, sizeof h);
  h.objectTable = w.Position() - kHeader;
  LxObjectEntry objects[] = {{0x1800, 0x10000, 0x2005, 1, 2, 0}, {0x100, 0x20000, 0x2003, 3, 1, 0},
                             {0x10, 0x30000, 0x2003, 4, 0, 0}};
  for (auto &o : objects) w.Raw(&o, sizeof o);
  h.objectPageTable = w.Position() - kHeader;
  LxPageEntry pages[] = {{0, 4096, kPagePlain}, {0, 0, kPageZeroFilled}, {4096, 0x20, kPagePlain}};
  for (auto &p : pages) w.Raw(&p, sizeof p);
  h.residentNameTable = w.Position() - kHeader;
  w.PText("FOREIGN"), w.U16(0), w.PText("ENTRY16"), w.U16(1), w.PText("FWD"), w.U16(3), w.U8(0);
  h.entryTable = w.Position() - kHeader;
  ForeignEntries(w);
  h.loaderSectionSize = w.Position() - kHeader - h.objectTable;
  h.fixupPageTable = w.Position() - kHeader;
  uint32_t slots = w.Position();
  w.Zeros(16);
  h.fixupRecordTable = w.Position() - kHeader;
  uint32_t records = w.Position();
  ForeignFixupsPage1(w);
  w.Patch32(slots + 4, w.Position() - records);
  ForeignFixupsPage2(w);
  w.Patch32(slots + 8, w.Position() - records);
  w.Patch32(slots + 12, w.Position() - records);
  h.importModuleTable = w.Position() - kHeader;
  h.importModuleCount = 1;
  w.PText("DOSCALLS");
  h.importProcTable = w.Position() - kHeader;
  w.U8(0), w.PText("HELLO");  // a leading empty entry, as other linkers write it
  h.fixupSectionSize = w.Position() - kHeader - h.fixupPageTable;
  h.dataPages = w.Position();  // not aligned: the shift is 0
  w.Zeros(4096 + 0x20);
  h.nonResidentNameTable = w.Position();
  w.PText("description"), w.U16(0), w.U8(0);
  h.nonResidentNameLength = w.Position() - h.nonResidentNameTable;
  std::memcpy(w.Bytes().data() + kHeader, &h, sizeof h);
  return b;
}

TEST(LxForeign, AcceptedWithNotes) {
  Bytes b = ForeignFile();
  LxFileView v;
  std::string error;
  ASSERT_TRUE(ReadLxFile(b.data(), b.size(), LxReadOptions{}, v, error)) << error;
  std::string notes;
  for (const std::string &n : v.notes) notes += n + "\n";
  for (const char *expected : {"not the whole file", "LX header at 0x80", "pageOffsetShift", "page offset 4094",
                               "page offset -2"})
    EXPECT_NE(notes.find(expected), std::string::npos) << expected << "\n" << notes;

  ASSERT_EQ(v.fixups.size(), 6u);
  EXPECT_EQ(v.fixups[0].target, 9u);
  EXPECT_TRUE(v.fixups[0].hasAdditive);
  EXPECT_EQ(v.fixups[0].additive, 4u);
  EXPECT_EQ(v.fixups[1].objectOrModule, 2);
  EXPECT_EQ(v.fixups[2].TargetKind(), kTgtInternalEntry);
  EXPECT_EQ(v.fixups[3].importName, "HELLO");
  EXPECT_EQ(v.fixups[3].sources.size(), 2u);
  EXPECT_EQ(v.fixups[5].page, 2u);
  EXPECT_EQ(v.fixups[5].sources[0], -2);
  ASSERT_NE(v.FindEntry(3), nullptr);
  EXPECT_EQ(v.FindEntry(3)->module, 1);
  EXPECT_EQ(v.FindEntry(3)->offset, 77u);
  EXPECT_EQ(v.FindEntry(2), nullptr);
  EXPECT_EQ(v.FindEntry(4)->offset, 4u);
  ASSERT_EQ(v.nonResidentNames.size(), 1u);
  EXPECT_EQ(v.nonResidentNames[0].name, "description");
  EXPECT_EQ(v.importProcs.size(), 2u);

  LxReadOptions strict;
  strict.strict = true;
  EXPECT_FALSE(ReadLxFile(b.data(), b.size(), strict, v, error));
}

TEST(LxForeign, ResidentNameOfAnUnusedOrdinalIsRejected) {
  Bytes b = ForeignFile();
  size_t names = kHeader + Dword(b, kHeader + 0x58);
  b[names + 8 + 2 + 8] = 2;  // "ENTRY16" -> ordinal 2, which is unused
  LxFileView v;
  std::string error;
  EXPECT_FALSE(ReadLxFile(b.data(), b.size(), LxReadOptions{}, v, error));
  EXPECT_NE(error.find("has ordinal 2 without an entry"), std::string::npos) << error;
}

}  // namespace
}  // namespace tv::lx::test
