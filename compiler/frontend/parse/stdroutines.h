// The standard procedures and functions: argument parsing, checks and the
// folding of calls with constant arguments.  A procedure call is a 49
// StdProc node, a function call a 50 StdFunc node; child 1 is the
// routine's identifier, child 2 the argument tree (list nodes 3, and 28
// for the items of READ and WRITE).
#pragma once

#include "frontend/parse/stmt_context.h"
#include "frontend/trees/std_ids.h"

namespace tv {

// The folded value of math function `id` (12..33) at `x`; false when the
// result is not a finite number.  ROUND rounds halves away from zero and
// ARCCOT is the arc cotangent (PI/2 - ARCTAN x), as the run-time routines
// compute them.
bool FoldMathFunction(int32_t id, long double x, long double &result);

class StdRoutineParser {
 public:
  explicit StdRoutineParser(StmtEnv &env) : env_(env) {}

  // The current identifier is a standard routine.  Returns its tree, or
  // nil for routines that append their own statements (EXIT, FAIL, ...).
  ParseNode *ParseStandardRoutine();
  // HIGH of an open-array value (a run-time bound).
  ParseNode *HighCall(ParseNode *openArray);

 private:
  ParseNode *StdNode(int32_t code, ParseNode *args, TypeRecord *type);
  ParseNode *Typed(ParseNode *value);
  ParseNode *List(ParseNode *a, ParseNode *b) { return env_.Node(tkConst, a, b); }
  void Open();
  void Close();
  ParseNode *ParseWriteArgs(bool writeln);
  ParseNode *WriteItem(ParseNode *item, ParseNode *file, bool writeRoutine);
  ParseNode *ParseReadArgs(bool readln);
  ParseNode *ParseFileArgument(ParseNode *&file, bool &typedFile, bool lineRoutine);
  ParseNode *ParseMathFunction(int32_t id);
  ParseNode *ParseIncDec();
  ParseNode *ParseSuccPred(bool succ);
  ParseNode *ParseOrdChr(bool ord);
  ParseNode *ParseAddr();
  ParseNode *OutputVariable();
  ParseNode *ParseNewDispose(bool isNew);
  ParseNode *ObjectNewDispose(bool isNew, ParseNode *pointer, ParseNode *alloc);
  ParseNode *ParseSizeOf();
  ParseNode *ParseVal();
  ParseNode *ParseStr(bool toStr);
  ParseNode *ParseUpCase();
  ParseNode *ParseLength();
  ParseNode *ParseLoHi(bool lo);
  ParseNode *ParseIncludeExclude(bool include);
  ParseNode *ParseLowHigh(bool low);
  ParseNode *ParseAbs();
  ParseNode *ParseOddEven(bool odd);
  ParseNode *ParseConcat();
  ParseNode *ConcatArgument(ParseNode *arg, bool first);
  ParseNode *ParseTypeOf();
  ParseNode *ParseAssigned();
  ParseNode *ParseExit();
  ParseNode *ParseFail();
  ParseNode *TempString();
  ParseNode *ToLongIfNeeded(ParseNode *n);
  ParseNode *ParseOneStandardRoutine();

  StmtEnv &env_;
  IdentRecord *routine_ = nullptr;
};

}  // namespace tv
