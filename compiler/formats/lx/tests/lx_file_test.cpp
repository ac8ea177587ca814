// Writing the LX file to disk: rename into place, nothing left on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/diag.h"
#include "support/hostpath.h"
#include "lx_test_util.h"

namespace tv::lx::test {
namespace {

// Gives each test a directory of its own: SetUp creates it, the tests build their output paths
// from dir_, and TearDown deletes it with whatever is left inside. FailureLeavesNoFile depends on
// the directory starting out empty.
class LxFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X in place, so the pattern has to be a writable
    // array and dir_ is copied after the call.
    char pattern[] = "/tmp/lxfileXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  bool Exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  std::string dir_;
};

TEST_F(LxFileTest, WritesTheBuiltBytes) {
  std::string path = dir_ + "/HELLO.EXE";
  LxWriteError error;
  ASSERT_TRUE(WriteLxFile(SmallProgram(), path, error));
  std::string content;
  ASSERT_TRUE(hostpath::ReadFile(path, content));
  // The expected bytes come from a second, separate build, so the test also fails if the same
  // image does not give the same bytes twice.
  std::vector<uint8_t> built = Build(SmallProgram());
  EXPECT_EQ(std::vector<uint8_t>(content.begin(), content.end()), built);
}

TEST_F(LxFileTest, UnwritablePathIsFileWriteError) {
  // The image builds; the write fails because the directory "missing" does not exist. The error's
  // context is the path as the caller passed it, not the normalized one.
  std::string path = dir_ + "/missing/HELLO.EXE";
  LxWriteError error;
  EXPECT_FALSE(WriteLxFile(SmallProgram(), path, error));
  EXPECT_EQ(error.number, kLxErrFileWrite);
  EXPECT_EQ(error.asmCode, kLxAsmFileWrite);
  EXPECT_EQ(error.context, path);
}

// A failed write removes the previous file of that name: an old executable
// must not pass for the result of this compilation.
TEST_F(LxFileTest, FailureLeavesNoFile) {
  std::string path = dir_ + "/HELLO.EXE";
  LxWriteError error;
  ASSERT_TRUE(WriteLxFile(SmallProgram(), path, error));
  LxImage bad = SmallProgram();
  // The overlong module name makes the build fail, so nothing is written over the first file. It
  // disappears through the unlink in WriteLxFile.
  bad.importModules = {std::string(200, 'X')};
  EXPECT_FALSE(WriteLxFile(bad, path, error));
  EXPECT_FALSE(Exists(path));
  // ls -A lists dot files too, so the command exits with 0 only when the directory is empty.
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir_ + "')\"").c_str()), 0) << "temporary file left";
}

TEST_F(LxFileTest, DiagnosticsOverloadThrowsNumberedError) {
  Diagnostics diag;
  std::FILE *sink = std::tmpfile();
  diag.SetConsole(sink);
  LxImage bad = SmallProgram();
  bad.importModules = {std::string(130, 'X')};
  try {
    WriteLxFile(bad, dir_ + "/BAD.EXE", diag);
    FAIL() << "no error";
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.number, kLxErrIllegalName);
    EXPECT_NE(fatal.message.find("Illegal DLL name"), std::string::npos) << fatal.message;
  }
  std::fclose(sink);
  EXPECT_FALSE(Exists(dir_ + "/BAD.EXE"));
  // A successful write makes no call on diag, so the closed sink does not matter here.
  WriteLxFile(SmallProgram(), dir_ + "/GOOD.EXE", diag);
  EXPECT_TRUE(Exists(dir_ + "/GOOD.EXE"));
}

TEST(LxOutputPath, LibraryDirectoryOnlyForLibraries) {
  EXPECT_EQ(LxOutputPath(LxModuleKind::kLibrary, "out", "lib", "Mine"), "lib/Mine.DLL");
  EXPECT_EQ(LxOutputPath(LxModuleKind::kLibrary, "out", "", "Mine"), "out/Mine.DLL");
  EXPECT_EQ(LxOutputPath(LxModuleKind::kProgram, "out", "lib", "Mine"), "out/Mine.EXE");
  // Normalize drops the drive letter and turns the backslashes round before the name is joined.
  EXPECT_EQ(LxOutputPath(LxModuleKind::kProgram, "C:\\WORK\\OUT", "", "P"), "/WORK/OUT/P.EXE");
}

}  // namespace
}  // namespace tv::lx::test
