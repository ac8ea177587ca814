// Class and object types: declaration, ancestor, fields and methods.
// Properties: class_properties.cpp.
#include "frontend/parse/classes.h"

#include <string>

#include "frontend/sema/layout.h"
#include "frontend/parse/procs.h"

namespace tv {

namespace {

// These tokens keep the loop in ParseMembers going. Section words and PROPERTY arrive as tkName;
// any other token ends the member list, where END is expected.
bool StartsMember(int t) {
  return t == tkName || t == tkProcedure || t == tkFunction || t == tkConstructor || t == tkDestructor || t == tkClass;
}

// Private members stay visible inside the unit that declares them. UnitNo 0 marks the unit being
// compiled, so only members from other units count as out of reach.
bool IsPrivateElsewhere(const IdentRecord *m) {
  const ClassMemberInfo *info = MemberOf(m);
  return info && (info->Visibility & kVisPrivate) && m->UnitNo != 0;
}

// The end of the last field of a class and its ancestors, at least 4.
// A class read from a unit file carries only its instance size (8 for a
// class without fields and for one whose fields end at 8), so the end is
// taken from the fields themselves when the class data does not know it.
int32_t FieldEndOf(const IdentRecord *cls) {
  const ClassData *d = ClassDataOf(cls);
  if (d && d->FieldEnd >= 4) return d->FieldEnd;
  // The first four bytes of an instance hold no field. With one field at 4 of size 4 and another
  // at 8 of size 2, the result is 10.
  int32_t end = 4;
  for (const IdentRecord *t = cls; t && t->Type; t = t->Type->Ancestor) {
    if (!t->Type->Members) break;
    for (const IdentRecord *f = t->Type->Members->FirstDecl(); f; f = f->NextDecl) {
      if (f->Kind != tkVariable || f->ProcFlags != pmField || !f->Type) continue;
      int32_t fieldEnd = static_cast<int32_t>(f->Value) + f->Type->Size;
      if (fieldEnd > end) end = fieldEnd;
    }
  }
  return end;
}

bool IsHiddenParam(const IdentRecord *routine, const IdentRecord *v) {
  if (v == routine->SelfVar || v == routine->ResultVar) return true;
  std::string_view n = NameText(v->Name);
  return !n.empty() && n[0] == '!';
}

// Returns v itself when it is a declared parameter, so a caller that wants the following one must
// pass v->NextDecl.
const IdentRecord *NextParam(const IdentRecord *routine, const IdentRecord *v) {
  while (v && (v->Kind != tkVariable || IsHiddenParam(routine, v))) v = v->NextDecl;
  return v;
}

// Parameter types of two headings: the same type identifier, or two open
// arrays (each heading makes its own hidden type) of the same element.
bool SameParamType(const TypeRecord *a, const TypeRecord *b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->Open && b->Open) return SameParamType(a->ElemType, b->ElemType);
  const IdentRecord *ia = a->TypeIdent, *ib = b->TypeIdent;
  // Name and unit number are compared instead of the identifier records, so the same type reached
  // through two records still matches.
  return ia && ib && ia->Name == ib->Name && ia->UnitNo == ib->UnitNo;
}

// Passing modes and types count, parameter names do not. Both lists must end together: (A:
// Integer) against (A: Integer; B: Byte) leaves pb set and fails. Self and the result are skipped,
// so the differing classes of the two methods play no part.
bool SameParamLists(const IdentRecord *a, const IdentRecord *b) {
  const IdentRecord *pa = a->Locals.table ? NextParam(a, a->Locals.table->FirstDecl()) : nullptr;
  const IdentRecord *pb = b->Locals.table ? NextParam(b, b->Locals.table->FirstDecl()) : nullptr;
  for (; pa && pb; pa = NextParam(a, pa->NextDecl), pb = NextParam(b, pb->NextDecl))
    if (pa->ProcFlags != pb->ProcFlags || !SameParamType(pa->Type, pb->Type)) return false;
  return !pa && !pb;
}

}  // namespace

// The search starts at the ancestor, not at the type itself, and the nearest declaration wins.
IdentRecord *ClassParser::FindInAncestors(const TypeRecord *type, InternedName name) const {
  for (const IdentRecord *t = type->Ancestor; t && t->Type; t = t->Type->Ancestor) {
    if (!t->Type->Members) break;
    if (IdentRecord *m = env_.symbols().FindIn(t->Type->Members, name)) return m;
  }
  return nullptr;
}

IdentRecord *ClassParser::FindInChain(IdentRecord *cls, InternedName name) const {
  if (IdentRecord *m = env_.symbols().FindIn(cls->Type->Members, name)) return m;
  return FindInAncestors(cls->Type, name);
}

// Other code reaches owner and visibility through this record, so it has to be attached before
// MemberOf is used on the member. OwnerSerial is what ParseAccessor later stores for a method.
ClassMemberInfo *ClassParser::NewMember(Body &b, IdentRecord *member, uint8_t visibility) {
  auto *info = env_.heap().New<ClassMemberInfo>();
  info->OwnerType = b.cls;
  info->Visibility = visibility;
  info->Ancestor = b.type->Ancestor;
  info->OwnerSerial = b.cls->Serial;
  member->ClassInfo = info;
  return info;
}

// ---- the type ----------------------------------------------------------------------

TypeRecord *ClassParser::ParseClassOf(IdentRecord *declared, IdentRecord *&typeIdent) {
  env_.next();
  IdentRecord *target = env_.sym();
  int t = env_.tok();
  // The target may be a class that has only been announced; its type record exists since the
  // forward declaration, and the reference keeps the identifier.
  bool forward = t == tkNameForward && target && target->SavedKind == tkTypDesc;
  if ((t != tkTypDesc && !forward) || !target->Type || target->Type->Kind != tyClass) env_.Fatal(kErrTypeConflict);
  IdentRecord *owner = declared;
  if (!owner) {
    // A CLASS OF written in place has no name, so it gets a generated global one. Types are
    // compared through their identifiers, and without one this type could not take part.
    owner = env_.symbols().EnterGlobalName(env_.symbols().NewTempName('T'));
  }
  TypeRecord *type = NewTypeDesc(env_.heap(), 4, tyClassRef, nullptr);
  type->ClassIdent = target;
  type->TypeIdent = owner;
  owner->Type = type;
  owner->Kind = tkTypDesc;
  typeIdent = owner;
  env_.next();
  return type;
}

TypeRecord *ClassParser::NewClass(IdentRecord *declared, int32_t kind) {
  // A variable of a class is a 4-byte reference whatever its fields are. The size of an object is
  // known only after its body, so it starts at 0.
  TypeRecord *type = NewTypeDesc(env_.heap(), kind == tyClass ? 4 : 0, kind, nullptr);
  type->TypeIdent = declared;
  type->Members = env_.symbols().NewScopeTable();
  declared->Type = type;
  env_.st.classes.push_back(declared);
  auto *info = env_.heap().New<ClassMemberInfo>();
  info->OwnerType = declared;
  info->Visibility = kVisPublic;
  info->OwnerSerial = declared->Serial;
  declared->ClassInfo = info;
  auto *data = env_.heap().New<ClassData>();
  data->FieldEnd = 4;
  data->InstanceSize = 8;
  // Numbering starts above 4: without an ancestor the first new virtual method gets index 5.
  data->MaxVirtual = 4;
  data->UnitName = env_.Intern(env_.st.mixedName);
  declared->Further[3] = reinterpret_cast<uintptr_t>(data);
  return type;
}

// Three forms part here: CLASS OF goes to ParseClassOf, a ";" directly after the keyword is a
// forward declaration, and the rest is a full declaration with ancestor and members. Layout state
// travels in Body and is written back to ClassData once the members are read.
TypeRecord *ClassParser::ParseClassType(IdentRecord *declared, IdentRecord *&typeIdent) {
  int32_t kind = env_.tok() == tkClass ? tyClass : tyObject;
  env_.NextRaw();
  if (env_.tok() == tkOf) {
    if (kind == tyObject) env_.Fatal(kErrTypeConflict);
    return ParseClassOf(declared, typeIdent);
  }
  if (!declared) env_.Fatal(kErrTypeConflict);
  declared->Kind = tkTypDesc;
  declared->SavedKind = kNoSavedKind;
  TypeRecord *type = declared->Type;
  // The body of a class declared forward reuses the existing record, so pointers, fields and CLASS
  // OF types that already refer to it stay valid.
  if (!type || type->Kind != kind || !ClassDataOf(declared)) type = NewClass(declared, kind);
  typeIdent = declared;
  Body b{declared, type, ClassDataOf(declared), 0x18, 4};
  // The ";" is not consumed, since the section parser expects it after the type.
  if (env_.tok() == tkSemicolon) {
    declared->Kind = tkNameForward;
    declared->SavedKind = tkTypDesc;
    type->Size = 4;
    b.data->Forward = 1;
    env_.st.forwardClasses.push_back(declared);
    return type;
  }
  // Clearing this mark is what satisfies CheckForwardClasses; the class stays in the forward list.
  b.data->Forward = 0;
  env_.symbols().PushScope(type->Members, declared);
  ParseAncestor(b);
  // A ";" right after the ancestor, as in CLASS(TBase);, ends the declaration without members and
  // without END.
  if (env_.tok() != tkSemicolon) ParseMembers(b);
  b.data->FieldEnd = b.offset;
  // FieldEnd keeps the exact end while the instance size is at least 8. A single one-byte field
  // gives FieldEnd 5 and InstanceSize 8, and the fields of a descendant go on at 5.
  b.data->InstanceSize = b.offset < 8 ? 8 : b.offset;
  b.data->Complete = 1;
  type->Size = kind == tyClass ? 4 : b.data->InstanceSize;
  env_.symbols().PopScope();
  return type;
}

void ClassParser::ParseAncestor(Body &b) {
  TypeRecord *type = b.type;
  IdentRecord *ancestor = nullptr;
  if (env_.tok() == tkLParen) {
    env_.next();
    ancestor = env_.sym();
    if (env_.tok() != tkTypDesc || !IsClassType(ancestor->Type)) env_.Fatal(kErrTypeConflict);
    if (ancestor->Type->Kind != type->Kind) env_.Fatal(kErrMixClasses);
    // The class is already marked as a type here, so its own name gets past the checks above. As
    // its own ancestor it would make every ancestor walk endless.
    if (ancestor == b.cls) env_.Fatal(kErrIllegalForward, NameText(b.cls->Name));
    // An alias (TAlias = TBase) stands for the class that declared the
    // type: ancestor walks and the parent's tables use that one.
    ancestor = const_cast<IdentRecord *>(DeclaringClass(ancestor));
    env_.NextRaw();
    // What follows the bracket may be a field name or a section word. It must come as a plain name
    // even if something else in scope is called the same.
    env_.scanner().SetMode(LookupMode::NoLookup);
    env_.Expect(tkRParen);
    env_.scanner().SetMode(LookupMode::Lookup);
  } else if (type->Kind == tyClass) {
    // SYSTEM's TObject, whatever the name TObject means here; the root
    // itself has no ancestor.
    ancestor = env_.symbols().FindClassRoot();
    if (ancestor == b.cls) ancestor = nullptr;
    else if (!ancestor || !ancestor->Type || ancestor->Type->Kind != tyClass)
      env_.Fatal(kErrInternal256, "TObject class type not found !");
  }
  type->Ancestor = ancestor;
  static_cast<ClassMemberInfo *>(b.cls->ClassInfo)->Ancestor = ancestor;
  if (!ancestor) return;
  // Fields and virtual indexes continue where the ancestor stops, so code compiled for the
  // ancestor finds its own at the same places in a descendant.
  b.offset = FieldEndOf(ancestor);
  b.data->MaxVirtual = MaxVirtualIndex(ancestor);
  // An object contains the ancestor's fields by value and so takes over the need for management; a
  // class variable is just a reference.
  if (type->Kind == tyObject) type->Managed = ancestor->Type->Managed;
}

void ClassParser::ParseMembers(Body &b) {
  ModuleState &st = env_.st;
  // The previous values are put back after the last member, before END is consumed.
  bool savedIn = st.inClassDecl;
  IdentRecord *savedClass = st.currentClass;
  st.inClassDecl = true;
  st.currentClass = b.cls;
  while (StartsMember(env_.tok())) {
    if (env_.tok() != tkName) {
      ParseMethod(b);
      continue;
    }
    // Section words are plain names to the scanner and are tested before fields, so a field cannot
    // bear one of these names. PUBLISHED also turns on kVisStored, which STORED FALSE can clear
    // for a property.
    std::string_view word = NameText(env_.scanner().CurrentName());
    if (word == "PRIVATE") b.section = kVisPrivate;
    else if (word == "PROTECTED") b.section = kVisProtected;
    else if (word == "PUBLIC") b.section = kVisPublic;
    else if (word == "PUBLISHED") b.section = kVisPublished | kVisStored;
    else if (word == "PROPERTY") {
      ParsePropertyDecl(b);
      continue;
    } else {
      ParseFieldGroup(b);
      continue;
    }
    // Only the section words get here; the other branches have already moved past their member.
    env_.NextRaw();
  }
  st.inClassDecl = savedIn;
  st.currentClass = savedClass;
  env_.Expect(tkEnd);
}

void ClassParser::ParseFieldGroup(Body &b) {
  // The first name was read as a plain name, so it is entered by hand, with its written form, line
  // and published flag.
  IdentRecord *first = env_.symbols().EnterID(env_.scanner().CurrentName());
  first->MixedName = env_.Intern(env_.scanner().WrittenName());
  first->Line = static_cast<uint16_t>(env_.scanner().ErrorLine());
  if (env_.fe.ctx.fileSettings.switches['M']) first->Flags |= kIdentPublished;
  procs_.ParseParamGroup(pmField, first);
  // The group sits at the end of the declaration chain, so walking on from its first field reaches
  // the whole group and no older member.
  for (IdentRecord *f = first; f && f->Kind == tkVariable && f->ProcFlags == pmField; f = f->NextDecl) {
    NewMember(b, f, b.section);
    // Redeclaring an inherited field is an error in an object. In a class it is allowed, with a
    // warning unless the inherited field is private.
    if (IdentRecord *inherited = FindInAncestors(b.type, f->Name)) {
      if (b.type->Kind == tyObject) env_.Fatal(kErrDuplicate, NameText(f->Name));
      const ClassMemberInfo *info = MemberOf(inherited);
      if (!(info && (info->Visibility & kVisPrivate)) && env_.fe.ctx.fileSettings.Warn(3))
        env_.diag().Warning("Inherited variable redefined", NameText(f->MixedName ? f->MixedName : f->Name));
    }
    // Value is the byte offset in the instance. There is no padding: a Byte at 4 puts a following
    // LongInt at 5.
    f->Value = static_cast<uint32_t>(b.offset);
    b.offset += f->Type->Size;
    if (f->Type->Managed && f->Type->Kind != tyClass) b.type->Managed = 1;
  }
  while (env_.tok() == tkSemicolon) env_.NextRaw();
}

// ---- methods -----------------------------------------------------------------------------

void ClassParser::ParseMethod(Body &b) {
  env_.st.methodHeading = true;
  IdentRecord *m = procs_.ParseProcHeading();
  env_.st.methodHeading = false;
  // The heading of a constructor has no result type, so the class is filled in as its type.
  if (m->Kind == tkConstructorId) {
    m->Type = b.type;
    m->Aux = b.cls;
  }
  NewMember(b, m, b.section);
  uint32_t f = m->ProcFlags;
  if ((f & kProcAbstract) && !(f & kProcVirtual)) env_.Fatal(kErrIllegalAbstract);
  if ((f & kProcVirtual) && (f & kProcMessage)) {
    if (m->Kind == tkConstructorId) env_.Fatal(kErrIllegalConstructor);
    if (m->Kind == tkDestructorId) env_.Fatal(kErrIllegalDestructor);
  }
  // The index comes last because the override checks need the complete heading and its flags.
  AssignVirtualIndex(b, m);
}

uint16_t ClassParser::NewVirtualIndex(Body &b, IdentRecord *m) {
  if (m->ProcFlags & kProcMessage) {
    // A handler for a message number that an ancestor already handles shares that handler's index,
    // even under another name.
    if (IdentRecord *handler = FindMessageMethod(b.type->Ancestor, ExtraOf(m)->MessageNo)) return ExtraOf(handler)->VirtualIndex;
  }
  // Virtual indexes are 16-bit.
  if (b.data->MaxVirtual == 0xFFFF) env_.Fatal(kErrSyntax, "Too many virtual methods");
  return ++b.data->MaxVirtual;
}

// Decides whether a virtual method takes over an inherited index or gets a new one. If Draw has
// index 5 in the ancestor and 5 is the highest there, an OVERRIDE of Draw gets 5 again, while a
// new virtual method gets 6.
void ClassParser::AssignVirtualIndex(Body &b, IdentRecord *m) {
  uint32_t f = m->ProcFlags;
  bool isVirtual = f & kProcVirtual, override = f & kProcOverride, numbered = f & kProcMessage;
  std::string_view name = NameText(m->Name);
  IdentRecord *inherited = b.type->Ancestor ? FindInAncestors(b.type, m->Name) : nullptr;
  bool inheritedVirtual = inherited && IsRoutineKind(inherited->Kind) && (inherited->ProcFlags & kProcVirtual);
  if (override && (!inherited || !inheritedVirtual || IsPrivateElsewhere(inherited))) env_.Fatal(kErrIllegalOverride);
  if (!isVirtual) {
    // A static method may not hide a virtual one it can see. A private one of another unit is out
    // of sight, so the same name is free.
    if (inheritedVirtual && !IsPrivateElsewhere(inherited)) env_.Fatal(kErrHeaderMismatch, "VIRTUAL or OVERRIDE expected");
    return;
  }
  RoutineExtra *extra = EnsureExtra(env_.heap(), m);
  uint16_t index = 0;
  // In an object, VIRTUAL is enough to replace an inherited virtual method. In a class that takes
  // OVERRIDE or a message number; otherwise the method opens a new index and warning 4 tells of
  // it.
  if (inheritedVirtual && (b.type->Kind == tyObject || override || numbered)) {
    const RoutineExtra *ix = ExtraOf(inherited);
    bool same = inherited->Kind == m->Kind && SameParamLists(inherited, m) &&
                (ix ? ix->MessageNo : 0) == extra->MessageNo;
    // Results are compared by kind and size of the type, less strictly than parameters, which need
    // the same type identifier.
    if (same && IsFunctionKind(m->Kind))
      same = inherited->Type && m->Type && inherited->Type->Kind == m->Type->Kind && inherited->Type->Size == m->Type->Size;
    if (!same) env_.Fatal(kErrHeaderMismatch, name);
    index = ix ? ix->VirtualIndex : 0;
  } else {
    if (inheritedVirtual && env_.fe.ctx.fileSettings.Warn(4)) env_.diag().Warning("Virtual method redefined", name);
    index = NewVirtualIndex(b, m);
  }
  extra->VirtualIndex = index;
  // The mark is only ever raised, so a reused index leaves it alone.
  if (index > b.data->MaxVirtual) b.data->MaxVirtual = index;
}

void ClassParser::CheckForwardClasses() {
  // Completed classes are still in the list but have lost the Forward mark, so the first one
  // without a body raises the error.
  for (IdentRecord *c : env_.st.forwardClasses) {
    const ClassData *d = ClassDataOf(c);
    if (d && d->Forward) env_.Fatal(kErrUndefinedForward, NameText(c->MixedName ? c->MixedName : c->Name));
  }
}

}  // namespace tv
