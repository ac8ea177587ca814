// What a compiled module declares beyond its scope, as the module parser
// collects it and unit files, code generation and the link read it: the
// module's name and kind, its classes, the address-valued dwords of its
// typed constants, DLL names, exports, palette components, USES order and
// the typed constants of its routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sema/attached_records.h"

namespace tv {

struct ExportEntry {
  std::string internalLabel;
  std::string exportedName;
  uint16_t ordinal;  // 0: none given
  uint8_t object;    // 1 code, 2 data
};

struct ComponentEntry {
  IdentRecord *classIdent;
  std::string page;
  std::string bitmap;
};

enum class ModuleKind : uint8_t { Program, Unit, Library };

struct ModuleRecords {
  ModuleKind kind = ModuleKind::Program;
  std::string name;       // upper case
  std::string mixedName;

  std::vector<IdentRecord *> classes;
  AddressInitRecord *addressInits = nullptr;
  AddressInitRecord *addressInitsTail = nullptr;
  std::vector<std::string> dllNames;
  std::vector<ExportEntry> exports;
  std::vector<ComponentEntry> components;
  bool expertsExported = false;
  std::vector<std::string> usedUnits;
  // Typed constants and initialised variables of routines, in the order
  // their declarations were read (their data is emitted after the
  // module's variables).
  std::vector<IdentRecord *> routineStatics;

  bool IsUnit() const { return kind == ModuleKind::Unit; }
};

}  // namespace tv
