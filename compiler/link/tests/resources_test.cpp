// Binding compiled resource files: the records read from files the resource
// compiler wrote, the damaged-file errors, and the Win32 merge's directory.
#include <map>

#include "link/resource_adapters.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

// Both resources are numbered, so they end up in directory entries and not in the lists of named
// resources. String 17 makes a bundle of sixteen necessary: 17 / 16 + 1 = 2, which is the id the
// directory shows, not the table's 1.
const char kMenuAndStrings[] =
    "MENU 5\nBEGIN\n  MENUITEM \"Abcd\", 101\nEND\n"
    "STRINGTABLE 1\nBEGIN\n  17, \"Abcde\"\nEND\n";

TEST_F(ResourceTest, Os2RecordHoldsCountsDirectoryAndData) {
  std::vector<uint8_t> file = Compile("RES", kMenuAndStrings);
  // The lower-case name without an extension must still give the record name RES.KRF and find the
  // file under that spelling.
  Read("res");
  ASSERT_EQ(res_.files.size(), 1u);
  const ResourceFileRecord &f = res_.files[0];
  EXPECT_EQ(f.name, "RES.KRF");
  EXPECT_EQ(f.counts, (std::array<uint16_t, 8>{1, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(f.totalSize, U32At(file, 30));
  EXPECT_EQ(f.entryCount, 2);
  ASSERT_EQ(f.entries.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // A directory entry takes 14 bytes: type at +0, id at +2, size at +4, a word at +8 and the
    // data offset at +10. The data follows the last entry, so with two entries it starts 28 bytes
    // after kDirAt.
    size_t at = kDirAt + 14 * i;
    EXPECT_EQ(f.entries[i].type, U16At(file, at));
    EXPECT_EQ(f.entries[i].id, U16At(file, at + 2));
    EXPECT_EQ(f.entries[i].size, U32At(file, at + 4));
    EXPECT_EQ(f.entries[i].object, 0);  // the LX writer numbers the objects
    EXPECT_EQ(f.entries[i].offset, U32At(file, at + 10));
  }
  EXPECT_EQ(f.entries[0].id, 5);
  EXPECT_EQ(f.entries[1].id, 2);  // bundle of ids 16..31
  size_t dataAt = kDirAt + 28;
  EXPECT_EQ(f.data, std::vector<uint8_t>(file.begin() + dataAt, file.begin() + dataAt + f.totalSize));
  ASSERT_EQ(res_.usedFiles.size(), 1u);
  EXPECT_EQ(res_.usedFiles[0], Path("RES.KRF"));
  EXPECT_FALSE(f.hasRoot);
}

// Each named node is put in front of those already there, so a file's names come out reversed. ONE
// gives SECOND, FIRST; TWO puts THIRD before them; the repeated ONE adds SECOND, FIRST again. Only
// the numbered records are held to one per file.
TEST_F(ResourceTest, NamedNodesGoToTheHeadAndFilesBindOnce) {
  WriteAll(Path("B.BMP"), Bmp("pixels"));
  Compile("ONE", "BITMAP First b.bmp\nBITMAP Second b.bmp\nMENU 1\nBEGIN\nMENUITEM \"a\", 1\nEND\n");
  Compile("TWO", "BITMAP Third b.bmp\n");
  Read("ONE");
  Read("TWO");
  // Blanks, case and the written extension must not hide that this is ONE again. The repeat still
  // counts as a used file, which makes three.
  Read(" one.krf ");
  std::vector<std::string> names;
  for (const NamedResource &n : res_.namedBitmaps) names.push_back(n.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SECOND", "FIRST", "THIRD", "SECOND", "FIRST"}));
  // TWO has no numbered resources: no record; ONE's numbered ones once.
  ASSERT_EQ(res_.files.size(), 1u);
  EXPECT_EQ(res_.files[0].name, "ONE.KRF");
  EXPECT_EQ(res_.usedFiles.size(), 3u);
}

TEST_F(ResourceTest, FormFileNamesGoToTheFormLoader) {
  WriteAll(Path("MAIN.UFD"), "form bytes");
  // The star stands for the main program's name, here MAIN.
  Read("*.ufd");
  EXPECT_TRUE(res_.form.loaded);
  EXPECT_FALSE(res_.form.dfm);
  EXPECT_EQ(std::string(res_.form.bytes.begin(), res_.form.bytes.end()), "form bytes");
  // OTHER.DFM does not exist yet, so error 32 and not 33 shows that the check for a form already
  // loaded comes before the file is looked up.
  FatalErrorException e = FatalOf([&] { Read("OTHER.DFM"); });
  EXPECT_EQ(e.number, 32);
  res_ = {};
  WriteAll(Path("Other.dfm"), "other");
  Read(Path("other.dfm"));
  EXPECT_TRUE(res_.form.dfm);
  // The used file is listed with its spelling on disk, not with the one requested.
  EXPECT_EQ(res_.usedFiles, std::vector<std::string>{Path("Other.dfm")});
  e = FatalOf([&] { res_ = {}, Read("missing.ufd"); });
  EXPECT_EQ(e.number, 33);
  EXPECT_NE(e.message.find("MISSING.UFD"), std::string::npos);
  res_ = {};
  Read("*.ufd");
  e = FatalOf([&] { Read("OTHER.DFM"); });
  EXPECT_EQ(e.number, 32);
  EXPECT_NE(e.message.find("UFD file already loaded"), std::string::npos);
}

TEST_F(ResourceTest, FormFilesComeFromMemoryFirstAndMarkDfm) {
  std::vector<uint8_t> mem{1, 2, 3};
  // The lookup key has the directory dropped, the star replaced and the letters in upper case:
  // src\*.dfm becomes MAIN.DFM. The bytes then come from memory, so no used file is recorded.
  env_.findMemoryFile = [&](const std::string &key) { return key == "MAIN.DFM" ? &mem : nullptr; };
  Read("src\\*.dfm");
  EXPECT_TRUE(res_.form.dfm);
  EXPECT_EQ(res_.form.bytes, mem);
  EXPECT_TRUE(res_.usedFiles.empty());
}

// One way to spoil an intact file: `damage` edits a copy of its bytes in place, `number` and
// `text` are what the fatal error must carry, and `what` labels a failed check.
struct DamageCase {
  const char *what;
  std::function<void(std::vector<uint8_t> &)> damage;
  int number;
  const char *text;
};

TEST_F(ResourceTest, DamagedFilesAreNumberedErrors) {
  std::vector<uint8_t> good = Compile("RES", kMenuAndStrings);
  // The end of the data according to the header: directory start, two entries of 14 bytes, and the
  // total size stored at offset 30.
  size_t end = kDirAt + 28 + U32At(good, 30);
  std::vector<DamageCase> cases = {
      {"magic", [](auto &b) { b[0] = 0x44; }, 6, "RES.KRF corrupted"},
      {"offset beyond the end", [](auto &b) { b[2] = 0xF0; }, 6, "RES.KRF"},
      {"more menus than entries", [](auto &b) { b[14] = 3; }, 6, "RES.KRF"},
      {"entry beyond the data", [](auto &b) { b[kDirAt + 14 + 10] = 0x70; }, 6, "RES.KRF corrupted"},
      {"empty total", [](auto &b) { b[30] = b[31] = 0; }, 256, "Illegal empty resource file"},
      {"named size beyond the end", [](auto &b) { b[8] = 1, b[10] = 0xFF, b[11] = 0xFF; }, 6, "RES.KRF"},
  };
  // Every case starts from a fresh copy and an empty res_, so neither damage nor bound records
  // carry over to the next one.
  for (const DamageCase &c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteAll(Path("RES.KRF"), bytes);
    res_ = {};
    FatalErrorException e = FatalOf([&] { Read("RES"); });
    EXPECT_EQ(e.number, c.number) << c.what;
    EXPECT_NE(e.message.find(c.text), std::string::npos) << c.what << ": " << e.message;
  }
  // Every shorter length is tried, from the empty file up to one missing only its last data byte,
  // so a cut inside the header, the directory or the data must each give error 6.
  for (size_t size = 0; size < end; ++size) {
    WriteAll(Path("RES.KRF"), std::vector<uint8_t>(good.begin(), good.begin() + size));
    res_ = {};
    EXPECT_EQ(FatalOf([&] { Read("RES"); }).number, 6) << "truncated to " << size;
  }
}

TEST_F(ResourceTest, DamagedWin32TreesAreNumberedErrors) {
  std::vector<uint8_t> good = Compile("RES", kMenuAndStrings, true);
  // root 16, two type entries, then the first type's subdirectory, its
  // entry and its 40 bytes (data entry at +24).
  size_t firstType = kDirAt + 16 + 16, dataEntry = firstType + 16 + 8 + 24;
  // In a resource directory the word at +12 counts named entries and the word at +14 those with
  // ids. A data entry starts with its offset, followed by the size at +4. Offset 8 therefore falls
  // inside the 160-byte directory, and 0x10 in the size's second byte adds 4096 bytes, more than
  // the file holds.
  std::vector<DamageCase> cases = {
      {"named root entries", [](auto &b) { b[kDirAt + 12] = 1; }, 6, "RES.KRW corrupted"},
      {"named type entries", [&](auto &b) { b[firstType + 12] = 1; }, 6, "RES.KRW corrupted"},
      {"data inside the directory", [&](auto &b) { b[dataEntry] = 8; }, 6, "RES.KRW corrupted"},
      {"data beyond the data", [&](auto &b) { b[dataEntry + 5] = 0x10; }, 6, "RES.KRW corrupted"},
      {"more types than written", [](auto &b) { b[kDirAt + 14] = 9; }, 6, "RES.KRW"},
  };
  for (const DamageCase &c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteAll(Path("RES.KRW"), bytes);
    res_ = {};
    FatalErrorException e = FatalOf([&] { Read("RES", true); });
    EXPECT_EQ(e.number, c.number) << c.what;
    EXPECT_NE(e.message.find(c.text), std::string::npos) << c.what << ": " << e.message;
  }
}

TEST_F(ResourceTest, MissingFileIsFileNotFound) {
  FatalErrorException e = FatalOf([&] { Read("NOPE"); });
  EXPECT_EQ(e.number, 33);
  EXPECT_NE(e.message.find("NOPE.KRF"), std::string::npos);
  // The default extension follows the target: KRF for OS/2, KRW for Win32.
  env_.win32 = true;
  EXPECT_NE(FatalOf([&] { Read("NOPE", true); }).message.find("NOPE.KRW"), std::string::npos);
}

TEST_F(ResourceTest, LxWriterTakesTheRecordsThroughTheAdapter) {
  Compile("RES", kMenuAndStrings);
  Read("RES");
  std::vector<lx::LxResourceFile> lx = ToLxResourceFiles(res_);
  ASSERT_EQ(lx.size(), 1u);
  EXPECT_EQ(lx[0].data, res_.files[0].data);
  ASSERT_EQ(lx[0].entries.size(), 2u);
  EXPECT_EQ(lx[0].entries[1].type, res_.files[0].entries[1].type);
  EXPECT_EQ(lx[0].entries[1].offset, res_.files[0].entries[1].offset);
}

TEST_F(ResourceTest, Win32SingleFileKeepsItsTree) {
  std::vector<uint8_t> file = Compile("RES", kMenuAndStrings, true);
  Read("RES", true);
  ASSERT_EQ(res_.files.size(), 1u);
  const ResourceFileRecord &f = res_.files[0];
  EXPECT_TRUE(f.hasRoot);
  // The root directory takes 16 bytes. Each type adds an 8-byte entry and a 16-byte directory, 24
  // in all; each resource adds an 8-byte entry, a language directory with its one entry (24) and a
  // 16-byte data entry, 48 in all. Two of each give 160.
  EXPECT_EQ(f.dirSize, 16u + 24 * 2 + 48 * 2);
  EXPECT_EQ(res_.win32SectionSize, f.dirSize + f.totalSize);
  std::vector<uint8_t> section = Section(res_);
  // With one file there is nothing to merge, so the section must equal the file's own tree and
  // data byte for byte.
  EXPECT_EQ(section, std::vector<uint8_t>(file.begin() + kDirAt, file.begin() + kDirAt + section.size()));
  EXPECT_EQ(WalkSection(section), WalkFile(file));
}

TEST_F(ResourceTest, Win32MergeFindsEveryResourceOfEveryFile) {
  WriteAll(Path("B.BMP"), Bmp("0123456789"));
  std::vector<uint8_t> one = Compile("ONE", kMenuAndStrings, true);
  std::vector<uint8_t> two = Compile("TWO", "MENU 2\nBEGIN\nMENUITEM \"xyz\", 7\nEND\nBITMAP 3 b.bmp\n", true);
  Read("ONE", true);
  Read("TWO", true);
  ASSERT_EQ(res_.files.size(), 2u);
  const ResourceFileRecord &first = res_.files[0];
  // The merge gathers counts and tree in the first record: two menus, one string bundle and one
  // bitmap. The second record stays in the list, but with zero counts and no root, so that nothing
  // is counted twice.
  EXPECT_EQ(first.counts, (std::array<uint16_t, 8>{2, 0, 0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(res_.files[1].counts, (std::array<uint16_t, 8>{}));
  EXPECT_FALSE(res_.files[1].hasRoot);
  ASSERT_EQ(first.types.size(), 3u);  // bitmaps, menus, strings in type order
  EXPECT_EQ(first.types[0].TypeId(), 2u);
  EXPECT_EQ(first.types[1].TypeId(), 4u);
  EXPECT_EQ(first.types[1].resources.size(), 2u);
  EXPECT_EQ(first.types[2].TypeId(), 6u);
  EXPECT_EQ(first.dirSize, 16u + 24 * 3 + 48 * 4);
  std::vector<uint8_t> section = Section(res_);
  EXPECT_EQ(res_.win32SectionSize, section.size());
  Found expected = WalkFile(one), more = WalkFile(two);
  // Inserting into the map would drop a resource whose type and id are already present; the size
  // of 4 checked below shows that the two files share none.
  expected.insert(more.begin(), more.end());
  EXPECT_EQ(WalkSection(section), expected);
  EXPECT_EQ(expected.size(), 4u);
}

TEST_F(ResourceTest, Win32IconGroupsCountAsATypeOfTheirOwn) {
  // A minimal icon file: a 6-byte header announcing one image, then its 16-byte entry with image
  // size 3 and offset 0x16, which is 6 + 16, where "ABC" follows. The explicit lengths keep the
  // embedded zero bytes in the strings.
  std::string ico = std::string("\0\0\1\0\1\0", 6);
  ico += std::string("\x10\x10\0\0\1\0\x20\0\x03\0\0\0\x16\0\0\0", 16);
  ico += "ABC";
  WriteAll(Path("X.ICO"), ico);
  std::vector<uint8_t> one = Compile("ONE", "ICON 7 x.ico\n", true);
  std::vector<uint8_t> two = Compile("TWO", "ICON 8 x.ico\n", true);
  Read("ONE", true);
  Read("TWO", true);
  const ResourceFileRecord &first = res_.files[0];
  ASSERT_EQ(first.types.size(), 2u);
  EXPECT_EQ(first.types[0].TypeId(), 3u);
  EXPECT_EQ(first.types[1].TypeId(), 14u);
  EXPECT_EQ(first.counts[7], 2);
  // Both files number their images from 1: the second file's image becomes
  // 2, and its group names it so.
  ASSERT_EQ(first.types[0].resources.size(), 2u);
  // The first dword of a tree entry is its id.
  EXPECT_EQ(U32At(std::vector<uint8_t>(first.types[0].resources[1].entry.begin(),
                                       first.types[0].resources[1].entry.end()), 0), 2u);
  Found found = WalkSection(Section(res_));
  Found single = WalkFile(one);
  auto at = [](Found &f, uint32_t type, uint32_t id) { return f[std::make_pair(type, id)]; };
  EXPECT_EQ(at(found, 3, 1), at(single, 3, 1));
  EXPECT_EQ(at(found, 3, 2), at(single, 3, 1));
  EXPECT_EQ(at(found, 14, 7), at(single, 14, 7));
  std::vector<uint8_t> group = at(single, 14, 7);
  // A group has a 6-byte header and 14-byte entries whose last word, at +12, is the image id. Both
  // groups come from the same icon, so group 8 must match group 7 except for this id, changed from
  // 1 to 2.
  group.at(6 + 12) = 2;
  EXPECT_EQ(at(found, 14, 8), group);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Damaged files of both targets end in a numbered error or bind; they
// never crash or read beyond the file.
TEST_F(ResourceTest, MutatedFilesNeverCrash) {
  WriteAll(Path("B.BMP"), Bmp("0123456789"));
  const char *script = "BITMAP Pic b.bmp\nMENU 5\nBEGIN\nMENUITEM \"Abcd\", 101\nEND\nBITMAP 3 b.bmp\n"
                       "STRINGTABLE 1\nBEGIN\n17, \"Abcde\"\nEND\n";
  // The fixed seed makes every run produce the same damage, so a failing round can be repeated.
  // The generator drops the low 8 bits because they repeat after short periods.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (bool win32 : {false, true}) {
    std::vector<uint8_t> good = Compile("GOOD", script, win32);
    // BASE is intact and read first, so that the damaged file also has to pass through the merge
    // with an earlier record.
    Compile("BASE", "MENU 1\nBEGIN\nMENUITEM \"a\", 1\nEND\n", win32);
    for (int round = 0; round < 400; ++round) {
      std::vector<uint8_t> bytes = good;
      // Overwrites one to four bytes at random places; a byte may receive its old value, and
      // damage in plain data can go unnoticed, so a round without an error is a valid result.
      for (int k = 1 + int(next() % 4); k > 0; --k) bytes[next() % bytes.size()] = uint8_t(next());
      WriteAll(Path(win32 ? "BAD.KRW" : "BAD.KRF"), bytes);
      res_ = {};
      try {
        Read("BASE", win32);
        Read("BAD", win32);
      } catch (const FatalErrorException &e) {
        // Any other error number fails the check, and an exception of another type, such as a
        // BytesError not turned into a numbered error, leaves the handler and fails the test.
        EXPECT_TRUE(e.number == 6 || e.number == 256) << e.number;
      }
    }
  }
}

}  // namespace
}  // namespace tv::test
