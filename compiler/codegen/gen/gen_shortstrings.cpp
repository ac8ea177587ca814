// String concatenation, comparison and the front end's string
// temporaries.  Every operation is one run-time call; the routines keep
// every register and answer comparisons in the flags, so the result of a
// comparison is a condition with the relation's own code.
#include <algorithm>
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "frontend/sema/scopes.h"
#include "frontend/sema/types.h"

namespace tv {

namespace {

int32_t KindOfType(const CodeNode *typeNode) {
  return typeNode && typeNode->Type ? typeNode->Type->Kind : -1;
}

// The Char of a part of a join: a Char constant, or a Char variable the
// front end put into a string temporary (any Char expression when `any`).
const CodeNode *CharOfPart(const CodeNode *part, bool any = false) {
  const CodeNode *c = part && part->Code == tkTempStringAssign ? part->Right : part;
  return c && (any || IsJoinLeaf(c)) && c->Type && c->Type->Kind == tyChar ? c : nullptr;
}

}  // namespace

bool MayShareStorage(const IdentRecord *v) {
  return IsAbsoluteVar(v) || v->ProcFlags == pmVar || v->ProcFlags == pmConst || !v->Type ||
         v->Type->Kind == tyInternal;
}

bool IsJoinLeaf(const CodeNode *n) {
  return n && !n->Left && !n->Right &&
         (n->Code == tkStringText || n->Code == tkConstant || (IsVariableCode(n->Code) && n->Info.ident));
}

bool IsCharOperand(const OperandRecord &op) {
  return op.ValueKind == okImmediate || op.ValueKind == okRegister ||
         (op.ValueKind == okMemory && op.ValueSize == 1);
}

bool SelfJoinParts(CodeNode *sum, const IdentRecord *v, int32_t variableCode, std::vector<CodeNode *> &parts) {
  parts.clear();
  CodeNode *n = sum;
  for (; n && n->Code == tkStringAdd; n = n->Left) parts.push_back(n->Right);
  if (!n || n->Code != tkTempStringAssign || !n->Right || n->Right->Code != variableCode ||
      n->Right->Info.ident != v)
    return false;
  std::reverse(parts.begin(), parts.end());
  return true;
}

// S := S + X1 + ... + Xn for a ShortString variable S appends each part to
// S itself, instead of copying S into a temporary, joining there and
// copying the sum back: a Char inline, anything else with one !STRADD
// (which cuts at 255, so only into a String of 255).  Parts are leaves (a
// temporary made of a leaf counts as one) and call nothing; with several
// parts none may read S, which the earlier parts have changed.  A single
// Char part may be any expression that calls no routine: its value is in
// a register before S changes.  Answers false, generating nothing, for any
// other form.
bool CodeGenerator::AppendInPlace(CodeNode *node) {
  CodeNode *target = node->Left, *sum = node->Right;
  if (!target || !sum || target->Code != tkStringVariable || sum->Code != tkStringAdd) return false;
  const IdentRecord *v = target->Info.ident;
  if (!v || IsAbsoluteVar(v) || !target->Type || target->Type->Kind != tyShortString) return false;
  std::vector<CodeNode *> parts;
  if (!SelfJoinParts(sum, v, tkStringVariable, parts)) return false;
  bool full = target->Type->Size == 256;
  bool single = parts.size() == 1;
  if (single && !CallsRoutine(parts[0])) {
    if (const CodeNode *c = CharOfPart(parts[0], true)) {
      AppendChar(target, const_cast<CodeNode *>(c));
      return true;
    }
  }
  for (const CodeNode *p : parts) {
    const CodeNode *c = CharOfPart(p);
    const CodeNode *leaf = c ? c : (p && p->Code == tkTempStringAssign ? p->Right : p);
    if (!IsJoinLeaf(leaf) || (!c && !full)) return false;
    // Only ShortString texts are appended by !STRADD; an AnsiString part
    // takes the general path, which converts it.
    if (!c && leaf->Type && leaf->Type->Kind != tyShortString) return false;
    // An ABSOLUTE part may lie inside S; any part that may share S's
    // storage would be read after the first parts changed it.
    bool variable = IsVariableCode(leaf->Code);
    if (variable && IsAbsoluteVar(leaf->Info.ident)) return false;
    if (parts.size() > 1 && variable && (leaf->Info.ident == v || MayShareStorage(leaf->Info.ident))) return false;
  }
  for (CodeNode *p : parts) {
    if (const CodeNode *c = CharOfPart(p)) {
      AppendChar(target, const_cast<CodeNode *>(c));
      continue;
    }
    CodeNode join = *sum;
    join.Code = tkStringAdd;
    join.Left = target;
    join.Right = p;
    join.Shared = 0;
    OperandRecord out;
    GenStrAdd(&join, out);
    FreeOperand(out);
  }
  as_.Registers().ReleaseAllRegs();
  return true;
}

// One character appended to a ShortString when it has room.
void CodeGenerator::AppendChar(CodeNode *target, CodeNode *charNode) {
  OperandRecord c, t;
  GenExpression(charNode, c);
  if (c.ValueKind == okCondition || (c.ValueKind >= okMemory && c.ValueKind <= okCompMemory)) LoadToRegister(c);
  if (c.ValueKind != okImmediate && c.ValueKind != okRegister) Internal("Assign_Strings Error 3");
  Protect keepChar(as_.Registers(), c);
  GenLValue1(target, t);
  Protect keepTarget(as_.Registers(), t);
  MemOperand length = t.Location;
  length.Size = 1;
  int32_t noRoom = NewLabel();
  as_.EmitMI(mnCMP, length, t.ValueSize - 1);
  as_.EmitJMP(mnJAE, noRoom);
  as_.EmitM(mnINC, length);
  RegNo r = NewReg(4);
  as_.EmitRM(mnMOVZX, r, length);
  MemOperand at = t.Location;
  at.Size = 1;
  if (at.Reg == rNone) {
    at.Reg = r;
  } else if (at.Scale == 0 && at.BaseReg == rNone) {
    at.BaseReg = at.Reg;
    at.Reg = r;
    at.Scale = 1;
  } else {
    RegNo b = NewReg(4);
    MemOperand whole = at;
    whole.Size = 4;
    as_.EmitRM(mnLEA, b, whole);
    at = MemOperand{nullptr, 1, r, 0, 1, b};
  }
  if (c.ValueKind == okImmediate) {
    as_.EmitMI(mnMOV, at, c.Location.Reg & 0xFF);
  } else {
    RegNo byte = RegSize(c.Location.Reg) == 1 ? RegOf(c) : ShrinkReg(c.Location.Reg, 1);
    as_.EmitMR(mnMOV, at, byte);
  }
  as_.DefineLocalLabel(noRoom);
  as_.Registers().ReleaseAllRegs();
}

void CodeGenerator::PushString(OperandRecord &op) {
  if (op.ValueKind == okStringConst) as_.EmitILabelOffset(mnPUSH, op.Location.Reg);
  else if (op.ValueKind == okShortStringMemory) PushAddress(op.Location);
  else Internal("PushString error");
}

// The address of the first character: a constant's text follows its
// length byte.
void CodeGenerator::PushPCharString(OperandRecord &op) {
  if (op.ValueKind == okStringConst) {
    as_.EmitILabelOffset(mnPUSH, op.Location.Reg);
    RegNo r = NewReg(4);
    as_.EmitR(mnPOP, r);
    as_.EmitR(mnINC, r);
    as_.EmitR(mnPUSH, r);
    as_.Registers().FreeReg(r);
  } else if (op.ValueKind == okCStringMemory) {
    PushAddress(op.Location);
  } else {
    Internal("PushString error");
  }
}

void CodeGenerator::GenTempStringAssign(CodeNode *node, OperandRecord &out) {
  OperandRecord temp, source;
  GenLValue1(node->Left, temp);
  Held h;
  Hold(node->Right, temp, h);
  GenExpression(node->Right, source);
  if (source.ValueKind == okCondition) ConditionToRegister(source);
  Restore(temp, h, &source);
  Assign_Strings(temp, source, true);
  // The copy released the registers of the temporary's address; the
  // result addresses it afresh.
  GenLValue1(node->Left, out);
}

// The part to append is generated before the destination's address is
// pushed: a Char part needs a stack slot, which must lie below both
// arguments.
void CodeGenerator::GenStrAdd(CodeNode *node, OperandRecord &out) {
  OperandRecord dest, part;
  GenLValue1(node->Left, dest);
  int32_t kind = dest.ValueKind;
  if (kind == okAnsiStringMemory) return GenAnsiAdd(node, dest, out);
  if (kind != okShortStringMemory && kind != okCStringMemory) Internal("GenStrAdd error");
  Held h;
  Hold(node->Right, dest, h);
  GenExpression(node->Right, part);
  if (part.ValueKind == okCondition) ConditionToRegister(part);
  Restore(dest, h, &part);
  bool isChar = IsCharOperand(part);
  if (isChar) as_.Registers().FreeReg(BuildCharSlot(part));
  PushAddressKeep(dest.Location);
  if (isChar) {
    // The slot lies just above the destination's address.
    RegNo r = NewReg(4);
    as_.EmitRM(mnLEA, r, MemOperand{nullptr, 4, rESP, kind == okCStringMemory ? 5 : 4});
    as_.EmitR(mnPUSH, r);
    as_.Registers().FreeReg(r);
  } else if (part.ValueKind == okStringConst) {
    if (kind == okCStringMemory) PushPCharString(part);
    else PushString(part);
  } else if (part.ValueKind == okShortStringMemory || part.ValueKind == okCStringMemory) {
    PushAddress(part.Location);
  } else {
    Internal("GenStrAdd error");
  }
  // A CString sum's temporary holds at least 256 bytes; the join is cut
  // to what it holds.
  if (kind == okCStringMemory) as_.EmitI(mnPUSH, dest.ValueSize < 256 ? 255 : dest.ValueSize - 1, 4);
  as_.EmitCallLabelKeep(kind == okShortStringMemory ? "SYSTEM.!STRADD" : "SYSTEM.!PCHARADD");
  if (isChar) as_.EmitRI(mnADD, rESP, 4);
  out = dest;
}

// CONCAT(s1, ..., sn) into the ShortString temporary at the head of the
// list (the arguments follow it, last first).  The temporary's address
// stays on the stack and is duplicated for every argument but the last;
// a Char first argument is stored into the empty temporary directly.
void CodeGenerator::GenConcat(CodeNode *args, OperandRecord &out) {
  std::vector<CodeNode *> items;
  for (CodeNode *p = args->Right; p; p = p->Right) items.push_back(p->Left);
  OperandRecord temp;
  GenLValue1(args->Left, temp);
  size_t n = items.size();
  bool charFirst = n && items.back()->Type && items.back()->Type->Kind == tyChar;
  if (charFirst) --n;
  ConcatStart(temp, charFirst ? items.back() : nullptr);
  PushAddress(temp.Location);
  RegisterFile &regs = as_.Registers();
  for (size_t i = n; i-- > 0;) {
    if (i > 0) {
      RegNo r = NewReg(4);
      as_.EmitR(mnPOP, r);
      as_.EmitR(mnPUSH, r);
      as_.EmitR(mnPUSH, r);
      regs.FreeReg(r);
    }
    OperandRecord part;
    GenExpression(items[i], part);
    PushString(part);
    as_.EmitCallLabel("SYSTEM.!STRADD");
    regs.ReleaseAllRegs();
  }
  if (n == 0) as_.EmitRI(mnADD, rESP, 4);
  GenLValue1(args->Left, out);
}

// The temporary's length byte cleared, or a Char first argument stored as
// its one character.
void CodeGenerator::ConcatStart(OperandRecord &temp, CodeNode *charItem) {
  MemOperand length = temp.Location;
  length.Size = 1;
  if (!charItem) {
    as_.EmitMI(mnMOV, length, 0);
    return;
  }
  Held h;
  Hold(charItem, temp, h);
  OperandRecord c;
  GenExpression(charItem, c);
  LoadToRegister(c);
  Restore(temp, h, &c);
  MemOperand ch = temp.Location;
  ch.Size = 1;
  ch.Disp += 1;
  as_.EmitMR(mnMOV, ch, RegOf(c));
  FreeOperand(c);
  length = temp.Location;
  length.Size = 1;
  as_.EmitMI(mnMOV, length, 1);
}

// The address of a ShortString operand's first character.
void CodeGenerator::PushFirstChar(OperandRecord &op) {
  if (op.ValueKind == okShortStringMemory) {
    MemOperand m = op.Location;
    m.Disp += 1;
    PushAddress(m);
  } else {
    PushPCharString(op);
  }
}

void CodeGenerator::CompareFixed(OperandRecord &left, OperandRecord &right, int32_t lk, int32_t rk,
                                 uint32_t size) {
  if (lk == tyShortString) PushFirstChar(left);
  else PushAddress(left.Location);
  if (rk == tyShortString) PushFirstChar(right);
  else PushAddress(right.Location);
  as_.EmitI(mnPUSH, int32_t(size), 4);
  as_.EmitCallLabelKeep("SYSTEM.!COMPAREMEM");
}

void CodeGenerator::GenStrCompare(CodeNode *node, OperandRecord &out) {
  CodeNode *cmp = node->Left;
  OperandRecord left, right;
  GenOperands(cmp, left, right);
  const TypeRecord *lt = node->Right->Left->Type, *rt = node->Right->Right->Type;
  int32_t lk = KindOfType(node->Right->Left), rk = KindOfType(node->Right->Right);
  bool leftMem = left.ValueKind == okShortStringMemory || left.ValueKind == okCStringMemory;
  if (IsEmptyString(right) && leftMem && lk != tyAnsiString) {
    MemOperand m = left.Location;
    m.Size = 1;
    as_.EmitMI(mnCMP, m, 0);
    FreeOperand(left);
  } else if (lk == tyAnsiString || rk == tyAnsiString) {
    GenAnsiCompare(left, right, lk, rk);
  } else if (lk == tyArray) {
    if (rk == tyShortString) CompareFixed(left, right, lk, rk, lt->Size);
    else if (rk == tyArray && rt->Size == lt->Size) CompareFixed(left, right, lk, rk, lt->Size);
    else Internal("GenStrCompare Error 4");
  } else if (lk == tyShortString) {
    if (rk == tyArray) {
      CompareFixed(left, right, lk, rk, rt->Size);
    } else if (rk == tyShortString) {
      PushString(left);
      PushString(right);
      bool eq = cmp->Code == tkEqual || cmp->Code == tkNotEqual;
      as_.EmitCallLabelKeep(eq ? "SYSTEM.!STRINGEQ" : "SYSTEM.!STRINGCMP");
    } else if (rk == tyCString) {
      PushString(left);
      PushPCharString(right);
      as_.EmitCallLabelKeep("SYSTEM.!STRPCHARCMP");
    } else {
      Internal("GenStrCompare Error 2");
    }
  } else if (lk == tyCString) {
    if (rk != tyShortString && rk != tyCString) Internal("GenStrCompare Error 3");
    PushPCharString(left);
    if (rk == tyShortString) PushString(right);
    else PushPCharString(right);
    as_.EmitCallLabelKeep(rk == tyShortString ? "SYSTEM.!PCHARSTRCMP" : "SYSTEM.!PCHARCMP");
  } else {
    Internal("GenStrCompare error 1");
  }
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = cmp->Code;
}

}  // namespace tv
