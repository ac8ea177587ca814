/*
 * Turns names met in assembler operands into an AsmName: a constant, a frame displacement, a data
 * label or a code label. The parser first gets a declaration from Lookup or UnitMember, passes it
 * to Resolve, and then calls AddField once for each "." field that follows. Resolve hands
 * variables to Variable and builds labels for routines and methods; what it cannot place becomes a
 * label of the current module. The results share the symbol table and module name held in scope_.
 * A Frame result still has to pass FrameOwnerOk, which Resolve does not call.
 */
#include "asm/asm_names.h"

#include "frontend/sema/attached_records.h"

namespace tv {

namespace {

bool IsPlainRoutine(int32_t kind) { return kind == tkProcedureId || kind == tkFunctionId; }
bool IsRecordLike(const TypeRecord *t) {
  return t && (t->Kind == tyRecord || t->Kind == tyObject || t->Kind == tyClass);
}

IdentRecord *FinalVariable(IdentRecord *v) {
  while (IsAbsoluteVar(v) && v->ResultVar && v->ResultVar != v) v = v->ResultVar;
  return v;
}

// A member of a record, object or class type, searched up the ancestors;
// `owner` receives the type that declares it.
IdentRecord *FindMember(const TypeRecord *t, InternedName name, const TypeRecord *&owner) {
  // The nearest declaration wins, so a redeclared member hides the ancestor's. The depth limit
  // ends the walk even if the ancestor links form a loop. `owner` is written only on a hit.
  for (int depth = 0; t && depth < 256; ++depth) {
    if (t->Members)
      if (IdentRecord *m = t->Members->Find(name)) {
        owner = t;
        return m;
      }
    t = t->Ancestor ? t->Ancestor->Type : nullptr;
  }
  return nullptr;
}

}  // namespace

IdentRecord *AsmNames::Lookup(std::string_view name) { return scope_.symbols.LookupIdent(Intern(name), false); }

IdentRecord *AsmNames::UnitMember(IdentRecord *unit, std::string_view name) {
  InternedName n = Intern(name);
  // Names are interned, so comparing them as pointers is enough. The UnitNo test passes over
  // declarations in the chain that belong to other units.
  for (IdentRecord *e = unit->NextDecl; e; e = e->NextDecl)
    if (e->Name == n && e->UnitNo == unit->UnitNo) return e;
  return nullptr;
}

// A name found nowhere before "." is taken as a unit's too: the unit's
// own labels (SYSTEM.!VMTCALL) need no declaration.
bool AsmNames::IsUnitName(std::string_view name, IdentRecord *found) const {
  return !found || found->Kind == tkUnitId || name == scope_.module;
}

std::string AsmNames::Spelled(const IdentRecord *id) {
  return std::string(NameText(id->MixedName ? id->MixedName : id->Name));
}

std::string AsmNames::UnitNameOf(const IdentRecord *id) const {
  std::string name = scope_.symbols.DeclaringUnitName(id);
  return name.empty() ? scope_.module : name;
}

// A nested routine's label carries its serial number, as its procedure
// label does: "U.NAME!7".
std::string AsmNames::RoutineLabel(const IdentRecord *r) const {
  std::string label = UnitNameOf(r) + "." + std::string(NameText(r->Name));
  if (r->Level > 2) label += "!" + std::to_string(r->Serial);
  return label;
}

// The label is built from the type that declares the method, not the one written, so an inherited
// method gets its ancestor's label. DRAW declared in unit U by a type with serial 12 gives
// "U.DRAW!O12!". `label` is unchanged on failure.
bool AsmNames::MethodLabel(IdentRecord *typeIdent, std::string_view name, std::string &label) {
  const TypeRecord *owner = nullptr;
  IdentRecord *m = typeIdent && IsRecordLike(typeIdent->Type) ? FindMember(typeIdent->Type, Intern(name), owner) : nullptr;
  if (!m || !IsMethodKind(m->Kind) || !owner->TypeIdent) return false;
  IdentRecord *cls = owner->TypeIdent;
  label = UnitNameOf(cls) + "." + std::string(NameText(m->Name)) + "!O" + std::to_string(cls->Serial) + "!";
  return true;
}

bool AsmNames::FrameOwnerOk(const IdentRecord *v) const {
  const IdentRecord *r = scope_.routine;
  // Comparing the record, not just the name, refuses an enclosing routine's variable even when a
  // local has the same name. Ask this only for Frame results, as NamePathAfter does: a module
  // variable is not among the locals.
  return r && r->Locals.table && r->Locals.table->Find(v->Name) == v;
}

AsmName AsmNames::Variable(IdentRecord *v) {
  // An ABSOLUTE variable is its storage at the variable's offset, with the
  // variable's own size.
  IdentRecord *declared = v;
  v = FinalVariable(v);
  AsmName n;
  n.ident = v;
  // Size 0 means unknown; AddName then leaves the operand without a size.
  n.size = declared->Type && declared->Type->Size > 0 ? declared->Type->Size : 0;
  int32_t offset = declared != v ? static_cast<int32_t>(declared->Value2) : 0;
  if (v->Level <= 2) {
    n.kind = AsmName::Data;
    n.label = UnitNameOf(v) + "." + std::string(NameText(v->Name));
    n.disp = offset;
    return n;
  }
  v->Flags |= kIdentReferenced;
  if (ImageOf(v)) {
    n.kind = AsmName::Data;
    // The serial number keeps apart variables of the same name in different routines.
    n.label = scope_.module + "." + std::string(NameText(v->Name)) + std::to_string(v->Serial);
    n.disp = offset;
    return n;
  }
  n.kind = AsmName::Frame;
  // With a frame offset of -8 and an ABSOLUTE offset of 2, the operand is [EBP - 6].
  n.disp = static_cast<int32_t>(v->Value) + offset;
  return n;
}

AsmName AsmNames::Resolve(IdentRecord *id, std::string_view written) {
  AsmName n;
  n.ident = id;
  if (!id) {
    n.label = OwnLabel(written);
    return n;
  }
  if (id->Kind == tkVariable) return Variable(id);
  if (id->Kind == tkConstant) {
    n.kind = AsmName::Constant;
    n.value = static_cast<int32_t>(id->Value);
    return n;
  }
  if (IsPlainRoutine(id->Kind)) {
    n.label = RoutineLabel(id);
  } else if (IsMethodKind(id->Kind)) {
    const ClassMemberInfo *info = MemberOf(id);
    if (!info || !info->OwnerType || !MethodLabel(info->OwnerType, NameText(id->Name), n.label)) n.label = OwnLabel(written);
  } else {
    n.label = OwnLabel(written);
  }
  return n;
}

AsmNames::FieldResult AsmNames::AddField(AsmName &n, std::string_view field) {
  const TypeRecord *t = n.ident && n.ident->Kind == tkVariable ? n.ident->Type : nullptr;
  if (!IsRecordLike(t)) return FieldResult::NotARecord;
  const TypeRecord *owner = nullptr;
  IdentRecord *f = FindMember(t, Intern(field), owner);
  if (!f || f->Kind != tkVariable) return FieldResult::NoSuchField;
  n.disp += static_cast<int32_t>(f->Value);
  n.size = f->Type && f->Type->Size > 0 ? f->Type->Size : 0;
  // The field becomes the new `ident`, so the next call searches its type. With POS at 8 and X at
  // 4 inside it, R.POS.X adds 12 in two steps.
  n.ident = f;
  return FieldResult::Ok;
}

}  // namespace tv
