// The pure encoder on its own, as the inline assembler drives it: bytes in
// the buffer, the fields the caller completes marked open, errors through
// the sink, and nothing else touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/diag.h"
#include "x86/encoder.h"
#include "mem_operands.h"

namespace {

using namespace tv;
using tv::test::Mem;

struct Raised {
  int code;
  std::string detail;
};

// Throwing leaves the encoder at the point of the error, so a test can catch the code and detail,
// and an unexpected error fails the test.
struct ThrowingSink : AsmErrorSink {
  void Raise(int code, std::string_view detail, int) override { throw Raised{code, std::string(detail)}; }
};

// The encoder is built from diag and sink. Members are initialised in the order of declaration, so
// both must stay above enc.
struct EncoderFixture {
  Diagnostics diag;
  ThrowingSink sink;
  Encoder enc{diag, sink};
  std::vector<uint8_t> Bytes() const { return {enc.Buffer().bytes, enc.Buffer().bytes + enc.Buffer().len}; }
};

TEST(Encoder, WritesOneInstructionIntoItsBuffer) {
  EncoderFixture f;
  EXPECT_EQ(f.enc.RM(mnMOV, rEAX, Mem(rEBP, -8), false), 3);
  // 8B is the byte opcode 8A plus one for 4 bytes, 45 selects EAX with EBP and an 8-bit
  // displacement, and F8 is -8.
  EXPECT_EQ(f.Bytes(), (std::vector<uint8_t>{0x8B, 0x45, 0xF8}));
  EXPECT_EQ(f.enc.Buffer().open, OpenField::None);
  // The next form starts a fresh instruction.
  EXPECT_EQ(f.enc.RR(mnXOR, rECX, rECX), 2);
  // 31 is the byte opcode 30 plus one, and C9 names ECX in both register fields.
  EXPECT_EQ(f.Bytes(), (std::vector<uint8_t>{0x31, 0xC9}));
}

TEST(Encoder, MarksTheFieldsItsCallerCompletes) {
  struct Case {
    const char *what;
    int (*encode)(Encoder &);
    OpenField open;
    uint8_t at;
  } cases[] = {
      {"data symbol displacement", [](Encoder &e) { return e.MI(mnMOV, Mem(rNone, 4, 4, "X"), 7, false); },
       OpenField::DataSymbol, 2},
      {"forward JMP", [](Encoder &e) { return e.Jump(mnJMP, false, 0, 100); }, OpenField::NearJmp, 0},
      {"forward Jcc", [](Encoder &e) { return e.Jump(mnJNE, false, 0, 100); }, OpenField::NearJcc, 0},
      {"forward LOOP", [](Encoder &e) { return e.Jump(mnLOOP, false, 0, 100); }, OpenField::ShortJump, 0},
      {"backward JMP", [](Encoder &e) { return e.Jump(mnJMP, true, 90, 100); }, OpenField::None, 0},
  };
  for (const Case &c : cases) {
    EncoderFixture f;
    // The first case has no base register, which the encoder accepts only inside a procedure.
    f.enc.SetInProcedure(true);
    EXPECT_GT(c.encode(f.enc), 0) << c.what;
    EXPECT_EQ(f.enc.Buffer().open, c.open) << c.what;
    // For the data symbol the displacement starts at 2, after one opcode byte and the ModRM byte.
    EXPECT_EQ(f.enc.Buffer().openAt, c.at) << c.what;
  }
}

TEST(Encoder, AbsoluteOperandsOnlyInsideAProcedure) {
  EncoderFixture f;
  try {
    f.enc.M(mnINC, Mem(rNone, 0, 4, "X"), false);
    FAIL() << "accepted outside a procedure";
  } catch (const Raised &r) {
    EXPECT_EQ(r.code, kAsmBadOperands);
    EXPECT_EQ(r.detail, "Illegal EmitM (4):INC");
  }
  f.enc.SetInProcedure(true);
  // Opcode, ModRM and a 4-byte displacement make 6.
  EXPECT_EQ(f.enc.M(mnINC, Mem(rNone, 0, 4, "X"), false), 6);
}

TEST(Encoder, ErrorsGoToTheSinkWithTheirDetail) {
  EncoderFixture f;
  try {
    f.enc.RR(mnMOVZX, rAL, rCL);
    FAIL() << "MOVZX into a byte register accepted";
  } catch (const Raised &r) {
    EXPECT_EQ(r.code, kAsmIllegalInstruction);
    EXPECT_EQ(r.detail, "2");
  }
  // Multiplying by 1 changes nothing, so a length of 0 is a success here and not an error.
  EXPECT_EQ(f.enc.RI(mnIMUL, rEAX, 1), 0);  // nothing to emit
}

}  // namespace
