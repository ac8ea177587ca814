// Emission of parsed items: one emitter routine per item kind.
#include "asm/asm_block.h"

namespace tv {

namespace {

// The parser has checked that the instruction has a memory form for mem.Size before it makes an
// akCoproM item, so the size is taken over as it stands.
OperandRecord FpuMemoryOperand(const AsmItem &item) {
  OperandRecord op;
  op.ValueSize = item.mem.Size;
  op.ValueKind = okFloatMemory;
  op.Location = item.mem;
  return op;
}

// A reg other than rNone marks the FSTSW AX form. Otherwise the stack register number travels in
// Location.Disp: ST(3) gives Disp 3 with size 10, the width in bytes of an x87 register.
OperandRecord FpuRegisterOperand(const AsmItem &item) {
  OperandRecord op;
  if (item.reg != rNone) {  // FSTSW AX
    op.ValueSize = 2;
    op.ValueKind = okRegister;
    op.Location.Reg = item.reg;
    return op;
  }
  op.ValueSize = 10;
  op.ValueKind = okFpuTop;
  op.Location.Disp = item.a;
  return op;
}

void EmitInstruction(Emitter &as, AsmProcedureHooks &hooks, Diagnostics &diag, const AsmItem &it) {
  MnemonicId mn = it.mn;
  switch (it.kind) {
    case akRR: as.EmitRR(mn, it.reg, it.reg2); break;
    case akRM: as.EmitRM(mn, it.reg, it.mem); break;
    case akRI: as.EmitRI(mn, it.reg, it.value); break;
    case akMR: as.EmitMR(mn, it.mem, it.reg); break;
    case akMI: as.EmitMI(mn, it.mem, it.value); break;
    case akCoproM: as.EmitCoproM(mn, FpuMemoryOperand(it)); break;
    case akCoproSTST: as.EmitCoproSTST(mn, it.a, it.b); break;
    case akJump: as.EmitJMP(mn, it.label); break;
    case akCallName: as.EmitCallLabel(it.name); break;
    // The parser gives akNone to plain and x87 instructions alike, so the mnemonic decides which
    // emitter routine takes it.
    case akNone: IsFpuMnemonic(mn) ? as.EmitCopro(mn) : as.EmitS(mn); break;
    case akM: as.EmitM(mn, it.mem); break;
    case akR: as.EmitR(mn, it.reg); break;
    case akCoproST: as.EmitCoproST(mn, FpuRegisterOperand(it)); break;
    case akString: hooks.EmitStrCommand(as, mn, it.size1); break;
    // Kinds 12 to 29 and 32 are routed elsewhere by EmitAsmItem, and the cases above cover the
    // remaining enumerators; a new kind without a case ends here as an internal error.
    default: diag.FatalError(kErrInternal256, "AsmStat Error");
  }
}

void EmitLabelForm(Emitter &as, const AsmItem &it) {
  switch (it.kind) {
    case akLabel: as.DefineLocalLabel(it.label); break;
    case akRLabel: as.EmitRLabelOffset(it.reg, it.label); break;
    case akI: as.EmitI(it.mn, it.value, it.size1); break;
    case akPushLabel: as.EmitILabelOffset(it.mn, it.label); break;
    case akPushName: as.EmitOpNamedLabel(it.mn, it.name); break;
    case akPushOffset: as.EmitMDataOffset(it.mn, it.name, 0); break;
    // No mnemonic is passed: the parser gives this kind to both MOV and LEA with an @ name, and
    // both load the address.
    case akMovRName: as.EmitRNamedLabel(it.reg, it.name); break;
    case akRName: as.EmitRRNamedLabel(it.mn, it.reg, it.name); break;
    case akROffset: as.EmitRDataOffset(it.mn, it.reg, it.name, 0); break;
    case akCallDll: as.EmitCallDll(it.module, uint32_t(it.value)); break;
    case akCallDllName: as.EmitCallDllByName(it.module, it.name); break;
    default: break;
  }
}

void EmitData(Emitter &as, const AsmItem &it) {
  switch (it.kind) {
    case akDB: as.EmitDataBlock({}, uint32_t(it.bytes.size()), it.bytes.data()); break;
    case akDW: as.EmitDWArray({}, uint32_t(it.words.size()), it.words.data()); break;
    // DD 1, 2, *L, 3 arrives as three items: an akDD with two dwords, an akDDLabel and an akDD
    // with one.
    case akDD: as.EmitDDArray({}, uint32_t(it.dwords.size()), it.dwords.data()); break;
    // DataSpace has limited value to 0 through 1 << 24, so the cast changes nothing.
    case akDS: as.EmitDS({}, uint32_t(it.value), it.fill, nullptr); break;
    case akDDLabel: as.EmitDDLocalLabel(it.label); break;
    case akDDName: as.EmitDDNamedLabel(it.name); break;
    case akDDOffset: as.EmitDDOffset(it.name); break;
    case akDDDllEntry: as.EmitDDDllEntry(it.module, uint32_t(it.value)); break;
    default: break;
  }
}

// The range test relies on the enum order, kinds 21 to 27, with 32 standing apart. A kind inserted
// between them would be sent to EmitData, whose default drops it silently.
bool IsDataKind(AsmItemKind k) { return (k >= akDB && k <= akDDOffset) || k == akDDDllEntry; }
bool IsLabelForm(AsmItemKind k) { return k == akLabel || (k >= akRLabel && k <= akROffset) || k == akCallDll || k == akCallDllName; }

}  // namespace

// outer_ must be read before the bypass is switched on. EmitItems holds one bypass for its whole
// list and EmitAsmItem nests another per item; the inner one finds outer_ true and leaves the
// bypass on when it ends.
AsmCacheBypass::AsmCacheBypass(Emitter &as) : as_(as), outer_(as.RegCacheBypassed()) { as.BypassRegCache(true); }

AsmCacheBypass::~AsmCacheBypass() {
  if (!outer_) as_.BypassRegCache(false);
}

// The item's line is the one the emitter's errors name.  The item goes
// out exactly as written, and the register cache holds nothing afterwards.
void EmitAsmItem(Emitter &as, AsmProcedureHooks &hooks, Diagnostics &diag, const AsmItem &item) {
  AsmCacheBypass bypass(as);
  as.SetSourceLine(item.line);
  if (IsDataKind(item.kind)) EmitData(as, item);
  else if (IsLabelForm(item.kind)) EmitLabelForm(as, item);
  else EmitInstruction(as, hooks, diag, item);
  as.SetSourceLine(0);
}

}  // namespace tv
