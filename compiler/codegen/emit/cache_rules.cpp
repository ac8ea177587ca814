// How each encoder form consults and updates the register-content cache.
// Only the emitter's instruction forms call these, and only under -O2 and -O3.
#include "codegen/emit/emitter.h"
#include "codegen/emit/runtime_contract.h"

namespace tv {

namespace {

bool IsJustRegister(const MemOperand &m, int reg) {
  return m.Reg == reg && !m.Symbol && m.BaseReg == rNone && m.Scale == 0 && m.Disp == 0;
}

bool AddressUses(const MemOperand &m, int reg) {
  int full = FullReg(reg);
  return full != rNone && (m.Reg == full || m.BaseReg == full);
}

bool IsFpuStore(int32_t mn) {
  switch (mn) {
    case mnFST: case mnFSTP: case mnFIST: case mnFISTP: case mnFBSTP:
    case mnFSTCW: case mnFSTENV: case mnFSAVE: case mnFSTSW:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A load: true when it was dropped or replaced (`emitted` = bytes written).
bool Emitter::CacheLoad(MnemonicId mn, RegNo reg, const MemOperand &mem, int &emitted) {
  if (!IsRealReg(reg)) return false;
  const RegCache::Slot &own = cache_.At(reg);
  bool dropped = false;
  if (mn == mnLEA) {
    dropped = IsJustRegister(mem, reg) || (own.state == RegCache::kAddress && RegCache::SameOperand(own.mem, mem));
  } else if (mn == mnMOV) {
    if (own.state == RegCache::kValue && RegCache::SameOperand(own.mem, mem)) {
      dropped = true;
    } else if (IsReg32(reg)) {
      int holder = cache_.FindValue(mem, rEAX, rEDI);
      if (holder == reg) {
        dropped = true;
      } else if (holder != rNone) {
        emitted = EmitRR(mnMOV, reg, RegNo(holder));
        FreeAddressRegs(mem, reg);
        return true;
      }
    }
  }
  if (dropped) {
    emitted = 0;
    FreeAddressRegs(mem, reg);
    return true;
  }
  cache_.Invalidate(reg);
  if (mn == mnXCHG) cache_.OnMemoryWrite(mem, true);
  RegCache::State state = mn == mnLEA ? RegCache::kAddress : mn == mnMOV ? RegCache::kValue : RegCache::kEmpty;
  // A load that overwrites (part of) its own address register describes
  // nothing afterwards.
  if (state != RegCache::kEmpty && !AddressUses(mem, reg)) cache_.Set(reg, state, mem);
  else cache_.Empty(reg);
  return false;
}

void Emitter::CacheStore(MnemonicId mn, const MemOperand &mem, RegNo reg) {
  cache_.OnMemoryWrite(mem, true);
  if (mn == mnXCHG) cache_.Invalidate(reg);
  if (mn != mnMOV || !IsRealReg(reg) || cache_.At(reg).state != RegCache::kEmpty) return;
  // The register now holds what was stored, unless a wider view of it is
  // cached (the narrower value would be mistaken for the wider one).
  int size = RegSize(reg);
  if (size == 1) {
    int high = reg < rAH ? reg + 4 : reg;
    int word = WiderView(reg);
    if ((high != reg && cache_.At(high).state != RegCache::kEmpty) || cache_.At(word).state != RegCache::kEmpty ||
        cache_.At(FullReg(reg)).state != RegCache::kEmpty)
      return;
  } else if (size == 2) {
    if (cache_.At(FullReg(reg)).state != RegCache::kEmpty) return;
  }
  cache_.Set(reg, RegCache::kValue, mem);
}

// MOV to,from: true when `to` holds that value already (the move itself,
// or both registers loaded from the same dword), so nothing is emitted.
// Otherwise `to` takes over what the cache knows of `from`.
bool Emitter::CacheRegisterMove(RegNo to, RegNo from) {
  if (to == from && IsRealReg(to)) return true;
  if (!IsRealReg(to) || !IsRealReg(from) || !IsReg32(to) || !IsReg32(from)) {
    cache_.Invalidate(to);
    return false;
  }
  RegCache::Slot known = cache_.At(from);
  const RegCache::Slot &own = cache_.At(to);
  if (known.state == RegCache::kValue && own.state == RegCache::kValue && RegCache::SameOperand(known.mem, own.mem))
    return true;
  cache_.Invalidate(to);
  // Invalidating `to` also drops what was addressed through it, `from`'s
  // slot included then.
  if (known.state != RegCache::kEmpty && cache_.At(from).state == known.state && !AddressUses(known.mem, to))
    cache_.Set(to, known.state, known.mem);
  return false;
}

void Emitter::CacheMulDiv() {
  for (int r : {rAL, rAH, rAX, rEAX, rDL, rDH, rDX, rEDX}) cache_.Empty(r);
  cache_.ClearAddressedBy(rEAX);
  cache_.ClearAddressedBy(rEDX);
}

// What MUL, DIV, PUSH and POP do whatever their operand; true when the
// operand itself keeps its cached contents (it was only read).
bool Emitter::CacheOperandIndependent(MnemonicId mn) {
  switch (mn) {
    case mnDIV: case mnIDIV: case mnIMUL: case mnMUL:
      CacheMulDiv();
      return true;
    case mnPUSH:
      CacheStackChange();
      return true;
    case mnPOP:
      CacheStackChange();
      return false;
    default:
      return false;
  }
}

void Emitter::CacheMemoryForm(MnemonicId mn, const MemOperand &mem) {
  if (mn == mnCALLN32 || mn == mnJMP) {
    cache_.Clear();
    return;
  }
  if (!CacheOperandIndependent(mn)) cache_.OnMemoryWrite(mem, false);
}

void Emitter::CacheRegisterForm(MnemonicId mn, RegNo reg) {
  if (!CacheOperandIndependent(mn)) cache_.Invalidate(reg);
}

void Emitter::CacheNoOperand(MnemonicId mn) {
  switch (mn) {
    case mnCBW: case mnCWD: case mnCWDE: case mnCDQ: case mnPOPA: case mnPOPAD:
      cache_.Clear();
      break;
    // These change AL or AH without naming them.
    case mnLAHF: case mnXLAT: case mnAAA: case mnAAD: case mnAAM: case mnAAS: case mnDAA: case mnDAS:
      cache_.Invalidate(rEAX);
      break;
    case mnPUSHA: case mnPUSHAD: case mnPUSHF: case mnPUSHFD: case mnPOPF: case mnPOPFD:
      CacheStackChange();
      break;
    case mnLEAVE:
      cache_.Invalidate(rESP);
      cache_.Invalidate(rEBP);
      break;
    default:
      break;
  }
}

// A kept run-time routine leaves the registers alone apart from its result
// register, but may write the memory behind its arguments.
void Emitter::CacheKeptCall(std::string_view name) {
  const RuntimeEntry *entry = FindRuntimeEntry(name);
  if (!entry || !entry->kept) {
    cache_.Clear();
    return;
  }
  if (entry->result != rNone) cache_.Invalidate(entry->result);
  if (entry->writesMemory) cache_.ClearValues();
}

void Emitter::CacheFpuStore(MnemonicId mn, const MemOperand &mem) {
  if (IsFpuStore(mn)) cache_.OnMemoryWrite(mem, true);
}

}  // namespace tv
