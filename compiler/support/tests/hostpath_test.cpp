#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "support/dir_listing.h"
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

// Within one call the directories' listings are kept: the same answers as
// reading the directory each time, the exact spelling still first.
TEST_F(HostFiles, ListingsKeptForACallGiveTheScanAnswers) {
  std::string base = dir.string();
  std::ofstream(dir / "Sub" / "Only.Tvu") << "z";
  std::filesystem::create_directories(dir / "Sub" / "Deeper");
  std::ofstream(dir / "Sub" / "Deeper" / "Inner.Inc") << "w";
  const std::string queries[] = {
      base + "/Sub/mixed.pas", base + "/Sub/Mixed.Pas", base + "/SUB/MIXED.PAS", base + "/sub/ONLY.TVU",
      base + "/Sub/only.tvu", base + "/Sub/none.pas", base + "/SUB/DEEPER/INNER.INC", base + "/sub/deeper",
  };
  std::vector<std::optional<std::string>> scanned;
  for (const std::string &q : queries) scanned.push_back(FindFile(q));
  EXPECT_EQ(scanned[0], base + "/Sub/mixed.pas");
  EXPECT_EQ(scanned[1], base + "/Sub/Mixed.Pas");
  EXPECT_EQ(scanned[3], base + "/Sub/Only.Tvu");
  EXPECT_EQ(scanned[6], base + "/Sub/Deeper/Inner.Inc");
  EXPECT_FALSE(scanned[5]);
  EXPECT_FALSE(scanned[7]);  // a directory
  DirListingScope call;
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(queries); ++i) EXPECT_EQ(FindFile(queries[i]), scanned[i]) << queries[i];
  EXPECT_EQ(FindDirectory(base + "/SUB/deeper"), base + "/Sub/Deeper");
}

// A file the compiler writes during a call is found by the rest of the
// call under any spelling of its name and of its directory, though the
// directory was read before the file was there.
TEST_F(HostFiles, ListingsSeeTheCompilersOwnWrites) {
  std::string sub = (dir / "Sub").string();
  std::filesystem::create_symlink(dir / "Sub", dir / "Link");
  {
    DirListingScope call;
    EXPECT_FALSE(FindFile(sub + "/UNITA.TVU"));
    EXPECT_FALSE(FindFile(dir.string() + "/Link/UNITA.TVU"));
    ASSERT_TRUE(WriteFileAtomic(sub + "/./UnitA.Tvu", "u", 1));
    EXPECT_EQ(FindFile(sub + "/UNITA.TVU"), sub + "/UnitA.Tvu");
    EXPECT_EQ(FindFile(dir.string() + "/link/unita.tvu"), dir.string() + "/Link/UnitA.Tvu");
    // A second spelling beside the first: the answer a fresh scan gives.
    ASSERT_TRUE(WriteFileAtomic(sub + "/UNITA.tvu", "v", 1));
    std::optional<std::string> cached = FindFile(sub + "/unita.TVU");
    std::optional<std::string> scanned;
    std::thread([&] { scanned = FindFile(sub + "/unita.TVU"); }).join();  // no listings on another thread
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached, scanned);
    // A name removed during the call (an output dropped after a failed
    // write) gives way to the spelling that is left.
    std::filesystem::remove(*cached);
    std::string left = *cached == sub + "/UnitA.Tvu" ? sub + "/UNITA.tvu" : sub + "/UnitA.Tvu";
    EXPECT_EQ(FindFile(sub + "/unita.TVU"), left);
    std::filesystem::remove(left);
    EXPECT_FALSE(FindFile(sub + "/unita.TVU"));
  }
  // The next call reads the directories again and sees what others wrote.
  std::ofstream(dir / "Sub" / "Other.Tvu") << "o";
  DirListingScope next;
  EXPECT_EQ(FindFile(sub + "/OTHER.TVU"), sub + "/Other.Tvu");
}

}  // namespace
}  // namespace tv::hostpath
