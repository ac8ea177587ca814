// The resource part of the link section: written and read back whole, a
// damaged part refused with the field named.
#include "link/resource_adapters.h"
#include "link/resource_serial.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

bool SameFile(const ResourceFileRecord &a, const ResourceFileRecord &b) {
  if (a.entries.size() != b.entries.size() || a.types.size() != b.types.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i)
    if (std::memcmp(&a.entries[i], &b.entries[i], sizeof(TResDirEntry))) return false;
  for (size_t i = 0; i < a.types.size(); ++i) {
    if (a.types[i].entry != b.types[i].entry || a.types[i].subdirectory != b.types[i].subdirectory) return false;
    if (a.types[i].resources.size() != b.types[i].resources.size()) return false;
    for (size_t j = 0; j < a.types[i].resources.size(); ++j)
      if (a.types[i].resources[j].entry != b.types[i].resources[j].entry ||
          a.types[i].resources[j].parts != b.types[i].resources[j].parts)
        return false;
  }
  return a.name == b.name && a.counts == b.counts && a.totalSize == b.totalSize && a.entryCount == b.entryCount &&
         a.data == b.data && a.hasRoot == b.hasRoot && a.root == b.root && a.dirSize == b.dirSize;
}

class SerialTest : public ResourceTest {
 protected:
  ResourceLinkPart Bound(bool win32) {
    WriteAll(Path("B.BMP"), Bmp("pixels"));
    Compile("A", "BITMAP Pic b.bmp\nMENU 5\nBEGIN\nMENUITEM \"x\", 1\nEND\n", win32);
    Compile("B", "STRINGTABLE Names\nBEGIN\n1, \"s\"\nEND\nSTRINGTABLE 1\nBEGIN\n3, \"t\"\nEND\n", win32);
    Read("A", win32);
    Read("B", win32);
    WriteAll(Path("MAIN.DFM"), "dfm");
    Read("*.DFM", win32);
    ResourceLinkPart part;
    part.resources = res_;
    part.exports.AddExport(diag_, "P", "Proc", 4, ExportObject::kProcedure);
    part.exports.AddExport(diag_, "V", "Var", 0, ExportObject::kVariable);
    part.components.push_back({"TX", "Pal", "X.BMP", "M.TX!BMPData!"});
    return part;
  }
};

TEST_F(SerialTest, EveryFieldSurvivesTheRoundTrip) {
  for (bool win32 : {false, true}) {
    res_ = {};
    ResourceLinkPart part = Bound(win32);
    ByteWriter w;
    WriteResourceLinkPart(w, part);
    ByteReader r(w.Bytes(), "resources");
    ResourceLinkPart back = ReadResourceLinkPart(r);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.resources.files.size(), part.resources.files.size());
    for (size_t i = 0; i < back.resources.files.size(); ++i)
      EXPECT_TRUE(SameFile(back.resources.files[i], part.resources.files[i])) << win32 << " file " << i;
    EXPECT_EQ(back.resources.namedBitmaps[0].name, "PIC");
    EXPECT_EQ(back.resources.namedBitmaps[0].data, part.resources.namedBitmaps[0].data);
    EXPECT_EQ(back.resources.namedStrings.size(), 1u);
    EXPECT_EQ(back.resources.win32SectionSize, part.resources.win32SectionSize);
    EXPECT_TRUE(back.resources.form.loaded && back.resources.form.dfm);
    EXPECT_EQ(back.resources.form.bytes, part.resources.form.bytes);
    ASSERT_EQ(back.exports.Entries().size(), 2u);
    EXPECT_EQ(back.exports.Entries()[0].exportedName, "Var");
    EXPECT_EQ(back.exports.Entries()[0].ordinal, 1);
    EXPECT_EQ(back.exports.Entries()[1].object, ExportObject::kProcedure);
    ASSERT_EQ(back.components.size(), 1u);
    EXPECT_EQ(back.components[0].bitmapLabel, "M.TX!BMPData!");
  }
}

TEST_F(SerialTest, ATruncatedPartIsRefusedNeverOverread) {
  ByteWriter w;
  WriteResourceLinkPart(w, Bound(true));
  for (size_t size = 0; size < w.Bytes().size(); ++size) {
    ByteReader r(w.Bytes().data(), size, "resources");
    EXPECT_THROW(ReadResourceLinkPart(r), BytesError) << size;
  }
}

TEST_F(SerialTest, ABadExportObjectIsNamed) {
  ResourceLinkPart part;
  part.exports.AddExport(diag_, "P", "P", 1, ExportObject::kProcedure);
  ByteWriter w;
  WriteResourceLinkPart(w, part);
  w.Bytes()[w.Bytes().size() - 3] = 9;  // the object byte, before the component count
  ByteReader r(w.Bytes(), "resources");
  try {
    ReadResourceLinkPart(r);
    ADD_FAILURE();
  } catch (const BytesError &e) {
    EXPECT_NE(std::string(e.what()).find("export object 9"), std::string::npos);
  }
}

}  // namespace
}  // namespace tv::test
