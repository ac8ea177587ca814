// Units end to end through InvokeTVC: unit files written and read back,
// make and build ordering, circular references and editor buffers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <vector>

#include "system_unit.h"
#include "tvdll20.h"
#include "driver/link_unit_source.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_log;  // "kind:text"
std::vector<std::string> g_errors;  // "kind file [line,column] text" of errors and fatal errors
std::atomic<int> g_progress{0};
void Collect(const char *text, const char *file, int32_t kind, int32_t line, int32_t column) {
  if (kind == TV_MSG_PROGRESS) {
    ++g_progress;
    return;
  }
  g_log.push_back(std::to_string(kind) + ":" + text);
  if (kind == TV_MSG_ERROR || kind == TV_MSG_FATAL)
    g_errors.push_back(std::to_string(kind) + " " + fs::path(file ? file : "").filename().string() + " [" +
                       std::to_string(line) + "," + std::to_string(column) + "] " + text);
}

std::string ReadText(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tvmake-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    ASSERT_TRUE(testunits::BuildSystemUnit(dir / "rtl", Collect)) << Log();
    g_log.clear();
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string &name, const std::string &text) { std::ofstream(dir / name, std::ios::binary) << text; }
  void CopyFixture(const std::string &name) {
    fs::copy_file(fs::path(TV_SOURCE_DIR) / "compiler/frontend/tests/fixtures/units" / name, dir / name,
                  fs::copy_options::overwrite_existing);
  }
  InvokeResultRecord Compile(const fs::path &source, const char *options = "", std::string outDir = "",
                             std::string libDir = "") {
    InvokeParamRecord p{};
    snprintf(p.SourceFile, sizeof p.SourceFile, "%s", source.c_str());
    snprintf(p.Options, sizeof p.Options, "%s", options);
    snprintf(p.OutDir, sizeof p.OutDir, "%s", outDir.empty() ? dir.c_str() : outDir.c_str());
    if (libDir.empty()) libDir = dir.string() + ";" + dir.string() + "/rtl";
    snprintf(p.LibDir, sizeof p.LibDir, "%s", libDir.c_str());
    p.Mode = TV_MODE_EXTENDED;
    p.Callback = Collect;
    p.MemFiles = memFiles;
    InvokeResultRecord r{};
    InvokeTVC(&p, &r);
    names.clear();
    for (int i = 1; i <= r.Count; ++i) names.push_back(fs::path(r.Names + i * 256).filename().string());
    TvFreeNames(r.Names);
    r.Names = nullptr;
    return r;
  }
  std::string Log() const {
    std::string all;
    for (auto &l : g_log) all += l + "\n";
    return all;
  }
  std::vector<std::string> Compiling() const {
    std::vector<std::string> files;
    for (auto &l : g_log)
      if (l.rfind("2:Compiling: ", 0) == 0) files.push_back(fs::path(l.substr(13)).filename().string());
    return files;
  }
  bool HasFatal() const {
    for (auto &l : g_log)
      if (l.rfind("5:", 0) == 0) return true;
    return false;
  }
  fs::path dir;
  MemFileRecord *memFiles = nullptr;
  std::vector<std::string> names;  // the result's names of the last call
};

TEST_F(MakeTest, InterfaceSurvivesWithoutItsSource) {
  CopyFixture("shapes.pas");
  CopyFixture("useshapes.pas");
  Compile(dir / "shapes.pas");
  ASSERT_TRUE(fs::exists(dir / "Shapes.TVU")) << Log();
  fs::remove(dir / "shapes.pas");
  g_log.clear();
  Compile(dir / "useshapes.pas");
  EXPECT_FALSE(HasFatal()) << Log();
  EXPECT_NE(Log().find("2:0 Warnings   0 Errors"), std::string::npos) << Log();
}

TEST_F(MakeTest, InterfaceDeclarationsAreCheckedAgainstTheUnit) {
  Write("u1.pas", "unit U1;\ninterface\ntype TColor = (Red, Green);\nconst Limit = 10;\nimplementation\nend.\n");
  Compile(dir / "u1.pas");
  g_log.clear();
  // A constant of the unit used where a type is wanted: the unit's
  // declarations are really there, with their kinds.
  Write("p.pas", "program p;\nuses U1;\nvar c: TColor;\nbegin\n  c := Limit;\nend.\n");
  Compile(dir / "p.pas");
  EXPECT_NE(Log().find("Type conflict"), std::string::npos) << Log();
}

// UnitName.Ident finds the identifier of a used unit, also when the
// program declares the same name itself; a name the unit lacks is error 2.
TEST_F(MakeTest, UnitQualifiedNamesOfAUsedUnit) {
  Write("u1.pas", "unit U1;\ninterface\nconst Limit = 10;\nimplementation\nend.\n");
  Compile(dir / "u1.pas");
  g_log.clear();
  Write("p.pas", "program p;\nuses U1;\nconst Limit = 3; Both = U1.Limit + Limit;\nvar a: array[1..Both] of Byte;\n"
                 "begin\nend.\n");
  Compile(dir / "p.pas");
  EXPECT_FALSE(HasFatal()) << Log();
  g_log.clear();
  Write("q.pas", "program q;\nuses U1;\nconst X = U1.Missing;\nbegin\nend.\n");
  Compile(dir / "q.pas");
  EXPECT_NE(Log().find("Undefined identifier (Missing)"), std::string::npos) << Log();
}

// A program's type information that names a managed type of a unit links
// to the unit's own record: the type keeps its serial (the label's number)
// through the unit file, and the unit's record is reached from the program's.
TEST_F(MakeTest, TypeInformationOfAUnitsTypeIsTheUnits) {
  Write("u2.pas", "unit U2;\ninterface\ntype TA = record n: LongInt; end; TB = record k: Byte; end;\n"
                  "TRec = record n: LongInt; s: AnsiString; end;\nimplementation\nend.\n");
  Compile(dir / "u2.pas");
  ASSERT_FALSE(HasFatal()) << Log();
  g_log.clear();
  Write("p.pas", "program p;\nuses U2;\ntype TOuter = record k: LongInt; inner: TRec; end;\n"
                 "var g: TOuter;\nbegin\n  g.k := 1;\nend.\n");
  InvokeResultRecord r = Compile(dir / "p.pas");
  EXPECT_FALSE(HasFatal()) << Log();
  EXPECT_EQ(r.Status, 0);
  EXPECT_TRUE(fs::exists(dir / "P.EXE"));
}

// SYSTEM.<predefined type> names the predefined type even where a local
// declaration hides its name.
TEST_F(MakeTest, SystemQualifiedPredefinedTypes) {
  Write("p.pas", "program p;\nvar Integer: Byte;\n  Text: Boolean;\n  i: System.Integer;\n  f: System.Text;\n"
                 "  a: array[1..SizeOf(i)] of System.Byte;\nbegin\nend.\n");
  Compile(dir / "p.pas");
  EXPECT_FALSE(HasFatal()) << Log();
}

TEST_F(MakeTest, MakeCompilesMissingUnitFirst) {
  Write("main.pas", "program main;\nuses UnitA;\nbegin\n  Value := 1;\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nvar Value: Integer;\nimplementation\nend.\n");
  Compile(dir / "main.pas", "-M");
  std::vector<std::string> want = {"MAIN.PAS", "UNITA.PAS", "MAIN.PAS"};
  EXPECT_EQ(Compiling(), want) << Log();
  // The unit's summary and writing come before main is compiled again.
  std::string log = Log();
  size_t unitAt = log.find("Compiling: " + (dir / "UNITA.PAS").string());
  size_t written = log.find("2:Writing Unit...", unitAt);
  size_t again = log.rfind("Compiling: " + (dir / "MAIN.PAS").string());
  EXPECT_LT(unitAt, written);
  EXPECT_LT(written, again);
  EXPECT_TRUE(fs::exists(dir / "UnitA.TVU"));
  // Without -M a missing unit is an error, not a compilation.
  fs::remove(dir / "UnitA.TVU");
  g_log.clear();
  Compile(dir / "main.pas");
  EXPECT_TRUE(HasFatal()) << Log();
  EXPECT_EQ(Compiling().size(), 1u);
}

TEST_F(MakeTest, MakeRecompilesAnOutOfDateUnit) {
  Write("main.pas", "program main;\nuses UnitA;\nbegin\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nconst K = 1;\nimplementation\nend.\n");
  Compile(dir / "main.pas", "-M");
  g_log.clear();
  Compile(dir / "main.pas", "-M");
  EXPECT_EQ(Compiling().size(), 1u) << Log();  // current: used as it is
  // A source edited a second after its unit file is recompiled.
  auto unitTime = fs::last_write_time(dir / "UnitA.TVU");
  Write("unita.pas", "unit UnitA;\ninterface\nconst K = 2;\nimplementation\nend.\n");
  fs::last_write_time(dir / "unita.pas", unitTime + std::chrono::seconds(1));
  g_log.clear();
  Compile(dir / "main.pas", "-M");
  std::vector<std::string> want = {"MAIN.PAS", "UNITA.PAS", "MAIN.PAS"};
  EXPECT_EQ(Compiling(), want) << Log();
}

TEST_F(MakeTest, BuildRebuildsEachUnitOncePerCall) {
  Write("main.pas", "program main;\nuses UnitA, UnitB;\nbegin\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nuses UnitB;\nimplementation\nend.\n");
  Write("unitb.pas", "unit UnitB;\ninterface\nconst B = 1;\nimplementation\nend.\n");
  Compile(dir / "main.pas", "-M");
  // Build recompiles the units whose files are not in a separate unit
  // directory: here the output directory is the unit directory.
  fs::copy_file(dir / "rtl" / "System.TVU", dir / "System.TVU");
  g_log.clear();
  Compile(dir / "main.pas", "-B", dir.string(), dir.string());
  // UnitA is interrupted by its own USES of UnitB and compiled again from
  // its start; each unit is written once.
  std::vector<std::string> want = {"MAIN.PAS", "UNITA.PAS", "UNITB.PAS", "UNITA.PAS", "MAIN.PAS"};
  EXPECT_EQ(Compiling(), want) << Log();
  int written = 0;
  for (auto &l : g_log) written += l == "2:Writing Unit...";
  EXPECT_EQ(written, 2) << Log();
  EXPECT_FALSE(HasFatal()) << Log();
}

TEST_F(MakeTest, CircularReferenceIsError37) {
  Write("main.pas", "program main;\nuses UnitA;\nbegin\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nuses UnitB;\nimplementation\nend.\n");
  Write("unitb.pas", "unit UnitB;\ninterface\nuses UnitA;\nimplementation\nend.\n");
  InvokeResultRecord r = Compile(dir / "main.pas", "-M");
  EXPECT_NE(Log().find("5:Circular unit refernce"), std::string::npos) << Log();
  EXPECT_EQ(r.Status, 1);
}

TEST_F(MakeTest, ModifiedEditorBufferMakesItsUnitOutOfDate) {
  Write("main.pas", "program main;\nuses UnitA;\nbegin\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nconst K = 1;\nimplementation\nend.\n");
  Compile(dir / "main.pas", "-M");
  static const char edited[] = "unit UnitA;\ninterface\nconst K = 3;\nimplementation\nend.\n";
  MemFileRecord mem{};
  snprintf(mem.Name, sizeof mem.Name, "UNITA.PAS");
  mem.Data = edited;
  mem.Size = sizeof edited - 1;
  mem.Modified = 1;
  memFiles = &mem;
  g_log.clear();
  Compile(dir / "main.pas", "-M");
  std::vector<std::string> want = {"MAIN.PAS", "UNITA.PAS", "MAIN.PAS"};
  EXPECT_EQ(Compiling(), want) << Log();
  // Without make, a modified buffer is a version mismatch.
  g_log.clear();
  mem.Modified = 1;
  Compile(dir / "main.pas");
  EXPECT_NE(Log().find("Unit version mismatch"), std::string::npos) << Log();
}

TEST_F(MakeTest, UnitWithoutSourceIsUsedAsItIs) {
  Write("main.pas", "program main;\nuses UnitA;\nbegin\n  Value := 2;\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nvar Value: Integer;\nimplementation\nend.\n");
  Compile(dir / "main.pas", "-M");
  fs::remove(dir / "unita.pas");
  g_log.clear();
  Compile(dir / "main.pas", "-B");
  EXPECT_EQ(Compiling().size(), 1u) << Log();
  EXPECT_FALSE(HasFatal()) << Log();
}

TEST_F(MakeTest, RecoversAfterAFatalErrorInAMakeChain) {
  Write("main.pas", "program main;\nuses UnitA;\nbegin\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nconst K = ;\nimplementation\nend.\n");
  InvokeResultRecord r = Compile(dir / "main.pas", "-M");
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(HasFatal());
  Write("unita.pas", "unit UnitA;\ninterface\nconst K = 1;\nimplementation\nend.\n");
  g_log.clear();
  Compile(dir / "main.pas", "-M");
  EXPECT_FALSE(HasFatal()) << Log();
  EXPECT_TRUE(fs::exists(dir / "UnitA.TVU"));
}

// Files compiled later in a call link the units read by earlier ones (the
// link sections and unit names kept for the call): an error found after
// that link still names its own file, line and column.
TEST_F(MakeTest, ErrorAfterTheLinkOfALaterFileNamesThatFile) {
  Write("main.pas", "program main;\nuses UnitB;\nbegin\nend.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nvar A: Integer;\nimplementation\nbegin\n  A := 1;\nend.\n");
  Write("unitb.pas",
        "unit UnitB;\ninterface\nuses UnitA;\nvar B: Integer;\nimplementation\nbegin\n  B := A;\n  B := Missing;\nend.\n");
  g_errors.clear();
  InvokeResultRecord r = Compile(dir / "main.pas", "-M");
  EXPECT_EQ(r.Status, 1);
  std::vector<std::string> want = {"MAIN.PAS", "UNITB.PAS", "UNITA.PAS", "UNITB.PAS"};
  EXPECT_EQ(Compiling(), want) << Log();
  ASSERT_FALSE(g_errors.empty()) << Log();
  EXPECT_EQ(g_errors.front(), "5 UNITB.PAS [8,15] Undefined identifier (Missing)") << Log();
  EXPECT_TRUE(fs::exists(dir / "UnitA.TVU"));
  EXPECT_FALSE(fs::exists(dir / "UnitB.TVU"));
}

TEST_F(MakeTest, BreakNamesOnlyTheCompletedFiles) {
  // The unit completes; the break comes while main's long body is parsed.
  std::string text = "program main;\nuses UnitA;\nvar x: integer;\nbegin\n";
  for (int i = 0; i < 400000; ++i) text += "  x := x + 1;\n";
  Write("main.pas", text + "end.\n");
  Write("unita.pas", "unit UnitA;\ninterface\nconst K = 1;\nimplementation\nend.\n");
  g_progress = 0;
  std::atomic<bool> done{false};
  std::thread breaker([&done] {
    // Main's first pass, the unit, then main again past line 1024.
    while (g_progress.load() < 8 && !done.load()) std::this_thread::yield();
    BreakCompiler();
  });
  InvokeResultRecord r = Compile(dir / "main.pas", "-M");
  done = true;
  breaker.join();
  EXPECT_NE(Log().find("5:User break"), std::string::npos) << Log();
  EXPECT_EQ(r.Status, 1);
  std::vector<std::string> want = {"UNITA.PAS"};
  EXPECT_EQ(names, want);
}

}  // namespace

// The linker finds a unit only when its file was found and its header
// checked.
TEST(LinkUnitSource, NeedsUnitFileAndHeader) {
  tv::unit::UnitInfoList infos;
  tv::UnitInfoLinkSource source(infos);
  EXPECT_EQ(source.FindUnit("A"), nullptr);
  tv::unit::UnitInfoRecord *a = infos.New("A", "/units/A.TVU");
  EXPECT_EQ(source.FindUnit("A"), nullptr);  // header not read yet
  a->headerCopy = tv::unit::HeaderBytes{};
  a->usedNames = {"SYSTEM"};
  const tv::link::LinkUnitInfo *found = source.FindUnit("A");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->unitPath, "/units/A.TVU");
  EXPECT_EQ(found->usedNames, std::vector<std::string>{"SYSTEM"});
}
