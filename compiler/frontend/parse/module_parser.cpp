// Module heading, declaration loop, sections and USES.  Bodies and their
// hand-over to code generation: module_bodies.cpp.
#include "frontend/parse/module_parser.h"

#include <string>
#include <vector>

#include "support/hostpath.h"
#include "frontend/sema/layout.h"
#include "frontend/trees/stmt_trees.h"

namespace tv {

// The parsers refer to one another: externals_ is built on procs_, while procs_ needs externals_
// and this object to parse nested blocks. Those two links are therefore set after construction.
ModuleParser::ModuleParser(FrontEnd &fe, CodeGenHandover &codegen, UnitLoader &units, BodyParser &bodies)
    : env_(fe, codegen, units, bodies), consts_(env_), procs_(env_, consts_), classes_(env_, procs_), externals_(env_, procs_) {
  procs_.SetBlockParser(this);
  procs_.SetExternals(&externals_);
}

// ---- heading ------------------------------------------------------------------------

std::string ModuleParser::SourceBaseName() const {
  // Takes the file name without directory, in upper case and cut at the last dot:
  // "src/my.unit.pas" gives "MY.UNIT", subject to the length limit.
  std::string name = hostpath::ToUpper(hostpath::NameExtOf(env_.fe.ctx.currentFile));
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > ModuleState::kMaxModuleName) name.resize(ModuleState::kMaxModuleName);
  return name;
}

// Sets up level 0 for a module with or without a heading. The module identifier is entered before
// its scope is pushed, so it lies outside its own table, and its exit label is shared by the
// module state and level 0.
void ModuleParser::OpenModule(const std::string &name, const std::string &mixed) {
  ModuleState &st = env_.st;
  SymbolTable &symbols = env_.symbols();
  st.name = name;
  st.mixedName = mixed;
  IdentRecord *id = symbols.EnterID(env_.Intern(name));
  id->Kind = tkUnitId;
  id->MixedName = env_.Intern(mixed);
  id->Locals.table = symbols.NewScopeTable();
  st.moduleIdent = id;
  env_.fe.module = id;
  symbols.SetModuleScope(symbols.PushScope(id->Locals.table, id));
  st.moduleExitLabel = env_.fe.trees.NewLabel();
  st.levels[0].routine = id;
  st.levels[0].exitLabel = st.moduleExitLabel;
  // Other modules use SYSTEM without naming it, ahead of the units in their USES clause; SYSTEM
  // itself must not use itself.
  if (name != "SYSTEM") {
    env_.units().CheckUnitFile(env_.diag(), "SYSTEM");
    env_.units().AddUsedUnit(env_.diag(), "SYSTEM");
    st.usedUnits.push_back("SYSTEM");
  }
}

// Starts at the "(" and accepts one or two names: a third name arrives with count equal to 2 and
// is rejected. An empty list fails too, since a name must follow the parenthesis.
void ModuleParser::ParseProgramParams() {
  for (int count = 0;; ++count) {
    env_.NextRaw();
    if (env_.tok() != tkName || count == 2) env_.Fatal(kErrSyntax);
    env_.NextRaw();
    if (env_.tok() == tkRParen) break;
    if (env_.tok() != tkComma) env_.Fatal(kErrSyntax);
  }
  env_.NextRaw();
}

void ModuleParser::ParseModuleHeading() {
  ModuleState &st = env_.st;
  // The declaration loop also comes here for a heading keyword. By then OpenModule has run, so a
  // second or late heading fails on this line.
  if (st.moduleIdent) env_.Fatal(kErrSyntax);
  st.kind = env_.tok() == tkUnit ? ModuleKind::Unit : env_.tok() == tkLibrary ? ModuleKind::Library : ModuleKind::Program;
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  std::string name(NameText(env_.scanner().CurrentName()));
  std::string mixed(env_.scanner().WrittenName());
  if (name.size() > ModuleState::kMaxModuleName) name.resize(ModuleState::kMaxModuleName);
  // A unit must be named after its file, but a long name may match on its first 8 characters:
  // LONGUNITNAME in LONGUNIT.PAS becomes LONGUNIT. A name of 8 characters or fewer must match
  // exactly, so SHORTER in SHORT.PAS is an error.
  if (st.IsUnit()) {
    std::string base = SourceBaseName();
    if (name != base) {
      if (name.substr(0, 8) != base) env_.Fatal(kErrUnitName, mixed);
      name = base;
      if (mixed.size() > 8) mixed.resize(8);
    }
    // Done with the final name, after any shortening to the file's name.
    env_.units().DropUnit(name);
    st.unitMode = true;
  }
  OpenModule(name, mixed);
  env_.NextRaw();
  if (env_.tok() == tkLParen) {
    if (st.kind != ModuleKind::Program) env_.Fatal(kErrSyntax, "Unexpected (");
    ParseProgramParams();
  }
  env_.Expect(tkSemicolon);
}

// For callers that need no step between text and forward checks; ModuleCompilation::Run calls the
// two halves itself and closes the source in between.
void ModuleParser::ParseModule() {
  ParseModuleText();
  CheckForwards();
}

// The module up to its final '.'; the forward checks follow once the
// source is closed and its conditionals and includes are checked.
void ModuleParser::ParseModuleText() {
  // Without a heading keyword the module takes its name from the file, and the token just read is
  // left for ParseBlock.
  env_.next();
  int t = env_.tok();
  if (t == tkProgram || t == tkUnit || t == tkLibrary) ParseModuleHeading();
  else OpenModule(SourceBaseName(), SourceBaseName());
  ParseBlock();
  env_.fe.decl.CheckForwardPointers();
  if (env_.tok() != tkPeriod) env_.diag().CompileError(kErrExpected, TokenText(tkPeriod));
}

void ModuleParser::CheckForwards() {
  CheckForwardProcs();
  classes_.CheckForwardClasses();
}

// A procedure's kind stays tkNameForward until its definition is met, so any left in the list were
// never defined. The message prefers the spelling as written.
void ModuleParser::CheckForwardProcs() {
  for (IdentRecord *p : env_.st.forwardProcs)
    if (p->Kind == tkNameForward) env_.Fatal(kErrUndefinedForward, NameText(p->MixedName ? p->MixedName : p->Name));
}

// ---- declaration loop -----------------------------------------------------------------

void ModuleParser::ParseBlock() {
  while (ParseDeclarationRound()) {
  }
}

// One section; false when the block is finished.
bool ModuleParser::ParseDeclarationRound() {
  ModuleState &st = env_.st;
  int t = env_.tok();
  // Until INTERFACE has been seen, a unit accepts no other section.
  if (st.IsUnit() && !st.interfaceSeen && t != tkInterface) env_.Fatal(kErrSyntax, "INTERFACE expected");
  switch (t) {
    case tkConst: ParseConstSection(); return true;
    case tkType: ParseTypeSection(); return true;
    case tkVar: ParseVarSection(false); return true;
    case tkThreadvar: ParseVarSection(true); return true;
    case tkLabel: externals_.ParseLabelSection(); return true;
    case tkUses: ParseUsesClause(); return true;
    case tkExports: externals_.ParseExportsClause(); return true;
    case tkImports: externals_.ParseImportsSection(); return true;
    case tkProgram:
    case tkUnit:
    case tkLibrary: ParseModuleHeading(); return true;
    case tkProcedure:
    case tkFunction:
    case tkClass:
    case tkConstructor:
    case tkDestructor: ParseRoutine(); return true;
    case tkInterface: ParseInterfaceKeyword(); return true;
    case tkImplementation: ParseImplementationKeyword(); return true;
    case tkAssembler: ParseModuleAssembler(); return true;
    // A body closes its block, so the cases from here on end the loop.
    case tkBegin: ParseBeginBody(); return false;
    case tkAsm: ParseAsmBody(); return false;
    case tkInitialization: ParseInitialization(); return false;
    // The result is not needed: whether or not the END closed the module, the block is over.
    case tkEnd: EndAtModuleLevel(); return false;
    // An unknown token is left current, so the caller reports it against what it expected.
    default: return false;
  }
}

// The enclosing routine's storage is laid out first, so that a nested
// routine's body finds the offsets of the variables declared so far.
void ModuleParser::ParseRoutine() {
  ModuleState &st = env_.st;
  // Level 0 has no frame; its variables are placed by LayoutGlobals in ParseVarSection.
  if (st.level > 0 && !st.InInterfacePart()) LayoutFrame(st.levels[static_cast<size_t>(st.level)].routine, env_.diag());
  procs_.ParseProcHeading();
}

// INTERFACE may come once and only before IMPLEMENTATION. The flags are set before the next token
// is read, and ParseImplementationKeyword ends the interface part in the same way.
void ModuleParser::ParseInterfaceKeyword() {
  ModuleState &st = env_.st;
  if (!st.IsUnit()) env_.Fatal(kErrIllegalKeyword, "INTERFACE");
  if (st.interfaceSeen || st.implementationSeen) env_.Fatal(kErrSyntax);
  st.interfaceSeen = true;
  env_.fe.decl.SetInterfacePart(true);
  env_.next();
}

void ModuleParser::ParseImplementationKeyword() {
  ModuleState &st = env_.st;
  if (!st.IsUnit()) env_.Fatal(kErrIllegalKeyword, "IMPLEMENTATION");
  if (!st.interfaceSeen) env_.Fatal(kErrSyntax, "INTERFACE expected");
  if (st.implementationSeen) env_.Fatal(kErrSyntax);
  st.implementationSeen = true;
  env_.fe.decl.SetInterfacePart(false);
  env_.next();
}

void ModuleParser::ParseModuleAssembler() {
  if (env_.st.level != 0) env_.Fatal(kErrSyntax, "Illegal or misplaces ASSEMBLER statement");
  // The block is taken as raw text straight from the source, past the token reader, so normal
  // reading resumes only with the next() below. Null means the text ended inside the block.
  const AsmRawBlock *block = CollectAsmText(env_.scanner().Source(), env_.heap());
  if (!block) env_.Fatal(kErrUnexpectedEnd);
  env_.next();
  env_.codegen.AsmBlock(*block);
  env_.Expect(tkSemicolon);
}

// ---- names of sections ---------------------------------------------------------------------

void ModuleParser::FinishName(IdentRecord *id) {
  // Spelling and line come from the scanner's current token, so this must run before another token
  // is read.
  id->MixedName = env_.Intern(env_.scanner().WrittenName());
  id->Line = static_cast<uint16_t>(env_.scanner().ErrorLine());
  if (env_.st.InInterfacePart()) id->Flags |= kIdentInterface;
  if (env_.fe.ctx.fileSettings.switches['M']) id->Flags |= kIdentPublished;
}

// The section keyword is still current on entry. Declare mode makes the reader enter the next name
// as a new identifier rather than look it up.
IdentRecord *ModuleParser::DeclareFirst() {
  env_.NextIn(LookupMode::Declare);
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  FinishName(env_.sym());
  return env_.sym();
}

// Steps from one declaration to the next within a section. If a keyword follows the semicolon, it
// returns false with that keyword current, and ParseDeclarationRound starts the next section from
// it.
bool ModuleParser::NextIsDeclaration() {
  if (env_.tok() != tkSemicolon) {
    env_.diag().CompileError(kErrExpected, TokenText(tkSemicolon));
    return false;
  }
  env_.NextIn(LookupMode::Declare);
  if (env_.tok() != tkName) return false;
  FinishName(env_.sym());
  return true;
}

// ---- CONST, TYPE, VAR ----------------------------------------------------------------------

void ModuleParser::StoreConstant(IdentRecord *id, ParseNode *value) {
  switch (value->Code) {
    case tkStringText: SetConstText(id, value->Text); break;
    case tkConstant: id->Value = static_cast<uint32_t>(value->Value); break;
    case tkFloatNumber: SetConstFloat(id, value->Real); break;
    case tkSetConstant: {
      if (!value->Set || value->Set->HasVariable()) env_.Fatal(kErrConstantExpected);
      auto *set = env_.heap().New<SetValue>();
      // The elements are copied out of the expression's node, since ResetTrees may release the
      // tree memory after a body. The extra slot keeps the request above zero bytes for an empty
      // set.
      auto *elements = static_cast<int32_t *>(env_.heap().Allocate((value->Set->Count + 1) * sizeof(int32_t), 4));
      for (uint32_t i = 0; i < value->Set->Count; ++i) elements[i] = value->Set->Values[i];
      set->Count = value->Set->Count;
      set->Elements = elements;
      SetConstSet(id, set);
      id->Kind = tkSetConstant;
      id->Type = value->Type;
      id->Aux = value->Type ? value->Type->TypeIdent : nullptr;
      return;
    }
    default: env_.Fatal(kErrConstantExpected);
  }
  id->Kind = tkConstant;
  id->Type = value->Type;
  id->Aux = value->Type ? value->Type->TypeIdent : nullptr;
}

void ModuleParser::ParseConstSection() {
  env_.fe.decl.CheckForwardPointers();
  IdentRecord *id = DeclareFirst();
  do {
    env_.next();
    // "name: type" declares a typed constant; otherwise "=" and a constant expression must follow.
    if (env_.tok() == tkColon) {
      consts_.ParseTypedConst(id);
    } else {
      env_.Expect(tkEqual);
      StoreConstant(id, env_.fe.expr.ParseExpression());
    }
  } while (NextIsDeclaration() && (id = env_.sym()) != nullptr);
}

void ModuleParser::ParseTypeSection() {
  env_.fe.decl.CheckForwardPointers();
  IdentRecord *id = DeclareFirst();
  // One Begin/End pair spans the whole section, however many types it declares.
  env_.fe.decl.BeginTypeSection();
  do {
    env_.next();
    env_.Expect(tkEqual);
    IdentRecord *typeIdent = nullptr;
    TypeRecord *t;
    if (env_.tok() == tkClass || env_.tok() == tkObject) {
      t = classes_.ParseClassType(id, typeIdent);
      if (t->Kind == tyClass) id->Flags |= kIdentPublished;
    } else {
      t = env_.fe.decl.ParseType(id, typeIdent);
      // Fills in only what ParseType has not already set on the identifier. Aux names the type's
      // identifier, as for "A = B", but never the declared name itself.
      if (!id->Type) id->Type = t;
      if (!id->Aux && typeIdent != id) id->Aux = typeIdent;
      id->Kind = tkTypDesc;
    }
  } while (NextIsDeclaration() && (id = env_.sym()) != nullptr);
  env_.fe.decl.EndTypeSection();
}

void ModuleParser::ParseVarSection(bool threadVar) {
  env_.fe.decl.CheckForwardPointers();
  if (threadVar && env_.st.level > 0) env_.Fatal(kErrLocalThreadVar);
  DeclareFirst();
  for (;;) {
    // The first name is already declared and current here; the group is everything up to its type,
    // and the records are linked through NextDecl.
    IdentRecord *first = procs_.ParseParamGroup(pmPlain);
    // The flag is set before the layout below; for a plain VAR section the loop does not run.
    for (IdentRecord *v = first; v && threadVar; v = v->NextDecl)
      if (v->Kind == tkVariable) v->Flags |= kIdentThreadVar;
    // Only module variables are placed here; locals get their offsets from LayoutFrame.
    if (env_.st.level == 0) procs_.LayoutGlobals(first, threadVar);
    if (env_.tok() == tkEnd) return;
    if (env_.tok() != tkSemicolon) {
      env_.diag().CompileError(kErrExpected, TokenText(tkSemicolon));
      return;
    }
    while (env_.tok() == tkSemicolon) env_.NextIn(LookupMode::Declare);
    // Repeated semicolons have been skipped in Declare mode, so a name here is already entered,
    // and anything else starts the next section.
    if (env_.tok() != tkName) return;
    FinishName(env_.sym());
  }
}

// ---- USES ------------------------------------------------------------------------------------

void ModuleParser::ParseUsesClause() {
  // Works in two passes: the whole list is read and each unit file checked, then the units are
  // added in the order written. An error in the list therefore stops before any listed unit is
  // added.
  std::vector<std::string> names;
  for (;;) {
    env_.NextRaw();
    if (env_.tok() != tkName) {
      bool literal = env_.tok() == tkNumber || env_.tok() == tkStringText || env_.tok() == tkFloatNumber;
      env_.Fatal(kErrIllegalUnitName, literal ? NameText(env_.scanner().CurrentName()) : std::string_view(TokenText(env_.tok())));
    }
    // Tested before the name is stored, so the list can reach the limit but not pass it.
    if (names.size() >= ModuleState::kMaxUses) env_.Fatal(kErrSyntax, "Too many units in USES clause (at most 99)");
    std::string name(NameText(env_.scanner().CurrentName()));
    if (name.size() > ModuleState::kMaxModuleName) name.resize(ModuleState::kMaxModuleName);
    env_.units().CheckUnitFile(env_.diag(), name);
    names.push_back(name);
    env_.NextRaw();
    if (env_.tok() != tkComma) break;
  }
  for (const std::string &name : names) {
    env_.units().AddUsedUnit(env_.diag(), name);
    env_.st.usedUnits.push_back(name);
  }
  // The token after the semicolon is read only now, when the used units have been added.
  if (env_.tok() != tkEnd) env_.Expect(tkSemicolon);
}

// ---- the file -----------------------------------------------------------------------------------

ModuleCompilation::ModuleCompilation(CompileContext &ctx, CodeGenHandover &codegen, UnitLoader &units, BodyParser *bodies)
    : ctx_(ctx) {
  // With no body parser given, the object makes and owns one; a parser passed in is only borrowed
  // and must outlive this object.
  if (!bodies) {
    statements_ = std::make_unique<StatementBodyParser>();
    bodies = statements_.get();
  }
  // The front end comes first because the module parser keeps using it.
  fe_ = std::make_unique<FrontEnd>(ctx);
  parser_ = std::make_unique<ModuleParser>(*fe_, codegen, units, *bodies);
}

ModuleCompilation::~ModuleCompilation() = default;

// Closing the source between the two halves lets its end checks report before undefined forwards
// do.
void ModuleCompilation::Run(const std::string &path) {
  fe_->Open(path);
  parser_->ParseModuleText();
  fe_->Close();
  parser_->CheckForwards();
}

// Only the address is stored, so the loader must live as long as the parser uses it.
void ModuleCompilation::SetUnitLoader(UnitLoader &units) { parser_->Env().unitLoader = &units; }

// Depends on the kind set by the heading, so it should be asked after Run.
int ModuleCompilation::Outcome() const {
  switch (parser_->State().kind) {
    case ModuleKind::Unit: return 1;
    case ModuleKind::Library: return 2;
    case ModuleKind::Program: return 3;
  }
  return 3;
}

}  // namespace tv
