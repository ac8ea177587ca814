// The resource section.  The resource reader has laid the directory out
// already (data offsets counted from the section start); the writer copies
// it, turns each data offset into an RVA and places each file's data at the
// next multiple of 4.
#include <cstring>

#include "formats/pe/pe_sections.h"

namespace tv::pe {

namespace {

uint32_t Dword(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t DirectorySize(const PeImage &image) {
  uint32_t size = 0;
  for (const PeResourceFile &file : image.resources) {
    if (file.hasRoot) size += sizeof(ResourceDirectory);
    for (const PeResourceType &type : file.types)
      size += 24 + uint32_t(type.resources.size()) * 48;
  }
  return size;
}

uint32_t SectionSize(const PeImage &image) {
  uint64_t size = DirectorySize(image);
  for (const PeResourceFile &file : image.resources) size = (size + 3) / 4 * 4 + file.data.size();
  if (size > 0x40000000) FailInternal("Resource section exceeds 1 GB");
  return uint32_t(size);
}

// The 8-byte entries of the type's resources, then per resource its
// language subdirectory, language entry and data entry.
void WritePeResourceLeaves(ByteWriter &out, const std::vector<PeResourceLeaf> &leaves, uint32_t rva,
                 uint32_t sectionSize) {
  for (const PeResourceLeaf &leaf : leaves) out.Raw(leaf.entry.data(), leaf.entry.size());
  for (const PeResourceLeaf &leaf : leaves) {
    const uint8_t *data = leaf.parts.data() + kResourceLeafDataEntry;
    uint32_t offset = Dword(data), size = Dword(data + 4);
    if (offset > sectionSize || size > sectionSize - offset)
      FailInternal("Resource data entry outside the resource section");
    uint32_t at = out.Position();
    out.Raw(leaf.parts.data(), leaf.parts.size());
    out.Patch32(at + kResourceLeafDataEntry, offset + rva);
  }
}

void WritePeResourceTree(ByteWriter &out, const PeImage &image, uint32_t rva, uint32_t sectionSize) {
  for (const PeResourceFile &file : image.resources) {
    if (file.hasRoot) out.Raw(file.root.data(), file.root.size());
    for (const PeResourceType &type : file.types) out.Raw(type.entry.data(), type.entry.size());
    for (const PeResourceType &type : file.types) {
      out.Raw(type.subdirectory.data(), type.subdirectory.size());
      WritePeResourceLeaves(out, type.resources, rva, sectionSize);
    }
  }
}

}  // namespace

uint32_t WriteResourceSection(ByteWriter &out, const PeImage &image, uint32_t rva) {
  uint32_t sectionSize = SectionSize(image);
  uint32_t start = out.Position();
  WritePeResourceTree(out, image, rva, sectionSize);
  for (const PeResourceFile &file : image.resources) {
    out.PadTo(4);
    out.Raw(file.data.data(), file.data.size());
  }
  return out.Position() - start;
}

}  // namespace tv::pe
