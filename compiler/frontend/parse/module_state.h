// State of the module parser for one file: the module's records
// (sema/module_records.h) and what only the parser needs (nesting levels,
// the class being declared, pending forward declarations, the data so
// far).  The records it attaches to identifiers are declared in
// sema/attached_records.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/parse/front_end.h"
#include "frontend/parse/stmt_context.h"
#include "frontend/sema/attached_records.h"
#include "frontend/sema/module_records.h"
#include "frontend/sema/unit_loader.h"
#include "frontend/trees/codegen_handover.h"

namespace tv {

class BodyParser;

// Label identifiers: Flags bit 0x01 while declared and not yet placed (the
// statement parser clears it when it places the label); kIdentGotoLabel
// once a GOTO used it.
constexpr uint8_t kLabelDeclaredNotPlaced = 0x01;

// Per nesting level: the routine, its exit label and its labels.
struct LevelState {
  IdentRecord *routine = nullptr;
  uint32_t exitLabel = 0;
  std::vector<IdentRecord *> labels;
};

struct ModuleState : ModuleRecords {
  static constexpr int kMaxLevels = 99;      // nested routines below module level
  static constexpr size_t kMaxUses = 99;     // names in one USES clause
  static constexpr size_t kMaxDllNames = 99; // DLL names of one module
  static constexpr size_t kMaxDllName = 10;
  static constexpr size_t kMaxModuleName = 64;
  static constexpr size_t kMaxExportName = 255;

  bool interfaceSeen = false;
  bool implementationSeen = false;
  bool unitMode = false;  // back-end unit mode
  IdentRecord *moduleIdent = nullptr;
  uint32_t moduleExitLabel = 0;
  bool codeSegmentOpen = false;

  int level = 0;
  std::array<LevelState, kMaxLevels + 1> levels;

  // The class body being parsed and its flags.
  bool inClassDecl = false;
  bool methodHeading = false;
  bool importHeading = false;  // a heading inside IMPORTS: no body
  IdentRecord *currentClass = nullptr;

  std::vector<IdentRecord *> forwardClasses;
  std::vector<IdentRecord *> forwardProcs;
  AddressInitRecord *pendingInits = nullptr;  // of the constant being parsed
  AddressInitRecord *pendingInitsTail = nullptr;
  uint32_t globalData = 0;  // uninitialised module variables so far
  uint32_t threadData = 0;  // the thread-local block so far

  bool InInterfacePart() const { return IsUnit() && !implementationSeen; }
};

// Everything the module parser's pieces reach.
struct ModuleEnv {
  FrontEnd &fe;
  CodeGenHandover &codegen;
  UnitLoader *unitLoader;  // may be replaced before the file is parsed
  BodyParser &bodies;
  ModuleState st;

  ModuleEnv(FrontEnd &f, CodeGenHandover &c, UnitLoader &u, BodyParser &b) : fe(f), codegen(c), unitLoader(&u), bodies(b) {}

  UnitLoader &units() { return *unitLoader; }

  ParserContext &pc() { return fe.pc; }
  Scanner &scanner() { return fe.scanner; }
  SymbolTable &symbols() { return fe.symbols; }
  Diagnostics &diag() { return fe.ctx.diag; }
  Arena &heap() { return fe.symbols.Heap(); }
  int tok() const { return fe.scanner.Token(); }
  int next() { return fe.scanner.GetToken(); }
  IdentRecord *sym() const { return fe.scanner.Symbol(); }
  // The next token read with the given look-up mode; Lookup afterwards.
  int NextIn(LookupMode mode);
  int NextRaw() { return NextIn(LookupMode::NoLookup); }
  // The current token when it is an identifier read without look-up.
  bool IsWord(const char *upper) const;
  void Expect(int code) { fe.scanner.ExpectToken(code); }
  [[noreturn]] void Fatal(int number, std::string_view context = {}) { fe.ctx.diag.FatalError(number, context); }
  InternedName Intern(std::string_view text) { return fe.symbols.Intern(text); }
  bool Generating() const { return fe.ctx.diag.Errors() == 0; }
};


}  // namespace tv
