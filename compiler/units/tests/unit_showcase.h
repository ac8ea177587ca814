// A unit interface with one declaration of each construct a unit file
// carries, built the way the declaration parsers leave their records.
#pragma once

#include "unit_test_util.h"

namespace unittest {

using namespace tv;
using namespace tv::unit;

// Fills the symbol tables of a FileEnv with a fixed set of declarations and writes them out as a
// unit file, so that tests have known contents to read back. The small helpers make ordinal types,
// classes and methods with their membership records. BuildShowcase combines them with Builder, and
// the order matters because later declarations point at the records of earlier ones. It also fills
// the DLL name list that the import records refer to by number. WriteShowcaseUnit then hands the
// module table and that list to UnitLoaderCore.
inline TypeRecord *Ordinal(Arena &heap, int kind, int size, int low, int high) {
  // The bounds are passed on with high before low, the reverse of this helper's own parameters: a
  // 0..9 type goes out as 9, 0.
  return NewRangeTypeDesc(heap, size, kind, high, low, nullptr);
}

// Copies the ancestor and serial out of cls, so cls->Type, its Ancestor and the serial must be set
// before the call; later changes to the class do not reach the record.
inline ClassMemberInfo *Member(Arena &heap, IdentRecord *m, IdentRecord *cls, uint8_t vis) {
  auto *info = heap.New<ClassMemberInfo>();
  info->OwnerType = cls;
  info->Visibility = vis;
  info->Ancestor = cls->Type->Ancestor;
  info->OwnerSerial = cls->Serial;
  m->ClassInfo = info;
  return info;
}

inline IdentRecord *NewClass(Builder &b, const char *upper, const char *mixed, IdentRecord *ancestor) {
  Arena &heap = b.f.heap();
  TypeRecord *t = NewTypeDesc(heap, 4, tyClass, nullptr);
  IdentRecord *cls = b.TypeIdent(upper, mixed, t);
  t->Members = b.f.symbols.NewScopeTable();
  t->Ancestor = ancestor;
  // The class is its own owner here. This has to follow the Ancestor assignment, since Member
  // copies that pointer.
  Member(heap, cls, cls, kVisPublic);
  auto *data = heap.New<ClassData>();
  data->InstanceSize = 16;
  data->FieldEnd = 16;
  // Equals the highest VirtualIndex BuildShowcase gives out, the 6 of WMPAINT; raise it when
  // adding a virtual method with a higher index.
  data->MaxVirtual = 6;
  data->UnitName = b.f.N("Showcase");
  // Further holds integers, so the pointer is stored as one and must be cast back to ClassData
  // when read.
  cls->Further[3] = reinterpret_cast<uintptr_t>(data);
  return cls;
}

// Enters the method in the class's own member table and not among the unit's globals, which lets
// TBASE and TCHILD each have a RUN. The class must come from NewClass, because its Members table
// has to exist.
inline IdentRecord *Method(Builder &b, IdentRecord *cls, int32_t kind, const char *upper, uint8_t vis) {
  IdentRecord *m = b.f.symbols.NewIdent(kind, b.f.N(upper), nullptr);
  m->Serial = b.f.symbols.NextSerial();
  m->Locals.table = b.f.symbols.NewScopeTable();
  Member(b.f.heap(), m, cls, vis);
  EnsureExtra(b.f.heap(), m)->ClassType = cls;
  cls->Type->Members->Enter(m);
  return m;
}

// UNIT Showcase: one declaration of each construct the interface carries.
inline void BuildShowcase(FileEnv &f, std::vector<std::string> &dlls) {
  Builder b{f};
  Arena &heap = f.heap();
  StdTypes &std = f.std;
  // Builder takes identifiers for parameters and variables and reads the type through them, so the
  // identifiers are fetched once here.
  IdentRecord *integer = std.integer->TypeIdent, *longInt = std.longInt->TypeIdent;
  // Constants of every kind.
  b.Const("MAXCOUNT", std.integer, 100);
  b.Const("LETTER", std.chr, 'Q');
  b.Const("FLAG", std.boolean, 1);
  // Constant values are unsigned 32-bit words: -5 is stored as 0xFFFFFFFB, and only the signed
  // type tells a reader how to take it.
  b.Const("NEGATIVE", std.longInt, uint32_t(-5));
  // The 0 is only a filler; the text is attached by the next call, as the floating value is for
  // PI2.
  IdentRecord *greeting = b.Const("GREETING", std.string, 0);
  SetConstText(greeting, f.N("Hello, unit"));
  IdentRecord *pi = b.Const("PI2", std.extended, 0);
  SetConstFloat(pi, 6.28318L);
  // Enumeration and a constant of it.
  TypeRecord *colorT = NewEnumTypeDesc(heap, nullptr);
  IdentRecord *color = b.TypeIdent("TCOLOR", "TColor", colorT);
  const char *values[] = {"RED", "GREEN", "BLUE"};
  // Each element's value is its position, so RED is 0, GREEN 1 and BLUE 2. FirstElem is set once,
  // on RED, and Aux leads from an element back to the enumeration's identifier.
  for (int i = 0; i < 3; ++i) {
    IdentRecord *e = b.Const(values[i], colorT, uint32_t(i));
    e->Aux = color;
    if (!colorT->FirstElem) colorT->FirstElem = e;
  }
  // The bounds follow the three elements above and must change together with the values array.
  colorT->Low = 0;
  colorT->High = 2;
  b.Const("DEFAULTCOLOR", colorT, 1);
  // Sets and a set constant.
  TypeRecord *setT = NewTypeDesc(heap, 32, tySet, nullptr);
  // With Char elements the set needs one bit for each of 256 values, hence the 32 bytes of its
  // size.
  setT->ElemType = std.chr;
  b.TypeIdent("TCHARSET", "TCharSet", setT);
  IdentRecord *vowels = b.Decl(tkSetConstant, "VOWELS");
  vowels->Type = setT;
  // Static because SetValue keeps only a pointer to the array, and the unit is written after this
  // function has returned.
  static const int32_t elements[] = {'A', 'E', 'I'};
  auto *sv = heap.New<SetValue>();
  sv->Count = 3;
  sv->Elements = elements;
  SetConstSet(vowels, sv);
  // Alias, subrange, record, pointer, array, string[20].
  b.TypeIdent("TCOUNT", "TCount", std.integer);
  b.TypeIdent("TDIGIT", "TDigit", Ordinal(heap, tyByte, 1, 0, 9));
  TypeRecord *pointT = NewRecordTypeDesc(heap, nullptr);
  IdentRecord *point = b.TypeIdent("TPOINT", "TPoint", pointT);
  pointT->Size = 8;
  for (int i = 0; i < 2; ++i) {
    IdentRecord *fld = f.symbols.NewIdent(tkVariable, f.N(i ? "Y" : "X"), std.longInt);
    fld->MixedName = f.N(i ? "Y" : "X");
    fld->ProcFlags = pmField;
    // Field offsets: X at 0 and Y at 4, which with two 4-byte fields gives the record size of 8.
    fld->Value = uint32_t(4 * i);
    fld->Aux = longInt;
    pointT->Members->Enter(fld);
  }
  b.TypeIdent("PPOINT", "PPoint", NewPointerTypeDesc(heap, point, nullptr));
  // The index range has no name in the source, so it gets a temporary one. Its bounds 1..10 with
  // byte elements give the array size of 10.
  IdentRecord *index = b.Hidden(Ordinal(heap, tyShortInt, 1, 1, 10));
  TypeRecord *arrT = NewArrayTypeDesc(heap, index->Type, std.byte, nullptr);
  arrT->Size = 10;
  b.TypeIdent("TBYTES", "TBytes", arrT);
  // One length byte and 20 characters make 21 bytes; the index range 0..20 covers the length byte
  // too.
  TypeRecord *nameT = NewTypeDesc(heap, 21, tyShortString, nullptr);
  nameT->IndexType = Ordinal(heap, tyByte, 1, 0, 20);
  nameT->IndexType->TypeIdent = std.byte->TypeIdent;
  nameT->ElemType = std.chr;
  b.TypeIdent("TNAME", "TName", nameT);
  // Procedural types: a function type and a method pointer.
  TypeRecord *funcT = NewTypeDesc(heap, 4, tyFuncType, nullptr);
  // A procedural type keeps its signature in the scope of a routine that is never entered as a
  // declaration.
  funcT->Routine = f.symbols.NewIdent(tkFunctionId, f.symbols.NewTempName('P'), nullptr);
  b.Param(funcT->Routine, "A", pmValue, integer);
  b.Param(funcT->Routine, "B", pmVar, longInt);
  // Must come after the parameters: Result enters RESULT in the scope table that the first Param
  // creates, and RESULT ends the parameter list.
  b.Result(funcT->Routine, std.boolean->TypeIdent);
  b.TypeIdent("TCHECK", "TCheck", funcT);
  // Classes with fields, methods, a message handler and a property.
  IdentRecord *base = NewClass(b, "TBASE", "TBase", nullptr);
  TypeRecord *notifyT = NewTypeDesc(heap, 8, tyMethodProc, nullptr);
  notifyT->Routine = f.symbols.NewIdent(tkObjectProcedure, f.symbols.NewTempName('P'), nullptr);
  IdentRecord *sender = b.Param(notifyT->Routine, "SENDER", pmValue, base);
  sender->MixedName = f.N("Sender");
  b.TypeIdent("TNOTIFY", "TNotify", notifyT);
  IdentRecord *fcount = f.symbols.NewIdent(tkVariable, f.N("FCOUNT"), std.integer);
  fcount->ProcFlags = pmField;
  // The byte offset of the field in the instance; the COUNT property below reads from the same 8.
  fcount->Value = 8;
  fcount->Aux = integer;
  Member(heap, fcount, base, kVisPrivate);
  base->Type->Members->Enter(fcount);
  IdentRecord *run = Method(b, base, tkObjectProcedure, "RUN", kVisPublic);
  run->ProcFlags = kProcVirtual;
  ExtraOf(run)->VirtualIndex = 5;
  b.Param(run, "S", pmConst, std.stringIdent);
  // SELF is entered after the declared parameters, and the table keeps it apart only by name and
  // by SelfVar.
  run->SelfVar = b.Param(run, "SELF", pmValue, base);
  IdentRecord *paint = Method(b, base, tkObjectProcedure, "WMPAINT", kVisProtected);
  paint->ProcFlags = kProcMessage | kProcVirtual;
  ExtraOf(paint)->MessageNo = 15;
  ExtraOf(paint)->VirtualIndex = 6;
  b.Param(paint, "MSG", pmVar, integer);
  b.Param(paint, "SELF", pmValue, base);
  IdentRecord *getCount = Method(b, base, tkObjectFunction, "GETCOUNT", kVisPublic);
  b.Param(getCount, "SELF", pmValue, base);
  b.Result(getCount, integer);
  IdentRecord *create = Method(b, base, tkConstructorId, "CREATE", kVisPublic);
  b.Param(create, "!CLASSINFO", pmValue, base);
  b.Param(create, "SELF", pmValue, base);
  // A constructor's type is the class itself, set directly because no RESULT variable is entered
  // for it.
  create->Type = base->Type;
  IdentRecord *prop = f.symbols.NewIdent(tkProperty, f.N("COUNT"), std.integer);
  prop->MixedName = f.N("Count");
  prop->Flags |= kIdentPublished;
  Member(heap, prop, base, kVisPublished);
  auto *pr = heap.New<PropertyRecord>();
  pr->Type = std.integer;
  pr->TypeIdent = integer;
  pr->IndexValue = -32768;
  // Reading goes straight to the field at offset 8, while writing names a method. In the write
  // case the offset slot holds the serial of the owning class instead of a byte offset.
  pr->ReadIsField = 1;
  pr->ReadOffset = 8;
  pr->WriteMethod = f.N("SETCOUNT");
  pr->WriteOffset = base->Serial;
  pr->ReadSubField = pr->WriteSubField = -1;
  prop->Further[4] = reinterpret_cast<uintptr_t>(pr);
  base->Type->Members->Enter(prop);
  IdentRecord *child = NewClass(b, "TCHILD", "TChild", base);
  IdentRecord *ovr = Method(b, child, tkObjectProcedure, "RUN", kVisPublic);
  ovr->ProcFlags = kProcVirtual | kProcOverride;
  // The same index as RUN in TBASE, so that the override takes over that virtual slot and does not
  // add a new one.
  ExtraOf(ovr)->VirtualIndex = 5;
  b.Param(ovr, "S", pmConst, std.stringIdent);
  b.Param(ovr, "SELF", pmValue, child);
  b.TypeIdent("TBASECLASS", "TBaseClass", [&] {
    TypeRecord *t = NewTypeDesc(heap, 4, tyClassRef, nullptr);
    t->ClassIdent = base;
    return t;
  }());
  // Procedures and functions with every parameter mode.
  IdentRecord *doIt = b.Routine(tkProcedureId, "DOIT", "DoIt");
  doIt->Flags |= kIdentPublished;
  b.Param(doIt, "A", pmValue, integer);
  b.Param(doIt, "B", pmVar, longInt);
  b.Param(doIt, "C", pmConst, std.stringIdent);
  b.Param(doIt, "P", pmValue, point);
  // Shares the scope table with the parameters but is entered after them, where it ends the list
  // and is not part of the signature.
  IdentRecord *local = f.symbols.NewIdent(tkVariable, f.N("LOCAL"), std.integer);
  doIt->Locals.table->Enter(local);
  IdentRecord *calc = b.Routine(tkFunctionId, "CALC");
  b.Param(calc, "X", pmValue, std.extended->TypeIdent);
  b.Result(calc, std.extended->TypeIdent);
  // DLL imports by ordinal and by name.
  dlls = {"DOSCALLS", "KERNEL32"};
  IdentRecord *beep = b.Routine(tkProcedureId, "DOSBEEP");
  auto *imp = heap.New<ImportRecord>();
  imp->DllNo = 1;
  imp->Ordinal = 286;
  EnsureExtra(heap, beep)->Import = imp;
  IdentRecord *ticks = b.Routine(tkFunctionId, "TICKS");
  b.Result(ticks, longInt);
  auto *imp2 = heap.New<ImportRecord>();
  imp2->DllNo = 2;
  imp2->ImportedName = f.N("GetTickCount");
  EnsureExtra(heap, ticks)->Import = imp2;
  // Variables: plain, record-typed, THREADVAR and ABSOLUTE.
  IdentRecord *counter = b.Var("COUNTER", longInt);
  counter->Value = 0x40;
  b.Var("ORIGIN", point);
  b.Var("CORNER", point);
  IdentRecord *tls = b.Var("TLSCOUNT", integer);
  tls->Flags |= kIdentThreadVar;
  // ALIAS ABSOLUTE COUNTER, two bytes into it.
  IdentRecord *alias = b.Var("ALIAS", longInt);
  alias->ResultVar = alias->SelfVar = counter;
  // The position is copied, so COUNTER must have its 0x40 first. The shift of 2 stays separate in
  // Value2 and is not added in.
  alias->Value = counter->Value;
  alias->Value2 = 2;
  // Not part of the interface: skipped.
  IdentRecord *secret = f.symbols.EnterID(f.N("SECRET"));
  secret->Kind = tkVariable;
  secret->Type = std.integer;
}


// Writes UNIT Showcase into `dir` and returns the file's path.
inline std::string WriteShowcaseUnit(const std::string &dir, UnitState &state, CompileLoopState &loop) {
  CompileContext ctx;
  ctx.outDir = dir;
  FileEnv f(ctx);
  std::vector<std::string> dlls;
  BuildShowcase(f, dlls);
  // The loader works on the symbol tables and standard types of f, so f has to stay alive until
  // WriteUnitFile returns.
  UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
  return units.WriteUnitFile({"SHOWCASE", "Showcase", f.ModuleTable(), dlls, nullptr});
}

}  // namespace unittest
