#include "frontend/sema/layout.h"

#include "frontend/sema/scopes.h"

namespace tv {

namespace {

bool HasBounds(const TypeRecord *t) {
  return t && (t->Kind == tyBoolean || (t->Kind >= tyChar && t->Kind <= tyEnum));
}

int32_t RoundFrame(int32_t size, bool fourByteSlots) {
  if (size == 0) size = 4;
  return fourByteSlots ? (size + 3) & ~3 : (size + 1) & ~1;
}

bool IsSelfParam(const IdentRecord *routine, const IdentRecord *v) { return routine->SelfVar == v; }

bool TakesPart(const IdentRecord *v) {
  return v->Kind == tkVariable && v->Level > 2 && !IsAbsoluteVar(v);
}

struct FramePass {
  int32_t P = 0;  // running parameter offset
  int32_t L = 0;  // running local size
  bool slots4 = false;
  bool assembler = false;
};

bool PassedAsAddress(const IdentRecord *routine, const IdentRecord *v) {
  const TypeRecord *t = v->Type;
  if (IsSelfParam(routine, v)) return false;
  return ValueParamPassedByAddress(t);
}

void LayoutParameter(FramePass &pass, IdentRecord *routine, IdentRecord *v) {
  TypeRecord *t = v->Type;
  int32_t fs = RoundFrame(t->Size, pass.slots4);
  v->Locals.word = static_cast<uint32_t>(fs);
  v->Value = static_cast<uint32_t>(pass.P);
  if (PassedAsAddress(routine, v)) {
    pass.P += 4;
    if (v->ProcFlags == pmValue && !pass.assembler && !t->Open) {
      v->Value2 = static_cast<uint32_t>(pass.L);
      pass.L += fs;
    }
  } else if (IsBigType(t) && t->Kind == tyObject && IsSelfParam(routine, v)) {
    pass.P += 4;
  } else {
    pass.P += fs;
  }
}

void Pass1(FramePass &pass, IdentRecord *routine, Diagnostics &diag) {
  bool bigResult = routine->Type && HasBigResult(routine->Type);
  bool methodFunction = routine->Kind == tkObjectFunction || routine->Kind == tkClassFunction;
  for (IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl) {
    if (!TakesPart(v) || !v->Type) continue;
    TypLocation(v->Type, diag);
    if (methodFunction && bigResult && IsSelfParam(routine, v)) pass.P += 4;
    if (v->Type->Open) pass.P += 4;
    switch (v->ProcFlags) {
      case pmVar:
        v->Locals.word = 4;
        v->Value = static_cast<uint32_t>(pass.P);
        pass.P += 4;
        break;
      case pmValue:
      case pmConst: LayoutParameter(pass, routine, v); break;
      case pmPlain: {
        int32_t fs = v == routine->ResultVar ? static_cast<int32_t>(v->Locals.word) : v->Type->Size;
        fs = RoundFrame(fs, pass.slots4);
        v->Locals.word = static_cast<uint32_t>(fs);
        v->Value = static_cast<uint32_t>(pass.L);
        pass.L += fs;
        break;
      }
      default: break;
    }
  }
}

void Pass2(const FramePass &pass, IdentRecord *routine, int32_t hidden) {
  int32_t S = pass.P;
  bool cOrder = (routine->ProcFlags & kProcCDecl) != 0;
  for (IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl) {
    if (!TakesPart(v) || !v->Type) continue;
    int32_t offset = static_cast<int32_t>(v->Value);
    int32_t fs = static_cast<int32_t>(v->Locals.word);
    if (v->ProcFlags == pmPlain) {
      v->Value = static_cast<uint32_t>(-offset - fs);
      continue;
    }
    if (v->ProcFlags != pmVar && v->ProcFlags != pmValue && v->ProcFlags != pmConst) continue;
    bool byAddress = v->ProcFlags == pmVar || PassedAsAddress(routine, v) ||
                     (IsSelfParam(routine, v) && v->Type->Kind == tyObject);
    if (cOrder) {
      v->Value = static_cast<uint32_t>(offset + hidden + 8);
    } else {
      v->Value = static_cast<uint32_t>(S + hidden + 8 - offset - (byAddress ? 4 : fs));
    }
    if (v->ProcFlags == pmValue && PassedAsAddress(routine, v) && !v->Type->Open &&
        !(routine->ProcFlags & kProcAssembler))
      v->Value2 = static_cast<uint32_t>(-static_cast<int32_t>(v->Value2) - fs);
  }
}

}  // namespace

bool IsBigType(const TypeRecord *t) {
  if (!t) return false;
  switch (t->Kind) {
    case tyArray: case tyRecord: case tyShortString: case tyCString: case tyObject:
    case tyMethodProc: case tyMethodFunc: return true;
    default: return t->Size > 4;
  }
}

bool ValueParamPassedByAddress(const TypeRecord *t) { return t && (t->Open || IsBigType(t)); }

bool HasBigResult(const TypeRecord *t) {
  if (!t) return false;
  if (IsFloatKind(t->Kind) || t->Kind == tyComp || t->Kind == tyCurrency) return false;
  return t->Kind == tyAnsiString || IsBigType(t);
}

void TypLocation(TypeRecord *type, Diagnostics &diag) {
  if (!type || type->Size != -1) return;
  if (type->Kind == tyFrame) diag.FatalError(kErrInternal255, "TypLocation for Prozedur");
  if (type->Kind != tyArray && type->Kind != tyShortString) return;
  TypLocation(type->ElemType, diag);
  if (!HasBounds(type->IndexType)) diag.FatalError(kErrInternal255, "Wrong selector type");
  int64_t size = int64_t(type->ElemType ? type->ElemType->Size : 1) * OrdinalCount(type->IndexType);
  if (size < 0 || size > INT32_MAX) diag.FatalError(kErrRangeCheck, "Illegal array dimension or longint overflow");
  type->Size = static_cast<int32_t>(size);
}

void LayoutFrame(IdentRecord *routine, Diagnostics &diag) {
  if (!routine || !routine->Locals.table) return;
  FramePass pass;
  pass.slots4 = (routine->ProcFlags & kProcSlot4) != 0;
  pass.assembler = (routine->ProcFlags & kProcAssembler) != 0;
  bool nested = routine->Level > 2;
  int32_t hidden = 0;
  if (routine->Kind == tkFunctionId && HasBigResult(routine->Type)) hidden += 4;
  if (nested) hidden += 4;
  pass.P = hidden;
  Pass1(pass, routine, diag);
  if (routine->Level <= 1) return;
  pass.L = pass.slots4 ? (pass.L + 3) & ~3 : (pass.L + 1) & ~1;
  Pass2(pass, routine, hidden);
  routine->Value = static_cast<uint32_t>(pass.P);
  routine->Value2 = static_cast<uint32_t>(pass.L);
}

// ---- conversions ------------------------------------------------------------

namespace {

bool KeepsItsSize(const TypeRecord *t) {
  return !t || IsRealKind(t->Kind) || t->Kind == tyVariant || IsStringLike(t);
}

}  // namespace

ParseNode *SizeConverter::ConvertToSize(int size, ParseNode *node) {
  TypeRecord *t = node->Type;
  if (KeepsItsSize(t) || t->Size == size) return node;
  bool isSigned = IsSignedKind(t->Kind);
  bool widen = t->Size < size;
  TypeRecord *target = widen && isSigned ? std_.SignedOfSize(size) : std_.UnsignedOfSize(size);
  if (!target) return node;
  if (node->Code == tkConstant) {
    node->Type = target;
    return node;
  }
  int32_t code;
  if (widen) code = isSigned ? (size == 2 ? tkIntConvert2 : tkIntConvert4) : (size == 2 ? tkUnsignedConvert2 : tkUnsignedConvert4);
  else code = size == 1 ? tkShrink1 : tkShrink2;
  ParseNode *n = trees_.NewParseNodeCount(code, node, nullptr);
  n->Type = target;
  return n;
}

void SizeConverter::MakeSameSize(ParseNode *&left, ParseNode *&right) {
  if (!left->Type || !right->Type) return;
  int ls = left->Type->Size, rs = right->Type->Size;
  if (ls == rs) return;
  ParseNode *&smaller = ls < rs ? left : right;
  int wider = ls < rs ? rs : ls;
  if (wider > 4 || KeepsItsSize(smaller->Type) || IsCharArray(smaller->Type)) return;
  smaller = ConvertToSize(wider, smaller);
}

void SizeConverter::MakeSameSizeWidened(ParseNode *&left, ParseNode *&right) {
  if (!left->Type || !right->Type) return;
  int ls = left->Type->Size, rs = right->Type->Size;
  if (ls == rs && (ls == 1 || ls == 2)) {
    if (!KeepsItsSize(left->Type)) left = ConvertToSize(ls * 2, left);
    if (!KeepsItsSize(right->Type)) right = ConvertToSize(rs * 2, right);
    return;
  }
  ParseNode *&wider = ls >= rs ? left : right;
  int ws = wider->Type->Size;
  if ((ws == 1 || ws == 2) && !KeepsItsSize(wider->Type)) wider = ConvertToSize(ws * 2, wider);
  MakeSameSize(left, right);
}

}  // namespace tv
