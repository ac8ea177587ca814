// Declarations: CONST, TYPE, VAR and THREADVAR sections, every type form
// but classes, and the forward pointer list.
#pragma once

#include <memory>
#include <string>

#include "support/context.h"
#include "frontend/parse/expr.h"
#include "frontend/scan/scanner.h"
#include "frontend/sema/scopes.h"
#include "frontend/trees/trees.h"
#include "frontend/sema/types.h"

namespace tv {

// What the declaration sections hand to parsers of other concerns; the
// defaults refuse with a numbered error.
class DeclHooks {
 public:
  virtual ~DeclHooks() = default;
  // CONST name ":" ...: the current token is ":".
  virtual void ParseTypedConst(IdentRecord *ident);
  // VAR name: type "=" ...: the current token is "=".
  virtual void ParseInitialValue(IdentRecord *var);
  // TYPE name = CLASS/OBJECT ...: the current token is CLASS or OBJECT.
  virtual TypeRecord *ParseClassType(IdentRecord *declared, IdentRecord *&typeIdent);
  ParserContext *pc = nullptr;
};

class DeclParser {
 public:
  DeclParser(ParserContext &pc, ExprParser &expr) : pc_(pc), expr_(expr) { SetHooks(&defaultHooks_); }
  void SetHooks(DeclHooks *hooks) {
    hooks_ = hooks ? hooks : &defaultHooks_;
    hooks_->pc = &pc_;
  }

  void ParseConstSection();
  void ParseTypeSection();
  void ParseVarSection(bool threadVar);
  // One type expression; `declared` is the identifier being declared
  // (nil: the type gets a hidden identifier).  `typeIdent` receives the
  // identifier that names the type.
  TypeRecord *ParseType(IdentRecord *declared, IdentRecord *&typeIdent);
  // Identifier list, ':' and a type: variables (mode 0), parameters
  // (1 VAR, 2 value, 3 CONST) and fields (4).  Returns the first one.
  IdentRecord *ParseParamGroup(uint32_t mode);

  // Around the declarations of a TYPE section (whichever parser reads
  // it): pointers to a name found outside it are provisional.
  void BeginTypeSection();
  void EndTypeSection() { typeSection_ = false; }
  void AddForwardPointer(IdentRecord *ident);
  // Completes the pointers of the sections just ended: an undefined
  // forward name is an error, a provisional target is rebound.
  void CheckForwardPointers();
  void CheckResultType(const TypeRecord *type);

  // Inside a unit's interface part every declared identifier is flagged.
  void SetInterfacePart(bool on) { interfacePart_ = on; }
  // Nesting level of routines (0 at module level).
  void SetRoutineLevel(int level) { routineLevel_ = level; }
  uint32_t GlobalDataSize() const { return globalData_; }
  uint32_t ThreadDataSize() const { return threadData_; }

 private:
  struct ForwardNode {
    IdentRecord *ident;
    ForwardNode *next;
  };
  // ^T of a TYPE section where T was found outside the section: a T that
  // the same section declares later is the one meant.
  struct ProvisionalPointer {
    TypeRecord *pointer;
    InternedName name;
    ScopeTable *section;
    ProvisionalPointer *next;
  };
  struct RecordState {
    TypeRecord *type;
    bool managed;
  };

  IdentRecord *DeclareFirst();
  bool NextIsDeclaration();
  void FinishDeclared(IdentRecord *id);
  void StoreConstant(IdentRecord *id, ParseNode *value);
  IdentRecord *TypeOwner(IdentRecord *declared);
  TypeRecord *Finish(TypeRecord *t, IdentRecord *owner, IdentRecord *&typeIdent);

  TypeRecord *ParseTypeIdentRef(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParseSubrangeType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *IntegerSubrange(int32_t low, int32_t high, IdentRecord *owner);
  TypeRecord *EnumSubrange(const TypeRecord *base, int32_t low, int32_t high, IdentRecord *owner);
  TypeRecord *ParseEnumType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParseArrayType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParseArrayIndex(IdentRecord *owner);
  TypeRecord *ParseArrayWithoutIndex(IdentRecord *owner);
  TypeRecord *ParseArrayElement(IdentRecord *&elemIdent, bool &forwardElem);
  TypeRecord *ParseStringType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParseRecordType(IdentRecord *declared, IdentRecord *&typeIdent);
  int32_t ParseFieldGroups(RecordState &rs, int32_t offset, bool insideVariant);
  int32_t ParseVariantPart(RecordState &rs, int32_t start);
  TypeRecord *ParseSetType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParseFileType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParsePointerType(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *ParseProcType(IdentRecord *declared, IdentRecord *&typeIdent);
  void ParseCallingConvention(IdentRecord *routine);
 public:
  // "(" parameter groups ")" into the routine's own table.
  void ParseParameterList(IdentRecord *routine);

 private:
  TypeRecord *ParseParamType(uint32_t mode, IdentRecord *&typeIdent);
  TypeRecord *OpenArrayOf(TypeRecord *element);
  void ParseAbsolute(IdentRecord *first);
  void LayoutGlobals(IdentRecord *first, bool threadVar);

  ParserContext &pc_;
  ExprParser &expr_;
  DeclHooks defaultHooks_;
  DeclHooks *hooks_ = nullptr;
  ForwardNode *forwardPointers_ = nullptr;
  ProvisionalPointer *provisionalPointers_ = nullptr;
  bool typeSection_ = false;             // inside a TYPE section
  ScopeRecord *sectionScope_ = nullptr;  // scope of the section being parsed
  bool inArrayIndex_ = false;            // a subrange read as an array index
  int typeDepth_ = 0;                    // nesting of type expressions
  bool interfacePart_ = false;
  int routineLevel_ = 0;
  uint32_t globalData_ = 0;
  uint32_t threadData_ = 0;
};

// The value of a number's text: "$" and hexadecimal digits (wrapping at
// 32 bits; another character is fatal error 12 "Illegal character in hex
// number"), or decimal digits (a text that converts to 0 without being all
// zeros is fatal error 1).
uint32_t NumberValue(std::string_view text, Diagnostics &diag);

}  // namespace tv
