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

namespace tv::test {
namespace {

// The EXPORTS list reaches the LX entry table with its ordinals, names and
// the places the link gave the procedures and variables.
TEST(ResourceAdapters, ExportsReachTheLxEntryTable) {
  Diagnostics diag;
  ExportList list;
  list.AddExport(diag, "RUN", "Run", 4, ExportObject::kProcedure);
  list.AddExport(diag, "COUNTER", "Counter", 0, ExportObject::kVariable);
  lx::LxImage image;
  image.kind = lx::LxModuleKind::kLibrary;
  image.moduleName = "LIB";
  image.code.assign(16, 0xC3);
  image.data.assign(8, 0);
  image.uninitSize = 16;
  image.exports = ToLxExports(list, [](const ExportRecord &e) {
    return e.object == ExportObject::kProcedure ? ExportPlace{12, false} : ExportPlace{4, true};
  });
  ASSERT_EQ(image.exports.size(), 2u);
  std::vector<uint8_t> bytes;
  lx::LxWriteError error;
  ASSERT_TRUE(lx::BuildLxFile(image, bytes, error)) << error.number << " " << error.context;
  lx::LxFileView view;
  std::string why;
  ASSERT_TRUE(lx::ReadLxFile(bytes.data(), bytes.size(), {}, view, why)) << why;
  const lx::LxEntryView *run = view.FindEntry(4), *counter = view.FindEntry(1);
  ASSERT_NE(run, nullptr);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(view.FindEntry(2), nullptr);
  EXPECT_EQ(run->offset, 12u);
  EXPECT_EQ(counter->offset, 8u + 4u);  // behind the initialised data
  std::map<uint32_t, uint16_t> objectOf;
  for (const lx::LxBundleView &b : view.bundles)
    for (const lx::LxEntryView &e : b.entries) objectOf[e.ordinal] = b.object;
  EXPECT_EQ(objectOf[4], 1);
  EXPECT_EQ(objectOf[1], 2);
  std::vector<std::string> names;
  for (const lx::LxNameView &n : view.residentNames) names.push_back(n.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Run"), names.end());
}

}  // namespace
}  // namespace tv::test
