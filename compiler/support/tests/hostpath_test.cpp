#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/hostpath.h"

namespace tv::hostpath {
namespace {

TEST(HostPath, Normalize) {
  struct {
    const char *in, *out;
  } cases[] = {
      {"C:\\OUT\\A.PAS", "/OUT/A.PAS"},
      {"src\\sub/x.pas", "src/sub/x.pas"},
      {"a//b", "a/b"},
      {"D:x", "x"},
      {"", ""},
  };
  for (auto &c : cases) EXPECT_EQ(Normalize(c.in), c.out) << c.in;
}

TEST(HostPath, SplitAndUpperFileName) {
  PathParts p = Split("/work/My-Dir/prog.pas");
  EXPECT_EQ(p.dir, "/work/My-Dir/");
  EXPECT_EQ(p.name, "prog");
  EXPECT_EQ(p.ext, ".pas");
  EXPECT_EQ(UpperFileName("/work/My-Dir/prog.pas"), "/work/My-Dir/PROG.PAS");
  EXPECT_EQ(UpperFileName("lib\\x.inc"), "lib\\X.INC");
  EXPECT_EQ(DirOf("/a/b.pas"), "/a");
  EXPECT_EQ(DirOf("/b.pas"), "/");
  EXPECT_EQ(DirOf("b.pas"), "");
  EXPECT_FALSE(HasExtension("/a.b/name"));
  EXPECT_EQ(Join("/a/", "b"), "/a/b");
  EXPECT_EQ(Join("", "b"), "b");
}

class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tvpath-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Sub");
    std::ofstream(dir / "Sub" / "Mixed.Pas") << "x";
    std::ofstream(dir / "Sub" / "mixed.pas") << "y";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(HostFiles, ExactSpellingFirstThenAnyCase) {
  std::string base = dir.string();
  EXPECT_EQ(FindFile(base + "/Sub/mixed.pas"), base + "/Sub/mixed.pas");
  EXPECT_EQ(FindFile(base + "/Sub/Mixed.Pas"), base + "/Sub/Mixed.Pas");
  auto any = FindFile(base + "\\SUB\\MIXED.PAS");
  ASSERT_TRUE(any);
  EXPECT_TRUE(*any == base + "/Sub/Mixed.Pas" || *any == base + "/Sub/mixed.pas");
  EXPECT_FALSE(FindFile(base + "/Sub/none.pas"));
  EXPECT_FALSE(FindFile(base + "/Sub"));  // a directory is not a file
  EXPECT_EQ(FindDirectory(base + "/sub"), base + "/Sub");
}

TEST_F(HostFiles, AtomicWriteReplacesWhole) {
  std::string path = (dir / "out.bin").string();
  ASSERT_TRUE(WriteFileAtomic(path, "abc", 3));
  std::string back;
  ASSERT_TRUE(ReadFile(path, back));
  EXPECT_EQ(back, "abc");
  // A write into a missing directory fails and leaves nothing behind.
  EXPECT_FALSE(WriteFileAtomic((dir / "nodir" / "x").string(), "abc", 3));
  EXPECT_TRUE(ModificationTime(path).has_value());
  EXPECT_FALSE(ModificationTime((dir / "none").string()).has_value());
}

}  // namespace
}  // namespace tv::hostpath
