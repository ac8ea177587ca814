// Register allocator: scan order, alias masks, spilling by owner, and the
// views that emit code.
#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

struct Allocator {
  // Declared before `regs`, which is built with a reference to it; members are constructed in this
  // order and destroyed in reverse.
  Diagnostics diag;
  RegisterFile regs{diag};
};

// The alias mask of AL holds AL, AX and EAX but not AH, because the two byte halves can be used
// independently. ESP has an empty mask, so mask operations never touch it. SI has no byte half and
// is returned as its own narrower register.
TEST(Registers, TablesAndViews) {
  EXPECT_STREQ(RegName(rAH), "AH");
  EXPECT_STREQ(RegName(rNone), "Nix");
  EXPECT_EQ(RegSize(rNone), 0);
  EXPECT_EQ(RegCode(rBH), 7);
  EXPECT_EQ(WiderReg(WiderReg(WiderReg(rAL))), rEAX);  // AL -> AH -> AX -> EAX
  EXPECT_EQ(NarrowerReg(rSI), rSI);
  EXPECT_EQ(OtherView(rCL), rECX);
  EXPECT_EQ(AliasMask(rAL), (1u << rEAX) | (1u << rAX) | (1u << rAL));
  EXPECT_EQ(AliasMask(rESP), 0u);
}

// The loop takes EAX, ECX, EDX and EBX without giving them owners, so none can be spilled. Byte
// and word requests then fail even though ESI and EDI are free, since those are handed out to
// 32-bit requests alone.
TEST(Registers, FourWordRegistersTakenLeavesOnlyEsiEdi) {
  Allocator a;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.regs.AllocReg(4), i);
  EXPECT_NE(FatalOf([&] { a.regs.AllocReg(1); }).find("No more Registers"), std::string::npos);
  EXPECT_NE(FatalOf([&] { a.regs.AllocReg(2); }).find("No more Registers"), std::string::npos);
  EXPECT_EQ(a.regs.AllocReg(4), rESI);
  EXPECT_EQ(a.regs.AllocReg(4), rEDI);
}

// The four low bytes are handed out before the first high one. Freeing AL leaves AX and EAX in use
// because AH still holds a value; once AH is freed too, the family counts as free and AX is the
// first word register found.
TEST(Registers, ByteRegistersAndTheirHalves) {
  Allocator a;
  EXPECT_EQ(a.regs.AllocReg(1), rAL);
  EXPECT_EQ(a.regs.AllocReg(1), rCL);
  EXPECT_EQ(a.regs.AllocReg(1), rDL);
  EXPECT_EQ(a.regs.AllocReg(1), rBL);
  EXPECT_EQ(a.regs.AllocReg(1), rAH);
  a.regs.FreeReg(rAL);
  EXPECT_TRUE(a.regs.IsUsed(rEAX));
  EXPECT_TRUE(a.regs.IsUsed(rAX));
  EXPECT_FALSE(a.regs.IsUsed(rAL));
  a.regs.FreeReg(rAH);
  EXPECT_FALSE(a.regs.IsUsed(rEAX));
  EXPECT_EQ(a.regs.PeekFreeReg(2), rAX);
}

// The number in the message tells the two calls apart and is not the size: AllocReg(3) reports 1,
// PeekFreeReg(8) reports 2.
TEST(Registers, IllegalSizes) {
  Allocator a;
  EXPECT_NE(FatalOf([&] { a.regs.AllocReg(3); }).find("Illegal register size 1"), std::string::npos);
  EXPECT_NE(FatalOf([&] { a.regs.PeekFreeReg(8); }).find("Illegal register size 2"), std::string::npos);
}

TEST(Registers, SpillPrefersOperandsWithoutDataLabel) {
  Allocator a;
  static const char kLabelA[] = "A", kLabelB[] = "B";
  OperandRecord ops[6];
  const char *symbols[6] = {kLabelA, kLabelB, nullptr, kLabelA, kLabelB, kLabelA};
  // All six registers get an owner, so the next request can be met only by spilling one.
  for (int i = 0; i < 6; ++i) {
    int r = a.regs.AllocReg(4);
    ops[i].Location.Symbol = symbols[i];
    a.regs.SetOwner(r, &ops[i]);
  }
  // EDX's owner names no label: it is spilled and detached.
  EXPECT_EQ(a.regs.AllocReg(4), rEDX);
  // Spilling cuts the link on both sides: the operand no longer names a register, and the register
  // has no owner. A link left on either side would let two values claim EDX.
  EXPECT_EQ(ops[2].Location.Reg, rNone);
  EXPECT_EQ(a.regs.Owner(rEDX), nullptr);
}

// A shared value kept in a byte register gives its family up to a 32-bit
// request when nothing else is left, but not while the other byte holds a
// parked operand or any value without an owner.
TEST(Registers, ByteOwnerIsSpilledForAWordRequest) {
  Allocator a;
  OperandRecord shared, parked;
  // DL and DH are set up by hand to get two different kinds of owner within one family.
  a.regs.SetOwner(rDL, &shared);
  a.regs.MarkUsed(rDL);
  a.regs.SetSecondOwner(rDH, &parked);
  a.regs.MarkUsed(rDH);
  // These five requests use up every other 32-bit register, so the later ones depend on the state
  // of EDX alone.
  for (int i = 0; i < 5; ++i) EXPECT_NE(a.regs.AllocReg(4), rEDX);
  EXPECT_NE(FatalOf([&] { a.regs.AllocReg(4); }).find("No more Registers"), std::string::npos);
  a.regs.SetSecondOwner(rDH, nullptr);  // DH still holds a value no owner answers for
  EXPECT_NE(FatalOf([&] { a.regs.AllocReg(4); }).find("No more Registers"), std::string::npos);
  // DH can be freed now that its second owner is gone. DL is left with an ordinary owner, so EDX
  // can be had by detaching `shared`.
  a.regs.FreeReg(rDH);
  EXPECT_EQ(a.regs.AllocReg(4), rEDX);
  EXPECT_EQ(shared.Location.Reg, rNone);
  EXPECT_EQ(a.regs.Owner(rDL), nullptr);
}

// A second owner makes FreeReg leave the register in use. ReleaseAllRegs does clear the used mask
// and detaches the first owner, yet the second owner's entry remains, so a used mask of 0 does not
// mean that no register has one.
TEST(Registers, SecondOwnerIsNeverSpilledNorFreed) {
  Allocator a;
  OperandRecord first, parked;
  int r = a.regs.AllocReg(4);
  a.regs.SetOwner(r, &first);
  a.regs.SetSecondOwner(r, &parked);
  a.regs.FreeReg(r);
  EXPECT_TRUE(a.regs.IsUsed(r));
  a.regs.ReleaseAllRegs();
  EXPECT_EQ(first.Location.Reg, rNone);
  EXPECT_EQ(a.regs.SecondOwner(r), &parked);
  EXPECT_EQ(a.regs.UsedMask(), 0u);
}

// The owner sits on AL while EAX is dropped. The drop has to reach the narrower views, or `low`
// would go on naming a register that is free.
TEST(Registers, DropDetachesRelatedViews) {
  Allocator a;
  OperandRecord low;
  int r = a.regs.AllocReg(1);
  a.regs.SetOwner(r, &low);
  a.regs.DropReg(rEAX);
  EXPECT_EQ(low.Location.Reg, rNone);
  EXPECT_FALSE(a.regs.IsUsed(rAL));
}

TEST(Registers, ReleaseExceptKeepsMaskedRegisters) {
  Allocator a;
  a.regs.AllocReg(4);  // EAX
  a.regs.AllocReg(4);  // ECX
  // The argument is a mask, not a register number; AliasMask(rECX) keeps ECX with its narrower
  // views.
  a.regs.ReleaseRegsExcept(AliasMask(rECX));
  EXPECT_FALSE(a.regs.IsUsed(rEAX));
  EXPECT_TRUE(a.regs.IsUsed(rECX));
}

TEST(Registers, HighRegOfEaxPopsTheUpperWord) {
  AsmFixture f(false, false);
  f.as.Registers().AllocReg(4);  // EAX
  uint32_t start = f.CodeSize();
  int high = f.as.HighReg(rEAX);
  EXPECT_EQ(high, rAX);
  // PUSH EAX, ADD ESP,2, POP AX: the low word is skipped and the upper one popped. EAX = 12345678h
  // gives AX = 1234h, and the low word is lost. ESP ends where it began: -4 + 2 + 2.
  EXPECT_EQ(Hex(f.Code() + start, f.CodeSize() - start), "50 83 C4 02 66 58");
}

TEST(Registers, LowRegOfSiMovesIntoAByteRegister) {
  AsmFixture f(false, false);
  f.as.Registers().AllocReg(4);  // EAX
  f.as.Registers().AllocReg(4);  // ECX
  int low = f.as.LowReg(rSI);
  EXPECT_EQ(low, rDL);
  // MOV DX,SI copies a whole word because SI has no byte form. DH is therefore overwritten too,
  // although only DL is marked as used afterwards.
  EXPECT_EQ(Hex(f.Code(), f.CodeSize()), "66 89 F2");
  EXPECT_TRUE(f.as.Registers().IsUsed(rDL));
  EXPECT_FALSE(f.as.Registers().IsUsed(rDH));
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Code can reach a label by several paths, so an operand held in a register on one path cannot be
// relied on behind it. Owned registers are detached and freed, and the cache is emptied; the load
// before the label makes sure there was something to empty.
TEST(Registers, JoinLabelReleasesOwnedRegisters) {
  AsmFixture f(true, false);
  OperandRecord held;
  int r = f.as.Registers().AllocReg(4);
  f.as.Registers().SetOwner(r, &held);
  int unowned = f.as.Registers().AllocReg(4);
  f.as.EmitRM(mnMOV, rEAX, Mem(rEBP, -8));
  f.as.DefineLocalLabelFree(1);
  EXPECT_EQ(held.Location.Reg, rNone);
  EXPECT_FALSE(f.as.Registers().IsUsed(r));
  EXPECT_TRUE(f.as.Registers().IsUsed(unowned));  // taken without an owner: stays
  EXPECT_EQ(f.as.Cache().At(rEAX).state, RegCache::kEmpty);
}

}  // namespace
}  // namespace tv::test
