// Builds the three interface pools of the unit just compiled.
#include <unordered_map>

#include "frontend/sema/attached_records.h"
#include "support/bytes.h"
#include "support/crc32.h"
#include "units/unit_format.h"
#include "units/unit_pools.h"

namespace tv::unit {

// Turns the interface declarations of a compiled unit into three byte streams, for names, types
// and declarations, and computes the checksum of a unit image. A walk over the unit scope hands
// each interface identifier to a writer chosen by kind. That writer obtains references for the
// types it needs, which may append to the type pool, and emits its record field by field. The
// writers share two maps, one from name text and one from type identifier to pool position, so
// repeated uses become references. Type entries nest recursively in place, so the order of the
// write calls is itself the format.
uint32_t UnitFileChecksum(std::span<const uint8_t> image) {
  constexpr size_t kAt = offsetof(UnitHeaderRecord, Checksum);
  static constexpr uint8_t kZero[4] = {};
  // An image too short to hold the whole checksum field has nothing to blank out and is hashed as
  // it stands.
  if (image.size() < kAt + 4) return Crc32(image.data(), image.size(), 0);
  uint32_t c = Crc32(image.data(), kAt, 0);
  // Four zero bytes stand in for the stored checksum, so the result is the same before and after
  // the field is filled in.
  c = Crc32(kZero, sizeof kZero, c);
  return Crc32(image.data() + kAt + 4, image.size() - kAt - 4, c);
}

namespace {

// The length test comes before name[0], so a null or empty name counts as not hidden.
bool IsHidden(InternedName name) { return name && NameLength(name) > 0 && name[0] == '?'; }
bool IsPublished(const IdentRecord *id) { return (id->Flags & kIdentPublished) != 0; }
InternedName Declared(const IdentRecord *id) { return id->MixedName ? id->MixedName : id->Name; }
// One of the three conditions is enough: such a type is referred to by number and its descriptor
// is not written here.
bool IsForeign(const IdentRecord *t) { return t->UnitNo != 0 || t->UnitRef != 0 || t->TypeId >= kPredefinedRef; }

// Parameters of a routine's scope: variables of modes 1..3 up to the first
// other variable; other entries are skipped.
template <class F>
void ForEachParam(const IdentRecord *routine, F f) {
  // A null routine, or one without a local table, simply yields no parameters.
  ScopeTable *table = routine ? routine->Locals.table : nullptr;
  for (IdentRecord *v = table ? table->FirstDecl() : nullptr; v; v = v->NextDecl) {
    if (v->Kind != tkVariable) continue;
    // Order in the scope matters: with modes 1, 3, 0, 2 the callback sees the first two variables
    // only.
    if (v->ProcFlags < pmVar || v->ProcFlags > pmConst) break;
    f(v);
  }
}

class PoolWriter {
 public:
  explicit PoolWriter(PoolWriterEnv &env) : env_(env) {
    // The lead byte keeps offset 0 free of real entries, so a zero name reference can mean "none",
    // as WriteVariable uses it for a missing unit name.
    names_.U8(0);
    types_.U8(0);
    decls_.U8(0);
  }

  InterfacePools Build() {
    // Declarations keep their scope order. A null scope gives pools that hold just the lead bytes
    // and end marks.
    for (IdentRecord *id = env_.unitScope ? env_.unitScope->FirstDecl() : nullptr; id; id = id->NextDecl) {
      if (!(id->Flags & kIdentInterface) || id->UnitNo != 0) continue;
      WriteDeclaration(id);
    }
    types_.U32(kPoolEnd);
    decls_.U32(kPoolEnd);
    // One writer serves one Build: the buffers are moved out, while the maps still hold offsets
    // into them.
    return {std::move(names_.Bytes()), std::move(types_.Bytes()), std::move(decls_.Bytes())};
  }

 private:
  [[noreturn]] void Fail(const std::string &text) { env_.symbols.Diag().FatalError(kErrInternal256, text); }

  uint32_t NameRef(InternedName name) {
    std::string_view text = NameText(name);
    // The position is taken before the text is appended, so it is the offset of the first
    // character. Later uses of equal text return that offset and add nothing to the pool.
    auto [it, fresh] = nameOffsets_.try_emplace(std::string(text), names_.Position());
    if (fresh) names_.ZText(text);
    return it->second;
  }
  void Name(ByteWriter &w, InternedName name) { w.U32(NameRef(name)); }

  // The identifier that names a type; nameless types get a hidden one.
  IdentRecord *NamingIdent(TypeRecord *t) {
    if (!t) Fail("Illegal type in NewTypePoolEntry 1");
    if (!t->TypeIdent) {
      SymbolTable &s = env_.symbols;
      // The new identifier is stored in the type record, so later calls return the same one and
      // refs_ recognises the type.
      t->TypeIdent = s.NewIdent(tkTypDesc, s.NewTempName('T'), t);
    }
    return t->TypeIdent;
  }
  // Prefers the type name kept in Aux, which preserves an alias, but only while it still denotes
  // the variable's type. Aux must be null or point to an IdentRecord.
  IdentRecord *TypeIdentOfVar(const IdentRecord *v) {
    auto *aux = static_cast<IdentRecord *>(v->Aux);
    if (aux && aux->Kind == tkTypDesc && aux->Type == v->Type) return aux;
    return NamingIdent(v->Type);
  }

  // The reference of a type identifier in this pool, writing it first.
  uint32_t TypeRef(IdentRecord *t) {
    if (t->TypeId >= kPredefinedRef) return t->TypeId;
    auto it = refs_.find(t);
    if (it != refs_.end()) return it->second;
    NewTypePoolEntry(t);
    // The lookup cannot miss: predefined types returned above, and both paths of NewTypePoolEntry
    // record the remaining identifiers in refs_.
    return refs_.at(t);
  }

  void ReferenceEntry(IdentRecord *s) {
    if (s->TypeId >= kPredefinedRef) {  // predefined identifiers carry their reference
      types_.U8(kTypeKnown);
      types_.U32(s->TypeId);
      return;
    }
    auto it = refs_.find(s);
    if (it != refs_.end()) {
      types_.U8(kTypeKnown);
      types_.U32(it->second);
      return;
    }
    // A foreign type takes 10 bytes at its first mention and 5 at later ones. If the first entry
    // starts at offset 20, later ones carry kPoolRef + 20.
    refs_[s] = kPoolRef + types_.Position();
    types_.U8(kTypeForeign);
    types_.U32(0);
    types_.U8(env_.usedIndexOf ? env_.usedIndexOf(s) : s->UnitNo);
    types_.U32(s->TypeId);
  }

  // A type entry in place: the identifier and, when it describes its own
  // type, the descriptor.
  void NewTypePoolEntry(IdentRecord *t) {
    // This early return also ends recursion on types that refer to themselves. It precedes the
    // depth count, so each increment is matched by the decrement at the end.
    if (IsForeign(t) || refs_.count(t)) return ReferenceEntry(t);
    if (!t->Type) Fail("Illegal type in NewTypePoolEntry 1" + std::string(NameText(t->Name)));
    if (++depth_ > kMaxNesting) Fail("Type descriptors nested too deeply: " + std::string(NameText(t->Name)));
    // Must happen before the descriptor is written. For a record at offset 40 with a field
    // pointing to its own type, the inner mention finds kPoolRef + 40 and becomes a short
    // reference instead of recursing.
    refs_[t] = kPoolRef + types_.Position();
    bool hidden = IsHidden(t->Name);
    types_.U8(hidden ? kTypeHidden : kTypeNamed);
    types_.U32(uint32_t(t->Serial));  // kept by the reader: labels of type information name it
    // A hidden name is not put in the name pool; its last character alone is kept. IsHidden has
    // already ruled out an empty name.
    if (hidden) types_.U8(uint8_t(NameText(t->Name).back()));
    else Name(types_, t->Name);
    uint8_t flags = (t->Flags & kIdentInterface ? kTypeFlagInterface : 0) | (IsPublished(t) ? kTypeFlagPublished : 0);
    types_.U8(flags);
    if (flags & kTypeFlagPublished) Name(types_, t->MixedName ? t->MixedName : t->Name);
    IdentRecord *naming = t->Type->TypeIdent;
    // The descriptor goes here if t names the type, if nothing names it, or if its naming
    // identifier is local and not yet written. Otherwise t is an alias: with the naming type
    // already at offset 30, the entry ends in a reference to kPoolRef + 30.
    bool own = naming == t || !naming || (!IsForeign(naming) && !refs_.count(naming));
    if (own && HasDescriptor(t->Type->Kind)) {
      types_.U8(kTypeNamed);
      types_.U8(uint8_t(t->Type->Kind));
      Descriptor(t->Type);
    } else {
      // A type that is its own name but has no descriptor form cannot be expressed, and following
      // it would loop.
      if (!naming || naming == t) Fail("Illegal type in NewTypePoolEntry 2:" + std::string(NameText(t->Name)));
      NewTypePoolEntry(naming);
    }
    --depth_;
  }

  // Keep this in step with the switch in Descriptor: a kind accepted here without a case there is
  // written as a Low and High range.
  static bool HasDescriptor(int kind) {
    return (kind >= 1 && kind <= 16) || kind == tyObject || kind == tyClass || kind == tySet ||
           kind == tyCString || (kind >= tyProcType && kind <= tyFile);
  }

  void Descriptor(TypeRecord *t) {
    switch (t->Kind) {
      case tyEnum: return EnumDescriptor(t);
      // A pointer without a target type is written as a pointer to the predefined POINTER, so the
      // reader finds a type entry here in either case.
      case tyPointer: return NewTypePoolEntry(t->Target ? t->Target : PredefinedPointer());
      case tyArray:
        types_.U32(uint32_t(t->Size));
        types_.U8(t->Managed);
        NewTypePoolEntry(NamingIdent(t->ElemType));
        NewTypePoolEntry(NamingIdent(t->IndexType));
        types_.U8(t->Open);
        return;
      case tyShortString:
      // Size includes one byte besides the characters, so a size of 256 is written as 255.
      case tyCString: types_.U32(uint32_t(t->Size - 1)); return;
      case tyRecord: return RecordDescriptor(t);
      case tyObject:
      case tyClass: return ClassDescriptor(t);
      case tySet:
        types_.U32(uint32_t(t->Size));
        NewTypePoolEntry(NamingIdent(t->ElemType));
        return;
      case tyProcType:
      case tyFuncType:
      case tyMethodProc:
      case tyMethodFunc: return ProcTypeDescriptor(t);
      case tyClassRef: return NewTypePoolEntry(t->ClassIdent);
      case tyFile: return NewTypePoolEntry(t->ElemType ? NamingIdent(t->ElemType) : PredefinedFile());
      default:  // ordinal kinds 1-11
        types_.U32(uint32_t(t->Low));
        types_.U32(uint32_t(t->High));
    }
  }

  IdentRecord *Predefined(const char *name) {
    IdentRecord *id = env_.symbols.LookupIdent(env_.symbols.Intern(name), false);
    // A missing name, or one that is not a type, stops the compilation, so callers need not test
    // the result.
    if (!id || id->Kind != tkTypDesc) Fail(std::string("Predefined type missing: ") + name);
    return id;
  }
  IdentRecord *PredefinedPointer() { return Predefined("POINTER"); }
  IdentRecord *PredefinedFile() { return Predefined("FILE"); }

  void EnumDescriptor(TypeRecord *t) {
    types_.U32(uint32_t(t->Low));
    types_.U32(uint32_t(t->High));
    IdentRecord *e = t->FirstElem;
    // High is inclusive: 2 means three values and three name entries. A chain that ends early is
    // fatal, since the reader has only the bounds to tell how many names follow.
    for (int32_t i = 0; i <= t->High; ++i, e = e ? e->NextDecl : nullptr) {
      while (e && e->Kind != tkConstant) e = e->NextDecl;
      if (!e) Fail("Illegal enumeration in NewTypePoolEntry");
      Name(types_, Declared(e));
      types_.U8(IsPublished(e) ? 2 : 0);
    }
  }

  void RecordDescriptor(TypeRecord *t) {
    types_.U32(uint32_t(t->Size));
    types_.U8(t->Managed);
    for (IdentRecord *f = t->Members ? t->Members->FirstDecl() : nullptr; f; f = f->NextDecl) {
      if (f->Kind != tkVariable) continue;
      // No field count is stored. Each field begins with its type entry, and kListEnd takes the
      // place of that entry's tag after the last field.
      NewTypePoolEntry(TypeIdentOfVar(f));
      Name(types_, Declared(f));
      types_.U8(IsPublished(f) ? 2 : 0);
      types_.U32(f->Value);
    }
    types_.U8(kListEnd);
  }

  void ClassDescriptor(TypeRecord *t);
  void ClassMember(IdentRecord *m);
  void MethodMember(IdentRecord *m);
  void PropertyMember(IdentRecord *p);

  void ProcTypeDescriptor(TypeRecord *t) {
    // The routine identifier supplies the flags, parameters and result, so a procedural type
    // cannot be written without it.
    IdentRecord *r = t->Routine;
    if (!r) Fail("Illegal procedure type in NewTypePoolEntry");
    bool method = t->Kind == tyMethodProc || t->Kind == tyMethodFunc;
    types_.U32(r->ProcFlags);
    ForEachParam(r, [&](IdentRecord *p) {
      types_.U8(kParamOrField);
      // Only method types store a code for each parameter, and a name when that code is 0. The
      // reader has to know the type's kind to parse this list.
      if (method) {
        uint8_t which = HiddenParamCode(p);
        types_.U8(which);
        if (which == 0) Name(types_, Declared(p));
      }
      types_.U8(uint8_t(p->ProcFlags));
      NewTypePoolEntry(TypeIdentOfVar(p));
    });
    types_.U8(kListEnd);
    // The result type follows the end mark, and only for the two function kinds.
    if (t->Kind == tyFuncType || t->Kind == tyMethodFunc) NewTypePoolEntry(ResultIdent(r));
  }

  static uint8_t HiddenParamCode(const IdentRecord *p) {
    std::string_view n = NameText(p->Name);
    // The comparison is exact and uses Name, not the mixed-case spelling.
    return n == "!CLASSINFO" ? 1 : n == "SELF" ? 2 : 0;
  }
  IdentRecord *ResultIdent(IdentRecord *r) {
    auto *aux = static_cast<IdentRecord *>(r->Aux);
    if (aux && aux->Kind == tkTypDesc) return aux;
    return NamingIdent(r->Type);
  }

  void WriteParams(ByteWriter &w, IdentRecord *r) {
    std::vector<IdentRecord *> params;
    ForEachParam(r, [&](IdentRecord *p) { params.push_back(p); });
    // The count is stored in one byte, so 255 parameters pass and 256 stop the compilation.
    if (params.size() > 255) Fail("Too many parameters in unit interface: " + std::string(NameText(r->Name)));
    std::vector<uint32_t> refs;
    // Parameters of declared routines hold references into the type pool rather than nested
    // entries. Two parameters take 1 + 2 * 5 = 11 bytes.
    for (IdentRecord *p : params) refs.push_back(TypeRef(TypeIdentOfVar(p)));
    w.U8(uint8_t(params.size()));
    for (size_t i = 0; i < params.size(); ++i) {
      w.U8(uint8_t(params[i]->ProcFlags));
      w.U32(refs[i]);
    }
  }

  void WriteDeclaration(IdentRecord *id);
  void WriteRoutine(IdentRecord *id);
  void WriteVariable(IdentRecord *id);
  void WriteConstant(IdentRecord *id);

  PoolWriterEnv &env_;
  ByteWriter names_, types_, decls_;
  std::unordered_map<std::string, uint32_t> nameOffsets_;
  // Maps a type identifier to kPoolRef plus the offset of its first entry. Predefined types are
  // absent because they carry their reference in TypeId.
  std::unordered_map<const IdentRecord *, uint32_t> refs_;
  // Number of type entries currently open; NewTypePoolEntry limits it to bound the recursion.
  int depth_ = 0;
};

void PoolWriter::ClassDescriptor(TypeRecord *t) {
  IdentRecord *cls = t->TypeIdent;
  const ClassData *data = ClassDataOf(cls);
  const ClassMemberInfo *info = MemberOf(cls);
  // Without a recorded unit name the class is attributed to the unit being compiled.
  std::string unitName = data && data->UnitName ? std::string(NameText(data->UnitName)) : env_.unitMixedName;
  Name(types_, env_.symbols.Intern(unitName));
  // A class that is a member of another gives its owner's serial; any other class gives its own.
  types_.U32(uint32_t(info ? info->OwnerSerial : cls->Serial));
  types_.U8(info ? info->Visibility : kVisPublic);
  types_.U32(uint32_t(t->Size));
  types_.U32(uint32_t(data ? data->InstanceSize : t->Size));
  types_.U8(t->Managed);
  if (t->Ancestor) {
    types_.U8(1);
    // The ancestor's entry is nested here, ahead of the members. The class itself is already in
    // refs_, so members that mention it produce references.
    NewTypePoolEntry(t->Ancestor);
  } else {
    types_.U8(0);
  }
  for (IdentRecord *m = t->Members ? t->Members->FirstDecl() : nullptr; m; m = m->NextDecl) ClassMember(m);
  types_.U8(kListEnd);
}

void PoolWriter::ClassMember(IdentRecord *m) {
  const ClassMemberInfo *info = MemberOf(m);
  switch (m->Kind) {
    case tkVariable:
      types_.U8(kParamOrField);
      NewTypePoolEntry(TypeIdentOfVar(m));
      Name(types_, Declared(m));
      // A member without attached information counts as public.
      types_.U8(info ? info->Visibility : kVisPublic);
      types_.U8(IsPublished(m) ? 2 : 0);
      types_.U32(m->Value);
      return;
    case tkObjectProcedure:
    case tkObjectFunction:
    case tkClassProcedure:
    case tkClassFunction:
    case tkConstructorId:
    case tkDestructorId: return MethodMember(m);
    case tkProperty: return PropertyMember(m);
    default: return;  // other entries are not part of the interface
  }
}

uint8_t MethodCode(int32_t kind) {
  switch (kind) {
    case tkObjectProcedure: return kMethodObjProc;
    case tkObjectFunction: return kMethodObjFunc;
    case tkClassProcedure: return kMethodClassProc;
    case tkClassFunction: return kMethodClassFunc;
    case tkConstructorId: return kMethodCtor;
    // ClassMember passes on six kinds only, so the default stands for destructors. A new method
    // kind needs its own case here.
    default: return kMethodDtor;
  }
}

void PoolWriter::MethodMember(IdentRecord *m) {
  const ClassMemberInfo *info = MemberOf(m);
  const RoutineExtra *x = ExtraOf(m);
  types_.U8(MethodCode(m->Kind));
  Name(types_, m->Name);
  types_.U32(uint32_t(info ? info->OwnerSerial : 0));
  types_.U8(info ? info->Visibility : kVisPublic);
  uint16_t vindex = x ? x->VirtualIndex : 0;
  int32_t message = x ? x->MessageNo : 0;
  // Zero means "not virtual" or "no message" and is not written. A published method with index 5
  // and no message has flags 2 + 4 = 6, followed by its declared name and then 5.
  uint8_t flags = (IsPublished(m) ? 2 : 0) | (vindex ? 4 : 0) | (message ? 8 : 0);
  types_.U8(flags);
  if (flags & 2) Name(types_, Declared(m));
  // The message number comes before the virtual index, although its flag bit is the higher one.
  if (flags & 8) types_.U32(uint32_t(message));
  if (flags & 4) types_.U32(vindex);
  types_.U32(m->ProcFlags);
  ForEachParam(m, [&](IdentRecord *p) {
    types_.U8(kParamOrField);
    // The code byte is present for each parameter, but unlike in method types no parameter name
    // follows.
    types_.U8(HiddenParamCode(p));
    types_.U8(uint8_t(p->ProcFlags));
    NewTypePoolEntry(TypeIdentOfVar(p));
  });
  types_.U8(kListEnd);
  if (m->Kind == tkObjectFunction || m->Kind == tkClassFunction) NewTypePoolEntry(ResultIdent(m));
}

void PoolWriter::PropertyMember(IdentRecord *p) {
  const ClassMemberInfo *info = MemberOf(p);
  const PropertyRecord *pr = PropertyRecordOf(p);
  if (!pr) Fail("Illegal property in NewTypePoolEntry: " + std::string(NameText(p->Name)));
  types_.U8(kMemberProperty);
  NewTypePoolEntry(pr->TypeIdent ? pr->TypeIdent : NamingIdent(p->Type));
  Name(types_, p->Name);
  types_.U8(info ? info->Visibility : kVisPublic);
  types_.U8(pr->IsDefault);
  types_.U8(pr->ReadIsField);
  types_.U8(pr->WriteIsField);
  // Access counts as present if there is a method name or the field marker is set, so an offset of
  // 0 is still written for a field.
  bool reads = pr->ReadMethod || pr->ReadIsField, writes = pr->WriteMethod || pr->WriteIsField;
  uint8_t flags = (IsPublished(p) ? 2 : 0) | (reads ? 4 : 0) | (writes ? 8 : 0) | (pr->IndexParams ? 0x10 : 0) |
                  (pr->ReadSubField ? 0x20 : 0) | (pr->WriteSubField ? 0x40 : 0);
  types_.U8(flags);
  if (flags & 2) Name(types_, Declared(p));
  if (flags & 4) {
    types_.U32(uint32_t(pr->ReadOffset));
    // Field access needs the offset alone; method access adds the method's name.
    if (!pr->ReadIsField) Name(types_, pr->ReadMethod);
  }
  if (flags & 8) {
    types_.U32(uint32_t(pr->WriteOffset));
    if (!pr->WriteIsField) Name(types_, pr->WriteMethod);
  }
  if (flags & 0x20) types_.U32(uint32_t(pr->ReadSubField));
  if (flags & 0x40) types_.U32(uint32_t(pr->WriteSubField));
  // Index parameters come last among the optional parts, after both subfields, although their bit
  // 0x10 is lower.
  if (flags & 0x10) {
    int32_t n = 0;
    // The count bounds the walk because the chain may continue past the index parameters.
    for (IdentRecord *v = pr->IndexParams; v && n < pr->IndexParamCount; v = v->NextDecl, ++n)
      NewTypePoolEntry(NamingIdent(v->Type));
    types_.U8(kListEnd);
  }
  types_.U32(uint32_t(pr->IndexValue));
}

// An enumeration's values travel with its type entry, not as constants.
bool IsEnumValue(const IdentRecord *id) {
  // Membership is tested by identity in the type's own chain. A constant that merely has an
  // enumeration type is not found there and is written as an ordinary constant.
  const TypeRecord *t = id->Type;
  if (id->Kind != tkConstant || !t || t->Kind != tyEnum) return false;
  const IdentRecord *e = t->FirstElem;
  for (int32_t i = 0; e && i <= t->High; ++i, e = e->NextDecl)
    if (e == id) return true;
  return false;
}

void PoolWriter::WriteDeclaration(IdentRecord *id) {
  if (IsEnumValue(id)) {
    // Called for its side effect: the first value met writes the enumeration type, and the others
    // find it already there.
    TypeRef(NamingIdent(id->Type));
    return;
  }
  switch (id->Kind) {
    case tkConstant:
    case tkSetConstant: return WriteConstant(id);
    case tkProcedureId:
    case tkFunctionId: return WriteRoutine(id);
    case tkVariable: return WriteVariable(id);
    case tkTypDesc:
      // A type may already have been written while nested in an earlier one, in which case it is
      // not repeated.
      if (id->TypeId < kPredefinedRef && !refs_.count(id)) NewTypePoolEntry(id);
      return;
    default: return;
  }
}

void PoolWriter::WriteRoutine(IdentRecord *id) {
  bool function = id->Kind == tkFunctionId;
  uint32_t resultRef = function ? TypeRef(ResultIdent(id)) : 0;
  // Parameters are collected in a scratch buffer and copied in after the name, flags and import
  // data, where the record layout places them.
  ByteWriter params;
  WriteParams(params, id);
  const RoutineExtra *x = ExtraOf(id);
  const ImportRecord *imp = x ? x->Import : nullptr;
  decls_.U8(function ? kDeclFunction : kDeclProcedure);
  Name(decls_, id->Name);
  uint8_t flags = (IsPublished(id) ? kDeclFlagPublished : 0) | (imp ? kDeclFlagImported : 0) |
                  (imp && imp->ImportedName ? kDeclFlagImportByName : 0);
  decls_.U8(flags);
  if (flags & kDeclFlagPublished) Name(decls_, Declared(id));
  if (imp) {
    // DLL numbers start at 1, so number 1 selects dllNames[0] and 0 is rejected.
    if (imp->DllNo < 1 || imp->DllNo > env_.dllNames.size()) Fail("Illegal DLL reference in unit interface");
    Name(decls_, env_.symbols.Intern(env_.dllNames[imp->DllNo - 1]));
    // kDeclFlagImportByName tells the reader which of the two 32-bit values this is, a name
    // reference or an ordinal.
    if (imp->ImportedName) Name(decls_, imp->ImportedName);
    else decls_.U32(imp->Ordinal);
  }
  decls_.U32(id->ProcFlags);
  decls_.Raw(params.Bytes().data(), params.Bytes().size());
  if (function) decls_.U32(resultRef);
}

void PoolWriter::WriteVariable(IdentRecord *id) {
  uint32_t typeRef = TypeRef(TypeIdentOfVar(id));
  IdentRecord *target = IsAbsoluteVar(id) ? id->ResultVar : nullptr;
  decls_.U8(kDeclVariable);
  Name(decls_, id->Name);
  // An ABSOLUTE variable's second word is its offset into the target,
  // which the record's offset field carries.
  uint8_t flags = (IsPublished(id) ? kDeclFlagPublished : 0) | (target ? kDeclFlagAbsolute : 0) |
                  (!target && id->Value2 ? kDeclFlagAux2 : 0) | (id->Flags & kIdentThreadVar ? kDeclFlagThreadVar : 0);
  decls_.U8(flags);
  if (flags & kDeclFlagPublished) Name(decls_, Declared(id));
  if (target) {
    Name(decls_, target->Name);
    // A target in the unit itself has UnitNo 0, which leaves the name empty and writes 0 below.
    std::string unitName = target->UnitNo && env_.unitNameOf ? env_.unitNameOf(target) : "";
    decls_.U32(unitName.empty() ? 0 : NameRef(env_.symbols.Intern(unitName)));
    decls_.U32(target->Value2 ? uint32_t(target->Serial) : 0);
    decls_.U32(id->Value2);
  }
  decls_.U32(typeRef);
}

void PoolWriter::WriteConstant(IdentRecord *id) {
  TypeRecord *t = id->Type;
  if (!t) Fail("WriteConstant error");
  // Resolved before the record is begun, so an untyped or unwritable type fails first.
  uint32_t typeRef = TypeRef(NamingIdent(t));
  decls_.U8(kDeclConstant);
  Name(decls_, id->Name);
  decls_.U8(IsPublished(id) ? 2 : 0);
  if (IsPublished(id)) Name(decls_, Declared(id));
  decls_.U32(typeRef);
  int k = t->Kind;
  if (k >= 1 && k <= 13) {
    decls_.U32(id->Value);
  } else if (IsRealKind(k)) {
    // A real value takes 4 + 4 + 2 = 10 bytes, with the last part taken from the word in Locals.
    decls_.U32(id->Value);
    decls_.U32(id->Value2);
    decls_.U16(uint16_t(id->Locals.word));
  } else if (k == tyShortString || k == tyCString || k == tyAnsiString || IsCharArray(t)) {
    std::string_view text = NameText(ConstText(id));
    // Text of 255 characters is accepted; 256 is fatal.
    if (text.size() > 255) Fail("WriteConstant error");
    decls_.PText(text);
  } else if (k == tySet) {
    const SetValue *s = ConstSet(id);
    // A missing set value is written as a count of 0, the same as an empty set.
    decls_.U32(s ? s->Count : 0);
    for (uint32_t i = 0; s && i < s->Count; ++i) decls_.U32(uint32_t(s->Elements[i]));
  } else {
    Fail("WriteConstant error");
  }
}

}  // namespace

// The environment must outlive the call. Its symbol table can gain names and identifiers, and type
// records that had no name keep the one given to them here.
InterfacePools BuildInterfacePools(PoolWriterEnv &env) { return PoolWriter(env).Build(); }

}  // namespace tv::unit
