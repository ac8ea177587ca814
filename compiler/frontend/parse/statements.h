// The statement dispatcher and the structured statements: compound, IF,
// WHILE, REPEAT, FOR, CASE, WITH, BREAK, CONTINUE, GOTO, labels and ASM.
// Statements become code trees appended to the current statement chain;
// control flow is expressed with numbered labels (stmt_trees.h).
//
//   statement = [label ":"] ( compound | if | while | repeat | for | case | with
//             | try | raise | goto | asm | inherited | assignment | call | property )
#pragma once

#include <map>

#include "frontend/parse/stmt_context.h"

namespace tv {

struct AsmRawBlock;

class StatementParser {
 public:
  // Statements inside statements (compound, IF, loops, WITH, TRY, CASE).
  static constexpr int kMaxStatementNesting = 1024;

  explicit StatementParser(StmtEnv &env) : env_(env) {}

  // statement: one statement at the current token.
  void ParseStatement();
  // compound = BEGIN statement { ";" statement } END
  void ParseCompound();
  // Statements up to `terminator`, which is read.
  void ParseStatementSequence(int terminator);
  // The start and end of a body: state reset, the checks of the end (the
  // function result warning W7 and labels).
  void BeginBody();
  void FinishBody();

 private:
  void Dispatch();
  void ParseStdProcStatement();
  ParseNode *ParseCondition(bool forIf);
  void ParseIf();
  void ParseWhile();
  void ParseRepeat();
  void ParseFor();
  ParseNode *ForLimit(ParseNode *control, ParseNode *limit);
  // The ranges of one CASE by their low value, so that each label finds
  // its place in the table's ascending list without walking the list.
  struct CaseIndex {
    CaseTable *table;
    std::map<int64_t, CaseRange *> byLow;
    int64_t Key(int32_t v) const { return table->Signed ? int64_t(v) : int64_t(uint32_t(v)); }
  };
  void ParseCase();
  void ParseCaseElse(CaseTable *table);
  void ParseCaseArm(CaseIndex &index, TypeRecord *selector, uint32_t endLabel);
  void AddCaseRange(CaseIndex &index, int32_t low, int32_t high, uint32_t label);
  void ParseWith();
  int OpenWithItem();
  void MarkResultFieldsAssigned(ParseNode *e);
  ParseNode *WithClassMember();
  void ParseBreakContinue(bool isBreak);
  void ParseGoto();
  void ParseLabelDefinition();
  IdentRecord *LabelIdent(bool forGoto);
  void CheckGotoContext(int gotoContext, int labelContext);
  void ParseAsm();
  void MarkAsmVariables(const AsmRawBlock &block);
  LoopEntry &PushLoop(uint32_t continueLabel, uint32_t breakLabel);
  void PopLoop() { --env_.st.loopDepth; }
  void SetNested() { env_.st.nestedStatement = 1; }
  bool StartsNoStatement(int token) const;

  StmtEnv &env_;
  int statementNesting_ = 0;
};

}  // namespace tv
