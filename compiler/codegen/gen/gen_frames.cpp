// Segments, opening and closing procedures, the prologue (frame, probes,
// copies of value parameters, cleared managed locals, the result buffer)
// and the epilogue (released managed values, the result, the return),
// literal pools, stack allocation with probes and block copies.
#include <string>

#include "codegen/gen/gen.h"
#include "frontend/sema/layout.h"
#include "frontend/trees/trees.h"
#include "frontend/sema/attached_records.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

// Both allocation routines lower ESP by at most this much before touching the new top of the
// stack. A larger step could jump over the guard page through which a stack grows, and the next
// access would fault.
constexpr uint32_t kProbeStep = 2048;  // below a page: every page is touched

std::string Signed(int32_t v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

bool ResultThroughBuffer(const TypeRecord *t) { return HasBigResult(t); }


}  // namespace

// The listing, the prologue and the release of locals all filter through this test, so the set of
// variables that is prepared is the same set that is released. A change here alters both sides
// together.
bool CodeGenerator::IsFrameVar(const IdentRecord *routine, const IdentRecord *v) const {
  (void)routine;
  return v->Kind == tkVariable && v->Level > 2 && v->Type && !IsAbsoluteVar(v) && !ImageOf(v) &&
         v->ProcFlags != pmField;
}

// ---- segments and procedures ------------------------------------------------------

void CodeGenerator::OpenCodeSegmentImpl() {
  if (as_.Streams().segment != SegmentState::None) as_.AsmError(kAsmIllegalSegment, "");
  as_.SetModule(Outcome() == 1, Outcome() == 2, settings_.target);
  as_.SetSegment(SegmentState::Code);
  as_.ListLine("CODE SEGMENT PARA 'CODE'");
}

// Starts a procedure with an empty register cache, a reset register file and a fresh proc_ state,
// so nothing learnt in the previous procedure leaks into this one. Procedures do not nest:
// CloseProc has to end the current one first. The routine may be null, and then there is no method
// comment.
void CodeGenerator::OpenProc(IdentRecord *routine, const std::string &label) {
  as_.ClearRegCache();
  if (routine && IsMethodKind(routine->Kind) && as_.Streams().listingOn) {
    const RoutineExtra *x = ExtraOf(routine);
    std::string cls = x && x->ClassType ? std::string(NameText(x->ClassType->Name)) : "";
    as_.ListComment("Object Procedure " + cls + "." + std::string(NameText(routine->Name)));
  }
  if (as_.CurrentProcedure()) as_.AsmError(kAsmIllegalProc, label);
  LabelRecord *rec = as_.DefineLabel(label, int32_t(as_.CodeOffset()));
  as_.OpenProcedure(rec);
  as_.ListLine(label + " PROC NEAR32");
  if (settings_.DebugInfo())
    Debug([&](debug::DebugRecorder &r) { r.NewDbgProc(label, DebugDisplayName(routine)); });
  as_.Registers().ResetRegisters();
  proc_.emplace();
  proc_->routine = routine;
}

// Ends what OpenProc began. The literals are flushed first because FlushProcData works on the
// proc_ state, which is discarded at the end, and because their bytes have to lie before the
// procedure is closed.
void CodeGenerator::CloseProc() {
  as_.ClearRegCache();
  LabelRecord *proc = as_.CurrentProcedure();
  if (!proc) as_.AsmError(kAsmIllegalEndp, "");
  FlushProcData();
  // The name is copied while the procedure is still the current one, for the ENDP line written
  // after it is closed.
  std::string name = proc->Name ? proc->Name : "";
  as_.CloseProcedure();
  as_.ListLine(name + " ENDP");
  as_.ListLine("");
  proc_.reset();
}

// "<CLASS>.<METHOD>" for methods, the name for other routines, empty for
// main bodies.
std::string CodeGenerator::DebugDisplayName(const IdentRecord *routine) const {
  if (!routine) return "";
  // Mixed case as declared when known.
  auto shown = [](const IdentRecord *id) { return std::string(NameText(id->MixedName ? id->MixedName : id->Name)); };
  const RoutineExtra *x = IsMethodKind(routine->Kind) ? ExtraOf(routine) : nullptr;
  // A method whose class is not known falls through to its bare name.
  if (x && x->ClassType) return shown(x->ClassType) + "." + shown(routine);
  return shown(routine);
}

void CodeGenerator::BeginProcImpl(IdentRecord *routine) { OpenProc(routine, RoutineLabel(routine)); }

// The literals of the procedure follow its code.
void CodeGenerator::FlushProcData() {
  // Takes the current list heads from the tree pool when there is one. The three lists are then
  // written in turn, with a local label defined in front of each literal so that the code above
  // can refer to it.
  if (module_.trees) Proc().trees = module_.trees->Trees();
  for (const FloatConstRecord *f = Proc().trees.Floats; f; f = f->Next) {
    as_.DefineLocalLabel(int32_t(f->Label));
    for (uint8_t b : f->Bytes) as_.EmitDB(b);
  }
  for (const StringConstRecord *s = Proc().trees.Strings; s; s = s->Next) {
    as_.DefineLocalLabel(int32_t(s->Label));
    std::string_view text = NameText(s->Text);
    // At most 255 characters of the text are written, then a zero byte: a text of 300 characters
    // loses its last 45.
    as_.EmitDBString(text.substr(0, 255));
    as_.EmitDB(0);
  }
  for (const ConstBlockRecord *b = Proc().trees.Blocks; b; b = b->Next) {
    as_.DefineLocalLabel(int32_t(b->Label));
    for (uint32_t i = 0; i < b->Size; ++i) as_.EmitDB(b->Data[i]);
  }
  // Drops the heads kept in the procedure's state; the literals themselves were written above.
  Proc().trees.Floats = nullptr;
  Proc().trees.Strings = nullptr;
  Proc().trees.Blocks = nullptr;
}

// The label of a string constant of the body (pooled on first use).
uint32_t CodeGenerator::StringLabel(InternedName text) {
  // What comes back is just a label number. The label gets its address when FlushProcData writes
  // the pooled strings, so code may refer to it before it is defined.
  if (!module_.trees) Internal("String constant not pooled");
  return module_.trees->StringConstLabel(text);
}

// ---- stack allocation and copies ---------------------------------------------------

void CodeGenerator::EmitStackAlloc(uint32_t n) {
  // Lowers ESP by a size known at compile time. For n = 5000 the loop runs 5000 / 2048 = 2 times
  // and takes 4096 bytes, then a last step takes the remaining 904. The larger sizes overwrite
  // ECX; EAX keeps its value.
  MemOperand top{nullptr, 4, rESP, 0};
  if (n < kProbeStep) {
    as_.EmitRI(mnSUB, rESP, int32_t(n));
    as_.ListComment("Perform stack probe");
    // Whatever EAX holds is stored; the write to the new page is what counts, and the slot has no
    // contents yet.
    as_.EmitMR(mnMOV, top, rEAX);
    return;
  }
  as_.EmitS(mnCLD);
  // LOOP decrements ECX before testing it, so a count of zero would run 2^32 times. The early
  // return for n below kProbeStep guarantees a count of at least 1.
  as_.EmitRI(mnMOV, rECX, int32_t(n / kProbeStep));
  int32_t loop = NewLabel();
  as_.DefineLocalLabel(loop);
  as_.EmitRI(mnSUB, rESP, int32_t(kProbeStep));
  as_.ListComment("Perform stack probe");
  as_.EmitMR(mnMOV, top, rEAX);
  as_.EmitJMP(mnLOOP, loop);
  if (n % kProbeStep == 0) return;
  as_.EmitRI(mnSUB, rESP, int32_t(n % kProbeStep));
  as_.ListComment("Perform stack probe");
  as_.EmitMR(mnMOV, top, rEAX);
}

// ESP drops by EAX bytes (a size known at run time), touching every page
// on the way down; ECX is used, EAX kept.
void CodeGenerator::ProbedRuntimeAlloc() {
  // With EAX = 5000, ECX goes 5000, 2952, 904, and the final SUB takes the 904. A size of zero
  // skips the loop and leaves ESP where it was. The probe is a TEST, which reads memory without
  // changing it.
  int32_t loop = NewLabel(), last = NewLabel();
  MemOperand top{nullptr, 4, rESP, 0};
  as_.EmitRR(mnMOV, rECX, rEAX);
  as_.DefineLocalLabel(loop);
  // The comparison is unsigned, and a rest of exactly 2048 leaves the loop too, to be taken by the
  // last SUB.
  as_.EmitRI(mnCMP, rECX, int32_t(kProbeStep));
  as_.EmitJMP(mnJBE, last);
  as_.EmitRI(mnSUB, rESP, int32_t(kProbeStep));
  as_.EmitMR(mnTEST, top, rESP);
  as_.EmitRI(mnSUB, rECX, int32_t(kProbeStep));
  as_.EmitJMP(mnJMP, loop);
  as_.DefineLocalLabel(last);
  as_.EmitRR(mnSUB, rESP, rECX);
  as_.EmitMR(mnTEST, top, rESP);
}

// Copies n bytes inline. With sp or dp set, the operand is a slot holding the block's address;
// otherwise it is the block itself. From 6 bytes on a REP MOVS is used, below that single moves
// through ECX. The emitted code may overwrite ECX, ESI and EDI, which is why they are forgotten
// and marked used first.
void CodeGenerator::EmitBlockCopy(MemOperand src, bool sp, MemOperand dst, bool dp, uint32_t n) {
  if (n == 0) return;
  RegisterFile &regs = as_.Registers();
  ForgetSharedValues({rECX, rEDI, rESI});
  for (int r : {rECX, rEDI, rESI}) regs.MarkUsed(r);
  // Tells whether the operand's address is built on the given register in any width; register
  // numbers outside 0 to 23 do not match.
  auto uses = [](const MemOperand &m, int full) {
    return (m.Reg >= 0 && m.Reg < 24 && FullReg(m.Reg) == full) || (m.BaseReg >= 0 && m.BaseReg < 24 && FullReg(m.BaseReg) == full);
  };
  src.Size = dst.Size = 4;
  if (n >= 6) {
    // Loading ESI would destroy a destination address built on ESI, so EDI is then loaded first.
    // If the source is also built on EDI, neither order works: for source [EDI] and destination
    // [ESI], the destination address waits on the stack while ESI is loaded and is then popped
    // into EDI.
    bool dstFirst = uses(dst, rESI) && !uses(src, rEDI);
    bool viaStack = uses(dst, rESI) && uses(src, rEDI);
    if (viaStack) {
      if (dp) as_.EmitM(mnPUSH, dst);
      else PushAddressKeep(dst);
    }
    if (dstFirst) as_.EmitRM(dp ? mnMOV : mnLEA, rEDI, dst);
    as_.EmitRM(sp ? mnMOV : mnLEA, rESI, src);
    if (viaStack) as_.EmitR(mnPOP, rEDI);
    else if (!dstFirst) as_.EmitRM(dp ? mnMOV : mnLEA, rEDI, dst);
    as_.EmitS(mnCLD);
    RepString(mnMOVS, n);
  } else {
    // ECX carries the data in the loop below, so an address built on ECX is moved to ESI or EDI
    // beforehand. Otherwise the first load would destroy the address the next part needs.
    if (sp) {
      as_.EmitRM(mnMOV, rESI, src);
      src = MemOperand{nullptr, 4, rESI, 0};
    } else if (uses(src, rECX)) {
      as_.EmitRM(mnLEA, rESI, src);
      src = MemOperand{nullptr, 4, rESI, 0};
    }
    if (dp) {
      as_.EmitRM(mnMOV, rEDI, dst);
      dst = MemOperand{nullptr, 4, rEDI, 0};
    } else if (uses(dst, rECX)) {
      as_.EmitRM(mnLEA, rEDI, dst);
      dst = MemOperand{nullptr, 4, rEDI, 0};
    }
    uint32_t done = 0;
    while (done < n) {
      uint32_t left = n - done;
      // Takes the widest part that still fits: 5 bytes go as 4 at offset 0 and 1 at offset 4, 3
      // bytes as 2 and 1. Nothing past the block is read or written.
      int part = left >= 4 ? 4 : left >= 2 ? 2 : 1;
      RegNo reg = part == 4 ? rECX : part == 2 ? rCX : rCL;
      MemOperand s = src, d = dst;
      s.Size = d.Size = part;
      s.Disp += int32_t(done);
      d.Disp += int32_t(done);
      as_.EmitRM(mnMOV, reg, s);
      as_.EmitMR(mnMOV, d, reg);
      done += uint32_t(part);
    }
  }
  for (int r : {rECX, rEDI, rESI}) regs.FreeReg(r);
}

// ---- prologue -----------------------------------------------------------------------

void CodeGenerator::ListLocals(IdentRecord *routine) {
  if (!as_.Streams().listingOn || !routine->Locals.table) return;
  as_.ListComment("Locals:");
  for (IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl)
    if (IsFrameVar(routine, v))
      as_.ListComment(std::string(NameText(v->Name)) + " at [EBP" + Signed(int32_t(v->Value)) + "]");
  as_.ListComment("");
}

// Emits the entry code in an order the epilogue depends on: frame, open array copies, saved
// registers, then variables and result.
void CodeGenerator::GenPrologueImpl(IdentRecord *routine) {
  if (!routine) Internal("GenPrologue without procedure");
  ListLocals(routine);
  as_.EmitR(mnPUSH, rEBP);
  as_.EmitRR(mnMOV, rEBP, rESP);
  // The frame is rounded up to whole dwords and gets one more dword at its bottom for scratch use.
  // A Value2 of 10 gives 12 + 4 = 16, with the scratch slot at [EBP-16]. Even a routine without
  // locals therefore allocates 4 bytes.
  uint32_t size = ((routine->Value2 + 3) & ~3u) + 4;
  Proc().scratch = -int32_t(size);
  EmitStackAlloc(size);
  bool assembler = (routine->ProcFlags & kProcAssembler) != 0;
  // These copies lower ESP by sizes known at run time, so they must come before the registers are
  // pushed: EmitReturn pops those from the top of the stack and would otherwise pop array data. As
  // ESI, EDI and EBX are not saved yet, the instructions emitted for the copies keep to EAX, ECX
  // and EDX.
  if (!assembler) CopyOpenArrays(routine);
  if (routine->ProcFlags & (kProcCDecl | kProcApi)) {
    as_.EmitR(mnPUSH, rESI);
    as_.EmitR(mnPUSH, rEDI);
    as_.EmitR(mnPUSH, rEBX);
  }
  // Follows the saving of ESI and EDI, since block copies and clearing overwrite both.
  if (!assembler && routine->Locals.table)
    for (IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl)
      if (IsFrameVar(routine, v)) PrepareVariable(routine, v);
  // In a class method, a dword at [EBP+8] that is not null is taken as an address, and the dword
  // found there replaces the one at [EBP+12]. A class function returning through a buffer has one
  // more slot in between, so there it is [EBP+16]. With null the slot stays as passed.
  if (routine->Kind == tkClassProcedure || routine->Kind == tkClassFunction) {
    int32_t d = routine->Kind == tkClassFunction && ResultThroughBuffer(routine->Type) ? 16 : 12;
    int32_t skip = NewLabel();
    as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEBP, 8});
    as_.EmitRI(mnCMP, rEAX, 0);
    as_.EmitJMP(mnJE, skip);
    as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEAX, 0});
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, d}, rEAX);
    as_.DefineLocalLabel(skip);
  }
  if (IsFunctionKind(routine->Kind)) PrepareResult(routine);
  // The body starts with no register assumed to hold anything from the prologue.
  as_.Registers().ResetRegisters();
}

// An open array parameter takes two dwords: the array's address at off and its high index at off +
// 4. The byte count is (high + 1) * element size, so high = 2 with 8-byte elements copies 24
// bytes, and high = -1 copies none.
void CodeGenerator::CopyOpenArrays(IdentRecord *routine) {
  if (!routine->Locals.table) return;
  for (IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl) {
    if (!IsFrameVar(routine, v) || v->ProcFlags != pmValue || !v->Type->Open) continue;
    int32_t off = int32_t(v->Value);
    // The element's own size, TVarRec's too: the caller's array holds
    // exactly high + 1 of them.
    const TypeRecord *elem = v->Type->ElemType;
    int32_t e = elem && elem->Size > 0 ? elem->Size : 1;
    as_.ListComment("Make local copy of open array parameter");
    as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEBP, off + 4});
    as_.EmitR(mnINC, rEAX);
    as_.EmitRI(mnIMUL, rEAX, e);
    ProbedRuntimeAlloc();
    // The copy's address is taken before the pushes below move ESP away from it.
    as_.EmitRR(mnMOV, rECX, rESP);
    as_.EmitM(mnPUSH, MemOperand{nullptr, 4, rEBP, off});
    as_.EmitR(mnPUSH, rECX);
    as_.EmitR(mnPUSH, rEAX);
    // ECX has to survive this call, because the next line stores it as the parameter's new
    // address. From then on the body reaches the copy through the same slot.
    as_.EmitCallLabelKeep("SYSTEM.SAVEMOVE");
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, off}, rECX);
    // Must follow the store above: WalkOpenCopy reads the array address from [EBP+off] and would
    // otherwise add references to the caller's elements.
    if (HasManagedElements(v->Type)) WalkOpenCopy(off, e, rEAX, [&] { AddRefElement(elem); });
  }
}

// A value open array whose elements hold AnsiStrings (Variants too) or
// are records or arrays of them: its copy owns those strings as a byte
// copy does not.
bool CodeGenerator::HasManagedElements(const TypeRecord *t) {
  // Both the copying and the release of open arrays ask this, which keeps added and dropped
  // references in balance. Class elements are left out even if their type is marked Managed.
  const TypeRecord *elem = t && t->Open ? t->ElemType : nullptr;
  return elem && elem->Managed && elem->Kind != tyClass;
}

// Runs `each` for the high + 1 elements of the copy at [EBP+off], the
// element's address in `cursor`; ECX counts down.  The run-time routines
// called keep every register (they save them all).
void CodeGenerator::WalkOpenCopy(int32_t off, int32_t size, RegNo cursor, const std::function<void()> &each) {
  int32_t top = NewLabel(), done = NewLabel();
  as_.EmitRM(mnMOV, rECX, MemOperand{nullptr, 4, rEBP, off + 4});
  as_.EmitR(mnINC, rECX);
  as_.EmitRM(mnMOV, cursor, MemOperand{nullptr, 4, rEBP, off});
  // An empty array has high = -1, so ECX is 0 here and the loop is skipped; without the test, DEC
  // would wrap and the walk would run far past the copy.
  as_.EmitRI(mnCMP, rECX, 0);
  as_.EmitJMP(mnJLE, done);
  as_.DefineLocalLabel(top);
  each();
  // The cursor moves before DEC, because ADD sets the flags too and JNE has to see those of the
  // count. The code emitted by each() must leave ECX and the cursor intact.
  as_.EmitRI(mnADD, cursor, size);
  as_.EmitR(mnDEC, rECX);
  as_.EmitJMP(mnJNE, top);
  as_.DefineLocalLabel(done);
}

// The element at EAX gets its own reference, as a value parameter of
// its type would.
void CodeGenerator::AddRefElement(const TypeRecord *elem) {
  if (elem->Kind == tyVariant) {
    // A Variant holding a string (type code 256) gets a string of its own.
    int32_t skip = NewLabel();
    // The type code is the word at offset 0 and the string field starts right after it, at offset
    // 2. With any other type code the byte copy is left as it is.
    as_.EmitMI(mnCMP, MemOperand{nullptr, 2, rEAX, 0}, 256);
    as_.EmitJMP(mnJNE, skip);
    as_.EmitRM(mnLEA, rEDX, MemOperand{nullptr, 4, rEAX, 2});
    as_.EmitR(mnPUSH, rEDX);
    as_.EmitCallLabel("SYSTEM.!ANSICREATE_CLEAR");
    as_.DefineLocalLabel(skip);
    return;
  }
  // Strings, records and arrays are passed by address on the stack; for the latter two the type
  // information label is pushed as well.
  as_.EmitR(mnPUSH, rEAX);
  if (elem->Kind == tyAnsiString) {
    as_.EmitCallLabel("SYSTEM.!ANSICREATE_CLEAR");
    return;
  }
  as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(elem));
  as_.EmitCallLabel("SYSTEM.!ADDREFVARIANTANSITYPE");
}

// The element at ESI is released.
void CodeGenerator::ReleaseElement(const TypeRecord *elem) {
  // The string routine receives the address in ESI and nothing is pushed for it, while the other
  // two take it from the stack. Callers therefore load ESI in every case.
  if (elem->Kind == tyAnsiString) {
    as_.EmitCallLabel("SYSTEM.!FREEANSISTR");
    return;
  }
  if (elem->Kind == tyVariant) {
    as_.EmitR(mnPUSH, rESI);
    as_.EmitCallLabel("SYSTEM.!FREEVARIANT");
    return;
  }
  as_.EmitR(mnPUSH, rESI);
  as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(elem));
  as_.EmitCallLabel("SYSTEM.!FREEVARIANTANSITYPE");
}

// Runs while the prologue is generated, so references made in the body must already be recorded in
// the flags by then. The result variable and Self are exempt. Warning 5 governs locals, warning 6
// parameters.
void CodeGenerator::WarnUnused(IdentRecord *routine, IdentRecord *v) {
  if ((v->Flags & kIdentReferenced) || v == routine->ResultVar || routine->SelfVar == v) return;
  std::string name(NameText(v->MixedName ? v->MixedName : v->Name));
  std::string proc(NameText(routine->MixedName ? routine->MixedName : routine->Name));
  if (v->ProcFlags == pmPlain && settings_.Warn(5)) diag_.Warning("'" + name + "' is declared but never used in " + proc);
  else if (v->ProcFlags != pmPlain && settings_.Warn(6)) diag_.Warning("Parameter '" + name + "' is never used in " + proc);
}

// Where a frame variable lives, as the debug records tell it.
debug::DebugStorage CodeGenerator::DebugStorageOf(const IdentRecord *routine, const IdentRecord *v, bool copied) const {
  // Self is tested first, as its ProcFlags would otherwise class it as an ordinary parameter.
  if (v == routine->SelfVar && IsMethodKind(routine->Kind)) return debug::DebugStorage::SelfParameter;
  switch (v->ProcFlags) {
    case pmPlain:
      return v == routine->ResultVar && ResultThroughBuffer(routine->Type) ? debug::DebugStorage::BufferResult
                                                                           : debug::DebugStorage::LocalVariable;
    case pmVar: return debug::DebugStorage::VarParameter;
    case pmValue: return copied ? debug::DebugStorage::CopiedValueParameter : debug::DebugStorage::ValueParameter;
    case pmConst: return debug::DebugStorage::ConstParameter;
    default: return debug::DebugStorage::Other;
  }
}

void CodeGenerator::RecordLocal(const IdentRecord *routine, const IdentRecord *v, bool copied) {
  const TypeRecord *t = v->Type;
  std::string name(NameText(v->MixedName ? v->MixedName : v->Name));
  // For a copied parameter the debugger is given the copy's frame offset in Value2, because the
  // slot at Value holds just the address the caller passed.
  debug::DebugLocalInput in{name, DebugStorageOf(routine, v, copied), int32_t(copied ? v->Value2 : v->Value),
                            debugTypes_.Of(t)};
  in.size = t && t->Size > 0 ? uint32_t(t->Size) : 0;
  in.shortOrCString = t && (t->Kind == tyShortString || t->Kind == tyCString);
  Debug([&](debug::DebugRecorder &r) { r.NewDbgLocal(in); });
}

// Brings one frame variable into the state the body and the epilogue expect. Value parameters
// passed by address are copied to Value2, managed locals are cleared, and AnsiString parameters
// get a reference of their own. Other variables need no code. Open arrays are excluded from the
// copying because CopyOpenArrays has already dealt with them.
void CodeGenerator::PrepareVariable(IdentRecord *routine, IdentRecord *v) {
  const TypeRecord *t = v->Type;
  bool copied = v->ProcFlags == pmValue && !t->Open && routine->SelfVar != v && ValueParamPassedByAddress(t);
  if (settings_.DebugInfo() && settings_.LocalSymbols()) RecordLocal(routine, v, copied);
  WarnUnused(routine, v);
  std::string name(NameText(v->Name));
  int32_t off = int32_t(v->Value);
  if (copied) {
    int32_t copy = int32_t(v->Value2);
    as_.ListComment("Generate local stack copy for:" + name);
    MemOperand param{nullptr, 4, rEBP, off};
    if (t->Kind == tyVariant) {
      as_.EmitM(mnPUSH, param);
      as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, copy});
      as_.EmitR(mnPUSH, rEAX);
      as_.EmitCallLabel("SYSTEM.!VARIANTCREATE_CLEAR");
    } else if (t->Kind == tyShortString || t->Kind == tyCString) {
      as_.EmitM(mnPUSH, param);
      as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, copy});
      as_.EmitR(mnPUSH, rEAX);
      // The limit passed is one less than the type's size: 255 for a 256-byte string type, leaving
      // room for the length byte or the closing zero.
      as_.EmitI(mnPUSH, t->Size - 1, 4);
      as_.EmitCallLabel(t->Kind == tyShortString ? "SYSTEM.!STRCOPY" : "SYSTEM.!PCHARCOPY");
    } else {
      // The parameter slot holds a pointer to the caller's value, hence sp is true, while the
      // destination is the frame area itself.
      EmitBlockCopy(param, true, MemOperand{nullptr, 4, rEBP, copy}, false, uint32_t(t->Size));
      if (IsManagedAggregate(t)) {
        // The copy owns its strings too: the epilogue releases them.
        as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, copy});
        as_.EmitR(mnPUSH, rEAX);
        as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(t));
        as_.EmitCallLabel("SYSTEM.!ADDREFVARIANTANSITYPE");
      }
    }
    return;
  }
  // The epilogue releases these locals on all paths, even if the body never assigned them, so they
  // must not start with leftover stack contents. The result variable is left to PrepareResult.
  if (v->ProcFlags == pmPlain && v != routine->ResultVar && t->Managed && t->Kind != tyClass) {
    if (t->Kind == tyAnsiString) {
      as_.ListComment("Clear local Ansi string:" + name);
      as_.EmitMI(mnMOV, MemOperand{nullptr, 4, rEBP, off}, 0);
    } else {
      as_.ListComment("Clear local variable that contains AnsiStrings or Variants:" + name);
      as_.EmitRM(mnLEA, rEDI, MemOperand{nullptr, 4, rEBP, off});
      ClearManaged(off, uint32_t(t->Size), false);
    }
    return;
  }
  // Const parameters are included here, and ReleaseVariable likewise frees AnsiString parameters
  // of both kinds; the two conditions have to stay in step.
  if ((v->ProcFlags == pmValue || v->ProcFlags == pmConst) && t->Kind == tyAnsiString) {
    as_.ListComment("Copy Ansi string parameter:" + name);
    as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, off});
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitCallLabel("SYSTEM.!ANSICREATE_CLEAR");
  }
}

// Zeroes `size` bytes at EDI (viaEax: the address is in EAX first).
void CodeGenerator::ClearManaged(int32_t offset, uint32_t size, bool viaEax) {
  (void)offset;
  // The address has to leave EAX before EAX is zeroed as the fill value for STOS. Without viaEax
  // the caller has already loaded EDI.
  ForgetSharedValues({rECX, rEDI});
  if (viaEax) as_.EmitRR(mnMOV, rEDI, rEAX);
  as_.EmitS(mnCLD);
  as_.EmitRI(mnMOV, rEAX, 0);
  RepString(mnSTOS, size);
}

// Values kept in these register families for later uses (-O3) are
// forgotten: the code that follows overwrites the registers.
void CodeGenerator::ForgetSharedValues(std::initializer_list<int> families) {
  // The link is cut at both ends: the register loses its owner and the operand loses its location,
  // so later code cannot use a stale register.
  RegisterFile &regs = as_.Registers();
  for (int full : families)
    for (int v : {full, full + 8, full + 16, full + 20}) {
      // Only the families up to EBX have byte registers; for ESI or EDI the numbers from 16 on
      // would name registers of another family.
      if (full > rEBX && v >= 16) continue;
      if (OperandRecord *o = regs.Owner(v)) {
        regs.SetOwner(v, nullptr);
        o->Location.Reg = rNone;
      }
    }
}

// REP of a string instruction over n bytes: dwords, then the bytes left.
void CodeGenerator::RepString(MnemonicId mn, uint32_t n) {
  // For n = 11 this emits a REP over 2 dwords and another over 3 bytes; a part that would be empty
  // is left out. The second REP goes on where the first left ESI and EDI. Callers must have loaded
  // the addresses, cleared the direction flag and forgotten the registers.
  if (n / 4) {
    as_.EmitRI(mnMOV, rECX, int32_t(n / 4));
    as_.EmitS(mnREP);
    as_.EmitStrCommand(mn, 4);
  }
  if (n % 4) {
    as_.EmitRI(mnMOV, rECX, int32_t(n % 4));
    as_.EmitS(mnREP);
    as_.EmitStrCommand(mn, 1);
  }
}

// Saves the address of the caller's result buffer in the result variable's slot, then empties a
// managed buffer. Earlier contents are overwritten, not released.
void CodeGenerator::PrepareResult(IdentRecord *routine) {
  IdentRecord *result = routine->ResultVar;
  if (!result || !ResultThroughBuffer(routine->Type)) return;
  // The first parameter slot is at [EBP+8], above the saved EBP and the return address. A level
  // above 2 and a kind other than tkFunctionId each put one more dword before the buffer address:
  // a plain function finds it at 8, a nested one at 12, and with both it is 16.
  int32_t d = 8 + (routine->Level > 2 ? 4 : 0) + (routine->Kind != tkFunctionId ? 4 : 0);
  as_.ListComment("Copy function result buffer address");
  as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEBP, d});
  as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, int32_t(result->Value)}, rEAX);
  const TypeRecord *t = routine->Type;
  if (t->Kind == tyAnsiString) as_.EmitMI(mnMOV, MemOperand{nullptr, 4, rEAX, 0}, 0);
  else if (t->Managed && t->Kind != tyClass) ClearManaged(0, uint32_t(t->Size), true);
}

// ---- epilogue -----------------------------------------------------------------------

void CodeGenerator::ReleaseVariable(IdentRecord *routine, IdentRecord *v) {
  // Undoes PrepareVariable and the open array copy. Var parameters belong to the caller and the
  // result is still to be delivered, so neither is touched.
  const TypeRecord *t = v->Type;
  if (!t->Managed || t->Kind == tyClass || v->ProcFlags == pmVar || v == routine->ResultVar) return;
  std::string name(NameText(v->Name));
  int32_t off = int32_t(v->Value);
  bool param = v->ProcFlags == pmValue || v->ProcFlags == pmConst;
  if (!param && v->ProcFlags != pmPlain) return;
  if (t->Kind == tyAnsiString) {
    as_.ListComment((param ? "Free Ansi string parameter:" : "Free local Ansi string:") + name);
    as_.EmitRM(mnLEA, rESI, MemOperand{nullptr, 4, rEBP, off});
    as_.EmitCallLabel("SYSTEM.!FREEANSISTR");
    return;
  }
  // Stands after the AnsiString case on purpose: a const AnsiString has its own reference, whereas
  // other const parameters were neither copied nor given one.
  if (param && v->ProcFlags == pmConst) return;
  if (v->ProcFlags == pmValue && HasManagedElements(t)) {
    as_.ListComment("Free elements of open array value parameter:" + name);
    const TypeRecord *elem = t->ElemType;
    WalkOpenCopy(off, elem->Size, rESI, [&] { ReleaseElement(elem); });
    return;
  }
  // A copied value parameter is released at its copy in Value2; the slot at Value merely points to
  // the caller's data.
  int32_t at = param && v->Value2 ? int32_t(v->Value2) : off;
  if (t->Kind == tyVariant) {
    as_.ListComment((param ? "Free Variant value parameter:" : "Free local Variant:") + name);
    as_.EmitRM(mnLEA, rESI, MemOperand{nullptr, 4, rEBP, at});
    as_.EmitR(mnPUSH, rESI);
    as_.EmitCallLabel("SYSTEM.!FREEVARIANT");
    return;
  }
  as_.ListComment((param ? "Free value parameter that contains AnsiStrings or Variants:"
                         : "Free local variable that contains AnsiStrings or Variants:") + name);
  as_.EmitRM(mnLEA, rESI, MemOperand{nullptr, 4, rEBP, at});
  as_.EmitR(mnPUSH, rESI);
  as_.EmitOpNamedLabel(mnPUSH, TypeInfoLabel(t));
  as_.EmitCallLabel("SYSTEM.!FREEVARIANTANSITYPE");
}

// The landing of a function's implicit frame: what the function put into
// its caller's result buffer goes (the prologue emptied the buffer, so it
// holds the function's own references only); the caller never takes it.
void CodeGenerator::ReleaseResultBuffer(IdentRecord *routine) {
  IdentRecord *result = routine ? routine->ResultVar : nullptr;
  if (!result || !IsFunctionKind(routine->Kind) || !ResultThroughBuffer(routine->Type)) return;
  const TypeRecord *t = routine->Type;
  if (!t->Managed || t->Kind == tyClass) return;
  as_.ListComment("Free function result left by an exception");
  // A MOV, not a LEA: the slot holds the buffer's address, and ReleaseElement expects that address
  // in ESI.
  as_.EmitRM(mnMOV, rESI, MemOperand{nullptr, 4, rEBP, int32_t(result->Value)});
  ReleaseElement(t);
}

// On the normal way out and in the landing of the routine's implicit
// frame; each release leaves the variable empty, so a second one is void.
void CodeGenerator::ReleaseLocals(IdentRecord *routine) {
  // Assembler routines are skipped because the prologue prepares none of their variables, so there
  // is nothing to give back.
  if (!routine || (routine->ProcFlags & kProcAssembler) || !routine->Locals.table) return;
  for (IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl)
    if (IsFrameVar(routine, v)) ReleaseVariable(routine, v);
}

// Builds names such as MAIN.!T!TREC7 for a type TREC with serial 7 in unit MAIN.
std::string CodeGenerator::TypeInfoLabel(const TypeRecord *type) {
  const IdentRecord *ti = type ? type->TypeIdent : nullptr;
  std::string name = ti ? std::string(NameText(ti->Name)) : "";
  return (ti ? UnitOf(ti) : ModuleName()) + ".!T!" + name + std::to_string(ti ? ti->Serial : 0);
}

// Constructors and destructors return Self in EAX, real results go to the coprocessor stack, and
// the rest go to EAX. If the result went through a buffer, the slot holds the buffer's address,
// and that is what EAX returns.
void CodeGenerator::DeliverResult(IdentRecord *routine) {
  int32_t k = routine->Kind;
  if (k == tkConstructorId || k == tkDestructorId) {
    if (routine->SelfVar) as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEBP, int32_t(routine->SelfVar->Value)});
    return;
  }
  IdentRecord *result = routine->ResultVar;
  if (!IsFunctionKind(k) || !result || !routine->Type) return;
  const TypeRecord *t = routine->Type;
  MemOperand slot{nullptr, 4, rEBP, int32_t(result->Value)};
  if (IsRealKind(t->Kind)) {
    OperandRecord op;
    // Comp and Currency values are stored as integers, so they are loaded with FILD rather than
    // FLD.
    op.ValueKind = t->Kind == tyComp || t->Kind == tyCurrency ? okCompMemory : okFloatMemory;
    op.ValueSize = t->Size;
    op.Location = slot;
    as_.EmitCoproM(t->Kind == tyComp || t->Kind == tyCurrency ? mnFILD : mnFLD, op);
    return;
  }
  // A Byte or Word result was stored in its own width: read back as a
  // dword the load would wait for the store to leave the processor's
  // store buffer; read in the same width it is forwarded from there.
  bool narrow = (t->Size == 1 || t->Size == 2) &&
                (t->Kind == tyBoolean || t->Kind == tyByteBool || t->Kind == tyWordBool || t->Kind == tyChar ||
                 t->Kind == tyShortInt || t->Kind == tyInteger || t->Kind == tyByte || t->Kind == tyWord ||
                 t->Kind == tyEnum);
  // The upper bits of EAX become zero for signed types too: a ShortInt of -1 arrives as 255, so
  // the caller has to take the low part and extend it itself.
  if (narrow) {
    slot.Size = int32_t(t->Size);
    as_.EmitRM(mnMOVZX, rEAX, slot);
  } else {
    as_.EmitRM(mnMOV, rEAX, slot);
  }
  if (t->Kind == tyAnsiString) {
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitCallLabel("SYSTEM.!DECANSI");
  }
}

// Pops mirror the prologue's pushes in reverse, so ESP must be back where the prologue left it.
// LEAVE then drops the whole frame, open array copies of any size included.
void CodeGenerator::EmitReturn(IdentRecord *routine) {
  bool cOrder = (routine->ProcFlags & (kProcCDecl | kProcApi)) != 0;
  if (cOrder) {
    as_.EmitR(mnPOP, rEBX);
    as_.EmitR(mnPOP, rEDI);
    as_.EmitR(mnPOP, rESI);
  }
  as_.EmitS(mnLEAVE);
  uint32_t n = routine->Value;
  bool apiWin32 = settings_.target == Target::Win32 && (routine->ProcFlags & kProcApi);
  // Value is the number of parameter bytes the routine removes itself. With Value = 12 an ordinary
  // routine ends in RET 12; a cdecl one ends in a plain RET and leaves the 12 bytes to its caller.
  // Api routines remove theirs on Win32 alone.
  if (n >= 1 && (!cOrder || apiWin32)) as_.EmitI(mnRETN32, int32_t(n), 2);
  else as_.EmitS(mnRETN32);
}

void CodeGenerator::GenEpilogueImpl(IdentRecord *routine) {
  if (Proc().inMain || !routine) return EndProcBodyImpl();
  // Locals go first, since releasing them calls the run-time and uses ESI and ECX. The result is
  // loaded afterwards, and EmitReturn leaves EAX and the coprocessor stack alone while it restores
  // the saved registers.
  ReleaseLocals(routine);
  DeliverResult(routine);
  EmitReturn(routine);
  CloseProc();
}

}  // namespace tv
