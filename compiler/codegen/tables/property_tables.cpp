// Published property tables: the property list, the detail record of each
// published property (accessors, size, type data) and the name table the
// type data points into.
//
//   "U.!PROPERTYINFO!<n>!":  dword end of the details, dword name table;
//     per listed property: name, visibility byte, dword detail or 0; 0;
//     per published property: read, write, dword size, type data; 0
//   "?U.!PROPERTYNAMEINFO!<n>!":  byte 0, then the names as short strings;
//     type data refer to a name by its offset (the first is 1)
#include <cctype>

#include "codegen/tables/class_tables.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

// Writes the published property tables of one class. EmitPropertyTables opens the main table,
// EmitPropertyList writes the list and returns a label for each property the class publishes
// itself, and EmitDetail then defines those labels in the same order. While the details go out,
// EmitNameRef collects the type data's names in names_ and writes only their offsets. The name
// table is emitted last from that list, so names_ and nextNameOffset_ start afresh for each class,
// and the order of the list must stay as it was collected.
enum TypeDataCode : uint8_t {
  kTdUnsigned = 128,
  kTdSigned = 129,
  kTdReal = 130,
  kTdClass = 131,
  kTdShortString = 132,
  kTdEnum = 133,
  kTdSet = 134,
  kTdBoolean = 135,
  kTdChar = 136,
  kTdCString = 137,
  kTdClassRef = 138,
  kTdMethodProc = 139,
  kTdMethodFunc = 140,
  kTdRecord = 141,
  kTdAnsiString = 143,
  kTdOther = 0,
};

// The code tells a reader what follows: nothing for none, a dword offset for a field, a code
// address for a static method, a dword index for a virtual one.
enum AccessCode : uint8_t { kAccessNone = 0, kAccessField = 1, kAccessStatic = 2, kAccessVirtual = 3 };

// The same-named member of the nearest ancestor that declares one.
IdentRecord *Inherited(const IdentRecord *cls, InternedName name) {
  // Starts at the parent, so the class's own member is not returned. An ancestor without a member
  // table ends the search.
  for (const IdentRecord *a = cls->Type->Ancestor; a && a->Type && a->Type->Members; a = a->Type->Ancestor)
    if (IdentRecord *m = a->Type->Members->Find(name)) return m;
  return nullptr;
}

uint8_t Visibility(const IdentRecord *member) {
  const MemberInfo *info = static_cast<const MemberInfo *>(member->ClassInfo);
  return info ? info->Visibility : 0;
}

uint8_t TypeCode(int kind) {
  switch (kind) {
    case tyByte: case tyWord: case tyLongWord: return kTdUnsigned;
    case tyShortInt: case tyInteger: case tyLongInt: return kTdSigned;
    case tySingle: case tyReal: case tyExtended: case tyComp: case tyCurrency: return kTdReal;
    case tyClass: return kTdClass;
    case tyShortString: return kTdShortString;
    case tyEnum: return kTdEnum;
    case tySet: return kTdSet;
    case tyBoolean: return kTdBoolean;
    case tyChar: return kTdChar;
    case tyCString: return kTdCString;
    case tyClassRef: return kTdClassRef;
    case tyMethodProc: return kTdMethodProc;
    case tyMethodFunc: return kTdMethodFunc;
    case tyRecord: return kTdRecord;
    case tyAnsiString: return kTdAnsiString;
    default: return kTdOther;
  }
}

std::string TypeName(const TypeRecord *t, bool upper) {
  // The empty result still gets an entry when passed to EmitNameRef, so the reference is not 0.
  if (!t || !t->TypeIdent) return "";
  std::string s(upper ? NameText(t->TypeIdent->Name) : Declared(t->TypeIdent));
  return s;
}

}  // namespace

void ClassTables::EmitNameRef(std::string_view name) {
  for (const auto &[text, offset] : names_)
    if (text == name) return as_.EmitDD(int32_t(offset));
  names_.emplace_back(std::string(name), nextNameOffset_);
  as_.EmitDD(int32_t(nextNameOffset_));
  // Counts the length byte and the characters, matching the short string written later: "clRed" at
  // 1 takes 6 bytes, so the next new name gets 7.
  nextNameOffset_ += uint32_t(name.size()) + 1;
}

// Every constant of the module's outermost scope of an integer or real
// type the module declares itself: name, then a dword or the extended
// value as five words.
void ClassTables::EmitNamedConstants(const TypeRecord *type, bool real) {
  const IdentRecord *id = type->TypeIdent;
  // For an unnamed, predefined or imported type the loop does not run, and the list is its closing
  // zero alone.
  bool predefined = !id || id->TypeId >= kPredefinedTypeBase || id->UnitNo != 0;
  for (IdentRecord *c = scope_ && !predefined ? scope_->FirstDecl() : nullptr; c; c = c->NextDecl) {
    // Types are compared by record, so a constant of another type with the same range is not
    // listed.
    if (c->Kind != tkConstant || c->Type != type || c->UnitNo != 0) continue;
    EmitNameRef(Declared(c));
    if (!real) {
      as_.EmitDD(int32_t(c->Value));
      continue;
    }
    // Low word first; the fifth and highest word is kept in Locals.
    uint16_t words[5] = {uint16_t(c->Value), uint16_t(c->Value >> 16), uint16_t(c->Value2),
                         uint16_t(c->Value2 >> 16), uint16_t(c->Locals.word)};
    for (uint16_t w : words) as_.EmitDW(w);
  }
  // Name offsets start at 1, so a zero dword cannot be taken for a name and ends the list.
  as_.EmitDD(0);
}

void ClassTables::EmitTypeData(const TypeRecord *type) {
  uint8_t code = type ? uint8_t(TypeCode(type->Kind)) : uint8_t(kTdOther);
  as_.EmitDB(code);
  switch (code) {
    case kTdUnsigned: case kTdSigned: case kTdReal:
      EmitNamedConstants(type, code == kTdReal);
      break;
    case kTdClass:
      EmitNameRef(TypeName(type, true));
      as_.EmitDDNamedLabel(VmtLabel(type->TypeIdent));
      break;
    case kTdEnum: {
      as_.EmitDD(0);
      int32_t high = type->Low + type->High;
      as_.EmitDD(high);
      const IdentRecord *e = type->FirstElem;
      // Writes one reference per value even if the element list ends early, so a name's position
      // remains its ordinal value.
      for (int32_t v = 0; v <= high; ++v, e = e ? e->NextDecl : nullptr) EmitNameRef(e ? Declared(e) : "");
      break;
    }
    case kTdSet:
      // The element type's data follow directly after the set's code; a null element type adds
      // just the code 0.
      EmitTypeData(type->ElemType);
      break;
    case kTdClassRef:
      EmitNameRef(type->ClassIdent ? std::string(NameText(type->ClassIdent->Name)) : "");
      break;
    case kTdMethodProc: case kTdMethodFunc: {
      ScopeTable *params = type->Routine ? type->Routine->Locals.table : nullptr;
      for (IdentRecord *v = params ? params->FirstDecl() : nullptr; v; v = v->NextDecl) {
        // The loop stops at the first entry that is not a parameter, so it relies on the
        // parameters standing first in the routine's scope.
        if (v->Kind != tkVariable || v->ProcFlags < pmVar || v->ProcFlags > pmConst) break;
        EmitNameRef(Declared(v));
        as_.EmitDB(uint8_t(v->ProcFlags));  // 1 VAR, 2 value, 3 CONST
        if (v->Type && v->Type->TypeIdent) EmitNameRef(Declared(v->Type->TypeIdent));
        else as_.EmitDD(0);
      }
      as_.EmitDD(0);
      if (code == kTdMethodFunc) {
        const IdentRecord *r = type->Routine;
        EmitNameRef(r && r->Type ? TypeName(r->Type, false) : "");
      }
      break;
    }
    case kTdRecord:
      if (type->Members)
        for (IdentRecord *f = type->Members->FirstDecl(); f; f = f->NextDecl) {
          if (f->Kind != tkVariable) continue;
          EmitNameRef(Declared(f));
          as_.EmitDD(int32_t(f->Value));
          as_.EmitDD(f->Type ? f->Type->Size : 0);
          // Recursion writes a nested record's fields in place, with their own closing zero,
          // before the next outer field.
          EmitTypeData(f->Type);
        }
      as_.EmitDD(0);
      break;
    default:
      break;
  }
}

// A specifier names a field (its offset), a virtual method (its index) or
// a static one (its code); it is looked up from the class that declares it.
void ClassTables::EmitAccess(IdentRecord *cls, const PropertyRecord &pr, bool read) {
  InternedName name = read ? pr.ReadMethod : pr.WriteMethod;
  IdentRecord *member = read ? pr.ReadIdent : pr.WriteIdent;
  if (!name && !member) return as_.EmitDB(kAccessNone);
  // Fields are handled before the lookup because they need only an offset and would fail the
  // routine check below.
  if ((read ? pr.ReadIsField : pr.WriteIsField) != 0) {
    as_.EmitDB(kAccessField);
    return as_.EmitDD(read ? pr.ReadOffset : pr.WriteOffset);
  }
  if (!member) {
    for (const IdentRecord *c = cls; c && c->Type && !member; c = c->Type->Ancestor)
      if (c->Type->Members) member = c->Type->Members->Find(name);
  }
  if (!member || !IsRoutineKind(member->Kind)) diag_.FatalError(kErrInternal, "Published procedure not found");
  // Index 0 means the method is not virtual. A virtual reader with index 5 is written as 3, 5, 0,
  // 0, 0.
  if (uint16_t index = VirtualIndexOf(member)) {
    as_.EmitDB(kAccessVirtual);
    return as_.EmitDD(index);
  }
  as_.EmitDB(kAccessStatic);
  as_.EmitDDNamedLabel(MethodLabel(member));
}

void ClassTables::EmitDetail(IdentRecord *cls, IdentRecord *property, int32_t label) {
  const PropertyRecord *pr = PropertyRecordOf(property);
  // The label comes before any output, since the list's dword must point at the read accessor.
  as_.DefineLocalLabel(label);
  if (!pr) diag_.FatalError(kErrInternal, "Published procedure not found");
  EmitAccess(cls, *pr, true);
  EmitAccess(cls, *pr, false);
  as_.EmitDD(pr->Type ? pr->Type->Size : 0);
  EmitTypeData(pr->Type);
}

void ClassTables::EmitPropertyList(IdentRecord *cls, std::vector<std::pair<IdentRecord *, int32_t>> &details) {
  ForEachMember(cls, [&](IdentRecord *m) {
    if (m->Kind != tkProperty) return;
    bool own = IsPublished(m);
    // A property not published here is still listed, with detail 0, if the nearest ancestor's
    // member of that name is a published property. Other unpublished properties are left out.
    IdentRecord *inherited = own ? nullptr : Inherited(cls, m->Name);
    if (!own && !(inherited && inherited->Kind == tkProperty && IsPublished(inherited))) return;
    as_.EmitDBString(Declared(m));
    as_.EmitDB(Visibility(m));
    if (!own) return as_.EmitDD(0);
    int32_t label = as_.NewLocalLabel();
    as_.EmitDDLocalLabel(label);
    details.push_back({m, label});
  });
  as_.EmitDD(0);
}

void ClassTables::EmitPropertyTables(IdentRecord *cls) {
  std::string n = std::to_string(cls->Serial);
  std::string nameTable = "?" + module_ + ".!PROPERTYNAMEINFO!" + n + "!";
  names_.clear();
  // Offset 0 is taken by the zero byte that opens the name table.
  nextNameOffset_ = 1;
  Open(module_ + ".!PROPERTYINFO!" + n + "!");
  // Referred to before it is defined; it ends up behind the zero that closes the details.
  int32_t end = as_.NewLocalLabel();
  as_.EmitDDLocalLabel(end);
  as_.EmitDDNamedLabel(nameTable);
  std::vector<std::pair<IdentRecord *, int32_t>> details;
  EmitPropertyList(cls, details);
  for (const auto &[property, label] : details) EmitDetail(cls, property, label);
  as_.EmitDD(0);
  as_.DefineLocalLabel(end);
  Close();
  // Opened only now because the details were still adding names; the table's label was already
  // referred to above.
  Open(nameTable);
  as_.EmitDB(0);
  for (const auto &entry : names_) as_.EmitDBString(entry.first);
  names_.clear();
  Close();
}

}  // namespace tv
