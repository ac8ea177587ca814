// Calls: passing modes, hidden arguments, open arrays and defaults.
#include "stmt_harness.h"

using namespace stmttest;
using namespace tv;

namespace {

// The expected dumps below depend on these declarations: TRec is three LongInts, 12 bytes, and arr
// has 10 elements. TPoint is used but not declared here, so the harness has to supply it.
constexpr const char *kDecls =
    "type TVarRec = record VType: Byte; VValue: LongInt; end; TRec = record A, B, C: LongInt; end;\n"
    "  TArr = array[1..10] of Integer; TProc = procedure(x: Integer);\n"
    "var i: Integer; b: Byte; bo: Boolean; wb: WordBool; lb: LongBool; l: LongInt; r: Real; e: Extended;\n"
    "  sg: Single; s: String; a: AnsiString; c: Char; rec: TRec; arr: TArr; pt: TPoint; pr: TProc;\n"
    "  f: file of TRec; t: Text;\n"
    "procedure Modes(i: Integer; b: Byte; bo: Boolean; wb: WordBool; lb: LongBool; r: Real; s: String; x: TRec);\n"
    "begin end;\n"
    "procedure Refs(var i: Integer; var x; const r: TRec; const l: LongInt); begin end;\n"
    "procedure Ints(const xs: array of Integer); begin end;\n"
    "procedure Consts(const xs: array of TVarRec); begin end;\n"
    "procedure Ext(x: Extended); begin end;\n"
    "procedure Str(s: String); begin end;\n"
    "procedure One(x: Integer); begin end;\n";

// The nodes in calls come from the session's statements, so the session is kept with them.
struct Calls {
  std::unique_ptr<Session> session;
  Outcome outcome;
  std::vector<CodeNode *> calls;
};

// calls stays empty after a fatal error, and statements whose root is no call are left out, so it
// can hold fewer entries than body has statements.
Calls Parse(const std::string &body) {
  Calls c;
  c.session = std::make_unique<Session>();
  c.outcome = c.session->Run(std::string(kDecls) + "begin " + body + " end.");
  if (c.outcome.fatal == 0)
    for (CodeNode *n : c.session->Statements())
      if (n->Code == tkProcedureId || IsMethodKind(n->Code)) c.calls.push_back(n);
  return c;
}

}  // namespace

TEST(Calls, ValueModesFollowSizeAndKind) {
  Calls c = Parse("Modes(i, b, bo, wb, lb, r, s, rec)");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  ASSERT_EQ(c.calls.size(), 1u);
  // Modes lists the arguments in declaration order. The Byte is passed as a 2-byte value like the
  // Integer, each Boolean kind keeps its own size, and the Real, the String and the 12-byte record
  // go by reference.
  EXPECT_EQ(Modes(c.calls[0]->Right),
            (std::vector<int>{tkConst2, tkConst2, tkBoolConst, tkBoolConst2, tkBoolConst4, tkVar, tkVar, tkVar}));
}

TEST(Calls, ReferenceModes) {
  Calls c = Parse("Refs(i, b, rec, l); Refs(i, b, rec, 7)");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  ASSERT_EQ(c.calls.size(), 2u);
  // A const record goes by reference but a const LongInt as a 4-byte value, which is why the
  // second call may pass the literal 7.
  EXPECT_EQ(Modes(c.calls[0]->Right), (std::vector<int>{tkVar, tkVar, tkVar, tkConst4}));
  EXPECT_EQ(Dump(c.calls[1]->Right->Left), "#7");
}

TEST(Calls, ValueConversions) {
  Calls c = Parse("Ext(i); Ext(sg); Ext(2.5); Str(c); Str(#0); One(b)");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  ASSERT_EQ(c.calls.size(), 6u);
  // With one argument per call, Right->Left is that argument. A variable that needs converting to
  // Extended or String goes through a temporary, while the literals 2.5 and #0 become constants of
  // the parameter's kind.
  ASSERT_EQ(c.calls[0]->Right->Left->Code, tkTempFloatAssign);
  EXPECT_EQ(c.calls[0]->Right->Left->Right->Code, tkLoadFloatValue);
  EXPECT_EQ(c.calls[1]->Right->Left->Code, tkTempFloatAssign);
  EXPECT_EQ(c.calls[2]->Right->Left->Code, tkFloatNumber);
  EXPECT_EQ(c.calls[3]->Right->Left->Code, tkTempStringAssign);
  ASSERT_EQ(c.calls[4]->Right->Left->Code, tkStringText);
  // #0 stays the zero character (texts keep every byte).
  EXPECT_EQ(NameText(c.calls[4]->Right->Left->Info.text), std::string(1, '\0'));
  // The Byte is zero-extended to the 2 bytes of an Integer and needs no temporary.
  EXPECT_EQ(c.calls[5]->Right->Left->Code, tkUnsignedConvert2);
}

TEST(Calls, OpenArraysPassTheirHighBound) {
  Calls c = Parse("Ints(arr); Ints(slice(arr, 3)); Ints([1, 2, 3]); Ints(i)");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  ASSERT_EQ(c.calls.size(), 4u);
  std::vector<std::string> highs;
  // The high bound comes first (pushed before the address, so it lies
  // above it in the callee's frame); the list holds the last one first.
  for (CodeNode *call : c.calls) {
    ASSERT_EQ(Modes(call->Right), (std::vector<int>{tkConst4, tkVar}));
    highs.push_back(Dump(call->Right->Right->Left));
  }
  // The high bound is the element count less one: arr has 10 elements and gives 9, the slice of 3
  // and the three-element constructor give 2, and the lone i is wrapped as a one-element array and
  // gives 0.
  EXPECT_EQ(highs, (std::vector<std::string>{"#9", "#2", "#2", "#0"}));
  EXPECT_EQ(c.calls[2]->Right->Left->Code, tkOpenArrayConstructor);
  EXPECT_EQ(c.calls[3]->Right->Left->Code, tkOpenArrayConstructor);
}

TEST(Calls, ArrayOfConstWidensAndPassesAddresses) {
  Calls c = Parse("Consts([b, sg, s, 'lit', pt])");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  CodeNode *ctor = c.calls[0]->Right->Left;
  ASSERT_EQ(ctor->Code, tkOpenArrayConstructor);
  std::vector<std::string> elements;
  // Unlike an argument list, the constructor's cells run in source order.
  for (CodeNode *cell = ctor->Right->Left; cell; cell = cell->Right) elements.push_back(Dump(cell->Left));
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[0], "81(B,-)");
  // rfind from position 0 tests for a prefix, so the rest of the dump is left open.
  EXPECT_EQ(elements[1].rfind("123(154(", 0), 0u) << elements[1];
  EXPECT_EQ(elements[2], "123(S,-)");
  EXPECT_EQ(elements[3], "44");
  // A class variable already holds a reference, so pt is passed as it stands.
  EXPECT_EQ(elements[4], "PT");
}

TEST(Calls, SystemDefaultsAndAnsiVariants) {
  Calls c = Parse("Reset(f); Reset(t); Halt; Delete(a, 1, 2); Delete(s, 1, 2)");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  ASSERT_EQ(c.calls.size(), 5u);
  // The supplied argument is at the head of the list: the record size 12 for the typed file, 1 for
  // a Text, and exit code 0 for a bare Halt.
  EXPECT_EQ(Dump(c.calls[0]->Right->Left), "#12");
  EXPECT_EQ(Dump(c.calls[1]->Right->Left), "#1");
  EXPECT_EQ(Dump(c.calls[2]->Right->Left), "#0");
  EXPECT_EQ(NameText(c.calls[3]->Info.ident->Name), "ANSIDELETE");
  EXPECT_EQ(NameText(c.calls[4]->Info.ident->Name), "DELETE");
  EXPECT_EQ(c.outcome.errors, 0);
}

TEST(Calls, MethodsGetSelfFirstAndProceduralVariablesCallThrough) {
  Calls c = Parse("pt.Move(1); pr(2); pr := One");
  ASSERT_EQ(c.outcome.fatal, 0) << c.outcome.Describe();
  // The third statement is an assignment that takes One as a value instead of calling it, so two
  // calls remain.
  ASSERT_EQ(c.calls.size(), 2u);
  EXPECT_EQ(Dump(c.calls[0]), "98(MOVE,91(PT,92(#1,-)))");
  EXPECT_EQ(c.calls[1]->Left->Code, tkVar);  // through the variable
  EXPECT_EQ(Dump(c.calls[1]->Left->Left), "PR");
}

TEST(Calls, WrongArguments) {
  // A wrong number of arguments is a counted error and parsing goes on, while an argument that
  // does not fit its parameter stops with fatal error 19. A Byte is refused for a var Integer,
  // though it converts for a value parameter.
  struct Case {
    const char *statement;
    int fatal, errors;
  } cases[] = {
      {"One(1, 2)", 0, 1}, {"One", 0, 1}, {"One(r)", 19, 0}, {"Refs(b, b, rec, l)", 19, 0},
      {"Ints([])", 19, 0}, {"One(slice(arr, 2))", 19, 0}, {"Refs(i, b, rec, l, l, l)", 0, 1},
      {"Modes(i)", 0, 1},
  };
  for (const Case &c : cases) {
    Calls parsed = Parse(c.statement);
    EXPECT_EQ(parsed.outcome.fatal, c.fatal) << c.statement << parsed.outcome.Describe();
    EXPECT_EQ(parsed.outcome.errors, c.errors) << c.statement << parsed.outcome.Describe();
  }
}

// The factors the expression parser hands over through its hooks: the
// scanner is opened on the factor alone.
TEST(Calls, TypeMemberAndAddressFactors) {
  struct Case {
    const char *text;
    int token;
    const char *tree;
  } cases[] = {
      {"TPoint.Count", tkTypDesc, "136(103(COUNT,91(#0,-)),-)"},
      // The new instance is a temporary (without a name).
      {"TPoint.Create", tkTypDesc, "136(100(CREATE,91(112(,TPOINT),-)),-)"},
      {"@Halt", tkAddrOp, "123(HALT,-)"},
  };
  for (const Case &c : cases) {
    // Each text gets its own session, so no scanner or tree state carries over from the case
    // before.
    Session s;
    try {
      s.Open(c.text);
      // The hook is told the current token by its caller, so the scanner must really stand on it.
      ASSERT_EQ(s.fe->scanner.Token(), c.token) << c.text;
      ParseNode *n = s.parsers->hooks.ParseOtherFactor(s.fe->expr, c.token);
      ASSERT_NE(n, nullptr) << c.text;
      std::string tree = Dump(s.fe->trees.BuildCodeTree(n));
      EXPECT_EQ(tree, c.tree) << c.text;
      // A constructor called through the type yields an instance, so the node has the class type
      // and not a class reference.
      if (std::string(c.text) == "TPoint.Create") {
        EXPECT_EQ(n->Type->Kind, tyClass);
      }
    } catch (const FatalErrorException &f) {
      // Open and the hook are called directly, so a fatal error arrives as an exception. Catching
      // it here lets the remaining cases run.
      ADD_FAILURE() << c.text << ": " << f.message;
    }
  }
}
