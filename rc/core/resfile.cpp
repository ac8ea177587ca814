/*
 * Gathers the compiled resources into one contents record and hands it to the resource file
 * writer. The numbered resources are built as one list per type in the order of the target; named
 * resources and the counts travel beside them.
 */
#include "resfile.h"

#include "accel.h"
#include "dialogs.h"
#include "formats/res/res_writer.h"
#include "images.h"
#include "menus.h"
#include "stringtables.h"

namespace tv::rc {

namespace {

using BlobList = std::vector<ResourceBlob>;

// Counts are stored in 16 bits; a larger number fails here instead of wrapping, as 65536 would to
// 0.
uint16_t Count(size_t n) {
  if (n > 0xFFFF) Fail(Err::TooManyResources);
  return uint16_t(n);
}

res::NamedLists NamedLists(const Resources &all) {
  res::NamedLists out;
  // Called for the limit check alone; the results are not needed.
  Count(all.namedIcons.size());
  Count(all.namedBitmaps.size());
  Count(all.namedStrings.size());
  for (const NamedImage &n : all.namedIcons) out.icons.push_back({n.name, n.data});
  for (const NamedImage &n : all.namedBitmaps) out.bitmaps.push_back({n.name, n.data});
  for (const NamedStringTable &t : all.namedStrings) out.strings.push_back({t.name, NamedStringTableData(t)});
  return out;
}

// menus, dialogs, accelerator tables, help tables, help subtables,
// string bundles, bitmaps, icons and pointers
std::array<uint16_t, res::kTypeCount> TypeCounts(const Resources &all) {
  // The order of this list fixes which count lands in which slot, and it is the same for both
  // targets.
  std::array<uint16_t, res::kTypeCount> counts{};
  size_t i = 0;
  for (size_t n : {all.menus.size(), all.dialogs.size(), all.accelTables.size(), all.helpTables.size(),
                   all.helpSubTables.size(), all.bundles.size(), all.bitmaps.size(), all.icons.size()})
    counts[i++] = Count(n);
  return counts;
}

// All numbered resources in directory order for the target.
std::vector<BlobList> NumberedResources(const CompileContext &ctx) {
  if (ctx.Win95()) {
    BlobList icons = IconResources(ctx), images, groups;
    // IconResources yields icons and their groups mixed. They are parted by type, each keeping its
    // relative order, because images come second and groups last.
    for (ResourceBlob &b : icons) (b.type == rtIcon ? images : groups).push_back(std::move(b));
    return {BitmapResources(ctx), images, MenuTemplates(ctx), DialogTemplates(ctx), StringBundles(ctx),
            groups};
  }
  return {MenuTemplates(ctx),  DialogTemplates(ctx), AccelTables(ctx),     HelpTables(ctx),
          HelpSubTables(ctx), StringBundles(ctx),    BitmapResources(ctx), IconResources(ctx)};
}

}  // namespace

std::vector<uint8_t> BuildResourceFile(const CompileContext &ctx, uint32_t timeStamp) {
  res::ResourceFileContents contents;
  contents.types = NumberedResources(ctx);
  contents.named = NamedLists(ctx.res);
  contents.counts = TypeCounts(ctx.res);
  return res::WriteResourceFile(contents, ctx.Win95(), timeStamp);
}

}  // namespace tv::rc
