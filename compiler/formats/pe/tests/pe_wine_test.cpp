// End to end: programs and libraries assembled by nasm, linked by the test
// image builder, written by the writer and run under Wine.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "pe_test_image.h"

namespace tv::pe::test {
namespace {

std::string Prefix() { return WorkDir() + "/wineprefix"; }

std::string WineEnv() {
  return "WINEPREFIX='" + Prefix() + "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
}

bool HaveWine() {
  int status = 0;
  RunCapture("command -v wine", status);
  return status == 0;
}

class PeWine : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveWine() || !HaveNasm()) return;
    // One prefix for every test program; the first one to come makes it.
    // (Close-on-exec: a server started under the lock would hold it.)
    int lock = open((WorkDir() + "/wineprefix.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock >= 0) flock(lock, LOCK_EX);
    if (access((Prefix() + "/system.reg").c_str(), F_OK) != 0) {
      std::string log = WorkDir() + "/wineboot.log";
      int status = std::system((WineEnv() + "timeout 180 wineboot -i </dev/null >'" + log + "' 2>&1").c_str());
      if (status != 0) {
        std::ifstream in(log);
        prefixLog_ = "wineboot failed: " + std::string(std::istreambuf_iterator<char>(in), {});
      }
      // Its server lingers for a moment; the longer-lived one follows it.
      std::system((WineEnv() + "timeout 30 wineserver -w </dev/null >/dev/null 2>&1").c_str());
    }
    // A server that outlives each program by a few seconds keeps Wine's
    // services up between the runs; it ends by itself.
    // (Not through a pipe: the server keeps the descriptors it starts with.
    // It fails when a server runs already, which serves as well.)
    if (prefixLog_.empty() && std::system((WineEnv() + "wineserver -p10 </dev/null >/dev/null 2>&1").c_str()) < 0)
      prefixLog_ = "wineserver did not start";
    if (lock >= 0) close(lock);
  }

  void SetUp() override {
    if (!HaveWine()) GTEST_SKIP() << "wine is not installed";
    if (!HaveNasm()) GTEST_SKIP() << "nasm is not installed";
    ASSERT_TRUE(prefixLog_.empty()) << prefixLog_;
  }

  // Assembles, links and writes images/<name>.asm as <file>; checks the
  // file through the reader and objdump.
  PeFile Make(const std::string &name, const std::string &baseName,
               const std::function<void(PeImage &)> &add = {}) {
    std::string error;
    PeImage image = AssembleImage(name, baseName, error);
    if (!error.empty()) {
      ADD_FAILURE() << error;
      return {};
    }
    if (add) add(image);
    std::string path = PeOutputPath(image.kind, WorkDir(), baseName);
    PeWriteError writeError;
    EXPECT_TRUE(WritePeFile(image, path, writeError)) << writeError.context;
    std::vector<uint8_t> bytes = Build(image);
    ExpectObjdumpParses(bytes, baseName + ".objdump");
    return ReadPeFile(bytes);
  }

  // Runs the program; its standard output in `out`, the exit status back.
  // The output goes to a file: Wine's services, started by the first
  // program, inherit its descriptors and would hold a pipe open.
  int Run(const std::string &exe, std::string &out) {
    std::string path = WorkDir() + "/" + exe, outPath = path + ".out";
    int rc = std::system((WineEnv() + "timeout 120 wine '" + path + "' </dev/null >'" + outPath + "' 2>/dev/null").c_str());
    std::ifstream in(outPath, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  static std::string prefixLog_;
};

std::string PeWine::prefixLog_;

TEST_F(PeWine, ProgramCallsKernel32ByNameAndSetsItsExitCode) {
  PeFile file = Make("hello", "HELLO");
  ASSERT_EQ(file.imports.size(), 1u);
  EXPECT_EQ(file.imports[0].entries.size(), 3u);
  std::string out;
  EXPECT_EQ(Run("HELLO.EXE", out), 7);
  EXPECT_EQ(out, "Hello from PE\r\n");
}

// The debug block ends the file unpadded (its trailer is found from the
// end): the loader still takes the program.
TEST_F(PeWine, ProgramWithADebugBlockRuns) {
  PeFile file = Make("hello", "HELLOD", [](PeImage &image) {
    image.debugBlock = [](uint32_t, uint32_t) {
      std::vector<uint8_t> block(32, 0);
      for (char c : std::string("FB09\x08\0\0\0\0\0\0\0FB09\x14\0\0", 19)) block.push_back(uint8_t(c));
      return block;
    };
  });
  ASSERT_EQ(file.debug.size(), 1u);
  EXPECT_EQ(file.sections.back().header.sizeOfRawData, 51u);
  std::string out;
  EXPECT_EQ(Run("HELLOD.EXE", out), 7);
  EXPECT_EQ(out, "Hello from PE\r\n");
}

// The loader finds resources through the directory with its data RVAs; the
// second bound file's data starts at the next multiple of 4.
TEST_F(PeWine, ProgramFindsItsResources) {
  PeFile file = Make("resources", "RESPROG", [](PeImage &image) {
    image.resources.push_back(MergedResources());
    PeResourceFile second;
    second.data = {'a', 'b', 'c'};
    image.resources.push_back(second);
  });
  ASSERT_EQ(file.optional.directories[kDirResource].size, 147u);
  std::string out;
  EXPECT_EQ(Run("RESPROG.EXE", out), 8);
  EXPECT_EQ(out, "helloabc");
}

TEST_F(PeWine, LibrariesAtOneBaseLoadTogetherAndAreImportedByName) {
  PeFile lib3 = Make("lib3", "LIB3");
  ASSERT_TRUE(lib3.exports);
  ASSERT_EQ(lib3.exports->names.size(), 4u);
  EXPECT_EQ(lib3.exports->names[0].name, "Alpha");
  EXPECT_EQ(lib3.exports->names[3].name, "Zeta");
  EXPECT_EQ(lib3.exports->names[3].index, 0);  // Zeta keeps ordinal 1
  PeFile libb = Make("libb", "LIBB");
  EXPECT_EQ(lib3.optional.imageBase, libb.optional.imageBase);
  EXPECT_FALSE(lib3.relocations.empty());
  EXPECT_FALSE(libb.relocations.empty());
  Make("useall", "USEALL");
  std::string out;
  EXPECT_EQ(Run("USEALL.EXE", out), 175);  // 10 + 2 * 20 + 4 * 30 + 5
  EXPECT_EQ(out, "Greetings from LIBB\r\n");
}

}  // namespace
}  // namespace tv::pe::test
