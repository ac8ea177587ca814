// Designators: variables with their selectors (field, index, dereference,
// AS), the implicit instance of members (WITH and method bodies), Self of
// the enclosing method, property reads, variable references for VAR
// arguments and the address operator.
//
//   designator = variable { "." member | "[" index {"," index} "]" | "^" | AS class }
#pragma once

#include "frontend/parse/stmt_context.h"
#include "frontend/sema/attached_records.h"

namespace tv {

// True when class `cls` is `ancestor` or descends from it (by name and unit).
bool DescendsFrom(const IdentRecord *cls, const IdentRecord *ancestor);
// The DEFAULT array property of a class or its ancestors (nullptr: none).
IdentRecord *FindDefaultProperty(const IdentRecord *typeIdent);

class DesignatorParser {
 public:
  explicit DesignatorParser(StmtEnv &env) : env_(env) {}

  // At an object or class type name followed by '.': reads the member name
  // and returns the member (searched through the ancestors), or nullptr.
  IdentRecord *ReadTypeMember();

  // The designator at the current Variable token (or the pending base).
  // May return method (98..103) and property (104) designators.
  ParseNode *ParseDesignator();
  // A designator used as a value: methods called, properties read,
  // function-typed variables called.
  ParseNode *ParseValue();
  // Continues `base` with selectors and resolves it like ParseValue.
  ParseNode *ContinueValue(ParseNode *base);
  // allowMethod: a statement such as (x as T).M may end in a method to call.
  ParseNode *ParseVariableReference(bool allowProperty, bool allowMethod = false);
  // The rest of T(expression) after "T(" when the operand is no plain
  // variable: `first` is the designator read already (nullptr: none).
  // The cast designates memory only through a selector after a pointer
  // type T, so one must follow (else error 79; '^' after another T is
  // error 15).  Returns the cast; the caller parses the selectors.
  ParseNode *CastOfExpression(IdentRecord *typeIdent, ParseNode *first);
  ParseNode *ParsePropertyRead(ParseNode *designator, bool prepared, bool asStatic);
  void GetPropertyInstance(ParseNode *designator, IdentRecord *&property, ParseNode *&instance);
  ParseNode *FindWithInstance(IdentRecord *member);
  ParseNode *MakeSelfReference(IdentRecord *member);
  // The call of a property's reader or writer with its prepared arguments;
  // `asStatic`: wrapped as an inherited call.
  ParseNode *CallAccessor(IdentRecord *accessor, ParseNode *instance, ParseNode *args, bool asStatic);
  ParseNode *ParseAddressOf();
  // A routine's address typed with a new procedural type.
  ParseNode *RoutineAddress(IdentRecord *routine, ParseNode *instance);
  // Private and protected members of other units' classes (error 2).
  void CheckVisibility(IdentRecord *member);
  // The class-instance dereference a field selection needs.
  ParseNode *DerefInstance(ParseNode *base);
  // Whether the token can continue a designator.
  static bool IsSelector(int token) {
    return token == tkCaret || token == tkPeriod || token == tkLBracket || token == tkAs;
  }

 private:
  ParseNode *VariableNode(IdentRecord *var, bool target);
  ParseNode *NestInstance(ParseNode *instance);
  ParseNode *NestVariable(ParseNode *node, IdentRecord *var);
  ParseNode *ParameterAccess(ParseNode *node, IdentRecord *var, bool target);
  void MarkUse(IdentRecord *var, bool target);
  ParseNode *Selectors(ParseNode *node, bool target = false);
  ParseNode *SelectMember(ParseNode *base);
  ParseNode *SelectIndex(ParseNode *base, bool target);
  ParseNode *IndexOffset(ParseNode *index, TypeRecord *indexType, int32_t elemSize);
  ParseNode *SelectDeref(ParseNode *base);
  ParseNode *SelectAs(ParseNode *base);
  ParseNode *PropertyDesignator(ParseNode *base, IdentRecord *property);
  ParseNode *DefaultPropertyAccess(ParseNode *base);
  ParseNode *ReadPropertyArgs(PropertyInfo *info);
  ParseNode *CallMethodDesignator(ParseNode *designator);
  InternedName ReadRawName();
  bool InsideMethodOf(const IdentRecord *cls) const;

  StmtEnv &env_;
};

}  // namespace tv
