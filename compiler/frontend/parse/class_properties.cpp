// PROPERTY declarations of classes and objects: index parameters, type,
// INDEX, READ and WRITE accessors (fields, record sub-fields, methods),
// DEFAULT, NODEFAULT, STORED and the default array property.
#include <string>

#include "frontend/parse/classes.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/procs.h"

namespace tv {

namespace {

// A clause word counts as such only while the scanner delivers it as a plain name. If look-up had
// turned it into a variable or constant of the same name, tok() would not be tkName and the clause
// would be missed, which is why the parsers below switch look-up off before the token that may be
// a clause word.
bool IsWord(ModuleEnv &env, const char *word) { return env.tok() == tkName && NameText(env.scanner().CurrentName()) == word; }

// Parameters the compiler adds.  A method read from a unit file names its
// declared parameters ?A, ?B, ...: those are real ones.
bool IsHiddenName(const IdentRecord *m, const IdentRecord *v) {
  // Self and the result are matched by identity, whatever their names are; the other added
  // parameters are known by the leading exclamation mark.
  if (v == m->SelfVar || v == m->ResultVar) return true;
  std::string_view n = NameText(v->Name);
  return !n.empty() && n[0] == '!';
}

}  // namespace

void ClassParser::ReadPropertyType(TypeRecord *&type, IdentRecord *&typeIdent) {
  int t = env_.tok();
  IdentRecord *sym = env_.sym();
  // A forward name whose SavedKind is tkTypDesc also passes, so a property can have the type of a
  // class whose body has not been read yet.
  bool typeToken = t == tkTypDesc || t == tkString || t == tkCString || t == tkFile ||
                   (t == tkNameForward && sym && sym->SavedKind == tkTypDesc);
  if (!typeToken) env_.Fatal(kErrTypeIdentExpected);
  // The clause words after the type are read without look-up.
  env_.scanner().SetMode(LookupMode::NoLookup);
  type = env_.fe.decl.ParseType(nullptr, typeIdent);
  env_.scanner().SetMode(LookupMode::Lookup);
}

void ClassParser::ParseIndexParams(IdentRecord *prop, PropertyRecord &pr) {
  // The index parameters get a scope table of their own, so their names do not clash with the
  // members of the class. The table stays with the property after PopScope, and pr.IndexParams
  // points into it.
  prop->Locals.table = env_.symbols().NewScopeTable();
  env_.symbols().PushScope(prop->Locals.table, prop);
  procs_.ParseParamGroups(kErrSyntax, false);
  env_.symbols().PopScope();
  pr.IndexParams = prop->Locals.table->FirstDecl();
  for (IdentRecord *v = pr.IndexParams; v; v = v->NextDecl) ++pr.IndexParamCount;
  // Expect moves on to the token after the bracket, which is read without look-up here.
  env_.scanner().SetMode(LookupMode::NoLookup);
  env_.Expect(tkRBracket);
  env_.scanner().SetMode(LookupMode::Lookup);
}

// With ":" or "[" after the name this is a new property; without them it redeclares an inherited
// one, starting from a copy of that property's record. The clauses then fill or replace the
// accessors, the tail handles what may follow the ";", and the outcome is put in a second record
// for the designator parser.
void ClassParser::ParsePropertyDecl(Body &b) {
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  InternedName name = env_.scanner().CurrentName();
  std::string written(env_.scanner().WrittenName());
  SourceInput &src = env_.scanner().Source();
  // The next character is inspected in the source instead of reading a token, because the scanner
  // must stay on the name: its written form and line are still needed below.
  src.SkipBlanks();
  bool typed = src.Ch() == ':' || src.Ch() == '[';
  IdentRecord *inherited = FindInAncestors(b.type, name);
  bool redeclare = inherited && inherited->Kind == tkProperty && !typed;
  if (inherited && typed && env_.fe.ctx.fileSettings.Warn(2)) env_.diag().Warning("Inherited Property redefined", written);
  IdentRecord *prop = env_.symbols().EnterID(name);
  prop->Kind = tkProperty;
  prop->MixedName = env_.Intern(written);
  prop->Line = static_cast<uint16_t>(env_.scanner().ErrorLine());
  auto *pr = env_.heap().New<PropertyRecord>();
  // The record is copied by value, so clauses of the redeclaration change this property and leave
  // the ancestor's as it was. In a fresh record -32768 means no INDEX and -1 means no record
  // sub-field, since 0 is a valid offset.
  if (redeclare && PropertyRecordOf(inherited)) *pr = *PropertyRecordOf(inherited);
  else pr->IndexValue = -32768, pr->ReadSubField = pr->WriteSubField = -1;
  // Being the default array property is not taken over from the ancestor; it needs its own DEFAULT
  // in the tail.
  pr->IsDefault = 0;
  prop->Further[4] = reinterpret_cast<uintptr_t>(pr);
  if (b.section & kVisPublished) prop->Flags |= kIdentPublished;
  // The member info must exist before the clauses are parsed, because STORED changes its
  // Visibility bits.
  NewMember(b, prop, b.section);
  env_.NextRaw();
  if (!redeclare) {
    if (env_.tok() == tkLBracket) ParseIndexParams(prop, *pr);
    if (env_.tok() != tkColon) {
      env_.diag().CompileError(kErrNoBaseProperty, written);
    } else {
      env_.next();
      ReadPropertyType(pr->Type, pr->TypeIdent);
      env_.fe.decl.CheckResultType(pr->Type);
    }
  }
  // Aux keeps the type identifier. Accessors are compared with that identifier, not with the
  // structure of the type.
  prop->Type = pr->Type;
  prop->Aux = pr->TypeIdent;
  bool readSeen = false, writeSeen = false;
  ParsePropertyClauses(b, prop, *pr, readSeen, writeSeen);
  // A redeclaration may do without READ and WRITE because it already has the copied accessors; a
  // new property needs at least one of them.
  if (env_.tok() != tkSemicolon || (!readSeen && !writeSeen && !redeclare)) env_.Fatal(kErrReadWriteExpected);
  ParsePropertyTail(b, prop, *pr);
  // This is a snapshot of the record, so it is built after the last step that can set an accessor
  // or the INDEX value.
  auto *designatorInfo = env_.heap().New<PropertyInfo>();
  designatorInfo->reader = pr->ReadIdent;
  designatorInfo->writer = pr->WriteIdent;
  designatorInfo->firstParam = pr->IndexParams;
  designatorInfo->paramCount = pr->IndexParamCount;
  designatorInfo->index = pr->IndexValue;
  SetPropertyInfo(prop, designatorInfo);
}

void ClassParser::ParsePropertyClauses(Body &b, IdentRecord *prop, PropertyRecord &pr, bool &readSeen,
                                       bool &writeSeen) {
  // Clauses are taken in any order until a token is none of the clause words. INDEX still has to
  // come before READ and WRITE, because an accessor is checked against pr.IndexValue as it stands
  // at that moment: READ GetX INDEX 3 checks GetX as a function without an index parameter.
  ClassMemberInfo *info = MemberOf(prop);
  for (;;) {
    if (IsWord(env_, "INDEX")) {
      env_.next();
      if (env_.tok() != tkNumber && env_.tok() != tkConstant) env_.Fatal(kErrNumberExpected);
      env_.scanner().SetMode(LookupMode::NoLookup);
      ParseNode *value = env_.fe.expr.ParseExpression();
      env_.scanner().SetMode(LookupMode::Lookup);
      if (value->Code != tkConstant) env_.Fatal(kErrNumberExpected);
      // The lower limit is -32767 because -32768 is the mark for no INDEX.
      if (value->Value < -32767 || value->Value > 32767) env_.Fatal(kErrRangeCheck);
      pr.IndexValue = value->Value;
    } else if (IsWord(env_, "READ") || IsWord(env_, "WRITE")) {
      bool isRead = IsWord(env_, "READ");
      bool &seen = isRead ? readSeen : writeSeen;
      if (seen) env_.Fatal(isRead ? kErrDupRead : kErrDupWrite);
      seen = true;
      ParseAccessor(b, pr, isRead);
    } else if (IsWord(env_, "DEFAULT")) {
      env_.next();
      int t = env_.tok();
      if (t != tkStringText && t != tkNumber && t != tkFloatNumber && t != tkConstant) env_.Fatal(kErrConstValueExpected);
      env_.scanner().SetMode(LookupMode::NoLookup);
      env_.fe.expr.ParseExpression();
      env_.scanner().SetMode(LookupMode::Lookup);
    } else if (IsWord(env_, "NODEFAULT")) {
      env_.NextRaw();
    } else if (IsWord(env_, "STORED")) {
      env_.NextRaw();
      // STORED alone is accepted and leaves the bit as the section set it; a PUBLISHED section
      // turns it on.
      if (IsWord(env_, "FALSE")) info->Visibility &= static_cast<uint8_t>(~kVisStored), env_.NextRaw();
      else if (IsWord(env_, "TRUE")) info->Visibility |= kVisStored, env_.NextRaw();
    } else {
      return;
    }
  }
}

void ClassParser::ParseAccessor(Body &b, PropertyRecord &pr, bool isRead) {
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrFieldExpected);
  // The class itself is searched first, then its ancestors, so an accessor has to be declared
  // before the property that uses it.
  IdentRecord *m = FindInChain(b.cls, env_.scanner().CurrentName());
  if (!m) env_.Fatal(kErrFieldExpected, env_.scanner().WrittenName());
  env_.NextRaw();
  uint8_t &isField = isRead ? pr.ReadIsField : pr.WriteIsField;
  int32_t &offset = isRead ? pr.ReadOffset : pr.WriteOffset;
  int32_t &sub = isRead ? pr.ReadSubField : pr.WriteSubField;
  (isRead ? pr.ReadIdent : pr.WriteIdent) = m;
  if (m->Kind == tkVariable && m->ProcFlags == pmField) {
    // A field access has no place to pass index arguments, so neither index parameters nor an
    // INDEX value may be present.
    if (pr.IndexParams || pr.IndexValue != -32768) env_.Fatal(kErrTypeConflict);
    isField = 1;
    offset = static_cast<int32_t>(m->Value);
    sub = -1;
    // A field of another type is accepted only as a record followed by "." and a sub-field of the
    // property's type. With FPos at offset 4 and X at 0 inside it, READ FPos.X gives offset 4 and
    // sub 0.
    if (m->Aux != pr.TypeIdent) {
      if (!m->Type || m->Type->Kind != tyRecord || env_.tok() != tkPeriod) env_.Fatal(kErrTypeConflict);
      sub = ParseFieldPath(m, pr.TypeIdent);
    }
    (isRead ? pr.ReadMethod : pr.WriteMethod) = nullptr;
    return;
  }
  if (m->Kind != (isRead ? tkObjectFunction : tkObjectProcedure)) env_.Fatal(kErrTypeConflict);
  CheckAccessorMethod(pr, m, isRead);
  isField = 0;
  sub = -1;
  const ClassMemberInfo *info = MemberOf(m);
  // For a method this field holds the serial of the class that owns it, not a byte offset; isField
  // tells which meaning applies.
  offset = info ? info->OwnerSerial : 0;
  (isRead ? pr.ReadMethod : pr.WriteMethod) = m->Name;
}

// Index parameters, then the INDEX value, then (WRITE) the value; after
// them only hidden identifiers.
void ClassParser::CheckAccessorMethod(const PropertyRecord &pr, IdentRecord *m, bool isRead) {
  // The parameter chain of the method is walked in step with what the property demands. For
  // Items[I: Integer]: T with INDEX 2, the writer must be declared as (I: Integer; N: LongInt; V:
  // T), and the reader has the first two parameters and the result T.
  IdentRecord *p = m->Locals.table ? m->Locals.table->FirstDecl() : nullptr;
  auto valueLike = [](const IdentRecord *v) { return v && v->Kind == tkVariable && (v->ProcFlags == pmValue || v->ProcFlags == pmConst); };
  for (IdentRecord *ip = pr.IndexParams; ip; ip = ip->NextDecl, p = p->NextDecl) {
    if (!p || p->Kind != tkVariable || IsHiddenName(m, p) || p->ProcFlags != ip->ProcFlags || p->Aux != ip->Aux)
      env_.Fatal(kErrTypeConflict);
  }
  if (pr.IndexValue != -32768) {
    // The INDEX parameter is compared by type record, the other parameters by type identifier. It
    // may be a value or CONST parameter but not VAR.
    if (!valueLike(p) || IsHiddenName(m, p) || p->Type != env_.fe.std.longInt) env_.Fatal(kErrTypeConflict);
    p = p->NextDecl;
  }
  if (!isRead) {
    if (!valueLike(p) || IsHiddenName(m, p) || p->Aux != pr.TypeIdent) env_.Fatal(kErrTypeConflict);
    p = p->NextDecl;
  }
  for (; p; p = p->NextDecl)
    if (!IsHiddenName(m, p)) env_.Fatal(kErrTypeConflict);
  if (isRead && m->Aux != pr.TypeIdent) env_.Fatal(kErrTypeConflict);
}

// Entered on the "."; returns the sub-field's offset inside the record. One level is read: a
// second "." is left for the clause loop, which stops there, and the declaration fails for want of
// a semicolon.
int32_t ClassParser::ParseFieldPath(IdentRecord *recordField, IdentRecord *propertyTypeIdent) {
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrFieldExpected);
  IdentRecord *sub = recordField->Type->Members ? recordField->Type->Members->Find(env_.scanner().CurrentName()) : nullptr;
  if (!sub || sub->Kind != tkVariable || sub->ProcFlags != pmField) env_.Fatal(kErrFieldExpected, env_.scanner().WrittenName());
  if (sub->Aux != propertyTypeIdent) env_.Fatal(kErrTypeConflict);
  env_.NextRaw();
  return static_cast<int32_t>(sub->Value);
}

// After the ";": DEFAULT ";" and STORED [TRUE|FALSE] ";" may follow.
void ClassParser::ParsePropertyTail(Body &b, IdentRecord *prop, PropertyRecord &pr) {
  // When neither word follows, the token after the ";" is left untouched as the start of the next
  // member.
  ClassMemberInfo *info = MemberOf(prop);
  env_.NextRaw();
  if (IsWord(env_, "DEFAULT")) {
    if (!pr.IndexParams) env_.Fatal(kErrIllegalDefault);
    pr.IsDefault = 1;
    env_.NextRaw();
    if (env_.tok() != tkSemicolon) env_.Fatal(kErrExpected, TokenText(tkSemicolon));
    env_.NextRaw();
  }
  if (IsWord(env_, "STORED")) {
    env_.NextRaw();
    if (IsWord(env_, "FALSE")) info->Visibility &= static_cast<uint8_t>(~kVisStored), env_.NextRaw();
    else if (IsWord(env_, "TRUE")) info->Visibility |= kVisStored, env_.NextRaw();
    if (env_.tok() != tkSemicolon) env_.Fatal(kErrExpected, TokenText(tkSemicolon));
    env_.NextRaw();
  }
  // The copied record of a redeclaration counts too, so publishing an inherited property that
  // reads a record sub-field also fails here.
  bool subField = pr.ReadSubField != -1 || pr.WriteSubField != -1;
  if ((b.section & kVisPublished) && (pr.IndexParams || subField)) env_.Fatal(kErrCannotPublish);
}

}  // namespace tv
