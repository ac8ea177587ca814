/*
 * Turns the compiler's type records into the descriptions the debug layer works with, following
 * the type graph depth first. Of looks a type up in made_ and on a miss enters an empty
 * description, which Describe then fills with the size, the form and the details of its kind.
 * Pointer targets, elements, fields and ancestors go back through Of, so shared types share one
 * description and cycles end at an entry already made. Descriptions refer to each other by plain
 * pointers into made_, so they live no longer than the map object.
 */
#include "codegen/tables/debug_type_map.h"

#include "frontend/sema/attached_records.h"
#include "frontend/sema/ident_record.h"
#include "frontend/sema/scopes.h"

namespace tv {

namespace {

using debug::DebugPrimitive;
using debug::DebugTypeForm;

// The names do not match one to one: tyInteger becomes SmallInt and tyReal becomes Double. For
// other kinds the result is false and out is left untouched, so Describe can go on with its own
// switch.
bool PrimitiveOf(int kind, DebugPrimitive &out) {
  switch (kind) {
    case tyBoolean: out = DebugPrimitive::Boolean; return true;
    case tyByteBool: out = DebugPrimitive::ByteBool; return true;
    case tyWordBool: out = DebugPrimitive::WordBool; return true;
    case tyLongBool: out = DebugPrimitive::LongBool; return true;
    case tyChar: out = DebugPrimitive::Char; return true;
    case tyShortInt: out = DebugPrimitive::ShortInt; return true;
    case tyInteger: out = DebugPrimitive::SmallInt; return true;
    case tyLongInt: out = DebugPrimitive::LongInt; return true;
    case tyByte: out = DebugPrimitive::Byte; return true;
    case tyWord: out = DebugPrimitive::Word; return true;
    case tyLongWord: out = DebugPrimitive::LongWord; return true;
    case tySingle: out = DebugPrimitive::Single; return true;
    case tyReal: out = DebugPrimitive::Double; return true;
    case tyExtended: out = DebugPrimitive::Extended; return true;
    case tyInternal: out = DebugPrimitive::Internal4; return true;
    default: return false;
  }
}

std::string DeclaredName(const IdentRecord *id) {
  return std::string(NameText(id->MixedName ? id->MixedName : id->Name));
}

}  // namespace

// The fields of a record, object or class in declaration order (own
// fields only: an object's or class's ancestor is described apart).
void DebugTypeMap::DescribeFields(const TypeRecord &t, debug::DebugType &out) {
  if (!t.Members) return;
  for (const IdentRecord *f = t.Members->FirstDecl(); f; f = f->NextDecl) {
    // The member list can hold more than fields, so both the kind and the pmField mark are
    // required.
    if (f->Kind != tkVariable || f->ProcFlags != pmField || !f->Type) continue;
    out.fields.push_back({DeclaredName(f), Of(f->Type), f->Value});
  }
}

// Enumeration elements follow each other in declaration order from the
// identifier of the low value.
static void DescribeElements(const TypeRecord &t, debug::DebugType &out) {
  const IdentRecord *e = t.FirstElem;
  // Low 0 and High 2 give three rounds. The inner loop passes over declarations that are not
  // constants of this type without using up a round, and the difference is taken in 64 bits so
  // that a wide range cannot overflow.
  for (int64_t i = 0; e && i <= int64_t(t.High) - t.Low; ++i, e = e->NextDecl) {
    while (e && (e->Kind != tkConstant || e->Type != &t)) e = e->NextDecl;
    if (!e) break;
    out.elements.push_back({DeclaredName(e), e->Value});
  }
}

const debug::DebugType *DebugTypeMap::Of(const TypeRecord *type) {
  if (!type) return nullptr;
  auto found = made_.find(type);
  if (found != made_.end()) return found->second.get();
  // Entered before its parts are described: a pointer back to the type
  // (a linked list) finds this entry.
  debug::DebugType &out = *(made_[type] = std::make_unique<debug::DebugType>());
  // Describe may call Of again and make made_ grow; out stays valid because the description is a
  // heap object of its own and only the pointer to it is stored in the map.
  Describe(*type, out);
  return &out;
}

void DebugTypeMap::Describe(const TypeRecord &t, debug::DebugType &out) {
  // A negative size is recorded as 0 instead of wrapping to a huge unsigned value.
  out.size = t.Size > 0 ? uint32_t(t.Size) : 0;
  if (PrimitiveOf(t.Kind, out.primitive)) {
    out.form = DebugTypeForm::Primitive;
    return;
  }
  switch (t.Kind) {
    case tyShortString: out.form = DebugTypeForm::String; out.string = debug::DebugStringForm::Short; return;
    case tyAnsiString: out.form = DebugTypeForm::String; out.string = debug::DebugStringForm::Ansi; return;
    case tyCString: out.form = DebugTypeForm::String; out.string = debug::DebugStringForm::C; return;
    case tyPointer:
      if (!t.Target || !t.Target->Type) {
        out.form = DebugTypeForm::UntypedPointer;
        return;
      }
      out.form = DebugTypeForm::Pointer;
      out.target = Of(t.Target->Type);
      return;
    case tyProcType: case tyFuncType: case tyMethodProc: case tyMethodFunc:
      out.form = DebugTypeForm::Procedural;
      return;
    case tyArray:
      // An open array, or one lacking its element or index type, returns early with the size set
      // and the form at its initial value.
      if (t.Open || !t.ElemType || !t.IndexType) return;
      out.form = DebugTypeForm::Array;
      out.target = Of(t.ElemType);
      out.low = t.IndexType->Low;
      out.high = t.IndexType->High;
      return;
    case tySet:
      if (!t.ElemType) return;
      out.form = DebugTypeForm::Set;
      out.target = Of(t.ElemType);
      return;
    case tyRecord:
      out.form = DebugTypeForm::Record;
      DescribeFields(t, out);
      return;
    case tyObject:
    case tyClass: {
      out.form = t.Kind == tyClass ? DebugTypeForm::Class : DebugTypeForm::Object;
      // A class variable holds a reference: the record describes the instance.
      if (const ClassData *c = t.TypeIdent ? ClassDataOf(t.TypeIdent) : nullptr)
        if (c->InstanceSize > 0) out.size = uint32_t(c->InstanceSize);
      // A type named as its own ancestor is skipped, because Of would return this same entry and
      // the ancestor chain would never end.
      if (t.Ancestor && t.Ancestor->Type && t.Ancestor->Type != &t) out.ancestor = Of(t.Ancestor->Type);
      DescribeFields(t, out);
      return;
    }
    case tyEnum:
      out.form = DebugTypeForm::Enumeration;
      DescribeElements(t, out);
      return;
    default:
      return;  // Other
  }
}

}  // namespace tv
