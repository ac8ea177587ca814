// Resource files bound into an LX executable: the writer fed from the
// records, the file read back by the LX reader.
#include <algorithm>
#include <map>

#include "formats/lx/lx_reader.h"
#include "link/resource_adapters.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

TEST_F(ResourceTest, LxFileListsEveryResourceInItsObject) {
  WriteAll(Path("B.BMP"), Bmp(std::string(5000, 'p')));
  Compile("ONE", "MENU 5\nBEGIN\nMENUITEM \"Abcd\", 101\nEND\nSTRINGTABLE 1\nBEGIN\n17, \"Abcde\"\nEND\n");
  Compile("TWO", "BITMAP 9 b.bmp\n");
  Read("ONE");
  Read("TWO");
  lx::LxImage image;
  image.moduleName = "PROG";
  image.code = {0xC3};
  image.data.assign(4, 0);
  image.resources = ToLxResourceFiles(res_);
  std::vector<uint8_t> bytes;
  lx::LxWriteError error;
  ASSERT_TRUE(lx::BuildLxFile(image, bytes, error)) << error.number << " " << error.context;

  lx::LxFileView view;
  std::string why;
  ASSERT_TRUE(lx::ReadLxFile(bytes.data(), bytes.size(), {}, view, why)) << why;
  ASSERT_EQ(view.objects.size(), 4u);  // code, data, one object per file
  std::vector<const TResDirEntry *> expected;
  for (const ResourceFileRecord &f : res_.files)
    for (const TResDirEntry &e : f.entries) expected.push_back(&e);
  ASSERT_EQ(view.resources.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const lx::LxResourceEntry &got = view.resources[i];
    EXPECT_EQ(got.type, expected[i]->type) << i;
    EXPECT_EQ(got.id, expected[i]->id) << i;
    EXPECT_EQ(got.size, expected[i]->size) << i;
    EXPECT_EQ(got.offset, expected[i]->offset) << i;
    EXPECT_EQ(got.object, i < 2 ? 3 : 4) << i;
  }
  EXPECT_EQ(view.resources[2].size, 5000u + 14);  // an OS/2 bitmap keeps its file header
  for (size_t f = 0; f < 2; ++f) {
    const lx::LxObjectEntry &obj = view.objects[2 + f];
    EXPECT_EQ(obj.virtualSize, res_.files[f].data.size());
    EXPECT_TRUE(obj.flags & lx::kObjResource);
    // The object's first page holds the file's data.
    uint64_t at = view.PageFileOffset(obj.firstPage);
    EXPECT_TRUE(std::equal(res_.files[f].data.begin(), res_.files[f].data.begin() + std::min<size_t>(64, res_.files[f].data.size()),
                           bytes.begin() + at));
  }
}

}  // namespace
}  // namespace tv::test
