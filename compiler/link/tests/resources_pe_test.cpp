// Win32 resource files bound into a PE executable: the writer fed from the
// merged records, the file read back by the PE reader and by objdump.
#include "formats/pe/pe_reader.h"
#include "link/resource_adapters.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

TEST_F(ResourceTest, PeResourceSectionHoldsEveryResource) {
  WriteAll(Path("B.BMP"), Bmp("0123456789"));
  Compile("ONE", "MENU 5\nBEGIN\nMENUITEM \"Abcd\", 101\nEND\nSTRINGTABLE 1\nBEGIN\n17, \"Abcde\"\nEND\n", true);
  Compile("TWO", "MENU 2\nBEGIN\nMENUITEM \"xyz\", 7\nEND\nBITMAP 3 b.bmp\n", true);
  Read("ONE", true);
  Read("TWO", true);
  pe::PeImage image;
  image.baseName = "PROG";
  image.code = {0xC3};
  image.data = {0, 0, 0, 0};
  image.resources = ToPeResourceFiles(res_);
  std::vector<uint8_t> bytes;
  pe::PeWriteError error;
  ASSERT_TRUE(pe::BuildPeFile(image, bytes, error)) << error.number << " " << error.context;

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
  EXPECT_EQ(ids, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 3}, {4, 2}, {4, 5}, {6, 2}}));

  std::string exe = Path("PROG.EXE");
  WriteAll(exe, bytes);
  std::string cmd = "objdump -x '" + exe + "' 2>&1";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
  }
  EXPECT_NE(out.find(".rsrc"), std::string::npos) << out;
  EXPECT_EQ(out.find("corrupt"), std::string::npos) << out;
}

}  // namespace
}  // namespace tv::test
