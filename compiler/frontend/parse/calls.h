// Calls: actual parameters matched against the callee's formals, passing
// modes, hidden parameters (Self, class, result buffer, open-array high
// bounds), default arguments of SYSTEM routines, open-array constructors,
// ARRAY OF CONST and SLICE.
//
//   call = callee [ "(" actual { "," actual } ")" ]
//
// Argument lists are chains whose head is the last argument; the node code
// is the passing mode (28 VAR, 91 CONST4, 92 CONST2, 93 BoolCONST4,
// 94 BoolCONST2, 95 BoolCONST, 3 CONST).  Too many and missing actuals are
// the counted errors 28 and 29: parsing goes on after them.
#pragma once

#include "frontend/parse/stmt_context.h"

namespace tv {

class CallParser {
 public:
  explicit CallParser(StmtEnv &env) : env_(env) {}

  // The call set up in env.st.call (cleared here).  Without a callee the
  // current token is the callee's name.
  ParseNode *ParseCall();
  // A routine name met as a factor: a call, or its address under an
  // expected procedural type.
  ParseNode *ParseRoutineFactor();
  // T.Member as a factor (current token the type T, "." next): a class
  // function, a constructor on a new instance, or a method of an
  // ancestor called from a descendant's method; the call is made without
  // virtual dispatch (136).  A property of T is read.
  ParseNode *ParseTypeMemberFactor();
  ParseNode *ParseOpenArrayConstructor(TypeRecord *elem);
  ParseNode *MakeSingleElementArray(ParseNode *actual, TypeRecord *elem);
  // SLICE(array, count): returns the array; `highBound` gets count - 1.
  ParseNode *ParseSlice(TypeRecord *formal, ParseNode *&highBound);
  // One index argument of a property (read or write) put in front of `list`.
  ParseNode *IndexArgument(IdentRecord *param, ParseNode *arg, ParseNode *list);
  // The passing mode of a value of `type` (setter values, index arguments).
  static int32_t ModeBySize(const TypeRecord *type);

 private:
  struct CallState {
    IdentRecord *callee;
    CallSetup setup;
    ParseNode *list;
    IdentRecord *formal;
    ParseNode *highBound;  // SLICE count - 1 of the current actual
  };

  ParseNode *ParseArguments(CallState &cs);
  void SkipRestOfList();
  void FinishFormals(CallState &cs);
  bool SupplyDefault(CallState &cs);
  ParseNode *ClassArgument(CallState &cs);
  void ParseOneArgument(CallState &cs);
  ParseNode *VarActual(CallState &cs, int32_t &mode);
  ParseNode *ValueActual(CallState &cs, int32_t &mode);
  ParseNode *ConvertValue(CallState &cs, ParseNode *actual);
  ParseNode *AnsiLiteral(ParseNode *text, TypeRecord *ft);
  ParseNode *CharForString(ParseNode *actual, TypeRecord *formal);
  ParseNode *SetForFormal(ParseNode *actual, TypeRecord *formal);
  void CheckVarActual(CallState &cs, ParseNode *actual);
  bool RedirectAnsi(CallState &cs, bool varRow, bool firstArgument);
  bool ShortInsertInstead(CallState &cs);
  int32_t ValueMode(const TypeRecord *formal, ParseNode *actual);
  ParseNode *StoreFloatTemp(ParseNode *value, TypeRecord *type);
  ParseNode *HighBoundOf(ParseNode *actual);
  ParseNode *ConstElement(ParseNode *element);
  ParseNode *OrdinaryElement(ParseNode *element, TypeRecord *elem, int32_t &count);
  ParseNode *BuildCallNode(CallState &cs, int32_t kind, TypeRecord *resultType, ParseNode *buffer);
  ParseNode *SelfArgument(CallState &cs, int32_t &mode);
  IdentRecord *FirstFormal(IdentRecord *routine) const;
  IdentRecord *NextFormal(IdentRecord *routine, IdentRecord *formal) const;
  std::string_view CalleeName(const IdentRecord *callee) const;
  static bool IsHidden(const IdentRecord *formal, const char *name);
  static bool IsOpenArray(const TypeRecord *t) { return t && t->Kind == tyArray && t->Open; }

  StmtEnv &env_;
};

}  // namespace tv
