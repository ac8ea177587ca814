// The bitmap of each component a unit exports to the palette: embedded
// whole as a pseudo-procedure of the code when its EXPORTS entry is read,
// and pointed to by the class record of the component's class.
#include "codegen/tables/class_tables.h"
#include "link/resource_blocks.h"

namespace tv {

namespace {

// The blocks go into the code like the class tables; they are data, so
// the usual frame epilogue has nothing to tear down.
class TablesResourceSink : public ResourceCodeSink {
 public:
  explicit TablesResourceSink(Emitter &as) : as_(as) {}
  void OpenCodeSegment() override {}  // opened by the parser before any body
  void OpenPseudoProcedure(const std::string &name) override {
    as_.OpenProcedure(as_.Symbols().DefineLabel(name, int32_t(as_.CodeOffset())));
  }
  void EmitBytes(const std::vector<uint8_t> &bytes) override {
    SegmentState saved = as_.Streams().segment;
    as_.SetSegment(SegmentState::Code);
    as_.EmitDataBlock("", uint32_t(bytes.size()), bytes.data());
    as_.SetSegment(saved);
  }
  void ClosePseudoProcedure() override { as_.CloseProcedure(); }
  void PushAddress(const std::string &) override {}
  void CallNear(const std::string &) override {}

 private:
  Emitter &as_;
};

}  // namespace

void ClassTables::EmbedPaletteBitmap(const PaletteComponent &component) {
  TablesResourceSink sink(as_);
  ComponentContext ctx;
  ctx.diag = &diag_;
  ctx.sink = &sink;
  ctx.isUnit = component.inUnit;
  ctx.module = module_;
  ctx.sourceDir = component.sourceDir;
  ctx.codeSegmentOpen = true;
  ctx.usedFiles = component.usedFiles;
  EmbedBitmapFile(ctx, components_, std::string(NameText(component.classIdent->Name)), component.page,
                  component.bitmapFile);
  if (!components_.front().bitmapLabel.empty())
    paletteBitmaps_[component.classIdent] = components_.front().bitmapLabel;
}

std::string ClassTables::PaletteBitmapLabel(const IdentRecord *cls) const {
  auto found = paletteBitmaps_.find(cls);
  return found == paletteBitmaps_.end() ? std::string() : found->second;
}

}  // namespace tv
