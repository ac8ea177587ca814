// Label addresses, calls and data emission.
#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

// Hex text of the bytes emitted from offset `from` to the end of the pool. Both operands are
// unsigned, so `from` must not exceed CodeSize(). Tests that emit filler first pass the size
// reached after it, which keeps the filler out of the comparison.
std::string Tail(AsmFixture &f, uint32_t from) { return Hex(f.Code() + from, f.CodeSize() - from); }

// Label 4 is already defined at 0x100 when its address is loaded. A program gets the final address
// in the immediate, 0x100 + 0x10000 = 0x10100, and needs no fixup. A library keeps the bare offset
// 0x100 and records an internal fixup, since its load address is not settled yet.
TEST(LabelAddress, ByModule) {
  struct {
    bool library;
    const char *hex;
    bool fixup;
  } cases[] = {{false, "B8 00 01 01 00", false}, {true, "B8 00 01 00 00", true}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.library);
    AsmFixture f(false);
    f.as.SetModule(false, c.library, Target::OS2);
    f.FillTo(0x100);
    f.as.DefineLocalLabel(4);
    uint32_t at = f.CodeSize();
    f.as.EmitRLabelOffset(rEAX, 4);
    EXPECT_EQ(Tail(f, at), c.hex);
    // For the program case the list must be empty, so the null pointer is itself the expected
    // result and the field checks are skipped.
    const FixupRecord *fx = f.as.Symbols().fixupFirst;
    EXPECT_EQ(fx != nullptr, c.fixup);
    if (fx) {
      EXPECT_EQ(fx->Kind, fxInternal);
      // The fixup points at the 32-bit immediate, one byte past the B8 opcode, not at the start of
      // the instruction.
      EXPECT_EQ(fx->Offset, at + 1);
      EXPECT_EQ(fx->Target, 0x100u);
    }
    EXPECT_EQ(f.ListingLines().back(), "           MOV EAX,*4");
  }
}

// Label 8 has no definition yet, so the immediate stays zero and a reference is queued with the
// label number and the field's offset, 1, just behind the BA opcode. Whatever completes the
// reference later has only this record to find the field.
TEST(LabelAddress, ForwardRecordsAReference) {
  AsmFixture f(false);
  f.as.EmitRLabelOffset(rEDX, 8);
  EXPECT_EQ(Tail(f, 0), "BA 00 00 00 00");
  const UndefRefRecord *ref = f.as.Symbols().undefFirst;
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->Kind, urLocalAddress);
  EXPECT_EQ(ref->Offset, 1u);
  EXPECT_EQ(ref->TargetNumber, 8);
}

TEST(LabelAddress, RegisterMustHaveFourBytes) {
  AsmFixture f(false);
  // Label 1 is undefined too, but a forward address is allowed, as the test above shows, so the
  // error comes from the 16-bit register alone.
  EXPECT_NE(FatalOf([&] { f.as.EmitRLabelOffset(rAX, 1); }).find("Internal error (Illegal EmitRLabelOffset)"),
            std::string::npos);
}

TEST(LabelAddress, OutsideProcedure) {
  AsmFixture f(false);
  // The fixture starts with a procedure open. Numbered labels belong to a procedure, so once it is
  // closed neither the use nor the definition of one is accepted, and each reports its own
  // message. The second half takes a new fixture so that it does not build on an emitter that has
  // already failed.
  f.as.CloseProcedure();
  EXPECT_NE(FatalOf([&] { f.as.EmitRLabelOffset(rEAX, 1); }).find("PROC expected ()"), std::string::npos);
  AsmFixture g(false);
  g.as.CloseProcedure();
  EXPECT_NE(FatalOf([&] { g.as.DefineLocalLabel(1); }).find("Internal error (Illegal label)"), std::string::npos);
}

TEST(Calls, BackwardCallToKnownProcedure) {
  AsmFixture f(false);
  f.FillTo(0x20);
  f.as.EmitCallLabel("TESTMOD.P");
  // The displacement counts from the end of the five-byte call: TESTMOD.P lies at 0, so 0 - (0x20
  // + 5) = -0x25, stored as DB FF FF FF.
  EXPECT_EQ(Tail(f, 0x20), "E8 DB FF FF FF");
  EXPECT_EQ(f.as.Symbols().FindLabel("TESTMOD.P")->Used, 1);
}

// In a unit the call is kept in the reference list of the calling procedure, and the target is
// named by its label serial, not by an address.
TEST(Calls, UnitCallRecordsProcedureReference) {
  AsmFixture f(false);
  f.as.SetModule(true, false, Target::OS2);
  f.FillTo(3);
  f.as.EmitCallLabel("OTHER.Q");
  const ProcRefRecord *ref = f.as.CurrentProcedure()->Refs;
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->Kind, prCall);
  // Offset 3 is the start of the call instruction itself, unlike the undefined references, whose
  // offset is that of the 32-bit field.
  EXPECT_EQ(ref->Offset, 3u);
  // OTHER.Q is never defined here; emitting the call is what enters its label, so the lookup must
  // come after it.
  EXPECT_EQ(ref->Target, f.as.Symbols().FindLabel("OTHER.Q")->Serial);
}

TEST(Calls, NamedLabelOperands) {
  AsmFixture f(false);
  f.as.EmitRNamedLabel(rECX, "M.VMT");
  f.as.EmitOpNamedLabel(mnPUSH, "M.VMT");
  f.as.EmitRRNamedLabel(mnBOUND, rEAX, "M.B");
  f.as.EmitRRNamedLabel(mnCMP, rEAX, "M.B");
  EXPECT_EQ(Tail(f, 0), "B9 00 00 00 00 68 00 00 00 00 62 05 00 00 00 00 3D 00 00 00 00");
  std::vector<uint32_t> fields;
  for (const UndefRefRecord *r = f.as.Symbols().undefFirst; r; r = r->next) fields.push_back(r->Offset);
  // The instructions start at 0, 5, 10 and 16. MOV, PUSH and CMP EAX have a one-byte opcode before
  // the field, BOUND an opcode and a ModRM byte, which gives 1, 6, 12 and 17. The list must also
  // keep the order of emission.
  EXPECT_EQ(fields, (std::vector<uint32_t>{1, 6, 12, 17}));
  std::vector<std::string> lines = f.ListingLines();
  EXPECT_EQ(lines[lines.size() - 4], "           MOV ECX,@M.VMT");
  EXPECT_EQ(lines[lines.size() - 3], "           PUSH @M.VMT");
  EXPECT_EQ(lines[lines.size() - 1], "           CMP EAX,@M.B");
}

TEST(Calls, DataOffsets) {
  AsmFixture f(false);
  f.as.EmitRDataOffset(mnMOV, rEAX, "M.V", 8);
  f.as.EmitMDataOffset(mnPUSH, "M.V", -4);
  // The displacement from the variable is stored in the field itself, 8 as 08 00 00 00 and -4 as
  // FC FF FF FF, so completing the reference has to add the variable's address, not overwrite the
  // field.
  EXPECT_EQ(Tail(f, 0), "B8 08 00 00 00 68 FC FF FF FF");
  std::vector<std::string> lines = f.ListingLines();
  EXPECT_EQ(lines[lines.size() - 2], "           MOV EAX,OFFSET(M.V+8)");
  EXPECT_EQ(lines[lines.size() - 1], "           PUSH DWORD PTR OFFSET(M.V-4)");
}

TEST(Calls, DllCallListing) {
  AsmFixture f(false);
  f.as.EmitCallDll("DOSCALLS", 354);
  f.as.EmitCallDllByName("KERNEL32", "GetCurrentThreadId");
  f.as.EmitRDllOffset(rEAX, "DOSCALLS", 355);
  std::vector<std::string> lines = f.ListingLines();
  // An ordinal is listed as a bare number and an import by name in quotes, so the two forms cannot
  // be confused.
  EXPECT_EQ(lines[lines.size() - 3], "           CALLDLL DOSCALLS,354");
  EXPECT_EQ(lines[lines.size() - 2], "           CALLDLL KERNEL32,'GetCurrentThreadId'");
  EXPECT_EQ(lines[lines.size() - 1], "           MOV EAX,DLLOFFSET(DOSCALLS,355)");
}

// ---- data ---------------------------------------------------------------------

TEST(Data, ShortStringWithControlCharacter) {
  AsmFixture f(false);
  f.as.EmitDBString("AB\r");
  EXPECT_EQ(Tail(f, 0), "03 41 42 0D");
  // A control character ends the quoted run and is listed as a number followed by a comma, even
  // when it is the last one; a closing quoted run, as in the next test, has none.
  EXPECT_EQ(f.ListingLines().back(), "           DB 3,'AB',13,");
}

TEST(Data, StringListingRuns) {
  AsmFixture f(false);
  // The literal is split because a hex escape takes in every hex digit after it: "\x01AB" would be
  // read as one oversized character.
  f.as.EmitDBString(std::string("\x01" "AB" "\x02" "C", 5));
  EXPECT_EQ(f.ListingLines().back(), "           DB 5,1,'AB',2,'C'");
}

TEST(Data, CharacterFFStaysFF) {
  AsmFixture f(false);
  // Where char is signed, 0xFF is -1; the byte must still come out as FF.
  f.as.EmitDBString(std::string("A\xFF" "B", 3));
  EXPECT_EQ(Tail(f, 0), "03 41 FF 42");
}

TEST(Data, StringLongerThan255IsRefused) {
  AsmFixture f(false);
  // 255 is the largest length the leading count byte can hold; 256 would wrap to 0, so it is
  // refused.
  EXPECT_EQ(FatalOf([&] { f.as.EmitDBString(std::string(255, 'x')); }), "");
  EXPECT_EQ(f.Code()[0], 255);
  AsmFixture g(false);
  std::string fatal = FatalOf([&] { g.as.EmitDBString(std::string(256, 'x')); });
  EXPECT_NE(fatal.find("Illegal operand size"), std::string::npos);
}

TEST(Data, SegmentStates) {
  AsmFixture f(false);
  f.as.SetSegment(SegmentState::UninitData);
  uint32_t pool = f.CodeSize();
  // Uninitialized data only reserves space: uninitSize grows by 100 while the pool stays as it
  // was.
  f.as.EmitDataBlock("M.U", 100, nullptr);
  EXPECT_EQ(f.CodeSize(), pool);
  EXPECT_EQ(f.as.Symbols().uninitSize, 100u);
  f.as.SetSegment(SegmentState::InitData);
  uint32_t offset = f.as.CodeOffset();
  const uint8_t bytes[] = {1, 2, 3};
  f.as.EmitDataBlock("M.I", 3, bytes);
  EXPECT_EQ(f.as.CodeOffset(), offset);  // data does not advance the code offset
  EXPECT_EQ(f.CodeSize(), pool + 3);
  EXPECT_EQ(f.as.Symbols().FindInitVar("M.I")->Offset, 0);
  // With no source bytes the block goes to the uninitialized area even though the initialized
  // segment is selected, and lands at 100, right behind M.U.
  f.as.EmitDataBlock("M.NOINIT", 8, nullptr);
  EXPECT_EQ(f.as.Symbols().FindUninitVar("M.NOINIT")->Offset, 100);
  f.as.SetSegment(SegmentState::None);
  EXPECT_NE(FatalOf([&] { f.as.EmitDW(1); }).find("Illegal statement (DW)"), std::string::npos);
}

TEST(Data, ValueListings) {
  AsmFixture f(false);
  const uint16_t words[] = {1, 2, 65535};
  f.as.EmitDWArray("M.W", 3, words);
  std::vector<int32_t> many(18, -1);
  f.as.EmitDDArray("", 18, many.data());
  f.as.EmitDB(200);
  f.as.EmitDD(-5);
  std::vector<std::string> lines = f.ListingLines();
  // The indexes below count back from n, which is unsigned, so a shorter listing would wrap
  // around.
  ASSERT_GE(lines.size(), 5u);
  size_t n = lines.size();
  EXPECT_EQ(lines[n - 5], "M.W DW 1,2,65535");
  // A listing line holds at most 16 values, so 18 entries take one full line and one with the
  // remaining two.
  EXPECT_EQ(lines[n - 4], "            DD -1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
  EXPECT_EQ(lines[n - 3], "            DD -1,-1");
  EXPECT_EQ(lines[n - 2], "           DB 200");
  EXPECT_EQ(lines[n - 1], "           DD -5");
  // Six bytes print as 6 * 3 - 1 = 17 characters, which cuts the text right after the three words,
  // low byte first.
  EXPECT_EQ(Tail(f, 0).substr(0, 17), "01 00 02 00 FF FF");
}

TEST(Data, DsListingLines) {
  AsmFixture f(false);
  f.as.SetSegment(SegmentState::InitData);
  // Without source bytes the block is filled with the given value, 7, and listed as a single DS
  // line. With source bytes the name stands on its own line and the values follow as DB lines of
  // up to 16.
  f.as.EmitDS("M.F", 4, 7, nullptr);
  std::vector<uint8_t> bytes(18, 9);
  f.as.EmitDS("M.G", 18, 0, bytes.data());
  std::vector<std::string> lines = f.ListingLines();
  size_t n = lines.size();
  ASSERT_GE(n, 4u);
  EXPECT_EQ(lines[n - 4], "M.F DS 4,7");
  EXPECT_EQ(lines[n - 3], "M.G");
  EXPECT_EQ(lines[n - 2], " DB 9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9");
  EXPECT_EQ(lines[n - 1], "    DB 9,9");
  EXPECT_EQ(Hex(f.Code(), 4), "07 07 07 07");
  EXPECT_NE(FatalOf([&] { f.as.EmitDS("", 2, 0, nullptr); }).find("Internal error (Illegal initialized data)"),
            std::string::npos);
}

}  // namespace
}  // namespace tv::test
