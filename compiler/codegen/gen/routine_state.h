// What code generation carries through one routine: a procedure or
// function, the main body, or a unit's finalization.  The generator makes
// one when the routine opens (OpenProc: BeginProc, LinkUsedUnits,
// GenUnitFinalization) and drops it when the routine closes (CloseProc:
// GenEpilogue, EndProcBody, EmitProcReturn); nothing of it outlives the
// routine.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/sema/ident_record.h"
#include "frontend/trees/tree_interface.h"
#include "x86/operand.h"

namespace tv {

struct RoutineState {
  IdentRecord *routine = nullptr;  // null in the main body and the finalization
  RoutineTrees trees{};            // the body's statements and pools, from GenStatements on
  bool inMain = false;             // the main body or the finalization: its frame holds the temporaries
  bool finalizationBody = false;   // a finalization whose frame waits for its statements

  // ---- frame -------------------------------------------------------------
  int32_t scratch = -4;       // [EBP+scratch]: the slot a value passes through (x87 <-> integer)
  int32_t mainTempBase = 0;   // main body: [EBP+base+offset] of a temporary
  int32_t mainSlotBase = 0;   //   ... and of a statement's hidden slot
  std::vector<int32_t> mainKept;  // main-body strings kept past their statement: cleared at the start
  std::vector<int32_t> mainVariants;  // main-body Variant temporaries: cleared at the start, freed by handlers
  int32_t registration = 0;   // program: the exception registration record
  int32_t startupLabels[5] = {};  // program start-up: the handler, exit and filter labels

  // ---- the statement being generated -------------------------------------
  uint32_t savedMask = 0;                  // registers a call in progress has pushed
  // Registers in use where code that jumps (short-circuit AND and OR, IN
  // of a constructor) began: the jumps may skip what follows, so their
  // values are pushed around an instruction that needs them, never moved.
  uint32_t pinnedMask = 0;
  CodeNode *methodDesignator = nullptr;    // the last method designator (instance, method) made
  bool inCallStatement = false;
  std::vector<CodeNode *> castTemporaries;      // AnsiString temporaries cast to PChar, freed after the call
  std::vector<MemOperand> constructorStrings;   // AnsiString slots of open-array constructors, freed likewise
  int32_t trueLabel = 0;   // short-circuit targets of the Boolean being generated (0: none)
  int32_t falseLabel = 0;
  int fpuDepth = 0;        // values on the coprocessor stack
};

}  // namespace tv
