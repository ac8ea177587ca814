// AnsiString joins, comparisons and the private copy before a character
// store.  Every operation is one kept run-time call on the addresses of
// the string variables; a ShortString or CString meeting an AnsiString in
// a comparison becomes a temporary AnsiString in a stack slot, which the
// compare routine consumes.
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "frontend/sema/scopes.h"
#include "frontend/sema/types.h"

namespace tv {

// S := S + T reaches here with the left part already in a temporary: the
// front end stores every right part of another form in a temporary
// AnsiString too, so both arguments are AnsiString variables.
void CodeGenerator::GenAnsiAdd(CodeNode *node, OperandRecord &dest, OperandRecord &out) {
  OperandRecord part;
  Held h;
  Hold(node->Right, dest, h);
  GenExpression(node->Right, part);
  if (part.ValueKind == okCondition) ConditionToRegister(part);
  Restore(dest, h, &part);
  if (part.ValueKind != okAnsiStringMemory) Internal("GenStrAdd error");
  PushAddressKeep(dest.Location);
  PushAddress(part.Location);
  as_.EmitCallLabelKeep("SYSTEM.!ANSIADD");
  out = dest;
}

namespace {

// What a part converted to AnsiString for the join holds, when the
// run-time can append it as it is.
const CodeNode *DirectPartSource(const CodeNode *part) {
  if (!part || part->Code != tkTempStringAssign || !part->Right) return nullptr;
  const CodeNode *src = part->Right;
  if (src->Code == tkStringText) return src;
  int32_t k = src->Type ? src->Type->Kind : -1;
  return k == tyShortString || k == tyChar || k == tyCString ? src : nullptr;
}

}  // namespace

bool CallsRoutine(const CodeNode *n, int depth) {
  if (!n || depth > 64) return n != nullptr;
  int32_t c = n->Code;
  if (c == tkFunction || c == tkProcedureId || c == tkFunctionId || c == tkStdProc || c == tkConstructor ||
      c == tkDestructor || c == tkInherited || (c >= tkObjectProcedure && c <= tkClassFunction))
    return true;
  if (c == tkStringText || c == tkConstant) return false;
  return CallsRoutine(n->Left, depth + 1) || CallsRoutine(n->Right, depth + 1);
}

// S := S + X1 + ... + Xn for an AnsiString variable S appends each part to
// S through the run-time, which grows S's block where it lies when S is
// its only owner: no temporary copy of S, no copy of the sum back.  One
// part may be any expression that calls no routine (it is made before S
// changes); with several, each is a leaf that cannot be S or share its
// storage, since the earlier parts have changed S when it is read.
bool CodeGenerator::AppendAnsiInPlace(CodeNode *node) {
  CodeNode *target = node->Left, *sum = node->Right;
  if (!target || !sum || target->Code != tkAnsiStringVariable || sum->Code != tkStringAdd) return false;
  const IdentRecord *v = target->Info.ident;
  if (!v || IsAbsoluteVar(v) || !target->Type || target->Type->Kind != tyAnsiString) return false;
  std::vector<CodeNode *> parts;
  if (!SelfJoinParts(sum, v, tkAnsiStringVariable, parts)) return false;
  for (const CodeNode *p : parts) {
    if (CallsRoutine(p)) return false;
    if (parts.size() == 1) continue;
    const CodeNode *direct = DirectPartSource(p);
    const CodeNode *leaf = direct ? direct : p;
    if (!IsJoinLeaf(leaf)) return false;
    if (!IsVariableCode(leaf->Code)) continue;
    const IdentRecord *w = leaf->Info.ident;
    if (w == v || IsAbsoluteVar(w) || MayShareStorage(w) || MayShareStorage(v)) return false;
  }
  for (CodeNode *p : parts) AppendAnsiPart(target, p);
  as_.Registers().ReleaseAllRegs();
  return true;
}

// One !ANSIAPPEND... call: a ShortString, PChar or Char part as it is,
// any other as an AnsiString (a temporary one is consumed).
void CodeGenerator::AppendAnsiPart(CodeNode *target, CodeNode *part) {
  const CodeNode *direct = DirectPartSource(part);
  OperandRecord dest, x;
  GenLValue1(target, dest);
  Held h;
  CodeNode *source = direct ? const_cast<CodeNode *>(direct) : part;
  Hold(source, dest, h);
  GenExpression(source, x);
  if (x.ValueKind == okCondition) ConditionToRegister(x);
  bool isChar = IsCharOperand(x);
  if (isChar && x.ValueKind != okImmediate) {
    if (x.ValueKind == okRegister && RegSize(x.Location.Reg) == 4) x.Location.Reg = ShrinkReg(x.Location.Reg, 1);
    Widen(x, 4, false);
  }
  Restore(dest, h, &x);
  PushAddressKeep(dest.Location);
  const char *routine = "SYSTEM.!ANSIAPPEND";
  if (isChar) {
    if (x.ValueKind == okImmediate) as_.EmitI(mnPUSH, x.Location.Reg & 0xFF, 4);
    else as_.EmitR(mnPUSH, RegOf(x));
    routine = "SYSTEM.!ANSIAPPENDCHAR";
  } else if (x.ValueKind == okStringConst || x.ValueKind == okShortStringMemory) {
    PushString(x);
    routine = "SYSTEM.!ANSIAPPENDSTR";
  } else if (x.ValueKind == okCStringMemory) {
    PushAddress(x.Location);
    routine = "SYSTEM.!ANSIAPPENDPCHAR";
  } else if (x.ValueKind == okAnsiStringMemory) {
    PushAddress(x.Location);
  } else {
    Internal("GenStrAdd error");
  }
  as_.EmitCallLabelKeep(routine);
  FreeOperand(x);
  FreeOperand(dest);
  as_.Registers().ReleaseAllRegs();
}

// A ShortString (constant or memory) or CString operand as a temporary
// AnsiString in the 4-byte slot whose address is in `slot`.
void CodeGenerator::PushAnsiTemporary(OperandRecord &op, int32_t kind, RegNo slot) {
  bool cstring = kind == tyCString;
  if (cstring) PushPCharString(op);
  else PushString(op);
  as_.EmitR(mnPUSH, slot);
  as_.EmitCallLabelKeep(cstring ? "SYSTEM.!CSTRING2ANSI0" : "SYSTEM.!NEWANSISTR0");
}

void CodeGenerator::GenAnsiCompare(OperandRecord &left, OperandRecord &right, int32_t lk, int32_t rk) {
  bool leftAnsi = lk == tyAnsiString, rightAnsi = rk == tyAnsiString;
  bool otherLeft = lk == tyShortString || lk == tyCString;
  bool otherRight = rk == tyShortString || rk == tyCString;
  if (leftAnsi && rightAnsi) {
    PushAddress(left.Location);
    PushAddress(right.Location);
    as_.EmitCallLabelKeep("SYSTEM.!ANSICMP");
    return;
  }
  if (!leftAnsi && !otherLeft) Internal("GenStrCompare error 1");
  if (leftAnsi && !otherRight) Internal("GenStrCompare error 4");
  if (!leftAnsi && !rightAnsi) Internal(lk == tyCString ? "GenStrCompare Error 3" : "GenStrCompare Error 2");
  as_.EmitRI(mnSUB, rESP, 4);
  RegNo c = NewReg(4);
  if (leftAnsi) {
    PushAddress(left.Location);
    as_.EmitRR(mnMOV, c, rESP);
    as_.EmitRI(mnADD, c, 4);
    PushAnsiTemporary(right, rk, c);
    as_.EmitR(mnPUSH, c);
  } else {
    as_.EmitRR(mnMOV, c, rESP);
    PushAnsiTemporary(left, lk, c);
    as_.EmitR(mnPUSH, c);
    PushAddress(right.Location);
  }
  as_.EmitCallLabelKeep("SYSTEM.!ANSICMP");
  as_.EmitR(mnPOP, c);
  as_.Registers().FreeReg(c);
}

// S[i] as a store target: S first gets a block of its own.
void CodeGenerator::GenAnsiCopyClear(CodeNode *node, OperandRecord &out) {
  GenLValue1(node->Left, out);
  if (out.ValueKind != okAnsiStringMemory) Internal("GenStrAdd error");
  PushAddressKeep(out.Location);
  as_.EmitCallLabelKeep("SYSTEM.!ANSICOPY_CLEAR");
}

// The variable holding the AnsiString a join, a temporary assignment or a
// function call leaves behind, or nil for any other node.  A shared node
// is read again later: it is left alone.
CodeNode *CodeGenerator::AnsiTemporaryVar(const CodeNode *node) {
  if (!node || node->Shared || !node->Type || node->Type->Kind != tyAnsiString) return nullptr;
  if (node->Code == tkFunction) return node->Left;
  // A join's left child is the temporary it appends to, itself filled by
  // a temporary assignment.
  const CodeNode *n = node;
  while (n && (n->Code == tkStringAdd || n->Code == tkTempStringAssign)) n = n->Left;
  return n != node ? const_cast<CodeNode *>(n) : nullptr;
}

void CodeGenerator::FreeAnsiTemporary(CodeNode *temp) {
  OperandRecord t;
  GenLValue1(temp, t);
  PushAddress(t.Location);
  as_.EmitCallLabelKeep("SYSTEM.!FREEANSI");
}

// F()[i]: the character is taken into a register, then the string goes.
void CodeGenerator::GenTemporaryIndex(CodeNode *node, CodeNode *temp, OperandRecord &out) {
  GenLBrac(node, out);
  LoadToRegister(out);
  FreeAnsiTemporary(temp);
}

// PChar(A + B) as an argument of a call statement lives until the call
// returns; elsewhere the pointer may be kept, and the string with it.
void CodeGenerator::NoteCastTemporary(const CodeNode *cast) {
  if (!Proc().inCallStatement || !cast->Type || cast->Type->Kind == tyAnsiString) return;
  if (CodeNode *temp = AnsiTemporaryVar(cast->Left)) Proc().castTemporaries.push_back(temp);
}

// The slot the front end gave a cast of a temporary that may be kept
// (not an argument of a call statement, which frees it after the call).
CodeNode *CodeGenerator::KeptCastSlot(const CodeNode *cast) {
  if (Proc().inCallStatement || !cast->Right || !cast->Type || cast->Type->Kind == tyAnsiString) return nullptr;
  if (!IsVariableCode(cast->Right->Code) || !AnsiTemporaryVar(cast->Left)) return nullptr;
  return cast->Right;
}

// The temporary `value` moves into the kept slot, whose previous string
// goes; the cast reads the slot.
void CodeGenerator::KeepCastString(CodeNode *slot, OperandRecord &value) {
  if (value.ValueKind != okAnsiStringMemory) return;
  OperandRecord kept;
  GenLValue1(slot, kept);
  Assign_Strings(kept, value, false);
  GenLValue1(slot, value);
}

void CodeGenerator::FreeCastTemporaries() {
  std::vector<CodeNode *> temps;
  temps.swap(Proc().castTemporaries);
  for (CodeNode *t : temps) FreeAnsiTemporary(t);
  std::vector<MemOperand> slots;
  slots.swap(Proc().constructorStrings);
  for (const MemOperand &slot : slots) {
    as_.EmitRM(mnLEA, rESI, slot);
    as_.EmitCallLabel("SYSTEM.!FREEANSISTR");
  }
  if (!temps.empty() || !slots.empty()) as_.Registers().ReleaseAllRegs();
}

// Records, arrays and objects holding AnsiStrings or Variants.
bool CodeGenerator::IsManagedAggregate(const TypeRecord *t) {
  return t && t->Managed && (t->Kind == tyRecord || t->Kind == tyArray || t->Kind == tyObject);
}

// Such a value assigned as a whole: a byte copy would leave two owners of
// each string with one count, so the run-time copies with the counts.
void CodeGenerator::GenManagedCopy(OperandRecord &target, OperandRecord &source, const TypeRecord *t,
                                   bool fromResult) {
  if (source.ValueKind < okMemory || source.ValueKind > okCompMemory) Internal("Assign error 2");
  PushAddressKeep(source.Location);
  PushAddress(target.Location);
  as_.EmitI(mnPUSH, t->Size, 4);
  as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(t));
  as_.EmitCallLabelKeep("SYSTEM.!COPYVARIANTANSITYPE");
  if (!fromResult) return FreeOperand(source);
  // A function result's buffer is a temporary: its references go.
  PushAddress(source.Location);
  as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(t));
  as_.EmitCallLabelKeep("SYSTEM.!FREEVARIANTANSITYPE");
}

}  // namespace tv
