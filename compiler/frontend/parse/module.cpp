// The front end of one file: the resolver between token reader and scope
// tables, and the module skeleton (PROGRAM or UNIT heading, declaration
// parts, plain routines, a body of assignments).
#include <string>

#include "frontend/parse/decl.h"

namespace tv {

namespace {

constexpr int kErrUndefined = 2;
constexpr int kErrIllegalStatement = 17;
constexpr int kErrIdentifierExpected = 44;

}  // namespace

// ---- resolver ---------------------------------------------------------------------

IdentRecord *SymbolResolver::Declare(InternedName name) { return symbols_.EnterID(name); }

// A null result means the name is unknown; no record is made for it.
IdentRecord *SymbolResolver::Lookup(InternedName name) { return symbols_.LookupIdent(name, false); }

// The first use of an unknown name creates its record, so later uses of the name find that same
// record instead of making another.
IdentRecord *SymbolResolver::LookupOrForward(InternedName name) {
  if (IdentRecord *found = symbols_.LookupIdent(name, false)) return found;
  IdentRecord *id = symbols_.EnterID(name);
  id->Kind = tkNameForward;
  return id;
}

// Searches three places in turn: the standard identifiers, the predefined types, then the two
// string types, which have their own identifiers in std_. Null tells QualifiedPart to report the
// name as undefined.
IdentRecord *SymbolResolver::SystemFallback(InternedName name) {
  std::string_view text = NameText(name);
  for (const StdIdentEntry &e : kStdIdents) {
    if (text != e.name) continue;
    IdentRecord *id = symbols_.NewIdent(e.kind, name, e.kind == tkConstant ? std_.boolean : nullptr);
    id->Value = static_cast<uint32_t>(e.number);
    return id;
  }
  // The predefined types themselves, even where a local declaration
  // hides their names.
  static const struct {
    const char *name;
    TypeRecord *StdTypes::*type;
  } kTypeNames[] = {{"BYTE", &StdTypes::byte},        {"WORD", &StdTypes::word},         {"LONGWORD", &StdTypes::longWord},
                    {"SHORTINT", &StdTypes::shortInt}, {"INTEGER", &StdTypes::integer},   {"LONGINT", &StdTypes::longInt},
                    {"CHAR", &StdTypes::chr},          {"BOOLEAN", &StdTypes::boolean},   {"POINTER", &StdTypes::pointer},
                    {"REAL", &StdTypes::real},         {"SINGLE", &StdTypes::single},     {"DOUBLE", &StdTypes::dbl},
                    {"EXTENDED", &StdTypes::extended}, {"TEXT", &StdTypes::text}};
  for (const auto &entry : kTypeNames)
    if (text == entry.name && std_.*entry.type) return (std_.*entry.type)->TypeIdent;
  if (text == "STRING") return std_.stringIdent;
  if (text == "CSTRING") return std_.cstringIdent;
  return nullptr;
}

// After a unit identifier: "." and a name declared in that unit.
IdentRecord *SymbolResolver::QualifiedPart(Scanner &scanner, IdentRecord *unitIdent) {
  SourceInput &src = scanner.Source();
  src.SkipBlanks();
  // For "Unit.Name" the parse goes on; for "Unit" alone or "Unit..x" the unit identifier itself is
  // the answer.
  if (src.Ch() != '.' || src.Next() == '.') return unitIdent;
  LookupMode saved = scanner.Mode();
  scanner.SetMode(LookupMode::NoLookup);
  scanner.GetToken();  // the "."
  int t = scanner.GetToken();
  // The caller's mode is put back before the token is checked, so it is restored on the error path
  // too.
  scanner.SetMode(saved);
  if (t != tkName && t != tkString && t != tkCString) symbols_.Diag().FatalError(kErrIdentifierExpected);
  InternedName name = t == tkString ? symbols_.Intern("STRING") : t == tkCString ? symbols_.Intern("CSTRING") : scanner.CurrentName();
  // The module's own declarations and the interfaces of used units both
  // live in the module scope; the unit number tells them apart, also when
  // a later declaration of the same name hides the unit's one.
  IdentRecord *found = nullptr;
  ScopeTable *table = symbols_.ModuleScope()->Table;
  auto *chain = static_cast<IdentRecord *>(table->slot[ScopeTable::Bucket(name)]);
  for (IdentRecord *e = chain; e && !found; e = e->NextInBucket)
    if (e->Name == name && e->UnitNo == unitIdent->UnitNo) found = e;
  // Only SYSTEM has names that may lack a record with its unit number; for other units a miss here
  // is an error.
  if (!found && NameText(unitIdent->Name) == "SYSTEM") found = SystemFallback(name);
  if (!found) symbols_.Diag().FatalError(kErrUndefined, scanner.WrittenName());
  return found;
}

IdentRecord *SymbolResolver::KeywordSymbol(int code) {
  switch (code) {
    case tkString: return std_.stringIdent;
    case tkCString: return std_.cstringIdent;
    case tkFile: return std_.fileIdent;
    case tkNil: return std_.nilIdent;
    default: return nullptr;
  }
}

TypeRecord *SymbolResolver::PredefinedType(LiteralType type) {
  switch (type) {
    case LiteralType::Byte: return std_.byte;
    case LiteralType::Word: return std_.word;
    case LiteralType::LongWord: return std_.longWord;
    case LiteralType::Extended: return std_.extended;
    case LiteralType::Char: return std_.chr;
  }
  // Reached only for a value outside the cases above.
  return nullptr;
}

// A literal is typed as an array of Char indexed from 0, so a size of 3 gives an upper bound of 2.
// It carries the identifier of STRING as its type name.
TypeRecord *SymbolResolver::StringLiteralType(uint32_t size) {
  Arena &heap = symbols_.Heap();
  TypeRecord *index = NewRangeTypeDesc(heap, 2, tyInteger, static_cast<int32_t>(size) - 1, 0, nullptr);
  index->TypeIdent = std_.integer->TypeIdent;
  TypeRecord *t = NewArrayTypeDesc(heap, index, std_.chr, nullptr);
  t->Size = static_cast<int32_t>(size);
  t->TypeIdent = std_.stringIdent;
  return t;
}

// ---- front end of one file ----------------------------------------------------------

FrontEnd::FrontEnd(CompileContext &c)
    : ctx(c),
      names(c.compilerHeap),
      symbols(c.compilerHeap, names, c.diag),
      trees(c.nodeHeap, c.diag, std),
      resolver(symbols, std),
      scanner(c, names, &resolver),
      pc(c, scanner, symbols, std, trees, &hooks),
      expr(pc),
      decl(pc, expr) {}

FrontEnd::~FrontEnd() { ctx.diag.SetPositionSource(nullptr); }

void FrontEnd::Open(const std::string &path) {
  symbols.InitSymbolTables();
  InitPredefinedTypes(symbols, std);
  InitStdIdents(symbols, std);
  trees.ResetTreeState(false);
  trees.SetSharing(ctx.fileSettings.SharesSubexpressions());
  scanner.Open(path);
  scanner.SetMode(LookupMode::Lookup);
}

// The end check and the line number both need the open source, so closing comes last.
void FrontEnd::Close() {
  scanner.CheckSourceEnd();
  ctx.lastLine = scanner.CurrentLine();
  scanner.Close();
}

// Lets small statements gather before they are flushed: a count of 1 to 80 nodes waits, 81 or more
// flushes, and so does 0. ParseBody flushes whatever is left at its END.
void FrontEnd::FlushIfDue() {
  int made = trees.CodeNodesSinceFlush();
  if (made == 0 || made > 80) trees.FlushStatements();
}

// target := expression
void FrontEnd::ParseAssignment() {
  ParseNode *target = hooks.ParseDesignator(expr);
  scanner.ExpectToken(tkAssign);
  ParseNode *value = expr.ParseExpression();
  // Both types are read below, so an operand without a type must stop here.
  if (!target->Type || !value->Type) pc.Fatal(19);
  CompareTypes(target->Type, value->Type, ctx.diag);
  int k = target->Type->Kind;
  // Integer operands may differ in size, so the value is brought to the target's width: for a
  // target of size 1 the value is converted to size 1. Other kinds keep the value as parsed.
  if (IsIntegerKind(k) && IsIntegerKind(value->Type->Kind)) value = pc.sizes.ConvertToSize(target->Type->Size, value);
  // The target's type alone picks the operator; kinds not named here use the plain tkAssign.
  int32_t code = IsBooleanKind(k) ? tkBooleanAssign : k == tyVariant ? tkVariantAssign : k == tySet ? tkSetAssign : tkAssign;
  ParseNode *assign = trees.NewParseNodeCount(code, target, value);
  trees.BuildCodeTree(assign);
}

void FrontEnd::ParseStatement() {
  trees.ResetTempCursor();
  int t = scanner.Token();
  if (t == tkBegin) {
    ParseBody();
    return;
  }
  // An empty statement, as in "a := 1; END" after the semicolon. The token is left for the
  // caller's loop.
  if (t == tkSemicolon || t == tkEnd) return;
  if (t != tkVariable) pc.Fatal(kErrIllegalStatement, t == tkName ? scanner.WrittenName() : TokenText(t));
  ParseAssignment();
  FlushIfDue();
}

// Handles the module body, routine bodies and nested BEGIN blocks alike, recursing through
// ParseStatement. blockDepth_ counts the open blocks, which bounds the recursion.
void FrontEnd::ParseBody() {
  if (++blockDepth_ > ExprParser::kMaxNesting) pc.Fatal(24, "Statements nested too deeply");
  decl.CheckForwardPointers();
  scanner.ExpectToken(tkBegin);
  for (;;) {
    ParseStatement();
    // A semicolon separates statements, so anything else ends the list and must then be the END.
    if (scanner.Token() != tkSemicolon) break;
    scanner.GetToken();
  }
  scanner.ExpectToken(tkEnd);
  trees.FlushStatements();
  --blockDepth_;
}

// PROCEDURE or FUNCTION name [(parameters)] [: result]; declarations; body.
void FrontEnd::ParseRoutine(int depth) {
  // depth is the level of the enclosing block: 0 for a routine declared in the module, 1 for one
  // nested in it. The routine's own declarations are parsed at depth + 1.
  if (depth >= ExprParser::kMaxNesting) pc.Fatal(24, "Routines nested too deeply");
  // Must be read before the next GetToken replaces the keyword.
  bool isFunction = scanner.Token() == tkFunction;
  decl.CheckForwardPointers();
  // Declare mode covers just the routine's name, which the token reader enters in the enclosing
  // scope because the routine's own scope is not pushed yet.
  scanner.SetMode(LookupMode::Declare);
  scanner.GetToken();
  scanner.SetMode(LookupMode::Lookup);
  if (scanner.Token() != tkName) pc.Fatal(kErrIdentifierExpected);
  IdentRecord *routine = scanner.Symbol();
  routine->Kind = isFunction ? tkFunctionId : tkProcedureId;
  routine->MixedName = symbols.Intern(scanner.WrittenName());
  routine->ProcFlags |= kProcSlot4;
  routine->Locals.table = symbols.NewScopeTable();
  scanner.GetToken();
  if (scanner.Token() == tkLParen) decl.ParseParameterList(routine);
  symbols.PushScope(routine->Locals.table, routine);
  if (isFunction) {
    scanner.ExpectToken(tkColon);
    IdentRecord *resultIdent = nullptr;
    TypeRecord *result = decl.ParseType(nullptr, resultIdent);
    decl.CheckResultType(result);
    routine->Type = result;
    routine->Aux = resultIdent;
    // Entered after PushScope, so RESULT belongs to this routine and a nested function gets its
    // own.
    IdentRecord *res = symbols.EnterID(symbols.Intern("RESULT"));
    res->Kind = tkVariable;
    res->Type = result;
    res->Aux = resultIdent;
    res->Flags |= kIdentResultVar;
    res->Locals.word = IsRealKind(result->Kind) ? 10 : 4;
    routine->ResultVar = res;
  }
  scanner.ExpectToken(tkSemicolon);
  decl.SetRoutineLevel(depth + 1);
  ParseDeclarations(depth + 1);
  // The frame can be laid out only when the parameters, result and local declarations are known,
  // and the body needs the layout.
  LayoutFrame(routine, ctx.diag);
  // Nested routines were finished inside ParseDeclarations, so none of them can change the current
  // routine during this body.
  trees.SetRoutine(routine);
  ParseBody();
  trees.SetRoutine(nullptr);
  decl.SetRoutineLevel(depth);
  // The scope is popped before the semicolon is consumed, so the token after it is looked up in
  // the enclosing scope.
  symbols.PopScope();
  scanner.ExpectToken(tkSemicolon);
}

// Calls ParseRoutine, which calls back here one level deeper. It stops at the first token that
// starts no section and leaves that token current for the caller.
void FrontEnd::ParseDeclarations(int depth) {
  for (;;) {
    switch (scanner.Token()) {
      case tkConst: decl.ParseConstSection(); break;
      case tkType: decl.ParseTypeSection(); break;
      case tkVar: decl.ParseVarSection(false); break;
      case tkThreadvar: decl.ParseVarSection(true); break;
      case tkProcedure:
      case tkFunction: ParseRoutine(depth); break;
      default: return;
    }
  }
}

// A negative headingToken means the source has no heading: module stays null and the token already
// read remains current. Otherwise the name is read without lookup and entered before the module
// scope is pushed, so it lies outside the module's own declarations.
void FrontEnd::OpenModule(int32_t headingToken) {
  IdentRecord *id = nullptr;
  if (headingToken >= 0) {
    scanner.SetMode(LookupMode::NoLookup);
    scanner.GetToken();
    scanner.SetMode(LookupMode::Lookup);
    if (scanner.Token() != tkName) pc.Fatal(kErrIdentifierExpected);
    id = symbols.EnterID(scanner.CurrentName());
    id->Kind = tkUnitId;
    id->MixedName = symbols.Intern(scanner.WrittenName());
  }
  module = id;
  symbols.SetModuleScope(symbols.PushScope(nullptr, id));
  if (headingToken >= 0) scanner.GetToken();
}

void FrontEnd::ParseProgram() {
  OpenModule(tkProgram);
  if (scanner.Token() == tkLParen) {
    // The parameters are skipped unread; no lookup is done because the names need not be declared.
    // The loop also stops at the end of the text, so a missing parenthesis cannot hang it.
    scanner.SetMode(LookupMode::NoLookup);
    while (scanner.Token() != tkRParen && scanner.Token() != tkEndOfText) scanner.GetToken();
    scanner.SetMode(LookupMode::Lookup);
    scanner.GetToken();
  }
  scanner.ExpectToken(tkSemicolon);
  ParseDeclarations(0);
  ParseBody();
}

// Ends in one of three ways: a BEGIN block, an INITIALIZATION list, or a bare END. Each consumes
// its END and leaves the period to ParseModule.
void FrontEnd::ParseUnit() {
  OpenModule(tkUnit);
  scanner.ExpectToken(tkSemicolon);
  scanner.ExpectToken(tkInterface);
  decl.SetInterfacePart(true);
  ParseDeclarations(0);
  decl.SetInterfacePart(false);
  scanner.ExpectToken(tkImplementation);
  ParseDeclarations(0);
  if (scanner.Token() == tkBegin || scanner.Token() == tkInitialization) {
    if (scanner.Token() == tkInitialization) {
      scanner.GetToken();
      // No BEGIN opens this list, so ParseBody cannot be used; the loop follows the same semicolon
      // rule and flushes at the END in the same way.
      for (;;) {
        ParseStatement();
        if (scanner.Token() != tkSemicolon) break;
        scanner.GetToken();
      }
      scanner.ExpectToken(tkEnd);
      trees.FlushStatements();
    } else {
      ParseBody();
    }
  } else {
    // ParseBody would make this check, but a unit without a body never gets there.
    decl.CheckForwardPointers();
    scanner.ExpectToken(tkEnd);
  }
}

void FrontEnd::ParseModule() {
  scanner.GetToken();
  if (scanner.Token() == tkUnit) ParseUnit();
  else if (scanner.Token() == tkProgram) ParseProgram();
  else {
    OpenModule(-1);
    ParseDeclarations(0);
    ParseBody();
  }
  // The period is checked but not consumed, so nothing after it is read as a token.
  if (scanner.Token() != tkPeriod) pc.Fatal(kErrExpected, TokenText(tkPeriod));
  decl.CheckForwardPointers();
}

// The front end lives on the stack, so its destructor detaches it from the diagnostics when the
// file is done.
void ParseSourceFile(CompileContext &ctx, const std::string &path) {
  FrontEnd fe(ctx);
  fe.Open(path);
  fe.ParseModule();
  fe.Close();
}

}  // namespace tv
