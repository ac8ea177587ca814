// Search orders for unit files, sources, include and resource files.
#include "unit_test_util.h"

using namespace tv;
using namespace tv::unit;
using namespace unittest;

namespace {

// The search object is built before SetUp fills in the directories and works on the shared
// context, so a test can change ctx between two lookups and see the effect. It is declared last
// because it is built from the members above it.
class Search : public ::testing::Test {
 protected:
  ScratchDir dir;
  CompileContext ctx;
  CompileLoopState loop;
  UnitState state;
  UnitSearch search{ctx, loop, state};

  void SetUp() override {
    for (const char *d : {"out", "lib1", "lib2", "main", "inc"}) std::filesystem::create_directories(dir.File(d));
    ctx.outDir = dir.File("out");
    // The list has two directories separated by a semicolon, the second with a trailing backslash,
    // so both forms have to be accepted.
    ctx.libDir = dir.File("lib1") + ";" + dir.File("lib2") + "\\";
    ctx.mainDir = dir.File("main");
    ctx.incSrcDir = dir.File("inc");
  }
  // Cuts off the scratch directory and the slash after it, so results can be compared as short
  // relative paths; a dash stands for nothing found. A path outside the scratch directory must not
  // be passed in.
  std::string Found(const std::optional<std::string> &p) { return p ? p->substr(dir.path().size() + 1) : "-"; }
};

}  // namespace

// The files are created from the last place searched to the first, so each new one has to win over
// those already there.
TEST_F(Search, UnitFilesOutputDirectoryFirstThenUnitDirectories) {
  dir.Write("lib2/Alpha.tvu", "x");
  EXPECT_EQ(Found(search.LocateUnitFile("ALPHA")), "lib2/Alpha.tvu");  // any spelling, last directory included
  dir.Write("lib1/ALPHA.TVU", "x");
  EXPECT_EQ(Found(search.LocateUnitFile("ALPHA")), "lib1/ALPHA.TVU");
  dir.Write("out/ALPHA.TVU", "x");
  EXPECT_EQ(Found(search.LocateUnitFile("ALPHA")), "out/ALPHA.TVU");
  EXPECT_TRUE(search.UnitFileExists("ALPHA"));
  dir.Write("out/BETA.TVU", "x");
  EXPECT_FALSE(search.UnitFileExists("BETA"));  // the output directory is not a unit directory
  ctx.settings.target = Target::Win32;
  // The target decides the extension, so the TVU files lying in three directories no longer match.
  EXPECT_EQ(Found(search.LocateUnitFile("ALPHA")), "-");
}

TEST_F(Search, SourcesMainDirectoryThenIncludeDirectories) {
  dir.Write("inc/GAMMA.PAS", "x");
  EXPECT_EQ(Found(search.FindUnitSource("GAMMA")), "inc/GAMMA.PAS");
  dir.Write("main/gamma.pas", "x");
  EXPECT_EQ(Found(search.FindUnitSource("GAMMA")), "main/gamma.pas");
  dir.Write("inc/defs.inc", "x");
  EXPECT_EQ(Found(search.SearchSourceFile("defs.inc")), "inc/defs.inc");
  // A full path with a backslash before the file name is accepted on the host as well.
  EXPECT_EQ(Found(search.SearchSourceFile(dir.File("inc") + "\\defs.inc")), "inc/defs.inc");
  EXPECT_EQ(Found(search.SearchSourceFile("sub\\defs.inc")), "-");  // with a directory: as given only
}

TEST_F(Search, ResourcesOutputUnitMainDirectories) {
  dir.Write("main/Icons.krf", "x");
  EXPECT_EQ(Found(search.FindResourceFile("ICONS.KRF")), "main/Icons.krf");
  dir.Write("lib2/ICONS.KRF", "x");
  EXPECT_EQ(Found(search.FindResourceFile("ICONS.KRF")), "lib2/ICONS.KRF");
  // A drive letter before a host path is dropped, and a full path skips the search: without it
  // lib2 would win, as it did just above.
  EXPECT_EQ(Found(search.FindResourceFile("C:" + dir.File("main/Icons.krf"))), "main/Icons.krf");
}

TEST_F(Search, MemoryBuffersByFileNameAndAlreadyCompiledByBaseName) {
  MemFileRecord a{}, b{};
  std::strcpy(a.Name, "C:\\WORK\\OTHER.PAS");
  std::strcpy(b.Name, "c:\\work\\delta.pas");
  a.Next = &b;
  ctx.memFiles = &a;
  // The match is the second record, so the list has to be followed through Next, and neither
  // directory nor case counts.
  EXPECT_EQ(search.FindMemSource("DELTA"), &b);
  // The end of a longer base name must not match.
  EXPECT_EQ(search.FindMemSource("ELTA"), nullptr);
  loop.completed.push_back("/x/y/DELTA.PAS");
  EXPECT_TRUE(search.IsAlreadyCompiled("DELTA"));
  EXPECT_FALSE(search.IsAlreadyCompiled("DELT"));
  // This answer must not be remembered, since the file is completed right afterwards.
  EXPECT_FALSE(search.IsAlreadyCompiled("EPSILON"));
  loop.completed.push_back("/x/y/epsilon.pas");  // completed after the first questions
  EXPECT_TRUE(search.IsAlreadyCompiled("EPSILON"));
}
