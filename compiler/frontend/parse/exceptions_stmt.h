// Exception statements: TRY with EXCEPT or FINALLY, the handlers ON and
// ELSE, RAISE, INHERITED, the implicit frame of constructor bodies, and
// the way EXIT, BREAK and CONTINUE leave open TRY levels (stmt_trees.h).
//
//   try-statement = TRY statements (EXCEPT handlers | FINALLY statements) END
//   handler       = ON [name ":"] class {"," class} DO statement | ELSE statement
#pragma once

#include "frontend/parse/stmt_context.h"

namespace tv {

class ExceptionParser {
 public:
  explicit ExceptionParser(StmtEnv &env) : env_(env) {}

  void ParseTry();
  void ParseOn();
  void ParseHandlerElse();
  void ParseHandlerStatement();
  void ParseRaise();
  // Statement form appends the call and returns nil; expression form
  // returns it.
  ParseNode *ParseInherited(bool inExpression);
  void BeginConstructorFrame();
  void EndConstructorFrame(IdentRecord *selfVar);
  // The implicit frame of a routine that owns AnsiStrings or Variants: an
  // exception leaving the body releases them on its way out.
  static bool OwnsManagedLocals(const IdentRecord *routine);
  static bool OwnsManagedResult(const IdentRecord *routine);
  void BeginManagedFrame();
  void EndManagedFrame();
  // The same frame for a routine whose body gave it managed locals (the
  // slot of a kept PChar cast, a Variant temporary) after its frame was
  // chosen: put around the body once it is parsed.  The frame ends at
  // `leave`, where the body's EXITs are sent; answers the TRY statement
  // that goes before the body's first.
  ParseNode *EndLateManagedFrame(uint32_t leave);
  // Leaves the TRY levels from the current depth down to `lowest`
  // (unregisters frames, runs FINALLY parts, ends handler parts).
  void LeaveTryLevels(int lowest);
  // True when `cls` descends from the class SYSEXCEPTION.
  static bool IsExceptionClass(const IdentRecord *cls);
  // Behind the constructor call of NEW(p, Init) or p := NEW(T, Init): a
  // constructor that failed returned nil, so the block goes and p is nil.
  void ReleaseWhenConstructorFailed(ParseNode *pointer, IdentRecord *pointerType);

 private:
  TryLevel &PushTryLevel(uint32_t handler, uint32_t end);
  IdentRecord *NewTryFrameVar();
  ParseNode *OpenImplicitHandler(ParseNode *frameVar, TryRecord *record);
  void CloseManagedHandler(ParseNode *handler, ParseNode *tryNode, TryRecord *record);
  ParseNode *AppendWithInfo(ParseNode *node, const void *info);
  ParseNode *ParseRaiseAddress();
  void FailWhenParentFailed(IdentRecord *current);
  void ParseProtectedPart();
  void EnterHandlerPart(TryLevel &level, int32_t kind);
  void ParseHandlerStatements();
  IdentRecord *NewOnRecord(uint32_t &handler, uint32_t &next);
  ParseNode *OnClassList(IdentRecord *first);
  IdentRecord *ExceptionTypeAfterColon();
  ParseNode *InheritedCall(IdentRecord *method);
  ParseNode *MessageCall(IdentRecord *method, IdentRecord *current);
  ParseNode *DefaultHandler(IdentRecord *current, bool bare, bool inExpression);
  IdentRecord *FindTObject();
  IdentRecord *FindMessageMethod(IdentRecord *cls, IdentRecord *current);

  StmtEnv &env_;
};

}  // namespace tv
