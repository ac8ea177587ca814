// Procedure headings, parameters, hidden identifiers, repeated headings,
// directives, OPERATOR and nesting.
#include <gtest/gtest.h>

#include "module_helpers.h"

namespace {

using modtest::Describe;
using modtest::Parse;
using modtest::SystemUnit;

std::unique_ptr<modtest::Parsed> Program(const std::string &decls) {
  return Parse("program T;\n" + decls + "\nbegin\nend.\n");
}

// The second heading is bare: no parameter list and no result type. Parameter A, the LongInt
// result and the hidden RESULT variable must therefore all come from the forward heading, and the
// record must be an ordinary function again with no saved kind left.
TEST(Procs, ForwardFunctionTakesItsResultAndParameterNames) {
  auto p = Program("function F(A: LongInt): LongInt; forward;\nfunction F; begin end;\n");
  // The records found below are dereferenced without a null check, so a stopped parse has to end
  // the test here.
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_EQ(p->Errors(), 0) << modtest::MessageLog();
  tv::IdentRecord *f = p->Find("F");
  EXPECT_EQ(f->Kind, tv::tkFunctionId);
  EXPECT_EQ(f->SavedKind, tv::kNoSavedKind);
  EXPECT_EQ(f->Type, p->Find("LONGINT")->Type);
  ASSERT_NE(p->Member("F", "A"), nullptr);
  EXPECT_EQ(p->Member("F", "A")->ProcFlags, tv::pmValue);
  EXPECT_EQ(f->ResultVar, p->Member("F", "RESULT"));
  EXPECT_TRUE(f->ProcFlags & tv::kProcSlot4);
}

// This runs as the System unit because "array of const" needs TVarRec; in a plain program the same
// form stops with error 256, as a row of kProcErrors shows. The bare heading in the implementation
// part again relies on the full one for its parameters.
TEST(Procs, ParameterModesAndForms) {
  auto p = SystemUnit("procedure P(const A: LongInt; var B; const C; D, E: Byte; var F: array of Char;\n"
                      "  const G: array of const; H: String);\n",
                      "procedure P; begin end;\n");
  auto r = Parse(p, "SYSTEM.PAS");
  ASSERT_FALSE(r->stopped) << Describe(*r);
  EXPECT_EQ(r->Member("P", "A")->ProcFlags, tv::pmConst);
  EXPECT_EQ(r->Member("P", "B")->ProcFlags, tv::pmVar);
  // A var or const parameter may leave out its type. It then gets the kind tyInternal rather than
  // a null type, so code that reads Type->Kind still works.
  EXPECT_EQ(r->Member("P", "B")->Type->Kind, tv::tyInternal);
  EXPECT_EQ(r->Member("P", "C")->Type->Kind, tv::tyInternal);
  EXPECT_EQ(r->Member("P", "E")->ProcFlags, tv::pmValue);
  tv::TypeRecord *f = r->Member("P", "F")->Type;
  EXPECT_EQ(f->Kind, tv::tyArray);
  EXPECT_TRUE(f->Open);
  tv::TypeRecord *g = r->Member("P", "G")->Type;
  EXPECT_TRUE(g->Open);
  // "array of const" is an open array like F, but its elements are TVarRec records.
  EXPECT_EQ(g->ElemType, r->Find("TVARREC")->Type);
}

TEST(Procs, HiddenIdentifiersOfMethods) {
  auto r = Parse(SystemUnit("  TA = class\n    class function Make: TA;\n    function Ratio: Extended;\n  end;\n"
                            "  TO1 = object procedure Step; end;\n",
                            "class function TA.Make: TA; begin end;\nfunction TA.Ratio: Extended; begin end;\n"
                            "procedure TO1.Step; begin end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(r->stopped) << Describe(*r);
  tv::IdentRecord *make = r->Member("TA", "MAKE");
  EXPECT_EQ(make->Kind, tv::tkClassFunction);
  EXPECT_TRUE(make->ProcFlags & tv::kProcImplemented);
  // Hidden names begin with '!', which the token reader returns as a symbol of its own, so no
  // identifier written in a source can clash with them.
  ASSERT_NE(make->Locals.table->Find(r->fe().symbols.Intern("!CLASSINFO")), nullptr);
  // Self of a class method is passed by value, while Self of an object method such as TO1.Step
  // below is a var parameter.
  EXPECT_EQ(make->SelfVar->ProcFlags, tv::pmValue);
  tv::IdentRecord *ratio = r->Member("TA", "RATIO");
  // The size is rounded up to whole slots: 10 bytes need three slots of 4, which makes 12.
  EXPECT_EQ(ratio->ResultVar->Locals.word, 12u) << "10 bytes in a 4-byte-slot frame";
  EXPECT_EQ(r->Member("TO1", "STEP")->SelfVar->ProcFlags, tv::pmVar);
  // TObject.Create is not declared in the text above; it comes with the unit that SystemUnit
  // builds, and its result type is the class itself.
  EXPECT_EQ(r->Member("TOBJECT", "CREATE")->Type, r->Find("TOBJECT")->Type);
}

TEST(Procs, CallingConventionDirectivesInAnyOrder) {
  auto p = Program("procedure A; far; cdecl; near; export; cdecl; begin end;\nprocedure B; apientry; far; begin end;\n"
                   "procedure C; assembler; asm end;\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // The mask keeps the low three bits of the flags, so whatever the other directives set above
  // them does not matter here. A names cdecl twice and mixes far with near, and still ends with
  // the one bit kProcCDecl.
  EXPECT_EQ(p->Find("A")->ProcFlags & 0x7, tv::kProcCDecl);
  // APIENTRY sets two bits, its own and that of CDECL.
  EXPECT_EQ(p->Find("B")->ProcFlags & 0x7, tv::kProcCDecl | tv::kProcApi);
  EXPECT_EQ(p->Find("C")->ProcFlags & 0x7, tv::kProcAssembler);
}

// After the heading of Outer comes another procedure instead of BEGIN, so Inner is declared inside
// Outer, and the last "begin end;" is the body of Outer.
TEST(Procs, ProcedureWithoutBodyNestsTheNextOne) {
  auto p = Program("procedure Outer;\nprocedure Inner; begin end;\nbegin end;\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_NE(p->Member("OUTER", "INNER"), nullptr);
  // The index pins the place of this call in the hand-over: one call more or less before it fails
  // the test.
  EXPECT_EQ(p->codegen.calls[1], "BeginProc INNER");
}

// The operator is kept as one bit in ProcFlags: + gives 0x200, - with a single parameter gives
// 0x80000 and < gives 0x40000. Every overload here has an operand of type TV, since operands that
// are all of a built-in type are refused with error 19.
TEST(Procs, OperatorOverloads) {
  auto p = Program("type TV = record X, Y: LongInt; end;\n"
                   "function Add(A, B: TV): TV; operator +; begin end;\n"
                   "function Neg(A: TV): TV; operator -; begin end;\n"
                   "function Less(A: TV; B: LongInt): Boolean; operator <; begin end;\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_TRUE(p->Find("ADD")->ProcFlags & 0x200);
  EXPECT_TRUE(p->Find("NEG")->ProcFlags & 0x80000);
  EXPECT_TRUE(p->Find("LESS")->ProcFlags & 0x40000);
  tv::TypeRecord *tv = p->Find("TV")->Type;
  // The search takes the same bit together with both operand types, and returns the routine's own
  // record.
  EXPECT_EQ(p->fe().symbols.FindOperator(0x200, tv, tv), p->Find("ADD"));
}

// A numeric label is stored with a '!' before its digits, so 10 is found as "!10", yet the message
// shows it as written. Done is stored in upper case and reported in its written case. Both are
// warnings, so the parse goes on.
TEST(Procs, LabelsDeclaredAndNeverUsedAreReported) {
  auto p = Program("procedure P;\nlabel 10, Done;\nbegin end;\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  EXPECT_TRUE(p->Warned("'10' is declared but never used."));
  EXPECT_TRUE(p->Warned("'Done' is declared but never used."));
  ASSERT_NE(p->Member("P", "!10"), nullptr);
  EXPECT_EQ(p->Member("P", "!10")->Kind, tv::tkLabelId);
  EXPECT_EQ(p->Member("P", "DONE")->Kind, tv::tkLabelId);
}

// A typed constant and an initialised variable are treated alike: both go into the routine's list
// in the order of declaration, C before V, and into the module's list of routine statics.
TEST(Procs, InitialisedLocalVariablesAreListedWithTheirRoutine) {
  auto p = Program("procedure P;\nconst C: LongInt = 7;\nvar V: Byte = 3;\nbegin end;\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  const tv::RoutineExtra *x = tv::ExtraOf(p->Find("P"));
  ASSERT_NE(x, nullptr);
  ASSERT_NE(x->LocalItems, nullptr);
  EXPECT_EQ(x->LocalItems->Item, p->Member("P", "C"));
  ASSERT_NE(x->LocalItems->Next, nullptr);
  EXPECT_EQ(x->LocalItems->Next->Item, p->Member("P", "V"));
  ASSERT_EQ(p->st().routineStatics.size(), 2u);
  EXPECT_EQ(p->st().routineStatics[0], p->Member("P", "C"));
}

struct ProcError {
  const char *decls;
  int number;
  // A part of the message, not the whole of it; it is searched for and must match letter for
  // letter.
  const char *text;
};

// Each row breaks one rule and must stop the parse. The four "Header does not match" rows differ
// from their forward heading in a parameter type, one parameter more, one fewer, and function
// against procedure. In the operator rows the rest of the heading is valid: L(var A, B: TV): TV,
// for example, fails only because of VAR, since + accepts two TV values.
const ProcError kProcErrors[] = {
    {"procedure P; virtual; begin end;\n", 24, "VIRTUAL unexpected here"},
    {"procedure P; abstract; begin end;\n", 24, "Unexpected ABSTRACT"},
    {"procedure P; override; begin end;\n", 24, "Unexpected OVERRIDE"},
    {"procedure P; forward; assembler;\n", 24, "Unexpected ASSEMBLER directive"},
    {"procedure P(A: LongInt); forward;\nprocedure P(A: String); begin end;\n", 43, "Header does not match"},
    {"procedure P(A: LongInt); forward;\nprocedure P(A, B: LongInt); begin end;\n", 43, "Header does not match"},
    {"procedure P(A, B: LongInt); forward;\nprocedure P(A: LongInt); begin end;\n", 43, "Header does not match"},
    {"procedure P; forward;\nfunction P: LongInt; begin end;\n", 43, "Header does not match"},
    {"const P = 1;\nprocedure P; begin end;\n", 3, "Duplicate identifier"},
    {"constructor Make; begin end;\n", 19, "Type conflict"},
    {"class var X: LongInt;\n", 81, "PROCEDURE or FUNCTION expected"},
    {"function Add(A, B: LongInt): LongInt; operator +; begin end;\n", 19, "You cannot overload default operators"},
    {"type TV = record X: LongInt; end;\nfunction M(A: TV): TV; operator *; begin end;\n", 110, "Wrong number"},
    {"type TV = record X: LongInt; end;\nfunction L(A, B: TV): LongInt; operator <; begin end;\n", 112, "Wrong function result"},
    {"type TV = record X: LongInt; end;\nfunction L(var A, B: TV): TV; operator +; begin end;\n", 111, "Invalid parameter"},
    {"type TV = record X: LongInt; end;\nprocedure L(A, B: TV); operator +; begin end;\n", 24, "Unexpected OPERATOR"},
    {"type TV = record X: LongInt; end;\nfunction L(A, B: TV): TV; operator and; begin end;\n", 24, "Operator expected"},
    {"procedure P(const A: array of const); begin end;\n", 256, "SYSTEM.TVarRec not found"},
    {"procedure P(var A: LongInt absolute X); begin end;\n", 24, "Syntax error"},
    {"procedure P(A: record X: Byte; end); begin end;\n", 61, "Type identifier expected"},
    {"procedure P(A B: LongInt); begin end;\n", 24, " , or : extected"},
};

TEST(Procs, InvalidHeadingsGiveTheirErrors) {
  for (const ProcError &c : kProcErrors) {
    // Every row gets a compilation of its own, as a fatal error ends the one it occurs in.
    auto p = Program(c.decls);
    // This leaves the whole test, so rows after one that parses without a fatal error are not
    // tried. The two checks below let the loop go on.
    ASSERT_TRUE(p->stopped) << c.decls << " " << Describe(*p);
    EXPECT_EQ(p->fatal.number, c.number) << c.decls << " " << Describe(*p);
    EXPECT_NE(p->fatal.message.find(c.text), std::string::npos) << c.decls << " " << Describe(*p);
  }
}

// The '|' parts the declarations from the method bodies. In the first row TB merely inherits P, so
// it has no P of its own to implement. In the third, an abstract method counts as already
// implemented, and a body for it is a duplicate.
const ProcError kMethodErrors[] = {
    {"  TA = class procedure P; end;\n  TB = class(TA) end;\n|procedure TB.P; begin end;\n", 80, "Undefined method"},
    {"  TA = class procedure P; end;\n|procedure TA.P; begin end;\nprocedure TA.P; begin end;\n", 3, "Duplicate identifier"},
    {"  TA = class procedure P; virtual; abstract; end;\n|procedure TA.P; begin end;\n", 3, "Duplicate identifier"},
    {"  TA = class procedure P; end;\n|function TA.P: LongInt; begin end;\n", 43, "Header does not match"},
};

TEST(Procs, InvalidMethodImplementationsGiveTheirErrors) {
  for (const ProcError &c : kMethodErrors) {
    std::string text = c.decls;
    // A new row must hold the '|'. Without it find returns npos, bar + 1 wraps to 0, and the whole
    // text would be used for both parts.
    size_t bar = text.find('|');
    auto p = Parse(SystemUnit(text.substr(0, bar), text.substr(bar + 1)), "SYSTEM.PAS");
    ASSERT_TRUE(p->stopped) << c.decls << " " << Describe(*p);
    EXPECT_EQ(p->fatal.number, c.number) << c.decls << " " << Describe(*p);
    EXPECT_NE(p->fatal.message.find(c.text), std::string::npos) << c.decls << " " << Describe(*p);
  }
}

}  // namespace

namespace {

TEST(Procs, AbsoluteVariablesShareStorageAtTheirPath) {
  auto p = modtest::Parse("program T;\ntype TR = record A: Byte; B: array[1..4] of Word; end;\n"
                          "var\n  R: TR;\n  W: Word absolute R.B[3];\n  X: LongInt;\n  Y: LongInt absolute X;\n"
                          "threadvar\n  Flag: Byte;\n  Slot: LongInt;\nbegin\nend.\n");
  ASSERT_FALSE(p->stopped) << modtest::Describe(*p);
  tv::IdentRecord *r = p->Find("R"), *w = p->Find("W");
  EXPECT_TRUE(tv::IsAbsoluteVar(w));
  // A takes byte 0 and the packed array starts at 1, so B[3] lies at 1 + (3 - 1) * 2 = 5 bytes
  // from the start of R.
  EXPECT_EQ(w->Value, r->Value + 5u);
  EXPECT_EQ(p->Find("Y")->Value, p->Find("X")->Value);
  // The end of R at 9 is rounded up to the next multiple of 4.
  EXPECT_EQ(p->Find("X")->Value, 12u) << "R takes 9 bytes, X is aligned to 4";
  EXPECT_TRUE(p->Find("SLOT")->Flags & tv::kIdentThreadVar);
  // Flag fills byte 0 and Slot follows at 1, without the alignment that X gets among the ordinary
  // variables.
  EXPECT_EQ(p->Find("SLOT")->Value, 1u) << "the thread-local block is packed";
}

// THREADVAR is accepted at program level, as in the test above, but inside a routine it stops with
// error 109.
TEST(Procs, LocalThreadVarIsRefused) {
  auto p = modtest::Parse("program T;\nprocedure P;\nthreadvar X: LongInt;\nbegin end;\nbegin\nend.\n");
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 109);
}

}  // namespace
