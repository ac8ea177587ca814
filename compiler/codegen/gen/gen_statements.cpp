// Statements: the walk over a body's statement chains, assignments,
// conditional jumps (IF, WHILE, UNTIL), FOR loop tails, CASE dispatch by
// decision trees and jump tables, labels and GOTO, switch changes, the
// listing's source lines and the user-break poll.
#include <algorithm>
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "support/context.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

// Whether the two operands are addressed through a common 32-bit register.
bool SharesAddressRegister(const MemOperand &a, const MemOperand &b) {
  // Two operands count as sharing when either slot of one names the same full register as either
  // slot of the other. rNone matches nothing, so an operand without a base register never shares
  // through its empty slot.
  for (int x : {a.Reg, a.BaseReg})
    for (int y : {b.Reg, b.BaseReg})
      if (x != rNone && y != rNone && FullReg(x) == FullReg(y)) return true;
  return false;
}

// Tests a range, so the memory kinds must stay contiguous between okMemory and okCompMemory.
bool IsMemory(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

// The object and class routine codes are matched as a token range, so their order matters.
// tkStdProc is not included; GenStatement tests for it separately because it has its own
// generator.
bool IsCallStatement(int32_t c) {
  return c == tkFunction || c == tkString || c == tkProcedureId || c == tkFunctionId ||
         (c >= tkObjectProcedure && c <= tkClassFunction) || c == tkDestructor || c == tkInherited;
}

// Indexed by condition token minus tkLess, so the order must follow the tokens: tkLess itself
// gives entry 0, SETL. The last four entries are the unsigned forms.
const MnemonicId kSetcc[] = {mnSETL, mnSETG, mnSETLE, mnSETGE, mnSETE, mnSETNE, mnSETB, mnSETA, mnSETBE, mnSETAE};

}  // namespace

// Code comes out in the order of the block list and, within a block, of its statement chain.
// Registers are released after each block, so a later block must not count on a value an earlier
// one loaded.
void CodeGenerator::GenStatementsImpl(const RoutineTrees &trees) {
  Proc().trees = trees;
  // The body's switch statements say where its switches differ.
  sw_ = fileStart_;
  if (Proc().finalizationBody) FinalizationPrologue();
  as_.Registers().ResetRegisters();
  for (StatementBlock *b = trees.Head; b; b = b->Next) {
    if (b->Kind == kBlockHead) continue;
    // Apart from the head, which carries no code, only kinds 4 to 7 are accepted; another kind is
    // reported instead of silently dropping its statements.
    if (b->Kind < 4 || b->Kind > 7) Internal("Fatal codegen statement error:block");
    for (CodeNode *s = b->Chain; s; s = s->Next) GenStatement(s);
    as_.Registers().ReleaseAllRegs();
  }
}

// Runs before the statement emits anything, so the offset recorded for a debug line is where the
// statement's code begins. The break flag is polled here too, which lets a long body be
// interrupted between statements.
void CodeGenerator::StatementPrelude(CodeNode *node) {
  if (g_breakFlag.load(std::memory_order_relaxed)) diag_.FatalError(kErrUserBreak);
  if (node->Line && settings_.DebugInfo()) {
    // Stays set until it suppresses a repeated line.
    if (node->Nested) dbgSkipMark_ = true;
    Debug([&](debug::DebugRecorder &r) { r.NewDbgLineInfo(uint32_t(node->Line), as_.CodeOffset(), dbgSkipMark_); });
    if (as_.Streams().listingOn) as_.ListComment("Debug line:" + std::to_string(node->Line));
  }
  if (node->Comment && node->Code != tkAsm && as_.Streams().listingOn) {
    std::string text;
    // The copy ends at the first character below 32, which covers both the terminating zero and a
    // line break, and at 248 characters. A comment of several lines therefore shows only its first
    // line.
    for (const char *p = node->Comment; *p >= 32 && text.size() < 248; ++p) text += *p;
    if (!text.empty()) as_.ListLine("//" + text);
  }
}

// Calls and standard procedures are handled ahead of the switch because both need inCallStatement
// set around their code and the cast temporaries freed after it. The other codes go to one
// generator each, and an unknown code ends in StatementCodeError.
void CodeGenerator::GenStatement(CodeNode *node) {
  StatementPrelude(node);
  Proc().fpuDepth = 0;  // no statement leaves a value on the coprocessor stack
  ReleaseUnowned();
  int32_t c = node->Code;
  if (IsCallStatement(c) || c == tkStdProc) {
    Proc().inCallStatement = true;
    if (c == tkStdProc) StdProcStat(node);
    else ProcFuncStat(node);
    Proc().inCallStatement = false;
    return FreeCastTemporaries();
  }
  switch (c) {
    case tkCase: return GenCase(node);
    case tkFor: return GenFor(node);
    case tkGoto: as_.EmitJMP(mnJMP, int32_t(node->Info.label)); return;
    case tkIf: case tkUntil: case tkWhile: return GenIf(node);
    case tkLabel:
      as_.DefineLocalLabel(int32_t(node->Info.label));
      // Jumps from elsewhere arrive here with other register contents, so nothing loaded before
      // the label may be relied on after it.
      as_.Registers().ReleaseAllRegs();
      return;
    case tkAssign: return GenAssign(node);
    case tkVariantAssign: return GenVariantAssignStat(node);
    case tkSetAssign: {
      OperandRecord out;
      return GenSetAssign(node, out);
    }
    case tkBooleanAssign: return GenBooleanAssign(node);
    case tkAsm: return AsmStat(node);
    case tkTry: return GenTryEnter(node);
    case tkExcept: case tkFinally: return GenHandlerEnter(node);
    case tkTryEnd: return GenTryLeave(node);
    case tkExceptEnd: return GenHandlerEnd(node);
    case tkExceptOn: return GenExceptOn(node);
    case tkRaise: return RaiseStat(node);
    case tkReleaseLocals:
      ReleaseLocals(Proc().routine);
      ReleaseResultBuffer(Proc().routine);
      as_.Registers().ReleaseAllRegs();
      return;
    case tkSwitchMarker: return GenSwitch(node);
    case tkFail:
      if (node->Left) return GenParentFailed(node);
      as_.EmitRI(mnMOV, rEAX, 0);
      return;
    default: StatementCodeError(node);
  }
}

void CodeGenerator::StatementCodeError(CodeNode *node) {
  Internal(std::string("Fatal codegen statement error:") + TokenText(node->Code));
}

// ---- assignments ---------------------------------------------------------------------

void CodeGenerator::GenAssign(CodeNode *node) {
  // The in-place appends are tried first, and if either takes the statement nothing is left to do.
  // Otherwise the source is evaluated before the target is addressed, and Hold and Restore carry
  // it across the target's address code.
  if (AppendInPlace(node) || AppendAnsiInPlace(node)) return;
  // Has to come before the right side is generated, because the use count is what decides there
  // whether X is kept in a register.
  DropTargetUse(node->Left);
  OperandRecord source, target;
  GenExpression(node->Right, source);
  Held h;
  Hold(nullptr, source, h);
  GenLValue1(node->Left, target);
  Restore(source, h, &target);
  if (IsManagedAggregate(node->Left->Type))
    return GenManagedCopy(target, source, node->Left->Type, node->Right->Code == tkFunction);
  int32_t tk = target.ValueKind;
  // Loaded here, while the right side's type is at hand; StoreValue has only the operand and could
  // not pass the type on.
  if (tk == okFloatMemory || tk == okCompMemory || tk == okCurrencyMemory) GenLoadFloat(source, node->Right->Type);
  StoreValue(target, source);
}

// The target of X := X + 1 shares X's node with the source, but only its
// address is taken: a use that would keep the value in a register (and hold
// it while the rest of the source is made) for nothing.
void CodeGenerator::DropTargetUse(CodeNode *target) {
  // With fewer than two uses there is no other reader to account for, so the count is left alone.
  if (!settings_.UsesRegisterCache() || !target || target->Code != tkVariable || !target->Shared ||
      target->Uses < 2)
    return;
  // A value already kept in a register stays shared: its last use frees it.
  if (--target->Uses == 1 && target->Reg == rNone) target->Shared = 0;
}

// Unlike GenAssign, this addresses the target first and holds it while the boolean is computed,
// since the target's size decides how wide the boolean is made.
void CodeGenerator::GenBooleanAssign(CodeNode *node) {
  OperandRecord target, source;
  GenLValue1(node->Left, target);
  Held h;
  Hold(nullptr, target, h);
  // Sizes 1, 2 and 4 are used as they are; 3 and anything outside 1 to 4 fall back to a single
  // byte.
  int size = target.ValueSize >= 1 && target.ValueSize <= 4 && target.ValueSize != 3 ? target.ValueSize : 1;
  MaterialiseBoolean(node->Right, source, size);
  Restore(target, h, &source);
  StoreValue(target, source);
}

// Strings and floats are sorted out first, then the source's kind picks the instruction. Cases
// that break share the release of the target at the end, while those that return hand the target
// to a helper.
void CodeGenerator::StoreValue(OperandRecord &target, OperandRecord &source) {
  int32_t tk = target.ValueKind;
  bool floatSource = source.ValueKind == okFpuTop || source.ValueKind == okFloatConst ||
                     source.ValueKind == okFloatMemory || source.ValueKind == okCompMemory ||
                     source.ValueKind == okCurrencyMemory;
  if (tk == okShortStringMemory || tk == okCStringMemory || tk == okAnsiStringMemory)
    return Assign_Strings(target, source, false);
  // A float on either side is enough: an integer stored into a float target also passes through
  // the coprocessor.
  if (tk == okFloatMemory || tk == okCompMemory || tk == okCurrencyMemory || floatSource) {
    GenLoadFloat(source);
    return StoreFloat(target);
  }
  MemOperand t = target.Location;
  t.Size = target.ValueSize;
  switch (source.ValueKind) {
    case okImmediate:
      // An immediate keeps its value in Location.Reg, which is no register here. One 32-bit store
      // cannot fill eight bytes, so that size takes the method pointer path.
      if (t.Size == 8) return StoreNilMethodPointer(target, t, source.Location.Reg);
      as_.EmitMI(mnMOV, t, source.Location.Reg);
      break;
    case okCondition:
      // SETcc writes one byte only, so a wider target is zeroed first. MOV leaves the flags alone;
      // clearing with XOR or AND would destroy the condition before SETcc reads it.
      if (t.Size > 1) as_.EmitMI(mnMOV, t, 0);
      t.Size = 1;
      as_.EmitM(kSetcc[source.Location.Reg - tkLess], t);
      break;
    case okStringConst: {
      RegNo r;
      {
        // Without this, NewReg could hand out a register the target is addressed through, and
        // loading r would spoil the address. The other Protect scopes guard against the same
        // thing.
        Protect keep(as_.Registers(), target);
        r = NewReg(4);
      }
      as_.EmitRLabelOffset(r, source.Location.Reg);
      // The pointer stored is one byte past the constant's label.
      as_.EmitR(mnINC, r);
      t.Size = 4;
      as_.EmitMR(mnMOV, t, r);
      as_.Registers().FreeReg(r);
      break;
    }
    case okRegister: {
      RegNo r = RegOf(source);
      // A wider register is narrowed to its low part, so the store cannot run over the bytes
      // behind the target: EAX going into a two-byte variable is stored as AX.
      if (RegSize(r) != t.Size && (t.Size == 1 || t.Size == 2) && RegSize(r) > t.Size) r = ShrinkReg(r, t.Size);
      t.Size = RegSize(r);
      as_.EmitMR(mnMOV, t, r);
      FreeOperand(source);
      break;
    }
    case okMethodDesignator: return StoreMethodPointer(target, t);
    default: {
      if (!IsMemory(source)) Internal("Assign error 2");
      if (source.ValueKind == okCStringMemory && target.ValueSize != 1) Internal("Assign error 5");
      int size = target.ValueSize;
      if (size == 1 || size == 2 || size == 4) {
        // The source's address registers may be handed out for the value
        // only when the target is not addressed through them (A := B in a
        // method: both through Self's register).
        bool shared = SharesAddressRegister(source.Location, target.Location);
        // Freed early, the source's address register can serve as the value register too. MOV
        // EAX,[EAX] is sound, because the address is read before the register is written.
        if (!shared) FreeOperand(source);
        RegNo r;
        {
          Protect keep(as_.Registers(), target);
          r = NewReg(size);
        }
        MemOperand s = source.Location;
        s.Size = size;
        as_.EmitRM(mnMOV, r, s);
        as_.EmitMR(mnMOV, t, r);
        as_.Registers().FreeReg(r);
        if (shared) FreeOperand(source);
      } else {
        // Sizes with no matching register, such as a 3-byte or 12-byte record, are copied as a
        // block.
        EmitBlockCopy(source.Location, false, target.Location, false, uint32_t(size));
        FreeOperand(source);
      }
      break;
    }
  }
  FreeOperand(target);
}

// NIL (the only constant a method pointer takes) stored into one: the
// code part and the instance both cleared.
void CodeGenerator::StoreNilMethodPointer(OperandRecord &target, MemOperand t, int32_t code) {
  // The code part lies at offset 0 and the instance at offset 4, the same layout
  // StoreMethodPointer writes.
  t.Size = 4;
  as_.EmitMI(mnMOV, t, code);
  t.Disp += 4;
  as_.EmitMI(mnMOV, t, 0);
  FreeOperand(target);
}

// A method designator stored into a method-pointer variable: the code
// address and the instance.
void CodeGenerator::StoreMethodPointer(OperandRecord &target, MemOperand t) {
  // The operand carries no node, so the designator is taken from the routine's state. It must
  // still be the one this source produced when the store is reached.
  CodeNode *designator = Proc().methodDesignator;
  if (!designator || !designator->Right || !designator->Right->Info.ident) Internal("Assign error 1");
  OperandRecord inst;
  GenExpression(designator->Left, inst);
  if (IsMemory(inst)) LoadToRegister(inst);
  if (inst.ValueKind != okRegister || inst.ValueSize != 4) Internal("Assign error 1");
  t.Size = 4;
  MemOperand hi = t;
  hi.Disp += 4;
  RegNo r;
  {
    // The instance register is still owned at this point, so r cannot be the same one.
    Protect keep(as_.Registers(), target);
    r = NewReg(4);
  }
  target.Location = t;
  {
    // The first store must leave the target's address registers taken.
    Protect keep(as_.Registers(), target);
    as_.EmitMR(mnMOV, hi, RegOf(inst));
    as_.Registers().FreeReg(inst.Location.Reg);
    as_.EmitRNamedLabel(r, RoutineLabel(designator->Right->Info.ident));
  }
  as_.EmitMR(mnMOV, t, r);
  as_.Registers().FreeReg(r);
  FreeOperand(target);
}

// 174: a method designator stored into an 8-byte temporary, the method
// pointer an argument or a property setter receives.
void CodeGenerator::GenTempObjProcAssign(CodeNode *node, OperandRecord &out) {
  // The temporary is addressed twice because StoreMethodPointer frees the first operand's
  // registers; the second addressing gives the caller a fresh operand, marked as an 8-byte method
  // pointer.
  OperandRecord designator;
  GenExpression(node->Right, designator);
  if (designator.ValueKind != okMethodDesignator) Internal("GenTempObjProcAssign error 1");
  OperandRecord temp;
  GenLValue1(node->Left, temp);
  if (!IsMemory(temp)) Internal("GenTempObjProcAssign error 2");
  StoreMethodPointer(temp, temp.Location);
  GenLValue1(node->Left, out);
  out.ValueKind = okMethodPointerMemory;
  out.ValueSize = 8;
}

// ---- IF, WHILE, UNTIL ------------------------------------------------------------------

void CodeGenerator::GenIf(CodeNode *node) {
  // WHILE jumps to its label when the condition holds, IF and UNTIL when it fails. That one
  // difference sets the roles of the labels here and the jumps in ConditionalJump.
  bool isWhile = node->Code == tkWhile;
  int32_t target = node->Code == tkIf ? int32_t(reinterpret_cast<const IfLabels *>(node->Info.raw)->ElseLabel)
                                      : int32_t(node->Info.label);
  int32_t q = 0;
  int32_t savedT = Proc().trueLabel, savedF = Proc().falseLabel;
  // Under short-circuit evaluation, parts of a compound condition may jump out early. One exit is
  // the statement's target and the other is q, defined right behind the final jump, so it means
  // falling through. A leaf or a single comparison has no early exits and needs no q.
  if (!sw_.completeBool && !IsLeafOrCompare(node->Left)) {
    q = NewLabel();
    Proc().trueLabel = isWhile ? target : q;
    Proc().falseLabel = isWhile ? q : target;
  }
  OperandRecord cond;
  GenExpression(node->Left, cond);
  // Put back before the final jump, so an enclosing condition finds its own labels again.
  Proc().trueLabel = savedT;
  Proc().falseLabel = savedF;
  ConditionalJump(node->Code, cond, target);
  if (q) as_.DefineLocalLabelFree(q);
}

void CodeGenerator::ConditionalJump(int32_t code, OperandRecord &cond, int32_t target) {
  bool isWhile = code == tkWhile;
  switch (cond.ValueKind) {
    case okImmediate:
      // A constant condition becomes a plain jump or no code at all: WHILE with a nonzero constant
      // always jumps, IF with one falls into its body.
      if ((isWhile && cond.Location.Reg != 0) || (!isWhile && cond.Location.Reg == 0)) as_.EmitJMP(mnJMP, target);
      return;
    case okCondition:
      // The flags are already set, so no compare is needed and there is no register to free.
      as_.EmitJMP(isWhile ? JumpIfTrue(cond.Location.Reg) : JumpIfFalse(cond.Location.Reg), target);
      return;
    case okRegister: as_.EmitRI(mnCMP, RegOf(cond), 0); break;
    default: {
      if (!IsMemory(cond)) Internal("Codegen error in IF");
      MemOperand m = cond.Location;
      m.Size = cond.ValueSize;
      as_.EmitMI(mnCMP, m, 0);
      break;
    }
  }
  FreeOperand(cond);
  as_.EmitJMP(isWhile ? mnJNE : mnJE, target);
}

// ---- FOR: the step and the test after the body -----------------------------------------

void CodeGenerator::GenFor(CodeNode *node) {
  // The loop's tail is laid out as step, TestLabel, compare, jump back to the body. Entering at
  // TestLabel checks the counter without stepping it.
  const ForInfo *info = reinterpret_cast<const ForInfo *>(node->Info.raw);
  OperandRecord v;
  GenLValue1(node->Left, v);
  Held h;
  Hold(nullptr, v, h);
  int32_t out = NewLabel();
  MemOperand vm = v.Location;
  vm.Size = v.ValueSize;
  // A step that wraps must leave the loop, or the test would accept the wrapped value. INC and DEC
  // set the overflow flag but leave carry untouched, so unsigned counters use ADD and SUB instead:
  // a byte counter at 255 becomes 0 with carry set, and JB exits.
  if (info->Signed) {
    as_.EmitM(info->Ascending ? mnINC : mnDEC, vm);
    as_.EmitJMP(mnJO, out);
  } else {
    as_.EmitMI(info->Ascending ? mnADD : mnSUB, vm, 1);
    as_.EmitJMP(mnJB, out);
  }
  Restore(v, h);
  // Released before TestLabel because a jump to that label skips the step; the counter is
  // addressed afresh for the compare.
  FreeOperand(v);
  as_.DefineLocalLabelFree(int32_t(info->TestLabel));
  OperandRecord limit;
  GenExpression(node->Right, limit);
  Held hl;
  Hold(nullptr, limit, hl);
  GenLValue1(node->Left, v);
  Restore(limit, hl, &v);
  vm = v.Location;
  vm.Size = v.ValueSize;
  if (limit.ValueKind == okRegister) as_.EmitMR(mnCMP, vm, RegOf(limit));
  else if (limit.ValueKind == okImmediate) as_.EmitMI(mnCMP, vm, limit.Location.Reg);
  else if (IsMemory(limit)) {
    Protect keep(as_.Registers(), v);
    // CMP cannot take two memory operands, so the limit is loaded while the counter's address
    // registers stay protected.
    LoadToRegister(limit);
    as_.EmitMR(mnCMP, vm, RegOf(limit));
  } else Internal("Codegen FOR error");
  FreeOperand(limit);
  FreeOperand(v);
  // The loop goes on while the counter has not passed the limit, so a counter equal to it still
  // runs the body. Signedness matters: as a signed byte, a limit of 200 would compare as -56.
  MnemonicId jump = info->Ascending ? (info->Signed ? mnJLE : mnJBE) : (info->Signed ? mnJGE : mnJAE);
  as_.EmitJMP(jump, int32_t(info->BodyLabel));
  as_.DefineLocalLabelFree(out);
}

// ---- switch changes ---------------------------------------------------------------------

void CodeGenerator::GenSwitch(CodeNode *node) {
  // The marker packs the letter times 256 plus the state: 'R' is 82, so 20993 turns range checks
  // on and 20992 turns them off. The change holds for the statements generated after this one.
  uint32_t marker = uint32_t(node->Info.value);
  char letter = char(marker / 256);
  bool on = (marker % 256) != 0;
  switch (letter) {
    case 'B': sw_.completeBool = on; break;
    case 'I': sw_.io = on; break;  // decided per I/O call, see IoCheckBefore
    case 'Q': sw_.overflow = on; break;
    case 'R': sw_.range = on; break;
    // Letters without an effect on statement code are passed over.
    default: break;
  }
}

}  // namespace tv
