// Program, unit and library structure, USES, the hand-over order of
// bodies, the SYSTEM unit source and the table of invalid fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "module_helpers.h"

namespace {

using modtest::Describe;
using modtest::Parse;

// Puts "; " after each entry, the last one too, so {"SYSTEM", "ALPHA"} gives "SYSTEM; ALPHA; " and
// expected strings must end the same way. An empty list gives an empty string. Comparing the
// joined text checks names, count and order in one go.
std::string Joined(const std::vector<std::string> &calls) {
  std::string all;
  for (const std::string &c : calls) all += c + "; ";
  return all;
}

// The host name has to be SYSTEM.PAS to agree with the unit heading. Bodies are only read over
// here, so this covers declarations and structure; the statements are parsed in
// SystemUnitSourceParsesWithItsBodies.
TEST(ModuleStructure, SystemUnitSourceParses) {
  auto p = Parse(modtest::SystemUnitSource(), "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0);
  EXPECT_EQ(p->st().name, "SYSTEM");
  EXPECT_TRUE(p->units.checked.empty()) << "SYSTEM does not use itself";
  tv::IdentRecord *tobject = p->Find("TOBJECT");
  ASSERT_NE(tobject, nullptr);
  ASSERT_EQ(tobject->Type->Kind, tv::tyClass);
  // TObject is the root, so its ancestor link must be null.
  EXPECT_EQ(tobject->Type->Ancestor, nullptr);
  tv::IdentRecord *varRec = p->Find("TVARREC");
  ASSERT_NE(varRec, nullptr);
  // A size of 5 leaves no room for alignment padding; a Byte followed by a LongInt, as in the
  // TVarRec of modtest::SystemUnit, takes 1 + 4.
  EXPECT_EQ(varRec->Type->Size, 5);
  for (const char *name : {"ANSISETLENGTH", "ANSIDELETE", "ANSISETSTRING", "ANSIINSERTSTR", "ANSICOPY", "ANSIINSERT",
                           "ANSIPOS", "ANSIPOSSTR"}) {
    tv::IdentRecord *r = p->Find(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_TRUE(tv::IsRoutineKind(r->Kind)) << name;
  }
  // The outcome depends on the kind of module: 1 for this unit, 2 for the library and 3 for the
  // program in the tests below.
  EXPECT_EQ(p->mc->Outcome(), 1);
}

TEST(ModuleStructure, ProgramUsesSystemFirstAndHandsBodiesInOrder) {
  auto p = Parse("program Demo(Input, Output);\nprocedure P;\n  procedure Q; begin end;\nbegin end;\nbegin\nend.\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // The source has no USES clause, so the one recorded unit is the SYSTEM that the parser adds by
  // itself.
  ASSERT_EQ(p->units.added.size(), 1u);
  EXPECT_EQ(p->units.added[0], "SYSTEM");
  // Q is complete, from BeginProc to Epilogue, before P begins, because a nested body ends before
  // the BEGIN of its enclosing routine is reached. The main body comes last and has no BeginProc
  // or Epilogue of its own: ProgramStartup opens it and EndProcBody closes it.
  EXPECT_EQ(Joined(p->codegen.calls),
            "OpenCodeSegment; BeginProc Q; Prologue Q; Statements; ExitLabel; Epilogue Q; "
            "BeginProc P; Prologue P; Statements; ExitLabel; Epilogue P; "
            "AbstractStubs 0; ClassTables 0; LinkUsedUnits; ProgramStartup; Statements; ExitLabel; EndProcBody; ");
  EXPECT_EQ(p->mc->Outcome(), 3);
}

TEST(ModuleStructure, ProgramWithoutHeadingTakesTheFileName) {
  auto p = Parse("var X: Integer;\nbegin\nend.\n", "NOHEAD.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // With no PROGRAM heading the module name is the host file name without its extension.
  EXPECT_EQ(p->st().name, "NOHEAD");
}

TEST(ModuleStructure, UnitWithInitializationAndFinalization) {
  auto p = Parse(
      "unit Parts;\ninterface\nuses Alpha;\nprocedure A;\nimplementation\nuses Beta, Gamma\n;\nprocedure A; begin end;\n"
      "initialization\n  A;\nfinalization\n  A\nend.\n",
      "PARTS.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // SYSTEM comes first, then the interface list, then the implementation list, each in written
  // order and in upper case. The semicolon on a line of its own after Gamma must not disturb the
  // list.
  EXPECT_EQ(Joined(p->units.added), "SYSTEM; ALPHA; BETA; GAMMA; ");
  // The finalization part shows twice: ProgramStartup is told of it by "final", and its statements
  // follow EndProcBody as a second body that opens with UnitFinalization and closes with
  // ProcReturn.
  EXPECT_EQ(Joined(p->codegen.calls),
            "OpenCodeSegment; BeginProc A; Prologue A; Statements; ExitLabel; Epilogue A; "
            "AbstractStubs 0; ClassTables 0; LinkUsedUnits; ProgramStartup final; Statements; ExitLabel; EndProcBody; "
            "UnitFinalization; Statements; ProcReturn; ");
}

TEST(ModuleStructure, UnitEndingWithEndStillGetsAnInitialisationBody) {
  auto p = Parse("unit U;\ninterface\nimplementation\nend.\n", "U.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // Without an INITIALIZATION part an empty statement body is still handed over, between
  // ProgramStartup and EndProcBody. There is no "final" mark and no UnitFinalization, since the
  // unit has no finalization part.
  EXPECT_EQ(Joined(p->codegen.calls),
            "OpenCodeSegment; AbstractStubs 0; ClassTables 0; LinkUsedUnits; ProgramStartup; Statements; ExitLabel; EndProcBody; ");
}

TEST(ModuleStructure, LongUnitNameMatchesItsFirstEightCharacters) {
  // LongUnitName has 12 characters and the file name only 8. The heading is cut to LONGUNIT, so
  // the two agree and no unit name mismatch is raised.
  auto p = Parse("unit LongUnitName;\ninterface\nimplementation\nend.\n", "LONGUNIT.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->st().name, "LONGUNIT");
}

TEST(ModuleStructure, ExternalRoutinesOfTheInterfaceNeedNoBody) {
  // The EXTERNAL clause stands in for the body, so reaching the end of the implementation part
  // must not report Beep as an undefined forward definition.
  auto p = Parse("unit U;\ninterface\nprocedure Beep(F, D: LongWord); external 'DOSCALLS' index 286;\nimplementation\nend.\n",
                 "U.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Find("BEEP")->Kind, tv::tkProcedureId);
  // Flags is a bit set, so only the interface bit is tested and other bits may be set as well.
  EXPECT_TRUE(p->Find("BEEP")->Flags & tv::kIdentInterface);
}

TEST(ModuleStructure, UsesListBeforeEndNeedsNoSemicolon) {
  // END closes the USES list here, where a semicolon would normally stand, and ALPHA must still be
  // recorded.
  auto p = Parse("unit U;\ninterface\nimplementation\nuses Alpha\nend.\n", "U.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(Joined(p->units.added), "SYSTEM; ALPHA; ");
}

TEST(ModuleStructure, LibraryWithExports) {
  auto p = Parse(
      "library Lib;\nvar Counter: LongInt;\nconst Table: array[0..1] of Byte = (1, 2);\nprocedure Run; begin end;\n"
      "function Get: LongInt; begin end;\nexports Run index 3, Get name 'GETIT', Counter, Table index 1;\nbegin\nend.\n",
      "LIB.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  const auto &ex = p->st().exports;
  // Must stop the test on a mismatch, because the lines below index the list up to ex[3].
  ASSERT_EQ(ex.size(), 4u);
  // The list is not in written order. Entries with an index come first by ascending number, Table
  // (1) before Run (3), and then Get and Counter, which have none, as written. Searching backwards
  // from position 0 is a prefix test, so the label of Table may carry more text after its name.
  EXPECT_EQ(ex[0].internalLabel.rfind("LIB.TABLE", 0), 0u);
  EXPECT_EQ(ex[0].ordinal, 1);
  EXPECT_EQ(ex[0].object, 2);
  EXPECT_EQ(ex[1].internalLabel, "LIB.RUN");
  EXPECT_EQ(ex[1].ordinal, 3);
  // The NAME clause sets the exported name, so Get is recognised here by GETIT.
  EXPECT_EQ(ex[2].exportedName, "GETIT");
  EXPECT_EQ(ex[3].internalLabel, "LIB.COUNTER");
  EXPECT_EQ(p->mc->Outcome(), 2);
}

TEST(ModuleStructure, AssemblerBodiesAndDebugLines) {
  // The -D option brings the DebugLine calls, which the tests without it do not show. They carry
  // source lines: 5 is the END of P, 6 the BEGIN of the main program and 7 its END. Adding a line
  // to the source text shifts them.
  auto p = Parse("program A;\nprocedure P; assembler;\nasm\n  nop\nend;\nbegin\nend.\n", "A.PAS", "-D");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // The assembler body of P has no ExitLabel between Statements and Epilogue, unlike the Pascal
  // bodies in the other tests.
  EXPECT_EQ(Joined(p->codegen.calls),
            "OpenCodeSegment; BeginProc P; Prologue P; Statements; DebugLine 5; Epilogue P; "
            "AbstractStubs 0; ClassTables 0; LinkUsedUnits; DebugLine 6; ProgramStartup; Statements; DebugLine 7; "
            "ExitLabel; EndProcBody; ");
}

TEST(ModuleStructure, ModuleLevelAssemblerBlock) {
  auto p = Parse("program A;\nassembler\n  nop\nend;\nbegin\nend.\n", "A.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // The block stands before any routine and is handed over ahead of everything else, even of
  // OpenCodeSegment, which comes first in the other sequences.
  EXPECT_EQ(p->codegen.calls.front(), "AsmBlock");
}

TEST(ModuleStructure, ErrorsStopCodeGenerationButNotParsing) {
  // Function B lacks its result type. That is a counted error and not a fatal one, so stopped
  // stays false and the parser goes on to C and the main body.
  auto p = Parse("program E;\nprocedure A; begin end;\nfunction B(X: Integer); begin end;\nprocedure C; begin end;\nbegin\nend.\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_GT(p->Errors(), 0);
  // Only the presence of FlushOnly is checked, not its place in the sequence. The calls and the
  // messages are printed on failure.
  EXPECT_EQ(Joined(p->codegen.calls).find("FlushOnly") != std::string::npos, true) << Joined(p->codegen.calls) << modtest::MessageLog();
}

TEST(ModuleStructure, RealisticProgramParsesWithoutErrors) {
  auto p = Parse(modtest::ReadFixture("realistic.pas"), "REALISTIC.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
}

TEST(ModuleStructure, RealisticLibraryParsesWithoutErrors) {
  auto p = Parse(modtest::ReadFixture("realistic_lib.pas"), "SHAPES.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
  EXPECT_EQ(p->st().exports.size(), 4u);
  // Two class references in the registry: TShape's and TTriangle's tables.
  int records = 0;
  // The records form a singly linked list that ends in null, so they have to be counted by walking
  // it.
  for (const tv::AddressInitRecord *r = p->st().addressInits; r; r = r->Next) ++records;
  EXPECT_EQ(records, 2);
  // The method of the descendant must share the virtual index of the ancestor's method, so that a
  // call through a TShape reference finds the TTriangle version in the same slot.
  EXPECT_EQ(tv::ExtraOf(p->Member("TTRIANGLE", "GETNAME"))->VirtualIndex, tv::ExtraOf(p->Member("TSHAPE", "GETNAME"))->VirtualIndex);
}

TEST(ModuleStructure, RealisticUnitParsesWithoutErrors) {
  auto p = Parse(modtest::ReadFixture("system.pas"), "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
}

// ---- invalid fixtures: number, text and position of each error -------------------------

struct InvalidCase {
  // File name below fixtures/module. The test also derives the host file name from it.
  const char *file;
  int number;
  // Looked for as a part of the reported message, so a row may leave out the context in
  // parentheses: "Syntax error" also matches "Syntax error (VIRTUAL unexpected here)".
  const char *message;
  int line;
  int column;
};

// Many rows share number 24, so the text and position are what tell those errors apart. Each row
// describes the one fatal error that ends the parse, and any edit to a fixture ahead of that point
// shifts its line or column.
const InvalidCase kInvalid[] = {
    {"err_type_before_interface.pas", 24, "INTERFACE expected", 2, 5},
    {"err_second_interface.pas", 24, "Syntax error", 4, 10},
    {"err_begin_in_interface.pas", 24, "IMPLEMENTATION expected", 3, 6},
    {"err_program_end.pas", 24, "Unexpected END", 3, 4},
    {"err_initialization_in_program.pas", 24, "Keyword not allowed here", 2, 15},
    {"err_unit_params.pas", 24, "Unexpected (", 1, 22},
    {"err_three_params.pas", 24, "Syntax error", 1, 31},
    {"err_unit_mismatch.pas", 76, "Unit name mismatch", 1, 14},
    {"err_interface_in_program.pas", 42, "Illegal use of keyword", 2, 10},
    {"err_uses_number.pas", 52, "Illegal unit name (42)", 2, 8},
    {"err_too_many_uses.pas", 24, "Too many units in USES clause", 3, 491},
    {"err_deep_nesting.pas", 24, "Procedures nested too deeply", 102, 6},
    {"err_undefined_forward.pas", 26, "Undefined forward definition", 4, 5},
    {"err_forward_class.pas", 26, "Undefined forward definition", 6, 5},
    {"err_interface_unimplemented.pas", 26, "Undefined forward definition", 5, 5},
    {"err_module_asm.pas", 24, "Unexpected ASM statement", 2, 4},
    {"err_misplaced_assembler.pas", 24, "Illegal or misplaces ASSEMBLER statement", 4, 10},
    {"err_implementation_first.pas", 24, "INTERFACE expected", 2, 15},
    {"err_implementation_in_program.pas", 42, "Illegal use of keyword (IMPLEMENTATION)", 2, 15},
    {"err_mix_classes.pas", 60, "You cannot mix classes and objects", 6, 20},
    {"err_static_override.pas", 73, "Illegal method override", 10, 6},
    {"err_virtual_expected.pas", 43, "Header does not match previous definition (VIRTUAL or OVERRIDE expected)", 10, 6},
    {"err_abstract.pas", 70, "Illegal abstract method", 7, 6},
    {"err_publish_indexed.pas", 69, "You cannot publish this property", 9, 6},
    {"err_duplicate_read.pas", 63, "Duplicate read property specifier", 7, 36},
    {"err_message_handler.pas", 84, "Invalid message handler (HANDLE)", 6, 48},
    {"err_undefined_method.pas", 80, "Undefined method (Paint)", 10, 19},
    {"err_virtual_outside.pas", 24, "Syntax error (VIRTUAL unexpected here)", 2, 23},
    {"err_default_operator.pas", 19, "Type conflict (You cannot overload default operators)", 2, 47},
    {"err_dll_name.pas", 47, "Illegal DLL name (DOSCALLS123)", 2, 39},
    {"err_index_or_name.pas", 50, "INDEX or NAME expected", 2, 42},
    {"err_duplicate_export.pas", 31, "Duplicate EXPORT index", 6, 13},
    {"err_record_order.pas", 44, "Identifier expected (A)", 5, 13},
    {"err_char_array.pas", 19, "Type conflict", 3, 33},
    {"err_variant_const.pas", 59, "Illegal type (Not implemented yet)", 3, 18},
};

TEST(ModuleStructure, InvalidFixturesGiveTheirErrors) {
  for (const InvalidCase &c : kInvalid) {
    std::string name = c.file;
    std::string upper;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char ch : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The mismatch fixture needs a host name unrelated to the one in its heading. The other
    // fixtures use their own name in upper case.
    std::string host = upper == "ERR_UNIT_MISMATCH.PAS" ? "OTHER.PAS" : upper;
    // A fixture that begins with the heading of unit System is hosted as SYSTEM.PAS, so that the
    // name check passes and the parse gets as far as the intended error. This replaces the host
    // chosen above.
    if (modtest::ReadFixture(c.file).rfind("unit System;", 0) == 0) host = "SYSTEM.PAS";
    auto p = Parse(modtest::ReadFixture(c.file), host);
    // A fixture that parses to its end leaves the whole test here, and later rows are not tried.
    // The EXPECT checks below report a wrong row and let the loop go on.
    ASSERT_TRUE(p->stopped) << c.file << ": " << Describe(*p);
    EXPECT_EQ(p->fatal.number, c.number) << c.file << ": " << Describe(*p);
    EXPECT_NE(p->fatal.message.find(c.message), std::string::npos) << c.file << ": " << Describe(*p);
    EXPECT_EQ(p->fatal.line, c.line) << c.file << ": " << Describe(*p);
    EXPECT_EQ(p->fatal.column, c.column) << c.file << ": " << Describe(*p);
  }
}

// The mismatching name is the context, as written in the heading.
TEST(ModuleStructure, UnitNameMismatchNamesTheHeading) {
  // MISMATC is one letter short of the eight in Mismatch, so a file name that is merely a prefix
  // of the unit name must be refused just like an unrelated one.
  for (const char *file : {"OTHER.PAS", "MISMATC.PAS"}) {
    auto p = Parse(modtest::ReadFixture("err_unit_mismatch.pas"), file);
    ASSERT_TRUE(p->stopped) << file;
    EXPECT_EQ(p->fatal.message, "Unit name mismatch (Mismatch)") << file;
  }
}

}  // namespace

namespace {

// Bodies parsed by the statement parser: members resolve through Self in
// method bodies, parameters and locals through the routine's scope, and
// the trees reach the hand-over.
TEST(ModuleStatements, BodiesAreParsedByTheStatementParser) {
  // The last argument, true, selects the statement parser. Add calls Twice before its body
  // appears, relying on the interface heading, and Inner reads the parameter X of the routine
  // around it. The text stops after the finalization statement because SystemUnit appends the
  // closing END.
  auto p = Parse(modtest::SystemUnit("  TCounter = class\n    FCount: LongInt;\n    procedure Add(N: LongInt);\n  end;\n"
                                     "var Total: LongInt;\nfunction Twice(X: LongInt): LongInt;\n",
                                     "procedure TCounter.Add(N: LongInt);\nvar I: LongInt;\nbegin\n"
                                     "  for I := 1 to N do FCount := FCount + 1;\n  Total := Twice(FCount);\nend;\n"
                                     "function Twice(X: LongInt): LongInt;\n  function Inner: LongInt; begin Inner := X; end;\n"
                                     "begin\n  if X > 0 then Result := Inner * 2 else Result := 0;\nend;\n"
                                     "initialization\n  Total := 0;\nfinalization\n  Total := 1\n"),
                 "SYSTEM.PAS", "", true);
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
  EXPECT_NE(std::find(p->codegen.calls.begin(), p->codegen.calls.end(), "BeginProc INNER"), p->codegen.calls.end());
  // In the unit test with skipped bodies ProcReturn closes the finalization part, so finding it
  // here shows that the parse got that far.
  EXPECT_NE(std::find(p->codegen.calls.begin(), p->codegen.calls.end(), "ProcReturn"), p->codegen.calls.end());
}

}  // namespace

namespace {

TEST(ModuleStatements, SystemUnitSourceParsesWithItsBodies) {
  auto p = Parse(modtest::SystemUnitSource(), "SYSTEM.PAS", "", true);
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
}

}  // namespace

namespace {

TEST(ModuleStatements, RealisticProgramParsesWithItsBodies) {
  auto p = Parse(modtest::ReadFixture("realistic.pas"), "REALISTIC.PAS", "", true);
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
}

// A label used by GOTO in the main program but never placed.
TEST(ModuleStatements, ProgramLabelNeverPlacedIsAnError) {
  // The GOTO is seen only when bodies are parsed, hence the true. Done is declared and used but
  // marks no statement, which is a fatal error and not a counted one.
  auto p = Parse("program P;\nlabel Done;\nbegin\n  goto Done\nend.\n", "P.PAS", "", true);
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 45) << Describe(*p);
  // The label is reported as spelled in the source, not in upper case.
  EXPECT_NE(p->fatal.message.find("Label not defined (Done)"), std::string::npos) << Describe(*p);
}

TEST(ModuleStatements, RealisticLibraryParsesWithItsBodies) {
  auto p = Parse(modtest::ReadFixture("realistic_lib.pas"), "SHAPES.PAS", "", true);
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
}

}  // namespace

namespace {

// Sources with random small damage end in a numbered user error (or
// parse), never in a crash or an internal error.
TEST(ModuleRobustness, DamagedSourcesEndInNumberedErrors) {
  // The order matters: the index drawn below also selects the host file name, so a new seed needs
  // its own name there.
  std::vector<std::string> seeds = {modtest::ReadFixture("realistic.pas"), modtest::ReadFixture("realistic_lib.pas"),
                                    modtest::SystemUnitSource()};
  const char *junk[] = {";", "end", "begin", "(", ")", "[", "]", ":", "=", "class", "property", "read", "virtual",
                        "override", "message", "procedure", "external", "'DLL'", "exports", "label", "uses",
                        "interface", "implementation", "const", "type", "var", "array", "of", "operator", "@", "1"};
  // The fixed seed makes a given build repeat the same 300 damaged sources on each run, so a
  // failure can be reproduced.
  std::mt19937 rng(12345);
  for (int iter = 0; iter < 300; ++iter) {
    size_t seed = rng() % seeds.size();
    std::string s = seeds[seed];
    // Makes one to three edits, each on the result of the one before.
    for (int e = 1 + int(rng() % 3); e > 0; --e) {
      // The text must not be empty, or the remainder would divide by zero. Three edits erase at
      // most 3 * 6 = 18 characters, so a seed has to be longer than that.
      size_t pos = rng() % s.size();
      switch (rng() % 3) {
        // Removes one to six characters; erase stops at the end of the text when fewer are left.
        case 0: s.erase(pos, 1 + rng() % 6); break;
        // The blanks keep the inserted word from merging with its neighbours, so it usually
        // reaches the parser as a token of its own.
        case 1: s.insert(pos, std::string(" ") + junk[rng() % (sizeof junk / sizeof *junk)] + " "); break;
        // Repeats a piece of up to 20 characters from elsewhere in the text. substr returns a
        // copy, so inserting into the same string does not disturb it.
        default: s.insert(pos, s.substr(rng() % s.size(), 1 + rng() % 20)); break;
      }
    }
    // Each seed keeps the host name it has in the tests above. Under another name the System
    // source would end at the unit name check, and damage further down would never be reached.
    const char *file = seed == 0 ? "REALISTIC.PAS" : seed == 1 ? "SHAPES.PAS" : "SYSTEM.PAS";
    auto p = Parse(s, file);
    // Damage may also leave a source that still parses, so only a stopped parse is checked.
    // Numbers from 255 up count as failures, and the damaged text is printed with them.
    if (p->stopped) EXPECT_LT(p->fatal.number, 255) << Describe(*p) << "\n" << s;
  }
}

}  // namespace
