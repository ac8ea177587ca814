// PNG output through libpng's simplified interface, which keeps its error
// handling to itself; a file that fails half-way is removed, so no
// truncated picture is left looking valid.
#include "pm/gpi_png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace os2::gpi {

bool WritePng(const std::string &path, const Surface &s, const Rect &wanted, std::string &why) {
  Rect area = wanted.Intersect(s.Bounds());
  if (area.Empty()) return why = "the area to picture is empty", false;
  int32_t width = area.right - area.left, height = area.top - area.bottom;
  std::vector<png_byte> pixels(size_t(width) * height * 3);
  png_byte *out = pixels.data();
  for (int32_t y = area.top - 1; y >= area.bottom; --y) {
    const uint32_t *in = s.Row(y) + area.left;
    for (int32_t x = 0; x < width; ++x) {
      *out++ = png_byte(in[x] >> 16);
      *out++ = png_byte(in[x] >> 8);
      *out++ = png_byte(in[x]);
    }
  }
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * 3, nullptr)) return true;
  why = path + ": " + image.message;
  remove(path.c_str());
  return false;
}

}  // namespace os2::gpi
