/*
 * Turns a module's named resources and component bitmaps into labelled blocks, emitted through the
 * code sink. NamedBlocks decides which named lists are present and how they are labelled.
 * GenResourceData emits their bytes, and GenResourceInit emits the matching registration calls.
 * EmbedBitmapFile serves exported components separately: it checks the export, then emits the
 * bitmap or reuses a block that an earlier component has.
 */
#include "link/resource_blocks.h"

#include "support/bytes.h"
#include "support/diag.h"
#include "support/errors.h"
#include "support/hostpath.h"

namespace tv {

// An entry named "AB" with 3 data bytes takes 4 + 3 + 3 = 10 bytes, and the closing zero size
// makes the block 14 bytes long.
std::vector<uint8_t> NamedBlockBytes(const std::vector<NamedResource> &list) {
  ByteWriter w;
  for (const NamedResource &node : list) {
    w.U32(uint32_t(node.data.size()));
    w.PText(node.name);
    w.Raw(node.data.data(), node.data.size());
  }
  w.U32(0);
  return std::move(w.Bytes());
}

// Data and start-up code both go through this function, so their labels agree and an empty list
// gets neither block nor call. The blocks point into `res`, which must outlive them.
std::vector<NamedBlock> NamedBlocks(const ModuleResources &res, const std::string &module) {
  std::vector<NamedBlock> blocks;
  if (!res.namedIcons.empty()) blocks.push_back({&res.namedIcons, module + ".!ICONRES!", "SYSTEM.ADDICONRES"});
  if (!res.namedBitmaps.empty())
    blocks.push_back({&res.namedBitmaps, module + ".!BITMAPRES!", "SYSTEM.ADDBITMAPRES"});
  if (!res.namedStrings.empty())
    blocks.push_back({&res.namedStrings, module + ".!STRINGTABLERES!", "SYSTEM.ADDSTRINGTABLERES"});
  return blocks;
}

void GenResourceData(const ModuleResources &res, const std::string &module, ResourceCodeSink &sink) {
  for (const NamedBlock &block : NamedBlocks(res, module)) {
    sink.OpenPseudoProcedure(block.label);
    sink.EmitBytes(NamedBlockBytes(*block.list));
    sink.ClosePseudoProcedure();
  }
}

void GenResourceInit(const ModuleResources &res, const std::string &module, ResourceCodeSink &sink) {
  for (const NamedBlock &block : NamedBlocks(res, module)) {
    sink.PushAddress(block.label);
    sink.CallNear(block.registerRoutine);
  }
}

namespace {

// The name is tried as given first, then in the directory of the unit's source. An absolute name
// is not joined to that directory.
std::optional<std::string> FindBitmap(const ComponentContext &ctx, const std::string &file) {
  std::string given = hostpath::Normalize(file);
  if (auto found = hostpath::FindFile(given)) return found;
  if (hostpath::IsAbsolute(given)) return std::nullopt;
  return hostpath::FindFile(hostpath::Join(ctx.sourceDir, given));
}

void EmitBitmapBlock(ComponentContext &ctx, const std::string &label, const std::string &file) {
  // The flag stays in the context, so a later bitmap does not open the segment a second time.
  if (!ctx.codeSegmentOpen) ctx.sink->OpenCodeSegment();
  ctx.codeSegmentOpen = true;
  ctx.sink->OpenPseudoProcedure(label);
  std::optional<std::string> path = FindBitmap(ctx, file);
  std::string text;
  // The test order matters, as the path may be read only once it is known to exist. The size limit
  // comes from the 32-bit size field in front of the data.
  if (!path || !hostpath::ReadFile(*path, text) || text.size() > 0xFFFFFFFFu)
    ctx.diag->FatalError(kErrFileRead, file);
  if (ctx.usedFiles) ctx.usedFiles->push_back(*path);
  ByteWriter w;
  w.U32(uint32_t(text.size()));
  w.Raw(text.data(), text.size());
  ctx.sink->EmitBytes(w.Bytes());
  ctx.sink->ClosePseudoProcedure();
}

}  // namespace

void EmbedBitmapFile(ComponentContext &ctx, std::vector<ExportedComponent> &components,
                     const std::string &className, const std::string &paletteText, const std::string &bitmapFile) {
  if (!ctx.isUnit) ctx.diag->FatalError(kErrExportOnlyFromUnit);
  ExportedComponent c{className, paletteText, hostpath::ToUpper(bitmapFile), {}};
  // The loop runs on after a shared bitmap is found, because the remaining components must still
  // be checked for a duplicate class name.
  const ExportedComponent *sharing = nullptr;
  for (const ExportedComponent &e : components) {
    if (hostpath::ToUpper(e.className) == hostpath::ToUpper(className))
      ctx.diag->FatalError(kErrAlreadyExported, className);
    // Files are matched by the upper-case name as written, not by the path found.
    if (!sharing && !c.bitmapFile.empty() && e.bitmapFile == c.bitmapFile) sharing = &e;
  }
  if (sharing) {
    c.bitmapLabel = sharing->bitmapLabel;
  } else if (!c.bitmapFile.empty()) {
    c.bitmapLabel = ctx.module + "." + hostpath::ToUpper(className) + "!BMPData!";
    EmitBitmapBlock(ctx, c.bitmapLabel, bitmapFile);
  }
  // The newest component goes to the head of the list. The insertion may move the elements, so
  // `sharing` must not be used after it.
  components.insert(components.begin(), std::move(c));
}

}  // namespace tv
