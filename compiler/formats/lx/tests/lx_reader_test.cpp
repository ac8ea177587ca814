// The LX reader's checks: each malformed field is named in the error.
#include <gtest/gtest.h>

#include <random>

#include "lx_test_util.h"

namespace tv::lx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first whatever the host's byte order: 0xF000 becomes 00 F0. The index is not
// checked, so at + 1 must lie inside b.
void Put16(Bytes &b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes &b, size_t at, uint32_t v) {
  Put16(b, at, uint16_t(v));
  Put16(b, at + 2, uint16_t(v >> 16));
}

// Reads b, expects a refusal and returns the error text. The expectation is not fatal: if the
// reader accepts the file, the caller's own check of the text still runs.
std::string ReadError(const Bytes &b, bool strict = false) {
  LxFileView view;
  std::string error;
  LxReadOptions options;
  options.strict = strict;
  EXPECT_FALSE(ReadLxFile(b.data(), b.size(), options, view, error)) << "accepted";
  return error;
}

TEST(LxFileCheck, ReadsEveryTableOfARichFile) {
  Bytes b = Build(RichLibrary());
  LxFileView v = ReadStrict(b);
  EXPECT_TRUE(v.notes.empty());
  EXPECT_EQ(v.objects.size(), 3u);
  EXPECT_EQ(v.resources.size(), 2u);
  EXPECT_EQ(v.importModules, (std::vector<std::string>{"DOSCALLS", "KBDCALLS"}));
  ASSERT_EQ(v.importProcs.size(), 2u);
  // Names are stored behind a length byte, so a first name of five letters at offset 0 puts the
  // second at 1 + 5 = 6.
  EXPECT_EQ(v.importProcs[1].offset, 6u);
  EXPECT_EQ(v.fixups.size(), 5u);
  // One fixup record can carry a list of source offsets; here three fields share one target.
  EXPECT_EQ(v.fixups[1].sources, (std::vector<int16_t>{0x101, 0x201, 0x301}));
  EXPECT_EQ(v.fixups[2].importName, "BETA");
  EXPECT_EQ(v.FindEntry(9)->offset, 16u + 8);
  EXPECT_EQ(v.residentNames.size(), 3u);
}

// One way to damage a built file. `apply` is a plain function pointer, so the lambdas in the
// tables cannot capture anything.
struct Mutation {
  const char *what;
  void (*apply)(Bytes &);
  const char *expected;  // part of the error text
};

// 0xA0 is the place of the LX header behind the stub, and 0x164 that of the object table, 0xC4
// header bytes further on. Object entries take 24 bytes and page entries 8, so 0x164 + 24 + 12 is
// firstPage of object 2 and 8 * 3 leads to page entry 4. In "name without entry", 7 skips the
// module name (length byte, four letters, ordinal) and 4 skips the length byte and "ONE", which
// leaves the ordinal. A change to RichLibrary or to the writer's layout can move these places.
const Mutation kMutations[] = {
    {"not MZ", [](Bytes &b) { b[0] = 'X'; }, "MZ header field e_magic (0x0)"},
    {"truncated", [](Bytes &b) { b.resize(b.size() - 700); }, "MZ header field e_cp (0x4) and e_cblp: describe"},
    {"e_cblp 512", [](Bytes &b) { Put16(b, 2, 512); }, "MZ header field e_cblp (0x2)"},
    {"header beyond the file", [](Bytes &b) { Put16(b, 0x3C, 0xF000); }, "LX header: "},
    {"LE signature", [](Bytes &b) { b[0xA1] = 'E'; }, "LX header field signature (0x0)"},
    {"big-endian", [](Bytes &b) { b[0xA2] = 1; }, "LX header field byte/word order (0x2)"},
    {"cpu 7", [](Bytes &b) { Put16(b, 0xA0 + 0x08, 7); }, "LX header field cpuType (0x8)"},
    {"cpu 4", [](Bytes &b) { Put16(b, 0xA0 + 0x08, 4); }, "LX header field cpuType (0x8): 4"},
    {"os 2", [](Bytes &b) { Put16(b, 0xA0 + 0x0A, 2); }, "LX header field osType (0xA): 2 is not OS/2"},
    {"module type", [](Bytes &b) { Put32(b, 0xA0 + 0x10, Dword(b, 0xA0 + 0x10) | 0x38000); },
     "LX header field moduleFlags (0x10): module type 0x38000"},
    {"object base", [](Bytes &b) { Put32(b, 0x164 + 4, 0x10010); }, "object table entry 1 field baseAddress"},
    {"object size", [](Bytes &b) { Put32(b, 0x164, 0x30000000); }, "object table entry 1 field virtualSize"},
    {"page size", [](Bytes &b) { Put32(b, 0xA0 + 0x28, 8192); }, "LX header field pageSize (0x28)"},
    {"eip object", [](Bytes &b) { Put32(b, 0xA0 + 0x18, 9); }, "LX header field eipObject (0x18)"},
    {"eip outside", [](Bytes &b) { Put32(b, 0xA0 + 0x1C, 0x9000); }, "LX header field eip (0x1C)"},
    {"object count", [](Bytes &b) { Put32(b, 0xA0 + 0x44, 0x10000000); }, "object table: "},
    {"object pages beyond", [](Bytes &b) { Put32(b, 0x164 + 24 + 12, 9); },
     "object table entry 2 field firstPage/pageCount"},
    {"overlapping objects", [](Bytes &b) { Put32(b, 0x164 + 24 + 12, 3); }, "its pages overlap those of object 1"},
    {"page flags", [](Bytes &b) { Put16(b, TableAt(b, 0x48) + 6, 9); }, "object page table entry 1 field flags"},
    {"iterated data", [](Bytes &b) { Put16(b, TableAt(b, 0x48) + 6, 1); }, "object page table entry 1 (iterated data)"},
    {"page beyond the file", [](Bytes &b) { Put32(b, TableAt(b, 0x48) + 8 * 3, 0x100); },
     "object page table entry 4 (page data)"},
    {"resource object", [](Bytes &b) { Put16(b, 0xA0 + Dword(b, 0xA0 + 0x50) + 8, 7); },
     "resource table entry 1 (type 1, id 1) field object"},
    {"bundle type", [](Bytes &b) { b[0xA0 + Dword(b, 0xA0 + 0x5C) + 1] = 9; },
     "entry table bundle at 0x0 field type"},
    {"bundle object", [](Bytes &b) { b[0xA0 + Dword(b, 0xA0 + 0x5C) + 2] = 5; },
     "entry table bundle at 0x0 field object"},
    {"name without entry", [](Bytes &b) { Put16(b, TableAt(b, 0x58) + 7 + 4, 4); },
     "name \"ONE\""},
    {"fixup page table order", [](Bytes &b) { Put32(b, 0xA0 + Dword(b, 0xA0 + 0x68) + 4, 0x40); },
     "fixup page table entry 2"},
    {"fixup source type", [](Bytes &b) { b[TableAt(b, 0x6C)] = 0x29; }, "fixup record at 0x0 (page 1) field source type"},
    {"fixup module", [](Bytes &b) { b[TableAt(b, 0x6C) + 4] = 3; }, "fixup record at 0x0 (page 1) field module"},
    {"fixup internal object", [](Bytes &b) {
       // The page-3 record (internal, at offset 0x2004) starts after pages 1 and 2.
       size_t rec = TableAt(b, 0x6C) + Dword(b, TableAt(b, 0x68) + 8);
       // Source type, flags and a 16-bit source offset fill bytes 0 to 3, so byte 4 is the target
       // object.
       b[rec + 4] = 6;
     },
     "field object: 6 of 3"},
    {"fixup name offset", [](Bytes &b) {
       // The second dword of the fixup page table is where the records of page 2 start.
       size_t rec = TableAt(b, 0x6C) + Dword(b, TableAt(b, 0x68) + 4);
       // Byte 4 is the module number and the name offset follows it. Offset 3 falls inside the
       // first name, whose entry covers 0 to 5.
       Put16(b, rec + 5, 3);
     },
     "name offset 0x3 is not an entry"},
    {"import module table", [](Bytes &b) { Put32(b, 0xA0 + 0x74, 0x10000); }, "import module name table: ends beyond"},
    {"debug beyond", [](Bytes &b) { Put32(b, 0xA0 + 0x9C, 0x10000); }, "LX header field debugInfo/debugLength (0x98)"},
};

// Each row works on a fresh copy, so damage does not add up. The reading is the lenient one: these
// faults are refused without the strict option, and the first check to fail has to be the one the
// row names.
TEST(LxFileCheck, MalformedFieldsAreNamed) {
  const Bytes good = Build(RichLibrary());
  for (const Mutation &m : kMutations) {
    Bytes b = good;
    m.apply(b);
    std::string error = ReadError(b);
    EXPECT_NE(error.find(m.expected), std::string::npos) << m.what << ": " << error;
  }
}

// Files of other linkers are accepted: conventions of ours become notes,
// and only the strict reading rejects them.
TEST(LxFileCheck, ConventionsAreStrictOnly) {
  // In the first case, one block with 0x90 bytes used describes a file of 144 bytes, which is less
  // than the real size.
  struct Case {
    const char *what;
    void (*apply)(Bytes &);
    const char *expected;
  } cases[] = {
      {"MZ counts of the stub only", [](Bytes &b) { Put16(b, 2, 0x90); Put16(b, 4, 1); }, "not the whole file"},
      {"SS not at the header", [](Bytes &b) { Put16(b, 0x0E, 0); }, "MZ header field e_ss (0xE)"},
      {"fixup at 4092", [](Bytes &b) { Put16(b, TableAt(b, 0x6C) + 2, 4092); }, "page offset 4092"},
      {"fixup before the page", [](Bytes &b) { Put16(b, TableAt(b, 0x6C) + 2, 0xFFFE); }, "page offset -2"},
      {"data pages unaligned", [](Bytes &b) {
         // Pages then start 16 bytes before a 512-byte boundary.
         Put32(b, 0xA0 + 0x80, Dword(b, 0xA0 + 0x80) - 16);
       },
       "dataPages"},
  };
  const Bytes good = Build(RichLibrary());
  // Each file is read twice: the lenient reading must accept it and leave a note, the strict one
  // must refuse it. Both are searched for the same text, so a note and its strict error have to
  // keep that wording in common.
  for (const Case &c : cases) {
    Bytes b = good;
    c.apply(b);
    LxFileView view;
    std::string error;
    EXPECT_TRUE(ReadLxFile(b.data(), b.size(), LxReadOptions{}, view, error)) << c.what << ": " << error;
    bool noted = false;
    for (const std::string &note : view.notes) noted |= note.find(c.expected) != std::string::npos;
    EXPECT_TRUE(noted) << c.what;
    EXPECT_NE(ReadError(b, true).find(c.expected), std::string::npos) << c.what;
  }
}

// The loader profile also refuses well-formed files os2run cannot run.
TEST(LxFileCheck, LoaderProfileRefusesWhatCannotRun) {
  // The driver case clears the type bits (0x38000) before it sets 0x18000, so the library type
  // does not mix in; the other flags stay and show up in 0x40018306. An offset of -2 on the first
  // page has no earlier page of object 1 that the field could have started on.
  const Mutation cases[] = {
      {"device driver", [](Bytes &b) { Put32(b, 0xA0 + 0x10, (Dword(b, 0xA0 + 0x10) & ~0x38000u) | 0x18000); },
       "moduleFlags (0x10): 0x40018306 is a device driver"},
      {"compressed page", [](Bytes &b) { Put16(b, TableAt(b, 0x48) + 6, 5); },
       "object page table entry 1 field flags: compressed pages"},
      {"fixup before the object", [](Bytes &b) { Put16(b, TableAt(b, 0x6C) + 2, 0xFFFE); },
       "source offset: -2, a field outside object 1"},
  };
  const Bytes good = Build(RichLibrary());
  LxReadOptions loader;
  loader.loader = true;
  LxFileView view;
  std::string error;
  // The undamaged file must pass the loader profile first; otherwise the refusals below would
  // prove nothing about the changes.
  ASSERT_TRUE(ReadLxFile(good.data(), good.size(), loader, view, error)) << error;
  for (const Mutation &c : cases) {
    Bytes b = good;
    c.apply(b);
    // Acceptance under the default options shows that the refusal on the next line comes from the
    // loader option alone. That second call also supplies the error text checked last.
    EXPECT_TRUE(ReadLxFile(b.data(), b.size(), LxReadOptions{}, view, error)) << c.what << ": " << error;
    EXPECT_FALSE(ReadLxFile(b.data(), b.size(), loader, view, error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(LxFileCheck, FixupFieldOutsideThePage) {
  // This reading is lenient as well: an offset of -2 only earns a note there, while -16 is refused
  // outright.
  Bytes b = Build(RichLibrary());
  Put16(b, TableAt(b, 0x6C) + 2, 0xFFF0);  // -16: not even a field that started on the previous page
  EXPECT_NE(ReadError(b).find("field source offset: -16 outside the page"), std::string::npos);
}

// Mutated and truncated files never crash the reader; it either accepts
// them or names a field.
TEST(LxFileCheck, MutatedFilesAreRejectedCleanly) {
  const Bytes good = Build(RichLibrary());
  // The fixed seed makes a failing round repeatable, since the standard defines the sequence of
  // mt19937.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    Bytes b = good;
    int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes; ++i) {
      // Odd rounds change only the first 0x300 bytes, where the headers and the first tables lie;
      // even rounds may hit any byte of the file.
      size_t at = random() % (round % 2 ? 0x300 : b.size());
      b[at] = uint8_t(random());
    }
    // Every seventh round, starting with round 0, also cuts the file to a random shorter length,
    // which may be 0.
    if (round % 7 == 0) b.resize(random() % b.size());
    LxFileView view;
    std::string error;
    // Acceptance is no failure here: a changed byte may lie in page data or get its old value
    // back. A refusal has to come with a text.
    if (!ReadLxFile(b.data(), b.size(), LxReadOptions{}, view, error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(LxFileCheck, FileWithoutStub) {
  Bytes b = Build(SmallProgram());
  // The copy starts at the LX header, so the header fields below are addressed without the 0xA0.
  Bytes bare(b.begin() + 0xA0, b.end());
  // Without the stub the file offsets of the header move by 0xA0.
  Put32(bare, 0x80, Dword(bare, 0x80) - 0xA0);
  // The data pages and the non-resident name table are stored as file offsets and have to move.
  // The loader and fixup tables count from the LX header and stay right as they are. An image with
  // a debug block would need debugInfo (0x98) moved too.
  Put32(bare, 0x88, Dword(bare, 0x88) - 0xA0);
  LxFileView view;
  std::string error;
  EXPECT_TRUE(ReadLxFile(bare.data(), bare.size(), LxReadOptions{}, view, error)) << error;
  EXPECT_FALSE(view.hasStub);
  // The lenient reading takes a bare LX header; the strict one insists on the stub.
  EXPECT_NE(ReadError(bare, true).find("MZ header: missing"), std::string::npos);
}

}  // namespace
}  // namespace tv::lx::test
