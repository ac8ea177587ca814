// Expression operands: the dispatcher GenExpression, shared-node reuse,
// the holding of an operand while its sibling is generated, and the
// addressing of variables (frame slots, parameter copies, globals,
// THREADVARs, enclosing frames, fields, dereferences, elements, @).
#include <initializer_list>
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "frontend/sema/layout.h"
#include "frontend/sema/attached_records.h"
#include "frontend/sema/scopes.h"
#include "frontend/trees/trees.h"

namespace tv {

namespace {

// The owner of a register that holds a shared node's value.  The
// allocator knows owners as OperandRecords; the node is found through the
// record, which is the first member.
struct NodeOwner {
  OperandRecord op;
  CodeNode *node;
};

int32_t KindOfVarCode(int32_t code) {
  switch (code) {
    case tkFloatVariable: return okFloatMemory;
    case tkStringVariable: return okShortStringMemory;
    case tkCStringVariable: return okCStringMemory;
    case tkAnsiStringVariable: return okAnsiStringMemory;
    case tkObjProcVariable: return okMethodPointerMemory;
    case tkCompVariable: return okCompMemory;
    case tkCurrencyVariable: return okCurrencyMemory;
    default: return okMemory;
  }
}

bool IsMemoryKind(int32_t k) { return k >= okMemory && k <= okCompMemory; }

}  // namespace

// The operand kind of a value of type t in memory.
int32_t MemKindOfType(const TypeRecord *t, bool procTypes) {
  if (!t) return okMemory;
  switch (t->Kind) {
    case tySingle: case tyReal: case tyExtended: return okFloatMemory;
    case tyComp: return okCompMemory;
    case tyCurrency: return okCurrencyMemory;
    case tyShortString: return okShortStringMemory;
    case tyAnsiString: return okAnsiStringMemory;
    case tyCString: return okCStringMemory;
    case tyMethodProc: case tyMethodFunc: return procTypes ? okMethodPointerMemory : okMemory;
    default: return okMemory;
  }
}


bool IsVariableCode(int32_t code) {
  return code == tkVariable || code == tkFloatVariable || code == tkStringVariable || code == tkCStringVariable ||
         code == tkAnsiStringVariable || code == tkObjProcVariable || code == tkCompVariable ||
         code == tkCurrencyVariable;
}

CodeGenerator::CodeGenerator(Emitter &as, Diagnostics &diag, const Settings &settings, Arena &heap)
    : as_(as), diag_(diag), heap_(heap), settings_(settings) {
  sw_.completeBool = settings.CompleteBoolEval();
  sw_.overflow = settings.OverflowChecks();
  sw_.range = settings.RangeChecks();
  sw_.io = settings.IoChecks();
  fileStart_ = sw_;
}

// An internal fault ends the compilation; the listing so far is written,
// as for an assembler error.
void CodeGenerator::Internal(std::string_view text) {
  as_.Raw().WriteListing();
  diag_.FatalError(kErrInternal256, text);
}

RegNo CodeGenerator::NewReg(int size) {
  if ((size == 1 || size == 2) && !as_.Registers().Available(size)) FreeByteFamily();
  freedAddress_ = 0;
  return AsReg(as_.Registers().AllocReg(size));
}

// Every register with byte views holds a live value: a 32-bit value held
// in one of them moves to a free ESI or EDI (its holders follow), so that
// a byte or word register can be had.
void CodeGenerator::FreeByteFamily() {
  RegisterFile &regs = as_.Registers();
  auto vacant = [&](int r) {
    return !regs.IsUsed(r) && !regs.IsUsed(r + 8) && !regs.Owner(r) && !regs.SecondOwner(r) && !regs.Owner(r + 8) &&
           !regs.SecondOwner(r + 8) && !(freedAddress_ & (1u << r));
  };
  int to = vacant(rESI) ? rESI : vacant(rEDI) ? rEDI : rNone;
  if (to == rNone) return;
  uint32_t saved = proc_ ? proc_->savedMask | proc_->pinnedMask : 0;
  auto held = [&](int v) { return regs.Owner(v) || regs.SecondOwner(v); };
  for (int full : {rEBX, rEDX, rECX, rEAX}) {
    if (AliasMask(full) & saved) continue;
    // The one view a value is held in: the 32-bit or the 16-bit one (SI
    // and DI have both); values in byte views stay.
    if (held(full + 16) || held(full + 20) || (held(full) && held(full + 8))) continue;
    int view = held(full) ? full : held(full + 8) ? full + 8 : rNone;
    if (view == rNone) continue;
    int dest = view == full ? to : to + 8;
    OperandRecord *owner = regs.Owner(view), *parked = regs.SecondOwner(view);
    as_.EmitRR(mnMOV, AsReg(to), AsReg(full));
    regs.SetOwner(view, nullptr);
    regs.SetSecondOwner(view, nullptr);
    regs.DropReg(full);
    regs.MarkUsed(dest);
    if (owner) {
      MoveParked(*owner, full, to);
      regs.SetOwner(dest, owner);
      reinterpret_cast<NodeOwner *>(owner)->node->Reg = dest;
    }
    if (parked) {
      MoveParked(*parked, full, to);
      regs.SetSecondOwner(dest, parked);
    }
    return;
  }
}

void CodeGenerator::MakeRegister(OperandRecord &out, int reg) {
  out = OperandRecord{};
  out.ValueKind = okRegister;
  out.ValueSize = RegSize(reg);
  out.Location.Reg = reg;
}

void CodeGenerator::FreeOperand(const OperandRecord &op) {
  RegisterFile &regs = as_.Registers();
  if (op.ValueKind == okRegister) {
    regs.FreeReg(op.Location.Reg);
  } else if (IsMemoryKind(op.ValueKind)) {
    for (int r : {op.Location.Reg, op.Location.BaseReg}) {
      if (r == rEBP) continue;
      if (r >= 0 && r < 24 && (FullReg(r) == rESI || FullReg(r) == rEDI)) freedAddress_ |= 1u << FullReg(r);
      regs.FreeReg(r);
    }
  }
}

// A value in a register of its size (memory and immediates are loaded).
void CodeGenerator::LoadToRegister(OperandRecord &op) {
  if (op.ValueKind == okRegister) return;
  if (op.ValueKind == okCondition) return ConditionToRegister(op);
  int size = op.ValueSize == 1 || op.ValueSize == 2 ? op.ValueSize : 4;
  if (op.ValueKind == okImmediate) {
    RegNo r = NewReg(size);
    as_.EmitRI(mnMOV, r, op.Location.Reg);
    return MakeRegister(op, r);
  }
  if (!IsMemoryKind(op.ValueKind)) Internal("GenExpression operand error");
  FreeOperand(op);
  RegNo r = NewReg(size);
  MemOperand m = op.Location;
  m.Size = size;
  as_.EmitRM(mnMOV, r, m);
  MakeRegister(op, r);
}

// True when another value lives in `reg` or one of its views: a shared
// node's value kept for later uses, or an operand parked while its
// sibling is generated (other than `self`).
bool CodeGenerator::HeldElsewhere(int reg, const OperandRecord *self) {
  if (reg < 0 || reg >= 24) return false;
  RegisterFile &regs = as_.Registers();
  int full = FullReg(reg);
  for (int v : {full, full + 8, full + 16, full + 20}) {
    if (v >= 24 || (full > rEBX && v >= 16)) continue;
    // The two byte halves do not overlap.
    if (reg >= rAL && v >= rAL && v != reg) continue;
    if (regs.Owner(v)) return true;
    if (OperandRecord *s = regs.SecondOwner(v); s && s != self) return true;
  }
  return false;
}

// A register the caller may change: a register another value lives in is
// copied first.
void CodeGenerator::LoadToOwnRegister(OperandRecord &op) {
  if (op.ValueKind == okRegister && HeldElsewhere(op.Location.Reg, &op)) {
    RegNo r = NewReg(op.ValueSize);
    as_.EmitRR(mnMOV, r, RegOf(op));
    return MakeRegister(op, r);
  }
  LoadToRegister(op);
}

// ---- the dispatcher --------------------------------------------------------

void CodeGenerator::GenExpression(CodeNode *node, OperandRecord &out, Want want) {
  out = OperandRecord{};
  if (!node) Internal("Fatal code generator error (RValue) (nil)");
  if (ReuseShared(node, out, want)) return;
  if (IsVariableCode(node->Code)) GenVariable(node, out, want);
  else Dispatch(node, out, want);
  AfterGenerate(node, out);
}

bool CodeGenerator::ReuseShared(CodeNode *node, OperandRecord &out, Want want) {
  if (!node->Shared || node->Reg == rNone) return false;
  RegisterFile &regs = as_.Registers();
  auto *owner = reinterpret_cast<NodeOwner *>(regs.Owner(node->Reg));
  if (!owner || owner->node != node || owner->op.Location.Reg != node->Reg) return false;
  int reg = node->Reg;
  if (node->Code == tkLBracket || node->Code == tkCaret) {
    out.ValueKind = MemKindOfType(node->Type, false);
    out.ValueSize = node->Type ? node->Type->Size : 4;
    out.Location = owner->op.Location;
    out.Location.Size = out.ValueSize;
  } else if (want == Want::Value) {
    MakeRegister(out, reg);
  } else {
    // An addressable result is wanted: the value is made again, and its
    // register is nobody's now.
    ReleaseNodeUse(node);
    regs.FreeReg(reg);
    return false;
  }
  ReleaseNodeUse(node);
  regs.SetOwner(reg, regs.Owner(reg));
  return true;
}

void CodeGenerator::ReleaseNodeUse(CodeNode *node) {
  if (!node || !node->Shared) return;
  if (--node->Uses > 0) return;
  RegisterFile &regs = as_.Registers();
  int reg = node->Reg;
  auto *owner = reg == rNone ? nullptr : reinterpret_cast<NodeOwner *>(regs.Owner(reg));
  if (owner && owner->node == node) {
    regs.SetOwner(reg, nullptr);
    owner->op.Location.Reg = rNone;
  }
  node->Shared = 0;
  node->Reg = rNone;
}

// After a shared node's value is made, a register result (or the address
// register of an element or dereference) stays owned by the node for its
// later uses.
void CodeGenerator::AfterGenerate(CodeNode *node, OperandRecord &out) {
  bool reg = out.ValueKind == okRegister;
  bool addr = (node->Code == tkLBracket || node->Code == tkCaret) && IsMemoryKind(out.ValueKind) &&
              out.Location.Reg != rNone && out.Location.Reg != rEBP && out.Location.BaseReg == rNone &&
              out.Location.Scale == 0;
  if (node->Shared && node->Uses >= 2 && (reg || addr)) return KeepForLaterUses(node, out);
  node->Reg = reg || IsMemoryKind(out.ValueKind) ? out.Location.Reg : rNone;
}

void CodeGenerator::KeepForLaterUses(CodeNode *node, const OperandRecord &out) {
  RegisterFile &regs = as_.Registers();
  int r = out.Location.Reg;
  if (regs.Owner(r)) {
    node->Reg = rNone;
    return;
  }
  --node->Uses;
  auto *owner = heap_.New<NodeOwner>();
  owner->op = out;
  owner->node = node;
  regs.SetOwner(r, &owner->op);
  node->Reg = r;
}

// Between statements only the registers that shared nodes own stay taken.
void CodeGenerator::ReleaseUnowned() {
  RegisterFile &regs = as_.Registers();
  freedAddress_ = 0;
  uint32_t keep = 0;
  for (int r = 0; r < 24; ++r)
    if (regs.Owner(r)) keep |= AliasMask(r);
  regs.ReleaseRegsExcept(keep);
}

int32_t CodeGenerator::NewLabel() {
  int32_t n = module_.trees ? int32_t(module_.trees->NewLabel()) : as_.NewLocalLabel();
  if (as_.Streams().localLabelCounter < n) as_.Streams().localLabelCounter = n;
  return n;
}

// ---- variables ---------------------------------------------------------------

void CodeGenerator::GenVariable(CodeNode *node, OperandRecord &out, Want want) {
  GenLValue(node, out);
  out.ValueKind = KindOfVarCode(node->Code);
  bool cacheable = node->Shared && node->Uses >= 2 && want == Want::Value && out.ValueKind != okFloatMemory &&
                   out.ValueKind != okAnsiStringMemory &&
                   (out.ValueSize == 1 || out.ValueSize == 2 || out.ValueSize == 4);
  if (cacheable) LoadToRegister(out);
}

void CodeGenerator::GenLValue(CodeNode *node, OperandRecord &out) {
  if (!IsVariableCode(node->Code)) Internal(std::string("GenLValue error 2:") + TokenText(node->Code));
  out = OperandRecord{};
  AddressOfIdent(node->Info.ident, out);
}

namespace {

const IdentRecord *AliasEnd(const IdentRecord *v) {
  for (int guard = 0; v && IsAbsoluteVar(v) && v->ResultVar && guard < 64; ++guard) v = v->ResultVar;
  return v;
}

bool InFrame(const IdentRecord *v) { return v->Level > 2 && !ImageOf(v) && v->ProcFlags != pmField; }

bool UsesLocalCopy(const IdentRecord *v) {
  const TypeRecord *t = v->Type;
  const IdentRecord *owner = v->Owner;
  if (v->ProcFlags != pmValue || !t || t->Open) return false;
  if (owner && (owner->SelfVar == v || (owner->ProcFlags & kProcAssembler))) return false;
  return ValueParamPassedByAddress(t);
}

// Whether a frame slot holds the address of the value rather than the
// value: VAR parameters, the Self of an object, CONST parameters passed
// by address.
bool SlotHoldsAddress(const IdentRecord *v) {
  if (!InFrame(v)) return false;
  const TypeRecord *t = v->Type;
  bool untyped = !t || t->Kind == tyInternal;
  bool selfOfObject = v->Owner && v->Owner->SelfVar == v && t && t->Kind == tyObject;
  bool constByAddress = v->ProcFlags == pmConst && (untyped || (t->Kind == tyArray && !t->Open) || IsBigType(t) ||
                                                    t->Kind == tyShortString || t->Kind == tyCString);
  return v->ProcFlags == pmVar || selfOfObject || constByAddress;
}

}  // namespace

int32_t FrameOffsetOf(const IdentRecord *v) {
  return int32_t(UsesLocalCopy(v) ? v->Value2 : v->Value);
}

void CodeGenerator::AddressOfIdent(const IdentRecord *var, OperandRecord &out) {
  const IdentRecord *v = AliasEnd(var);
  out.ValueKind = okMemory;
  out.ValueSize = var->Type ? var->Type->Size : 4;
  if (v->Flags & kIdentThreadVar) return AddressThreadVar(v, out);
  if (InFrame(v) && v != var && SlotHoldsAddress(v)) {
    // A variable ABSOLUTE over a parameter passed by address lies where
    // the slot points, not in the slot.
    RegNo r = NewReg(4);
    as_.EmitRM(mnMOV, r, MemOperand{nullptr, 4, rEBP, FrameOffsetOf(v)});
    out.Location.Reg = r;
  } else if (InFrame(v)) {
    out.Location.Reg = rEBP;
    out.Location.Disp = FrameOffsetOf(v);
  } else if (v->Level == 1 && v->Kind == tkVariable && v->UnitNo == 0 && !ImageOf(v)) {
    // The main body's temporaries and slots live in its frame.
    out.Location.Reg = rEBP;
    out.Location.Disp = (InMainSlots(v) ? Proc().mainSlotBase : Proc().mainTempBase) + int32_t(v->Value);
  } else if (v->Level >= 1 && v->Kind == tkVariable) {
    out.Location.Symbol = heap_.CopyText(DataLabel(v));
  } else {
    Internal("GenLValue error 1");
  }
  out.Location.Size = out.ValueSize;
}

// THREADVARs live in the per-thread block; the run-time routine turns the
// variable's label into its address in EAX.
void CodeGenerator::AddressThreadVar(const IdentRecord *var, OperandRecord &out) {
  RegisterFile &regs = as_.Registers();
  bool eaxBusy = regs.IsUsed(rEAX) || regs.IsUsed(rAX) || regs.IsUsed(rAL) || regs.IsUsed(rAH);
  if (eaxBusy) as_.EmitR(mnPUSH, rEAX);
  as_.EmitRDataOffset(mnMOV, rEAX, DataLabel(var), 0);
  as_.EmitCallLabelKeep("SYSTEM.!GETTLSVAR");
  RegNo reg = rEAX;
  if (eaxBusy) {
    reg = NewReg(4);
    as_.EmitRR(mnMOV, reg, rEAX);
    as_.EmitR(mnPOP, rEAX);
  } else {
    regs.MarkUsed(rEAX);
  }
  out.Location.Reg = reg;
  out.Location.Size = out.ValueSize;
}

std::string CodeGenerator::UnitOf(const IdentRecord *id) {
  if (!id || (id->UnitNo == 0 && id->UnitRef == 0) || !module_.symbols) return ModuleName();
  if (id->UnitNo == 0) {
    std::string name = module_.symbols->DeclaringUnitName(id);
    return name.empty() ? ModuleName() : name;
  }
  if (unitNames_.size() <= id->UnitNo) unitNames_.resize(size_t(id->UnitNo) + 1);
  std::string &name = unitNames_[id->UnitNo];
  if (name.empty()) name = module_.symbols->DeclaringUnitName(id);
  return name.empty() ? ModuleName() : name;
}

std::string CodeGenerator::DataLabel(const IdentRecord *var) {
  std::string label = UnitOf(var) + "." + std::string(NameText(var->Name));
  if (ImageOf(var) && var->Level != 2) label += std::to_string(var->Serial);
  return label;
}

namespace {

const IdentRecord *OwningClass(const IdentRecord *method) {
  const RoutineExtra *x = ExtraOf(method);
  if (x && x->ClassType) return x->ClassType;
  const ClassMemberInfo *m = MemberOf(method);
  return m ? m->OwnerType : nullptr;
}

}  // namespace

// The address of a routine; one imported from a DLL is its entry, which
// the loader supplies.
void CodeGenerator::RoutineAddress(RegNo r, const IdentRecord *routine) {
  const RoutineExtra *x = ExtraOf(routine);
  const ImportRecord *import = x ? x->Import : nullptr;
  if (!import) {
    as_.EmitRNamedLabel(r, RoutineLabel(routine));
  } else if (import->ImportedName) {
    as_.EmitRDllOffsetByName(r, DllName(import->DllNo), NameText(import->ImportedName));
  } else {
    as_.EmitRDllOffset(r, DllName(import->DllNo), import->Ordinal);
  }
}

std::string CodeGenerator::RoutineLabel(const IdentRecord *routine) {
  std::string name(NameText(routine->Name));
  if (IsMethodKind(routine->Kind)) {
    const IdentRecord *cls = OwningClass(routine);
    int32_t serial = cls ? cls->Serial : 0;
    return UnitOf(cls ? cls : routine) + "." + name + "!O" + std::to_string(serial) + "!";
  }
  std::string label = UnitOf(routine) + "." + name;
  if (routine->Level > 2) label += "!" + std::to_string(routine->Serial);
  return label;
}

// ---- enclosing frames, fields, dereferences, elements ----------------------------

void CodeGenerator::GenNestedVariable(CodeNode *node, OperandRecord &out) {
  int levels = 0;
  CodeNode *inner = node;
  while (inner && inner->Code == tkNestedVariable) {
    ++levels;
    inner = inner->Left;
  }
  if (!inner || !IsVariableCode(inner->Code)) Internal("GenNestedVariable error");
  RegNo r = NewReg(4);
  as_.EmitRM(mnMOV, r, MemOperand{nullptr, 4, rEBP, 8});
  for (int i = 1; i < levels; ++i) as_.EmitRM(mnMOV, r, MemOperand{nullptr, 4, r, 8});
  const IdentRecord *v = AliasEnd(inner->Info.ident);
  out = OperandRecord{};
  out.ValueKind = KindOfVarCode(inner->Code);
  out.ValueSize = inner->Info.ident->Type ? inner->Info.ident->Type->Size : 4;
  out.Location = MemOperand{nullptr, out.ValueSize, r, FrameOffsetOf(v)};
}

void CodeGenerator::GenRecordSelect(CodeNode *node, OperandRecord &out) {
  GenExpression(node->Left, out, Want::Address);
  if (out.ValueKind == okRegister && out.ValueSize == 4) {
    int r = out.Location.Reg;
    out.ValueKind = okMemory;
    out.Location = MemOperand{nullptr, 4, r, 0};
  }
  if (out.ValueKind != okMemory && out.ValueKind != okMethodPointerMemory && !IsMemoryKind(out.ValueKind))
    Internal("GenRecordSelect error");
  CodeNode *field = node->Right;
  while (field && field->Code == tkNestedVariable) field = field->Left;
  if (!field || !IsVariableCode(field->Code)) Internal("GenRecordSelect error");
  const IdentRecord *f = field->Info.ident;
  out.Location.Disp += int32_t(f->Value);
  out.ValueSize = f->Type ? f->Type->Size : 4;
  out.ValueKind = KindOfVarCode(field->Code);
  if (out.ValueKind == okMemory) out.ValueKind = MemKindOfType(f->Type, true);
  out.Location.Size = out.ValueSize;
}

void CodeGenerator::GenArrow(CodeNode *node, OperandRecord &out) {
  OperandRecord p;
  GenExpression(node->Left, p, Want::Address);
  RegNo r = rNone;
  if (IsMemoryKind(p.ValueKind)) {
    FreeOperand(p);
    r = NewReg(4);
    MemOperand m = p.Location;
    m.Size = 4;
    as_.EmitRM(mnMOV, r, m);
  } else if (p.ValueKind == okRegister && p.ValueSize == 4) {
    r = RegOf(p);
  } else if (p.ValueKind == okImmediate) {
    r = NewReg(4);
    as_.EmitRI(mnMOV, r, p.Location.Reg);
  } else {
    Internal("GenArrow error");
  }
  out = OperandRecord{};
  out.ValueKind = MemKindOfType(node->Type, true);
  out.ValueSize = node->Type ? node->Type->Size : 4;
  out.Location = MemOperand{nullptr, out.ValueSize, r, 0};
}

void CodeGenerator::GenLBrac(CodeNode *node, OperandRecord &out) {
  CodeNode *indexNode = node->Right ? node->Right->Left : nullptr;
  if (!indexNode) Internal("GenLBrac operand error");
  // Under overflow checking the offset's arithmetic is checked, so it stays.
  int32_t constantOffset = 0;
  int scale = 1;
  if (settings_.UsesRegisterCache() && !sw_.overflow)
    indexNode = SplitScale(SplitConstantOffset(indexNode, constantOffset), scale);
  OperandRecord index;
  GenExpression(indexNode, index);
  if (index.ValueKind == okCondition) ConditionToRegister(index);
  Held h;
  Hold(node->Left, index, h);
  GenLValue1(node->Left, out);
  Restore(index, h, &out);
  CombineIndex(out, index, scale);
  out.Location.Disp = int32_t(uint32_t(out.Location.Disp) + uint32_t(constantOffset));
  out.ValueKind = MemKindOfType(node->Type, false);
  out.ValueSize = node->Type ? node->Type->Size : 1;
  out.Location.Size = out.ValueSize;
}

// [array] + index * scale into one address: an immediate joins the
// displacement, a register becomes the base (scaled by LEA) or is added with
// LEA.
void CodeGenerator::CombineIndex(OperandRecord &array, OperandRecord &index, int scale) {
  if (index.ValueKind == okImmediate) {
    array.Location.Disp = int32_t(uint32_t(array.Location.Disp) + uint32_t(index.Location.Reg) * uint32_t(scale));
    return;
  }
  RegisterFile &regs = as_.Registers();
  int ir;
  {
    // The index may be read through the register the array is addressed
    // by (one pointer shared by both at -O3): its value goes elsewhere.
    Protect keep(regs, array);
    if (IsMemoryKind(index.ValueKind)) LoadToRegister(index);
    if (index.ValueKind != okRegister) Internal("GenLBrac operand error");
    ir = index.Location.Reg;
    if (RegSize(ir) != 4) {
      OperandRecord wide = index;
      Widen(wide, 4, false);
      ir = wide.Location.Reg;
    }
  }
  MemOperand &m = array.Location;
  if (m.Reg == rNone && m.Scale == 0) {
    if (scale != 1) {
      // A value kept for other uses is not scaled in place.
      RegNo r = AsReg(ir);
      if (HeldElsewhere(ir, &index)) {
        Protect keep(regs, index);
        r = NewReg(4);
      }
      as_.EmitRMSIB(mnLEA, r, MemOperand{nullptr, 4, ir, 0, uint8_t(scale), rNone});
      if (r != ir) regs.FreeReg(ir);
      ir = r;
    }
    m.Reg = ir;
    return;
  }
  RegNo c = m.Reg != rEBP && !HeldElsewhere(m.Reg, &array) && m.Scale == 0 && m.BaseReg == rNone ? AsReg(m.Reg) : rNone;
  // A frame array (or one addressed through a register that is kept): under
  // -O2/-O3 one LEA adds base, displacement and index.
  bool oneLea = settings_.UsesRegisterCache() && !m.Symbol && m.Reg != rNone && m.Scale == 0 && m.BaseReg == rNone;
  RegNo base = c;
  int32_t disp = 0;
  if (c == rNone) {
    FreeOperand(array);
    Protect keep(regs, index);
    c = NewReg(4);
    base = c;
    if (oneLea) {
      base = AsReg(m.Reg);
      disp = m.Disp;
    } else {
      MemOperand whole = m;
      whole.Size = 4;
      as_.EmitRM(mnLEA, c, whole);
    }
    m = MemOperand{nullptr, m.Size, c, 0};
  }
  MemOperand sum{nullptr, 4, ir, disp, uint8_t(scale), base};
  as_.EmitRMSIB(mnLEA, c, sum);
  regs.FreeReg(ir);
}

// ---- the address operator ------------------------------------------------------

void CodeGenerator::GenAddrOp(CodeNode *node, OperandRecord &out) {
  CodeNode *e = node->Left;
  RegNo r = rNone;
  if (e && (e->Code == tkVariable || e->Code == tkTypDesc) && e->Info.ident &&
      e->Info.ident->Kind != tkVariable) {
    const IdentRecord *id = e->Info.ident;
    // A routine declared FORWARD whose body comes later keeps its kind aside.
    int32_t kind = id->Kind == tkNameForward ? id->SavedKind : id->Kind;
    r = NewReg(4);
    if (id->Kind == tkTypDesc) as_.EmitRNamedLabel(r, VmtLabel(id));
    else if (kind == tkProcedureId || kind == tkFunctionId || IsMethodKind(kind)) RoutineAddress(r, id);
    else Internal(std::string("GenAddrOp error 4:") + TokenText(id->Kind));
    return MakeRegister(out, r);
  }
  if (e && IsVariableCode(e->Code) && e->Info.ident) return GenAddrOfVariable(e->Info.ident, out);
  OperandRecord v;
  GenExpression(e, v, Want::Address);
  if (v.ValueKind == okStringConst) {
    r = NewReg(4);
    as_.EmitRLabelOffset(r, v.Location.Reg);
  } else if (IsMemoryKind(v.ValueKind)) {
    FreeOperand(v);
    r = NewReg(4);
    MemOperand m = v.Location;
    m.Size = 4;
    if (m.Symbol && m.Reg == rNone && m.Scale == 0) as_.EmitRDataOffset(mnMOV, r, m.Symbol, m.Disp);
    else as_.EmitRM(mnLEA, r, m);
  } else {
    Internal("GenAddrOp error 1");
  }
  MakeRegister(out, r);
}

void CodeGenerator::GenAddrOfVariable(const IdentRecord *var, OperandRecord &out) {
  OperandRecord v;
  AddressOfIdent(var, v);
  // An alias over such a slot was addressed through it already.
  bool slotHoldsAddress = AliasEnd(var) == var && SlotHoldsAddress(var);
  FreeOperand(v);
  RegNo r = NewReg(4);
  MemOperand m = v.Location;
  m.Size = 4;
  if (slotHoldsAddress) as_.EmitRM(mnMOV, r, m);
  else if (m.Symbol && m.Reg == rNone) as_.EmitRDataOffset(mnMOV, r, m.Symbol, m.Disp);
  else as_.EmitRM(mnLEA, r, m);
  MakeRegister(out, r);
}

// ---- addressable results and pushes of addresses --------------------------------

void CodeGenerator::GenLValue1(CodeNode *node, OperandRecord &out) {
  if (IsVariableCode(node->Code)) {
    GenLValue(node, out);
    out.ValueKind = KindOfVarCode(node->Code);
    if (out.ValueKind == okMemory && node->Info.ident && node->Info.ident->Type)
      out.ValueKind = MemKindOfType(node->Info.ident->Type, true);
    return;
  }
  GenExpression(node, out, Want::Address);
  if (!IsMemoryKind(out.ValueKind)) Internal("GenLValue1 Error");
}

void CodeGenerator::PushAddress(const MemOperand &mem) {
  if (mem.Symbol && mem.Reg == rNone && mem.Scale == 0) {
    as_.EmitMDataOffset(mnPUSH, mem.Symbol, mem.Disp);
    return;
  }
  if (!mem.Symbol && mem.Reg != rNone && mem.Disp == 0 && mem.Scale == 0 && mem.BaseReg == rNone) {
    as_.EmitR(mnPUSH, FamilyOf(mem.Reg));
    as_.Registers().FreeReg(mem.Reg);
    return;
  }
  RegisterFile &regs = as_.Registers();
  if (mem.Reg != rEBP) regs.FreeReg(mem.Reg);
  if (mem.BaseReg != rEBP) regs.FreeReg(mem.BaseReg);
  PushAddressKeep(mem);
}

// As PushAddress, but the operand's registers stay taken.
void CodeGenerator::PushAddressKeep(const MemOperand &mem) {
  if (mem.Symbol && mem.Reg == rNone && mem.Scale == 0) {
    as_.EmitMDataOffset(mnPUSH, mem.Symbol, mem.Disp);
    return;
  }
  RegNo r = NewReg(4);
  MemOperand m = mem;
  m.Size = 4;
  if (m.Scale) as_.EmitRMSIB(mnLEA, r, m);
  else as_.EmitRM(mnLEA, r, m);
  as_.EmitR(mnPUSH, r);
  as_.Registers().FreeReg(r);
}

// ---- registers -------------------------------------------------------------------

RegNo CodeGenerator::ShrinkReg(int reg, int size) {
  if (RegSize(reg) == 1) Internal("Illegal shrink reg");
  int full = FullReg(reg);
  if (full == rESI || full == rEDI) {
    RegNo small = WordOf(reg);
    if (size == 2) return small;
    // SI and DI have no byte view: the word goes into a register that has
    // one, and its low byte is the result.
    RegNo w = NewByteCapableWord();
    as_.EmitRR(mnMOV, w, small);
    as_.Registers().FreeReg(reg);
    as_.Registers().FreeReg(FullReg(w) + 20);  // only the low byte stays taken
    return LowByteOf(w);
  }
  if (size == 2) return RegSize(reg) == 4 ? WordOf(reg) : AsReg(reg);
  // The low byte is the value now: the high byte goes back, so that
  // freeing the low byte later frees the whole register (unless another
  // value lives in it).
  if (RegSize(reg) > 1 && !HeldElsewhere(reg, nullptr)) as_.Registers().FreeReg(full + 20);
  return LowByteOf(reg);
}

// A register of `size` outside the families in `avoid` (32-bit register
// numbers): a free family first, else one that only shared values own
// (they are given up).  Instructions that need EAX, ECX or EDX take their
// other registers here.
RegNo CodeGenerator::AllocExcept(int size, std::initializer_list<int> avoid) {
  RegNo r = TryAllocExcept(size, avoid);
  if (r == rNone) Internal("No more Registers");
  return r;
}

RegNo CodeGenerator::TryAllocExcept(int size, std::initializer_list<int> avoid) {
  RegisterFile &regs = as_.Registers();
  static const int kOrder[] = {rEBX, rECX, rEDX, rEAX, rESI, rEDI};
  auto allowed = [&](int r) {
    if (size == 1 && r >= rESI) return false;
    for (int a : avoid)
      if (a == r) return false;
    return true;
  };
  auto view = [&](int r) { return size == 4 ? r : size == 2 ? r + 8 : r + 16; };
  auto views = [](int r) { return r <= rEBX ? std::vector<int>{r, r + 8, r + 16, r + 20} : std::vector<int>{r, r + 8}; };
  for (int pass = 0; pass < 2; ++pass) {
    for (int r : kOrder) {
      if (!allowed(r)) continue;
      bool used = false, owned = false, parked = false;
      for (int v : views(r)) {
        used = used || regs.IsUsed(v);
        owned = owned || regs.Owner(v);
        parked = parked || regs.SecondOwner(v);
      }
      if (pass == 0 ? (used || owned || parked) : (parked || !owned)) continue;
      for (int v : views(r)) regs.DropReg(v);
      regs.MarkUsed(view(r));
      return AsReg(view(r));
    }
  }
  return rNone;
}

// A 16-bit register that has byte views (when all four hold values, a
// 32-bit one moves to ESI or EDI first).
RegNo CodeGenerator::NewByteCapableWord() {
  RegNo r = TryAllocExcept(2, {rESI, rEDI});
  if (r != rNone) return r;
  FreeByteFamily();
  return AllocExcept(2, {rESI, rEDI});
}

void CodeGenerator::ConditionToRegister(OperandRecord &out) {
  static const MnemonicId kSet[] = {mnSETL, mnSETG, mnSETLE, mnSETGE, mnSETE, mnSETNE, mnSETB, mnSETA, mnSETBE, mnSETAE};
  int32_t code = out.Location.Reg;
  RegNo r = NewReg(1);
  as_.EmitR(kSet[code - tkLess], r);
  MakeRegister(out, r);
}

// Frees `reg` for an instruction that needs it: its value moves to a free
// register (owners and the parked operand follow) or is pushed (returns 1).
int CodeGenerator::VacateRegister(int reg, OperandRecord &operand, bool keepEdx) {
  RegisterFile &regs = as_.Registers();
  int full = FullReg(reg);
  // A register a call in progress has saved is restored after the call:
  // its value may not move, only be pushed again.
  if (AliasMask(full) & (Proc().savedMask | Proc().pinnedMask)) {
    as_.EmitR(mnPUSH, FamilyOf(reg));
    return 1;
  }
  RegNo free = rNone;
  bool bytesUsed = full <= rEBX && (regs.IsUsed(full + 16) || regs.IsUsed(full + 20));
  for (RegNo r : {rEBX, rECX, rEDX, rESI, rEDI}) {
    bool fits = !bytesUsed || r <= rEBX;
    if (fits && r != full && !(keepEdx && r == rEDX) && !regs.IsUsed(r) && !regs.IsUsed(r + 8) && !regs.Owner(r)) {
      free = r;
      break;
    }
  }
  if (free == rNone) {
    as_.EmitR(mnPUSH, FamilyOf(reg));
    return 1;
  }
  // The new register is taken view by view as the old one was: a value
  // in AL moves to BL without taking BH.
  auto to = [&](int view) {
    return view == full ? free : view == full + 8 ? free + 8 : view == full + 16 ? free + 16 : free + 20;
  };
  bool anyView = false;
  for (int view : {full + 16, full + 20}) {
    if (full <= rEBX && free <= rEBX && regs.IsUsed(view)) {
      regs.MarkUsed(to(view));
      anyView = true;
    }
  }
  if (!anyView) regs.MarkUsed(free);
  as_.EmitRR(mnMOV, free, FamilyOf(reg));
  for (int view : {full, full + 8, full + 16, full + 20}) {
    if (view >= 24) continue;
    int to = view == full ? free : (view == full + 8 ? free + 8 : (view == full + 16 ? free + 16 : free + 20));
    if (OperandRecord *o = regs.Owner(view)) {
      regs.SetOwner(view, nullptr);
      o->Location.Reg = to;
      regs.SetOwner(to, o);
      reinterpret_cast<NodeOwner *>(o)->node->Reg = to;
    }
    if (OperandRecord *s = regs.SecondOwner(view)) {
      regs.SetSecondOwner(view, nullptr);
      if (s->Location.Reg == view) s->Location.Reg = to;
      if (s->Location.BaseReg == view) s->Location.BaseReg = to;
      regs.SetSecondOwner(to, s);
    }
  }
  // Only a register or an address names registers: an immediate's field
  // holds its value, which may look like the register's number.
  bool named = operand.ValueKind == okRegister || IsMemoryKind(operand.ValueKind);
  if (named && operand.Location.Reg >= 0 && operand.Location.Reg < 24 && FullReg(operand.Location.Reg) == full)
    operand.Location.Reg = operand.Location.Reg - full + free;
  if (named && IsMemoryKind(operand.ValueKind) && operand.Location.BaseReg >= 0 && operand.Location.BaseReg < 24 && FullReg(operand.Location.BaseReg) == full)
    operand.Location.BaseReg = operand.Location.BaseReg - full + free;
  regs.DropReg(full);
  return 0;
}

// ---- protecting an operand during allocations -------------------------------------

CodeGenerator::Protect::Protect(RegisterFile &regs, OperandRecord &op) : regs_(regs), op_(&op) {
  bool holds = op.ValueKind == okRegister || (op.ValueKind >= okMemory && op.ValueKind <= okCompMemory);
  if (!holds) return;
  int regs2[2] = {op.Location.Reg, op.ValueKind == okRegister ? int(rNone) : op.Location.BaseReg};
  for (int i = 0; i < 2; ++i) {
    int r = regs2[i];
    if (r < 0 || r >= 24 || r == rEBP || r == rESP || regs_.SecondOwner(r)) continue;
    reg_[i] = r;
    saved_[i] = regs_.SecondOwner(r);
    regs_.SetSecondOwner(r, &op);
  }
}

// Only the entries that still name the operand are undone (a move by
// VacateRegister may have carried one to another register).
CodeGenerator::Protect::~Protect() {
  for (int r = 0; r < 24; ++r) {
    if (!op_ || regs_.SecondOwner(r) != op_) continue;
    OperandRecord *restore = nullptr;
    for (int i = 0; i < 2; ++i)
      if (reg_[i] == r) restore = saved_[i];
    regs_.SetSecondOwner(r, restore);
  }
}

// ---- holding the left operand while the right one is generated --------------------

void CodeGenerator::Hold(CodeNode *rightNode, OperandRecord &left, Held &h, int spareWanted) {
  h = Held{};
  RegisterFile &regs = as_.Registers();
  int need = rightNode ? rightNode->Need : 0;
  // Deep: the sibling may need more than four registers, or fewer than three
  // would be left once this operand is parked (operands parked further out
  // keep theirs; a division needs EAX, EDX and a third for its divisor).
  bool deep = need > 4 || SpareFamilies(left) < spareWanted;
  // A register another operand is parked in stays where it is (pushing it
  // would take it from that operand): this one is parked there too.
  if (left.ValueKind == okRegister && deep && !ParkedElsewhere(left.Location.Reg, &left)) {
    int r = left.Location.Reg;
    h.pushed = true;
    h.pushedReg = r;
    as_.EmitR(mnPUSH, RegSize(r) == 1 ? WordOf(r) : AsReg(r));
    regs.DropReg(r);
    return;
  }
  if (IsMemoryKind(left.ValueKind) && deep && UsesAllocatedRegs(left.Location)) {
    // A deep sibling could need every register the address occupies: the
    // address goes onto the stack and comes back in one register.
    MemOperand m = left.Location;
    FreeOperand(left);
    RegNo a = NewReg(4);
    m.Size = 4;
    if (m.Scale) as_.EmitRMSIB(mnLEA, a, m);
    else as_.EmitRM(mnLEA, a, m);
    as_.EmitR(mnPUSH, a);
    regs.FreeReg(a);
    h.pushedAddress = true;
    return;
  }
  int r = left.ValueKind == okRegister || IsMemoryKind(left.ValueKind) ? left.Location.Reg : rNone;
  if (r != rNone && r != rEBP) {
    h.reg = r;
    h.savedSecond = regs.SecondOwner(r);
    regs.SetSecondOwner(r, &left);
  }
  // The base register of a scaled address must follow a move too.
  int b = IsMemoryKind(left.ValueKind) && left.Location.Scale ? left.Location.BaseReg : rNone;
  if (b != rNone && b != rEBP && b != r && IsRealReg(b)) {
    h.baseReg = b;
    h.savedBaseSecond = regs.SecondOwner(b);
    regs.SetSecondOwner(b, &left);
  }
}

// The 32-bit register families an allocation may still take besides the
// ones `op` occupies: free ones and those only shared values hold.
int CodeGenerator::SpareFamilies(const OperandRecord &op) {
  RegisterFile &regs = as_.Registers();
  auto mine = [&](int full) {
    auto in = [&](int r) { return r >= 0 && r < 24 && FullReg(r) == full; };
    if (op.ValueKind == okRegister) return in(op.Location.Reg);
    return IsMemoryKind(op.ValueKind) && (in(op.Location.Reg) || in(op.Location.BaseReg));
  };
  int spare = 0;
  for (int r : {rEAX, rECX, rEDX, rEBX, rESI, rEDI})
    if (!mine(r) && regs.FamilyAvailable(r)) ++spare;
  return spare;
}

bool CodeGenerator::ParkedElsewhere(int reg, const OperandRecord *self) {
  if (reg < 0 || reg >= 24) return false;
  RegisterFile &regs = as_.Registers();
  int full = FullReg(reg);
  for (int v : {full, full + 8, full + 16, full + 20}) {
    if (v >= 24 || (full > rEBX && v >= 16)) continue;
    if (OperandRecord *s = regs.SecondOwner(v); s && s != self) return true;
  }
  return false;
}

bool CodeGenerator::UsesAllocatedRegs(const MemOperand &m) {
  auto allocated = [](int r) { return IsRealReg(r) && r != rEBP && r != rESP; };
  return allocated(m.Reg) || (m.Scale && allocated(m.BaseReg));
}

// A register for a value popped back.  A word goes to SI or DI when every
// register with byte views is taken (code that needs its bytes moves it).
RegNo CodeGenerator::PopTarget(int size) {
  RegisterFile &regs = as_.Registers();
  if (size == 2 && !regs.Available(2)) FreeByteFamily();
  if (size == 2 && !regs.Available(2)) {
    RegNo r = TryAllocExcept(2, {});
    if (r != rNone) return r;
  }
  return NewReg(size);
}

// `sibling`: the operand generated meanwhile, kept from being handed out
// for the POP (it may also be a shared value's register).
void CodeGenerator::Restore(OperandRecord &left, Held &h, OperandRecord *sibling) {
  RegisterFile &regs = as_.Registers();
  if (h.pushed) {
    int old = h.pushedReg;
    int size = RegSize(old);
    RegNo r;
    if (sibling) {
      Protect keep(regs, *sibling);
      r = PopTarget(size == 1 ? 2 : size);
    } else {
      r = PopTarget(size == 1 ? 2 : size);
    }
    as_.EmitR(mnPOP, r);
    left.Location.Reg = size == 1 ? FullReg(r) + (old >= rAH ? 20 : 16) : r;
    // A byte comes back in one half of the word: the other half is free.
    if (size == 1) regs.FreeReg(FullReg(r) + (old >= rAH ? 16 : 20));
    return;
  }
  if (h.pushedAddress) {
    RegNo r;
    if (sibling) {
      Protect keep(regs, *sibling);
      r = NewReg(4);
    } else {
      r = NewReg(4);
    }
    as_.EmitR(mnPOP, r);
    left.Location = MemOperand{nullptr, left.Location.Size, r, 0};
    return;
  }
  if (h.reg == rNone && h.baseReg == rNone) return;
  // The parked operand may have moved (VacateRegister rewrote it).  An
  // operand parked in the same register before it (a shared value used
  // twice, say) was not the register's second owner meanwhile: it moves
  // along.
  bool scaled = IsMemoryKind(left.ValueKind) && left.Location.Scale;
  for (int r = 0; r < 24; ++r) {
    if (regs.SecondOwner(r) != &left) continue;
    OperandRecord *back = nullptr;
    if (r == left.Location.Reg) {
      back = h.savedSecond;
      if (back) MoveParked(*back, h.reg, r);
    } else if (scaled && r == left.Location.BaseReg) {
      back = h.savedBaseSecond;
      if (back) MoveParked(*back, h.baseReg, r);
    }
    regs.SetSecondOwner(r, back);
  }
}

// `op`'s registers of the family of `from` now live in the family of `to`.
void CodeGenerator::MoveParked(OperandRecord &op, int from, int to) {
  int a = FullReg(from), b = FullReg(to);
  if (a == b) return;
  auto move = [&](int32_t &reg) {
    if (reg >= 0 && reg < 24 && FullReg(reg) == a) reg = reg - a + b;
  };
  if (op.ValueKind == okRegister) move(op.Location.Reg);
  if (IsMemoryKind(op.ValueKind)) {
    move(op.Location.Reg);
    move(op.Location.BaseReg);
  }
}

// Both operands of a binary operator, the left one held while the right
// one is generated; conditions become registers.
void CodeGenerator::GenOperands(CodeNode *node, OperandRecord &left, OperandRecord &right, int spareWanted) {
  GenOperandValue(node->Left, left);
  if (left.ValueKind == okCondition) ConditionToRegister(left);
  Held h;
  Hold(node->Right, left, h, spareWanted);
  GenOperandValue(node->Right, right);
  if (right.ValueKind == okCondition) ConditionToRegister(right);
  Restore(left, h, &right);
}

namespace {

// Short-circuit code: it jumps to the current true and false labels
// instead of delivering a value.
bool JumpsToLabels(const CodeNode *node) {
  if (!node) return false;
  if (node->Code == tkAndBoolean || node->Code == tkOrBoolean) return true;
  return node->Code == tkNotBoolean && JumpsToLabels(node->Left);
}

}  // namespace

// An operand whose value the operator needs: a short-circuit operand (of
// XOR, say, or of a Boolean = or <>) gets labels of its own, so that its
// jumps do not leave the enclosing expression.
void CodeGenerator::GenOperandValue(CodeNode *node, OperandRecord &out) {
  if (sw_.completeBool || !JumpsToLabels(node)) return GenExpression(node, out);
  int size = node->Type && (node->Type->Size == 2 || node->Type->Size == 4) ? node->Type->Size : 1;
  MaterialiseBoolean(node, out, size);
}

// ---- Boolean values --------------------------------------------------------------

bool CodeGenerator::IsLeafOrCompare(const CodeNode *node) const {
  int32_t c = node->Code;
  return c == tkConstant || IsVariableCode(c) || (c >= tkLess && c <= tkGreaterEqualUnsigned) ||
         c == tkStringCompare || c == tkVariantCompare || c == tkIn || c == tkSetCompare ||
         (c >= tkFloatLess && c <= tkFloatNotEqual);
}

// A Boolean expression as a value: short-circuit code jumps to the labels
// F and T, which load 0 or 1.
void CodeGenerator::MaterialiseBoolean(CodeNode *node, OperandRecord &out, int size, Want want) {
  if (sw_.completeBool || IsLeafOrCompare(node)) {
    GenExpression(node, out, want);
    return;
  }
  int32_t f = NewLabel(), t = NewLabel();
  int32_t savedF = Proc().falseLabel, savedT = Proc().trueLabel;
  Proc().falseLabel = f;
  Proc().trueLabel = t;
  GenExpression(node, out, want);
  Proc().falseLabel = savedF;
  Proc().trueLabel = savedT;
  // The code may have jumped to F or T already: a constant becomes one
  // more jump and a value a comparison, so that every path loads 0 or 1.
  if (out.ValueKind == okImmediate) {
    as_.EmitJMP(mnJMP, out.Location.Reg ? t : f);
    return LabelsToValue(out, size, f, t);
  }
  if (out.ValueKind != okCondition) {
    if (out.ValueKind == okRegister) {
      as_.EmitRI(mnCMP, RegOf(out), 0);
    } else if (IsMemoryKind(out.ValueKind)) {
      MemOperand m = out.Location;
      m.Size = out.ValueSize == 2 || out.ValueSize == 4 ? out.ValueSize : 1;
      as_.EmitMI(mnCMP, m, 0);
    } else {
      Internal("GenBoolShort error");
    }
    FreeOperand(out);
    out = OperandRecord{};
    out.ValueKind = okCondition;
    out.ValueSize = 1;
    out.Location.Reg = tkNotEqual;
  }
  JumpSequence(out, size, f, t);
}

namespace {
const MnemonicId kJumpIfTrue[] = {mnJL, mnJG, mnJLE, mnJGE, mnJE, mnJNE, mnJB, mnJA, mnJBE, mnJAE};
const MnemonicId kJumpIfFalse[] = {mnJGE, mnJLE, mnJG, mnJL, mnJNE, mnJE, mnJAE, mnJBE, mnJA, mnJB};
}  // namespace

MnemonicId JumpIfTrue(int32_t code) { return kJumpIfTrue[code - tkLess]; }
MnemonicId JumpIfFalse(int32_t code) { return kJumpIfFalse[code - tkLess]; }

void CodeGenerator::JumpSequence(OperandRecord &out, int size, int32_t f, int32_t t) {
  as_.EmitJMP(JumpIfTrue(out.Location.Reg), t);
  LabelsToValue(out, size, f, t);
}

// F: 0, T: 1, in a new register of `size`.
void CodeGenerator::LabelsToValue(OperandRecord &out, int size, int32_t f, int32_t t) {
  int32_t e = NewLabel();
  as_.DefineLocalLabelFree(f);
  RegNo r = NewReg(size);
  as_.EmitRI(mnMOV, r, 0);
  as_.EmitJMP(mnJMP, e);
  as_.DefineLocalLabelFree(t);
  as_.EmitRI(mnMOV, r, 1);
  as_.DefineLocalLabelFree(e);
  MakeRegister(out, r);
}

// ---- dispatch by node code ----------------------------------------------------------

void CodeGenerator::Dispatch(CodeNode *node, OperandRecord &out, Want want) {
  int32_t c = node->Code;
  switch (c) {
    case tkFunction: case tkFunctionId: case tkObjectFunction: case tkConstructorId: case tkClassFunction:
    case tkInherited: return GenFunktion(node, out);
    case tkNot: return GenNot(node, out);
    case tkPeriod: return GenRecordSelect(node, out);
    case tkLBracket: {
      CodeNode *base = node->Left && node->Left->Code == tkCaret ? node->Left->Left : nullptr;
      CodeNode *temp = want == Want::Address ? nullptr : AnsiTemporaryVar(base);
      return temp ? GenTemporaryIndex(node, temp, out) : GenLBrac(node, out);
    }
    case tkCaret: return GenArrow(node, out);
    case tkStringText:
      out.ValueKind = okStringConst;
      out.ValueSize = 255;
      out.Location.Symbol = node->Info.text;  // the text, with its length
      out.Location.Reg = int32_t(StringLabel(node->Info.text));
      return;
    case tkConstant:
      out.ValueKind = okImmediate;
      out.ValueSize = 4;
      out.Location.Reg = node->Info.value;
      return;
    case tkStdFunc: return StdFuncStat(node, out);
    case tkFloatNumber:
      out.ValueKind = okFloatConst;
      out.ValueSize = 10;
      out.Location.Reg = FloatLabel(node);
      return;
    case tkPlus: case tkMinus: case tkOr: case tkAnd: case tkXor: case tkXorBoolean: return GenPlusMinus(node, out);
    case tkOrBoolean: case tkAndBoolean:
      return sw_.completeBool ? GenPlusMinus(node, out) : GenBoolShort(node, out);
    case tkNotBoolean: return GenBoolNot(node, out);
    case tkShl: case tkShr: return GenShlShr(node, out);
    case tkIntConvert2: case tkUnsignedConvert2: case tkIntConvert4: case tkUnsignedConvert4: return GenMovZX(node, out);
    case tkShrink2: case tkShrink1: return GenShrink(node, out);
    case tkIntTimes: case tkUnsignedTimes: case tkIntDivide: case tkUnsignedDivide: case tkIntModulo:
    case tkUnsignedModulo: return GenMulDiv(node, out);
    case tkAddrOp: return GenAddrOp(node, out);
    case tkNestedVariable: return GenNestedVariable(node, out);
    case tkObjectAddrOp:
      out.ValueKind = okMethodDesignator;
      out.ValueSize = 8;
      out.Location.Reg = 0;
      Proc().methodDesignator = node;
      return;
    case tkNegate: return GenNegate(node, out);
    case tkTypeCast: return GenTypeCast(node, out, want);
    case tkRangeCheck: return GenRangeCheck(node, out);
    case tkStringAdd: return GenStrAdd(node, out);
    case tkTempStringAssign: return GenTempStringAssign(node, out);
    case tkStringCompare: return GenStrCompare(node, out);
    case tkAnsiStringCopyClear: return GenAnsiCopyClear(node, out);
    case tkIs: case tkAs: return GenISAS(node, out);
    case tkSlash: case tkFloatTimes: case tkFloatAdd: case tkFloatMinus: return GenFloatDivMulAddSub(node, out);
    case tkFloatNegate: return GenFloatNegate(node, out);
    case tkTempFloatAssign: return GenTempFloatAssign(node, out);
    case tkLoadFloatValue: return GenLoadFloatValue(node, out);
    case tkOpenArrayConstructor: return GenOpenArrayAssign(node, out);
    case tkTempVariantAssign: return GenTempVariantAssign(node, out);
    case tkTempObjProcAssign: return GenTempObjProcAssign(node, out);
    case tkVariantOp: return GenVariantOp(node, out);
    case tkVariantCompare: return GenVariantCompare(node, out);
    case tkIn: return GenIN(node, out);
    case tkSetConstant: return GenSetConstant(node, out);
    case tkSetAdd: case tkSetMul: case tkSetMinus: case tkSetCompare: case tkSetTemporary: case tkSetAssign:
    case tkSetInclude: case tkSetExclude: return GenSetAssign(node, out);
    default: break;
  }
  if (c >= tkLess && c <= tkGreaterEqualUnsigned) return GenCompare(node, out);
  if (c >= tkFloatLess && c <= tkFloatNotEqual) return GenFloatDivMulAddSub(node, out);
  Internal(std::string("Fatal code generator error (RValue) (") + TokenText(c) + ")");
}

}  // namespace tv
