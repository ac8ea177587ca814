// Pointer images: system pointers, pointer files and drawing with masks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/gpi_png.h"
#include "pm/gpi_pointer.h"

using namespace os2::gpi;

namespace {

Clip All(const Surface &s) { return Clip::Of(Region(s.Bounds()), s.Bounds()); }

TEST(GpiPointer, SystemPointersAreOpaqueShapesOnATransparentGround) {
  Surface sheet(23 * 34, 34, 32, 0x808080);
  Clip clip = All(sheet);
  for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 18u, 19u, 20u, 21u, 22u}) {
    const PointerImage &p = SystemPointerImage(id);
    ASSERT_EQ(p.width, 32);
    ASSERT_EQ(p.height, 32);
    int opaque = 0;
    for (uint8_t a : p.andMask) opaque += a == 0;
    EXPECT_GT(opaque, 20) << id;
    EXPECT_LT(opaque, 32 * 32) << id;
    DrawPointerImage(sheet, clip, int32_t(id) * 34 + 1, 1, p, 0);
  }
  const PointerImage &arrow = SystemPointerImage(1);
  EXPECT_EQ(arrow.andMask[size_t(arrow.hotY) * 32 + arrow.hotX], 0);  // the tip is drawn
  EXPECT_EQ(sheet.Pel(1 * 34 + 1 + 31, 1 + 0), 0x808080u);            // a far corner stays
  if (const char *dir = getenv("OS2RUN_PICTURES")) {
    std::string why;
    WritePng(std::string(dir) + "/system_pointers.png", sheet, sheet.Bounds(), why);
  }
}

TEST(GpiPointer, MasksDecideEachPel) {
  // AND 0: the image's pel; AND 1 with XOR 1: inverted; AND 1, XOR 0: kept.
  Surface mask(2, 4, 1, 0);
  mask.SetPel(0, 0, 0xFFFFFF);  // XOR half, row 0
  mask.SetPel(1, 2, 0xFFFFFF);  // AND half: (1, 0) transparent
  mask.SetPel(1, 3, 0xFFFFFF);  // AND half: (1, 1) transparent
  mask.SetPel(1, 1, 0xFFFFFF);  // XOR for (1, 1): invert
  PointerImage img = PointerImageFromSurfaces(mask, nullptr, 0, 0);
  Surface s(2, 2, 32, 0x123456);
  DrawPointerImage(s, All(s), 0, 0, img, 0);
  EXPECT_EQ(s.Pel(0, 0), 0xFFFFFFu);  // opaque, XOR 1: white
  EXPECT_EQ(s.Pel(0, 1), 0u);         // opaque, XOR 0: black
  EXPECT_EQ(s.Pel(1, 0), 0x123456u);  // transparent
  EXPECT_EQ(s.Pel(1, 1), 0xEDCBA9u);  // inverted
}

TEST(GpiPointer, ColourIconFileReadsBothImages) {
  // A "CI" file: mask header and its 2-entry table, colour header and its
  // 2-entry table (1 bit, 12-byte headers), then the bits.
  std::vector<uint8_t> f;
  auto u16 = [&](uint16_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
  auto header = [&](uint16_t cy, uint32_t offBits) {
    f.push_back('C'), f.push_back('I');
    u32(26), u16(3), u16(5), u32(offBits);
    u32(12), u16(8), u16(cy), u16(1), u16(1);
  };
  uint32_t bits = 2 * (26 + 6);
  header(4, bits);                                        // mask 8 x 4
  for (uint8_t c : {0, 0, 0, 255, 255, 255}) f.push_back(c);
  header(2, bits + 16);                                   // colour 8 x 2
  for (uint8_t c : {0, 0, 255, 255, 0, 0}) f.push_back(c);  // red, blue
  for (uint8_t row : {0x00, 0x00, 0x0F, 0x00}) f.insert(f.end(), {row, 0, 0, 0});  // XOR rows, AND rows
  for (uint8_t row : {0xF0, 0x0F}) f.insert(f.end(), {row, 0, 0, 0});
  PointerImage img;
  std::string why;
  ASSERT_TRUE(PointerImageFromFile(f.data(), f.size(), img, why)) << why;
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(img.hotX, 3);
  EXPECT_EQ(img.hotY, 5);
  EXPECT_EQ(img.andMask[0], 0);   // (0, 0) opaque
  EXPECT_EQ(img.andMask[4], 1);   // (4, 0) transparent
  EXPECT_EQ(img.color[0], 0x0000FFu);  // colour index 1 = blue at (0, 0)
  EXPECT_EQ(img.color[8], 0xFF0000u);  // row 1, x 0: index 0 = red
  f.resize(40);
  EXPECT_FALSE(PointerImageFromFile(f.data(), f.size(), img, why));
}

}  // namespace
