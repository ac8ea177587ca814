// Helpers the generator files share, defined beside their main users.
#pragma once

#include <cstdint>
#include <vector>

#include "codegen/emit/reg_alloc.h"
#include "frontend/sema/ident_record.h"
#include "frontend/sema/types.h"
#include "x86/mnemonics.h"

namespace tv {

// gen_operands.cpp
bool IsVariableCode(int32_t code);  // a variable node of any kind (47, 128, 138 ...)
// The operand kind of a value of type t in memory (procTypes: method
// pointers as okMethodPointerMemory).
int32_t MemKindOfType(const TypeRecord *t, bool procTypes);
// The frame offset of a variable: its slot, or its copy for a value
// parameter copied in the prologue.
int32_t FrameOffsetOf(const IdentRecord *v);
// The jump taken when comparison `code` (tkLess .. tkGreaterEqualUnsigned)
// holds, and when it does not.
MnemonicId JumpIfTrue(int32_t code);
MnemonicId JumpIfFalse(int32_t code);

// gen_shortstrings.cpp
// A variable whose storage another name may share (ABSOLUTE, VAR or
// CONST parameters, untyped).
bool MayShareStorage(const IdentRecord *v);
struct CodeNode;
struct OperandRecord;
// A node without operands: a string text, a constant or a named variable.
bool IsJoinLeaf(const CodeNode *n);
// A Char operand as an expression gives it: immediate, register or a byte.
bool IsCharOperand(const OperandRecord &op);
// The parts X1 .. Xn of `sum` when it is S + X1 + ... + Xn for the
// variable v read by a node of code `variableCode` (the front end has put
// S into a temporary first); false for any other form.
bool SelfJoinParts(CodeNode *sum, const IdentRecord *v, int32_t variableCode, std::vector<CodeNode *> &parts);

// gen_ansistrings.cpp
// Whether generating n may call a routine other than a standard function
// (which changes no variable).
struct CodeNode;
bool CallsRoutine(const CodeNode *n, int depth = 0);

// gen_index_offsets.cpp
// The offset without its constant addend (added to `constant`), when that
// may be folded into a displacement.
struct CodeNode;
CodeNode *SplitConstantOffset(CodeNode *offset, int32_t &constant);
// The offset without its multiplication by 2, 4 or 8 (that factor in
// `scale`, else 1).
CodeNode *SplitScale(CodeNode *offset, int &scale);

// gen_startup.cpp
// Whether a main-body variable lies among the statement slots rather
// than the temporaries.
bool InMainSlots(const IdentRecord *v);

// gen_integer.cpp
// Whether a view of the 32-bit register `full` is taken.
bool EaxFamilyBusy(const RegisterFile &regs, int full);

}  // namespace tv
