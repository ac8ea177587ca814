// Statements: control flow trees, holders, loop and TRY exits, labels.
#include <cstdlib>

#include "stmt_harness.h"

using namespace stmttest;
using namespace tv;

TEST(StatementSmoke, SimpleProgram) {
  Session s;
  Outcome o = s.Run("var i: Integer; begin i := 1; end.");
  EXPECT_EQ(o.fatal, 0) << o.Describe();
}

namespace {

Outcome RunFixture(const std::string &name, const std::string &options = "") {
  Session s(options);
  return s.Run(ReadFile(FixtureDir() + "/" + name));
}

}  // namespace

// Every statement form and every standard routine, without a message.
TEST(StatementFixtures, ValidFixturesCompileSilently) {
  for (const char *name : {"statements.pas", "stdroutines.pas", "calls.pas"}) {
    Outcome o = RunFixture(name);
    EXPECT_EQ(o.fatal, 0) << name << ": " << o.Describe();
    EXPECT_EQ(o.errors, 0) << name << ": " << o.Describe();
    EXPECT_EQ(o.warnings, 0) << name << ": " << o.Describe();
  }
}

namespace {

// One entry of errors.txt: the expected number, position and text, and the source that must give
// them.
struct ErrorCase {
  int number = 0, line = 0, column = 0;
  std::string text, source;
};

// "#LOOPS n", "#TRIES n", "#CONCAT n": sources too big to write out.
std::string Generated(const std::string &directive) {
  // The result is a program on one line. "#LOOPS 2" gives "while i = 0 do while i = 0 do i := 1"
  // after the declarations, and "#TRIES n" puts n closings behind n openings.
  std::istringstream in(directive);
  std::string word;
  int n = 0;
  in >> word >> n;
  std::string out = "var i: Integer; s: String; begin ";
  if (word == "#LOOPS") {
    for (int k = 0; k < n; ++k) out += "while i = 0 do ";
    out += "i := 1";
  } else if (word == "#TRIES") {
    for (int k = 0; k < n; ++k) out += "try ";
    out += "i := 1";
    for (int k = 0; k < n; ++k) out += " finally end";
  } else if (word == "#CONCAT") {
    // Two literals share the n characters, the second taking the odd one: for 255 they are 127 and
    // 128 long. The declarations above are replaced here, not extended.
    out = "var s: String; begin s := Concat('" + std::string(n / 2, 'a') + "', '" + std::string(n - n / 2, 'b') + "')";
  }
  return out + " end.";
}

// A line starting with === carries number, line, column and text. The lines up to the next such
// header are its source, and whatever stands before the first header is dropped.
std::vector<ErrorCase> ReadErrorTable() {
  std::istringstream in(ReadFile(FixtureDir() + "/errors.txt"));
  std::vector<ErrorCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("===", 0) == 0) {
      ErrorCase c;
      std::istringstream head(line.substr(3));
      head >> c.number >> c.line >> c.column;
      std::getline(head >> std::ws, c.text);
      cases.push_back(c);
    } else if (!cases.empty() && line.rfind("#", 0) == 0 && line.size() > 1 && std::isupper(line[1])) {
      // A '#' counts as a directive when a capital letter follows it, so a Pascal character
      // constant such as #13 at the start of a line stays source. The generated program takes one
      // line, like the directive it replaces.
      cases.back().source += Generated(line) + "\n";
    } else if (!cases.empty()) {
      cases.back().source += line + "\n";
    }
  }
  return cases;
}

}  // namespace

// Each invalid source gives its error's number, text, line and column.
TEST(StatementFixtures, ErrorTable) {
  std::vector<ErrorCase> cases = ReadErrorTable();
  // A fixture that was read wrongly would leave few cases or none, and the loop would pass without
  // testing anything.
  ASSERT_GT(cases.size(), 40u);
  for (const ErrorCase &c : cases) {
    Session s;
    Outcome o = s.Run(c.source);
    int number = o.fatal, line = o.line, column = o.column;
    std::string text = o.fatalText;
    // These numbers belong to counted errors: parsing goes on after them, so o.fatal does not hold
    // them. The first error message supplies text and position; the number is filled in from the
    // table, which leaves it to the text to tell them apart.
    if (c.number == 8 || c.number == 28 || c.number == 29) {
      ASSERT_GT(o.Count(TV_MSG_ERROR), 0) << c.source << o.Describe();
      for (const Message &m : o.messages)
        if (m.kind == TV_MSG_ERROR) {
          number = c.number;
          text = m.text;
          line = m.line;
          column = m.column;
          break;
        }
    }
    if (std::getenv("SHOW_ERRORS"))
      std::printf("=== %d %d %d %s\n%s", number, line, column, text.c_str(), c.source.c_str());
    EXPECT_EQ(number, c.number) << c.source << o.Describe();
    EXPECT_EQ(text, c.text) << c.source;
    EXPECT_EQ(line, c.line) << c.source;
    EXPECT_EQ(column, c.column) << c.source;
  }
}

namespace {

// A session kept alive with its trees.
struct Parsed {
  // The nodes in list belong to the session, so it must live as long as they are used. Holding it
  // by pointer lets Parsed be returned without moving the session itself.
  std::unique_ptr<Session> session;
  Outcome outcome;
  std::vector<CodeNode *> list;
  CodeNode *First(int32_t code) const {
    for (CodeNode *n : list)
      if (n->Code == code) return n;
    return nullptr;
  }
  int Count(int32_t code) const {
    int k = 0;
    for (CodeNode *n : list) k += n->Code == code;
    return k;
  }
  // Position of the first node of `code` after index `from`.
  int IndexOf(int32_t code, int from = 0) const {
    for (size_t i = static_cast<size_t>(from); i < list.size(); ++i)
      if (list[i]->Code == code) return static_cast<int>(i);
    return -1;
  }
};

Parsed Parse(const std::string &text, const std::string &options = "") {
  Parsed p;
  p.session = std::make_unique<Session>(options);
  p.outcome = p.session->Run(text);
  if (p.outcome.fatal == 0) p.list = p.session->Statements();
  return p;
}

}  // namespace

TEST(CaseStatement, RangesStayWholeAndSingleValueRangesAreValid) {
  Parsed p = Parse(
      "var l: LongInt; i: Integer; begin case l of 0..$7FFFFFFF: i := 1; -5..-5: i := 2; -10, -8: ; "
      "else i := 3 end end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  CodeNode *node = p.First(tkCase);
  ASSERT_NE(node, nullptr);
  auto *table = reinterpret_cast<CaseTable *>(node->Info.raw);
  // There is one entry per range as written: 0..$7FFFFFFF is not split into its values, and -10
  // and -8 share an arm but stay two entries. The list ascends by value, whatever the order in the
  // source.
  ASSERT_EQ(table->Count, 4);
  EXPECT_TRUE(table->Signed);
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (CaseRange *r = table->First; r; r = r->Next) ranges.push_back({r->Low, r->High});
  std::vector<std::pair<int32_t, int32_t>> expected = {{-10, -10}, {-8, -8}, {-5, -5}, {0, 0x7FFFFFFF}};
  EXPECT_EQ(ranges, expected);
  EXPECT_NE(table->ElseLabel, 0u);
}

TEST(CaseStatement, UnsignedSelectorsOrderUnsigned) {
  Parsed p = Parse("var w: LongWord; i: Integer; begin case w of $80000000..$FFFFFFFF: ; 1..2: i := 1 end end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  auto *table = reinterpret_cast<CaseTable *>(p.First(tkCase)->Info.raw);
  ASSERT_EQ(table->Count, 2);
  // Low and High are signed fields, so $80000000 is negative in them and ordering by the plain
  // fields would put that range first. An unsigned selector has to put 1..2 ahead, and High is
  // cast back before it is compared.
  EXPECT_FALSE(table->Signed);
  EXPECT_EQ(table->First->Low, 1);
  EXPECT_EQ(static_cast<uint32_t>(table->First->Next->High), 0xFFFFFFFFu);
}

TEST(IfStatement, LabelledThenPartBelongsToTheIf) {
  Parsed p = Parse("label L; var c: Boolean; i: Integer; begin if c then L: i := 1; i := 2 end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  // IF, LABEL L, i := 1, LABEL else, i := 2.
  ASSERT_EQ(p.list.size(), 5u);
  EXPECT_EQ(p.list[0]->Code, tkIf);
  EXPECT_EQ(p.list[1]->Code, tkLabel);
  EXPECT_EQ(p.list[2]->Code, tkAssign);
  EXPECT_EQ(p.list[3]->Code, tkLabel);
  auto *labels = reinterpret_cast<IfLabels *>(p.list[0]->Info.raw);
  EXPECT_EQ(p.list[3]->Info.label, labels->ElseLabel);
  // Without an ELSE part there is nothing to jump over, so no end label is made and 0 stands for
  // none.
  EXPECT_EQ(labels->EndLabel, 0u);
}

TEST(IfStatement, ElsePartGetsItsLabels) {
  Parsed p = Parse("var c: Boolean; i: Integer; begin if c then i := 1 else i := 2 end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  // The order is IF, i := 1, GOTO end, LABEL else, i := 2, LABEL end. The second argument makes
  // Codes list gotos (11) and labels (14) too; without it, as in the ConstructorFrame test, they
  // are left out.
  EXPECT_EQ(Codes(p.list, true), "12 31 11 14 31 14");
  auto *labels = reinterpret_cast<IfLabels *>(p.list[0]->Info.raw);
  EXPECT_EQ(p.list[2]->Info.label, labels->EndLabel);
  EXPECT_EQ(p.list[3]->Info.label, labels->ElseLabel);
  EXPECT_EQ(p.list[5]->Info.label, labels->EndLabel);
}

TEST(ForStatement, LimitSlotForEveryLimitButAConstant) {
  // Six assignments are due: the first loop has its start and the slot for n, the second its start
  // alone, and the third a slot for n + 1, a slot for n * 2 and its start.
  Parsed p = Parse("var i, n: Integer; begin for i := 1 to n do ; for i := 1 to 10 do ; for i := n + 1 downto n * 2 do ; end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  // Three start assignments, two limit slots (a variable limit is read
  // once too) and a slot for the computed start of the third loop.
  EXPECT_EQ(p.Count(tkAssign), 6);
  std::vector<ForInfo *> infos;
  for (CodeNode *n : p.list)
    if (n->Code == tkFor) infos.push_back(reinterpret_cast<ForInfo *>(n->Info.raw));
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0]->Ascending, 1);
  EXPECT_EQ(infos[2]->Ascending, 0);
  EXPECT_EQ(infos[0]->Signed, 1);
}

TEST(ForStatement, SlotTableLimitIsAnError) {
  std::string text = "var i, n: Integer; begin ";
  // The limit n + 1 has to be computed and takes a slot that stays in use while the inner loops
  // run, so the 41st loop finds the table full; 40 are still accepted.
  for (int k = 0; k < 41; ++k) text += "for i := 1 to n + 1 do ";
  text += "; end.";
  Parsed p = Parse(text);
  EXPECT_EQ(p.outcome.fatal, 24);
  EXPECT_EQ(p.outcome.fatalText, "Syntax error (FOR loops nested too deeply)");
  std::string ok = "var i, n: Integer; begin ";
  for (int k = 0; k < 40; ++k) ok += "for i := 1 to n + 1 do ";
  EXPECT_EQ(Parse(ok + "; end.").outcome.fatal, 0);
}

TEST(LoopExits, BreakThroughFinallyRunsItAndUnregisters) {
  Parsed p = Parse("var i: Integer; begin while i < 3 do try if i = 2 then break finally i := 0 end end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  CodeNode *tryNode = p.First(tkTry);
  ASSERT_NE(tryNode, nullptr);
  auto *record = reinterpret_cast<TryRecord *>(tryNode->Info.raw);
  EXPECT_EQ(record->HandlerKind, tkFinally);
  // BREAK leaves the TRY early, so it gets a leave record of its own beside the normal end.
  // LeaveSlot exists because there is such a leave; BreakInsideTheTryLeavesNoFrame, which has
  // none, finds it null.
  ASSERT_EQ(record->LeaveCount, 1u);
  ASSERT_NE(record->LeaveSlot, nullptr);
  TryLeave *leave = record->Leaves;
  // The leave's Try end enters the FINALLY part and comes back to its label.
  EXPECT_EQ(leave->TryEnd->Code, tkTryEnd);
  EXPECT_EQ(leave->TryEnd->Right, record->HandlerNode);
  int at = -1;
  // The node is sought by its address, since the normal end of the TRY has the same code.
  for (size_t k = 0; k < p.list.size(); ++k)
    if (p.list[k] == leave->TryEnd) at = static_cast<int>(k);
  ASSERT_GE(at, 0);
  // The order matters: the frame is ended, the FINALLY part runs and comes back to the label, and
  // then the jump leaves the loop. A jump placed earlier would skip the FINALLY part.
  EXPECT_EQ(p.list[at + 1]->Code, tkLabel);
  EXPECT_EQ(p.list[at + 1]->Info.label, leave->ReturnLabel);
  EXPECT_EQ(p.list[at + 2]->Code, tkGoto);
  // The FINALLY part's end knows its TRY.
  int end = p.IndexOf(tkExceptEnd);
  ASSERT_GE(end, 0);
  EXPECT_EQ(reinterpret_cast<TryRecord *>(p.list[end]->Info.raw), record);
}

TEST(LoopExits, BreakInsideTheTryLeavesNoFrame) {
  Parsed p = Parse("var i: Integer; begin try while i < 3 do break finally end end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  EXPECT_EQ(p.Count(tkTryEnd), 1);  // the normal end only
  auto *record = reinterpret_cast<TryRecord *>(p.First(tkTry)->Info.raw);
  EXPECT_EQ(record->LeaveCount, 0u);
  EXPECT_EQ(record->LeaveSlot, nullptr);
}

TEST(LoopExits, ContinueFromAHandlerEndsTheHandler) {
  Parsed p = Parse("var i: Integer; begin repeat try i := 1 except continue end until i = 1 end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  // The handler's leave consumes the instance (144 without a record), the
  // normal handler end carries the record.
  int leaves = 0, ends = 0;
  for (CodeNode *n : p.list)
    if (n->Code == tkExceptEnd) (n->Info.raw ? ends : leaves)++;
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(ends, 1);
  // CONTINUE stands in the handler, where the TRY part has already been left, so it adds no second
  // Try end.
  EXPECT_EQ(p.Count(tkTryEnd), 1);
}

TEST(LoopExits, ExitThroughNestedTriesLeavesEveryLevel) {
  Parsed p = Parse(
      "var i: Integer; procedure P; begin try try exit except end finally i := 1 end end; begin P end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  std::vector<TryRecord *> tries;
  for (CodeNode *n : p.list)
    if (n->Code == tkTry) tries.push_back(reinterpret_cast<TryRecord *>(n->Info.raw));
  ASSERT_EQ(tries.size(), 2u);
  EXPECT_EQ(tries[0]->HandlerKind, tkFinally);
  EXPECT_EQ(tries[1]->HandlerKind, tkExcept);
  EXPECT_EQ(tries[0]->LeaveCount, 1u);
  EXPECT_EQ(tries[1]->LeaveCount, 1u);
  // Inner frame first, then the outer one, then the jump to the exit.
  int inner = -1, outer = -1;
  for (size_t k = 0; k < p.list.size(); ++k) {
    if (p.list[k] == tries[1]->Leaves->TryEnd) inner = static_cast<int>(k);
    if (p.list[k] == tries[0]->Leaves->TryEnd) outer = static_cast<int>(k);
  }
  ASSERT_GE(inner, 0);
  // A leave takes two entries, the Try end and its return label. So the outer leave starts two
  // places after the inner one, and the jump follows two places after that.
  EXPECT_EQ(outer, inner + 2);
  EXPECT_EQ(p.list[outer + 2]->Code, tkGoto);
  EXPECT_EQ(p.list[inner]->Right->Code, tkExcept);
  EXPECT_EQ(p.list[outer]->Right->Code, tkFinally);
}

TEST(Gotos, JumpsWithinOnePartAreAccepted) {
  Parsed p = Parse("label 1, 2; var i: Integer; begin try 1: goto 1 finally goto 2; 2: end end.");
  EXPECT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
}

TEST(Warnings, W1WarnsAtTheFirstUseOfAnUnsetLocal) {
  // c is read unset in a + c and warned about once; c := c reads it again in silence. a is
  // assigned before its use, and the FOR loop sets k. W1 has to be switched on, as the second run
  // shows.
  const char *text =
      "procedure P; var a, b, c, k: Integer; begin a := 1; b := a + c; c := c; for k := 1 to 2 do ; end; "
      "begin end.";
  Parsed on = Parse(text, "-$W1+");
  ASSERT_EQ(on.outcome.fatal, 0) << on.outcome.Describe();
  ASSERT_EQ(on.outcome.warnings, 1) << on.outcome.Describe();
  EXPECT_EQ(on.outcome.messages[0].text, "Possible use of variable before definition (C)");
  EXPECT_EQ(on.outcome.messages[0].line, 1);
  Parsed off = Parse(text);
  EXPECT_EQ(off.outcome.warnings, 0);
}

TEST(Warnings, W7WarnsForAFunctionWithoutResult) {
  // F sets no result. G assigns to its own name and H to Result, and both count as returning a
  // value. The warning is on unless an option such as -$W7- turns it off.
  Parsed p = Parse(
      "function F: Integer; begin end; function G: Integer; begin G := 1 end; "
      "function H: Integer; begin Result := 2 end; begin end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  ASSERT_EQ(p.outcome.warnings, 1) << p.outcome.Describe();
  EXPECT_EQ(p.outcome.messages[0].text, "Function should return a value in F");
  Parsed off = Parse("function F: Integer; begin end; begin end.", "-$W7-");
  EXPECT_EQ(off.outcome.warnings, 0);
}

TEST(CountedErrors, TooManyAndMissingParametersLetParsingGoOn) {
  Parsed p = Parse(
      "procedure Two(a, b: Integer); begin end; var i: Integer;\n"
      "begin\n  Two(1, 2, 3);\n  Two(1);\n  i := 1;\n  Two(1, 2, 3, 4)\nend.");
  EXPECT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  EXPECT_EQ(p.outcome.errors, 3);
  std::vector<int> lines;
  for (const Message &m : p.outcome.messages)
    if (m.kind == TV_MSG_ERROR) lines.push_back(m.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 6}));
  EXPECT_EQ(p.outcome.messages[0].text, "Too many parameters in call to (Two)");
  EXPECT_EQ(p.outcome.messages[1].text, "Missing parameter(s) in call to (Two)");
}

TEST(Currency, FunctionResultsAndPropertyWritesAreScaled) {
  // Currency values are kept times 10000: 2 becomes 20000, 7 becomes 70000, 3 becomes 30000 and
  // 1.5 becomes the real 15000.0.
  Parsed p = Parse(
      "var cur: Currency; pt: TPoint; function Cash: Currency; begin Cash := 2 end; "
      "begin pt.C := 7; pt.CS := 3; cur := 1.5 end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  std::vector<int32_t> constants;
  for (CodeNode *n : p.list)
    if (n->Code == tkAssign && n->Right->Code == tkConstant) constants.push_back(n->Right->Info.value);
  // pt.CS := 3 is not among these because it turns into a call of the setter; its value is looked
  // up in the arguments below. 20000 comes first, as the body of Cash precedes the main program.
  EXPECT_EQ(constants, (std::vector<int32_t>{20000, 70000}));
  // The setter receives 30000.
  CodeNode *call = p.First(tkObjectProcedure);
  ASSERT_NE(call, nullptr);
  CodeNode *value = call->Right;  // head: the last argument
  while (value && value->Left && value->Left->Code != tkConstant) value = value->Right;
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Left->Info.value, 30000);
  CodeNode *last = p.list.back();
  ASSERT_EQ(last->Right->Code, tkFloatNumber);
  EXPECT_EQ(static_cast<double>(*last->Right->Info.real), 15000.0);
}

TEST(Currency, LargeIntegersScaleWithoutOverflow) {
  // 300000 * 10000 is 3000000000, above the LongInt limit of 2147483647, so it must become a real.
  // A LongInt variable can pass that limit too, but a Word reaches 65535 * 10000 = 655350000 at
  // most and can be multiplied as an integer.
  Parsed p = Parse("var cur: Currency; l: LongInt; begin cur := 300000; cur := l; cur := Word(l) end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  ASSERT_EQ(p.list.size(), 3u);
  EXPECT_EQ(p.list[0]->Right->Code, tkFloatNumber);
  EXPECT_EQ(static_cast<double>(*p.list[0]->Right->Info.real), 3.0e9);
  EXPECT_EQ(p.list[1]->Right->Code, tkFloatTimes);
  EXPECT_EQ(p.list[2]->Right->Code, tkIntTimes);
}

TEST(WithStatement, OpensOneScopePerItemAndClosesThem) {
  // r2 is the inner scope and has no A, so A is found in r1 and B in r2. A scope left open would
  // turn the last A into a field again instead of the global variable.
  Parsed p = Parse(
      "type T1 = record A: Integer; end; T2 = record B: Integer; end; var r1: T1; r2: T2; A: Integer;\n"
      "begin with r1, r2 do begin A := B end; A := 1 end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  ASSERT_EQ(p.list.size(), 2u);
  EXPECT_EQ(p.list[0]->Left->Code, tkPeriod);   // r1.A
  EXPECT_EQ(p.list[0]->Right->Code, tkPeriod);  // r2.B
  EXPECT_EQ(p.list[1]->Left->Code, tkVariable); // the global A again
}

TEST(AsmStatement, KeepsTheRawTextUpToEnd) {
  // Neither the quoted 'end' nor the one in braces closes the block. The comment is dropped from
  // the text, while the string stays.
  Parsed p = Parse("begin asm\n  mov eax, 'end'\n  { end } nop\nend; end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  CodeNode *node = p.First(tkAsm);
  ASSERT_NE(node, nullptr);
  auto *block = reinterpret_cast<const AsmRawBlock *>(node->Left->Info.raw);
  std::string text(block->Text, block->Length);
  EXPECT_NE(text.find("mov eax, 'end'"), std::string::npos) << text;
  EXPECT_NE(text.find("nop"), std::string::npos) << text;
  EXPECT_EQ(text.find("}"), std::string::npos) << text;
}

TEST(AsmStatement, RefusedWithoutAnOpenProcedure) {
  Session s;
  s.routine.codeOpen = false;
  Outcome o = s.Run("begin asm end end.");
  EXPECT_EQ(o.fatal, 94);
  EXPECT_EQ(o.fatalText, "Illegal ASM statement");
}

TEST(StatementChain, ClosesAfterEightyNodes) {
  std::string text = "var i: Integer; a: array[1..60] of Integer; begin i := 1";
  // Sixty '+' and sixty array elements put at least 120 nodes into one statement, past the limit
  // of 80, so the statements after it need a second block.
  for (int k = 1; k <= 60; ++k) text += " + a[" + std::to_string(k) + "]";
  text += "; i := 2; i := 3 end.";
  Parsed p = Parse(text);
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  int blocks = 0;
  for (StatementBlock *b = p.session->fe->trees.StatementList(); b; b = b->Next) blocks += b->Kind == kBlockStatements;
  EXPECT_GE(blocks, 2);
}

TEST(StatementLines, NodesCarryTheLineOfTheirStatement) {
  Parsed p = Parse("var c: Boolean; i: Integer;\nbegin\n  if\n    c\n  then\n    i :=\n 1\nend.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  ASSERT_EQ(p.list.size(), 3u);
  EXPECT_EQ(p.list[0]->Line, 3);  // IF
  EXPECT_EQ(p.list[1]->Line, 6);  // the THEN part
  EXPECT_EQ(p.list[2]->Line, 3);  // the IF's else label
}

// Warnings appear exactly on the lines whose "expect" comment names them.
TEST(StatementFixtures, WarningsWhereExpected) {
  std::string text = ReadFile(FixtureDir() + "/warnings.pas");
  std::vector<std::pair<int, std::string>> expected, got;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    size_t at = line.find("{ expect: ");
    if (at == std::string::npos) continue;
    size_t end = line.find(" }", at);
    // "{ expect: " is 10 characters long; the message starts behind it and runs up to " }".
    expected.push_back({n, line.substr(at + 10, end - at - 10)});
  }
  ASSERT_EQ(expected.size(), 6u);
  Session s("-$W1+");
  Outcome o = s.Run(text);
  ASSERT_EQ(o.fatal, 0) << o.Describe();
  EXPECT_EQ(o.errors, 0);
  for (const Message &m : o.messages)
    if (m.kind == TV_MSG_WARNING) got.push_back({m.line, m.text});
  EXPECT_EQ(got, expected) << o.Describe();
}

namespace {

// Given to the session as its way to learn a method's message number; it reads what the test below
// stores in Value2.
int32_t MessageNumberInValue2(const IdentRecord *method) { return static_cast<int32_t>(method->Value2); }

}  // namespace

TEST(Inherited, BareFormCallsTheAncestorHandlerOfTheSameMessage) {
  Session s;
  s.routine.messageNumberOf = MessageNumberInValue2;
  std::string text =
      "procedure TChild.Move(dx: Integer); begin inherited end;\n"
      "procedure TPoint.SetX(Value: Integer); begin inherited end;\n"
      "begin end.";
  // Make MOVE of TCHILD and SETX of TPOINT message handlers of message 7,
  // and GETX of TPOINT the ancestor's handler of message 7.
  s.Open(text);
  // Open and ParseProgram are called apart, so that the methods can be changed once their symbols
  // exist and before the bodies are parsed.
  IdentRecord *child = s.fe->symbols.LookupIdent(s.N("TCHILD"), true);
  IdentRecord *point = s.fe->symbols.LookupIdent(s.N("TPOINT"), true);
  IdentRecord *move = FindMember(child, s.N("MOVE"));
  IdentRecord *getx = FindMember(point, s.N("GETX"));
  IdentRecord *setx = FindMember(point, s.N("SETX"));
  for (IdentRecord *m : {move, getx, setx}) {
    m->ProcFlags |= 0x80;
    m->Value2 = 7;
  }
  Outcome o;
  try {
    s.ParseProgram();
  } catch (const FatalErrorException &f) {
    o.fatal = f.number;
    o.fatalText = f.message;
  }
  ASSERT_EQ(o.fatal, 0) << o.fatalText;
  std::vector<std::string> calls;
  for (CodeNode *n : s.Statements()) calls.push_back(Dump(n));
  ASSERT_EQ(calls.size(), 2u);
  // TChild.Move finds TPoint.GetX (message 7) and passes Self and the
  // message parameter; TPoint.SetX finds none and calls DefaultHandler.
  EXPECT_EQ(calls[0], "136(99(GETX,91(DX,91(SELF,-))),-)");
  // The search begins above the method's own class, so SETX does not find itself although it has
  // message 7 too. Arguments are listed from the last back to SELF.
  EXPECT_EQ(calls[1], "98(DEFAULTHANDLER,91(VALUE,91(SELF,-)))");
}

TEST(ConstructorFrame, WrapsTheBodyAndFailLeavesThroughTheHandler) {
  Parsed p = Parse("var i: Integer; constructor TPoint.Create; begin if i = 0 then Fail; i := 1 end; begin end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  // TRY; IF; FAIL; GOTO handler; ...; LABEL exit; Try end; GOTO end;
  // LABEL handler; EXCEPT; RAISE (the frame's TRY, Self); LABEL end.
  EXPECT_EQ(Codes(p.list), "114 12 172 31 143 115 145");
  CodeNode *raise = p.First(tkRaise);
  EXPECT_EQ(raise->Left, p.First(tkTry));
  EXPECT_EQ(Dump(raise->Right), "SELF");
  auto *record = reinterpret_cast<TryRecord *>(p.First(tkTry)->Info.raw);
  // The first GOTO in the list is the one behind FAIL. Aiming it at HandlerLabel makes Fail leave
  // by the same handler that an exception in the body would reach.
  int gotoHandler = p.IndexOf(tkGoto);
  EXPECT_EQ(p.list[gotoHandler]->Info.label, record->HandlerLabel);
}

// 50,000 labels in neither ascending nor descending order: the table is
// complete and ascending, and an overlap is still found at the end.
TEST(CaseStatement, ManyLabelsInAnyOrder) {
  const int n = 50000;
  std::string arms;
  // 7919 shares no factor with 50000, so (k * 7919) % n takes each value from 0 to 49999 once, in
  // jumps: k = 6 gives label 95028 and k = 7 gives 10866. Doubling leaves the odd numbers free for
  // the ranges tried below. The largest product, 395942081, fits an int.
  for (int k = 0; k < n; ++k) arms += std::to_string(((k * 7919) % n) * 2) + ": i := 1;\n";
  Parsed p = Parse("var l: LongInt; i: Integer; begin case l of\n" + arms + "end end.");
  ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  auto *table = reinterpret_cast<CaseTable *>(p.First(tkCase)->Info.raw);
  ASSERT_EQ(table->Count, n);
  int32_t expected = 0;
  for (CaseRange *r = table->First; r; r = r->Next, expected += 2) ASSERT_EQ(r->Low, expected);
  EXPECT_EQ(expected, 2 * n);

  Parsed overlap = Parse("var l: LongInt; i: Integer; begin case l of\n" + arms + "9000..9001: ; end end.");
  EXPECT_EQ(overlap.outcome.fatal, 24);
  EXPECT_EQ(overlap.outcome.fatalText, "Syntax error (Overlapping case selector(s))");
  EXPECT_EQ(overlap.outcome.line, n + 2);
  // 9001 fits between two labels; 8999..9000 reaches the label after it.
  Parsed between = Parse("var l: LongInt; i: Integer; begin case l of\n" + arms + "9001: ; 8999..9000: ; end end.");
  EXPECT_EQ(between.outcome.fatal, 24);
  // "9001: ; 8999..9000:" ends in column 19, and 20 is the place behind it. Had 9001 been refused,
  // the column would be 6.
  EXPECT_EQ(between.outcome.column, 20);
}

// WITH statements nest up to 64 scopes, counted over nested statements
// and over the items of one WITH alike.
TEST(WithStatement, NestingIsLimited) {
  const std::string decls = "type T = record A: Integer; end; var r: T;\nbegin ";
  auto nested = [](int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += "with r do ";
    return text + "A := 1 end.";
  };
  auto items = [](int n) {
    std::string text = "with r";
    for (int k = 1; k < n; ++k) text += ", r";
    return text + " do A := 1 end.";
  };
  for (const std::string &body : {nested(64), items(64)}) {
    Parsed p = Parse(decls + body);
    EXPECT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
  }
  // 65 is the first count refused. With 100000 the same message must still come, so the limit has
  // to act while the scopes are being opened, before the nesting goes deep.
  for (const std::string &body : {nested(65), items(65), nested(100000)}) {
    Parsed p = Parse(decls + body);
    EXPECT_EQ(p.outcome.fatal, 24);
    EXPECT_EQ(p.outcome.fatalText, "Syntax error (WITH statements nested too deeply)");
  }
}

// Chains far longer than any stack would take in recursion: every term
// reaches the tree.
TEST(Assignment, VeryLongChainsConvertWithoutRecursion) {
  std::string expr = "a";
  for (int k = 0; k < 300000; ++k) expr += " + b";
  for (const char *options : {"-O0", "-O3"}) {
    Parsed p = Parse("var a, b, x: LongInt; begin x := " + expr + " end.", options);
    ASSERT_EQ(p.outcome.fatal, 0) << p.outcome.Describe();
    ASSERT_EQ(p.list.size(), 1u);
    int depth = 0;
    // Plus groups to the left, so the chain hangs on Left and ends at a. A depth of 300000 shows
    // that no term was lost, with or without optimisation. The walk is a loop because recursion
    // this deep could exhaust the stack.
    for (CodeNode *n = p.list[0]->Right; n->Code == tkPlus; n = n->Left) ++depth;
    EXPECT_EQ(depth, 300000) << options;
  }
}
