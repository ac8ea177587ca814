// The export section.  The address table is indexed by ordinal - 1 and
// keeps the list order; the name pointer table is sorted in ascending byte
// order of the names (loaders look names up by bisection), with the name
// ordinal table in the same order.
#include <algorithm>
#include <numeric>

#include "formats/pe/pe_sections.h"

namespace tv::pe {

namespace {

// Any fixed text of 29 bytes: nothing reads it, data directory 7 points to it.
constexpr char kTextBlock[] = "Win32 image, TV Pascal linker";
static_assert(sizeof kTextBlock - 1 == 29);

void CheckExports(const PeImage &image) {
  for (size_t i = 0; i < image.exports.size(); ++i) {
    const PeExport &e = image.exports[i];
    if (e.ordinal != i + 1)
      FailExport(e.name + ": ordinal " + std::to_string(e.ordinal) + " where " +
                 std::to_string(i + 1) + " was due");
    if (e.object != 1 && e.object != 2) FailExport(e.name + ": object " + std::to_string(e.object));
  }
}

uint32_t ExportRva(const PeImage &image, const PeExport &e, uint32_t baseOfData) {
  if (e.object == 1) return kCodeRva + e.offset;
  uint32_t offset = e.offset + (e.uninitialised ? uint32_t(image.data.size()) : 0);
  return baseOfData + offset;
}

// Export indexes in ascending order of their names; equal names keep the
// list order.
std::vector<uint32_t> NameOrder(const std::vector<PeExport> &exports) {
  std::vector<uint32_t> order(exports.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return exports[a].name < exports[b].name;  // compares as unsigned bytes
  });
  return order;
}

}  // namespace

uint32_t WriteExportSection(ByteWriter &out, const PeImage &image, uint32_t rva,
                            uint32_t baseOfData, uint32_t timeStamp, uint32_t &textRva) {
  CheckExports(image);
  const std::vector<PeExport> &exports = image.exports;
  uint32_t m = uint32_t(exports.size());
  std::string moduleName = image.baseName + (image.kind == PeModuleKind::kLibrary ? ".DLL" : ".EXE");
  uint32_t tables = rva + sizeof(ExportDirectory) + uint32_t(moduleName.size()) + 1;
  uint32_t start = out.Position();
  ExportDirectory dir{};
  dir.timeDateStamp = timeStamp;
  dir.nameRva = rva + sizeof(ExportDirectory);
  dir.ordinalBase = 1;
  dir.addressCount = dir.nameCount = m;
  dir.addressTableRva = m ? tables : dir.nameRva;
  dir.namePointerRva = m ? tables + 4 * m : dir.nameRva;
  dir.ordinalTableRva = m ? tables + 8 * m : dir.nameRva;
  out.Raw(&dir, sizeof dir);
  out.ZText(moduleName);
  for (const PeExport &e : exports) out.U32(ExportRva(image, e, baseOfData));
  std::vector<uint32_t> order = NameOrder(exports);
  uint32_t nameRva = tables + 10 * m;
  for (uint32_t i : order) {
    out.U32(nameRva);
    nameRva += uint32_t(exports[i].name.size()) + 1;
  }
  for (uint32_t i : order) out.U16(uint16_t(i));
  for (uint32_t i : order) out.ZText(exports[i].name);
  textRva = rva + out.Position() - start;
  out.Raw(kTextBlock, sizeof kTextBlock - 1);
  return out.Position() - start;
}

}  // namespace tv::pe
