#include <string>

#include "formats/lx/lx_format.h"
#include "formats/lx/lx_tables.h"

namespace tv::lx {

namespace {

void CheckExportName(const LxExport &e) {
  if (e.name.size() > kMaxNameLength) FailLx(kLxErrIllegalExport, e.name);
}

std::string ExportLabel(const LxExport &e) {
  return e.name.empty() ? "ordinal " + std::to_string(e.ordinal) : e.name;
}

// The entry's offset in its object: a variable of the uninitialised data
// lies behind the initialised data.
uint32_t ExportOffset(const LxExport &e, const LxLayout &layout) {
  if (e.object != 1 && e.object != 2) FailLx(kLxErrIllegalExport, ExportLabel(e));
  uint64_t offset = uint64_t(e.offset) + (e.object == 2 && e.uninitialised ? layout.dataSize : 0);
  if (offset >= layout.Object(e.object).virtualSize) FailLx(kLxErrIllegalExport, ExportLabel(e));
  return uint32_t(offset);
}

// Unused ordinals between two exports: empty bundles of at most 255 each,
// so that the ordinals after a long gap stay what the EXPORTS clause said.
void WriteUnusedOrdinals(ByteWriter &out, uint32_t count) {
  while (count > 0) {
    uint32_t n = count > 255 ? 255 : count;
    out.U8(uint8_t(n));
    out.U8(kBundleUnused);
    count -= n;
  }
}

}  // namespace

void WriteResourceTable(ByteWriter &out, const LxImage &image) {
  for (size_t i = 0; i < image.resources.size(); ++i) {
    const LxResourceFile &file = image.resources[i];
    for (LxResourceEntry entry : file.entries) {
      if (uint64_t(entry.offset) + entry.size > file.data.size())
        FailInternal("Resource " + std::to_string(entry.id) + " outside its data");
      entry.object = uint16_t(i + 3);
      out.Raw(&entry, sizeof entry);
    }
  }
}

void WriteResidentNames(ByteWriter &out, const LxImage &image) {
  // An empty name would read as the end of the table.
  if (image.moduleName.empty() || image.moduleName.size() > kMaxNameLength)
    FailLx(kLxErrIllegalName, image.moduleName);
  out.PText(image.moduleName);
  out.U16(0);
  for (const LxExport &e : image.exports) {
    CheckExportName(e);
    if (e.name.empty()) continue;
    out.PText(e.name);
    out.U16(e.ordinal);
  }
  out.U8(0);
}

void WriteEntryTable(ByteWriter &out, const LxImage &image, const LxLayout &layout) {
  uint32_t previous = 0;  // ordinal of the previous entry
  for (const LxExport &e : image.exports) {
    if (e.ordinal <= previous) FailLx(kLxErrIllegalExport, ExportLabel(e));
    WriteUnusedOrdinals(out, e.ordinal - previous - 1);
    out.U8(1);  // one entry
    out.U8(kBundle32);
    out.U16(e.object);
    out.U8(kEntryExported);
    out.U32(ExportOffset(e, layout));
    previous = e.ordinal;
  }
  out.U8(0);
}

}  // namespace tv::lx
