// Types that reach themselves through pointers: each pointer is declared
// before the type it points to, so the reader meets a reference back to
// an entry whose descriptor it is still reading.
#include "unit_showcase.h"

using namespace tv;
using namespace tv::unit;
using namespace unittest;

namespace {

IdentRecord *Field(FileEnv &f, TypeRecord *owner, const char *upper, IdentRecord *type, uint32_t offset) {
  IdentRecord *fld = f.symbols.NewIdent(tkVariable, f.N(upper), type->Type);
  fld->ProcFlags = pmField;
  fld->Value = offset;
  fld->Aux = type;
  owner->Members->Enter(fld);
  return fld;
}

// A pointer type whose target is declared after it.
IdentRecord *ForwardPointer(Builder &b, const char *upper) {
  return b.TypeIdent(upper, nullptr, NewPointerTypeDesc(b.f.heap(), nullptr, nullptr));
}

IdentRecord *Record(Builder &b, const char *upper, int32_t size) {
  IdentRecord *r = b.TypeIdent(upper, nullptr, NewRecordTypeDesc(b.f.heap(), nullptr));
  r->Type->Size = size;
  return r;
}

// PNODE = ^TNODE; TNODE = RECORD VALUE: LongInt; NEXT: PNODE END
void BuildList(Builder &b) {
  IdentRecord *p = ForwardPointer(b, "PNODE");
  IdentRecord *node = Record(b, "TNODE", 8);
  p->Type->Target = node;
  Field(b.f, node->Type, "VALUE", b.f.std.longInt->TypeIdent, 0);
  Field(b.f, node->Type, "NEXT", p, 4);
}

// POINTER = ^CLS; CLS = OBJECT or CLASS with the field FIELD: POINTER.
void PointedClass(Builder &b, const char *pointer, const char *cls, int32_t kind, const char *field) {
  IdentRecord *p = ForwardPointer(b, pointer);
  IdentRecord *c = NewClass(b, cls, nullptr, nullptr);
  c->Type->Kind = kind;
  p->Type->Target = c;
  Field(b.f, c->Type, field, p, 4);
}

// The field NAME of the type TYPE names the type POINTER, which points to TARGET.
void ExpectPointerField(FileEnv &f, const char *type, const char *name, const char *pointer, const char *target) {
  SCOPED_TRACE(std::string(type) + "." + name);
  IdentRecord *t = f.Find(type);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->Type->Members, nullptr);
  IdentRecord *fld = t->Type->Members->Find(f.N(name));
  ASSERT_NE(fld, nullptr);
  EXPECT_EQ(fld->Type, f.Find(pointer)->Type);
  EXPECT_EQ(fld->Type->Kind, tyPointer);
  EXPECT_EQ(fld->Type->Target, f.Find(target));
}

struct CycleCase {
  const char *name;
  void (*build)(Builder &);
  void (*check)(FileEnv &);
};
void PrintTo(const CycleCase &c, std::ostream *os) { *os << c.name; }

const CycleCase kCycles[] = {
    {"PointerBeforeRecord", BuildList,
     [](FileEnv &f) {
       ExpectPointerField(f, "TNODE", "NEXT", "PNODE", "TNODE");
       EXPECT_EQ(f.Find("TNODE")->Type->Size, 8);
     }},
    {"MutualRecords",
     [](Builder &b) {
       IdentRecord *pa = ForwardPointer(b, "PA"), *pb = ForwardPointer(b, "PB");
       IdentRecord *ta = Record(b, "TA", 4), *tb = Record(b, "TB", 8);
       pa->Type->Target = ta;
       pb->Type->Target = tb;
       Field(b.f, ta->Type, "PARTNER", pb, 0);
       Field(b.f, tb->Type, "COUNT", b.f.std.longInt->TypeIdent, 0);
       Field(b.f, tb->Type, "BACK", pa, 4);
     },
     [](FileEnv &f) {
       ExpectPointerField(f, "TA", "PARTNER", "PB", "TB");
       ExpectPointerField(f, "TB", "BACK", "PA", "TA");
     }},
    {"PointerBeforeObject", [](Builder &b) { PointedClass(b, "PCHAIN", "TCHAIN", tyObject, "LINK"); },
     [](FileEnv &f) {
       EXPECT_EQ(f.Find("TCHAIN")->Type->Kind, tyObject);
       ExpectPointerField(f, "TCHAIN", "LINK", "PCHAIN", "TCHAIN");
     }},
    {"PointerBeforeClass", [](Builder &b) { PointedClass(b, "PCELL", "TCELL", tyClass, "HOME"); },
     [](FileEnv &f) { ExpectPointerField(f, "TCELL", "HOME", "PCELL", "TCELL"); }},
    {"ProcedureTypeFirst",  // TVISIT = PROCEDURE(ITEM: PITEM), written before the pointer
     [](Builder &b) {
       TypeRecord *visitT = NewTypeDesc(b.f.heap(), 4, tyProcType, nullptr);
       visitT->Routine = b.f.symbols.NewIdent(tkProcedureId, b.f.symbols.NewTempName('P'), nullptr);
       IdentRecord *visit = b.TypeIdent("TVISIT", nullptr, visitT);
       IdentRecord *p = ForwardPointer(b, "PITEM");
       IdentRecord *item = Record(b, "TITEM", 8);
       p->Type->Target = item;
       b.Param(visitT->Routine, "ITEM", pmValue, p);
       Field(b.f, item->Type, "VISIT", visit, 0);
       Field(b.f, item->Type, "REST", p, 4);
     },
     [](FileEnv &f) {
       TypeRecord *visit = f.Find("TVISIT")->Type;
       ASSERT_EQ(visit->Kind, tyProcType);
       EXPECT_EQ(visit->Routine->Locals.table->FirstDecl()->Type, f.Find("PITEM")->Type);
       EXPECT_EQ(f.Find("TITEM")->Type->Members->Find(f.N("VISIT"))->Type, visit);
       ExpectPointerField(f, "TITEM", "REST", "PITEM", "TITEM");
     }},
};

class Cycles : public ::testing::TestWithParam<CycleCase> {
 protected:
  ScratchDir dir;
  UnitState state;
  CompileLoopState loop;

  void Write(const char *upper, const char *mixed, void (*build)(Builder &), const char *uses = nullptr) {
    CompileContext ctx;
    ctx.outDir = ctx.libDir = dir.path();
    FileEnv f(ctx);
    UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
    if (uses) {
      units.CheckUnitFile(uses);
      units.AddUsedUnit(uses);
    }
    Builder b{f};
    build(b);
    units.WriteUnitFile({upper, mixed, f.ModuleTable(), {}, nullptr});
  }
  // Reads unit `upper` from its file into a fresh symbol table.
  void Read(const char *upper, void (*check)(FileEnv &)) {
    UnitState fresh;
    CompileContext ctx;
    ctx.libDir = dir.path();
    FileEnv f(ctx);
    UnitLoaderCore units(ctx, loop, fresh, f.symbols, f.std);
    units.CheckUnitFile(upper);
    ASSERT_NE(units.AddUsedUnit(upper), nullptr);
    check(f);
  }
};

}  // namespace

TEST_P(Cycles, ComeBackFromTheUnitFile) {
  NoFatal([&] {
    Write("CYCLES", "Cycles", GetParam().build);
    Read("CYCLES", GetParam().check);
  });
}

INSTANTIATE_TEST_SUITE_P(Forms, Cycles, ::testing::ValuesIn(kCycles),
                         [](const ::testing::TestParamInfo<CycleCase> &info) { return info.param.name; });

// A pointer to a record of a used unit, and a record of its own reached
// through a pointer: reading the user reads the list unit ahead, and its
// list type still points to itself.
TEST_F(Cycles, PointerToARecordOfAnotherUnit) {
  NoFatal([&] {
    Write("NODES", "Nodes", BuildList);
    Write("HOLDERS", "Holders", [](Builder &b) {
      IdentRecord *remote = b.TypeIdent("PREMOTE", nullptr, NewPointerTypeDesc(b.f.heap(), b.f.Find("TNODE"), nullptr));
      IdentRecord *p = ForwardPointer(b, "PHOLDER");
      IdentRecord *holder = Record(b, "THOLDER", 12);
      p->Type->Target = holder;
      Field(b.f, holder->Type, "FIRST", remote, 0);
      Field(b.f, holder->Type, "AGAIN", p, 4);
      Field(b.f, holder->Type, "LIST", b.f.Find("PNODE"), 8);
    }, "NODES");
    Read("HOLDERS", [](FileEnv &f) {
      ExpectPointerField(f, "THOLDER", "AGAIN", "PHOLDER", "THOLDER");
      IdentRecord *node = f.Find("PREMOTE")->Type->Target;
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(NameText(node->Name), "TNODE");
      EXPECT_EQ(f.Find("TNODE"), nullptr);  // read ahead, not entered
      IdentRecord *next = node->Type->Members->Find(f.N("NEXT"));
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->Type->Target, node);
      EXPECT_EQ(f.Find("THOLDER")->Type->Members->Find(f.N("LIST"))->Type, next->Type);
    });
  });
}
