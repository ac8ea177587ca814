// The simple statements: assignments (also to a function's result through
// its name), procedure and method calls, statements on properties (write
// through the field or the setter, or a call through a property), and the
// function form of NEW.
//
//   assignment = designator ":=" expression
//   call       = routine [ "(" actuals ")" ] { selector }
#pragma once

#include "frontend/parse/stmt_context.h"

namespace tv {

class AssignmentParser {
 public:
  explicit AssignmentParser(StmtEnv &env) : env_(env) {}

  void ParseAssignment();
  void ParseCallStatement();
  // `designator` nil: the current token is the property.  `value` given:
  // INCLUDE/EXCLUDE's new set.  `isStatic`: the setter call is not
  // dispatched (INHERITED, T.Property).
  void ParsePropertyStatement(ParseNode *designator, ParseNode *value, bool isStatic);
  // NEW(P, Constructor(...)) as a value of `target` type.
  ParseNode *ParseNewFunction(TypeRecord *target);
  // The assignment node of `value` to `target` with the type checks and
  // conversions of every assignment (sizes, Currency scaling).
  ParseNode *BuildAssignment(ParseNode *target, ParseNode *value);
  // Value converted for a target of type `t`: integer sizes and the
  // Currency scaling shared by assignments, function results and
  // property writes.
  ParseNode *ConvertForTarget(TypeRecord *t, ParseNode *value);

 private:
  ParseNode *ParseLeftSide(bool &addressOperator);
  ParseNode *ClassNamedLeft();
  ParseNode *CastLeft();
  ParseNode *ContinueCast(ParseNode *cast);
  void FinishDesignator(ParseNode *designator, bool addressOperator);
  ParseNode *ParseRightSide(TypeRecord *target);
  void CheckAssignTypes(ParseNode *target, ParseNode *&value);
  ParseNode *ScaleCurrency(TypeRecord *t, ParseNode *value);
  int32_t AssignCode(ParseNode *target, ParseNode *value);
  void FunctionResultAssignment(IdentRecord *function);
  bool IsResultAssignment(IdentRecord *routine);
  ParseNode *CallDesignatorMethod(ParseNode *designator);
  bool IsSelectorAfterPlainProperty(ParseNode *designator);
  void ContinueAfterRead(ParseNode *read);
  void WritePropertyField(ParseNode *instance, IdentRecord *property, IdentRecord *field, ParseNode *value);
  void WritePropertySetter(ParseNode *instance, IdentRecord *property, IdentRecord *setter, ParseNode *args,
                           ParseNode *value, bool isStatic);
  ParseNode *AdjustPropertyValue(IdentRecord *property, IdentRecord *writer, ParseNode *value);

  StmtEnv &env_;
};

}  // namespace tv
