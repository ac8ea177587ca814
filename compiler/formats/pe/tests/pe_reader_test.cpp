// The checking reader: malformed files name the table and field, and no
// mutation or truncation of a written file makes it crash or hang.
#include <random>

#include "pe_test_util.h"

namespace tv::pe::test {
namespace {

// A file with every table: imports by name and ordinal, exports,
// relocations, resources and a debug block.
PeImage RichImage() {
  PeImage image = SmallProgram();
  image.kind = PeModuleKind::kLibrary;
  image.code.assign(5000, 0x90);
  image.dllNames = {"KERNEL32", "OTHER"};
  PeFixup a, b, c;
  a.offset = 16;
  b.kind = c.kind = uint8_t(PeFixupKind::kImport);
  // Module numbers count from 1 into dllNames, so 1 is KERNEL32 and 2 is OTHER.
  b.module = 1;
  b.importName = "ExitProcess";
  c.module = 2;
  c.ordinal = 9;
  PeFixup d = a;
  // Offsets 16 and 4200 are more than 4096 apart, so they fall into different pages and give two
  // relocation blocks.
  d.offset = 4200;
  image.fixups = {a, b, c, d};
  // The names are given out of alphabetical order on purpose: the written name table must list
  // Alpha first.
  image.exports = {{"Zeta", 1, 1, 0, false}, {"Alpha", 2, 2, 0, false}};
  PeResourceFile file;
  file.hasRoot = true;
  // Byte 14 of a resource directory is the low byte of its count of id entries.
  file.root[14] = 1;
  PeResourceType type;
  // Type id 5 points to offset 24, right behind the 16-byte root and this 8-byte entry. The top
  // bit, 0x80 in the last byte, marks the target as a directory.
  type.entry = {5, 0, 0, 0, 24, 0, 0, 0x80};
  type.subdirectory[14] = 1;
  PeResourceLeaf leaf;
  // Offset 48 is the 24 bytes so far plus a 16-byte subdirectory and this 8-byte entry. The leaf's
  // parts start there, so parts[20] lies at 68 and the data entry, parts[24], at 72.
  leaf.entry = {1, 0, 0, 0, 48, 0, 0, 0x80};
  leaf.parts[14] = 1;
  leaf.parts[20] = 72;    // the language entry's data entry
  leaf.parts[24] = 88;    // data right behind the 88-byte directory
  leaf.parts[28] = 4;
  type.resources.push_back(leaf);
  file.types.push_back(type);
  file.data = {1, 2, 3, 4};
  image.resources.push_back(file);
  image.debugBlock = [](uint32_t, uint32_t) { return std::vector<uint8_t>(64, 0); };
  return image;
}

TEST(PeReader, ReadsEveryTableOfARichFile) {
  std::vector<uint8_t> bytes = Build(RichImage());
  PeFile file = ReadPeFile(bytes);
  EXPECT_EQ(file.imports.size(), 2u);
  EXPECT_EQ(file.relocations.size(), 2u);
  // One node for each level: type, resource id and language.
  EXPECT_EQ(file.resources.size(), 3u);
  EXPECT_EQ(file.debug.size(), 1u);
  EXPECT_EQ(file.exports->names.at(0).name, "Alpha");
  ExpectObjdumpParses(bytes, "rich.dll");
}

struct Damage {
  const char *what;
  // Receives the bytes to damage and the parse of the intact file, which tells where the tables
  // lie.
  void (*spoil)(std::vector<uint8_t> &, const PeFile &);
  const char *table;
  const char *field;
};

void Put32(std::vector<uint8_t> &bytes, size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
// The directories follow the signature at 0x100, the 20-byte COFF header and 96 bytes of optional
// header: 0x100 + 4 + 20 + 96 = 0x178. In each 8-byte entry the RVA comes first, then the size at
// +4.
size_t DirectoryAt(int index) { return 0x178 + 8 * index; }

class PeReaderRefuses : public testing::TestWithParam<Damage> {};

TEST_P(PeReaderRefuses, NamingTheTableAndField) {
  std::vector<uint8_t> bytes = Build(RichImage());
  // Must be read before the damage, while the file still parses.
  PeFile good = ReadPeFile(bytes);
  GetParam().spoil(bytes, good);
  try {
    ReadPeFile(bytes);
    FAIL() << "accepted";
  } catch (const PeReadError &e) {
    EXPECT_EQ(e.table, GetParam().table) << e.what();
    EXPECT_EQ(e.field, GetParam().field) << e.what();
  }
}

// Each case spoils one field and leaves the rest valid, so the reader has to stop at that field.
// Fixed offsets serve the headers: 0x150 is SizeOfImage and 0x1F8 the section table. In the
// relocation type case, +9 is the high byte of the first entry behind the 8-byte block header, so
// 0xA0 makes its type 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeReaderRefuses,
    testing::Values(
        Damage{"mz", [](auto &b, auto &) { b[0] = 'X'; }, "MZ header", "e_magic"},
        Damage{"signature", [](auto &b, auto &) { b[0x101] = 'X'; }, "PE signature", "signature"},
        Damage{"lfanew", [](auto &b, auto &) { Put32(b, 0x3C, 0x7FFFFFF0); }, "PE signature", "signature"},
        Damage{"machine", [](auto &b, auto &) { b[0x104] = 0x64; }, "COFF header", "Machine"},
        Damage{"raw size", [](auto &b, auto &) { Put32(b, 0x1F8 + 16, 0x100000); }, "section table",
               "CODE SizeOfRawData"},
        Damage{"image size", [](auto &b, auto &) { Put32(b, 0x150, 0x1000); }, "optional header", "SizeOfImage"},
        Damage{"import name", [](auto &b, auto &f) {
                 Put32(b, f.sections[2].header.pointerToRawData + 12, 0x7000000);
               }, "import directory", "name RVA"},
        Damage{"import size", [](auto &b, auto &) { Put32(b, DirectoryAt(kDirImport) + 4, 0x20000); },
               "import directory", "data directory size"},
        Damage{"export order", [](auto &b, auto &f) {
                 // An RVA becomes a file offset by subtracting the section's address and adding
                 // its file position.
                 uint32_t table = f.exports->directory.namePointerRva - f.sections[3].header.virtualAddress;
                 size_t at = f.sections[3].header.pointerToRawData + table;
                 uint32_t first, second;
                 std::memcpy(&first, &b[at], 4);
                 std::memcpy(&second, &b[at + 4], 4);
                 // Swapping the pointers puts Zeta before Alpha. The order breaks at the second
                 // name, hence "name 1" in the expected field.
                 Put32(b, at, second);
                 Put32(b, at + 4, first);
               }, "export name pointer table", "name 1"},
        Damage{"export ordinal", [](auto &b, auto &f) {
                 uint32_t table = f.exports->directory.ordinalTableRva - f.sections[3].header.virtualAddress;
                 // Index 7 lies beyond the address table, as the file exports two functions.
                 b[f.sections[3].header.pointerToRawData + table] = 7;
               }, "export name ordinal table", "ordinal"},
        Damage{"reloc block", [](auto &b, auto &f) { Put32(b, f.sections[4].header.pointerToRawData + 4, 0x999); },
               "base relocations", "block size"},
        Damage{"reloc type", [](auto &b, auto &f) { b[f.sections[4].header.pointerToRawData + 9] = 0xA0; },
               "base relocations", "entry type"},
        Damage{"resource loop", [](auto &b, auto &f) {
                 // Offset 44 is the target field of the resource entry at 40. The value is a
                 // directory at offset 0, so following it would never end.
                 Put32(b, f.sections[5].header.pointerToRawData + 44, 0x80000000u);  // the language level: root
               }, "resource directory", "entry offset"},
        Damage{"resource data", [](auto &b, auto &f) { Put32(b, f.sections[5].header.pointerToRawData + 76, 0x100000); },
               "resource data entry", "size"},
        Damage{"debug size", [](auto &b, auto &) { Put32(b, DirectoryAt(kDirDebug) + 4, 1); }, "debug directory",
               "data directory size"},
        Damage{"debug data", [](auto &b, auto &f) { Put32(b, f.sections[6].header.pointerToRawData + 16, 0x10000); },
               "debug directory", "SizeOfData"}));

// Every truncation and many random byte changes: only PeReadError.
TEST(PeReader, SurvivesTruncationsAndMutations) {
  std::vector<uint8_t> bytes = Build(RichImage());
  // Lengths below 0x600 are tried one by one, longer ones in steps of 7 to save time.
  for (size_t n = 0; n < bytes.size(); n += (n < 0x600 ? 1 : 7)) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    // Accepting the cut file is fine too; any other exception escapes and fails the test.
    try {
      ReadPeFile(cut);
    } catch (const PeReadError &) {
    }
  }
  // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
  std::mt19937 random(20);
  // Starts of fields that steer the parse: e_lfanew, the section count, SizeOfImage, the data
  // directories and the section table.
  std::vector<size_t> hot = {0x3C, 0x106, 0x150, 0x178, 0x1F8};
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> copy = bytes;
    int changes = 1 + int(random() % 4);
    for (int i = 0; i < changes; ++i) {
      // About a quarter of the changes land within 64 bytes of such a start; the others fall
      // anywhere in the file.
      size_t at = random() % 4 == 0 ? hot[random() % hot.size()] + random() % 64 : random() % copy.size();
      // About a third of the writes use 0xFF, which tends to produce huge sizes and offsets.
      copy[at % copy.size()] = uint8_t(random() % 3 == 0 ? 0xFF : random());
    }
    try {
      ReadPeFile(copy);
    } catch (const PeReadError &) {
    }
  }
}

}  // namespace
}  // namespace tv::pe::test
