// The resources one compiled file binds: `{$R name}` directives of its
// source reach the resource binder through the scanner's directive hooks;
// the code generator emits the named blocks and their registration from
// the same records, and the link step stores the bound files in a unit's
// link section or hands them (with those of every linked unit) to the
// executable writer.
//
//   ModuleResourceHooks hooks(ctx, search, module);
//   scanner.Source().SetHooks(&hooks);       before the file is read
//   codegen.SetResources(&hooks.Resources());
//   link.SetResources(hooks.Resources(), hooks.Binder());
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frontend/sema/module_records.h"
#include "frontend/scan/source.h"
#include "link/resources.h"
#include "support/context.h"
#include "units/unit_search.h"

namespace tv {

class ModuleResourceHooks : public DirectiveHooks {
 public:
  ModuleResourceHooks(CompileContext &ctx, const unit::UnitSearch &search, const ModuleRecords &module);

  void ResourceFile(const std::string &name) override;

  ModuleResources &Resources() { return res_; }
  ResourceBinder &Binder() { return binder_; }

 private:
  const std::vector<uint8_t> *MemoryFile(const std::string &nameExt);

  CompileContext &ctx_;
  const ModuleRecords &module_;
  ModuleResources res_;
  ResourceEnvironment env_;
  ResourceBinder binder_;
  std::map<std::string, std::vector<uint8_t>> memCopies_;
};

}  // namespace tv
