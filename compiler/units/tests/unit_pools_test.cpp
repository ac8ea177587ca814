// The bytes of the interface pools and of the symbol-information stream
// for small interfaces.
#include "unit_showcase.h"

using namespace tv;
using namespace tv::unit;
using namespace unittest;

namespace {

// Each test enters identifiers through b, turns the module table into bytes and checks them at
// fixed offsets, so a change of entry layout shows up here first. The members must keep their
// order: f is built from ctx and b from f.
class Pools : public ::testing::Test {
 protected:
  CompileContext ctx;
  FileEnv f{ctx};
  Builder b{f};

  // The pools are a snapshot of the module table, so a test must enter all its declarations before
  // calling this.
  InterfacePools Build() {
    PoolWriterEnv env{f.symbols, f.ModuleTable(), "Small", nullptr, nullptr, {}};
    return BuildInterfacePools(env);
  }
  // Copies the four bytes because pool fields lie at odd offsets such as 7, where a direct 32-bit
  // load would be misaligned. The caller must make sure that at + 4 is within the pool.
  static uint32_t U32(const std::vector<uint8_t> &p, size_t at) {
    uint32_t v;
    std::memcpy(&v, p.data() + at, 4);
    return v;
  }
  // Relies on names being stored with a terminating zero; the offset counts from the start of the
  // name pool.
  static std::string NameAt(const InterfacePools &p, uint32_t offset) {
    return std::string(reinterpret_cast<const char *>(p.names.data() + offset));
  }
  // Builds a record type with the single field Count. Nothing lays the record out here, so its
  // size is set by hand. The type identifier is returned because its Serial is what a test looks
  // for in the type pool.
  IdentRecord *Record(const char *name) {
    TypeRecord *t = NewRecordTypeDesc(f.heap(), nullptr);
    t->Size = 2;
    IdentRecord *id = b.TypeIdent(name, nullptr, t);
    IdentRecord *fld = f.symbols.NewIdent(tkVariable, f.N("COUNT"), f.std.integer);
    fld->MixedName = f.N("Count");
    fld->ProcFlags = pmField;
    fld->Aux = f.std.integer->TypeIdent;
    t->Members->Enter(fld);
    return id;
  }
};

}  // namespace

TEST_F(Pools, AliasOfAPredefinedTypeIsAReference) {
  IdentRecord *foo = b.TypeIdent("TFOO", "TFoo", f.std.integer);
  InterfacePools p = Build();
  // The sum is one state byte, a named entry of 10 bytes at 1 (tag, serial, name, flags), a
  // known-type entry of 5 at 11 (tag, reference) and the 4-byte end mark at 16.
  ASSERT_EQ(p.types.size(), 1u + 10 + 5 + 4);
  EXPECT_EQ(p.types[0], 0);  // state
  EXPECT_EQ(p.types[1], kTypeNamed);
  EXPECT_EQ(U32(p.types, 2), uint32_t(foo->Serial));  // the serial, kept by the reader
  EXPECT_EQ(NameAt(p, U32(p.types, 6)), "TFOO");
  EXPECT_EQ(p.types[10], kTypeFlagInterface);
  EXPECT_EQ(p.types[11], kTypeKnown);
  EXPECT_EQ(U32(p.types, 12), kPredefinedRef + 1);  // Integer
  EXPECT_EQ(U32(p.types, 16), kPoolEnd);
}

TEST_F(Pools, TwoVariablesOfOneRecordShareItsEntry) {
  IdentRecord *rec = Record("TREC");
  b.Var("A", rec);
  b.Var("B", rec);
  InterfacePools p = Build();
  int entries = 0;
  // Entries differ in length, so every byte position is tried. The name offset is followed only
  // once tag and serial have matched, since elsewhere these bytes could point anywhere.
  for (size_t i = 1; i + 5 < p.types.size(); ++i)
    if (p.types[i] == kTypeNamed && U32(p.types, i + 1) == uint32_t(rec->Serial) &&
        NameAt(p, U32(p.types, i + 5)) == "TREC")
      ++entries;
  EXPECT_EQ(entries, 1);
  // Declarations: 3, name, flags, type reference; both name TREC's entry.
  ASSERT_EQ(p.decls[1], kDeclVariable);
  // A variable entry takes 10 bytes: tag, 4-byte name, flags, 4-byte type reference. The first
  // starts at 1 with its reference at 7, so the second starts at 11 with its reference at 17.
  uint32_t first = U32(p.decls, 7), second = U32(p.decls, 7 + 10);
  EXPECT_EQ(p.decls[11], kDeclVariable);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, kPoolRef + 1);
}

TEST_F(Pools, EnumerationAndRoutineRecords) {
  TypeRecord *t = NewEnumTypeDesc(f.heap(), nullptr);
  IdentRecord *color = b.TypeIdent("TCOLOR", nullptr, t);
  for (const char *v : {"RED", "GREEN", "BLUE"}) {
    // RED gets 0 because FirstElem is still null and then becomes FirstElem. GREEN gets High + 1 =
    // 1 and raises High to 1; BLUE gets 2 and leaves High at 2.
    IdentRecord *e = b.Const(v, t, uint32_t(t->FirstElem ? t->High + 1 : 0));
    e->Aux = color;
    // The mixed names Rx, Gx and Bx differ from the identifiers in more than case, so the checks
    // below show which of the two spellings is written.
    e->MixedName = f.N(std::string(1, v[0]) + "x");
    if (!t->FirstElem) t->FirstElem = e;
    else ++t->High;
  }
  IdentRecord *proc = b.Routine(tkProcedureId, "SWAP");
  b.Param(proc, "X", pmVar, f.std.integer->TypeIdent);
  b.Param(proc, "Y", pmVar, f.std.integer->TypeIdent);
  IdentRecord *local = f.symbols.NewIdent(tkVariable, f.N("T"), f.std.integer);
  // T is entered directly and not through Param, so it is an ordinary local that must not add to
  // the parameter count.
  proc->Locals.table->Enter(local);
  IdentRecord *s = b.Const("TITLE", f.std.string, 0);
  SetConstText(s, f.N("abc"));
  InterfacePools p = Build();
  // 41, space, name, flags, 41, kind 12, first 0, high 2, three names.
  ASSERT_EQ(p.types[11], kTypeNamed);
  EXPECT_EQ(p.types[12], tyEnum);
  EXPECT_EQ(U32(p.types, 13), 0u);
  EXPECT_EQ(U32(p.types, 17), 2u);
  EXPECT_EQ(NameAt(p, U32(p.types, 21)), "Rx");
  // Each element takes five bytes from 21 on, so the third one, BLUE, is at 21 + 2 * 5 = 31.
  EXPECT_EQ(NameAt(p, U32(p.types, 31)), "Bx");
  // The values are not repeated as constants: SWAP comes first.
  ASSERT_EQ(p.decls[1], kDeclProcedure);
  EXPECT_EQ(NameAt(p, U32(p.decls, 2)), "SWAP");
  EXPECT_EQ(U32(p.decls, 7), 0u);  // ProcFlags
  EXPECT_EQ(p.decls[11], 2);       // two VAR parameters, the local is left out
  EXPECT_EQ(p.decls[12], pmVar);
  EXPECT_EQ(p.decls[17], pmVar);
  // The string constant: length byte and characters.
  size_t c = 12 + 2 * 5;
  // The parameters start at 12 and take five bytes each, a mode and a type reference, so the
  // constant begins at 22. Its text follows ten bytes of tag, name, flags and type reference.
  ASSERT_EQ(p.decls[c], kDeclConstant);
  // The literal is split because a hex escape takes in every hex digit after it, and a, b and c
  // are hex digits.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&p.decls[c + 10]), 4), "\x03" "abc");
}

TEST_F(Pools, PoolStateOtherThanTheThreeIsRefused) {
  b.Const("ONE", f.std.integer, 1);
  InterfacePools p = Build();
  UnitCache cache;
  CachedUnit u;
  u.name = "SMALL";
  u.namePool = p.names;
  u.typePool = p.types;
  u.declPool = p.decls;
  // Only the state byte is changed; the rest of the pools stays as the writer made it, so the
  // refusal can come from nothing else.
  u.typePool[0] = 7;
  int slot = cache.Add(std::move(u), ctx.diag);
  // The interface is a single Integer constant without foreign types, imports or used units, so
  // fixed answers are enough.
  struct NoEnv : PoolReaderEnv {
    IdentRecord *ForeignType(int, int, uint32_t) override { return nullptr; }
    uint32_t DllNumber(const std::string &) override { return 1; }
    int UsedUnitNumber(const std::string &) override { return 0; }
  } env;
  PoolReaderSetup setup{f.symbols, f.std, env, 1, false};
  try {
    EnterUnitInterface(cache, slot, setup);
    // Reached only if the altered pool is read without an exception, which must fail the test.
    ADD_FAILURE() << "accepted";
  } catch (const UnitFormatError &e) {
    EXPECT_STREQ(e.what(), "Illegal type pool");
  }
}

TEST_F(Pools, SymbolInfoSharesNamesAndMarksVisibility) {
  IdentRecord *rec = Record("TREC");
  IdentRecord *count = b.Var("COUNT", f.std.integer->TypeIdent);
  // The same mixed name as the field of TREC, so both records should refer to one string.
  count->MixedName = f.N("Count");
  (void)rec;
  TypeRecord *ct = NewTypeDesc(f.heap(), 4, tyClass, nullptr);
  // A class descriptor made this way needs its scope table set before a member can be entered.
  ct->Members = f.symbols.NewScopeTable();
  IdentRecord *cls = b.TypeIdent("TTHING", "TThing", ct);
  IdentRecord *fld = f.symbols.NewIdent(tkVariable, f.N("FX"), f.std.integer);
  fld->ProcFlags = pmField;
  Member(f.heap(), fld, cls, kVisPrivate);
  ct->Members->Enter(fld);
  std::vector<uint8_t> info = BuildSymbolInfo(f.ModuleTable(), f.symbols);
  // The string block at the end: "Count" appears once.
  std::string text(info.begin(), info.end());
  // Strings are stored with a length byte in front, so searching for 5 and Count finds whole
  // entries only.
  size_t first = text.find("\x05" "Count");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("\x05" "Count", first + 1), std::string::npos);
  // Record 8 TREC: name, line, member 2 (name ref, line, type ref), end 0.
  ASSERT_EQ(info[0], 8);
  EXPECT_EQ(info[7], 2);
  uint32_t fieldName = U32(info, 8);
  // Variable COUNT right after: the same reference.
  size_t var = 7 + 1 + 4 + 2 + 4 + 1;
  // TREC takes 7 bytes of tag, name and line, 11 for its one member and 1 for the end mark, which
  // puts the variable at 19.
  ASSERT_EQ(info[var], 2);
  EXPECT_EQ(U32(info, var + 1), fieldName);
  // Class without ancestor: u32 0, then its field with a visibility byte.
  size_t c = var + 1 + 4 + 2 + 4;
  ASSERT_EQ(info[c], 4);
  // The class starts at 19 + 11 = 30. Its ancestor follows the 7-byte head, and the members start
  // after that, at 41.
  EXPECT_EQ(U32(info, c + 7), 0u);
  EXPECT_EQ(info[c + 11], 2);  // the field record
  // A field of a class is the same 11 bytes as a field of a record with the visibility added
  // behind them.
  EXPECT_EQ(info[c + 11 + 11], kVisPrivate);
  EXPECT_EQ(info[c + 11 + 12], 0);  // end of members
  EXPECT_EQ(info.back(), 0);
}
