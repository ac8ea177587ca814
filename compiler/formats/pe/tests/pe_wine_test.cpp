// End to end: programs and libraries assembled by nasm, linked by the test
// image builder, written by the writer and run under Wine.
#include "pe_test_image.h"
#include "pe_wine.h"

namespace tv::pe::test {
namespace {

class PeWine : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (HaveWine() && HaveNasm()) prefixLog_ = PrepareWinePrefix();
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
  int Run(const std::string &exe, std::string &out) { return RunUnderWine(WorkDir() + "/" + exe, out); }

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
