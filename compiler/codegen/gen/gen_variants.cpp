// Variants: assignment to and from Variants, the Variant temporaries, the
// operators and comparisons.  The run-time library does the work; the
// code here stores the type code and value of a typed source itself and
// passes addresses (and operator codes) in the order the routines take.
#include "codegen/gen/gen.h"
#include "frontend/sema/types.h"
#include "frontend/trees/trees.h"

namespace tv {

namespace {

bool IsMem(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

// The type code a value of kind k (and size) gets in a Variant; 0: none.
int32_t VariantCode(const TypeRecord *t) {
  if (!t) return 0;
  switch (t->Kind) {
    case tyBoolean: case tyByteBool: case tyWordBool: case tyLongBool: return 8;
    case tyChar: return 12;
    case tyShortInt: return 2;
    case tyInteger: return 3;
    case tyLongInt: return 4;
    case tyByte: return 9;
    case tyWord: return 10;
    case tyLongWord: return 11;
    case tySingle: return 5;
    case tyReal: return 6;
    case tyExtended: return 7;
    case tyComp: return 13;
    case tyCurrency: return 14;
    case tyShortString: case tyCString: case tyAnsiString: return 256;
    default: return 0;
  }
}

bool IsVariantRecord(const TypeRecord *t) { return t && t->Kind == tyRecord && t->Size == 16; }

// Operator codes of !VARIANTOP and !VARIANTNEGNOT.
int32_t VariantOperatorCode(int32_t op) {
  switch (op) {
    case tkPlus: return 8;
    case tkMinus: return 9;
    case tkOr: case tkOrBoolean: return 11;
    case tkAnd: case tkAndBoolean: return 5;
    case tkXor: case tkXorBoolean: return 10;
    case tkTimes: case tkIntTimes: case tkUnsignedTimes: return 1;
    case tkDiv: case tkIntDivide: case tkUnsignedDivide: return 2;
    case tkMod: case tkIntModulo: case tkUnsignedModulo: return 4;
    case tkShl: return 6;
    case tkShr: return 7;
    case tkSlash: return 3;
    case tkNot: case tkNotBoolean: return 12;
    case tkNegate: return 13;
    default: return 0;
  }
}

// A Variant the statement made for itself (a function's result buffer
// among them): its content is released once it has been used.
bool IsVariantTemporary(const CodeNode *n) {
  return n && (n->Code == tkTempVariantAssign || n->Code == tkVariantOp || n->Code == tkFunction) && n->Type &&
         n->Type->Kind == tyVariant;
}

// The temporary's variable of a Variant temporary, operator result or
// function result.
CodeNode *VariantTemporaryVar(CodeNode *n) {
  while (n && n->Code == tkVariantOp) n = n->Left ? n->Left->Left : nullptr;
  return n && (n->Code == tkTempVariantAssign || n->Code == tkFunction) ? n->Left : nullptr;
}

const TypeRecord *PairType(const CodeNode *pair) {
  return pair && pair->Left && pair->Left->Info.ident ? pair->Left->Info.ident->Type : nullptr;
}

}  // namespace

// Statement 156: target := source, one of them a Variant.
void CodeGenerator::GenVariantAssignStat(CodeNode *node) {
  CodeNode *outer = node->Right;
  CodeNode *inner = outer ? outer->Right : nullptr;
  CodeNode *source = inner ? inner->Right : nullptr;
  if (!source || !node->Left) Internal("GenVariantAssign Error 1");
  const TypeRecord *targetType = node->Left->Type ? node->Left->Type : PairType(outer);
  const TypeRecord *sourceType = source->Type ? source->Type : PairType(inner);
  GenVariantAssign(node->Left, source, targetType, sourceType);
}

void CodeGenerator::GenVariantAssign(CodeNode *target, CodeNode *source, const TypeRecord *targetType,
                                     const TypeRecord *sourceType) {
  // A real constant is loaded from the literal pool.
  if (source->Code == tkFloatNumber && module_.trees) module_.trees->FloatConstLabel(*source->Info.real);
  OperandRecord s, t;
  GenExpression(source, s);
  if (s.ValueKind == okCondition) ConditionToRegister(s);
  Held h;
  Hold(target, s, h);
  GenLValue1(target, t);
  Restore(s, h, &t);
  bool temporary = IsVariantTemporary(source);
  MemOperand used = s.Location;
  if (targetType && targetType->Kind == tyVariant) StoreIntoVariant(t, s, sourceType);
  else LoadFromVariant(t, s, targetType);
  if (temporary) ReleaseIfVariantTemporary(source, used);
}

void CodeGenerator::FreeVariantTemporary(const MemOperand &m) {
  PushAddressKeep(m);
  as_.EmitCallLabelKeep("SYSTEM.!FREEVARIANT");
}

// After a call: the Variant temporaries made for its arguments.
void CodeGenerator::ReleaseVariantArguments(CodeNode *list) {
  for (CodeNode *p = list; p; p = p->Right) {
    CodeNode *var = IsVariantTemporary(p->Left) ? VariantTemporaryVar(p->Left) : nullptr;
    if (!var) continue;
    OperandRecord temp;
    GenLValue1(var, temp);
    FreeVariantTemporary(temp.Location);
    FreeOperand(temp);
  }
}

// M is where the value was used; a function result is released in its
// buffer (M is then the address the function answered in EAX, which the
// use has changed since).
void CodeGenerator::ReleaseIfVariantTemporary(const CodeNode *node, const MemOperand &m) {
  if (!IsVariantTemporary(node)) return;
  if (node->Code != tkFunction) return FreeVariantTemporary(m);
  OperandRecord buffer;
  GenLValue1(node->Left, buffer);
  FreeVariantTemporary(buffer.Location);
  FreeOperand(buffer);
}

void CodeGenerator::StoreIntoVariant(OperandRecord &t, OperandRecord &s, const TypeRecord *sourceType) {
  Protect keepSource(as_.Registers(), s);
  Protect keepTarget(as_.Registers(), t);
  if (sourceType && sourceType->Kind == tyVariant) {
    PushAddressKeep(s.Location);
    PushAddressKeep(t.Location);
    as_.EmitCallLabelKeep("SYSTEM.!VARIANTCOPY");
    return ReleaseVariantOperands(t, s);
  }
  PushAddressKeep(t.Location);
  as_.EmitCallLabelKeep("SYSTEM.!FREEVARIANT");
  if (IsVariantRecord(sourceType)) {
    PushAddressKeep(s.Location);
    PushAddressKeep(t.Location);
    as_.EmitI(mnPUSH, 16, 4);
    as_.EmitCallLabelKeep("SYSTEM.SAVEMOVE");
    return ReleaseVariantOperands(t, s);
  }
  int32_t code = VariantCode(sourceType);
  if (!code) Internal("GenVariantAssign Error 1");
  MemOperand type = t.Location;
  type.Size = 2;
  as_.EmitMI(mnMOV, type, code);
  MemOperand value = t.Location;
  value.Disp += 2;
  int k = sourceType->Kind;
  if (code == 256) {
    value.Size = 4;
    if (k == tyAnsiString) {
      if (!IsMem(s)) Internal("GenVariantAssign Error 3");
      PushAddressKeep(s.Location);
    }
    as_.EmitMI(mnMOV, value, 0);
    if (k == tyShortString) PushString(s);
    else if (k == tyCString) PushPCharString(s);
    PushAddressKeep(value);
    as_.EmitCallLabelKeep(k == tyShortString ? "SYSTEM.!NEWANSISTR"
                          : k == tyCString   ? "SYSTEM.!CSTRING2ANSI"
                                             : "SYSTEM.!ANSICOPY");
    return ReleaseVariantOperands(t, s);
  }
  if (IsRealKind(k)) {
    GenLoadFloat(s);
    OperandRecord slot;
    bool integer = k == tyComp || k == tyCurrency;
    slot.ValueKind = integer ? okCompMemory : okFloatMemory;
    slot.ValueSize = integer ? 8 : sourceType->Size;
    slot.Location = value;
    slot.Location.Size = slot.ValueSize;
    as_.EmitCoproM(integer ? mnFISTP : mnFSTP, slot);
    return ReleaseVariantOperands(t, s);
  }
  value.Size = sourceType->Size;
  if (s.ValueKind == okImmediate) {
    as_.EmitMI(mnMOV, value, s.Location.Reg);
  } else if (s.ValueKind == okRegister) {
    RegNo r = RegOf(s);
    if (RegSize(r) > value.Size) r = ShrinkReg(r, value.Size);
    value.Size = RegSize(r);
    as_.EmitMR(mnMOV, value, r);
  } else if (IsMem(s)) {
    RegNo r = NewReg(value.Size);
    MemOperand m = s.Location;
    m.Size = value.Size;
    as_.EmitRM(mnMOV, r, m);
    as_.EmitMR(mnMOV, value, r);
    as_.Registers().FreeReg(r);
  } else {
    Internal("GenVariantAssign Error 3");
  }
  ReleaseVariantOperands(t, s);
}

void CodeGenerator::ReleaseVariantOperands(OperandRecord &t, OperandRecord &s) {
  FreeOperand(s);
  FreeOperand(t);
}

void CodeGenerator::LoadFromVariant(OperandRecord &t, OperandRecord &s, const TypeRecord *targetType) {
  if (!IsMem(s)) Internal("GenVariantAssign Error 2");
  PushAddress(s.Location);
  PushAddress(t.Location);
  int k = targetType ? targetType->Kind : tyNone;
  const char *sized = nullptr;
  if (IsVariantRecord(targetType)) {
    as_.EmitI(mnPUSH, 16, 4);
    as_.EmitCallLabelKeep("SYSTEM.SAVEMOVE");
    return;
  }
  if (IsBooleanKind(k)) sized = "SYSTEM.!VARIANT2BOOL";
  else if (k == tyChar || k == tyByte || k == tyWord || k == tyLongWord) sized = "SYSTEM.!VARIANT2UNSIGNED";
  else if (k == tyShortInt || k == tyInteger || k == tyLongInt) sized = "SYSTEM.!VARIANT2SIGNED";
  else if (k == tySingle || k == tyReal || k == tyExtended) sized = "SYSTEM.!VARIANT2REAL";
  if (sized) {
    as_.EmitI(mnPUSH, targetType->Size, 4);
    as_.EmitCallLabelKeep(sized);
    return;
  }
  // A short string or CString target also gets its room (the characters
  // it holds without the length byte or the terminator), so a long text
  // is cut instead of written beyond it.
  switch (k) {
    case tyShortString:
      as_.EmitI(mnPUSH, targetType->Size - 1, 4);
      as_.EmitCallLabelKeep("SYSTEM.!VARIANT2STR");
      return;
    case tyCString:
      as_.EmitI(mnPUSH, targetType->Size - 1, 4);
      as_.EmitCallLabelKeep("SYSTEM.!VARIANT2CSTR");
      return;
    case tyAnsiString: as_.EmitCallLabelKeep("SYSTEM.!VARIANT2ANSISTR"); return;
    case tyComp: as_.EmitCallLabelKeep("SYSTEM.!VARIANT2COMP"); return;
    case tyCurrency: as_.EmitCallLabelKeep("SYSTEM.!VARIANT2CURRENCY"); return;
    default: Internal("GenVariantAssign Error 2");
  }
}

// 157: a temporary receives a value; a Variant temporary starts empty and
// is completed by the run-time library after the assignment.
void CodeGenerator::GenTempVariantAssign(CodeNode *node, OperandRecord &out) {
  CodeNode *pair = node->Right;
  CodeNode *source = pair && pair->Code == tkConst ? pair->Right : pair;
  if (!source || !node->Left) Internal("GenVariantAssign Error 1");
  const TypeRecord *tempType = node->Left->Type;
  const TypeRecord *sourceType = source->Type ? source->Type : PairType(pair);
  OperandRecord temp;
  GenLValue1(node->Left, temp);
  bool variantTemp = tempType && tempType->Kind == tyVariant;
  const IdentRecord *slot = node->Left->Info.ident;
  if (variantTemp && slot && slot->Name) {
    // A routine's own Variant temporary: what an exception caught in the
    // routine left in it goes.
    FreeVariantTemporary(temp.Location);
  } else if (variantTemp) {
    MemOperand type = temp.Location;
    type.Size = 2;
    as_.EmitMI(mnMOV, type, 0);
  }
  FreeOperand(temp);
  GenVariantAssign(node->Left, source, tempType, sourceType);
  GenLValue1(node->Left, out);
  if (variantTemp) {
    PushAddressKeep(out.Location);
    as_.EmitCallLabelKeep("SYSTEM.!UNIQUEVARIANT0");
  }
}

// 158: result := result op right in the temporary that holds the left
// operand.
void CodeGenerator::GenVariantOp(CodeNode *node, OperandRecord &out) {
  CodeNode *op = node->Left;
  if (!op || !op->Left) Internal("GenVariantOp Error");
  int32_t code = VariantOperatorCode(op->Code);
  if (!code) Internal("GenVariantOp Error");
  OperandRecord result;
  GenExpression(op->Left, result, Want::Address);
  if (!IsMem(result)) Internal("GenVariantOp Error");
  Protect keep(as_.Registers(), result);
  PushAddressKeep(result.Location);
  PushAddressKeep(result.Location);
  if (code == 12 || code == 13) {
    as_.EmitI(mnPUSH, code, 4);
    as_.EmitCallLabelKeep("SYSTEM.!VARIANTNEGNOT");
  } else {
    if (!op->Right) Internal("GenVariantOp Error");
    OperandRecord right;
    GenExpression(op->Right, right, Want::Address);
    if (!IsMem(right)) Internal("GenVariantOp Error");
    MemOperand used = right.Location;
    PushAddress(right.Location);
    PushAddressKeep(result.Location);
    as_.EmitI(mnPUSH, code, 4);
    as_.EmitCallLabelKeep("SYSTEM.!VARIANTOP");
    ReleaseIfVariantTemporary(op->Right, used);
  }
  out = result;
}

// 184: the flags of the run-time comparison, read as the comparison node
// says.
void CodeGenerator::GenVariantCompare(CodeNode *node, OperandRecord &out) {
  CodeNode *cmp = node->Left;
  if (!cmp || !cmp->Left || !cmp->Right) Internal("GenVariantOp Error");
  OperandRecord left, right;
  GenExpression(cmp->Left, left, Want::Address);
  Held h;
  Hold(cmp->Right, left, h);
  GenExpression(cmp->Right, right, Want::Address);
  Restore(left, h, &right);
  if (!IsMem(left) || !IsMem(right)) Internal("GenVariantOp Error");
  MemOperand usedLeft = left.Location, usedRight = right.Location;
  {
    Protect keep(as_.Registers(), right);
    PushAddress(left.Location);
  }
  PushAddress(right.Location);
  as_.EmitCallLabelKeep("SYSTEM.!VARIANTCMP");
  // (the release keeps the flags)
  ReleaseIfVariantTemporary(cmp->Left, usedLeft);
  ReleaseIfVariantTemporary(cmp->Right, usedRight);
  out = OperandRecord{};
  out.ValueKind = okCondition;
  out.ValueSize = 1;
  out.Location.Reg = cmp->Code;
}

}  // namespace tv
