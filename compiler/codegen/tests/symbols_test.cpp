// Symbol tables, fixups and the resolution of references in the three
// address modes.
#include <chrono>
#include <tuple>

#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

// Reads a 32-bit field back from the code stream, to check what was finally written at a fixup or
// reference.
uint32_t Dword(const AsmFixture &f, uint32_t at) { return f.as.Streams().code.ReadDword(at); }

TEST(Fixups, ImportsByOrdinalMergePerPage) {
  // Each list of offsets gets its own fixture; the result has one number per fixup record, telling
  // how many further offsets were merged into it.
  auto records = [](std::initializer_list<uint32_t> offsets, std::vector<int> &extras) {
    AsmFixture f;
    for (uint32_t at : offsets) f.as.Symbols().AddFixup(354, at, 1, fxImportCall, "");
    for (FixupRecord *r = f.as.Symbols().fixupFirst; r; r = r->next) extras.push_back(r->ExtraCount);
  };
  std::vector<int> apart, together, otherTarget;
  // 4092 and 4100 lie on both sides of the page boundary at 4096 and need two records. 10 and 4000
  // share the first page, so one record holds the second offset as an extra.
  records({4092, 4100}, apart);
  records({10, 4000}, together);
  EXPECT_EQ(apart, (std::vector<int>{0, 0}));
  EXPECT_EQ(together, (std::vector<int>{1}));
  AsmFixture f;
  f.as.Symbols().AddFixup(354, 10, 1, fxImportCall, "");
  f.as.Symbols().AddFixup(355, 20, 1, fxImportCall, "");
  f.as.Symbols().AddFixup(354, 30, 2, fxImportCall, "");
  // This one matches the first record in target, module number, kind and page, and is merged into
  // it past two records that differ in target or module number. The search therefore cannot stop
  // at the latest record.
  f.as.Symbols().AddFixup(354, 4000, 1, fxImportCall, "");
  FixupRecord *first = f.as.Symbols().fixupFirst;
  ASSERT_EQ(first->ExtraCount, 1);
  EXPECT_EQ(first->ExtraOffsets->Offset, 4000u);
  EXPECT_EQ(first->next->ExtraCount, 0);
  EXPECT_EQ(first->next->next->ExtraCount, 0);
}

// Names are numbered from 10000h, just above the 16-bit range. A repeated name gets its old number
// again but still its own record, even within one page, so three calls give three records.
TEST(Fixups, ImportsByNameGetNumbersAndOwnRecords) {
  AsmFixture f;
  EXPECT_EQ(f.as.Symbols().AddFixup(kImportByName, 10, 1, fxImportCall, "DosOpen"), 0x10000u);
  EXPECT_EQ(f.as.Symbols().AddFixup(kImportByName, 20, 1, fxImportCall, "DosOpen"), 0x10000u);
  EXPECT_EQ(f.as.Symbols().AddFixup(kImportByName, 30, 1, fxImportCall, "DosClose"), 0x10001u);
  int records = 0;
  for (FixupRecord *r = f.as.Symbols().fixupFirst; r; r = r->next) ++records;
  EXPECT_EQ(records, 3);
  EXPECT_STREQ(f.as.Symbols().fixupFirst->ImportName->Name, "DosOpen");
}

TEST(Fixups, ImportRunStaysContiguous) {
  AsmFixture f;
  f.as.Symbols().AddFixup(1, 8, 1, fxImportCall, "");
  f.as.Symbols().AddFixup(100, 16, 1, fxInternal, "");
  // This import arrives after an internal fixup but must be linked in before it, so that the
  // imports stay in one run.
  f.as.Symbols().AddFixup(2, 8000, 1, fxImportCall, "");
  std::vector<int> kinds;
  for (FixupRecord *r = f.as.Symbols().fixupFirst; r; r = r->next) kinds.push_back(r->Kind);
  EXPECT_EQ(kinds, (std::vector<int>{fxImportCall, fxImportCall, fxInternal}));
  // Appending after that insertion checks that the tail pointer still names the real end; a wrong
  // one would lose records or break the order.
  f.as.Symbols().AddFixup(5, 24, 1, fxInternal, "");
  EXPECT_EQ(f.as.Symbols().fixupLast->Target, 5u);
}

// The DD fills 0 to 3, the MOV starts at 4 with its field at 5, and the CALL starts at 9 with its
// field at 10. The first two fields hold an absolute address and can share a record; the CALL
// needs a relative distance, so it gets another kind although target and page are the same.
TEST(Fixups, AddressOfDllEntryIsAnAbsoluteImport) {
  AsmFixture f;
  f.as.EmitDDDllEntry("DOSCALLS", 354);
  f.as.EmitRDllOffset(rEAX, "DOSCALLS", 354);
  f.as.EmitCallDll("DOSCALLS", 354);
  FixupRecord *r = f.as.Symbols().fixupFirst;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Kind, fxImportAddress);
  EXPECT_EQ(r->Offset, 0u);
  EXPECT_EQ(r->ExtraCount, 1);  // the MOV's field, same page and target
  EXPECT_EQ(r->ExtraOffsets->Offset, 5u);
  ASSERT_NE(r->next, nullptr);
  EXPECT_EQ(r->next->Kind, fxImportCall);  // never merged with the CALL's field
  EXPECT_EQ(r->next->Offset, 10u);
}

// A unit keeps such references with the procedure and not in the fixup list. The CALL's field is
// at 1, behind the opcode; the DD that follows has a kind of its own, so the two forms stay
// distinguishable later.
TEST(Fixups, UnitRecordsDllAddressesApartFromCalls) {
  AsmFixture f;
  f.as.SetModule(true, false, Target::OS2);
  f.as.EmitCallDll("DOSCALLS", 354);
  f.as.EmitDDDllEntry("DOSCALLS", 355);
  ProcRefRecord *ref = f.as.CurrentProcedure()->Refs;  // newest first
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->Kind, prDllAddress);
  EXPECT_EQ(ref->Target, 355u);
  EXPECT_EQ(ref->Flag, 1);
  EXPECT_EQ(ref->next->Kind, prDllCall);
  EXPECT_EQ(ref->next->Offset, 1u);
}

TEST(DllNames, NumberedInOrderAndBounded) {
  AsmFixture f;
  EXPECT_EQ(f.as.Symbols().GetDllIndex("DOSCALLS"), 1);
  EXPECT_EQ(f.as.Symbols().GetDllIndex("PMWIN"), 2);
  EXPECT_EQ(f.as.Symbols().GetDllIndex("DOSCALLS"), 1);
  EXPECT_EQ(f.as.Symbols().GetDllIndex("TENLETTERS"), 3);  // ten characters fit
  EXPECT_NE(FatalOf([&] { f.as.Symbols().GetDllIndex("ELEVENCHARS"); }).find("DLL name too long"), std::string::npos);
  // Three names are in the table already, so name M4 gets number 4 and so on until it is full.
  for (int i = 4; i <= kMaxDllNames; ++i) f.as.Symbols().GetDllIndex("M" + std::to_string(i));
  EXPECT_NE(FatalOf([&] { f.as.Symbols().GetDllIndex("ONEMORE"); }).find("Too many DLL names"), std::string::npos);
  // M99 has number 99 only if the rejected eleven-character name used up no entry. Known names can
  // still be looked up in a full table.
  EXPECT_EQ(f.as.Symbols().GetDllIndex("M99"), 99);
}

TEST(DllNames, ImportNameThatDoesNotFit) {
  AsmFixture f;
  // 63 characters are the longest name accepted. The 5 is the length of the call: one opcode byte
  // and a four-byte field.
  EXPECT_EQ(f.as.EmitCallDllByName("DOSCALLS", std::string(63, 'Y')), 5);
  std::string longName(64, 'X');
  EXPECT_NE(FatalOf([&] { f.as.EmitCallDllByName("DOSCALLS", longName); }).find("Import name too long"),
            std::string::npos);
}

TEST(Labels, ReferencedThenDefinedKeepsOneRecord) {
  AsmFixture f;
  // An offset of -1 stands for a label that is referenced but not yet defined. The later
  // definition fills in the same record, so references that hold the pointer or the serial number
  // stay valid; a second real offset is an error.
  LabelRecord *used = f.as.Symbols().DefineLabel("M.X", -1);
  LabelRecord *defined = f.as.Symbols().DefineLabel("M.X", 40);
  EXPECT_EQ(used, defined);
  EXPECT_EQ(defined->Offset, 40);
  EXPECT_EQ(f.as.Symbols().labels.FindSerial(used->Serial), used);
  EXPECT_NE(FatalOf([&] { f.as.Symbols().DefineLabel("M.X", 50); }).find("Duplicate procedure (M.X)"), std::string::npos);
}

// A variable's offset is the total size before it: 4 bytes put M.B at 4, and 8 more make 12. A
// size of 0 takes no space and gets -1 instead of an offset it would share with the next variable.
TEST(Labels, DataSymbolsAndDuplicates) {
  AsmFixture f;
  EXPECT_EQ(f.as.Symbols().DefineInitVar("M.A", 4)->Offset, 0);
  EXPECT_EQ(f.as.Symbols().DefineInitVar("M.B", 8)->Offset, 4);
  EXPECT_EQ(f.as.Symbols().DefineInitVar("M.C", 0)->Offset, -1);
  EXPECT_EQ(f.as.Symbols().initSize, 12u);
  EXPECT_EQ(f.as.Symbols().FindVar("M.B"), f.as.Symbols().FindInitVar("M.B"));
  EXPECT_NE(FatalOf([&] { f.as.Symbols().DefineInitVar("M.A", 4); }).find("Duplicate identifier (M.A)"), std::string::npos);
}

TEST(Labels, MostRecentDefinitionWins) {
  AsmFixture f;
  f.as.DefineLocalLabel(7);
  f.FillTo(10);
  f.as.DefineLocalLabel(7);
  f.FillTo(20);
  uint32_t at = f.CodeSize();
  f.as.EmitJMP(mnJMP, 7);
  // The jump starts at 20 and ends at 22; F4h is -12, which leads to 10. The older definition at 0
  // would have needed -22.
  EXPECT_EQ(Hex(f.Code() + at, 2), "EB F4");  // to offset 10
}

// A look-up between two definitions of one label sees the newer one after
// the second, and many labels in one procedure cost no more per look-up
// (a procedure of 200,000 CASE labels compiled in minutes when each
// backward jump searched all of them).
TEST(Labels, LookUpsBetweenDefinitionsAndManyLabels) {
  AsmFixture f;
  int32_t at = 0;
  f.as.DefineLocalLabel(7);
  // This look-up before the second definition matters: anything remembered from it must not hide
  // the label defined at 10.
  ASSERT_TRUE(f.as.Symbols().FindLocalLabel(f.as.CurrentProcedure(), 7, at));
  EXPECT_EQ(at, 0);
  f.FillTo(10);
  f.as.DefineLocalLabel(7);
  ASSERT_TRUE(f.as.Symbols().FindLocalLabel(f.as.CurrentProcedure(), 7, at));
  EXPECT_EQ(at, 10);
  EXPECT_FALSE(f.as.Symbols().FindLocalLabel(f.as.CurrentProcedure(), 8, at));
  auto start = std::chrono::steady_clock::now();
  // The labels all belong to one procedure and each is followed by a look-up, so definitions and
  // searches alternate 200,000 times. Work that grows with the number of labels at each step would
  // exceed the time limit.
  for (int32_t n = 100; n < 200100; ++n) {
    f.as.DefineLocalLabel(n);
    f.as.EmitJMP(mnJMP, 100);  // backward, to the oldest label
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 10.0);
  ASSERT_TRUE(f.as.Symbols().FindLocalLabel(f.as.CurrentProcedure(), 150000, at));
  EXPECT_GT(at, 10);
}

// ---- Make_Undefs ------------------------------------------------------------

struct Module {
  AsmFixture f{false, false};
  // The module kind must be set before code is emitted, since it decides how references are
  // recorded. The tests below show three results: an OS/2 program gets final addresses, a library
  // or Win32 module gets fixups, and a unit gets references kept with its procedure.
  explicit Module(bool unit, bool library, Target target = Target::OS2) {
    f.as.SetModule(unit, library, target);
  }
};

TEST(MakeUndefs, UninitialisedVariableInOs2Program) {
  Module m(false, false);
  Emitter &a = m.f.as;
  a.Symbols().DefineInitVar("M.I", 16);
  a.Symbols().DefineUninitVar("M.PAD", 8);
  a.Symbols().DefineUninitVar("M.U", 4);
  a.EmitRM(mnMOV, rEAX, Mem(rNone, 4, 4, "M.U"));
  a.Make_Undefs();
  // Uninitialised data follows the initialised data: 16 bytes of M.I, then 8 for M.PAD, then the
  // operand's own displacement of 4. The address is final, so no fixup is needed.
  EXPECT_EQ(Dword(m.f, 2), kInitialDataBase + 16 + 8 + 4);
  EXPECT_EQ(a.Symbols().FindUninitVar("M.U")->Used, 1);
  EXPECT_EQ(a.Symbols().fixupFirst, nullptr);
}

TEST(MakeUndefs, DataInLibraryBecomesFixup) {
  Module m(false, true);
  Emitter &a = m.f.as;
  a.Symbols().DefineInitVar("M.I", 16);
  a.EmitRM(mnMOV, rEAX, Mem(rNone, 4, 4, "M.I"));
  a.EmitDDOffset("M.I");
  a.Make_Undefs();
  // The addend 4 moves from the field into the fixup's target and the field is cleared. If it
  // stayed in both places it would be counted twice.
  EXPECT_EQ(Dword(m.f, 2), 0u);
  FixupRecord *fx = a.Symbols().fixupFirst;
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Kind, fxInternal);
  EXPECT_EQ(fx->Object, 0);
  EXPECT_EQ(fx->Target, 4u);
  EXPECT_EQ(fx->Offset, 2u);
  EXPECT_EQ(fx->next->Offset, 6u);
}

TEST(MakeUndefs, UnitRecordsProcedureReferences) {
  Module m(true, false);
  Emitter &a = m.f.as;
  a.Symbols().DefineUninitVar("M.U", 4);
  a.EmitRM(mnMOV, rEAX, Mem(rNone, 4, 4, "M.U"));
  a.EmitRLabelOffset(rECX, 5);
  // The second MOV starts at 6 and has its field at 7. The filler then puts the label at 20, so
  // the reference is a forward one that only Make_Undefs can complete.
  m.f.FillTo(20);
  a.DefineLocalLabel(5);
  a.Make_Undefs();
  EXPECT_EQ(Dword(m.f, 2), 4u);  // the addend stays
  ProcRefRecord *ref = a.CurrentProcedure()->Refs;
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->Kind, prLocalAddress);
  EXPECT_EQ(ref->Offset, 7u);
  EXPECT_EQ(ref->Target, 20u);
  EXPECT_EQ(ref->next->Kind, prDataAddress);
  EXPECT_EQ(ref->next->Flag, 2);
  EXPECT_EQ(Dword(m.f, 7), 20u);
}

// The label is at 100h in each mode. The OS/2 program writes 10000h + 100h into the field; the
// other two leave 0 there and put the offset in a fixup against object 1, the code, where the data
// test above has object 0.
TEST(MakeUndefs, LocalAddressByMode) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    Module m(false, mode == 1, mode == 2 ? Target::Win32 : Target::OS2);
    Emitter &a = m.f.as;
    a.EmitRLabelOffset(rEAX, 1);
    m.f.FillTo(0x100);
    a.DefineLocalLabel(1);
    a.Make_Undefs();
    if (mode == 0) {
      EXPECT_EQ(Dword(m.f, 1), 0x10100u);
    } else {
      EXPECT_EQ(Dword(m.f, 1), 0u);
      ASSERT_NE(a.Symbols().fixupFirst, nullptr);
      EXPECT_EQ(a.Symbols().fixupFirst->Target, 0x100u);
      EXPECT_EQ(a.Symbols().fixupFirst->Object, 1);
    }
  }
}

TEST(MakeUndefs, NamedLabelsAndCalls) {
  Module m(false, false);
  Emitter &a = m.f.as;
  a.EmitCallLabel("M.LATER");
  a.EmitDDNamedLabel("M.LATER");
  a.CloseProcedure();
  // The label is defined at the current offset, 9, behind the five-byte call and the four-byte DD.
  a.OpenProcedure(a.Symbols().DefineLabel("M.LATER", int32_t(a.CodeOffset())));
  a.Make_Undefs();
  // A call counts from the end of its own instruction: target 9 minus 5 gives 4. The DD holds the
  // full address, 10000h + 9.
  EXPECT_EQ(Dword(m.f, 1), 9u - 5u);
  EXPECT_EQ(Dword(m.f, 5), 0x10000u + 9u);
}

TEST(MakeUndefs, OpenLabelOfAnotherUnitOnlyInAUnit) {
  for (bool unit : {true, false}) {
    SCOPED_TRACE(unit);
    Module m(unit, false);
    Emitter &a = m.f.as;
    a.EmitCallLabel("OTHER.P");
    // A unit may leave this label open because it belongs to another unit. In a program every
    // called label must have an offset by now, so the same state is fatal.
    a.Symbols().FindLabel("OTHER.P")->UnitNo = 2;
    std::string fatal = FatalOf([&] { a.Make_Undefs(); });
    if (unit) EXPECT_EQ(fatal, "");
    else EXPECT_NE(fatal.find("Undefined identifier (OTHER.P)"), std::string::npos);
  }
}

// LOOP has just a one-byte distance and takes two bytes, so the label lies at 2 + distance. The
// limit enforced is 120, a little below the 127 that a signed byte could hold: 120 is written as
// it is, 121 is fatal.
TEST(MakeUndefs, ShortForwardJumpRange) {
  for (uint32_t distance : {120u, 121u}) {
    SCOPED_TRACE(distance);
    Module m(false, false);
    Emitter &a = m.f.as;
    a.EmitJMP(mnLOOP, 3);
    m.f.FillTo(2 + distance);
    a.DefineLocalLabel(3);
    std::string fatal = FatalOf([&] { a.Make_Undefs(); });
    if (distance == 120) {
      EXPECT_EQ(fatal, "");
      EXPECT_EQ(m.f.Code()[1], 120);
    } else {
      EXPECT_NE(fatal.find("Loop out of range"), std::string::npos);
    }
  }
}

// Emitting a reference to a missing target succeeds, as it may still be defined later; the error
// comes from Make_Undefs. Each case needs a new module because the first fatal error ends the run.
TEST(MakeUndefs, MissingTargets) {
  struct {
    void (*emit)(Emitter &);
    const char *text;
  } cases[] = {
      {[](Emitter &a) { a.EmitJMP(mnJNE, 9); }, "Undefined Label in Make_Undefs Zeile="},
      {[](Emitter &a) { a.EmitJMP(mnJMP, 9); }, "Undefined Label1 in Make_Undefs"},
      {[](Emitter &a) { a.EmitJMP(mnLOOP, 9); }, "Undefined Label2 in Make_Undefs"},
      {[](Emitter &a) { a.EmitRLabelOffset(rEAX, 9); }, "Undefined Label Offset in Make_Undefs"},
      {[](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rNone, 0, 4, "M.NONE")); }, "Undefined identifier (M.NONE)"},
      {[](Emitter &a) { a.EmitCallLabel("M.NOPROC"); }, "Undefined identifier (M.NOPROC)"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.text);
    Module m(false, false);
    c.emit(m.f.as);
    EXPECT_NE(FatalOf([&] { m.f.as.Make_Undefs(); }).find(c.text), std::string::npos);
  }
}

// A numeric EQU is listed as an EBP operand, so -8 appears as [EBP-8], while a text EQU is listed
// as given. The leading dollar sign is required, and a name without it is fatal.
TEST(Equ, NamesMustBeginWithDollar) {
  AsmFixture f;
  f.as.DefineEqu("$X", -8);
  f.as.DefineEquText("$T", "EAX");
  EXPECT_EQ(f.as.Symbols().FindEqu("$X")->Value, -8);
  EXPECT_STREQ(f.as.Symbols().FindEqu("$T")->Text, "EAX");
  std::vector<std::string> lines = f.ListingLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "$X EQU [EBP-8]");
  EXPECT_EQ(lines[1], "$T EQU EAX");
  EXPECT_NE(FatalOf([&] { f.as.DefineEqu("X", 1); }).find("Internal error (Illegal EQU)"), std::string::npos);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

TEST(ProcRefs, UnitModeKindsAndOffsets) {
  AsmFixture f(false, false);
  f.as.SetModule(true, false, Target::OS2);
  // Two bytes of filler put the MOV at 2 and its field at 3. The CALL follows at 7 with its field
  // at 8.
  f.FillTo(2);
  f.as.EmitRNamedLabel(rEAX, "M.VMT");                  // field at 3, kind 4
  f.as.EmitCallDllByName("KERNEL32", "GetCurrentThreadId");  // field at 8, kind 6
  f.as.EmitRDataOffset(mnMOV, rECX, "M.V", 0);         // kind 2 only after Make_Undefs
  std::vector<std::tuple<int, uint32_t, uint32_t, int>> refs;
  for (const ProcRefRecord *r = f.as.CurrentProcedure()->Refs; r; r = r->next)
    refs.emplace_back(r->Kind, r->Offset, r->Target, r->Flag);
  // Two records, not three: the data reference waits for Make_Undefs, which is not called here.
  // The list runs from the newest to the oldest, so the DLL call comes first.
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0], std::make_tuple(int(prDllByName), 8u, 0x10000u, 1));
  // The target is the label's serial number and not an offset, because M.VMT has not been defined
  // yet.
  EXPECT_EQ(refs[1], std::make_tuple(int(prLabelAddress), 3u, f.as.Symbols().FindLabel("M.VMT")->Serial, 0));
}

}  // namespace
}  // namespace tv::test
