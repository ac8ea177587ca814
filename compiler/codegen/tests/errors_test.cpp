// The error texts of the encoder and the assembler error path.
#include <functional>

#include "fixture.h"
#include "tvdll20.h"

namespace tv::test {
namespace {

// Hands the encoder operands it cannot encode and checks the text of the fatal error that each
// call ends in. A table row pairs a call with a piece of the report, and a loop runs every row on
// its own fixture, lets FatalOf catch the exception, and searches the message. Further tests cover
// calls that need an open procedure, the mapping from error numbers to texts, and the two shapes
// of a message: a full console line, or the bare text once a callback is configured.
struct ErrorCase {
  const char *name;
  std::function<void(Emitter &)> emit;
  const char *message;  // part of the report
};

// A row should break one rule and keep the rest of the call valid, or an earlier check answers
// with another text. The bad scales are 3 and 5 because a SIB byte can express 1, 2, 4 and 8, and
// ESP is refused as an index because its encoding means "no index". The digits in texts such as
// "Illegal instruction (2)" and "(RMSIB 2)" tell apart checks that share a wording, so they belong
// to what is tested.
const ErrorCase kErrors[] = {
    {"MR without form", [](Emitter &a) { a.EmitMR(mnLEA, Mem(rEBX, 0), rEAX); }, "Illegal EmitMR:LEA"},
    {"MR register size", [](Emitter &a) { a.EmitMR(mnMOV, Mem(rEBX, 0), rNone); }, "Illegal operand sizes"},
    {"MR absolute without symbol", [](Emitter &a) { a.EmitMR(mnMOV, Mem(rNone, 0), rEAX); }, "Illegal EmitMR:MOV"},
    {"MRSIB bad scale", [](Emitter &a) { a.EmitMR(mnMOV, Scaled(rECX, 3, rEBX, 0), rEAX); }, "Internal error (Illegal EmitMRSIB:MOV)"},
    {"MRSIB esp index", [](Emitter &a) { a.EmitMR(mnMOV, Scaled(rESP, 2, rEBX, 0), rEAX); }, "Illegal EmitMRSIB:MOV"},
    {"MRSIB size", [](Emitter &a) { a.EmitMRSIB(mnMOV, Scaled(rECX, 2, rEBX, 0), rNone); }, "Operand sizes does not match (MRSIB)"},
    {"RM without form", [](Emitter &a) { a.EmitRM(mnINC, rEAX, Mem(rEBX, 0)); }, "Internal error (Illegal EmitRM:INC)"},
    {"RM size", [](Emitter &a) { a.EmitRM(mnADD, rNone, Mem(rEBX, 0)); }, "Operand sizes does not match (RM)"},
    {"RMSIB size", [](Emitter &a) { a.EmitRM(mnADD, rNone, Scaled(rECX, 2, rEBX, 0)); }, "Operand sizes does not match (RMSIB 2)"},
    {"RMSIB base not 32-bit", [](Emitter &a) { a.EmitRM(mnADD, rEAX, Scaled(rECX, 2, rBX, 0)); }, "Illegal EmitRMSIB:ADD"},
    {"BOUND byte", [](Emitter &a) { a.EmitRM(mnBOUND, rAL, Mem(rEBX, 0)); }, "Illegal operand size (RMSIB)"},
    {"LEA byte", [](Emitter &a) { a.EmitRM(mnLEA, rAL, Mem(rEBX, 0)); }, "Illegal operand size ()"},
    {"R without form", [](Emitter &a) { a.EmitR(mnLEA, rEAX); }, "Illegal EmitR:LEA"},
    {"R size", [](Emitter &a) { a.EmitR(mnINC, rNone); }, "Operand sizes does not match (R)"},
    {"PUSH byte", [](Emitter &a) { a.EmitR(mnPUSH, rAL); }, "Illegal operand size ()"},
    {"SETcc wide", [](Emitter &a) { a.EmitR(mnSETE, rEAX); }, "Illegal operand size ()"},
    {"RI without form", [](Emitter &a) { a.EmitRI(mnLEA, rEAX, 1); }, "Illegal EmitRI:LEA"},
    {"RI IMUL byte", [](Emitter &a) { a.EmitRI(mnIMUL, rAL, 3); }, "Illegal EmitRI:IMUL"},
    {"RI shift size", [](Emitter &a) { a.EmitRI(mnSHL, rNone, 3); }, "Operand sizes does not match (RI)"},
    {"RI group size", [](Emitter &a) { a.EmitRI(mnADD, rNone, 3); }, "Operand sizes does not match (RI2)"},
    {"RI BT byte", [](Emitter &a) { a.EmitRI(mnBT, rAL, 3); }, "Illegal operand size ()"},
    {"I without form", [](Emitter &a) { a.EmitI(mnPOP, 1, 4); }, "Illegal EmitI:POP"},
    {"RR without form", [](Emitter &a) { a.EmitRR(mnLEA, rEAX, rEBX); }, "Illegal EmitRR:LEA"},
    {"RR MOV size", [](Emitter &a) { a.EmitRR(mnMOV, rNone, rEBX); }, "Operand sizes does not match (RR)"},
    {"RR table size", [](Emitter &a) { a.EmitRR(mnADD, rNone, rEBX); }, "Operand sizes does not match (RR2)"},
    {"RR BSF byte", [](Emitter &a) { a.EmitRR(mnBSF, rAL, rBL); }, "Operand sizes does not match ()"},
    {"MOVZX byte destination", [](Emitter &a) { a.EmitRR(mnMOVZX, rAL, rBL); }, "Illegal instruction (2)"},
    {"MOVZX word from word", [](Emitter &a) { a.EmitRR(mnMOVZX, rAX, rBX); }, "Illegal instruction (4)"},
    {"MOVZX dword from dword", [](Emitter &a) { a.EmitRR(mnMOVZX, rEAX, rEBX); }, "Illegal instruction (3)"},
    {"shift by other than CL", [](Emitter &a) { a.EmitRR(mnSHL, rEAX, rDL); }, "Illegal instruction (1)"},
    {"M size", [](Emitter &a) { a.EmitM(mnINC, Mem(rEBX, 0, 3)); }, "Illegal EmitM (1):INC"},
    {"M call size", [](Emitter &a) { a.EmitM(mnCALLN32, Mem(rEBX, 0, 2)); }, "Illegal EmitM (2):CALLN32"},
    {"M absolute without symbol", [](Emitter &a) { a.EmitM(mnINC, Mem(rNone, 0)); }, "Illegal EmitM (3):INC"},
    {"M push byte", [](Emitter &a) { a.EmitM(mnPUSH, Mem(rEBX, 0, 1)); }, "Illegal EmitM(SIB 1):"},
    {"M setcc word", [](Emitter &a) { a.EmitM(mnSETE, Mem(rEBX, 0, 2)); }, "Illegal EmitM(SIB 2):"},
    {"M without form", [](Emitter &a) { a.EmitM(mnLEA, Mem(rEBX, 0)); }, "Illegal EmitM(SIB 3):"},
    {"MSIB size", [](Emitter &a) { a.EmitM(mnINC, Scaled(rECX, 2, rEBX, 0, 3)); }, "Illegal EmitMSIB:INC"},
    {"MI without form", [](Emitter &a) { a.EmitMI(mnLEA, Mem(rEBX, 0), 1); }, "Illegal EmitMI:LEA"},
    {"MI BT byte", [](Emitter &a) { a.EmitMI(mnBT, Mem(rEBX, 0, 1), 1); }, "Illegal EmitMI:BT"},
    {"MISIB bad scale", [](Emitter &a) { a.EmitMI(mnMOV, Scaled(rECX, 5, rEBX, 0), 1); }, "Illegal EmitMISIB:MOV"},
    {"MI size", [](Emitter &a) { a.EmitMI(mnMOV, Mem(rEBX, 0, 3), 1); }, "Operand sizes does not match ()"},
    {"S without form", [](Emitter &a) { a.EmitS(mnLODS); }, "Illegal EmitS:LODS"},
    {"JMP without form", [](Emitter &a) { a.EmitJMP(mnMOV, 1); }, "Illegal EmitJMP:)"},
    {"LOOP out of range", [](Emitter &a) {
       // The label lies 120 one-byte instructions back; with the two bytes of a short LOOP the
       // displacement would be -122. The refusal is thus expected a little before the -128 that a
       // signed byte can reach.
       a.DefineLocalLabel(1);
       for (int i = 0; i < 120; ++i) a.EmitS(mnCLC);
       a.EmitJMP(mnLOOP, 1);
     }, "Loop out of range ()"},
    {"copro outside table", [](Emitter &a) { a.EmitCopro(mnFENI); }, "Internal error (Illegal Coprocessor command)"},
    {"copro integer mnemonic", [](Emitter &a) { a.EmitCopro(mnCLC); }, "Illegal Coprocessor command"},
    {"copro size", [](Emitter &a) {
       // The x87 adds memory operands of 4 or 8 bytes as reals; the 10-byte format exists for load
       // and store-and-pop, so size 10 is wrong for FADD.
       OperandRecord op;
       op.ValueKind = okFloatMemory;
       op.ValueSize = 10;
       op.Location = Mem(rEBX, 0, 10);
       a.EmitCoproM(mnFADD, op);
     }, "Illegal Coprocessor command"},
    {"copro kind", [](Emitter &a) {
       // The size of 4 would suit FLD from memory, which leaves the operand kind as the reason:
       // the x87 has no load from a general register.
       OperandRecord op;
       op.ValueKind = okRegister;
       op.ValueSize = 4;
       a.EmitCoproM(mnFLD, op);
     }, "Illegal Coprocessor command"},
    {"copro absolute without symbol", [](Emitter &a) {
       // Kind and size are valid for FLD. With neither a base register nor a symbol name, the
       // operand has no address to relocate.
       OperandRecord op;
       op.ValueKind = okFloatMemory;
       op.ValueSize = 8;
       op.Location = Mem(rNone, 0, 8);
       a.EmitCoproM(mnFLD, op);
     }, "Illegal Coprocessor command:FLD"},
    {"copro SIB bad base", [](Emitter &a) { a.CoproMSIB(mnFLD, Scaled(rECX, 2, rCX, 0, 8)); }, "Illegal CoproMSIB:FLD"},
    {"copro ST number", [](Emitter &a) {
       // The stack register number travels in Location.Disp. ST(0) to ST(7) exist, so 8 is the
       // first number outside the range.
       OperandRecord op;
       op.ValueKind = okFpuTop;
       op.Location.Disp = 8;
       a.EmitCoproST(mnFXCH, op);
     }, "Illegal Coprocessor command"},
    {"copro STST popping with ST,ST(i)", [](Emitter &a) { a.EmitCoproSTST(mnFADDP, 0, 1); }, "(FADDPIllegal Coprocessor command)"},
    {"copro STST register 0", [](Emitter &a) { a.EmitCoproSTST(mnFADD, 0, 0); }, "Illegal Coprocessor command"},
    {"RRNamedLabel with a word register", [](Emitter &a) { a.EmitRRNamedLabel(mnCMP, rAX, "M.X"); }, "Illegal EmitRI:CMP"},
    {"RDataOffset with a byte register", [](Emitter &a) { a.EmitRDataOffset(mnMOV, rAL, "M.V", 0); }, "Illegal EmitRDataOffset"},
    {"RDllOffset with a word register", [](Emitter &a) { a.EmitRDllOffset(rAX, "DOSCALLS", 1); }, "Illegal EmitRDllOffset"},
};

TEST(Errors, EncoderReports) {
  for (const ErrorCase &c : kErrors) {
    SCOPED_TRACE(c.name);
    // A new fixture per row gives each call an open procedure and empty code, untouched by the row
    // before, whose exception may have left an instruction half emitted.
    AsmFixture f(false, false);
    std::string fatal = FatalOf([&] { c.emit(f.as); });
    // FatalOf returns an empty string when nothing was thrown, and no expected text is found in
    // that, so a call that wrongly succeeds fails here too.
    EXPECT_NE(fatal.find(c.message), std::string::npos) << fatal;
  }
}

TEST(Errors, OutsideProcedure) {
  // The memory operands name the symbol "V" so that they pass the check for an absolute address
  // without a symbol, and the closed procedure is what gets reported.
  struct {
    std::function<void(Emitter &)> emit;
    const char *message;
  } cases[] = {
      {[](Emitter &a) { a.EmitMR(mnMOV, Mem(rNone, 0, 4, "V"), rEAX); }, "Internal error (Command outside proc:MOV)"},
      {[](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rNone, 0, 4, "V")); }, "Illegal EmitRM:MOV"},
      {[](Emitter &a) { a.EmitM(mnINC, Mem(rNone, 0, 4, "V")); }, "Illegal EmitM (4):INC"},
      {[](Emitter &a) { a.EmitJMP(mnJE, 1); }, "Illegal EmitJNP:JE"},
      {[](Emitter &a) { a.EmitCoproLabel(mnFLD, 1); }, "PROC expected"},
      {[](Emitter &a) { a.EmitCallDll("DOSCALLS", 1); }, "PROC expected"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.message);
    AsmFixture f(false, false);
    // The fixture's constructor opened a procedure; closing it again puts the emitter in the state
    // under test.
    f.as.CloseProcedure();
    EXPECT_NE(FatalOf([&] { c.emit(f.as); }).find(c.message), std::string::npos);
  }
}

TEST(Errors, AsmErrorTexts) {
  EXPECT_STREQ(Emitter::AsmErrorText(0), "Internal error");
  EXPECT_STREQ(Emitter::AsmErrorText(1), "File write error");
  EXPECT_STREQ(Emitter::AsmErrorText(4), "Operand sizes does not match");
  EXPECT_STREQ(Emitter::AsmErrorText(15), "Undefined identifier");
  EXPECT_STREQ(Emitter::AsmErrorText(16), "PROC expected");
  // 16 is the last number checked here with a text of its own; 17 and 99 both fall back to the
  // text of number 0.
  EXPECT_STREQ(Emitter::AsmErrorText(17), "Internal error");
  EXPECT_STREQ(Emitter::AsmErrorText(99), "Internal error");
}

TEST(Errors, ConsoleFormatThrowsInsteadOfExiting) {
  AsmFixture f(false, false);
  std::string fatal = FatalOf([&] { f.as.AsmError(AsmErrorCode(99), "X"); });
  // rfind with position 0 matches only at the start, so this is a prefix test. What follows " in "
  // is left unchecked.
  EXPECT_EQ(fatal.rfind("\nAssembler Error: Internal error (X) in ", 0), 0u) << fatal;
}

// Collect is a plain function without captured state, so what it receives has to be kept in a
// global.
std::vector<std::string> g_messages;
void Collect(const char *text, const char *, int32_t kind, int32_t, int32_t) {
  g_messages.push_back(std::to_string(kind) + ":" + text);
}

TEST(Errors, CallbackGetsTheMessageAlone) {
  AsmFixture f(false, false);
  // This must precede the error: with a callback configured, the exception's message loses the
  // leading newline, the "Assembler Error:" prefix and the position seen in the console test.
  f.diag.Configure(Collect, 0, MessageTable());
  try {
    f.as.AsmError(kAsmDuplicateIdent, std::string(300, 'n'));
    // Without this, an AsmError that came back normally would skip the handler and the test would
    // pass with nothing checked.
    FAIL() << "AsmError returned";
  } catch (const FatalErrorException &e) {
    // Of the 300 characters passed in, 255 survive, and the closing parenthesis is still added
    // after the cut.
    EXPECT_EQ(e.message, "Duplicate identifier (" + std::string(255, 'n') + ")");
    // Clearing here makes the count below cover ReportFatal alone, whatever was collected before
    // it. The "5:" is the kind that Collect puts in front of the text.
    g_messages.clear();
    f.diag.ReportFatal(e);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].substr(0, 2), "5:");
  }
}

}  // namespace
}  // namespace tv::test
