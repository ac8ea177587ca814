// Reaching the records attached to identifiers, and the class questions
// answered from them.
#include "frontend/sema/attached_records.h"

#include <algorithm>

namespace tv {

InitialImage *ImageOf(const IdentRecord *v) { return reinterpret_cast<InitialImage *>(v->Further[2]); }

RoutineExtra *ExtraOf(const IdentRecord *routine) {
  if (!routine || !IsRoutineKind(routine->Kind == tkNameForward ? routine->SavedKind : routine->Kind)) return nullptr;
  return reinterpret_cast<RoutineExtra *>(routine->Further[3]);
}

RoutineExtra *EnsureExtra(Arena &heap, IdentRecord *routine) {
  auto *extra = reinterpret_cast<RoutineExtra *>(routine->Further[3]);
  if (!extra) {
    extra = heap.New<RoutineExtra>();
    routine->Further[3] = reinterpret_cast<uintptr_t>(extra);
  }
  return extra;
}

ClassData *ClassDataOf(const IdentRecord *typeIdent) {
  if (!typeIdent || !IsClassType(typeIdent->Type)) return nullptr;
  if (typeIdent->Type->TypeIdent && typeIdent->Type->TypeIdent != typeIdent) typeIdent = typeIdent->Type->TypeIdent;
  return reinterpret_cast<ClassData *>(typeIdent->Further[3]);
}

PropertyRecord *PropertyRecordOf(const IdentRecord *property) {
  return property && property->Kind == tkProperty ? reinterpret_cast<PropertyRecord *>(property->Further[4]) : nullptr;
}

ClassMemberInfo *MemberOf(const IdentRecord *member) {
  return member ? static_cast<ClassMemberInfo *>(static_cast<MemberInfo *>(member->ClassInfo)) : nullptr;
}

PropertyInfo *PropertyOf(const IdentRecord *property) {
  return reinterpret_cast<PropertyInfo *>(property->Further[1]);
}

void SetPropertyInfo(IdentRecord *property, PropertyInfo *info) {
  property->Further[1] = reinterpret_cast<uintptr_t>(info);
}

IdentRecord *MemberOwner(const IdentRecord *member) {
  if (member->ClassInfo) return static_cast<MemberInfo *>(member->ClassInfo)->OwnerType;
  return member->Owner;
}

IdentRecord *FindMember(const IdentRecord *typeIdent, InternedName name) {
  for (const IdentRecord *t = typeIdent; t && t->Type; t = t->Type->Ancestor) {
    if (!t->Type->Members) break;
    if (IdentRecord *m = t->Type->Members->Find(name)) return m;
  }
  return nullptr;
}

// The largest index over the class and its ancestors: a class read from a
// unit file while its ancestor was still being read (a forward class
// named by a field of that ancestor) took the ancestor's count before
// the ancestor's own methods were known.
uint16_t MaxVirtualIndex(const IdentRecord *classIdent) {
  uint16_t result = 4;
  int depth = 0;
  for (const IdentRecord *c = classIdent; c && depth < 4096; ++depth) {
    if (const ClassData *d = ClassDataOf(c)) result = std::max(result, d->MaxVirtual);
    c = c->Type ? c->Type->Ancestor : nullptr;
  }
  return result;
}

IdentRecord *FindMessageMethod(const IdentRecord *classIdent, int32_t number) {
  for (const IdentRecord *t = classIdent; t && t->Type; t = t->Type->Ancestor) {
    if (!t->Type->Members) break;
    for (IdentRecord *m = t->Type->Members->FirstDecl(); m; m = m->NextDecl) {
      const RoutineExtra *x = ExtraOf(m);
      if (IsRoutineKind(m->Kind) && (m->ProcFlags & kProcMessage) && x && x->MessageNo == number) return m;
    }
  }
  return nullptr;
}

}  // namespace tv
