// The link step of one compiled file, after its code is generated: the
// used units were linked while it was compiled (LinkUnit); here the
// linker runs, and a program or library is written as an executable or
// DLL (PE for the Win32 target, else LX), a unit gets the link section
// its unit file carries.
//
//   ModuleLink link(ctx, emitter, module, fe, units);
//   link.LinkUsedUnit(name)              for each used unit, at the module body
//   link.Debug().NewDbgProc(...) ...     under -D, while the code is generated
//   link.WriteExecutable()  or  link.UnitSection()
//
// Under -D the file's debug records live in Debug(): a unit's go into the
// debug part of its link section, a program's or library's, with those of
// every linked unit read back from its unit file, into the debug block.
#pragma once

#include <memory>
#include <string>

#include "codegen/tables/class_tables.h"
#include "codegen/tables/link_hooks.h"
#include "driver/link_unit_source.h"
#include "formats/debug/debug_recorder.h"
#include "frontend/sema/module_records.h"
#include "link/link_output.h"
#include "link/resources.h"
#include "support/context.h"

namespace tv {

class ModuleLink {
 public:
  ModuleLink(CompileContext &ctx, Emitter &as, ModuleRecords &module, ScopeTable *moduleScope,
             unit::UnitInfoList &units);

  void LinkUsedUnit(const std::string &name) { linker_.LinkUnit(name, hooks_); }
  ClassTables &Tables() { return tables_; }
  link::Linker &Linker() { return linker_; }
  // The file's debug recorder; what it holds is used only under -D.
  debug::DebugRecorder &Debug() { return debug_; }
  // The resources the file bound ({$R}); without them none are written.
  void SetResources(ModuleResources &res, ResourceBinder &binder) {
    resources_ = &res;
    binder_ = &binder;
    hooks_.SetFormData(&res.form.bytes);
  }

  // Program or library: links and writes "<dir>/<NAME>.EXE" or ".DLL"
  // (the library output directory first for a library); the entry point
  // is the main body "<MODULE>.!MAIN!".  With the file's debug recorder
  // (-D) the executable carries the debug block of its procedures.
  // Returns the path written.
  std::string WriteExecutable(debug::DebugRecorder *debug = nullptr);
  // Unit: links and returns the link section for the unit file.
  unit::LinkSection UnitSection(debug::DebugRecorder *debug = nullptr);

 private:
  std::vector<link::LinkExport> Exports() const;
  void AddComponentRegistrations(unit::LinkSectionData &data) const;
  void BindResources(link::ExecutableInputs &in);
  std::vector<int32_t> RecordedStarts(const debug::DebugModuleRecords &records) const;
  void SetRecordedStarts(debug::LinkedModule &module, const debug::DebugModuleRecords &records,
                         const std::vector<int32_t> &starts) const;

  CompileContext &ctx_;
  Emitter &as_;
  ModuleRecords &module_;
  UnitInfoLinkSource source_;
  ClassTables tables_;
  EmitterLinkHooks hooks_;
  link::Linker linker_;
  debug::DebugRecorder debug_;
  ModuleResources *resources_ = nullptr;
  ResourceBinder *binder_ = nullptr;
};

}  // namespace tv
