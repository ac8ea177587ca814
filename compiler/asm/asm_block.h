// Entry points of the inline assembler, called by the code generator:
//
//   EmitAsmStatement   an ASM ... END statement inside a routine body
//   EmitAssemblerBody  the ASM body of an ASSEMBLER routine (between the
//                      prologue and the epilogue the procedure generator makes)
//   EmitAsmSection     a module-level ASSEMBLER ... END section with its
//                      "name PROC NEAR32" ... "name ENDP" procedures
//
// A statement or body is parsed whole (labels checked at its END) and
// then emitted item by item; a section emits each item as soon as it is
// parsed, opening and closing its procedures on the way.  Every error is
// fatal (FatalErrorException): error 95 with its detail text, or the
// encoder's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asm/asm_items.h"
#include "codegen/emit/emitter.h"
#include "frontend/trees/stmt_trees.h"
#include "frontend/sema/scopes.h"

namespace tv {

// What the assembler needs of the procedure generator.  The defaults use
// the emitter alone, so that the assembler works without it.
class AsmProcedureHooks {
 public:
  virtual ~AsmProcedureHooks() = default;
  // The code segment, opened once per file before the first procedure.
  virtual void BeginCodeSegment(Emitter &as);
  virtual void BeginProcLabel(Emitter &as, std::string_view label);
  virtual void EndProc(Emitter &as);
  // CMPS, LODS, MOVS, SCAS, STOS with an operand size of 1, 2 or 4.
  virtual int EmitStrCommand(Emitter &as, MnemonicId mn, int size);
  // A number for a label of the block, from the routine's label counter.
  virtual int32_t NewLabelNumber(Emitter &as) { return as.NewLocalLabel(); }
};

struct AsmBlockContext {
  Emitter &as;
  SymbolTable &symbols;
  Diagnostics &diag;
  std::string module;             // the module's name, upper case
  std::string file;               // the source file messages name
  IdentRecord *routine = nullptr; // the routine of a statement or body; null for a section
  AsmProcedureHooks *hooks = nullptr;  // null: the defaults
};

void EmitAsmStatement(AsmBlockContext &ctx, const AsmRawBlock &block);
void EmitAssemblerBody(AsmBlockContext &ctx, const AsmRawBlock &block);
void EmitAsmSection(AsmBlockContext &ctx, const AsmRawBlock &block);

// The items of a statement block without emitting them (for tests and tools).
std::vector<AsmItem> ParseAsmStatement(AsmBlockContext &ctx, const AsmRawBlock &block);

// The emitter's register cache bypassed while a block is emitted (the
// block goes out as written) and emptied when the outermost bypass ends,
// so that generated code after the block trusts no register it changed.
class AsmCacheBypass {
 public:
  explicit AsmCacheBypass(Emitter &as);
  ~AsmCacheBypass();
  AsmCacheBypass(const AsmCacheBypass &) = delete;
  AsmCacheBypass &operator=(const AsmCacheBypass &) = delete;

 private:
  Emitter &as_;
  bool outer_;
};

// Emits one item by its kind, bypassing the register cache.
void EmitAsmItem(Emitter &as, AsmProcedureHooks &hooks, Diagnostics &diag, const AsmItem &item);

}  // namespace tv
