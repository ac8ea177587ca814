// The base relocation section: one block per 4 KB code page that holds
// absolute fields, in page order; within a page the fields keep the list
// order.  Import records give no entries: each thunk's address field has an
// absolute record of its own.
#include "formats/pe/pe_sections.h"

namespace tv::pe {

uint32_t WriteRelocationSection(ByteWriter &out, const PeImage &image) {
  uint32_t pages = uint32_t(image.code.size()) / kRelocPageSize + 1;
  // Fields bucketed by page (a counting sort keeps the list order).
  std::vector<uint32_t> first(pages + 1, 0);
  for (const PeFixup &fixup : image.fixups)
    if (fixup.kind == uint8_t(PeFixupKind::kAbsolute)) ++first[fixup.offset / kRelocPageSize + 1];
  for (uint32_t p = 0; p < pages; ++p) first[p + 1] += first[p];
  std::vector<uint16_t> entries(first[pages]);
  std::vector<uint32_t> next(first.begin(), first.end() - 1);
  for (const PeFixup &fixup : image.fixups)
    if (fixup.kind == uint8_t(PeFixupKind::kAbsolute))
      entries[next[fixup.offset / kRelocPageSize]++] =
          uint16_t(kRelocHighLow << 12 | fixup.offset % kRelocPageSize);
  uint32_t start = out.Position();
  for (uint32_t p = 0; p < pages; ++p) {
    uint32_t count = first[p + 1] - first[p];
    if (count == 0) continue;
    out.U32(kCodeRva + p * kRelocPageSize);
    out.U32(8 + 2 * count + 2);  // through the closing zero word
    for (uint32_t i = first[p]; i < first[p + 1]; ++i) out.U16(entries[i]);
    out.U16(0);
  }
  return out.Position() - start;
}

}  // namespace tv::pe
