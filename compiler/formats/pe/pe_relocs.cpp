// The base relocation section: one block per 4 KB page that holds absolute
// fields, in page order (the code pages, then the data pages); within a
// page the fields keep the list order.  Import records give no entries:
// each thunk's address field has an absolute record of its own.
#include <algorithm>

#include "formats/pe/pe_sections.h"

namespace tv::pe {

namespace {

// A field's address: the link's pool holds the code, then the initialised
// data, so an offset behind the code lies in the data section.
uint32_t FieldRva(uint32_t offset, uint32_t codeSize, uint32_t baseOfData) {
  return offset < codeSize ? kCodeRva + offset : baseOfData + (offset - codeSize);
}

}  // namespace

uint32_t WriteRelocationSection(ByteWriter &out, const PeImage &image, uint32_t baseOfData) {
  uint32_t codeSize = uint32_t(image.code.size());
  std::vector<uint32_t> fields;
  for (const PeFixup &fixup : image.fixups)
    if (fixup.kind == uint8_t(PeFixupKind::kAbsolute))
      fields.push_back(FieldRva(fixup.offset, codeSize, baseOfData));
  std::stable_sort(fields.begin(), fields.end(),
                   [](uint32_t a, uint32_t b) { return a / kRelocPageSize < b / kRelocPageSize; });
  uint32_t start = out.Position();
  for (size_t i = 0; i < fields.size();) {
    uint32_t page = fields[i] / kRelocPageSize;
    size_t end = i;
    while (end < fields.size() && fields[end] / kRelocPageSize == page) ++end;
    out.U32(page * kRelocPageSize);
    out.U32(8 + 2 * uint32_t(end - i) + 2);  // through the closing zero word
    for (; i < end; ++i) out.U16(uint16_t(kRelocHighLow << 12 | fields[i] % kRelocPageSize));
    out.U16(0);
  }
  return out.Position() - start;
}

}  // namespace tv::pe
