// The register-content cache: loads it drops or turns into moves, and the
// writes after which a cached value would be stale.
#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

// Operands on EBP with one displacement base can be compared by range: Frame(-8) covers -8 to -5.
MemOperand Frame(int32_t disp, int size = 4) { return Mem(rEBP, disp, size); }

// Take `from` from CodeSize() before the instruction under test; the result then holds just the
// bytes emitted since.
std::string Emitted(AsmFixture &f, uint32_t from) { return Hex(f.Code() + from, f.CodeSize() - from); }

// The same two loads run with the cache on and off, so the difference in bytes comes from the
// cache alone. A dropped load leaves no listing line either.
TEST(RegCache, RepeatedLoadIsDroppedOnlyWhenActive) {
  AsmFixture on(true), off(false);
  for (AsmFixture *f : {&on, &off}) {
    f->as.EmitRM(mnMOV, rEAX, Frame(-8));
    f->as.EmitRM(mnMOV, rEAX, Frame(-8));
  }
  EXPECT_EQ(Hex(on.Code(), on.CodeSize()), "8B 45 F8");
  EXPECT_EQ(Hex(off.Code(), off.CodeSize()), "8B 45 F8 8B 45 F8");
  EXPECT_EQ(on.ListingLines().size(), 1u);
}

// A store also tells the cache what the register holds: after MOV [EBP-8],ECX the slot and ECX
// agree, so the load becomes a two-byte register move.
TEST(RegCache, StoredRegisterServesTheNextLoad) {
  AsmFixture f;
  f.as.EmitMR(mnMOV, Frame(-8), rECX);
  uint32_t at = f.CodeSize();
  f.as.EmitRM(mnMOV, rEDX, Frame(-8));
  EXPECT_EQ(Emitted(f, at), "89 CA");  // MOV EDX,ECX
}

// The emit calls return the number of bytes written, so 0 means the instruction was dropped. LEA
// EAX,[EAX+0] changes nothing even with an empty cache; the second LEA EBX is dropped because EBX
// already holds EBP-20.
TEST(RegCache, LeaOfItselfAndRepeatedLeaEmitNothing) {
  AsmFixture f;
  EXPECT_EQ(f.as.EmitRM(mnLEA, rEAX, Mem(rEAX, 0)), 0);
  f.as.EmitRM(mnLEA, rEBX, Frame(-20));
  EXPECT_EQ(f.as.EmitRM(mnLEA, rEBX, Frame(-20)), 0);
  EXPECT_EQ(Hex(f.Code(), f.CodeSize()), "8D 5D EC");
}

// Each sequence loads a value, does something that changes it, and loads
// again: the second load must be emitted.
struct StaleCase {
  const char *name;
  void (*change)(Emitter &);
  // The same operand is used before and after the change. Cases about ESP or another address
  // register replace it, since there the address moves and not the stored value.
  MemOperand load = Frame(-8);
  RegNo reg = rEAX;
};

// The changes fall into three groups: writes to memory that may overlap the operand, writes to the
// register that holds the value, and writes to a register that forms the address. The two-byte
// store at -6 covers -6 to -5, inside the cached -8 to -5, so comparing start addresses alone
// would miss it. After a PUSH, ESP is 4 lower and [ESP+4] names another slot.
const StaleCase kStale[] = {
    {"overlapping store two bytes above", [](Emitter &a) { a.EmitMR(mnMOV, Frame(-6, 2), rBX); }},
    {"numbered label", [](Emitter &a) { a.DefineLocalLabel(1); }},
    {"call", [](Emitter &a) { a.EmitCallLabel("M.P"); }},
    {"kept call that writes memory", [](Emitter &a) { a.EmitCallLabelKeep("SYSTEM.!STRCOPY"); }},
    {"kept call with a result in EAX", [](Emitter &a) { a.EmitCallLabelKeep("SYSTEM.!PCHARLENGTH"); }},
    {"kept call of a routine not in the contract", [](Emitter &a) { a.EmitCallLabelKeep("M.UNKNOWN"); }},
    {"x87 store", [](Emitter &a) {
       OperandRecord op;
       op.ValueKind = okFloatMemory;
       op.ValueSize = 4;
       op.Location = Frame(-8);
       a.EmitCoproM(mnFSTP, op);
     }},
    {"x87 integer store", [](Emitter &a) {
       // FISTP writes just two bytes at -8, so half of the cached dword changes; a partial overlap
       // must drop the whole value.
       OperandRecord op;
       op.ValueKind = okMemory;
       op.ValueSize = 2;
       op.Location = Frame(-8, 2);
       a.EmitCoproM(mnFISTP, op);
     }},
    {"store through a pointer", [](Emitter &a) { a.EmitMR(mnMOV, Mem(rEDX, 0), rECX); }},
    {"store through a scaled pointer", [](Emitter &a) { a.EmitMI(mnMOV, Scaled(rEDX, 4, rEBX, 0), 1); }},
    {"increment through a pointer", [](Emitter &a) { a.EmitM(mnINC, Mem(rESI, 4)); }},
    {"xchg of the register with another", [](Emitter &a) { a.EmitRR(mnXCHG, rECX, rEAX); }},
    {"xchg with the memory", [](Emitter &a) { a.EmitRM(mnXCHG, rECX, Frame(-8)); }},
    {"lahf", [](Emitter &a) { a.EmitS(mnLAHF); }},
    {"xlat", [](Emitter &a) { a.EmitS(mnXLAT); }},
    {"aaa", [](Emitter &a) { a.EmitS(mnAAA); }},
    {"das", [](Emitter &a) { a.EmitS(mnDAS); }},
    {"fstsw ax", [](Emitter &a) { a.EmitCopro(mnFSTSW); }},
    {"mul", [](Emitter &a) { a.EmitR(mnMUL, rECX); }},
    {"write to the register", [](Emitter &a) { a.EmitRI(mnADD, rAL, 1); }},
    {"push moves esp", [](Emitter &a) { a.EmitR(mnPUSH, rECX); }, Mem(rESP, 4)},
    {"push imm moves esp", [](Emitter &a) { a.EmitI(mnPUSH, 0, 4); }, Mem(rESP, 4)},
    {"write to the address register", [](Emitter &a) { a.EmitRI(mnADD, rEBX, 4); }, Mem(rEBX, 0)},
};

TEST(RegCache, NoStaleValue) {
  for (const StaleCase &c : kStale) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case starts with an empty cache, so nothing learned in one case can
    // affect the next.
    AsmFixture f;
    f.as.EmitRM(mnMOV, c.reg, c.load);
    c.change(f.as);
    EXPECT_GT(f.as.EmitRM(mnMOV, c.reg, c.load), 0);
  }
}

// XCHG writes both of its operands. ECX was loaded from [EBP-4] but now holds what EAX had, so
// loading it again must produce code.
TEST(RegCache, XchgClearsBothRegisters) {
  AsmFixture f;
  f.as.EmitRM(mnMOV, rECX, Frame(-4));
  f.as.EmitRR(mnXCHG, rEAX, rECX);
  EXPECT_GT(f.as.EmitRM(mnMOV, rECX, Frame(-4)), 0);
}

// The cache cannot tell where EDX points, so a store to a frame slot must also drop values read
// through other address registers. If EDX holds EBP-8, keeping EAX would give the value from
// before the store.
TEST(RegCache, DirectStoreInvalidatesWhatAPointerLoaded) {
  AsmFixture f;
  f.as.EmitRM(mnMOV, rEDX, Mem(rEBP, 8));  // address of a VAR parameter
  f.as.EmitRM(mnMOV, rEAX, Mem(rEDX, 0));  // its value
  f.as.EmitMR(mnMOV, Frame(-8), rECX);     // may be the same variable
  EXPECT_GT(f.as.EmitRM(mnMOV, rEAX, Mem(rEDX, 0)), 0);
}

// Loading AL changes the low byte of EAX, which is the address. With EAX = 1000h and a byte 34h
// there, the second load reads from 1034h, so the first result says nothing about it.
TEST(RegCache, ByteLoadThroughItsOwnRegisterIsNotCached) {
  AsmFixture f;
  f.as.EmitRM(mnMOV, rAL, Mem(rEAX, 0, 1));
  EXPECT_GT(f.as.EmitRM(mnMOV, rAL, Mem(rEAX, 0, 1)), 0);
}

// The run-time contract decides what survives a kept call. This routine neither writes memory nor
// returns a value in EAX, so the loaded value still holds; the !STRCOPY case in kStale shows the
// opposite.
TEST(RegCache, KeptCallThatOnlyComparesKeepsValues) {
  AsmFixture f;
  f.as.EmitRM(mnMOV, rEAX, Frame(-8));
  f.as.EmitCallLabelKeep("SYSTEM.!STRINGEQ");
  EXPECT_EQ(f.as.EmitRM(mnMOV, rEAX, Frame(-8)), 0);
}

// What LEA leaves in ESI is the address EBP-40, which does not depend on memory contents. The
// routine writes memory, but that cannot make the address stale.
TEST(RegCache, KeptCallKeepsAddressesOfRegistersItPreserves) {
  AsmFixture f;
  f.as.EmitRM(mnLEA, rESI, Frame(-40));
  f.as.EmitCallLabelKeep("SYSTEM.!STRCOPY");
  EXPECT_EQ(f.as.EmitRM(mnLEA, rESI, Frame(-40)), 0);
}

// Both operands use EBP, so the ranges can be compared: -16 to -13 does not touch -8 to -5, and
// the loaded value may stay. Through a different address register this comparison would prove
// nothing.
TEST(RegCache, DistinctFrameStoreKeepsValue) {
  AsmFixture f;
  f.as.EmitRM(mnMOV, rEAX, Frame(-8));
  f.as.EmitMR(mnMOV, Frame(-16), rECX);
  EXPECT_EQ(f.as.EmitRM(mnMOV, rEAX, Frame(-8)), 0);
}

// A register move whose target already holds the source's value: the
// move onto itself, and back to a register the value was copied from.
TEST(RegCache, MoveOfAValueAlreadyThereEmitsNothingOnlyWhenActive) {
  // With the cache off all four instructions appear. With it on, 89 C0 (EAX to itself) and 89 C8
  // (ECX back to EAX) vanish, as both registers already hold the value.
  AsmFixture on(true), off(false);
  for (AsmFixture *f : {&on, &off}) {
    f->as.EmitRR(mnMOV, rEAX, rEAX);
    f->as.EmitRM(mnMOV, rEAX, Frame(-8));
    f->as.EmitRR(mnMOV, rECX, rEAX);
    f->as.EmitRR(mnMOV, rEAX, rECX);
  }
  EXPECT_EQ(Hex(on.Code(), on.CodeSize()), "8B 45 F8 89 C1");
  EXPECT_EQ(Hex(off.Code(), off.CodeSize()), "89 C0 8B 45 F8 89 C1 89 C8");
}

// A register copy carries over either kind of knowledge: EDX takes the address that LEA put in
// EAX, and ESI takes the memory value held in EBX. Later requests for either then emit nothing.
TEST(RegCache, CopiedRegisterServesTheNextLoad) {
  AsmFixture f;
  f.as.EmitRM(mnLEA, rEAX, Frame(-40));
  f.as.EmitRM(mnMOV, rEBX, Frame(-8));
  f.as.EmitRR(mnMOV, rEDX, rEAX);
  f.as.EmitRR(mnMOV, rESI, rEBX);
  EXPECT_EQ(f.as.EmitRM(mnLEA, rEDX, Frame(-40)), 0);
  EXPECT_EQ(f.as.EmitRM(mnMOV, rESI, Frame(-8)), 0);
}

// After MOV ECX,EAX the copy must not outlive what it describes.
struct CopyCase {
  const char *name;
  void (*sequence)(Emitter &);  // loads EAX, copies it to ECX, changes something
  MemOperand load;              // then MOV EDX,load must read memory
};

const CopyCase kStaleCopies[] = {
    {"store to the copied operand", [](Emitter &a) {
       // The value is known in two registers here, so the store of 5 must drop it from both EAX
       // and ECX. Clearing just one would let the next load copy the old value from the other.
       a.EmitRM(mnMOV, rEAX, Frame(-8));
       a.EmitRR(mnMOV, rECX, rEAX);
       a.EmitMI(mnMOV, Frame(-8), 5);
     }, Frame(-8)},
    {"copy over its own address register", [](Emitter &a) {
       // The copy replaces ECX, so [ECX+4] now names a different address. Neither the old entry
       // for EAX nor one copied to ECX may answer for it.
       a.EmitRM(mnMOV, rEAX, Mem(rECX, 4));
       a.EmitRR(mnMOV, rECX, rEAX);
     }, Mem(rECX, 4)},
    {"the source changed before the copy", [](Emitter &a) {
       // ADD ends the link between EAX and the slot. The copy must pass on what is known at that
       // moment, not what EAX was loaded from.
       a.EmitRM(mnMOV, rEAX, Frame(-8));
       a.EmitRI(mnADD, rEAX, 1);
       a.EmitRR(mnMOV, rECX, rEAX);
     }, Frame(-8)},
    {"a byte copy", [](Emitter &a) {
       // The byte case asks for memory to be read again although AL and CL still hold the byte.
       a.EmitRM(mnMOV, rAL, Frame(-8, 1));
       a.EmitRR(mnMOV, rCL, rAL);
     }, Frame(-8, 1)},
};

TEST(RegCache, NoStaleCopy) {
  for (const CopyCase &c : kStaleCopies) {
    SCOPED_TRACE(c.name);
    AsmFixture f;
    c.sequence(f.as);
    // EDX takes no part in the dword sequences, so a leftover entry in EAX or ECX would show as a
    // register move. The byte case loads CL itself, where a leftover entry would drop the load.
    RegNo into = c.load.Size == 1 ? rCL : rEDX;
    uint32_t at = f.CodeSize();
    f.as.EmitRM(mnMOV, into, c.load);
    // A load from memory (8B or 8A), not a move from a register (89, 88)
    // and not nothing.
    std::string bytes = Emitted(f, at);
    EXPECT_TRUE(bytes.rfind("8B", 0) == 0 || bytes.rfind("8A", 0) == 0) << bytes;
  }
}

// The emitter may work out a different form of an operand for encoding or for the cache, but it
// must do so on its own copy. Callers reuse one operand for several instructions, as done here
// with `m`, which has an index and no base.
TEST(RegCache, CallerOperandStaysUnchanged) {
  AsmFixture f;
  MemOperand m = Scaled(rECX, 4, rNone, 0);
  f.as.EmitRM(mnMOV, rEAX, m);
  f.as.EmitMR(mnMOV, m, rEDX);
  f.as.EmitM(mnINC, m);
  EXPECT_EQ(m.BaseReg, rNone);
  OperandRecord op;
  op.ValueKind = okFloatMemory;
  op.ValueSize = 8;
  op.Location = m;
  // The size is left at 0 in the location and given only in ValueSize, so an emitter that filled
  // it in through the caller's record would be noticed.
  op.Location.Size = 0;
  f.as.EmitCoproM(mnFLD, op);
  EXPECT_EQ(op.Location.BaseReg, rNone);
  EXPECT_EQ(op.Location.Size, 0);
}

}  // namespace
}  // namespace tv::test
