// Class tables, managed-type records and abstract stubs.
#include "codegen/tables/class_tables.h"

#include <algorithm>
#include <cctype>

#include "frontend/sema/attached_records.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {


// Each character goes through unsigned char because std::toupper has undefined behaviour for
// negative values other than EOF.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view Declared(const IdentRecord *id) { return NameText(id->MixedName ? id->MixedName : id->Name); }

// A member without class info counts as unpublished; either one of the bits in kPublishedBits is
// enough.
bool IsPublished(const IdentRecord *member) {
  const MemberInfo *info = static_cast<const MemberInfo *>(member->ClassInfo);
  return info && (info->Visibility & kPublishedBits);
}

// Zero means "no slot": it comes back for a method that is not virtual and for one without a
// routine record. VirtualSlots skips such methods, and EmitVmt writes slots from index 5 on.
uint16_t VirtualIndexOf(const IdentRecord *method) {
  const RoutineExtra *x = ExtraOf(method);
  return (method->ProcFlags & kProcVirtual) && x ? x->VirtualIndex : 0;
}

namespace {

// The classes from `cls` up to (not including) the first one `known`
// already holds, nearest first: what a table made from the ancestor's
// must still be made for, without recursion over a long chain.
template <class Map>
std::vector<const IdentRecord *> ChainToKnown(const IdentRecord *cls, const Map &known) {
  // With C derived from B, B from A, and A already known, the result is {C, B}. Callers walk it
  // from the back, so that B's entry exists before C's is built from it.
  std::vector<const IdentRecord *> chain;
  for (const IdentRecord *c = cls; c && c->Type && !known.count(c); c = c->Type->Ancestor) chain.push_back(c);
  return chain;
}

const IdentRecord *AncestorOf(const IdentRecord *cls) {
  const IdentRecord *a = cls->Type->Ancestor;
  return a && a->Type ? a : nullptr;
}

}  // namespace

// Fills slots_ for each class on the chain that has no entry yet, then returns the entry of cls.
// The reference survives later insertions, because an unordered_map does not move its elements
// when it grows. The vector may be shorter than an index looked up in it and may hold nulls, so a
// caller has to check both.
const std::vector<IdentRecord *> &ClassTables::VirtualSlots(const IdentRecord *cls) {
  static const std::vector<IdentRecord *> kNone;
  if (!cls || !cls->Type) return kNone;
  std::vector<const IdentRecord *> chain = ChainToKnown(cls, slots_);
  for (size_t k = chain.size(); k-- > 0;) {
    const IdentRecord *c = chain[k];
    const IdentRecord *ancestor = AncestorOf(c);
    // The ancestor's entry was either known beforehand or made in the previous round, so at()
    // finds it. Working on a copy lets an override replace a method here without changing the
    // ancestor's table.
    std::vector<IdentRecord *> slots = ancestor ? slots_.at(ancestor) : std::vector<IdentRecord *>{};
    // The class's own methods come first, the first of an index winning.
    std::vector<bool> own(slots.size(), false);
    ForEachMember(c, [&](IdentRecord *m) {
      uint16_t i = IsRoutineKind(m->Kind) ? VirtualIndexOf(m) : 0;
      if (i == 0) return;
      // Index 7 in a table of 6 entries grows it to 8; entry 6 stays null unless another method
      // claims it.
      if (i >= slots.size()) {
        slots.resize(i + 1u, nullptr);
        own.resize(i + 1u, false);
      }
      // An inherited entry may be replaced, but one set by this same class may not; the own flags
      // tell the two apart.
      if (own[i]) return;
      slots[i] = m;
      own[i] = true;
    });
    slots_[c] = std::move(slots);
  }
  return slots_.at(cls);
}

// Walks the chain as VirtualSlots does, with instanceSizes_ as the store. A class without an
// ancestor starts from 4 bytes, which is also the answer for a null or untyped class.
int32_t ClassTables::InstanceSize(const IdentRecord *cls) {
  if (!cls || !cls->Type) return 4;
  std::vector<const IdentRecord *> chain = ChainToKnown(cls, instanceSizes_);
  for (size_t k = chain.size(); k-- > 0;) {
    const IdentRecord *c = chain[k];
    const IdentRecord *ancestor = AncestorOf(c);
    int32_t size = ancestor ? instanceSizes_.at(ancestor) : 4;
    ForEachMember(c, [&](IdentRecord *m) {
      // The size is the farthest end of a field, not a sum, and is not rounded up: an inherited
      // size of 8 and a 2-byte field at offset 8 give 10.
      if (m->Kind == tkVariable && m->Type) size = std::max(size, int32_t(m->Value) + m->Type->Size);
    });
    instanceSizes_[c] = size;
  }
  return instanceSizes_.at(cls);
}

// The upper-case name of the module that declared a class.
std::string ClassTables::UnitOf(const IdentRecord *classIdent) const {
  // Unit number 0 marks the module being compiled. A class without class data or without a unit
  // name also falls back to the module's name.
  const ClassData *d = classIdent ? ClassDataOf(classIdent) : nullptr;
  if (!d || !d->UnitName || classIdent->UnitNo == 0) return module_;
  return Upper(NameText(d->UnitName));
}

// Numbered by the declaring class, whose serial a unit file keeps (the
// same form as the labels of exported methods), so that a descendant in
// another module names the same label.
std::string ClassTables::MethodLabel(const IdentRecord *method) const {
  // A method SHOW of the class with serial 12 in unit U gets "U.SHOW!O12!". Without a declaring
  // class the module's name and serial 0 are used.
  const RoutineExtra *x = ExtraOf(method);
  const IdentRecord *cls = x ? x->ClassType : nullptr;
  return UnitOf(cls) + "." + std::string(NameText(method->Name)) + "!O" + std::to_string(cls ? cls->Serial : 0) +
         "!";
}

std::string ClassTables::VmtLabel(const IdentRecord *classIdent) const {
  classIdent = DeclaringClass(classIdent);
  return UnitOf(classIdent) + ".!VMT!" + std::to_string(classIdent->Serial) + "!";
}

// The unit a type of another module was declared in: a class names it in
// its class data, other types by their unit number.
std::string ClassTables::DeclaringUnit(const IdentRecord *typeIdent) const {
  // Types other than classes are resolved through the unit identifiers in the module scope, so
  // SetModuleScope has to come first; without a scope or a match the label would name this module.
  if (typeIdent->UnitNo == 0) return module_;
  if (ClassDataOf(typeIdent)) return UnitOf(typeIdent);
  for (IdentRecord *e = scope_ ? scope_->FirstDecl() : nullptr; e; e = e->NextDecl)
    if (e->Kind == tkUnitId && e->UnitNo == typeIdent->UnitNo) return std::string(NameText(e->Name));
  return module_;
}

// A type TREC with serial 7 declared in unit U gives "U.!T!TREC7". References and the definition
// both build the label here, so they agree.
std::string ClassTables::TypeInfoLabel(const IdentRecord *typeIdent) const {
  std::string unit = DeclaringUnit(typeIdent);
  return unit + ".!T!" + std::string(NameText(typeIdent->Name)) + std::to_string(typeIdent->Serial);
}

// Binds the label to the current code offset and starts a procedure there. Close must follow
// before the next Open, so whatever other table is needed is made beforehand.
void ClassTables::Open(const std::string &label) {
  as_.OpenProcedure(as_.Symbols().DefineLabel(label, int32_t(as_.CodeOffset())));
}

void ClassTables::Close() { as_.CloseProcedure(); }

void ClassTables::GenAbstractStubs(const std::vector<IdentRecord *> &classes) {
  for (IdentRecord *cls : classes) {
    if (cls->UnitNo != 0) continue;
    ForEachMember(cls, [&](IdentRecord *m) {
      if (!IsRoutineKind(m->Kind) || (m->ProcFlags & kProcImplemented)) return;
      if (!(m->ProcFlags & kProcAbstract))
        diag_.FatalError(kErrUndefinedMethod, std::string(NameText(cls->Name)) + "." + std::string(NameText(m->Name)));
      // The stub is defined under the method's ordinary label, so a VMT slot refers to an abstract
      // method just as it does to an implemented one.
      Open(MethodLabel(m));
      as_.EmitCallLabel("SYSTEM.!ABSTRACT");
      if (epilogue_) epilogue_(m);
      else as_.EmitS(mnRETN32);
      Close();
    });
  }
}

void ClassTables::GenClassTables(const std::vector<IdentRecord *> &classes) {
  for (IdentRecord *cls : classes) {
    if (cls->UnitNo != 0 || !IsClassType(cls->Type)) continue;
    as_.ListComment("VMT for:" + std::string(NameText(cls->Name)));
    EmitVmt(cls);
    EmitClassInfo(cls);
    if (cls->Type->Kind == tyClass) EmitPropertyTables(cls);
  }
}

void ClassTables::EmitVmt(IdentRecord *cls) {
  // Slots begin at virtual index 5, so 4 stands for none: a highest index of 7 gives a slot count
  // of 3 and slots for 5, 6 and 7, while 4 gives a count of 0.
  uint16_t h = std::max<uint16_t>(MaxVirtualIndex(cls), 4);
  std::string n = std::to_string(cls->Serial);
  // The managed-type record is a table of its own: made before the VMT
  // is opened.
  if (cls->Type->Managed) CreateTypeInfo(cls->Type);
  Open(module_ + ".!VMT!" + n + "!");
  // The dynamic table follows the slots, so the first field is a forward reference that
  // DefineLocalLabel settles below.
  int32_t dynamic = as_.NewLocalLabel();
  as_.EmitDDLocalLabel(dynamic);
  as_.EmitDDNamedLabel(module_ + ".!CLASSINFO!" + n + "!");
  as_.EmitDD(InstanceSize(cls));
  if (cls->Type->Managed) {
    as_.EmitDDNamedLabel(TypeInfoLabel(cls));
  } else {
    as_.EmitDD(0);
  }
  as_.EmitDD(int32_t(h) - 4);
  std::vector<std::pair<uint16_t, uint32_t>> messages;
  const std::vector<IdentRecord *> &slots = VirtualSlots(cls);
  for (uint16_t i = 5; i <= h; ++i) {
    IdentRecord *m = i < slots.size() ? slots[i] : nullptr;
    // An unused index still takes its four bytes, since a slot is found by its position alone.
    if (!m) {
      as_.EmitDD(0);
      continue;
    }
    as_.EmitDDNamedLabel(MethodLabel(m));
    // A method got into its slot through a nonzero VirtualIndexOf, which requires a routine
    // record, so ExtraOf is not null here. Inherited message methods still in their slots are
    // collected too.
    if (m->ProcFlags & kProcMessage) messages.push_back({uint16_t(ExtraOf(m)->MessageNo), i});
  }
  as_.DefineLocalLabel(dynamic);
  as_.EmitDD(int32_t(messages.size()));
  // The two lists are matched by position and must keep the same order: with 3 messages the words
  // lie at +4, +6 and +8 and the indexes start at +10.
  for (auto &msg : messages) as_.EmitDW(msg.first);
  for (auto &msg : messages) as_.EmitDD(int32_t(msg.second));
  Close();
}

void ClassTables::EmitClassInfo(IdentRecord *cls) {
  std::string n = std::to_string(cls->Serial);
  Open(module_ + ".!CLASSINFO!" + n + "!");
  // An object type gets the label with nothing behind it, because EmitVmt refers to a class record
  // for objects as well.
  if (cls->Type->Kind == tyObject) {
    Close();
    return;
  }
  as_.EmitDD(InstanceSize(cls));
  const IdentRecord *parent = cls->Type->Ancestor;
  if (parent) as_.EmitDDNamedLabel(VmtLabel(parent));
  else as_.EmitDD(0);
  // The names and the method list ahead of the field table vary in length, so the table is reached
  // through a label.
  int32_t fields = as_.NewLocalLabel();
  as_.EmitDDLocalLabel(fields);
  as_.EmitDDNamedLabel(module_ + ".!PROPERTYINFO!" + n + "!");
  as_.EmitDBString(Declared(cls));
  const ClassData *d = ClassDataOf(cls);
  as_.EmitDBString(d && d->UnitName ? NameText(d->UnitName) : std::string_view(module_));
  ForEachMember(cls, [&](IdentRecord *m) {
    if (!IsRoutineKind(m->Kind) || !IsPublished(m)) return;
    as_.EmitDDNamedLabel(MethodLabel(m));
    as_.EmitDBString(NameText(m->Name));
  });
  // A zero address ends the method list, so it is written even when no method is published.
  as_.EmitDD(0);
  std::string bitmap = PaletteBitmapLabel(cls);
  if (bitmap.empty()) as_.EmitDD(0);
  else as_.EmitDDNamedLabel(bitmap);
  as_.DefineLocalLabel(fields);
  ForEachMember(cls, [&](IdentRecord *m) {
    if (m->Kind != tkVariable || !IsPublished(m)) return;
    as_.EmitDD(int32_t(m->Value));
    as_.EmitDBString(NameText(m->Name));
  });
  as_.EmitDD(0);
  Close();
}

// Writes one tag byte: 1 for AnsiString and 2 for Variant stand alone, while 3 is followed by the
// four-byte address of the type's own record. The code after each check relies on FatalError not
// returning.
void ClassTables::EmitElementRef(TypeRecord *type) {
  if (!type) diag_.FatalError(kErrInternal, "Illegal type for type info in CreateTypeInfo");
  if (type->Kind == tyAnsiString) return as_.EmitDB(1);
  if (type->Kind == tyVariant) return as_.EmitDB(2);
  as_.EmitDB(3);
  if (!type->TypeIdent) diag_.FatalError(kErrInternal, "Illegal type for type info in CreateTypeInfo");
  as_.EmitDDNamedLabel(TypeInfoLabel(type->TypeIdent));
}

void ClassTables::EmitManagedFields(const TypeRecord *type) {
  if (!type->Members) return;
  for (IdentRecord *f = type->Members->FirstDecl(); f; f = f->NextDecl) {
    // A field of class type holds only a reference to its instance, so it gets no entry even if
    // the class is managed.
    if (f->Kind != tkVariable || !f->Type || !f->Type->Managed || f->Type->Kind == tyClass) continue;
    EmitElementRef(f->Type);
    as_.EmitDD(int32_t(f->Value));
  }
  // Entries start with a tag from 1 to 3, so a zero byte marks the end unambiguously.
  as_.EmitDB(0);
}

void ClassTables::CreateTypeInfo(TypeRecord *type) {
  if (!type || type->InfoDone) return;
  // Set before the component types are visited, so that a record reaching itself through a pointer
  // ends the recursion here.
  type->InfoDone = 1;
  int k = type->Kind;
  if (k == tyAnsiString || k == tyVariant) return;
  IdentRecord *id = type->TypeIdent;
  if (!id || (k != tyRecord && k != tyArray && k != tyPointer && k != tyObject && k != tyClass))
    diag_.FatalError(kErrInternal, "Illegal type for type info in CreateTypeInfo");
  // Component types first (another module's types carry their own).
  auto need = [&](TypeRecord *t) {
    // AnsiString and Variant are described by their tag alone and need no record. A type whose
    // name starts with "?" is made here even when it has another unit's number.
    if (t && t->Managed && t->Kind != tyAnsiString && t->Kind != tyVariant && t->TypeIdent &&
        (t->TypeIdent->UnitNo == 0 || NameText(t->TypeIdent->Name).substr(0, 1) == "?"))
      CreateTypeInfo(t);
  };
  if (k == tyRecord || k == tyObject || k == tyClass)
    if (type->Members)
      for (IdentRecord *f = type->Members->FirstDecl(); f; f = f->NextDecl)
        if (f->Kind == tkVariable && f->Type && f->Type->Kind != tyClass) need(f->Type);
  if (k == tyArray) need(type->ElemType);
  if (k == tyPointer && type->Target) need(type->Target->Type);
  if ((k == tyObject || k == tyClass) && type->Ancestor) need(type->Ancestor->Type);
  // The recursion into components is finished by now; a nested call after this point would open
  // its table inside this one.
  Open(TypeInfoLabel(id));
  switch (k) {
    case tyRecord:
      as_.EmitDB(2);
      EmitManagedFields(type);
      break;
    case tyObject:
    case tyClass: {
      as_.EmitDB(3);
      IdentRecord *parent = type->Ancestor;
      if (parent && parent->Type && parent->Type->Managed)
        as_.EmitDDNamedLabel(TypeInfoLabel(parent));
      else
        as_.EmitDD(0);
      EmitManagedFields(type);
      break;
    }
    case tyArray:
      as_.EmitDB(4);
      // An array of 10 AnsiStrings of 4 bytes each is written as 4, 10, 4 and the tag 1.
      as_.EmitDD(int32_t(ElementCountOf(type)));
      as_.EmitDD(type->ElemType ? type->ElemType->Size : 0);
      EmitElementRef(type->ElemType);
      break;
    case tyPointer:
      as_.EmitDB(5);
      EmitElementRef(type->Target->Type);
      break;
  }
  Close();
}

}  // namespace tv
