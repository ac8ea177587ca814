// LX reader: the loader profile.  What os2run cannot run although the file
// is well formed: a device driver, no objects or more than it tracks, and
// compressed pages (it has no decompressor).
#include "formats/lx/lx_read_context.h"

namespace tv::lx {

namespace {

constexpr uint32_t kLoaderMaxObjects = 255;

std::string Field(const char *name, unsigned offset) {
  return std::string("LX header field ") + name + " (" + Hex(offset) + ")";
}

}  // namespace

void CheckLoaderHeader(LxReadContext &ctx) {
  if (!ctx.options.loader) return;
  const LxHeader &h = ctx.view.header;
  uint32_t type = h.moduleFlags & kModTypeMask;
  if (type != 0 && type != kModLibrary)
    FailRead(Field("moduleFlags", 0x10) + ": " + Hex(h.moduleFlags) + " is a device driver, not a program or library");
  if (h.objectCount == 0 || h.objectCount > kLoaderMaxObjects)
    FailRead(Field("objectCount", 0x44) + ": " + std::to_string(h.objectCount) + " objects (1 to " +
             std::to_string(kLoaderMaxObjects) + " supported)");
}

void CheckLoaderObjects(LxReadContext &ctx) {
  if (!ctx.options.loader) return;
  const LxFileView &v = ctx.view;
  for (uint32_t page = 1; page <= v.pages.size(); ++page)
    if (v.pages[page - 1].flags == kPageCompressed)
      FailRead("object page table entry " + std::to_string(page) + " field flags: compressed pages are not supported");
}

}  // namespace tv::lx
