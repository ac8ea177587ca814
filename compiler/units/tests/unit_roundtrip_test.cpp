// Interface constructs written into a unit file and read back into a
// fresh symbol table, from the file and from the unit cache.
#include <cmath>

#include "unit_showcase.h"

using namespace tv;
using namespace tv::unit;
using namespace unittest;

namespace {

// Selects where the interface is read back from: File uses a state with an empty cache and so has
// to read the unit file, Cache uses the state that wrote the unit.
enum class Source { File, Cache };

// The member state is the one that writes; a test that wants to read from disk creates its own.
// The class serves both parameterized and plain tests, and a plain TEST_F must not call GetParam,
// which has no value there.
class RoundTrip : public ::testing::TestWithParam<Source> {
 protected:
  ScratchDir dir;
  UnitState state;
  CompileLoopState loop;

  // The ASSERT macros return from the function they stand in without a value, so these bodies have
  // to stay void.
  void EveryConstruct();
  void UsedUnitTypes();
  // Compiles the showcase interface in a context and symbol table of its own, which are gone on
  // return. What a later reader can find is the unit file in dir and whatever state keeps. A
  // failed write leaves as a fatal error.
  std::string WriteShowcase() {
    CompileContext ctx;
    ctx.outDir = dir.path();
    FileEnv f(ctx);
    std::vector<std::string> dlls;
    BuildShowcase(f, dlls);
    UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
    return units.WriteUnitFile({"SHOWCASE", "Showcase", f.ModuleTable(), dlls, nullptr});
  }
};

}  // namespace

TEST_P(RoundTrip, EveryConstructComesBack) { NoFatal([&] { EveryConstruct(); }); }

void RoundTrip::EveryConstruct() {
  std::string path = WriteShowcase();
  // The file is named after the mixed-case name, not after the upper-case one used to look the
  // unit up.
  EXPECT_EQ(std::filesystem::path(path).filename(), "Showcase.TVU");
  UnitState fresh;
  // Both variants run the same checks, so a unit taken from the cache must give the same
  // identifiers as one read from its file.
  UnitState &use = GetParam() == Source::Cache ? state : fresh;
  use.BeginCall();
  CompileContext ctx;
  ctx.libDir = dir.path();
  FileEnv f(ctx);
  UnitLoaderCore units(ctx, loop, use, f.symbols, f.std);
  // The table starts with an entry of its own, so the numbers stored in the unit cannot simply be
  // copied; its DLLs have to be renumbered behind PMWIN.
  std::vector<std::string> dlls{"PMWIN"};
  // Has to come before AddUsedUnit, which enters the imports and gives them their numbers in this
  // table.
  units.SetDllTable(&dlls);
  units.CheckUnitFile("SHOWCASE");
  ASSERT_NE(units.AddUsedUnit("SHOWCASE"), nullptr);
  EXPECT_EQ(units.AddUsedUnit("SHOWCASE"), nullptr);  // listed once
  EXPECT_EQ(f.Find("SHOWCASE")->Kind, tkUnitId);

  // Constants.
  EXPECT_EQ(f.Find("MAXCOUNT")->Value, 100u);
  EXPECT_EQ(f.Find("MAXCOUNT")->Type->Kind, tyInteger);
  EXPECT_EQ(f.Find("LETTER")->Value, uint32_t('Q'));
  // Value is unsigned, so a negative constant has to be cast back before it is compared.
  EXPECT_EQ(int32_t(f.Find("NEGATIVE")->Value), -5);
  EXPECT_EQ(NameText(ConstText(f.Find("GREETING"))), "Hello, unit");
  EXPECT_NEAR(double(ConstFloat(f.Find("PI2"))), 6.28318, 1e-12);
  IdentRecord *vowels = f.Find("VOWELS");
  ASSERT_EQ(vowels->Kind, tkSetConstant);
  ASSERT_EQ(ConstSet(vowels)->Count, 3u);
  EXPECT_EQ(ConstSet(vowels)->Elements[2], 'I');
  EXPECT_EQ(vowels->Type->ElemType, f.std.chr);
  // Enumeration: three constants with values 0, 1, 2 of one type.
  IdentRecord *color = f.Find("TCOLOR");
  ASSERT_EQ(color->Type->Kind, tyEnum);
  EXPECT_EQ(color->Type->High, 2);
  EXPECT_EQ(NameText(color->MixedName), "");  // not published
  EXPECT_EQ(f.Find("BLUE")->Value, 2u);
  // Types are compared by address throughout: an equal copy of the enumeration would not do, the
  // constants must share one descriptor.
  EXPECT_EQ(f.Find("BLUE")->Type, color->Type);
  EXPECT_EQ(color->Type->FirstElem, f.Find("RED"));
  EXPECT_EQ(f.Find("DEFAULTCOLOR")->Type, color->Type);
  // Alias and subrange.
  EXPECT_EQ(f.Find("TCOUNT")->Type, f.std.integer);
  EXPECT_EQ(f.Find("TDIGIT")->Type->High, 9);
  EXPECT_EQ(f.Find("TDIGIT")->Type->Size, 1);
  // Record, pointer, array, string.
  TypeRecord *point = f.Find("TPOINT")->Type;
  ASSERT_EQ(point->Kind, tyRecord);
  EXPECT_EQ(point->Size, 8);
  IdentRecord *y = point->Members->Find(f.N("Y"));
  ASSERT_NE(y, nullptr);
  // For a field, Value is the offset in the record: Y lies at 4 in a record of 8 bytes.
  EXPECT_EQ(y->Value, 4u);
  EXPECT_EQ(y->Type, f.std.longInt);
  // Target holds the type identifier and not the descriptor, so the comparison is with the
  // identifier itself.
  EXPECT_EQ(f.Find("PPOINT")->Type->Target, f.Find("TPOINT"));
  TypeRecord *bytes = f.Find("TBYTES")->Type;
  // The index runs from 1 to 10 and the elements are bytes, hence 10 bytes.
  EXPECT_EQ(bytes->Size, 10);
  EXPECT_EQ(bytes->ElemType, f.std.byte);
  EXPECT_EQ(bytes->IndexType->Low, 1);
  EXPECT_EQ(bytes->IndexType->High, 10);
  // A string of up to 20 characters takes 21 bytes, as the length byte comes first.
  EXPECT_EQ(f.Find("TNAME")->Type->Size, 21);
  EXPECT_EQ(f.Find("TNAME")->Type->IndexType->High, 20);
  // Function type: parameters with their modes, the result.
  IdentRecord *check = f.Find("TCHECK")->Type->Routine;
  ASSERT_NE(check, nullptr);
  // Parameters are linked through NextDecl in the order of their declaration, so walking the list
  // also checks that the reader kept that order.
  IdentRecord *pa = check->Locals.table->FirstDecl();
  EXPECT_EQ(pa->ProcFlags, pmValue);
  EXPECT_EQ(pa->NextDecl->ProcFlags, pmVar);
  EXPECT_EQ(pa->NextDecl->Type, f.std.longInt);
  EXPECT_EQ(check->Type, f.std.boolean);
  // Method pointer keeps its parameter names.
  IdentRecord *notify = f.Find("TNOTIFY")->Type->Routine;
  EXPECT_EQ(f.Find("TNOTIFY")->Type->Kind, tyMethodProc);
  EXPECT_EQ(NameText(notify->Locals.table->FirstDecl()->Name), "SENDER");
  EXPECT_EQ(notify->Locals.table->FirstDecl()->Type, f.Find("TBASE")->Type);
  // Classes.
  IdentRecord *base = f.Find("TBASE");
  TypeRecord *bt = base->Type;
  ASSERT_EQ(bt->Kind, tyClass);
  EXPECT_EQ(ClassDataOf(base)->InstanceSize, 16);
  EXPECT_EQ(NameText(ClassDataOf(base)->UnitName), "Showcase");
  IdentRecord *fcount = bt->Members->Find(f.N("FCOUNT"));
  ASSERT_NE(fcount, nullptr);
  EXPECT_EQ(MemberOf(fcount)->Visibility, kVisPrivate);
  EXPECT_EQ(fcount->Value, 8u);
  IdentRecord *run = bt->Members->Find(f.N("RUN"));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Kind, tkObjectProcedure);
  EXPECT_EQ(ExtraOf(run)->VirtualIndex, 5);
  // SELF is held in SelfVar and not in the list of locals, so the first declaration found here is
  // the method's own parameter.
  EXPECT_EQ(run->Locals.table->FirstDecl()->ProcFlags, pmConst);
  EXPECT_EQ(NameText(run->SelfVar->Name), "SELF");
  IdentRecord *paint = bt->Members->Find(f.N("WMPAINT"));
  EXPECT_EQ(ExtraOf(paint)->MessageNo, 15);
  EXPECT_EQ(MemberOf(paint)->Visibility, kVisProtected);
  EXPECT_EQ(bt->Members->Find(f.N("GETCOUNT"))->Type, f.std.integer);
  IdentRecord *create = bt->Members->Find(f.N("CREATE"));
  EXPECT_EQ(create->Kind, tkConstructorId);
  // A constructor returns its class, so the type must be the very descriptor being read, which
  // refers back to itself through its member.
  EXPECT_EQ(create->Type, bt);
  // The hidden class information parameter stands ahead of the declared ones, so code that counts
  // a constructor's parameters has to allow for it.
  EXPECT_EQ(NameText(create->Locals.table->FirstDecl()->Name), "!CLASSINFO");
  IdentRecord *count = bt->Members->Find(f.N("COUNT"));
  ASSERT_NE(count, nullptr);
  const PropertyRecord *pr = PropertyRecordOf(count);
  ASSERT_NE(pr, nullptr);
  EXPECT_EQ(NameText(count->MixedName), "Count");
  EXPECT_TRUE(pr->ReadIsField);
  // Reading goes straight to the field, so the offset must equal that of FCOUNT, 8; writing goes
  // through a method, which is kept by name.
  EXPECT_EQ(pr->ReadOffset, 8);
  EXPECT_EQ(NameText(pr->WriteMethod), "SETCOUNT");
  EXPECT_EQ(pr->ReadSubField, -1);
  TypeRecord *ct = f.Find("TCHILD")->Type;
  EXPECT_EQ(ct->Ancestor, base);
  // RUN found through TCHILD must carry the serial of TCHILD, which tells it apart from the RUN of
  // its ancestor.
  EXPECT_EQ(MemberOf(ct->Members->Find(f.N("RUN")))->OwnerSerial, f.Find("TCHILD")->Serial);
  EXPECT_EQ(f.Find("TBASECLASS")->Type->ClassIdent, base);
  // Routines: parameter count and modes; locals are not parameters.
  IdentRecord *doIt = f.Find("DOIT");
  ASSERT_EQ(doIt->Kind, tkProcedureId);
  EXPECT_EQ(NameText(doIt->MixedName), "DoIt");
  std::vector<uint32_t> modes;
  for (IdentRecord *p = doIt->Locals.table->FirstDecl(); p; p = p->NextDecl) modes.push_back(p->ProcFlags);
  EXPECT_EQ(modes, (std::vector<uint32_t>{pmValue, pmVar, pmConst, pmValue}));
  EXPECT_EQ(doIt->Locals.table->FirstDecl()->NextDecl->NextDecl->NextDecl->Type, point);
  EXPECT_EQ(f.Find("CALC")->Type, f.std.extended);
  // DLL imports join the DLL table of the using module.
  const ImportRecord *beep = ExtraOf(f.Find("DOSBEEP"))->Import;
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->Ordinal, 286u);
  // DLL numbers count from 1, so the index is one less.
  EXPECT_EQ(dlls.at(beep->DllNo - 1), "DOSCALLS");
  const ImportRecord *ticks = ExtraOf(f.Find("TICKS"))->Import;
  EXPECT_EQ(NameText(ticks->ImportedName), "GetTickCount");
  EXPECT_EQ(dlls.at(ticks->DllNo - 1), "KERNEL32");
  // PMWIN from the start plus the two DLLs imported above; importing must not add an entry twice.
  EXPECT_EQ(dlls.size(), 3u);
  // Variables.
  EXPECT_EQ(f.Find("ORIGIN")->Type, point);
  EXPECT_EQ(f.Find("CORNER")->Type, point);
  EXPECT_TRUE(f.Find("TLSCOUNT")->Flags & kIdentThreadVar);
  IdentRecord *alias = f.Find("ALIAS");
  ASSERT_TRUE(IsAbsoluteVar(alias));
  // An absolute variable keeps its target in SelfVar and the distance from the target's start in
  // Value2.
  EXPECT_EQ(NameText(alias->SelfVar->Name), "COUNTER");
  EXPECT_EQ(alias->Value2, 2u);  // the offset into the target
  EXPECT_EQ(f.Find("SECRET"), nullptr);
  // Every entered identifier belongs to the used unit.
  EXPECT_EQ(f.Find("COUNTER")->UnitNo, 1);
}

INSTANTIATE_TEST_SUITE_P(FromFileAndCache, RoundTrip, ::testing::Values(Source::File, Source::Cache));

TEST_F(RoundTrip, HeaderNamesAndSizes) {
  std::string path = WriteShowcase();
  std::string image = dir.Read("Showcase.TVU");
  // Must hold before the header is taken from the bytes, which would otherwise be read past their
  // end.
  ASSERT_GE(image.size(), kHeaderSize);
  UnitHeaderRecord h = HeaderFromBytes(reinterpret_cast<const uint8_t *>(image.data()));
  EXPECT_STREQ(h.Magic, "TVU30");
  EXPECT_STREQ(h.Name, "SHOWCASE");
  EXPECT_STREQ(h.MixedName, "Showcase");
  EXPECT_EQ(h.UsedCount, 0);
  // Name, type and declaration pools follow the header without gaps, so the link section starts at
  // the sum of their sizes.
  EXPECT_EQ(uint32_t(h.LinkPos), kHeaderSize + h.NamePoolSize + h.TypePoolSize + h.DeclPoolSize);
  EXPECT_EQ(uint32_t(h.SymbolInfoPos), uint32_t(h.LinkPos));  // the link section is empty for now
  EXPECT_EQ(uint8_t(image[kHeaderSize]), 0);  // the name pool follows the header
  // No temporary file stays behind.
  int files = 0;
  // The scratch directory holds nothing else, so a count of 1 means the unit file alone.
  for (auto &e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(RoundTrip, Win32TargetWritesTvw) {
  CompileContext ctx;
  ctx.outDir = dir.path();
  ctx.settings.target = Target::Win32;
  FileEnv f(ctx);
  Builder{f}.Const("ONE", f.std.integer, 1);
  UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
  std::string path = units.WriteUnitFile({"SMALL", "Small", f.ModuleTable(), {}, nullptr});
  EXPECT_EQ(std::filesystem::path(path).filename(), "Small.TVW");
  // The length is given explicitly so that the zero after the magic takes part in the comparison;
  // without it the string would end at the zero.
  EXPECT_EQ(dir.Read("Small.TVW").substr(0, 6), std::string("TVW30\0", 6));
}

// A type of a used unit is written as a reference into that unit's type
// pool; reading it reads that pool ahead.
TEST_F(RoundTrip, TypesOfUsedUnitsAreReferences) { NoFatal([&] { UsedUnitTypes(); }); }

void RoundTrip::UsedUnitTypes() {
  WriteShowcase();
  {
    CompileContext ctx;
    // One directory serves both ways: SHOWCASE is read from it as a unit directory and USER is
    // written to it as the output directory.
    ctx.outDir = ctx.libDir = dir.path();
    FileEnv f(ctx);
    UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
    units.CheckUnitFile("SHOWCASE");
    units.AddUsedUnit("SHOWCASE");
    Builder b{f};
    b.Var("HOME", f.Find("TPOINT"));
    IdentRecord *list = b.TypeIdent("TLIST", "TList", NewRecordTypeDesc(f.heap(), nullptr));
    list->Type->Size = 16;
    IdentRecord *fld = f.symbols.NewIdent(tkVariable, f.N("OWNER"), f.Find("TBASE")->Type);
    fld->ProcFlags = pmField;
    // A field carries its type identifier in Aux beside the descriptor in Type; here both come
    // from the used unit.
    fld->Aux = f.Find("TBASE");
    list->Type->Members->Enter(fld);
    units.WriteUnitFile({"USER", "User", f.ModuleTable(), {}, nullptr});
  }
  // An empty state makes sure that both units are read from their files and not from what the
  // writer left in its cache.
  UnitState fresh;
  CompileContext ctx;
  ctx.libDir = dir.path();
  FileEnv f(ctx);
  UnitLoaderCore units(ctx, loop, fresh, f.symbols, f.std);
  units.CheckUnitFile("USER");
  units.AddUsedUnit("USER");
  IdentRecord *home = f.Find("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->Type->Kind, tyRecord);
  EXPECT_EQ(NameText(home->Type->TypeIdent->Name), "TPOINT");
  // Read ahead, not entered: SHOWCASE is not used by this module.
  EXPECT_EQ(f.Find("TPOINT"), nullptr);
  IdentRecord *owner = f.Find("TLIST")->Type->Members->Find(f.N("OWNER"));
  EXPECT_EQ(owner->Type->Kind, tyClass);
  // Using SHOWCASE afterwards enters the identifiers read ahead.
  units.CheckUnitFile("SHOWCASE");
  units.AddUsedUnit("SHOWCASE");
  // The descriptor must be the one HOME already has. A second copy would make HOME and a variable
  // declared with TPOINT differ in type.
  EXPECT_EQ(f.Find("TPOINT")->Type, home->Type);
}

#include <csignal>
#include <sys/resource.h>

// A write that fails half-way leaves the previous unit file as it was and
// no temporary file behind; a missing output directory is error 36.
TEST_F(RoundTrip, FailedWriteLeavesNoFileThatLooksValid) {
  WriteShowcase();
  std::string before = dir.Read("Showcase.TVU");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write itself fails and the writer can report it.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The limit has to be smaller than the showcase unit file, or the write would succeed. Only the
  // soft limit is lowered, so it can be raised again without privileges.
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  FatalErrorException e = FatalOf([&] { WriteShowcase(); });
  // The limit holds for the whole process, so it is put back before any check can write output of
  // its own.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(e.number, 35);
  EXPECT_NE(e.message.find("File write error"), std::string::npos) << e.message;
  EXPECT_EQ(dir.Read("Showcase.TVU"), before);
  int files = 0;
  for (auto &entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  CompileContext ctx;
  // Neither part of this path exists in the scratch directory.
  ctx.outDir = dir.File("missing/dir");
  FileEnv f(ctx);
  UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
  FatalErrorException missing = FatalOf([&] { units.WriteUnitFile({"SMALL", "Small", f.ModuleTable(), {}, nullptr}); });
  EXPECT_EQ(missing.number, 36);
  EXPECT_NE(missing.message.find("Small"), std::string::npos) << missing.message;
}
