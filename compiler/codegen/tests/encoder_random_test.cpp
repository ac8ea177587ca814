// Randomised round trip: operand forms x registers x displacements are
// encoded with the listing on, the whole pool is disassembled by objdump
// and every listing line must name what objdump reads at its offset.
#include <random>

#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

// Feeds an emitter thousands of randomly drawn instructions and has ListingChecker compare the
// listing with objdump's reading of the bytes. The mnemonic lists group instructions that take the
// same operand forms, Generator draws from one seeded engine, and EmitRandom turns the draws into
// emitter calls. The label counter is shared by EmitJump and the test: labels below it are
// defined, and the test must define the next three before references are resolved, since forward
// jumps may name them.
constexpr MnemonicId kTwoOperand[] = {mnADC, mnADD, mnAND, mnCMP, mnMOV, mnOR, mnSBB, mnSUB, mnXOR, mnTEST, mnXCHG};
// XCHG is left out, as x86 has no form of it with an immediate.
constexpr MnemonicId kGroup[] = {mnADC, mnADD, mnAND, mnCMP, mnOR, mnSBB, mnSUB, mnTEST, mnXOR, mnMOV};
constexpr MnemonicId kShift[] = {mnRCL, mnRCR, mnROL, mnROR, mnSAL, mnSAR, mnSHL, mnSHR};
constexpr MnemonicId kUnary[] = {mnINC, mnDEC, mnNOT, mnNEG, mnMUL, mnIMUL, mnDIV, mnIDIV};
// x86 has no byte form of these, so they are drawn with sizes 2 and 4.
constexpr MnemonicId kBitTest[] = {mnBT, mnBTC, mnBTR, mnBTS};
constexpr MnemonicId kFpuLoadStore[] = {mnFLD, mnFST, mnFSTP, mnFADD, mnFMUL, mnFCOM, mnFCOMP, mnFSUB, mnFSUBR, mnFDIV, mnFDIVR};

class Generator {
 public:
  // A seed repeats its sequence within one build. Another standard library may map the engine's
  // output differently, and another compiler may evaluate the drawing arguments of a call in a
  // different order.
  explicit Generator(uint32_t seed) : rng_(seed) {}
  template <class T, size_t N>
  T Pick(const T (&items)[N]) { return items[Below(N)]; }
  // Gives 0 to n-1; n must not be zero, since n-1 would wrap.
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  RegNo Reg(int size) {
    if (size == 4) return RegNo(Below(8));
    if (size == 2) return RegNo(rAX + int(Below(8)));
    return RegNo(rAL + int(Below(8)));
  }
  int Size() { return 1 << Below(3); }
  int32_t Disp() {
    // Two draws in three take an edge. The values around 126 to 128 lie where the encoder changes
    // between one-byte and four-byte displacements.
    static const int32_t edges[] = {0, 1, -1, 126, -126, 127, -127, 128, -128, 4096, -70000};
    return Below(3) ? edges[Below(std::size(edges))] : int32_t(rng_());
  }
  int32_t Imm(int size) {
    static const int32_t edges[] = {0, 1, 2, 127, 128, -1, -128, 255, 32767, -32768};
    int32_t v = Below(2) ? edges[Below(std::size(edges))] : int32_t(rng_());
    // Narrowed to the operand's width, so 255 for a byte becomes -1.
    if (size == 1) return int8_t(v);
    if (size == 2) return int16_t(v);
    return v;
  }
  MemOperand Memory(int size) {
    static const char *symbols[] = {"M.A", "M.TABLE", "OTHER.V"};
    MemOperand m;
    m.Size = size;
    m.Disp = Disp();
    if (Below(6) == 0) {
      m.Symbol = symbols[Below(3)];
      m.Reg = Below(3) == 0 ? rNone : int(Below(8));
      return m;
    }
    if (Below(3) == 0) {
      m.Scale = uint8_t(1 << Below(4));
      // ESP cannot be an index: its number in the SIB byte means no index.
      do m.Reg = int(Below(8)); while (m.Reg == rESP);
      m.BaseReg = Below(4) == 0 ? rNone : int(Below(8));
    } else {
      m.Reg = int(Below(8));
    }
    return m;
  }

 private:
  std::mt19937 rng_;
};

constexpr MnemonicId kJumps[] = {mnJMP, mnJA, mnJAE, mnJB, mnJBE, mnJE, mnJG, mnJGE, mnJL, mnJLE,
                             mnJNE, mnJNO, mnJNP, mnJNS, mnJO, mnJP, mnJS};
// These have a one-byte displacement and no near form, so their targets must be close.
constexpr MnemonicId kLoops[] = {mnLOOP, mnLOOPE, mnLOOPNE, mnJECXZ, mnJCXZ};

// Labels 1..n are defined as the code goes; jumps go back to defined ones
// (short loops only within reach) or forward to labels defined later.
void EmitJump(Emitter &as, Generator &g, int32_t &nextLabel) {
  if (g.Below(4) == 0) {
    as.DefineLocalLabel(nextLabel++);
    return;
  }
  bool backward = nextLabel > 1 && g.Below(2);
  // With nextLabel at 5, a backward jump picks from 1 to 4 and a forward one from 5 to 7.
  int32_t target = backward ? 1 + int32_t(g.Below(size_t(nextLabel - 1))) : nextLabel + int32_t(g.Below(3));
  int32_t offset = 0;
  // The displacement also spans the jump itself: 119 bytes back plus a three-byte JCXZ is -122,
  // which still fits a signed byte.
  if (backward && as.Symbols().FindLocalLabel(as.CurrentProcedure(), target, offset) &&
      as.CodeOffset() - uint32_t(offset) < 120 && g.Below(2)) {
    as.EmitJMP(g.Pick(kLoops), target);
    return;
  }
  as.EmitJMP(g.Pick(kJumps), target);
}

void EmitRandom(Emitter &as, Generator &g, int32_t &nextLabel) {
  switch (g.Below(10)) {
    case 9:
      EmitJump(as, g, nextLabel);
      break;
    case 0: {
      int size = g.Size();
      as.EmitRM(g.Pick(kTwoOperand), g.Reg(size), g.Memory(size));
      break;
    }
    case 1: {
      int size = g.Size();
      as.EmitMR(g.Pick(kTwoOperand), g.Memory(size), g.Reg(size));
      break;
    }
    case 2: {
      int size = g.Size();
      as.EmitRR(g.Pick(kTwoOperand), g.Reg(size), g.Reg(size));
      break;
    }
    case 3: {
      int size = g.Size();
      if (g.Below(2)) as.EmitRI(g.Pick(kGroup), g.Reg(size), g.Imm(size));
      else as.EmitRI(g.Pick(kShift), g.Reg(size), int32_t(g.Below(32)));
      break;
    }
    case 4: {
      int size = g.Size();
      if (g.Below(2)) as.EmitMI(g.Pick(kGroup), g.Memory(size), g.Imm(size));
      else as.EmitMI(g.Pick(kShift), g.Memory(size), int32_t(g.Below(32)));
      break;
    }
    case 5: {
      int size = g.Size();
      if (g.Below(2)) as.EmitR(g.Pick(kUnary), g.Reg(size));
      else as.EmitM(g.Pick(kUnary), g.Memory(size));
      break;
    }
    case 6: {
      int size = 2 << g.Below(2);
      switch (g.Below(4)) {
        case 0: as.EmitRR(g.Pick(kBitTest), g.Reg(size), g.Reg(size)); break;
        case 1: as.EmitMR(g.Pick(kBitTest), g.Memory(size), g.Reg(size)); break;
        case 2: as.EmitRI(g.Pick(kBitTest), g.Reg(size), int32_t(g.Below(32))); break;
        default: as.EmitMI(g.Pick(kBitTest), g.Memory(size), int32_t(g.Below(32))); break;
      }
      break;
    }
    case 7: {
      int dest = 2 << g.Below(2);
      // The source must be narrower than the destination: a 2-byte destination takes a byte, a
      // 4-byte one a byte or a word.
      int source = dest == 2 ? 1 : 1 << g.Below(2);
      MnemonicId mn = g.Below(2) ? mnMOVSX : mnMOVZX;
      if (g.Below(2)) as.EmitRR(mn, g.Reg(dest), g.Reg(source));
      else as.EmitRM(mn, g.Reg(dest), g.Memory(source));
      break;
    }
    default: {
      OperandRecord op;
      op.ValueKind = okFloatMemory;
      op.ValueSize = g.Below(2) ? 4 : 8;
      op.Location = g.Memory(op.ValueSize);
      as.EmitCoproM(g.Pick(kFpuLoadStore), op);
      break;
    }
  }
}

// With the cache on, dropped loads leave no line and replaced loads list
// the register move they became: the listing still matches the bytes.
TEST(EncoderRandom, RoundTripThroughObjdump) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    AsmFixture f(/*cache=*/seed == 4);
    Generator g(seed);
    int32_t nextLabel = 1;
    f.as.Symbols().DefineInitVar("M.A", 4);
    f.as.Symbols().DefineInitVar("M.TABLE", 64);
    f.as.Symbols().DefineUninitVar("OTHER.V", 4);
    for (int i = 0; i < 3000; ++i) EmitRandom(f.as, g, nextLabel);
    // A forward jump reaches at most nextLabel + 2, so these three definitions leave no jump
    // without a target.
    for (int32_t n = nextLabel; n < nextLabel + 3; ++n) f.as.DefineLocalLabel(n);
    f.as.Make_Undefs();
    std::map<int, uint32_t> labels;
    for (const LocalLabelRecord *l = f.as.CurrentProcedure()->LocalLabels; l; l = l->next)
      labels.emplace(l->Number, uint32_t(l->Offset));
    // Jump targets are compared as code offsets, so the references must be resolved before the
    // bytes are read here.
    ListingChecker checker(f.Code(), f.CodeSize(), labels);
    std::vector<std::string> faults = checker.Check(f.ListingLines());
    // front() on an empty vector would be undefined, but gtest evaluates the message only when the
    // check fails.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
  }
}

// The checker itself must notice a wrong operand, mnemonic or data byte.
TEST(EncoderRandom, CheckerCatchesMismatches) {
  EXPECT_FALSE(SameInstruction("           MOV EAX,[EBP-8]", "mov eax,DWORD PTR [ebp-0x4]", nullptr));
  EXPECT_FALSE(SameInstruction("           ADD EAX,ECX", "sub eax,ecx", nullptr));
  EXPECT_FALSE(SameInstruction("           MOV EAX,[ECX4+EBX]", "mov eax,DWORD PTR [ebx+ecx*2]", nullptr));
  EXPECT_FALSE(SameInstruction("           ADD AL,1", "add al,0x2", nullptr));
  // The counterpart to the rejections: both immediates become 4294967295 at 32 bits, so the
  // spellings must match.
  EXPECT_TRUE(SameInstruction("           ADD EAX,-1", "add eax,0xffffffff", nullptr));
  const uint8_t code[] = {0x41, 0x42};
  ListingChecker checker(code, 2, {});
  EXPECT_FALSE(checker.Check({"           DB 2,'AC'"}).empty());
}

}  // namespace
}  // namespace tv::test
