// The symbol-information stream at the end of a unit file: one record per
// interface declaration for the development environment, then the block
// of the names the records refer to.
#include <unordered_map>

#include "frontend/sema/attached_records.h"
#include "support/bytes.h"
#include "units/unit_format.h"
#include "units/unit_file.h"

namespace tv::unit {

namespace {

// Writes two streams side by side: w_ receives the records in declaration order, strings_ the
// names, which records refer to by offset. Build walks the scope, Declaration chooses a record
// form by identifier kind, and types go on to their members, parameters or elements. Build then
// appends the name block to the records. The codes are stored in the stream, so renumbering them
// changes the format; they start at 1 because a zero byte ends the records and the lists of
// members and parameters.
enum SymbolCode : uint8_t {
  kSymOther = 1,
  kSymVariable = 2,
  kSymConstant = 3,
  kSymClass = 4,
  kSymProcedure = 5,
  kSymFunction = 6,
  kSymObject = 7,
  kSymRecord = 8,
  kSymProperty = 9,
  kSymConstructor = 10,
  kSymDestructor = 11,
  kSymEnum = 12,
  kSymSet = 13,
  kSymPointer = 14,
};

// Kinds without an entry give nullptr, and TypeName then tries the procedural kinds. The labels
// must stay in step with the type kinds.
const char *PredefinedNameOfKind(int kind) {
  switch (kind) {
    case 1: return "Boolean";
    case 2: return "ByteBool";
    case 3: return "WordBool";
    case 4: return "LongBool";
    case 5: return "Char";
    case 6: return "ShortInt";
    case 7: return "Integer";
    case 8: return "LongInt";
    case 9: return "Byte";
    case 10: return "Word";
    case 11: return "LongWord";
    case 13: return "Pointer";
    case 15: return "String";
    case 18: return "Single";
    case 19: return "Double";
    case 20: return "Real";
    case 21: return "Extended";
    case 26: return "CString";
    case 32: return "File";
    case 34: return "AnsiString";
    case 35: return "Variant";
    default: return nullptr;
  }
}

// A leading '?' marks a name that was not written in the source; a null or empty name does not
// count as hidden.
bool Hidden(InternedName n) { return n && NameLength(n) > 0 && n[0] == '?'; }

class SymbolInfoWriter {
 public:
  std::vector<uint8_t> Build(ScopeTable *scope) {
    for (IdentRecord *id = scope ? scope->FirstDecl() : nullptr; id; id = id->NextDecl) {
      // Skips identifiers of other units, those outside the interface and hidden names.
      if (id->UnitNo != 0 || !(id->Flags & kIdentInterface) || Hidden(id->Name)) continue;
      Declaration(id);
    }
    // Stands where the next record's code would be and so ends the records; the size of the name
    // block follows.
    w_.U8(0);
    w_.U32(strings_.Position());
    w_.U8(1);
    w_.Raw(strings_.Bytes().data(), strings_.Bytes().size());
    w_.U8(0);
    // Moves the buffer out, so a writer serves for one Build only.
    return std::move(w_.Bytes());
  }

 private:
  // Offsets start at 1, counted from the byte 1 that Build puts before the names, which leaves 0
  // free for "no name". The first name gets 1, and asking for it again returns 1 without storing
  // it twice. Text is cut to 255 characters before the lookup.
  uint32_t Ref(std::string_view text) {
    text = text.substr(0, 255);
    auto [it, fresh] = refs_.try_emplace(std::string(text), strings_.Position() + 1);
    if (fresh) strings_.PText(text);
    return it->second;
  }
  void Name(const IdentRecord *id) { w_.U32(Ref(NameText(id->MixedName ? id->MixedName : id->Name))); }
  void Line(const IdentRecord *id) { w_.U16(id->Line); }

  // The name of a type identifier; anonymous ones by their kind.
  void TypeName(const IdentRecord *t) {
    if (!t) return w_.U32(0);
    if (!Hidden(t->Name)) return Name(t);
    int kind = t->Type ? t->Type->Kind : 0;
    // Hidden types get a readable name from their kind where there is one; the rest fall through
    // to their own '?' name.
    if (const char *name = PredefinedNameOfKind(kind)) return w_.U32(Ref(name));
    if (kind == tyProcType || kind == tyMethodProc) return w_.U32(Ref("Procedure"));
    if (kind == tyFuncType || kind == tyMethodFunc) return w_.U32(Ref("Function"));
    Name(t);
  }
  // A type identifier held in Aux wins over the type's own; the Kind test is needed because Aux is
  // untyped.
  static const IdentRecord *TypeIdentOfVar(const IdentRecord *v) {
    auto *aux = static_cast<const IdentRecord *>(v->Aux);
    if (aux && aux->Kind == tkTypDesc) return aux;
    return v->Type ? v->Type->TypeIdent : nullptr;
  }

  void Params(const IdentRecord *r) {
    ScopeTable *table = r->Locals.table;
    for (IdentRecord *v = table ? table->FirstDecl() : nullptr; v; v = v->NextDecl) {
      // The table can hold more than parameters, so only variables with a mode from pmVar to
      // pmConst are written.
      if (v->Kind != tkVariable || v->ProcFlags < pmVar || v->ProcFlags > pmConst) continue;
      // The mode byte is 1 for pmVar, 3 for pmValue and 2 for the rest of the range, never 0,
      // which ends the list.
      w_.U8(v->ProcFlags == pmVar ? 1 : v->ProcFlags == pmValue ? 3 : 2);
      Name(v);
      TypeName(TypeIdentOfVar(v));
    }
    w_.U8(0);
  }

  void Routine(const IdentRecord *r, uint8_t code) {
    w_.U8(code);
    w_.U16(uint16_t(r->ProcFlags));
    Name(r);
    Line(r);
    // Only function records carry a result type, placed between the line and the parameters, so a
    // reader must go by the code.
    if (code == kSymFunction) TypeName(r->Aux ? static_cast<const IdentRecord *>(r->Aux) : r->Type ? r->Type->TypeIdent : nullptr);
    Params(r);
  }
  void Variable(const IdentRecord *v) {
    w_.U8(kSymVariable);
    Name(v);
    Line(v);
    TypeName(TypeIdentOfVar(v));
  }

  // Returns false for entries that are not written.
  bool Member(const IdentRecord *m) {
    switch (m->Kind) {
      case tkVariable: Variable(m); return true;
      case tkObjectProcedure:
      case tkClassProcedure: Routine(m, kSymProcedure); return true;
      case tkObjectFunction:
      case tkClassFunction: Routine(m, kSymFunction); return true;
      case tkConstructorId: Routine(m, kSymConstructor); return true;
      case tkDestructorId: Routine(m, kSymDestructor); return true;
      case tkProperty: {
        w_.U8(kSymProperty);
        Name(m);
        Line(m);
        const PropertyRecord *pr = PropertyRecordOf(m);
        TypeName(pr && pr->TypeIdent ? pr->TypeIdent : m->Type ? m->Type->TypeIdent : nullptr);
        return true;
      }
      default: return false;
    }
  }
  void Members(const TypeRecord *t, bool visibility) {
    for (IdentRecord *m = t->Members ? t->Members->FirstDecl() : nullptr; m; m = m->NextDecl) {
      // Member must come first in this test because it writes the record; with the operands
      // swapped, record types would lose their fields. The visibility byte follows only records
      // really written.
      if (!Member(m) || !visibility) continue;
      const ClassMemberInfo *info = MemberOf(m);
      w_.U8(info ? info->Visibility : kVisPublic);
    }
    w_.U8(0);
  }

  void TypeIdent(const IdentRecord *id) {
    const TypeRecord *t = id->Type;
    // An identifier that is not the type's own gets kind 0 and takes the default branch: after B =
    // A, where the type's TypeIdent is A, B is written as kSymOther with a type name instead of
    // repeating A's fields.
    int kind = t && t->TypeIdent == id ? t->Kind : 0;
    switch (kind) {
      case tyClass:
      case tyObject: {
        w_.U8(kind == tyClass ? kSymClass : kSymObject);
        Name(id);
        Line(id);
        // An ancestor takes two references, unit name and class name. Ref never returns 0, so a
        // first value of 0 means no ancestor and no second value follows.
        if (t->Ancestor) {
          const ClassData *up = ClassDataOf(t->Ancestor);
          w_.U32(Ref(up && up->UnitName ? NameText(up->UnitName) : std::string_view("")));
          Name(t->Ancestor);
        } else {
          w_.U32(0);
        }
        return Members(t, true);
      }
      case tyRecord:
        w_.U8(kSymRecord);
        Name(id);
        Line(id);
        return Members(t, false);
      case tyEnum: {
        w_.U8(kSymEnum);
        Name(id);
        Line(id);
        const IdentRecord *e = t->FirstElem;
        // High stops the walk, since the chain may run on into other declarations: with High at 2,
        // at most three names are written.
        for (int32_t i = 0; e && i <= t->High; ++i, e = e->NextDecl) Name(e);
        return w_.U32(0);
      }
      case tyPointer:
        w_.U8(kSymPointer);
        Name(id);
        Line(id);
        return TypeName(t->Target);
      case tySet: {
        w_.U8(kSymSet);
        Name(id);
        Line(id);
        const IdentRecord *elem = t->ElemType ? t->ElemType->TypeIdent : nullptr;
        // Unlike TypeName, a hidden element type is written as 0 and not by its kind.
        return elem && !Hidden(elem->Name) ? Name(elem) : w_.U32(0);
      }
      default:
        w_.U8(kSymOther);
        Name(id);
        Line(id);
        TypeName(id->Aux ? static_cast<const IdentRecord *>(id->Aux) : t ? t->TypeIdent : nullptr);
    }
  }

  // Other identifier kinds leave no trace in the stream.
  void Declaration(const IdentRecord *id) {
    switch (id->Kind) {
      case tkConstant:
      case tkSetConstant:
        w_.U8(kSymConstant);
        Name(id);
        Line(id);
        return;
      case tkVariable: return Variable(id);
      case tkProcedureId: return Routine(id, kSymProcedure);
      case tkFunctionId: return Routine(id, kSymFunction);
      case tkTypDesc: return TypeIdent(id);
      default: return;
    }
  }

  ByteWriter w_, strings_;
  std::unordered_map<std::string, uint32_t> refs_;
};

}  // namespace

// A new writer for each call keeps names and offsets of different units apart. A null scope gives
// just seven bytes: 0, a four-byte size of 0, 1 and 0.
std::vector<uint8_t> BuildSymbolInfo(ScopeTable *unitScope, SymbolTable &) { return SymbolInfoWriter().Build(unitScope); }

}  // namespace tv::unit
