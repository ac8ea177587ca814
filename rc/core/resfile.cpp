#include "resfile.h"

#include <ctime>

#include "support/bytes.h"
#include "accel.h"
#include "dialogs.h"
#include "images.h"
#include "menus.h"
#include "output.h"
#include "stringtables.h"

namespace tv::rc {

namespace {

using BlobList = std::vector<ResourceBlob>;

uint16_t Count(size_t n) {
  if (n > 0xFFFF) Fail(Err::TooManyResources);
  return uint16_t(n);
}

// named-entry = size:32 name-length:8 name data
void NamedEntry(ByteWriter &w, const std::string &name, const std::vector<uint8_t> &data) {
  w.U32(uint32_t(data.size()));
  w.PText(name);
  w.Raw(data.data(), data.size());
}

void NamedLists(ByteWriter &w, const Resources &res) {
  for (const auto *list : {&res.namedIcons, &res.namedBitmaps}) {
    w.U16(Count(list->size()));
    for (const NamedImage &n : *list) NamedEntry(w, n.name, n.data);
  }
  w.U16(Count(res.namedStrings.size()));
  for (const NamedStringTable &t : res.namedStrings) NamedEntry(w, t.name, NamedStringTableData(t));
}

// menus, dialogs, accelerator tables, help tables, help subtables,
// string bundles, bitmaps, icons and pointers
void TypeCounts(ByteWriter &w, const Resources &res) {
  for (size_t n : {res.menus.size(), res.dialogs.size(), res.accelTables.size(), res.helpTables.size(),
                   res.helpSubTables.size(), res.bundles.size(), res.bitmaps.size(), res.icons.size()})
    w.U16(Count(n));
}

// All numbered resources in directory order for the target.
std::vector<BlobList> NumberedResources(const CompileContext &ctx) {
  if (ctx.Win95()) {
    BlobList icons = IconResources(ctx), images, groups;
    for (ResourceBlob &b : icons) (b.type == rtIcon ? images : groups).push_back(std::move(b));
    return {BitmapResources(ctx), images, MenuTemplates(ctx), DialogTemplates(ctx), StringBundles(ctx),
            groups};
  }
  return {MenuTemplates(ctx),  DialogTemplates(ctx), AccelTables(ctx),     HelpTables(ctx),
          HelpSubTables(ctx), StringBundles(ctx),    BitmapResources(ctx), IconResources(ctx)};
}

uint32_t DataTotal(const std::vector<BlobList> &types, bool win95) {
  uint32_t total = 0;
  for (const BlobList &list : types)
    for (const ResourceBlob &b : list) total += win95 ? Align4(uint32_t(b.data.size())) : uint32_t(b.data.size());
  return total;
}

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
  uint32_t lang = start + 16 + 8 * uint32_t(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    w.U32(list[i].id);
    w.U32((lang + 40 * uint32_t(i)) | 0x80000000u);
  }
  for (const ResourceBlob &b : list) {
    uint32_t at = w.Position();
    DirHeader(w, stamp, 1);
    w.U32(0);
    w.U32(at + 24);
    w.U32(dataOffset);
    w.U32(uint32_t(b.data.size()));
    w.U32(0);
    w.U32(0);
    dataOffset += Align4(uint32_t(b.data.size()));
  }
}

// Every offset of the tree counts from the root, which starts at `base`
// in the file; the data follow the tree.
void Win95DirectoryAndData(ByteWriter &file, const std::vector<BlobList> &types, uint32_t stamp) {
  std::vector<uint8_t> tree;
  ByteWriter w(tree);
  std::vector<const BlobList *> present;
  for (const BlobList &list : types)
    if (!list.empty()) present.push_back(&list);
  size_t resources = 0;
  for (const BlobList *list : present) resources += list->size();
  uint32_t dirSize = 16 + 24 * uint32_t(present.size()) + 48 * uint32_t(resources);
  DirHeader(w, stamp, present.size());
  uint32_t block = 16 + 8 * uint32_t(present.size());
  for (const BlobList *list : present) {
    w.U32(list->front().type);
    w.U32(block | 0x80000000u);
    block += 16 + 48 * uint32_t(list->size());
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

uint32_t PackedTimeStamp(int64_t t) {
  std::time_t tt = std::time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  uint32_t date = uint32_t((tm.tm_year + 1900 - 1980) << 9) + uint32_t((tm.tm_mon + 1) << 5) + uint32_t(tm.tm_mday);
  uint32_t time = uint32_t(tm.tm_hour << 11) + uint32_t(tm.tm_min << 5) + uint32_t(tm.tm_sec / 2);
  return date << 16 | (time & 0xFFFF);
}

// file = header named-lists counts total directory data [tail]
std::vector<uint8_t> BuildResourceFile(const CompileContext &ctx, uint32_t timeStamp) {
  std::vector<BlobList> types = NumberedResources(ctx);
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U16(kResMagic);
  w.U32(kResHeaderSize);
  w.U16(0);
  NamedLists(w, ctx.res);
  TypeCounts(w, ctx.res);
  w.U32(DataTotal(types, ctx.Win95()));
  if (ctx.Win95()) Win95DirectoryAndData(w, types, timeStamp);
  else Os2DirectoryAndData(w, types);
  return out;
}

}  // namespace tv::rc
