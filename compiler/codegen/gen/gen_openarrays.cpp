// Open-array constructors: the elements are stored one after the other
// into the front end's temporary array, which is then passed like any
// array (its address, with the high bound pushed before it).  An ARRAY OF
// CONST element is a TVarRec: a type code at byte 0, the value or its
// address from byte 1.
#include "codegen/gen/gen.h"
#include "frontend/sema/types.h"
#include "frontend/trees/trees.h"

namespace tv {

namespace {

bool IsMem(const OperandRecord &op) { return op.ValueKind >= okMemory && op.ValueKind <= okCompMemory; }

// TVarRec type codes.
enum : int32_t {
  vtInteger = 0, vtBoolean = 1, vtChar = 2, vtExtended = 3, vtString = 4, vtPointer = 5,
  vtPChar = 6, vtObject = 7, vtClass = 8, vtAnsiString = 11, vtCurrency = 12,
};

int KindOf(const CodeNode *n) { return n && n->Type ? n->Type->Kind : tyNone; }

int32_t VarRecCode(const CodeNode *e) {
  if (e->Code == tkFloatNumber) return vtExtended;
  if (e->Code == tkStringText) return vtString;
  int k = KindOf(e);
  if (e->Code == tkAddrOp && e->Left && k != tyClassRef) {
    const CodeNode *inner = e->Left;
    if (inner->Code == tkTempFloatAssign) return vtExtended;
    switch (KindOf(inner)) {
      case tyShortString: return vtString;
      case tyCString: return vtPChar;
      case tyCurrency: return vtCurrency;
      default: return vtPointer;  // a Variant, or any other address
    }
  }
  if (IsIntegerKind(k)) return vtInteger;
  if (IsBooleanKind(k)) return vtBoolean;
  switch (k) {
    case tyChar: return vtChar;
    case tyClass: return vtObject;
    case tyClassRef: return vtClass;
    case tyAnsiString: return vtAnsiString;
    default: return vtPointer;
  }
}

}  // namespace

void CodeGenerator::GenOpenArrayAssign(CodeNode *node, OperandRecord &out) {
  OperandRecord array;
  GenLValue1(node->Left, array);
  Protect keep(as_.Registers(), array);
  const TypeRecord *elem = node->Type;
  bool varRec = elem && elem->TypeIdent && NameText(elem->TypeIdent->Name) == "TVARREC";
  MemOperand m = array.Location;
  for (CodeNode *cell = node->Right ? node->Right->Left : nullptr; cell; cell = cell->Right) {
    if (!cell->Left) Internal(varRec ? "GenOpenArrayAssign error 1" : "GenOpenArrayAssign error 2");
    if (varRec) {
      StoreVarRec(cell->Left, m, elem->Size > 0 ? elem->Size : 5);
      continue;
    }
    // The temporary array's strings hold references of their own: they
    // go once the call returns (a call statement's after the statement,
    // a function's inside the expression).  An ARRAY OF CONST's entries
    // take no references.
    if (elem && elem->Kind == tyAnsiString && m.Reg == rEBP && m.Scale == 0 && !m.Symbol) {
      MemOperand slot = m;
      slot.Size = 4;
      Proc().constructorStrings.push_back(slot);
    }
    StoreOpenElement(cell->Left, m, elem);
  }
  out = array;
}

void CodeGenerator::StoreVarRec(CodeNode *e, MemOperand &m, int32_t stride) {
  int32_t code = VarRecCode(e);
  // A real constant element is passed by the address of its pooled value.
  if (e->Code == tkFloatNumber && module_.trees) module_.trees->FloatConstLabel(*e->Info.real);
  OperandRecord v;
  GenExpression(e, v);
  if (v.ValueKind == okCondition) ConditionToRegister(v);
  MemOperand tag = m;
  tag.Size = 1;
  as_.EmitMI(mnMOV, tag, code);
  int size = code == vtBoolean || code == vtChar ? 1 : 4;
  MemOperand at = m;
  at.Disp += 1;
  at.Size = size;
  if (v.ValueKind == okFloatConst || v.ValueKind == okStringConst) {
    // The address of the constant: the 10-byte value, or the string's
    // length byte.
    RegNo r = NewReg(4);
    as_.EmitRLabelOffset(r, v.Location.Reg);
    as_.EmitMR(mnMOV, at, r);
    as_.Registers().FreeReg(r);
  } else if (v.ValueKind == okRegister || v.ValueKind == okImmediate || IsMem(v)) {
    if (IsMem(v) && v.ValueSize != size && v.ValueKind != okAnsiStringMemory && !(size == 4 && v.ValueSize == 4))
      Internal("GenOpenArrayAssign error 1");
    OperandRecord target;
    target.ValueKind = okMemory;
    target.ValueSize = size;
    target.Location = at;
    if (v.ValueKind == okAnsiStringMemory) v.ValueKind = okMemory;
    StoreValue(target, v);
  } else {
    Internal("GenOpenArrayAssign error 1");
  }
  m.Disp += stride;
}

void CodeGenerator::StoreOpenElement(CodeNode *e, MemOperand &m, const TypeRecord *elem) {
  int32_t size = elem && elem->Size > 0 ? elem->Size : 4;
  if (elem && (elem->Kind == tyAnsiString || elem->Kind == tyVariant)) {
    // The store releases what the slot held: a fresh temporary holds
    // nothing yet, whatever its bytes were.
    MemOperand slot = m;
    slot.Size = elem->Kind == tyVariant ? 2 : 4;
    as_.EmitMI(mnMOV, slot, 0);
  }
  OperandRecord v;
  GenExpression(e, v);
  if (v.ValueKind == okStringConst && elem && elem->Kind != tyPointer && elem->Kind != tyCString &&
      elem->Kind != tyShortString && elem->Kind != tyAnsiString) {
    // Each character of the constant is one element; '' stores 0.
    std::string_view text = NameText(v.Location.Symbol);
    MemOperand at = m;
    at.Size = size;
    if (text.empty()) {
      as_.EmitMI(mnMOV, at, 0);
      m.Disp += size;
    }
    for (unsigned char c : text) {
      at.Disp = m.Disp;
      as_.EmitMI(mnMOV, at, c);
      m.Disp += size;
    }
    return;
  }
  OperandRecord target;
  target.ValueKind = MemKindOfType(elem, false);
  target.ValueSize = size;
  target.Location = m;
  target.Location.Size = size;
  if (!(v.ValueKind == okRegister || v.ValueKind == okImmediate || v.ValueKind == okCondition || IsMem(v) ||
        v.ValueKind == okStringConst || v.ValueKind == okFloatConst || v.ValueKind == okFpuTop))
    Internal("GenOpenArrayAssign error 2");
  StoreValue(target, v);
  m.Disp += size;
}

}  // namespace tv
