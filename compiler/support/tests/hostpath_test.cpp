#include <gtest/gtest.h>
#include <sys/stat.h>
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

// The current directory is unknown when it was removed or is longer than
// the path limit; relative paths then stay relative and searches of the
// current directory use ".".
TEST(HostPath, UnreadableCurrentDirectory) {
  std::string cwd = std::filesystem::current_path().string();
  std::filesystem::path base = std::filesystem::temp_directory_path() / ("tvcwd-" + std::to_string(getpid()));
  std::filesystem::create_directories(base / "gone");
  std::filesystem::current_path(base / "gone");
  std::filesystem::remove(base / "gone");
  EXPECT_FALSE(TryCurrentDir());
  EXPECT_EQ(CurrentDir(), ".");
  EXPECT_EQ(MakeAbsolute("./x.pas"), "x.pas");
  EXPECT_EQ(MakeAbsolute("/a/x.pas"), "/a/x.pas");
  // A chain of directories deeper than the path limit, made and removed
  // step by step with relative names.
  std::filesystem::current_path(base);
  const std::string step(200, 'd');
  int depth = 0;
  for (; depth < 25 && ::mkdir(step.c_str(), 0700) == 0 && ::chdir(step.c_str()) == 0; ++depth) {
  }
  EXPECT_EQ(depth, 25);
  EXPECT_FALSE(TryCurrentDir());
  EXPECT_FALSE(IsAbsolute(MakeAbsolute("x.pas")));
  for (; depth > 0; --depth) EXPECT_TRUE(::chdir("..") == 0 && ::rmdir(step.c_str()) == 0);
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(base);
  EXPECT_EQ(TryCurrentDir(), cwd);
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
