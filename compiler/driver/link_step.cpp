// The link step of a compiled file.
#include "driver/link_step.h"

#include "link/exports.h"
#include "link/link_debug.h"
#include "link/resource_adapters.h"
#include "link/resource_serial.h"
#include "support/hostpath.h"

namespace tv {

ModuleLink::ModuleLink(CompileContext &ctx, Emitter &as, ModuleRecords &module, ScopeTable *moduleScope,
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

// An entry without INDEX takes the lowest free ordinal, in list order; the
// writers want the list in ascending ordinal order.
std::vector<link::LinkExport> ModuleLink::Exports() const {
  ExportList list;
  for (const ExportEntry &e : module_.exports)
    list.AddExport(ctx_.diag, e.internalLabel, e.exportedName, e.ordinal, ExportObject(e.object));
  return list.Entries();
}

// The code offsets the module's procedures were generated at: their line
// records count from there.  Taken before the link moves the labels.
std::vector<int32_t> ModuleLink::RecordedStarts(const debug::DebugModuleRecords &records) const {
  std::vector<int32_t> starts;
  for (const debug::DebugProc &p : records.procs) {
    const LabelRecord *l = as_.Symbols().FindLabel(p.label);
    starts.push_back(l ? l->Offset : -1);
  }
  return starts;
}

// Kept procedures keep their record order in the linked module: give each
// the offset it was generated at, so its lines move with it.
void ModuleLink::SetRecordedStarts(debug::LinkedModule &module, const debug::DebugModuleRecords &records,
                                   const std::vector<int32_t> &starts) const {
  size_t k = 0;
  for (size_t i = 0; i < records.procs.size() && k < module.procs.size(); ++i) {
    const LabelRecord *l = as_.Symbols().FindLabel(records.procs[i].label);
    if (!l || l->Offset < 0) continue;
    if (starts[i] >= 0) module.procs[k].recordedStart = uint32_t(starts[i]);
    ++k;
  }
}

// The file's own resource files come first, then those each linked unit
// stored, in link order; the writer of the target takes them all.
void ModuleLink::BindResources(link::ExecutableInputs &in) {
  if (!resources_) return;
  for (size_t i = 1; i <= linker_.UnitCount(); ++i) {
    const link::LinkedUnitRecord &u = linker_.Units()[i];
    if (!u.resourceFiles.empty()) binder_->BindStoredResourceFiles(u.resourceFiles, u.Name);
  }
  if (ctx_.fileSettings.target == Target::Win32) in.peResources = ToPeResourceFiles(*resources_);
  else in.lxResources = ToLxResourceFiles(*resources_);
}

std::string ModuleLink::WriteExecutable(debug::DebugRecorder *recorder) {
  std::vector<link::LinkExport> exports = Exports();
  bool withDebug = recorder != nullptr || ctx_.fileSettings.DebugInfo();
  debug::DebugModuleRecords records;
  if (withDebug) records = (recorder ? *recorder : debug_).Finish();
  std::vector<int32_t> starts = RecordedStarts(records);
  linker_.Run(exports, hooks_);
  const LabelRecord *main = as_.Symbols().FindLabel(module_.name + ".!MAIN!");
  if (!main || main->Offset < 0) as_.AsmError(kAsmUndefinedIdent, module_.name + ".!MAIN!");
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
  BindResources(in);
  if (withDebug) {
    // Globals are named "<Module>.<Var>" as the heading wrote the module.
    const std::string &shown = module_.mixedName.empty() ? module_.name : module_.mixedName;
    in.debug = link::LinkDebugInfo(as_.Symbols(), linker_, shown, records, ctx_.diag);
    if (!in.debug->modules.empty()) SetRecordedStarts(in.debug->modules[0], records, starts);
  }
  return link::WriteExecutable(as_.Symbols(), LinkStreamsOf(as_, in.stackSize), in, as_, ctx_.diag);
}

unit::LinkSection ModuleLink::UnitSection(debug::DebugRecorder *recorder) {
  std::vector<link::LinkExport> none;
  linker_.Run(none, hooks_);
  bool withDebug = recorder != nullptr || ctx_.fileSettings.DebugInfo();
  std::vector<uint8_t> debugPart;
  if (withDebug) debugPart = link::UnitDebugPart((recorder ? *recorder : debug_).Finish());
  std::vector<std::vector<uint8_t>> resourceFiles;
  if (resources_) resourceFiles = StoredResourceFiles(*resources_, ctx_.fileSettings.target == Target::Win32);
  unit::LinkSectionData data = link::UnitLinkSection(as_.Symbols(), as_.Streams().code, as_.Streams().codeOffset,
                                                     linker_, as_, withDebug ? &debugPart : nullptr,
                                                     std::move(resourceFiles));
  AddComponentRegistrations(data);
  return link::BuildUnitLinkSection(data, as_);
}

// What the development environment reads of a unit: the components its
// EXPORTS put on the palette (the last exported first, each with its page)
// and whether it exports experts.  A published class name keeps the
// letter case of its declaration.
void ModuleLink::AddComponentRegistrations(unit::LinkSectionData &data) const {
  data.expert = module_.expertsExported;
  for (auto c = module_.components.rbegin(); c != module_.components.rend(); ++c) {
    const IdentRecord *cls = c->classIdent;
    bool declared = (cls->Flags & kIdentPublished) && cls->MixedName;
    data.registrations.push_back({std::string(NameText(declared ? cls->MixedName : cls->Name)), c->page});
  }
}

}  // namespace tv
