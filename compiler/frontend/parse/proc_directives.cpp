// Directives after a procedure heading (FORWARD, CDECL, APIENTRY, EXTERNAL,
// VIRTUAL/DYNAMIC/MESSAGE, ABSTRACT, OVERRIDE, OPERATOR, ASSEMBLER, ...)
// and the body of a procedure: nesting level, method scope, labels.
#include <string>

#include "frontend/parse/externals.h"
#include "frontend/parse/procs.h"

namespace tv {

namespace {

// Pairs an operator token with its bit in ProcFlags. tkMinus has no row, because its bit depends
// on the number of parameters and ParseOperator picks it itself.
struct OperatorBit {
  int token;
  uint32_t bit;
};
constexpr OperatorBit kOperatorBits[] = {
    {tkPlus, 0x200},         {tkTimes, 0x800},      {tkSlash, 0x1000},    {tkEqual, 0x2000},
    {tkNotEqual, 0x4000},    {tkGreaterEqual, 0x8000}, {tkLessEqual, 0x10000}, {tkGreater, 0x20000},
    {tkLess, 0x40000},       {tkPreChar, 0x100000},
};

}  // namespace

// Each round: the directive word is current; its handler leaves the token
// at the ";" that ends it.
void ProcParser::ParseDirectives(Heading &h) {
  // FORWARD and ASSEMBLER have tokens of their own; the other directive words arrive as plain
  // names, so the token after each ";" is read without look-up.
  Scanner &s = env_.scanner();
  s.SetMode(LookupMode::NoLookup);
  s.ExpectToken(tkSemicolon);
  s.SetMode(LookupMode::Lookup);
  for (;;) {
    std::string_view word;
    if (env_.tok() == tkForward) word = "FORWARD";
    else if (env_.tok() == tkAssembler) word = "ASSEMBLER";
    else if (env_.tok() == tkName) word = NameText(s.CurrentName());
    else return;
    if (!ParseDirective(h, word)) break;
    // The EXTERNAL handler has already read its closing ";", so expecting one here would demand a
    // second.
    if (h.external) return;
    s.SetMode(LookupMode::NoLookup);
    s.ExpectToken(tkSemicolon);
    s.SetMode(LookupMode::Lookup);
  }
  // A word that is no directive: inside a class body it starts the next
  // member; elsewhere it is resolved as the parsers would have read it.
  if (env_.st.inClassDecl || env_.st.importHeading) return;
  // Both outcomes end the compile: a name cannot stand between a heading and its body, so the
  // look-up only decides between "undefined" and a syntax error.
  IdentRecord *found = env_.symbols().LookupIdent(s.CurrentName(), false);
  if (!found) env_.Fatal(kErrUndefined, s.WrittenName());
  env_.Fatal(kErrSyntax, s.WrittenName());
}

// Returns false, with the word still current, when it is no directive. Handlers that read past
// their word themselves return early; the others share the NextRaw at the end. FAR, NEAR and
// EXPORT are accepted without setting a flag.
bool ProcParser::ParseDirective(Heading &h, std::string_view word) {
  IdentRecord *id = h.ident;
  bool method = env_.st.methodHeading;
  if (word == "FORWARD") {
    h.forward = true;
    MakeForward(id);
  } else if (word == "CDECL") {
    id->ProcFlags |= kProcCDecl;
  } else if (word == "APIENTRY") {
    id->ProcFlags |= kProcCDecl | kProcApi;
  } else if (word == "EXTERNAL") {
    h.external = true;
    // An imported routine has no body to come: an interface heading is no
    // forward declaration.
    if (id->Kind == tkNameForward) {
      // The routine's entry in forwardProcs stays, so code that walks that list has to go by Kind
      // and not by presence alone.
      id->Kind = id->SavedKind;
      id->SavedKind = kNoSavedKind;
    }
    env_.NextRaw();
    externals_->ParseExternalSpec(id);
    env_.Expect(tkSemicolon);
    return true;
  } else if (word == "FAR" || word == "NEAR" || word == "EXPORT") {
  } else if (word == "VIRTUAL" || word == "DYNAMIC" || word == "MESSAGE") {
    if (!method || (id->ProcFlags & kProcVirtual)) env_.Fatal(kErrSyntax, std::string(word) + " unexpected here");
    id->ProcFlags |= kProcVirtual;
    ParseVirtualNumber(h);
    return true;
  } else if (word == "ABSTRACT") {
    if (!method || (id->ProcFlags & kProcAbstract)) env_.Fatal(kErrSyntax, "Unexpected ABSTRACT");
    id->ProcFlags |= kProcAbstract;
  } else if (word == "OVERRIDE") {
    if (!method || (id->ProcFlags & kProcOverride)) env_.Fatal(kErrSyntax, "Unexpected OVERRIDE");
    // An override is also virtual, so a VIRTUAL, DYNAMIC or MESSAGE after it is refused as a
    // repeat.
    id->ProcFlags |= kProcOverride | kProcVirtual;
  } else if (word == "OPERATOR") {
    ParseOperator(h);
    return true;
  } else if (word == "ASSEMBLER") {
    if (method || h.forward || h.external) env_.Fatal(kErrSyntax, "Unexpected ASSEMBLER directive");
    id->ProcFlags |= kProcAssembler;
  } else {
    return false;
  }
  env_.NextRaw();
  return true;
}

// VIRTUAL, DYNAMIC or MESSAGE [number]: a number makes a message handler.
void ProcParser::ParseVirtualNumber(Heading &h) {
  IdentRecord *id = h.ident;
  // Read with look-up, so that a named constant arrives as tkConstant. Without a number the method
  // is simply virtual and the token is left for the caller.
  env_.next();
  int t = env_.tok();
  if (t != tkNumber && t != tkConstant) return;
  id->ProcFlags |= kProcMessage;
  ParseNode *value = env_.fe.expr.ParseExpression();
  if (value->Code != tkConstant || !value->Type || !IsIntegerKind(value->Type->Kind)) env_.Fatal(kErrNumericalConst);
  EnsureExtra(env_.heap(), id)->MessageNo = value->Value;
  // Counts the declared parameters only: SELF and RESULT lie in the same table and would spoil the
  // test for exactly one VAR parameter.
  IdentRecord *first = id->Locals.table ? id->Locals.table->FirstDecl() : nullptr;
  int params = 0;
  bool allVar = true;
  for (IdentRecord *v = first; v; v = v->NextDecl) {
    if (v == id->SelfVar || v == id->ResultVar || v->Kind != tkVariable) continue;
    ++params;
    if (v->ProcFlags != pmVar) allVar = false;
  }
  if (id->Kind != tkObjectProcedure || params != 1 || !allVar) env_.Fatal(kErrInvalidHandler, NameText(id->Name));
}

bool ProcParser::IsPredefinedType(const TypeRecord *t) const {
  const StdTypes &s = env_.fe.std;
  const TypeRecord *predefined[] = {s.shortInt, s.integer, s.longInt,  s.byte,   s.word,     s.longWord,
                                    s.chr,      s.pointer, s.string,   s.ansiString, s.cstring, s.real,
                                    s.single,   s.dbl,     s.extended, s.boolean, s.byteBool, s.wordBool,
                                    s.longBool, s.file,    s.text,     s.comp};
  // Compares type records by address, so a type with a record of its own counts as user-defined
  // even if it has the same kind as a predefined one.
  for (const TypeRecord *p : predefined)
    if (p == t) return true;
  return false;
}

void ProcParser::CheckOperatorParam(const IdentRecord *param) {
  if (!param || !param->Type || param->Type->Kind == tyInternal || param->ProcFlags == pmVar)
    env_.Fatal(kErrOperatorParam);
}

void ProcParser::ParseOperator(Heading &h) {
  IdentRecord *id = h.ident;
  // An interface or FORWARD heading has already been through MakeForward, which moved the real
  // kind to SavedKind.
  int32_t kind = id->Kind == tkNameForward ? id->SavedKind : id->Kind;
  if (id->Kind == tkNameForward && !IsFunctionKind(kind)) env_.Fatal(kErrSyntax, "Unexpected OPERAROR");
  if (!IsFunctionKind(kind) || (id->ProcFlags & kOperatorMask)) env_.Fatal(kErrSyntax, "Unexpected OPERATOR");
  auto checkPair = [&]() {
    // Takes the first two entries of the declaration list. CheckOperatorParam ends the compile on
    // a null entry, so both can be dereferenced below.
    IdentRecord *first = id->Locals.table->FirstDecl();
    IdentRecord *second = first ? first->NextDecl : nullptr;
    CheckOperatorParam(first);
    CheckOperatorParam(second);
    if (IsPredefinedType(first->Type) && IsPredefinedType(second->Type))
      env_.Fatal(kErrTypeConflict, "You cannot overload default operators");
  };
  checkPair();
  env_.NextRaw();
  int op = env_.tok();
  if (h.paramCount != 2 && op != tkMinus) env_.Fatal(kErrOperatorArity);
  uint32_t bit = 0;
  if (op == tkMinus) {
    // Minus is the one operator with two forms: two parameters give the binary bit 0x400, one
    // gives kOpUnaryMinus. The table search below leaves either untouched.
    if (h.paramCount == 2) checkPair(), bit = 0x400;
    else if (h.paramCount == 1) bit = kOpUnaryMinus;
    else env_.Fatal(kErrOperatorArity);
  }
  for (const OperatorBit &b : kOperatorBits)
    if (b.token == op) bit = b.bit;
  if (!bit) env_.Fatal(kErrSyntax, "Operator expected");
  if ((bit & kComparisonMask) && !(id->Type && IsBooleanKind(id->Type->Kind))) env_.Fatal(kErrOperatorResult);
  id->ProcFlags |= bit;
  // Registered with the scope that encloses the procedure, once: a
  // method's implementation heading is not registered again.
  bool methodImplementation = h.classType && !env_.st.inClassDecl;
  if (methodImplementation) {
    env_.NextRaw();
    return;
  }
  // The top scope is the routine's own parameter table. It is taken off while the operator is
  // linked, so that LinkToScope meets the enclosing scope, and then put back for the directives
  // and body that follow.
  ScopeRecord *own = env_.symbols().Top();
  env_.symbols().PopScope();
  env_.symbols().LinkToScope(id);
  env_.symbols().PushScope(own->Table, own->Owner);
  env_.NextRaw();
}

// ---- body ---------------------------------------------------------------------------

void ProcParser::CheckLevelLabels(LevelState &level) {
  // A label still marked here was never placed. With a GOTO to it the jump has no target, which is
  // fatal; without one it is merely unused and earns a warning when that warning is enabled.
  for (IdentRecord *label : level.labels) {
    if (!(label->Flags & kLabelDeclaredNotPlaced)) continue;
    std::string_view name = NameText(label->MixedName ? label->MixedName : label->Name);
    if (!name.empty() && name[0] == '!') name.remove_prefix(1);
    if (label->Flags & kIdentGotoLabel) env_.Fatal(kErrLabelNotDefined, name);
    if (env_.fe.ctx.fileSettings.Warn(5)) env_.diag().Warning("'" + std::string(name) + "' is declared but never used.");
  }
  level.labels.clear();
}

void ProcParser::ParseBody(Heading &h) {
  ModuleState &st = env_.st;
  // In these cases no body follows. ParseProcHeading left the parameter scope pushed, so it has to
  // come off here as well as on the path with a body.
  if (h.forward || h.external || st.methodHeading || st.importHeading || st.InInterfacePart()) {
    env_.symbols().PopScope();
    return;
  }
  // Tested before the increment: at level 98 the body gets entry 99, the last of the 100 in
  // levels, and at level 99 it is refused.
  if (st.level >= ModuleState::kMaxLevels)
    env_.Fatal(kErrSyntax, "Procedures nested too deeply (at most 99 levels)");
  LevelState &level = st.levels[static_cast<size_t>(++st.level)];
  level.routine = h.ident;
  level.exitLabel = env_.fe.trees.NewLabel();
  level.labels.clear();
  IdentRecord *cls = h.classType;
  bool method = cls && IsMethodKind(h.ident->Kind);
  ScopeRecord *own = env_.symbols().Top();
  // Slides the class's member scope in beneath the parameter scope. Parameters and locals then
  // hide members of the same name, and members hide names declared further out.
  if (method) {
    env_.symbols().PopScope();
    ScopeRecord *with = env_.symbols().PushScope(cls->Type->Members, cls);
    IdentRecord *self = h.ident->SelfVar;
    // Ties members found through this scope to the SELF parameter of the first declaration.
    with->Instance = self ? env_.fe.expr.PlainVariable(self) : nullptr;
    ++env_.symbols().InstanceScopes();
    env_.symbols().PushScope(own->Table, own->Owner);
  }
  env_.fe.decl.SetRoutineLevel(st.level);
  block_->ParseBlock();
  // Undoes the pushes in reverse order: the parameter scope first, then for a method the member
  // scope and its count in InstanceScopes.
  env_.symbols().PopScope();
  if (method) {
    --env_.symbols().InstanceScopes();
    env_.symbols().PopScope();
  }
  CheckLevelLabels(level);
  level.routine = nullptr;
  --st.level;
  // ParseBlock may have parsed nested routines, each restoring the level it found, so this puts
  // back the level of the enclosing routine.
  env_.fe.decl.SetRoutineLevel(st.level);
}

}  // namespace tv
