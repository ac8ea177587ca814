// Page padding: a four-byte address field never starts so late that it
// crosses into the next 4 KB page.
#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

// NOPs inserted when the instruction starts at `offset`.
template <class F>
uint32_t NopsAt(uint32_t offset, F &&emit, bool unit = false, uint32_t procStart = 0) {
  // Counting starts at the requested offset, so only NOPs that the emitter put before its
  // instruction are counted, not the filler in front.
  AsmFixture f(false, false);
  if (unit) {
    f.as.SetModule(true, false, Target::OS2);
    // The filler comes before the new procedure is opened, so the procedure begins exactly at
    // procStart and `offset` counts from there.
    f.FillTo(procStart);
    f.as.CloseProcedure();
    f.as.OpenProcedure(f.as.Symbols().DefineLabel("TESTMOD.Q", int32_t(f.as.CodeOffset())));
  }
  f.FillTo(procStart + offset);
  emit(f.as);
  uint32_t nops = 0;
  for (uint32_t i = procStart + offset; i < f.CodeSize() && f.Code()[i] == 0x90; ++i) ++nops;
  return nops;
}

// The decision depends on where the instruction starts, not on its field. A start at 4081 gets 15
// NOPs and moves to 4096; one at 4090 gets 6, although its field at 4092 would still have ended
// with the page.
TEST(PagePad, DataLabelOperandPadsAbove4080) {
  auto load = [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rNone, 0, 4, "V")); };
  EXPECT_EQ(NopsAt(4080, load), 0u);
  EXPECT_EQ(NopsAt(4081, load), 15u);
  EXPECT_EQ(NopsAt(4088, load), 8u);
  EXPECT_EQ(NopsAt(4089, load), 7u);
  EXPECT_EQ(NopsAt(4090, load), 6u);
}

// This MOV has one opcode byte before its field, so a start at 4088 puts the field at 4089 to
// 4092. From 4089 on, the padding again ends at 4096.
TEST(PagePad, LabelOffsetPadsAbove4088) {
  auto load = [](Emitter &a) { a.EmitRLabelOffset(rEAX, 3); };
  EXPECT_EQ(NopsAt(4080, load), 0u);
  EXPECT_EQ(NopsAt(4081, load), 0u);
  EXPECT_EQ(NopsAt(4088, load), 0u);
  EXPECT_EQ(NopsAt(4089, load), 7u);
  EXPECT_EQ(NopsAt(4090, load), 6u);
}

// The call's field follows its opcode byte: a call at 4089 would put it
// at 4090, where the LX writer refuses a fixup.
TEST(PagePad, DllCallPadsAbove4088) {
  auto call = [](Emitter &a) { a.EmitCallDll("DOSCALLS", 354); };
  EXPECT_EQ(NopsAt(4080, call), 0u);
  EXPECT_EQ(NopsAt(4088, call), 0u);
  EXPECT_EQ(NopsAt(4089, call), 7u);
  EXPECT_EQ(NopsAt(4090, call), 6u);
  auto byName = [](Emitter &a) { a.EmitCallDllByName("PMWIN", "WinPostMsg"); };
  EXPECT_EQ(NopsAt(4088, byName), 0u);
  EXPECT_EQ(NopsAt(4089, byName), 7u);
}

// The lower limit applies here although the field follows a single opcode byte, as it does in the
// label form.
TEST(PagePad, DllOffsetPadsAbove4080) {
  auto load = [](Emitter &a) { a.EmitRDllOffset(rEAX, "DOSCALLS", 354); };
  EXPECT_EQ(NopsAt(4080, load), 0u);
  EXPECT_EQ(NopsAt(4081, load), 15u);
  EXPECT_EQ(NopsAt(4089, load), 7u);
}

TEST(PagePad, FpuLabelPadsAbove4088AndFpuSymbolAbove4080) {
  auto label = [](Emitter &a) { a.EmitCoproLabel(mnFLD, 3); };
  EXPECT_EQ(NopsAt(4088, label), 0u);
  EXPECT_EQ(NopsAt(4089, label), 7u);
  auto symbol = [](Emitter &a) {
    OperandRecord op;
    op.ValueKind = okFloatMemory;
    op.ValueSize = 8;
    op.Location = Mem(rNone, 0, 8, "R");
    a.EmitCoproM(mnFLD, op);
  };
  EXPECT_EQ(NopsAt(4080, symbol), 0u);
  EXPECT_EQ(NopsAt(4081, symbol), 15u);
}

// A five-byte call at 4093 would have its field at 4094 to 4097, across the boundary, and still
// gets no NOPs.
TEST(PagePad, JumpsAndCallsNeverPad) {
  EXPECT_EQ(NopsAt(4093, [](Emitter &a) { a.EmitJMP(mnJMP, 3); }), 0u);
  EXPECT_EQ(NopsAt(4093, [](Emitter &a) { a.EmitCallLabel("M.P"); }), 0u);
}

TEST(PagePad, UnitCountsFromTheProcedureStart) {
  auto load = [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rNone, 0, 4, "V")); };
  // With the procedure at 100, offset 4081 is absolute 4181 and is padded to 4196, which is 100 +
  // 4096. Offset 3981 is absolute 4081 and stays unpadded, so the absolute position does not
  // count.
  EXPECT_EQ(NopsAt(4081, load, true, 100), 15u);
  EXPECT_EQ(NopsAt(3981, load, true, 100), 0u);
}

TEST(PagePad, ReferenceLiesBehindThePadding) {
  AsmFixture f(false, false);
  f.FillTo(4081);
  f.as.EmitRM(mnMOV, rEAX, Mem(rNone, 8, 4, "V"));
  const UndefRefRecord *ref = f.as.Symbols().undefFirst;
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->Kind, urDataSymbol);
  // Make_Undefs patches the field through this offset. It must be taken after the padding: 4096
  // plus the two bytes 8B 05, not 4083, which lies among the NOPs.
  EXPECT_EQ(ref->Offset, 4096u + 2);
  EXPECT_EQ(Hex(f.Code() + 4096, 6), "8B 05 08 00 00 00");
}

}  // namespace
}  // namespace tv::test
