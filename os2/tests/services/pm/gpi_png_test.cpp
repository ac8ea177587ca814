// Pictures: a PNG of a surface area reads back with the same pels, top row
// first; a file that cannot be written is not left behind.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/gpi_png.h"

using namespace os2::gpi;

namespace {

std::vector<uint8_t> ReadBack(const std::string &path, uint32_t &w, uint32_t &h) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pels.data(), 0, nullptr)) return {};
  w = image.width, h = image.height;
  return pels;
}

TEST(GpiPng, AreaReadsBackTopRowFirst) {
  Surface s(5, 4, 32, 0xFFFFFF);
  s.SetPel(1, 1, 0x102030);  // bottom-left of the area
  s.SetPel(3, 2, 0xA0B0C0);  // top-right of the area
  std::string path = testing::TempDir() + "gpi_png_test.png";
  std::string why;
  ASSERT_TRUE(WritePng(path, s, Rect{1, 1, 4, 3}, why)) << why;
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> pels = ReadBack(path, w, h);
  ASSERT_EQ(w, 3u);
  ASSERT_EQ(h, 2u);
  auto at = [&](uint32_t x, uint32_t y) {  // y from the top
    const uint8_t *p = &pels[(y * w + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(at(0, 1), 0x102030u);
  EXPECT_EQ(at(2, 0), 0xA0B0C0u);
  EXPECT_EQ(at(1, 0), 0xFFFFFFu);
  unlink(path.c_str());
}

TEST(GpiPng, FailureLeavesNoFile) {
  Surface s(2, 2);
  std::string why;
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", s, s.Bounds(), why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(WritePng(testing::TempDir() + "empty.png", s, Rect{5, 5, 9, 9}, why));
  EXPECT_NE(access((testing::TempDir() + "empty.png").c_str(), F_OK), 0);
}

}  // namespace
