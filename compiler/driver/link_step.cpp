// The link step of a compiled file.
#include "driver/link_step.h"

#include <algorithm>

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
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

// The code offsets the program's procedures were generated at: their line
// records count from there.  Taken before the link moves the labels.
std::vector<int32_t> ModuleLink::RecordedStarts(const debug::DebugModuleRecords &records) const {
  std::vector<int32_t> starts;
  for (const debug::DebugProc &p : records.procs) {
    const LabelRecord *l = as_.Symbols().FindLabel(p.label);
    starts.push_back(l ? l->Offset : -1);
  }
  return starts;
}

// The program's procedures at their linked places.  Units add no records
// of their own yet, so the block holds the program module only; the module
// spans the code up to the end of its last kept procedure.
std::vector<uint8_t> ModuleLink::DebugBlock(const debug::DebugModuleRecords &records,
                                            const std::vector<int32_t> &starts) {
  uint32_t codeSize = 0;
  debug::DebugSymbolLookup lookup;
  lookup.placedProc = [&](const std::string &label) -> std::optional<debug::PlacedCode> {
    const LabelRecord *l = as_.Symbols().FindLabel(label);
    if (!l || l->Offset < 0) return std::nullopt;
    codeSize = std::max(codeSize, uint32_t(l->Offset) + l->Size);
    return debug::PlacedCode{uint32_t(l->Offset), l->Size};
  };
  lookup.dataOffset = [](const std::string &) -> std::optional<uint32_t> { return std::nullopt; };
  try {
    debug::DebugInfo info;
    info.modules.push_back(debug::LinkDebugModule(module_.name, records, 0, 0, true, lookup));
    debug::LinkedModule &m = info.modules[0];
    m.codeSize = codeSize;
    // Kept procedures keep their record order; match them by position.
    size_t k = 0;
    for (size_t i = 0; i < records.procs.size() && k < m.procs.size(); ++i) {
      const LabelRecord *l = as_.Symbols().FindLabel(records.procs[i].label);
      if (!l || l->Offset < 0) continue;
      if (starts[i] >= 0) m.procs[k].recordedStart = uint32_t(starts[i]);
      ++k;
    }
    // The block's content does not depend on where the LX writer puts it
    // (always at a 512-byte boundary).
    return debug::WriteNb04Block(info, 0);
  } catch (const debug::DebugError &e) {
    ctx_.diag.FatalError(kErrInternal256, e.what());
  }
}

std::string ModuleLink::WriteExecutable(debug::DebugRecorder *debug) {
  std::vector<link::LinkExport> exports = Exports();
  debug::DebugModuleRecords records;
  if (debug) records = debug->Finish();
  std::vector<int32_t> starts = RecordedStarts(records);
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
  in.exports = std::move(exports);
  if (debug) in.debugBlock = DebugBlock(records, starts);
  return link::WriteLxExecutable(as_.Symbols(), LinkStreamsOf(as_, in.stackSize), in, as_, ctx_.diag);
}

unit::LinkSection ModuleLink::UnitSection() {
  std::vector<link::LinkExport> none;
  linker_.Run(none, hooks_);
  return link::BuildUnitLinkSection(as_.Symbols(), as_.Streams().code, as_.Streams().codeOffset, linker_, as_);
}

}  // namespace tv
