// Win32 resource files bound into a PE executable: the writer fed from the
// merged records, the file read back by the PE reader and by objdump.
#include "formats/pe/pe_reader.h"
#include "link/resource_adapters.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

const char kOne[] = "MENU 5\nBEGIN\nMENUITEM \"Abcd\", 101\nEND\nSTRINGTABLE 1\nBEGIN\n17, \"Abcde\"\nEND\n";
const char kTwo[] = "MENU 2\nBEGIN\nMENUITEM \"xyz\", 7\nEND\nBITMAP 3 b.bmp\nSTRINGTABLE 2\nBEGIN\n3, \"three\"\nEND\n";

class PeResourceTest : public ResourceTest {
 protected:
  // ONE and TWO bound into PROG.EXE; its bytes.
  std::vector<uint8_t> BuildProgram() {
    WriteAll(Path("B.BMP"), Bmp("0123456789"));
    Compile("ONE", kOne, true);
    Compile("TWO", kTwo, true);
    Read("ONE", true);
    Read("TWO", true);
    pe::PeImage image;
    image.baseName = "PROG";
    image.code = {0x31, 0xC0, 0xC3};
    image.data = {0, 0, 0, 0};
    image.resources = ToPeResourceFiles(res_);
    std::vector<uint8_t> bytes;
    pe::PeWriteError error;
    EXPECT_TRUE(pe::BuildPeFile(image, bytes, error)) << error.number << " " << error.context;
    WriteAll(Path("PROG.EXE"), bytes);
    return bytes;
  }
};

TEST_F(PeResourceTest, ResourceSectionHoldsEveryResource) {
  std::vector<uint8_t> bytes = BuildProgram();
  ASSERT_FALSE(bytes.empty());

  pe::PeFile file = pe::ReadPeFile(bytes);
  const pe::PeSection *rsrc = nullptr;
  for (const pe::PeSection &s : file.sections)
    if (s.name == ".rsrc") rsrc = &s;
  ASSERT_NE(rsrc, nullptr);
  EXPECT_GE(rsrc->header.virtualSize, res_.win32SectionSize);
  // The loader searches by id: a later file's lower id comes first.
  std::vector<std::pair<uint32_t, uint32_t>> ids;
  uint32_t type = 0, id = 0;
  for (const pe::PeResourceNode &n : file.resources) {
    if (n.depth == 0) type = n.nameOrId;
    if (n.depth == 1) id = n.nameOrId;
    if (n.depth == 2 && !n.isDirectory) ids.push_back({type, id});
  }
  EXPECT_EQ(ids, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 3}, {4, 2}, {4, 5}, {6, 1}, {6, 2}}));

  int status;
  std::string out = Shell("objdump -x '" + Path("PROG.EXE") + "' 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find(".rsrc"), std::string::npos) << out;
  EXPECT_EQ(out.find("corrupt"), std::string::npos) << out;
}

// The system's own resource functions find every string, menu and bitmap
// of both files in the section.
TEST_F(PeResourceTest, WineFindsEveryResource) {
  for (const char *tool : {"i686-w64-mingw32-gcc", "wine"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  BuildProgram();
  int status;
  std::string out = RunResourceChecker(Path("PROG.EXE"), "s17 s3 s4 m5 m2 b3 b4", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out,
            "string 17 \"Abcde\"\r\n"
            "string 3 \"three\"\r\n"
            "string 4 \"\"\r\n"
            "menu 5 loaded \"Abcd\"\r\n"
            "menu 2 loaded \"xyz\"\r\n"
            "bitmap 3 size 10\r\n"
            "bitmap 4 size 0\r\n");
}

}  // namespace
}  // namespace tv::test
