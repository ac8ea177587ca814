// Scope tables, the scope stack and the lookup rules.
#include <gtest/gtest.h>

#include "parse_helpers.h"

using namespace tv;

namespace {

// Checks the symbol table on its own, without the parser, except for the last two tests, which
// feed source text through it. Before each test the fixture fills the tables with the predefined
// types and standard identifiers and opens one module scope, so names entered by a test go into
// that scope until it pushes another. Expected failures arrive as exceptions: FatalOf turns one
// into its number and keeps the whole exception in last, so that the message text can be checked
// afterwards.
class Symbols : public ::testing::Test {
 protected:
  CompileContext ctx;
  // Members are built in declaration order: names needs the heap in ctx, and symbols needs both,
  // so these must stay below ctx.
  NameTable names{ctx.compilerHeap};
  SymbolTable symbols{ctx.compilerHeap, names, ctx.diag};
  StdTypes std{};

  void SetUp() override {
    symbols.InitSymbolTables();
    InitPredefinedTypes(symbols, std);
    InitStdIdents(symbols, std);
    // The module scope goes on last, above the predefined names, so a test may enter names of its
    // own in a fresh scope.
    symbols.SetModuleScope(symbols.PushScope(nullptr, nullptr));
  }
  InternedName N(const char *text) { return names.Intern(text); }
  int FatalOf(const std::function<void()> &f) {
    try {
      f();
    } catch (const FatalErrorException &e) {
      last = e;
      return e.number;
    }
    // 0 means that f ran to its end. In that case last still holds the exception of an earlier
    // call, so compare the number before trusting the message.
    return 0;
  }
  FatalErrorException last{};
};

}  // namespace

TEST_F(Symbols, DuplicateInOneScopeIsError3) {
  symbols.EnterID(N("X"))->Kind = tkVariable;
  EXPECT_EQ(FatalOf([&] { symbols.EnterID(N("X")); }), 3);
  EXPECT_NE(last.message.find("Duplicate identifier"), std::string::npos);
  EXPECT_NE(last.message.find("X"), std::string::npos);
}

TEST_F(Symbols, InnerScopeHidesOuterAndPopRestores) {
  IdentRecord *outer = symbols.EnterID(N("V"));
  outer->Kind = tkVariable;
  symbols.PushScope(nullptr, nullptr);
  IdentRecord *inner = symbols.EnterID(N("V"));
  EXPECT_NE(inner, outer);
  EXPECT_EQ(symbols.LookupIdent(N("V"), true), inner);
  EXPECT_EQ(inner->Level, symbols.ScopeDepth());
  symbols.PopScope();
  EXPECT_EQ(symbols.LookupIdent(N("V"), true), outer);
}

TEST_F(Symbols, ForwardNameIsCompletedByItsDeclaration) {
  IdentRecord *fwd = symbols.EnterID(N("P"));
  fwd->Kind = tkNameForward;
  fwd->SavedKind = tkProcedureId;
  // Entering a forward name again is no duplicate: the same record comes back, its kind changed
  // from tkNameForward to tkName, so pointers taken earlier stay valid.
  IdentRecord *again = symbols.EnterID(N("P"));
  EXPECT_EQ(again, fwd);
  EXPECT_EQ(again->Kind, tkName);
}

TEST_F(Symbols, LocalNamedLikeTheFunctionHidesItsResult) {
  IdentRecord *f = symbols.EnterID(N("F"));
  f->Kind = tkFunctionId;
  ScopeRecord *scope = symbols.PushScope(nullptr, f);
  IdentRecord *result = symbols.EnterID(N("F"));
  result->Kind = tkVariable;
  // This link marks the first F as the function's result, which is what lets a second F into the
  // same scope instead of raising error 3.
  f->ResultVar = result;
  IdentRecord *local = symbols.EnterID(N("F"));
  EXPECT_NE(local, result);
  EXPECT_EQ(scope->Table->Find(N("F")), local);
  // The newer record heads the bucket chain, so Find meets it first; the result stays reachable
  // behind it.
  EXPECT_EQ(local->NextInBucket, result);
}

TEST_F(Symbols, UndefinedIsError2WithTheWrittenName) {
  EXPECT_EQ(FatalOf([&] { symbols.LookupIdent(N("NOPE"), true, "Nope"); }), 2);
  EXPECT_NE(last.message.find("Undefined identifier (Nope)"), std::string::npos);
  // With false as second argument a missing name gives nullptr instead of a fatal error.
  EXPECT_EQ(symbols.LookupIdent(N("NOPE"), false), nullptr);
}

TEST_F(Symbols, PopFromEmptyStackIsError255) {
  while (symbols.ScopeDepth() > 0) symbols.PopScope();
  EXPECT_EQ(FatalOf([&] { symbols.PopScope(); }), 255);
  EXPECT_NE(last.message.find("Pop from empty scopestack"), std::string::npos);
}

TEST_F(Symbols, HiddenNamesCountPerLetterClass) {
  // InitPredefinedTypes took ?_1u already.
  EXPECT_EQ(NameText(symbols.NewTempName('A')), "?_2A");
  // A and B draw on one counter, hence 2 and then 3, while W starts its own at 1.
  EXPECT_EQ(NameText(symbols.NewTempName('B')), "?_3B");
  EXPECT_EQ(NameText(symbols.NewTempName('W')), "?_1W");
  EXPECT_EQ(NameText(symbols.NewTempName('W')), "?_2W");
}

TEST_F(Symbols, TemporariesGrowTheOwnersFrame) {
  IdentRecord *proc = symbols.EnterID(N("P"));
  proc->Kind = tkProcedureId;
  proc->Level = 2;
  proc->Value2 = 8;
  symbols.PushScope(nullptr, proc);
  IdentRecord *t1 = symbols.EnterTemp(symbols.NewTempName('T'));
  IdentRecord *t2 = symbols.EnterTemp(symbols.NewTempName('T'));
  // The frame starts at 8 bytes and each temporary takes 4: the first ends at 12 and gets offset
  // -12, the second at 16 and gets -16. The level is the owner's 2 plus 1.
  EXPECT_EQ(static_cast<int32_t>(t1->Value), -12);
  EXPECT_EQ(static_cast<int32_t>(t2->Value), -16);
  EXPECT_EQ(proc->Value2, 16u);
  EXPECT_EQ(t1->Level, 3);
}

TEST_F(Symbols, PrivateMemberOfAnotherUnitIsNotFound) {
  // A class type whose member table holds a private field from unit 1.
  IdentRecord *cls = symbols.EnterID(N("TC"));
  cls->Kind = tkTypDesc;
  TypeRecord *t = NewRecordTypeDesc(ctx.compilerHeap, cls);
  t->Kind = tyClass;
  auto *info = ctx.compilerHeap.New<MemberInfo>();
  info->OwnerType = cls;
  info->Visibility = 0x02;
  IdentRecord *field = symbols.NewIdent(tkVariable, N("SECRET"), std.integer);
  field->ClassInfo = info;
  field->UnitNo = 1;
  t->Members->Enter(field);
  IdentRecord *method = symbols.NewIdent(tkObjectProcedure, N("M"), nullptr);
  // The owner ties the method to the class, so the scope pushed for it also searches the class's
  // members.
  method->Owner = cls;
  symbols.PushScope(nullptr, method);
  EXPECT_EQ(symbols.LookupIdent(N("SECRET"), false), nullptr);
  field->UnitNo = 0;  // the same unit: visible, found in the member table
  EXPECT_EQ(symbols.LookupIdent(N("SECRET"), false), field);
  EXPECT_EQ(symbols.FoundScope(), t->Members);
}

TEST_F(Symbols, OperatorLookupMatchesByOperandTypes) {
  IdentRecord *op = symbols.EnterID(N("ADDREC"));
  op->Kind = tkFunctionId;
  op->ProcFlags = 0x200;
  op->Locals.table = symbols.NewScopeTable();
  IdentRecord *a = symbols.NewIdent(tkVariable, N("A"), std.byte);
  IdentRecord *b = symbols.NewIdent(tkVariable, N("B"), std.chr);
  op->Locals.table->Enter(a);
  op->Locals.table->Enter(b);
  symbols.LinkToScope(op);
  EXPECT_EQ(symbols.FindOperator(0x200, std.byte, std.chr), op);
  // Operand order counts: byte, char does not match char, byte. The flag must match too, as the
  // 0x400 case shows.
  EXPECT_EQ(symbols.FindOperator(0x200, std.chr, std.byte), nullptr);
  EXPECT_EQ(symbols.FindOperator(0x400, std.byte, std.chr), nullptr);
}

TEST(SymbolsThroughSource, UnitQualifiedNameOfTheModule) {
  auto p = parsetest::ParseDecls("const A = 5; B = T.A + 1;");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  EXPECT_EQ(p->Find("B")->Value, 6u);
}

TEST(SymbolsThroughSource, ForwardPointerCompletedInTheSameSection) {
  auto p = parsetest::ParseDecls("type P = ^TNode; TNode = record N: P; end; var X: P;");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  // The pointer must refer to the very record that the later declaration completes, not to a
  // second TNODE.
  EXPECT_EQ(p->TypeOf("P")->Target, p->Find("TNODE"));
  EXPECT_EQ(p->Find("TNODE")->Kind, tkTypDesc);
}
