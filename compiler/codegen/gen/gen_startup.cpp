// Start-up and finalisation code of programs, libraries and units: the
// main body's frame, the hand-over of the loader's arguments to the
// run-time, the exception registration of programs, SYSTEMINIT, the unit
// initialisations in link order, address-valued typed constants, the exit
// sequences and a unit's FINALIZATION procedure.
#include <algorithm>
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "frontend/sema/module_records.h"
#include "frontend/sema/scopes.h"
#include "frontend/trees/trees.h"

namespace tv {

namespace {

MemOperand Var(const char *name, int size) { return MemOperand{name, size, rNone, 0}; }

}  // namespace

// Whether a main-body variable lies in the statement slots (TRY frames and
// the other hidden variables of statements) rather than among the
// temporaries.  An ON variable has a name but the storage of a temporary;
// the slots carry the statement parser's one hidden name.
bool InMainSlots(const IdentRecord *v) { return v->Name && NameText(v->Name) == "?_STMT"; }

namespace {

// The extent of the main body's frame variables: temporaries (no name)
// and the statement parser's slots (hidden names) are two areas.  The
// walk keeps its own stack: expression trees can be very deep.
void NoteOnce(std::vector<int32_t> &list, int32_t at) {
  if (std::find(list.begin(), list.end(), at) == list.end()) list.push_back(at);
}

void Extents(const CodeNode *root, uint32_t &temps, uint32_t &slots, std::vector<const CodeNode *> &stack,
             std::vector<int32_t> &kept, std::vector<int32_t> &variants) {
  stack.clear();
  stack.push_back(root);
  while (!stack.empty()) {
    const CodeNode *n = stack.back();
    stack.pop_back();
    if (!n) continue;
    auto account = [&](const IdentRecord *v) {
      if (v && v->Kind == tkVariable && v->Level == 1 && v->UnitNo == 0 && !ImageOf(v)) {
        uint32_t end = v->Value + v->Locals.word;
        uint32_t &area = InMainSlots(v) ? slots : temps;
        area = std::max(area, end);
        if (v->Name && NameText(v->Name) == kKeptMainSlotName) NoteOnce(kept, int32_t(v->Value));
        if (v->Name && NameText(v->Name) == kMainVariantSlotName) NoteOnce(variants, int32_t(v->Value));
      }
    };
    if (IsVariableCode(n->Code) && !n->Left && !n->Right) account(n->Info.ident);
    // A FINALLY part's leave number lives in a slot no tree names.
    if (n->Code == tkTryEnd && n->Right && n->Right->Code == tkFinally && n->Info.raw) {
      const TryRecord *rec = reinterpret_cast<const TryLeave *>(n->Info.raw)->Try;
      if (rec) account(rec->LeaveSlot);
    }
    stack.push_back(n->Left);
    stack.push_back(n->Right);
  }
}

}  // namespace

std::string CodeGenerator::ModuleName() const { return module_.records ? module_.records->name : std::string(); }

int CodeGenerator::Outcome() const {
  if (!module_.records) return 3;
  switch (module_.records->kind) {
    case ModuleKind::Unit: return 1;
    case ModuleKind::Library: return 2;
    default: return 3;
  }
}

// The frame of a main or finalization body: its temporaries and slots.
uint32_t CodeGenerator::MainLocals() {
  uint32_t temps = 0, slots = 0;
  const RoutineTrees t = module_.trees ? module_.trees->Trees() : RoutineTrees{};
  std::vector<const CodeNode *> stack;
  Proc().mainKept.clear();
  Proc().mainVariants.clear();
  for (const StatementBlock *b = t.Head; b; b = b->Next)
    for (const CodeNode *s = b->Chain; s; s = s->Next)
      Extents(s, temps, slots, stack, Proc().mainKept, Proc().mainVariants);
  temps = (temps + 3) & ~3u;
  slots = (slots + 3) & ~3u;
  Proc().mainTempBase = -int32_t(temps + slots);
  Proc().mainSlotBase = -int32_t(slots);
  return temps + slots;
}

// Under -D every variable of the module's outermost scope gets a global
// record; the linker finds its data offset by "<MODULE>.<NAME>".  Thread
// variables are left out: their data symbol is the slot holding their
// offset in the thread's block, not the variable.
void CodeGenerator::RecordDebugGlobals() {
  ScopeRecord *scope = module_.symbols ? module_.symbols->ModuleScope() : nullptr;
  if (!settings_.DebugInfo() || !scope || !scope->Table) return;
  for (const IdentRecord *v = scope->Table->FirstDecl(); v; v = v->NextDecl) {
    if (v->Kind != tkVariable || v->UnitNo != 0 || IsAbsoluteVar(v) || (v->Flags & kIdentThreadVar) || !v->Type)
      continue;
    std::string name(NameText(v->MixedName ? v->MixedName : v->Name));
    if (name.empty() || name[0] == '?') continue;
    Debug([&](debug::DebugRecorder &r) { r.AddDbgGlobal(name, debugTypes_.Of(v->Type)); });
  }
}

void CodeGenerator::LinkUsedUnitsImpl() {
  RecordDebugGlobals();
  GenResourceBlocks();
  OpenProc(nullptr, ModuleName() + ".!MAIN!");
  if (LabelRecord *l = as_.CurrentProcedure()) l->Used = 1;
  Proc().inMain = true;
}

void CodeGenerator::GenProgramStartupImpl(bool finalizationFollows) {
  Proc().inMain = true;
  for (int32_t &l : Proc().startupLabels) l = 0;
  Proc().startupLabels[0] = NewLabel();
  Proc().startupLabels[1] = NewLabel();
  bool unit = Outcome() == 1, library = Outcome() == 2;
  bool win32 = settings_.target == Target::Win32;
  if (!unit && !library) {
    Proc().startupLabels[2] = NewLabel();
    Proc().startupLabels[3] = NewLabel();
    if (win32) Proc().startupLabels[4] = NewLabel();
  }
  entryOffset_ = as_.CodeOffset();
  as_.ListLine("Start:");
  as_.EmitR(mnPUSH, rEBP);
  as_.EmitRR(mnMOV, rEBP, rESP);
  uint32_t r = MainLocals();
  Proc().scratch = -int32_t(r + 4);
  Proc().registration = -int32_t(r + 48);
  EmitStackAlloc(unit ? r + 4 : r + 48);
  ClearKeptMainStrings();
  if (win32 && library) as_.EmitS(mnPUSHAD);
  if (!unit) {
    // Always 1: an I/O call compiled under {$I-} clears the flag for its
    // own duration only.
    as_.EmitMI(mnMOV, Var("SYSTEM.RAISEIOERROR", 1), 1);
    if (library) StartupLibrary();
    else StartupProgramFrame();
    SystemInit();
    GenResourceRegistration();
    InitUnits();
  } else {
    GenResourceRegistration();
  }
  AddressInits();
  if (unit && finalizationFollows) ChainFinalization();
  as_.Registers().ResetRegisters();
}

void CodeGenerator::StartupLibrary() {
  bool win32 = settings_.target == Target::Win32;
  int32_t l1 = Proc().startupLabels[0], l2 = Proc().startupLabels[1], done = NewLabel();
  as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEBP, 8});
  as_.EmitRM(mnMOV, rEBX, MemOperand{nullptr, 4, rEBP, 12});
  as_.EmitMR(mnMOV, Var(win32 ? "SYSTEM.APPHANDLEINTERN" : "SYSTEM.DLLMODULE", 4), rEAX);
  as_.EmitMR(mnMOV, Var("SYSTEM.DLLTERMINATING", 4), rEBX);
  as_.EmitMI(mnMOV, Var("SYSTEM.DLLINITTERMRESULT", 4), 1);
  if (win32) {
    // Thread attach and detach run no initialisation: the DLL's data is
    // per process.
    as_.EmitRI(mnCMP, rEBX, 2);
    as_.EmitJMP(mnJE, done);
    as_.EmitRI(mnCMP, rEBX, 3);
    as_.EmitJMP(mnJE, done);
    as_.EmitRI(mnCMP, rEBX, 1);
    as_.EmitJMP(mnJNE, l1);
  } else {
    as_.EmitRI(mnCMP, rEBX, 0);
    as_.EmitJMP(mnJNE, l1);
  }
  as_.EmitMI(mnMOV, Var("SYSTEM.ENVSTART", 4), 0);
  as_.EmitMI(mnMOV, Var("SYSTEM.ARGSTART", 4), 0);
  as_.EmitMI(mnMOV, Var("SYSTEM.APPLICATIONTYPE", 1), settings_.appType);
  MemOperand count = Var("SYSTEM.MODULECOUNT", 1);
  as_.EmitM(mnINC, count);
  as_.EmitJMP(mnJMP, l2);
  as_.DefineLocalLabel(l1);
  as_.EmitM(mnDEC, count);
  as_.EmitMI(mnCMP, count, 0);
  // A termination that leaves other attachments returns without running
  // the initialisation again.
  as_.EmitJMP(mnJNE, done);
  as_.EmitCallLabel("SYSTEM.SYSTEMEND");
  as_.DefineLocalLabel(done);
  if (win32) as_.EmitS(mnPOPAD);
  as_.EmitRI(mnMOV, rEAX, 1);
  as_.EmitS(mnLEAVE);
  as_.EmitI(mnRETN32, win32 ? 12 : 8, 2);
  as_.DefineLocalLabel(l2);
}

void CodeGenerator::StartupProgramFrame() {
  bool win32 = settings_.target == Target::Win32;
  int32_t b = Proc().registration;
  if (win32) {
    // The loader passes an EXE entry no arguments: the instance handle is
    // the module handle of the program itself.
    as_.EmitI(mnPUSH, 0, 4);
    as_.EmitCallDllByName("KERNEL32", "GetModuleHandleA");
    as_.EmitMR(mnMOV, Var("SYSTEM.APPHANDLEINTERN", 4), rEAX);
  }
  as_.EmitMI(mnMOV, Var("SYSTEM.DLLMODULE", 4), 0);
  if (!win32) {
    as_.EmitRM(mnMOV, rEAX, MemOperand{nullptr, 4, rEBP, 16});
    as_.EmitRM(mnMOV, rEBX, MemOperand{nullptr, 4, rEBP, 20});
    as_.EmitMR(mnMOV, Var("SYSTEM.ENVSTART", 4), rEAX);
    as_.EmitMR(mnMOV, Var("SYSTEM.ARGSTART", 4), rEBX);
  }
  as_.EmitMI(mnMOV, Var("SYSTEM.APPLICATIONTYPE", 1), settings_.appType);
  if (win32) {
    as_.EmitRLabelOffset(rEAX, Proc().startupLabels[4]);
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, b}, rEAX);
    as_.EmitRLabelOffset(rEAX, Proc().startupLabels[2]);
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, b + 4}, rEAX);
    as_.EmitCallDllByName("KERNEL32", "GetCurrentThreadId");
    as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, b + 24}, rEAX);
    as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, b});
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitCallLabel("SYSTEM.NEWEXCEPTIONFILTER");
    as_.DefineLocalLabel(Proc().startupLabels[4]);
    return;
  }
  as_.EmitRNamedLabel(rEAX, "SYSTEM.EXCPTHANDLER");
  as_.EmitMR(mnMOV, MemOperand{nullptr, 4, rEBP, b + 4}, rEAX);
  as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, b});
  as_.EmitR(mnPUSH, rEAX);
  as_.EmitRI(mnMOV, rAL, 1);
  as_.EmitCallDll("DOSCALLS", 354);
  as_.EmitRI(mnADD, rESP, 4);
  as_.EmitMI(mnMOV, MemOperand{nullptr, 4, rEBP, b + 8}, 0);
  as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, b + 12});
  as_.EmitR(mnPUSH, rEAX);
  as_.EmitCallLabel("SYSTEM.SETJMP");
  as_.EmitRI(mnCMP, rEAX, 0);
  as_.EmitJMP(mnJNE, Proc().startupLabels[2]);
}

void CodeGenerator::SystemInit() {
  as_.EmitI(mnPUSH, int32_t(settings_.heapSize), 4);
  as_.EmitI(mnPUSH, int32_t(settings_.stackSize), 4);
  std::string tls = ModuleName() + ".!TLSSIZE!";
  as_.EmitM(mnPUSH, Var(heap_.CopyText(tls), 4));
  as_.EmitCallLabel("SYSTEM.SYSTEMINIT");
  as_.EmitCallLabel(settings_.appType == 1 ? "SYSTEM.INITSCREENINOUTPM" : "SYSTEM.INITSCREENINOUT");
}

void CodeGenerator::InitUnits() {
  as_.ListComment("Initialize all imported units");
  for (const std::string &unit : module_.linkedUnits.empty() && module_.records ? module_.records->usedUnits : module_.linkedUnits) as_.EmitCallLabel(unit + ".!MAIN!");
}

void CodeGenerator::AddressInits() {
  if (!module_.records) return;
  for (const AddressInitRecord *rec = module_.records->addressInits; rec; rec = rec->Next) AddressInit(rec);
}

void CodeGenerator::AddressInit(const AddressInitRecord *rec) {
  const IdentRecord *src = rec->Source;
  MemOperand target{heap_.CopyText(DataLabel(rec->Constant)), 4, rNone, rec->Offset};
  if (rec->AnsiText) {
    // The literal is a short string; the variable gets a block of its own.
    as_.EmitILabelOffset(mnPUSH, int32_t(StringLabel(rec->AnsiText)));
    PushAddress(target);
    as_.EmitCallLabel("SYSTEM.!NEWANSISTR");
    return;
  }
  if (!src) diag_.FatalError(19);
  bool addend = rec->Addend > 0;
  if (src->Kind == tkStringText) {
    // A pointer to the literal's text (its first character for a PChar).
    as_.EmitRLabelOffset(rEAX, int32_t(StringLabel(src->Name)));
  } else if (src->Kind == tkProcedureId || src->Kind == tkFunctionId) {
    // A typed constant does not take the address of an entry imported by
    // name.
    const RoutineExtra *x = ExtraOf(src);
    if (x && x->Import && x->Import->ImportedName) diag_.FatalError(19);
    RoutineAddress(rEAX, src);
  } else if (src->Kind == tkVariable) {
    as_.EmitRDataOffset(mnMOV, rEAX, DataLabel(src), rec->Addend);
    addend = false;
  } else if (src->Kind == tkTypDesc && IsClassType(src->Type)) {
    as_.EmitRNamedLabel(rEAX, VmtLabel(src));
    addend = false;
  } else if (IsMethodKind(src->Kind)) {
    as_.EmitRNamedLabel(rEAX, RoutineLabel(src));
  } else {
    diag_.FatalError(19);
  }
  if (addend) as_.EmitRI(mnADD, rEAX, rec->Addend);
  as_.EmitMR(mnMOV, target, rEAX);
}

void CodeGenerator::ChainFinalization() {
  std::string fin = ModuleName() + ".!FINALIZATION!";
  as_.EmitRM(mnMOV, rEAX, Var("SYSTEM.EXITPROC", 4));
  as_.EmitRNamedLabel(rEBX, fin);
  as_.EmitMR(mnMOV, Var("SYSTEM.EXITPROC", 4), rEBX);
  as_.EmitMR(mnMOV, Var(heap_.CopyText(ModuleName() + ".!FINALIZEPROC!"), 4), rEAX);
}

void CodeGenerator::ExitMain() {
  bool win32 = settings_.target == Target::Win32;
  if (Outcome() == 1) {
    as_.EmitS(mnLEAVE);
    as_.EmitS(mnRETN32);
    return;
  }
  if (Outcome() == 2) {
    if (win32) as_.EmitS(mnPOPAD);
    as_.EmitRM(mnMOV, rEAX, Var("SYSTEM.DLLINITTERMRESULT", 4));
    as_.EmitS(mnLEAVE);
    as_.EmitI(mnRETN32, win32 ? 12 : 8, 2);
    as_.EmitS(mnLEAVE);
    as_.EmitCallLabel("SYSTEM.SYSTEMEND");
    return;
  }
  int32_t b = Proc().registration;
  as_.EmitJMP(mnJMP, Proc().startupLabels[3]);
  as_.DefineLocalLabel(Proc().startupLabels[2]);
  as_.EmitR(mnPUSH, rEAX);
  as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, b});
  as_.EmitR(mnPUSH, rEAX);
  if (win32) {
    as_.EmitCallLabel("SYSTEM.RELEASEEXCEPTIONFILTER");
  } else {
    as_.EmitRI(mnMOV, rAL, 1);
    as_.EmitCallDll("DOSCALLS", 355);
    as_.EmitRI(mnADD, rESP, 4);
  }
  as_.EmitCallLabel("SYSTEM.EXCPTRUNERROR");
  as_.DefineLocalLabel(Proc().startupLabels[3]);
  if (!win32) {
    as_.EmitRM(mnLEA, rEAX, MemOperand{nullptr, 4, rEBP, b});
    as_.EmitR(mnPUSH, rEAX);
    as_.EmitRI(mnMOV, rAL, 1);
    as_.EmitCallDll("DOSCALLS", 355);
    as_.EmitRI(mnADD, rESP, 4);
  }
  as_.EmitS(mnLEAVE);
  as_.EmitCallLabel("SYSTEM.SYSTEMEND");
}

void CodeGenerator::EndProcBodyImpl() {
  if (Proc().inMain) ExitMain();
  CloseProc();
}

// The finalization's frame is made when its statements are known (their
// temporaries decide its size).
void CodeGenerator::GenUnitFinalizationImpl() {
  OpenProc(nullptr, ModuleName() + ".!FINALIZATION!");
  Proc().finalizationBody = true;
}

// The frame is not cleared: a string slot that lives across statements
// must start empty, as the first store releases what it held.
void CodeGenerator::ClearKeptMainStrings() {
  for (int32_t at : Proc().mainKept) as_.EmitMI(mnMOV, MemOperand{nullptr, 4, rEBP, Proc().mainTempBase + at}, 0);
  for (int32_t at : Proc().mainVariants)
    for (int32_t half : {0, 4}) as_.EmitMI(mnMOV, MemOperand{nullptr, 4, rEBP, Proc().mainTempBase + at + half}, 0);
}

// A handler of the main body: between its statements each Variant slot
// of the body is empty, so what one holds now an exception left behind
// (FREEVARIANT leaves the slot empty for its next use).
void CodeGenerator::ReleaseMainVariants() {
  if (!Proc().inMain || Proc().routine) return;
  for (int32_t at : Proc().mainVariants) {
    as_.ListComment("Free main-body Variant temporary left by an exception");
    FreeVariantTemporary(MemOperand{nullptr, 4, rEBP, Proc().mainTempBase + at});
  }
}

void CodeGenerator::FinalizationPrologue() {
  Proc().finalizationBody = false;
  Proc().inMain = true;
  as_.EmitR(mnPUSH, rEBP);
  as_.EmitRR(mnMOV, rEBP, rESP);
  uint32_t r = MainLocals();
  Proc().scratch = -int32_t(r + 4);
  EmitStackAlloc(r + 4);
  ClearKeptMainStrings();
  as_.EmitRM(mnMOV, rEAX, Var(heap_.CopyText(ModuleName() + ".!FINALIZEPROC!"), 4));
  as_.EmitMR(mnMOV, Var("SYSTEM.EXITPROC", 4), rEAX);
}

void CodeGenerator::EmitProcReturnImpl() {
  if (Proc().finalizationBody) FinalizationPrologue();
  as_.EmitS(mnLEAVE);
  as_.EmitS(mnRETN32);
  Proc().inMain = false;
  CloseProc();
}

void CodeGenerator::DefineLocalLabelImpl(uint32_t label) {
  as_.DefineLocalLabel(int32_t(label));
  as_.Registers().ReleaseAllRegs();
}

// Inline assembler blocks: the statement form, ASSEMBLER bodies and
// module-level blocks.
void CodeGenerator::AsmStat(CodeNode *node) {
  const AsmRawBlock *block = node->Left ? reinterpret_cast<const AsmRawBlock *>(node->Left->Info.raw) : nullptr;
  if (!assembler_ || !block) Internal("AsmStat error: no inline assembler");
  as_.Registers().ReleaseAllRegs();
  if (Proc().routine && (Proc().routine->ProcFlags & kProcAssembler)) assembler_->AssemblerBody(*block, Proc().routine);
  else assembler_->Statement(*block, Proc().routine);
  as_.Registers().ReleaseAllRegs();
}

void CodeGenerator::AsmBlockImpl(const AsmRawBlock &block) {
  if (!assembler_) Internal("AsmBlock error: no inline assembler");
  as_.Registers().ReleaseAllRegs();
  assembler_->Section(block);
  as_.Registers().ReleaseAllRegs();
}

}  // namespace tv
