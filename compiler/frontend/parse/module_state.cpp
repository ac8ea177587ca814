#include "frontend/parse/module_state.h"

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

void UnitLoader::CheckUnitFile(Diagnostics &diag, const std::string &name) {
  if (name != "SYSTEM") diag.FatalError(kErrUnitNotFound, name);
}

int ModuleEnv::NextIn(LookupMode mode) {
  fe.scanner.SetMode(mode);
  int t = fe.scanner.GetToken();
  fe.scanner.SetMode(LookupMode::Lookup);
  return t;
}

bool ModuleEnv::IsWord(const char *upper) const {
  return fe.scanner.Token() == tkName && NameText(fe.scanner.CurrentName()) == upper;
}

}  // namespace tv
