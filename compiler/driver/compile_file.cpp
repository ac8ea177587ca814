// The phases of one source file, in order (CompileFile).  The module
// parser reads and checks the file, using unit files for its USES
// clauses, and hands its bodies to the code generator in the order it
// fixes; the summary and the output follow while the file's symbol tables
// still exist.
#include <functional>

#include "codegen/gen/gen.h"
#include "driver/compile_loop.h"
#include "driver/inline_asm.h"
#include "driver/link_step.h"
#include "driver/resource_hooks.h"
#include "frontend/parse/module_parser.h"
#include "support/hostpath.h"
#include "units/unit_loader_adapter.h"
#include "units/unit_search.h"

namespace tv {

namespace {

// Fresh per-file state, then the announcement.
void StartFile(CompileContext &ctx) {
  ctx.fileSettings = ctx.settings;
  // Cached unit slots point into the compiler heap, discarded here.
  unit::ProcessUnitState().cache.ClearUnitSlots();
  ctx.compilerHeap.Reset();
  ctx.nodeHeap.Reset();
  ctx.libSrcDir = hostpath::DirOf(ctx.currentFile);
  // Empty output and unit directories mean the directory of the file
  // being compiled.
  std::string given = ParamSlot(ctx.params.OutDir);
  ctx.outDir = given.empty() ? ctx.libSrcDir : given;
  given = ParamSlot(ctx.params.LibDir);
  ctx.libDir = given.empty() ? ctx.libSrcDir : given;
  ctx.diag.ClearPosition();
  ctx.diag.SetCurrentFile(ctx.currentFile);
  g_breakFlag.store(0, std::memory_order_relaxed);
  ctx.diag.AnnounceFile(ctx.currentFile);
  // An output directory that is not there fails now, not after a whole
  // compilation that reported no errors.
  if (!hostpath::FindDirectory(ctx.outDir)) ctx.diag.FatalError(kErrFileWrite, ctx.outDir);
  ctx.diag.Progress(ctx.currentFile, 1, 1);
}

// The final progress report and the summary; fatal error 102 after
// errors.
void ReportFile(CompileContext &ctx) {
  ctx.diag.FinishProgress(ctx.currentFile, ctx.lastLine);
  ctx.diag.Summary();
  if (ctx.diag.Errors() > 0) ctx.diag.FatalError(kErrThereAreErrors);
}

// The code generator with the link step's part of the hand-over: the
// class tables go to the link's tables, and at the module body the used
// units are linked before the main body opens.  The link exists from the
// first module body on, when the module's name and scope are known.
class LinkingGenerator : public CodeGenerator {
 public:
  LinkingGenerator(CompileContext &ctx, Emitter &as, unit::UnitInfoList &infos)
      : CodeGenerator(as, ctx.diag, ctx.fileSettings, ctx.compilerHeap), ctx_(ctx), as_(as), infos_(infos) {
    SetDebugRecorder(&recorder_);
  }

  void SetLinkInputs(ModuleRecords &module, SymbolTable &symbols, const std::vector<unit::UsedUnitEntry> &uses,
                     ModuleResourceHooks &resources) {
    module_ = &module;
    symbols_ = &symbols;
    uses_ = &uses;
    resources_ = &resources;
    SetResources(&resources.Resources());
  }
  void GenAbstractStubs(const std::vector<IdentRecord *> &classes) override {
    if (Complete() && module_) Link().Tables().GenAbstractStubs(classes);
  }
  void GenClassTables(const std::vector<IdentRecord *> &classes) override {
    if (Complete() && module_) Link().Tables().GenClassTables(classes);
  }
  void ExportComponent(const IdentRecord *cls, const std::string &page, const std::string &bitmap) override {
    if (Complete() && module_)
      Link().Tables().EmbedPaletteBitmap(
          {cls, page, bitmap, module_->IsUnit(), ctx_.libSrcDir, &resources_->Resources().usedFiles});
  }
  void LinkUsedUnits() override {
    if (Complete() && module_)
      for (const unit::UsedUnitEntry &u : *uses_) Link().LinkUsedUnit(u.name);
    // A used unit whose file holds its interface only (its code could
    // not be generated) leaves nothing to link against.
    if (link_)
      for (size_t i = 1; i <= link_->Linker().UnitCount(); ++i) {
        const link::LinkedUnitRecord &u = link_->Linker().Units()[i];
        if (u.Header.LabelCount == 0 && Complete()) {
          noCode_ = u.Name;
          StopGeneration();
        }
      }
    // Every linked unit is initialised, in the order the linker took them
    // (each after the units it uses), not only the ones the module names.
    if (link_) {
      std::vector<std::string> order;
      for (size_t i = 1; i <= link_->Linker().UnitCount(); ++i) order.push_back(link_->Linker().Units()[i].Name);
      Module().linkedUnits = std::move(order);
    }
    CodeGenerator::LinkUsedUnits();
  }
  const std::string &UnitWithoutCode() const { return noCode_; }
  // Null when no module body was reached.
  ModuleLink *Linked() { return link_.get(); }
  // The file's debug records when -D (or $D+) recorded any, else null.
  debug::DebugRecorder *Recorder() { return recorder_.Records().procs.empty() ? nullptr : &recorder_; }

 private:
  ModuleLink &Link() {
    if (!link_) {
      link_ = std::make_unique<ModuleLink>(ctx_, as_, *module_, symbols_->ModuleScope()->Table, infos_);
      link_->SetResources(resources_->Resources(), resources_->Binder());
    }
    return *link_;
  }

  CompileContext &ctx_;
  Emitter &as_;
  unit::UnitInfoList &infos_;
  ModuleRecords *module_ = nullptr;
  SymbolTable *symbols_ = nullptr;
  const std::vector<unit::UsedUnitEntry> *uses_ = nullptr;
  ModuleResourceHooks *resources_ = nullptr;
  std::unique_ptr<ModuleLink> link_;
  debug::DebugRecorder recorder_;
  std::string noCode_;
};

// The file's output is written; a host in the extended mode gets an
// empty line after it.
void ReportSuccess(CompileContext &ctx) {
  ctx.diag.Info("SUCCESS !");
  if (ctx.diag.HasCallback() && ctx.diag.ExtendedMode()) ctx.diag.Info("");
}

// A program or library is linked and written; a unit gets its link
// section in its unit file.  Without complete code a unit still gets its
// interface (so that make, build and the programs using it work), and a
// program or library gets nothing: no file reports success.  The listing
// goes out after the link, which reads the code pool and adds its own
// lines; writing it frees the pool.
void WriteOutput(CompileContext &ctx, CompileLoopState &loop, LinkingGenerator &gen, Emitter &as,
                 const std::function<void(const unit::LinkSection *)> &writeUnit) {
  ModuleLink *link = gen.Complete() ? gen.Linked() : nullptr;
  if (!gen.UnitWithoutCode().empty())
    ctx.diag.Info("Unit " + gen.UnitWithoutCode() + " holds no code: no code was made for this file.");
  if (!link && gen.Complete()) as.WriteListing();
  if (loop.lastOutcome != kOutcomeUnit) {
    if (!link) {
      loop.incomplete = true;
      throw CompilationIncomplete{};
    }
    ctx.diag.Info("Linking...");
    ctx.diag.Info("Writing EXE...");
    link->WriteExecutable(gen.Recorder());
    as.WriteListing();
    ReportSuccess(ctx);
    return;
  }
  ctx.diag.Info("Writing Unit...");
  if (!link) {
    loop.incomplete = true;
    writeUnit(nullptr);
    return;
  }
  unit::LinkSection section = link->UnitSection(gen.Recorder());
  as.WriteListing();
  writeUnit(&section);
  ReportSuccess(ctx);
}

}  // namespace

void CompileFile(CompileContext &ctx, CompileLoopState &loop) {
  StartFile(ctx);

  // Parse, check and generate code body by body; USES clauses read unit
  // files (or restart the loop on a unit's source under make and build).
  Emitter emitter(ctx.diag, ctx.fileSettings, ctx.compilerHeap);
  std::string outDir = ctx.outDir, unitDirs = ctx.libDir;
  emitter.InitCodeStreams(ctx.currentFile, outDir, unitDirs);
  emitter.ResetCodeGen();
  LinkingGenerator codegen(ctx, emitter, unit::ProcessUnitState().infos);
  UnitLoader noUnits;
  ModuleCompilation mc(ctx, codegen, noUnits);
  ModuleState &module = mc.Parser().State();
  codegen.SetModule({&module, &mc.Front().symbols, &mc.Front().trees, {}});
  std::unique_ptr<InlineAssembler> assembler = MakeInlineAssembler(codegen, mc.Front().symbols, ctx, module);
  codegen.SetInlineAssembler(assembler.get());
  unit::TvuUnitLoader units(ctx, loop, unit::ProcessUnitState(), mc.Front().symbols, mc.Front().std, module.dllNames);
  mc.SetUnitLoader(units);
  // {$R} directives bind their files while the source is read.
  ModuleResourceHooks resources(ctx, units.core().search(), module);
  mc.Front().scanner.Source().SetHooks(&resources);
  codegen.SetLinkInputs(module, mc.Front().symbols, units.core().Uses(), resources);
  mc.Run(ctx.currentFile);
  loop.lastOutcome = mc.Outcome();

  ReportFile(ctx);
  // Linking comes here, between the check and the output.
  WriteOutput(ctx, loop, codegen, emitter, [&](const unit::LinkSection *section) {
    units.core().WriteUnitFile(
        {module.name, module.mixedName, mc.Front().symbols.ModuleScope()->Table, module.dllNames, section});
  });
}

}  // namespace tv
