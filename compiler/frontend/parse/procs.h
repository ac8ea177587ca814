// Procedure headings (PROCEDURE, FUNCTION, CLASS PROCEDURE/FUNCTION,
// CONSTRUCTOR, DESTRUCTOR, methods declared in classes and implemented
// later), parameter groups, result types, hidden identifiers (!CLASSINFO,
// SELF, RESULT), repeated headings, directives, OPERATOR and the body of a
// procedure with its nesting level.
#pragma once

#include "frontend/parse/module_state.h"

namespace tv {

class TypedConstParser;
class ExternalsParser;

// What the procedure parser needs from the module parser.
class BlockParser {
 public:
  virtual ~BlockParser() = default;
  virtual void ParseBlock() = 0;
};

class ProcParser {
 public:
  ProcParser(ModuleEnv &env, TypedConstParser &consts) : env_(env), consts_(consts) {}
  void SetBlockParser(BlockParser *block) { block_ = block; }
  void SetExternals(ExternalsParser *externals) { externals_ = externals; }

  // Entered on PROCEDURE, FUNCTION, CLASS, CONSTRUCTOR or DESTRUCTOR.
  IdentRecord *ParseProcHeading();
  // The current token is the group's first identifier, already entered
  // (declaring mode).  Mode 0 variable, 1 VAR, 2 value, 3 CONST, 4 field.
  // `first`: the entered identifier when the token was read without look-up.
  IdentRecord *ParseParamGroup(uint32_t mode, IdentRecord *first = nullptr);
  // "(" groups ")" into the scope on top (the routine's table).
  int ParseParameterList();
  // The groups "[CONST|VAR] a, b: T" separated by ";", into the scope on
  // top, up to the token after the last group; the count of variables
  // declared.  `noName`: the error when a group has no name; `routine`:
  // the names are a routine's parameters (line, interface and published
  // marks), otherwise only their written spelling is kept.
  int ParseParamGroups(int noName, bool routine);
  // SYSTEM.TVarRec (internal error 256 when missing).
  IdentRecord *FindTVarRec();
  // Storage of the module's variables declared so far.
  void LayoutGlobals(IdentRecord *first, bool threadVar);
  // End of a block: a label used by GOTO but never placed is fatal error 45,
  // one never used gives the W5 warning.
  void CheckLevelLabels(LevelState &level);

 private:
  struct Heading {
    int32_t kind = 0;
    IdentRecord *ident = nullptr;
    IdentRecord *previous = nullptr;  // earlier declaration (forward, interface, class)
    IdentRecord *classType = nullptr; // methods
    ScopeTable *table = nullptr;      // this heading's parameter table
    bool explicitParams = false;
    int paramCount = 0;
    bool forward = false;
    bool external = false;
  };

  int32_t HeadingKind();
  void ReadHeadingName(Heading &h);
  void MethodImplementation(Heading &h, IdentRecord *classIdent);
  void PlainHeadingName(Heading &h, InternedName name);
  void ParseResultType(Heading &h);
  void AddHiddenIdents(Heading &h);
  void CompareWithPrevious(Heading &h);
  void ParseDirectives(Heading &h);
  bool ParseDirective(Heading &h, std::string_view word);
  void ParseVirtualNumber(Heading &h);
  void ParseOperator(Heading &h);
  void CheckOperatorParam(const IdentRecord *param);
  bool IsPredefinedType(const TypeRecord *t) const;
  void MakeForward(IdentRecord *routine);
  void ParseBody(Heading &h);
  TypeRecord *ParseParamType(uint32_t mode, IdentRecord *&typeIdent);
  TypeRecord *OpenArrayOf(TypeRecord *element);
  void ParseAbsoluteTarget(IdentRecord *first);
  void FinishName(IdentRecord *id);
  ScopeTable *ScratchTable();

  ModuleEnv &env_;
  TypedConstParser &consts_;
  BlockParser *block_ = nullptr;
  ExternalsParser *externals_ = nullptr;
  ScopeTable *scratch_ = nullptr;
};

}  // namespace tv
