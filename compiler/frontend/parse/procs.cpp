// Procedure headings: name, parameters, result, hidden identifiers and the
// check of a repeated heading.  Directives and bodies: proc_directives.cpp.
#include "frontend/parse/procs.h"

#include <cstring>
#include <string>

#include "frontend/sema/layout.h"
#include "frontend/parse/typedconsts.h"

namespace tv {

namespace {

// Only chooses the error for a clash with a pending name: header mismatch if that name is one of
// these routine kinds, duplicate otherwise.
bool IsProcedureKind(int32_t k) {
  return k == tkProcedureId || k == tkFunctionId || k == tkObjectProcedure || k == tkObjectFunction ||
         k == tkClassProcedure || k == tkClassFunction;
}

bool IsHiddenParam(const IdentRecord *routine, const IdentRecord *v) {
  // SELF and RESULT are known by their pointers in the routine record; other hidden names, such as
  // !CLASSINFO, by the leading "!".
  if (v == routine->SelfVar || v == routine->ResultVar) return true;
  std::string_view n = NameText(v->Name);
  return !n.empty() && n[0] == '!';
}

}  // namespace

// Takes spelling and line from the scanner, so call it while the identifier is still the current
// token.
void ProcParser::FinishName(IdentRecord *id) {
  id->MixedName = env_.Intern(env_.scanner().WrittenName());
  id->Line = static_cast<uint16_t>(env_.scanner().ErrorLine());
  if (env_.st.InInterfacePart()) id->Flags |= kIdentInterface;
  if (env_.fe.ctx.fileSettings.switches['M']) id->Flags |= kIdentPublished;
}

// Outside a class body a method heading first gets the plain kind, and MethodImplementation
// changes it once the class name is known. For CLASS the token moves on to PROCEDURE or FUNCTION.
int32_t ProcParser::HeadingKind() {
  bool inClass = env_.st.inClassDecl;
  switch (env_.tok()) {
    case tkProcedure: return inClass ? tkObjectProcedure : tkProcedureId;
    case tkFunction: return inClass ? tkObjectFunction : tkFunctionId;
    case tkConstructor: return tkConstructorId;
    case tkDestructor: return tkDestructorId;
    case tkClass:
      env_.next();
      if (env_.tok() == tkProcedure) return tkClassProcedure;
      if (env_.tok() == tkFunction) return tkClassFunction;
      env_.Fatal(kErrProcOrFunc);
    default: env_.Fatal(kErrProcOrFunc);
  }
}

// TFoo.Bar: the member must be declared in TFoo itself.
void ProcParser::MethodImplementation(Heading &h, IdentRecord *classIdent) {
  if (h.kind == tkProcedureId) h.kind = tkObjectProcedure;
  if (h.kind == tkFunctionId) h.kind = tkObjectFunction;
  env_.symbols().PushScope(classIdent->Type->Members, classIdent);
  env_.NextRaw();
  if (env_.tok() != tkPeriod) env_.Fatal(kErrExpected, TokenText(tkPeriod));
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  IdentRecord *member = env_.symbols().FindIn(classIdent->Type->Members, env_.scanner().CurrentName());
  env_.symbols().PopScope();
  if (!member || !IsRoutineKind(member->Kind))
    env_.Fatal(kErrUndefinedMethod, env_.scanner().WrittenName());
  // An abstract method has no body, and kProcImplemented marks one whose implementation heading
  // was already met, so either makes this heading a duplicate.
  if (member->ProcFlags & (kProcAbstract | kProcImplemented)) env_.Fatal(kErrDuplicate, env_.scanner().WrittenName());
  member->ProcFlags |= kProcImplemented;
  if (member->Kind != h.kind) env_.Fatal(kErrHeaderMismatch, env_.scanner().WrittenName());
  h.ident = member;
  // Naming the member as the previous declaration makes the later steps compare this heading with
  // the one in the class, and gives the body that one's parameter table.
  h.previous = member;
  h.classType = classIdent;
}

void ProcParser::PlainHeadingName(Heading &h, InternedName name) {
  IdentRecord *visible = env_.symbols().LookupIdent(name, false);
  if (visible && visible == env_.st.moduleIdent) env_.Fatal(kErrDuplicate, env_.scanner().WrittenName());
  bool classKind = h.kind == tkConstructorId || h.kind == tkDestructorId || h.kind == tkClassProcedure ||
                   h.kind == tkClassFunction;
  if (classKind && !env_.st.inClassDecl) env_.Fatal(kErrTypeConflict);
  // Searches the current scope only, so a routine may reuse a name from an outer scope. A forward
  // entry here is completed in place instead of being entered anew.
  IdentRecord *existing = env_.symbols().FindIn(env_.symbols().Top()->Table, name);
  IdentRecord *id;
  if (existing && existing->Kind == tkNameForward && existing->SavedKind != kNoSavedKind) {
    id = existing;
  } else {
    id = env_.symbols().EnterID(name);
    FinishName(id);
  }
  if (id->SavedKind != kNoSavedKind) {
    if (id->SavedKind != h.kind) {
      env_.Fatal(IsProcedureKind(id->SavedKind) ? kErrHeaderMismatch : kErrDuplicate, env_.scanner().WrittenName());
    }
    // Clearing SavedKind marks the forward declaration as resolved; ParseProcHeading then
    // overwrites the tkNameForward in Kind.
    id->SavedKind = kNoSavedKind;
    h.previous = id;
  }
  h.ident = id;
  if (env_.st.inClassDecl) h.classType = env_.st.currentClass;
}

void ProcParser::ReadHeadingName(Heading &h) {
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  InternedName name = env_.scanner().CurrentName();
  IdentRecord *found = env_.symbols().LookupIdent(name, false);
  // A class name starts a method implementation only where bodies are allowed: in a program or
  // library, or after IMPLEMENTATION in a unit. Elsewhere it is handled as an ordinary routine
  // name.
  bool implementsMethod = found && found->Kind == tkTypDesc && IsClassType(found->Type) && !env_.st.inClassDecl &&
                          (!env_.st.IsUnit() || env_.st.implementationSeen);
  if (implementsMethod) MethodImplementation(h, found);
  else PlainHeadingName(h, name);
}

// Parses one routine from its keyword to the end of its body. The parameter scope pushed here
// stays open through the directives and is popped by ParseBody. Hidden identifiers are added after
// the parameters, so the declared ones come first in the table, which the comparison and the
// operator checks rely on.
IdentRecord *ProcParser::ParseProcHeading() {
  Heading h;
  h.kind = HeadingKind();
  if (!env_.st.inClassDecl) env_.fe.decl.CheckForwardPointers();
  ReadHeadingName(h);
  IdentRecord *id = h.ident;
  id->Kind = h.kind;
  id->ProcFlags |= kProcSlot4;
  if (h.classType) {
    RoutineExtra *extra = EnsureExtra(env_.heap(), id);
    extra->ClassType = h.classType;
    id->Level = 2;
  }
  // A first declaration keeps its table in the identifier. A repeated one fills the scratch table,
  // so the original parameters survive for the comparison.
  h.table = h.previous ? ScratchTable() : env_.symbols().NewScopeTable();
  if (!h.previous) id->Locals.table = h.table;
  env_.symbols().PushScope(h.table, id);
  env_.next();
  if (env_.tok() == tkLParen) {
    h.explicitParams = true;
    h.paramCount = ParseParameterList();
  }
  if (IsFunctionKind(h.kind)) ParseResultType(h);
  if (h.kind == tkConstructorId && h.classType) {
    id->Type = h.classType->Type;
    id->Aux = h.classType;
  }
  AddHiddenIdents(h);
  CompareWithPrevious(h);
  // Done before the directives, so that an interface heading is already forward when EXTERNAL and
  // OPERATOR look at it.
  if (env_.st.InInterfacePart() && !env_.st.inClassDecl) MakeForward(id);
  ParseDirectives(h);
  ParseBody(h);
  return id;
}

// A repeated heading's parameters are only compared with the first
// declaration's and then dropped: they share one table, emptied each time.
ScopeTable *ProcParser::ScratchTable() {
  if (!scratch_) scratch_ = env_.symbols().NewScopeTable();
  else std::memset(scratch_->slot, 0, sizeof scratch_->slot);
  return scratch_;
}

// ---- parameters ----------------------------------------------------------------

int ProcParser::ParseParamGroups(int noName, bool routine) {
  // Starts with the token before a group, "(" or ";", still current. For (a, b: T; var c: U) the
  // groups add 2 and 1, so the result is 3.
  int count = 0;
  for (;;) {
    env_.NextIn(LookupMode::Declare);
    uint32_t mode = pmValue;
    if (env_.tok() == tkConst || env_.tok() == tkVar) {
      mode = env_.tok() == tkVar ? pmVar : pmConst;
      env_.NextIn(LookupMode::Declare);
    }
    if (env_.tok() != tkName) env_.Fatal(noName);
    if (routine)
      FinishName(env_.sym());
    else
      env_.sym()->MixedName = env_.Intern(env_.scanner().WrittenName());
    // A group's names are the latest in the declaration list, so walking from its first name to
    // the end counts just that group.
    for (IdentRecord *v = ParseParamGroup(mode); v && v->Kind == tkVariable; v = v->NextDecl) ++count;
    if (env_.tok() != tkSemicolon) return count;
  }
}

int ProcParser::ParseParameterList() {
  int count = ParseParamGroups(kErrIdentifierExpected, true);
  env_.Expect(tkRParen);
  return count;
}

TypeRecord *ProcParser::OpenArrayOf(TypeRecord *element) {
  Arena &heap = env_.heap();
  // The index is a LongInt range 0..0 and the array takes the size of a single element; Open tells
  // it from a real one-element array.
  TypeRecord *index = NewRangeTypeDesc(heap, 4, tyLongInt, 0, 0, nullptr);
  index->TypeIdent = env_.fe.std.longInt->TypeIdent;
  // The array has no name in the source, so a generated one is entered globally to give it a type
  // identifier like a declared type.
  IdentRecord *owner = env_.symbols().EnterGlobalName(env_.symbols().NewTempName('T'));
  TypeRecord *t = NewArrayTypeDesc(heap, index, element, owner);
  t->Open = 1;
  t->Size = element->Size;
  t->Managed = element->Managed;
  t->TypeIdent = owner;
  owner->Type = t;
  owner->Kind = tkTypDesc;
  return t;
}

IdentRecord *ProcParser::FindTVarRec() {
  IdentRecord *found = env_.symbols().FindSystemIdent("TVARREC");
  if (!found || found->Kind != tkTypDesc || !found->Type) env_.Fatal(kErrInternal256, "SYSTEM.TVarRec not found");
  return found;
}

// Accepts a forward name only if the name being declared is a type, not a routine.
static bool IsParamTypeToken(int t, const IdentRecord *sym) {
  if (t == tkTypDesc || t == tkString || t == tkCString || t == tkFile) return true;
  return t == tkNameForward && sym && sym->SavedKind == tkTypDesc;
}

TypeRecord *ProcParser::ParseParamType(uint32_t mode, IdentRecord *&typeIdent) {
  if (IsParamTypeToken(env_.tok(), env_.sym())) return env_.fe.decl.ParseType(nullptr, typeIdent);
  if (env_.tok() != tkArray) env_.Fatal(kErrTypeIdentExpected);
  env_.next();
  if (env_.tok() != tkOf) env_.Fatal(kErrTypeIdentExpected);
  env_.next();
  TypeRecord *elem;
  // ARRAY OF CONST is an open array of the system unit's TVarRec.
  if (env_.tok() == tkConst) {
    elem = FindTVarRec()->Type;
    env_.next();
  } else {
    // Refused although IsParamTypeToken would accept it: OpenArrayOf copies the element's size at
    // once, so the element type has to be complete.
    if (env_.tok() == tkNameForward) env_.Fatal(kErrIllegalForward);
    if (!IsParamTypeToken(env_.tok(), env_.sym())) env_.Fatal(kErrTypeIdentExpected);
    IdentRecord *elemIdent = nullptr;
    elem = env_.fe.decl.ParseType(nullptr, elemIdent);
  }
  TypeRecord *open = OpenArrayOf(elem);
  typeIdent = open->TypeIdent;
  return open;
}

// ABSOLUTE v [path]: the group's variables share v's storage.
void ProcParser::ParseAbsoluteTarget(IdentRecord *first) {
  env_.next();
  if (env_.tok() != tkVariable) env_.Fatal(kErrSyntax);
  IdentRecord *named = env_.sym();
  // Over another ABSOLUTE variable: its storage, at its offset; the path
  // follows the named variable's own type.
  IdentRecord *target = named;
  int32_t offset = 0;
  // Chains collapse to the first real variable. If B lies at offset 4 of A, and C is ABSOLUTE over
  // B with a path worth 2, C gets target A and offset 4 + 2 = 6; with A at 100, C lies at 106.
  if (IsAbsoluteVar(named) && named->ResultVar) {
    target = named->ResultVar;
    offset = static_cast<int32_t>(named->Value2);
  }
  if (env_.st.InInterfacePart()) target->Flags |= kIdentInterface;
  target->Flags |= kIdentAliased;
  env_.next();
  offset += consts_.ParseAbsoluteOffset(named->Type);
  for (IdentRecord *v = first; v; v = v->NextDecl) {
    if (v->Kind != tkVariable) continue;
    v->ResultVar = target;
    v->SelfVar = target;
    v->Value = target->Value + static_cast<uint32_t>(offset);
    v->Value2 = static_cast<uint32_t>(offset);
    v->Flags |= kIdentAliased;
  }
}

// Shared by parameters, fields and plain variables; mode tells them apart. The names are collected
// first, because their type is known only after the colon. Returns the first name, from which
// callers reach the rest through NextDecl.
IdentRecord *ProcParser::ParseParamGroup(uint32_t mode, IdentRecord *first) {
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  std::vector<IdentRecord *> names{first ? first : env_.sym()};
  // Read without look-up: a comma, colon or closing bracket is due, and a stray name should give
  // the syntax error below.
  env_.NextRaw();
  while (env_.tok() == tkComma) {
    env_.NextIn(LookupMode::Declare);
    if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
    FinishName(env_.sym());
    names.push_back(env_.sym());
    env_.NextRaw();
  }
  if (env_.tok() == tkName) env_.Fatal(kErrSyntax, " , or : extected");
  TypeRecord *type;
  IdentRecord *typeIdent = nullptr;
  int t = env_.tok();
  bool untypedAllowed = mode == pmVar || mode == pmConst;
  // VAR and CONST parameters may omit the type; the group then ends right after its names and gets
  // the internal type.
  if (untypedAllowed && (t == tkSemicolon || t == tkRParen || t == tkRBracket)) {
    type = env_.fe.std.internal;
    typeIdent = type->TypeIdent;
  } else {
    // A class's field types are read outside its member table, so that
    // no member hides a type name.
    ScopeRecord *members = mode == pmField && env_.st.inClassDecl ? env_.symbols().Top() : nullptr;
    if (members) env_.symbols().PopScope();
    if (t != tkColon) env_.diag().CompileError(kErrExpected, TokenText(tkColon));
    else env_.next();
    // Variables and fields may have any type written out, while parameters take only a type name,
    // a string or file type, or an open array.
    type = mode == pmPlain || mode == pmField ? env_.fe.decl.ParseType(nullptr, typeIdent) : ParseParamType(mode, typeIdent);
    if (members) env_.symbols().PushScope(members->Table, members->Owner);
  }
  TypLocation(type, env_.diag());
  for (IdentRecord *v : names) {
    v->Kind = tkVariable;
    v->Type = type;
    v->Aux = typeIdent;
    v->ProcFlags = mode;
  }
  if (env_.tok() == tkAbsolute) {
    if (mode != pmPlain) env_.Fatal(kErrSyntax);
    ParseAbsoluteTarget(names.front());
  } else if (env_.tok() == tkEqual && mode == pmPlain && names.size() == 1) {
    consts_.ParseInitialValue(names.front());
  }
  return names.front();
}

// ---- result and hidden identifiers -----------------------------------------------

void ProcParser::ParseResultType(Heading &h) {
  IdentRecord *id = h.ident;
  StdTypes &std = env_.fe.std;
  if (env_.tok() != tkColon) {
    // A repeated heading may leave out the result together with the parameters. Otherwise the
    // missing colon is reported, and a first declaration gets LongInt so that parsing can go on
    // with a valid type.
    if (!h.previous || h.explicitParams) {
      env_.diag().CompileError(kErrExpected, TokenText(tkColon));
      if (!h.previous) {
        id->Type = std.longInt;
        id->Aux = std.longInt->TypeIdent;
      }
    }
    return;
  }
  env_.next();
  TypeRecord *type;
  IdentRecord *typeIdent = nullptr;
  if (env_.tok() == tkString) {
    type = env_.fe.ctx.fileSettings.HugeStrings() ? std.ansiString : std.string;
    typeIdent = type->TypeIdent ? type->TypeIdent : std.stringIdent;
    env_.next();
  } else if (env_.tok() == tkCString) {
    type = std.cstring;
    typeIdent = std.cstringIdent;
    env_.next();
  } else if (IsParamTypeToken(env_.tok(), env_.sym())) {
    type = env_.fe.decl.ParseType(nullptr, typeIdent);
  } else {
    env_.Fatal(kErrTypeSpecifier);
  }
  env_.fe.decl.CheckResultType(type);
  if (h.previous) {
    bool prevHadParams = false;
    // After a forward F(a: LongInt): LongInt, the short form "function F;" is accepted, but
    // "function F: LongInt;" is a mismatch, since it gives a result and drops the parameters.
    for (IdentRecord *v = h.previous->Locals.table ? h.previous->Locals.table->FirstDecl() : nullptr; v; v = v->NextDecl)
      if (!IsHiddenParam(h.previous, v)) prevHadParams = true;
    if (!h.explicitParams && prevHadParams) env_.diag().CompileError(kErrHeaderMismatch, NameText(id->Name));
    // Compares type identifiers, not structure, so the repeated heading has to name the same one.
    if (h.kind == tkFunctionId && h.previous->Aux != typeIdent) env_.diag().CompileError(kErrHeaderMismatch, NameText(id->Name));
    return;
  }
  id->Type = type;
  id->Aux = typeIdent;
}

void ProcParser::AddHiddenIdents(Heading &h) {
  IdentRecord *id = h.ident;
  SymbolTable &symbols = env_.symbols();
  IdentRecord *cls = h.classType;
  // For a repeated heading these identifiers land in the scratch table and are dropped with it;
  // SelfVar and ResultVar keep pointing to those of the first declaration.
  bool fresh = !h.previous;
  if ((h.kind == tkClassProcedure || h.kind == tkClassFunction) && cls) {
    IdentRecord *info = symbols.EnterID(env_.Intern("!CLASSINFO"));
    info->Kind = tkVariable;
    info->ProcFlags = pmValue;
    info->Type = cls->Type;
    info->Aux = cls;
    info->Flags |= kIdentReferenced;
  }
  if (IsMethodKind(h.kind) && cls) {
    IdentRecord *self = symbols.EnterID(env_.Intern("SELF"));
    self->Kind = tkVariable;
    self->Flags |= kIdentReferenced;
    // An old-style object is passed by reference so that the method changes the caller's instance;
    // other class types are passed by value.
    self->ProcFlags = cls->Type->Kind == tyObject ? pmVar : pmValue;
    self->Type = cls->Type;
    self->Aux = cls;
    if (fresh) id->SelfVar = self;
  }
  if (IsFunctionKind(h.kind)) {
    IdentRecord *result = symbols.EnterID(env_.Intern("RESULT"));
    // A repeated heading may have given no result, so the type comes from the first declaration.
    TypeRecord *rt = fresh ? id->Type : h.previous->Type;
    result->Kind = tkVariable;
    result->ProcFlags = pmPlain;
    result->Type = rt;
    result->Aux = rt ? rt->TypeIdent : nullptr;
    result->Flags |= kIdentResultVar;
    result->Locals.word = rt && IsRealKind(rt->Kind) ? 10 : 4;
    if (fresh) id->ResultVar = result;
  }
}

// A repeated heading: the parameter lists must match; the body sees the
// names of the first declaration.
void ProcParser::CompareWithPrevious(Heading &h) {
  if (!h.previous) return;
  IdentRecord *prev = h.previous;
  if (h.explicitParams) {
    IdentRecord *a = prev->Locals.table ? prev->Locals.table->FirstDecl() : nullptr;
    IdentRecord *b = h.table->FirstDecl();
    // Bounded by paramCount, because the new table also holds SELF and RESULT behind the
    // parameters. Types are tested for compatibility, not identity: each open array parameter gets
    // a new type record, even in an identical heading.
    for (int i = 0; i < h.paramCount; ++i, a = a->NextDecl, b = b->NextDecl) {
      while (a && IsHiddenParam(prev, a)) a = a->NextDecl;
      if (!a || a->ProcFlags != b->ProcFlags || !a->Type || !b->Type ||
          !TypesCompatible(a->Type, b->Type, env_.diag()))
        env_.Fatal(kErrHeaderMismatch, NameText(h.ident->Name));
    }
    while (a && IsHiddenParam(prev, a)) a = a->NextDecl;
    // Anything left in the first list means that the repeated heading has fewer parameters.
    if (a && a->Kind == tkVariable && a->ProcFlags >= pmVar && a->ProcFlags <= pmConst)
      env_.Fatal(kErrHeaderMismatch, NameText(h.ident->Name));
  }
  // From here on the body sees the first declaration's table. The swap also frees the scratch
  // table before ParseBody, where headings of nested routines may empty it again.
  env_.symbols().PopScope();
  env_.symbols().PushScope(prev->Locals.table, h.ident);
  h.table = prev->Locals.table;
}

void ProcParser::MakeForward(IdentRecord *routine) {
  // An interface heading may also carry FORWARD. A second pass would save tkNameForward over the
  // real kind and list the routine twice.
  if (routine->Kind == tkNameForward) return;
  routine->SavedKind = routine->Kind;
  routine->Kind = tkNameForward;
  env_.st.forwardProcs.push_back(routine);
}

// ---- module storage ---------------------------------------------------------------

void ProcParser::LayoutGlobals(IdentRecord *first, bool threadVar) {
  // A reference into the module state, so each call continues where the last one ended.
  uint32_t &offset = threadVar ? env_.st.threadData : env_.st.globalData;
  for (IdentRecord *v = first; v; v = v->NextDecl) {
    // Skips variables that need no space here: ABSOLUTE ones share their target's, and those with
    // an image already have their data.
    if (v->Kind != tkVariable || IsAbsoluteVar(v) || !v->Type || ImageOf(v)) continue;
    uint32_t size = static_cast<uint32_t>(v->Type->Size > 0 ? v->Type->Size : 0);
    // The thread-local block is packed; other variables are aligned to
    // their size (at most 4).
    uint32_t align = threadVar ? 1 : size >= 4 ? 4 : size == 2 ? 2 : 1;
    // Rounds up to a multiple of align, which is a power of two. At offset 5 a 4-byte variable
    // goes to (5 + 3) & ~3 = 8 and the next offset is 12; a 3-byte one has align 1 and stays at 5.
    offset = (offset + align - 1) & ~(align - 1);
    v->Value = offset;
    v->Locals.word = size;
    offset += size;
  }
}

}  // namespace tv
