// LABEL sections, the external specification of routines imported from a
// DLL (after EXTERNAL and in IMPORTS sections), IMPORTS sections and the
// EXPORTS clause (routines, variables, palette components and experts).
#pragma once

#include "frontend/parse/module_state.h"

namespace tv {

class ProcParser;

class ExternalsParser {
 public:
  ExternalsParser(ModuleEnv &env, ProcParser &procs) : env_(env), procs_(procs) {}

  // Entered on LABEL; leaves the token after the ";".
  void ParseLabelSection();
  // Entered on the DLL name (read without look-up).
  void ParseExternalSpec(IdentRecord *routine);
  // Entered on IMPORTS; leaves the token after "END ;".
  void ParseImportsSection();
  // Entered on EXPORTS; leaves the token after its ";".
  void ParseExportsClause();
  // Files an export in ordinal order; a repeated ordinal is error 31.
  void AddExport(ExportEntry entry);

 private:
  uint32_t DllNumber(const std::string &name);
  uint32_t ParseOrdinal();
  std::string ParseStringValue(int error, std::string_view context);
  void ExportRoutineOrVariable(IdentRecord *id);
  void ExportComponent(IdentRecord *id);
  std::string UnitNameOf(const IdentRecord *id);

  ModuleEnv &env_;
  ProcParser &procs_;
};

}  // namespace tv
