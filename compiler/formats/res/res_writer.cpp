// Writing a resource file: header, named lists, counts, data total, then
// the OS/2 directory or the Win32 tree, then the data.
#include "formats/res/res_writer.h"

#include "support/bytes.h"

namespace tv::res {

namespace {

using BlobList = std::vector<ResourceBlob>;

// Rounds up to a multiple of 4: 5 becomes 8, while 0 and 4 stay as they are.
uint32_t Align4(uint32_t n) { return (n + 3) & ~3u; }

// named-entry = size:32 name-length:8 name data
void NamedList(ByteWriter &w, const std::vector<NamedResource> &list) {
  w.U16(uint16_t(list.size()));
  for (const NamedResource &n : list) {
    w.U32(uint32_t(n.data.size()));
    w.PText(n.name);
    w.Raw(n.data.data(), n.data.size());
  }
}

// The total has to match the data bytes written later, so the Win32 sum counts each resource's
// padding and the OS/2 sum does not: sizes 3, 5 and 1 give 4 + 8 + 4 = 16 or 9. The OS/2 tail is
// not part of it.
uint32_t DataTotal(const std::vector<BlobList> &types, bool win32) {
  uint32_t total = 0;
  for (const BlobList &list : types)
    for (const ResourceBlob &b : list) total += win32 ? Align4(uint32_t(b.data.size())) : uint32_t(b.data.size());
  return total;
}

// Two passes in the same order: the offsets given out in the first hold only if the second writes
// the data in that order without gaps. Sizes 3, 5 and 1 get the offsets 0, 3 and 8.
void Os2DirectoryAndData(ByteWriter &w, const std::vector<BlobList> &types) {
  uint32_t offset = 0;
  for (const BlobList &list : types)
    for (const ResourceBlob &b : list) {
      w.U16(b.type);
      w.U16(b.id);
      w.U32(uint32_t(b.data.size()));
      w.U16(kOs2ResourceObject);
      w.U32(offset);
      offset += uint32_t(b.data.size());
    }
  for (const BlobList &list : types)
    for (const ResourceBlob &b : list) w.Raw(b.data.data(), b.data.size());
  w.Zeros(kOs2TailBytes);
}

// 16 bytes. The count of named entries, at offset 12, is always 0; the count of numbered ones
// follows at offset 14.
void DirHeader(ByteWriter &w, uint32_t stamp, size_t ids) {
  w.U32(0);
  w.U32(stamp);
  w.U32(0);
  w.U16(0);
  w.U16(uint16_t(ids));
}

// type-block = header, N id entries, N x (language header, entry, data entry)
void TypeBlock(ByteWriter &w, const BlobList &list, uint32_t stamp, uint32_t &dataOffset) {
  uint32_t start = w.Position();
  DirHeader(w, stamp, list.size());
  // The 40-byte language parts start behind the header and the 8-byte entries. With two resources
  // they lie at start + 32 and start + 72.
  uint32_t lang = start + kWin32DirHeaderSize + 8 * uint32_t(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    w.U32(list[i].id);
    w.U32((lang + 40 * uint32_t(i)) | kWin32SubdirBit);
  }
  for (const ResourceBlob &b : list) {
    uint32_t at = w.Position();
    DirHeader(w, stamp, 1);
    w.U32(0);
    w.U32(at + kLeafDataEntry);
    w.U32(dataOffset);
    w.U32(uint32_t(b.data.size()));
    w.U32(0);
    w.U32(0);
    // The offset runs on through all type blocks, so this step must equal the padded size that the
    // data loop writes.
    dataOffset += Align4(uint32_t(b.data.size()));
  }
}

// Every offset of the tree counts from the root; the data follow the tree.
void Win32DirectoryAndData(ByteWriter &file, const std::vector<BlobList> &types, uint32_t stamp) {
  // A buffer of its own makes positions count from the root, wherever the tree lands in the file.
  std::vector<uint8_t> tree;
  ByteWriter w(tree);
  std::vector<const BlobList *> present;
  // Types without resources get no root entry; front() below also needs a list that is not empty.
  for (const BlobList &list : types)
    if (!list.empty()) present.push_back(&list);
  size_t resources = 0;
  for (const BlobList *list : present) resources += list->size();
  // A type costs 8 bytes of root entry and 16 of header, a resource 8 of entry and 40 of language
  // part. Two types with three resources take 16 + 48 + 144 = 208 bytes.
  uint32_t dirSize = kWin32DirHeaderSize + 24 * uint32_t(present.size()) + 48 * uint32_t(resources);
  DirHeader(w, stamp, present.size());
  uint32_t block = kWin32DirHeaderSize + 8 * uint32_t(present.size());
  for (const BlobList *list : present) {
    w.U32(list->front().type);
    w.U32(block | kWin32SubdirBit);
    block += kWin32DirHeaderSize + 48 * uint32_t(list->size());
  }
  uint32_t dataOffset = dirSize;
  for (const BlobList *list : present) TypeBlock(w, *list, stamp, dataOffset);
  for (const BlobList *list : present)
    for (const ResourceBlob &b : *list) {
      w.Raw(b.data.data(), b.data.size());
      w.PadTo(4);
    }
  file.Raw(tree.data(), tree.size());
}

}  // namespace

// file = header named-lists counts total directory data [tail]
std::vector<uint8_t> WriteResourceFile(const ResourceFileContents &contents, bool win32, uint32_t timeStamp) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U16(kMagic);
  w.U32(kHeaderSize);
  w.U16(0);
  NamedList(w, contents.named.icons);
  NamedList(w, contents.named.bitmaps);
  NamedList(w, contents.named.strings);
  for (uint16_t c : contents.counts) w.U16(c);
  w.U32(DataTotal(contents.types, win32));
  if (win32) Win32DirectoryAndData(w, contents.types, timeStamp);
  else Os2DirectoryAndData(w, contents.types);
  return out;
}

}  // namespace tv::res
