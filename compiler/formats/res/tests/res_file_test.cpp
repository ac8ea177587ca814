// The resource file writer and reader agree, and the reader refuses what
// no file of ours holds.
#include <gtest/gtest.h>

#include "formats/res/res_reader.h"
#include "formats/res/res_writer.h"

namespace tv::res {
namespace {

ResourceFileContents Sample(bool win32) {
  ResourceFileContents c;
  c.named.icons = {{"FIRST", {1, 2, 3}}, {"SECOND", {4}}};
  c.named.strings = {{"TEXTS", {9, 9}}};
  c.counts = {1, 0, 0, 0, 0, 0, 2, 0};  // a menu and two bitmaps
  uint16_t menu = win32 ? rtMenu : ostMenu, bitmap = win32 ? rtBitmap : ostBitmap;
  c.types = {{{menu, 7, {0xAA, 0xBB, 0xCC}}}, {{bitmap, 1, {1, 2, 3, 4, 5}}, {bitmap, 2, {6}}}};
  return c;
}

TEST(ResourceFile, WhatIsWrittenReadsBack) {
  for (bool win32 : {false, true}) {
    SCOPED_TRACE(win32 ? "Win32" : "OS/2");
    std::vector<uint8_t> bytes = WriteResourceFile(Sample(win32), win32, 0x12345678);
    ByteReader r(bytes, "test");
    NamedLists named;
    ASSERT_TRUE(ReadResourceHead(r, named));
    ASSERT_EQ(named.icons.size(), 2u);
    EXPECT_EQ(named.icons[1].name, "SECOND");
    EXPECT_EQ(named.icons[0].data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(named.bitmaps.empty());
    EXPECT_EQ(named.strings.at(0).name, "TEXTS");
    ResourceFileRecord file;
    ASSERT_EQ(ReadResourceBody(r, win32, file), BodyRead::kRead);
    EXPECT_EQ(file.counts[0], 1);
    EXPECT_EQ(file.counts[6], 2);
    if (win32) {
      // Each resource's data padded to 4; the data offsets count from the root.
      EXPECT_EQ(file.totalSize, 4u + 8u + 4u);
      ASSERT_EQ(file.types.size(), 2u);
      EXPECT_EQ(file.types[0].TypeId(), rtMenu);
      EXPECT_EQ(file.dirSize, Win32DirectorySize(file));
      const uint8_t *d = file.types[1].resources[1].parts.data() + kLeafDataEntry;
      EXPECT_EQ(d[0] | d[1] << 8, int(file.dirSize + 4 + 8));
    } else {
      EXPECT_EQ(file.totalSize, 3u + 5u + 1u);
      ASSERT_EQ(file.entries.size(), 3u);
      EXPECT_EQ(file.entries[2].type, ostBitmap);
      EXPECT_EQ(file.entries[2].offset, 8u);
      EXPECT_EQ(file.entries[2].object, 0);  // the LX writer numbers the objects
      EXPECT_EQ(r.Left(), kOs2TailBytes);
    }
    EXPECT_EQ(file.data.size(), file.totalSize);
  }
}

TEST(ResourceFile, ReaderRefusesWhatNoFileOfOursHolds) {
  std::vector<uint8_t> good = WriteResourceFile(Sample(true), true, 0);
  {
    std::vector<uint8_t> bad = good;
    bad[0] = 0x44;
    ByteReader r(bad, "test");
    NamedLists named;
    EXPECT_FALSE(ReadResourceHead(r, named));
  }
  // A named entry in the tree's root (its first count field).
  size_t root = good.size() - (16 + 24 * 2 + 48 * 3) - (4 + 8 + 4);
  {
    std::vector<uint8_t> bad = good;
    bad[root + 12] = 1;
    ByteReader r(bad, "test");
    NamedLists named;
    ASSERT_TRUE(ReadResourceHead(r, named));
    ResourceFileRecord file;
    EXPECT_EQ(ReadResourceBody(r, true, file), BodyRead::kNamedEntries);
  }
  // Cut anywhere, the file is a bounded read error, never a wild read.
  for (size_t size = 0; size < good.size(); size += 5) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(size));
    ByteReader r(cut, "test");
    NamedLists named;
    ResourceFileRecord file;
    EXPECT_THROW({ if (ReadResourceHead(r, named)) ReadResourceBody(r, true, file); }, BytesError) << size;
  }
}

TEST(ResourceFile, NoCountsMeansNothingNumbered) {
  ResourceFileContents c;
  c.named.bitmaps = {{"ONLY", {1}}};
  std::vector<uint8_t> bytes = WriteResourceFile(c, false, 0);
  ByteReader r(bytes, "test");
  NamedLists named;
  ASSERT_TRUE(ReadResourceHead(r, named));
  ResourceFileRecord file;
  EXPECT_EQ(ReadResourceBody(r, false, file), BodyRead::kEmpty);
}

}  // namespace
}  // namespace tv::res
