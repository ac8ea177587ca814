// The resource files of a unit's link section: stored from the module's
// records, bound again into a program's records.
#include "link/resource_serial.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

const char kOne[] = "MENU 5\nBEGIN\nMENUITEM \"Abcd\", 101\nEND\nSTRINGTABLE 1\nBEGIN\n17, \"Abcde\"\nEND\n";
const char kTwo[] = "MENU 2\nBEGIN\nMENUITEM \"xyz\", 7\nEND\nBITMAP 3 b.bmp\n";
// String 40 falls in Win32 string block 40 / 16 + 1 = 3, while string 17 of kOne falls in block 2.
// The menu numbers differ as well, so nothing here collides with the unit's resources when they
// are merged.
const char kThree[] = "STRINGTABLE 1\nBEGIN\n40, \"forty\"\nEND\nMENU 9\nBEGIN\nMENUITEM \"q\", 1\nEND\n";

class StoredTest : public ResourceTest {
 protected:
  // The runs of a unit that bound ONE and TWO.
  std::vector<std::vector<uint8_t>> UnitRuns(bool win32) {
    // The bitmap must exist before TWO is compiled, because kTwo refers to it.
    WriteAll(Path("B.BMP"), Bmp("0123456789"));
    Compile("ONE", kOne, win32);
    Compile("TWO", kTwo, win32);
    Read("ONE", win32);
    Read("TWO", win32);
    std::vector<std::vector<uint8_t>> runs = StoredResourceFiles(res_, win32);
    // unit_ keeps the original records for comparison, and res_ is emptied so that the test can
    // bind the runs into it as a new program would.
    unit_ = std::move(res_);
    res_ = {};
    return runs;
  }
  ModuleResources unit_;
};

TEST_F(StoredTest, RunsHaveTheLinkSectionLayout) {
  std::vector<std::vector<uint8_t>> os2 = UnitRuns(false);
  ASSERT_EQ(os2.size(), 2u);
  // An OS/2 run has a 22-byte head (counts from 0, data size at 16, entry count at 20), then 14
  // bytes for each directory entry, then the data.
  const ResourceFileRecord &f = unit_.files[0];
  EXPECT_EQ(U16At(os2[0], 0), f.counts[0]);
  EXPECT_EQ(U32At(os2[0], 16), f.data.size());
  EXPECT_EQ(U16At(os2[0], 20), f.entryCount);
  EXPECT_EQ(os2[0].size(), 22 + 14 * f.entryCount + f.data.size());
  // This call replaces unit_, so f must not be used after it; w is taken from the new records.
  std::vector<std::vector<uint8_t>> w32 = UnitRuns(true);
  const ResourceFileRecord &w = unit_.files[0];
  EXPECT_EQ(U32At(w32[0], 22 + 16), w.types.size());
  // After the head come the 16-byte root directory, a 4-byte type count at 38, the rest of the
  // tree and the data. dirSize includes the root, hence the 16 taken off.
  EXPECT_EQ(w32[0].size(), 22 + 16 + 4 + w.dirSize - 16 + w.data.size());
  EXPECT_EQ(U32At(w32[1], 22 + 16), 0u);  // merged into the first
  EXPECT_EQ(w32[1].size(), 22 + 16 + 4 + unit_.files[1].data.size());
}

TEST_F(StoredTest, Os2RecordsComeBackFieldByField) {
  std::vector<std::vector<uint8_t>> runs = UnitRuns(false);
  ResourceBinder(res_, env_).BindStoredResourceFiles(runs, "UNIT");
  ASSERT_EQ(res_.files.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(res_.files[i].counts, unit_.files[i].counts);
    EXPECT_EQ(res_.files[i].totalSize, unit_.files[i].totalSize);
    EXPECT_EQ(res_.files[i].data, unit_.files[i].data);
    ASSERT_EQ(res_.files[i].entries.size(), unit_.files[i].entries.size());
    for (size_t k = 0; k < res_.files[i].entries.size(); ++k)
      EXPECT_EQ(std::memcmp(&res_.files[i].entries[k], &unit_.files[i].entries[k], sizeof(TResDirEntry)), 0);
  }
}

TEST_F(StoredTest, Win32UnitResourcesMergeBehindTheProgramsOwn) {
  std::vector<std::vector<uint8_t>> runs = UnitRuns(true);
  Found expected = WalkSection(Section(unit_));
  // The unit alone: the same section.
  ResourceBinder(res_, env_).BindStoredResourceFiles(runs, "UNIT");
  EXPECT_EQ(Section(res_), Section(unit_));
  // Behind a program's own file: everything found, the unit's data rebased.
  res_ = {};
  std::vector<uint8_t> three = Compile("THREE", kThree, true);
  Read("THREE", true);
  ResourceBinder(res_, env_).BindStoredResourceFiles(runs, "UNIT");
  Found own = WalkFile(three);
  expected.insert(own.begin(), own.end());
  EXPECT_EQ(WalkSection(Section(res_)), expected);
  // Four come from the unit (menus 5 and 2, string block 2, bitmap 3) and two from THREE (string
  // block 3, menu 9).
  EXPECT_EQ(expected.size(), 6u);
  EXPECT_EQ(res_.win32SectionSize, Section(res_).size());
}

TEST_F(StoredTest, Win32IconsOfAUnitKeepTheirImages) {
  // The explicit lengths keep the embedded zero bytes. The header takes 6 bytes and the single
  // entry 16, so the entry gives 3 bytes of image data at offset 22 (0x16), where ABC or XYZ is
  // appended.
  std::string ico = std::string("\0\0\1\0\1\0", 6);
  ico += std::string("\x10\x10\0\0\1\0\x20\0\x03\0\0\0\x16\0\0\0", 16);
  WriteAll(Path("X.ICO"), ico + "ABC");
  WriteAll(Path("Y.ICO"), ico + "XYZ");
  Compile("ONE", "ICON 7 x.ico\n", true);
  std::vector<uint8_t> two = Compile("TWO", "ICON 8 y.ico\n", true);
  Read("ONE", true);
  Read("TWO", true);
  std::vector<std::vector<uint8_t>> runs = StoredResourceFiles(res_, true);
  Found unit = WalkSection(Section(res_));
  res_ = {};
  std::vector<uint8_t> own = Compile("OWN", "ICON 9 x.ico\n", true);
  Read("OWN", true);
  ResourceBinder(res_, env_).BindStoredResourceFiles(runs, "UNIT");
  Found found = WalkSection(Section(res_));
  // A missing key yields an empty vector, which the size check below catches for a group.
  auto at = [](Found &f, uint32_t type, uint32_t id) { return f[std::make_pair(type, id)]; };
  // The program's image is 1; the unit's images 1 and 2 become 2 and 3.
  for (uint32_t id : {7u, 8u}) {
    std::vector<uint8_t> group = at(unit, 14, id);
    ASSERT_GE(group.size(), 20u);
    // Type 14 is an icon group and type 3 an icon image. A group has a 6-byte header and 14-byte
    // entries ending in the image number, so the first number is at 6 + 12 = 18. Raising it by one
    // gives the group expected after the merge.
    uint32_t image = U16At(group, 18);
    group[18] = uint8_t(image + 1);
    EXPECT_EQ(at(found, 14, id), group) << id;
    EXPECT_EQ(at(found, 3, image + 1), at(unit, 3, image)) << id;
  }
  EXPECT_EQ(at(found, 3, 3), std::vector<uint8_t>({'X', 'Y', 'Z'}));
  Found ownFound = WalkFile(own);
  EXPECT_EQ(at(found, 3, 1), at(ownFound, 3, 1));
}

TEST_F(StoredTest, DamagedRunsAreNumberedErrors) {
  for (bool win32 : {false, true}) {
    std::vector<std::vector<uint8_t>> runs = UnitRuns(win32);
    // Cuts the first run to each length from 0 up to one byte short of complete; the second run
    // stays whole. Every cut must end in error 6 with the unit's name, whichever field it falls
    // in.
    for (size_t size = 0; size < runs[0].size(); ++size) {
      std::vector<std::vector<uint8_t>> cut = runs;
      cut[0].resize(size);
      // Each bind starts from empty records, whatever the failed one before it had already added.
      res_ = {};
      env_.win32 = win32;
      FatalErrorException e = FatalOf([&] { ResourceBinder(res_, env_).BindStoredResourceFiles(cut, "UNIT"); });
      EXPECT_EQ(e.number, 6) << size;
      EXPECT_NE(e.message.find("UNIT corrupted"), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace tv::test
