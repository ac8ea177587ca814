// The link step of a compiled file.
#include "driver/link_step.h"

#include "link/link_debug.h"
#include "support/hostpath.h"

namespace tv {

ModuleLink::ModuleLink(CompileContext &ctx, Emitter &as, ModuleState &module, ScopeTable *moduleScope,
                       unit::UnitInfoList &units)
    : ctx_(ctx),
      as_(as),
      module_(module),
      source_(units),
      tables_(as, ctx.diag, module.name),
      hooks_(as, tables_,
             ModuleVariableInput{module.name, moduleScope, module.routineStatics, module.IsUnit(),
                                 ctx.fileSettings.alignment}),
      linker_(as.Symbols(), LinkStreamsOf(as, ctx.fileSettings.stackSize), as, ctx.diag, source_) {
  tables_.SetModuleScope(moduleScope);
}

std::vector<link::LinkExport> ModuleLink::Exports() const {
  std::vector<link::LinkExport> out;
  for (const ExportEntry &e : module_.exports) out.push_back({e.internalLabel, e.exportedName, e.ordinal, e.object});
  return out;
}

std::string ModuleLink::WriteExecutable() {
  std::vector<link::LinkExport> exports = Exports();
  linker_.Run(exports, hooks_);
  const LabelRecord *main = as_.Symbols().FindLabel(module_.name + ".!MAIN!");
  if (!main || main->Offset < 0) as_.AsmError(15, module_.name + ".!MAIN!");
  link::ExecutableInputs in;
  in.moduleName = module_.name;
  in.baseName = hostpath::Split(ctx_.currentFile).name;
  in.outputDir = ctx_.outDir;
  in.libraryOutputDir = ctx_.libOutDir;
  in.entryOffset = uint32_t(main->Offset);
  in.stackSize = ctx_.fileSettings.stackSize;
  in.appType = lx::LxAppType(ctx_.fileSettings.appType >= 1 && ctx_.fileSettings.appType <= 3
                                 ? ctx_.fileSettings.appType
                                 : 1);
  in.sharedData = ctx_.fileSettings.sharedData;
  in.heapSize = ctx_.fileSettings.heapSize;
  in.exports = std::move(exports);
  if (ctx_.fileSettings.DebugInfo())
    in.debug = link::LinkDebugInfo(as_.Symbols(), linker_, module_.name, debug_.Finish(), ctx_.diag);
  return link::WriteExecutable(as_.Symbols(), LinkStreamsOf(as_, in.stackSize), in, as_, ctx_.diag);
}

unit::LinkSection ModuleLink::UnitSection() {
  std::vector<link::LinkExport> none;
  linker_.Run(none, hooks_);
  std::vector<uint8_t> debugPart;
  if (ctx_.fileSettings.DebugInfo()) debugPart = link::UnitDebugPart(debug_.Finish());
  return link::BuildUnitLinkSection(as_.Symbols(), as_.Streams().code, as_.Streams().codeOffset, linker_, as_,
                                    ctx_.fileSettings.DebugInfo() ? &debugPart : nullptr);
}

}  // namespace tv
