// Profiles that answer "not found" until a program writes them, and the
// desktop objects a program creates (the window manager's tests are beside
// this file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/os2path.h"
#include "pm/profile_text.h"
#include "pm/profiles.h"
#include "services_test.h"

namespace {

// Each test starts with empty profiles and a scratch folder as drive D:.
class Profiles : public testing::Test {
 protected:
  void SetUp() override {
    os2::ResetProfilesForTests();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/os2prfXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    ASSERT_TRUE(os2::path::SetDriveRoot('D', root_));
  }
  void TearDown() override {
    os2::ResetProfilesForTests();
    std::filesystem::remove_all(root_);
  }
  std::string HostFile(const std::string &name, const std::string &text) {
    std::string path = root_ + "/" + name;
    // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
    // the statement, so the file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string &name) {
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_;
};

TEST_F(Profiles, QueriesAnswerNotFoundSoDefaultsApply) {
  char buf[32];
  // Filling the buffer first means a terminator found later was written by the call.
  memset(buf, 'x', sizeof buf);
  // The count returned includes the terminator: 4 characters of "dflt" and the zero make 5.
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", "dflt", buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "dflt");
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", "long default", buf, 5), 5u);
  EXPECT_STREQ(buf, "long") << "cut to the buffer, still terminated";
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", nullptr, buf, sizeof buf), 0u);
  EXPECT_EQ(PrfQueryProfileInt(0xFFFFFFFF, "PM_National", "iDate", 42), 42);
  uint32_t size = 77;
  EXPECT_EQ(PrfQueryProfileSize(0xFFFFFFFF, "PM_National", nullptr, &size), 0u);
  // A failed size query must leave the caller's variable as it was.
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(PrfQueryProfileString(0x1234, "a", "b", "d", buf, sizeof buf), 0u) << "no such profile";
}

TEST_F(Profiles, TheUserProfileComesFromItsFile) {
  // Mixes the forms the reader must take: a comment, both kinds of line end, an empty value and a
  // value that itself holds an equals sign.
  const std::string given = "; national\r\n[PM_National]\r\niDate=1\r\nsThousand=\r\n\r\n[Other]\nk=v=w\n";
  std::string reason;
  ASSERT_TRUE(os2::LoadUserProfile(HostFile("user.ini", given), &reason)) << reason;
  char buf[32];
  EXPECT_EQ(PrfQueryProfileInt(0xFFFFFFFF, "PM_National", "iDate", 0), 1);
  EXPECT_EQ(PrfQueryProfileInt(0, "PM_National", "iDate", 0), 1) << "HINI_PROFILE reads the user profile";
  // The 1 is the terminator alone. The key exists, so the default "," is not used.
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "sThousand", ",", buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, "") << "an empty value is a value";
  // The line is split at its first equals sign, so the value is "v=w", 4 with its terminator.
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "Other", "k", "", buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "v=w");
  EXPECT_EQ(PrfQueryProfileInt(0xFFFFFFFF, "pm_national", "iDate", 7), 7) << "names keep their case";
  ASSERT_EQ(PrfWriteProfileString(0xFFFFFFFF, "PM_National", "iDate", "2"), 1u);
  EXPECT_EQ(PrfQueryProfileInt(0xFFFFFFFF, "PM_National", "iDate", 0), 2);
  EXPECT_EQ(Read("user.ini"), given) << "the file given stays as it was";
}

TEST_F(Profiles, AUserProfileThatCannotBeReadIsRefused) {
  // An empty key gets the same message as a line with no equals sign. The line number is that of
  // the offending line, counted from 1.
  const struct {
    const char *text;
    const char *reason;
  } cases[] = {
      {"k=v\n", "line 1: a key before any [application]"},
      {"[A]\nnovalue\n", "line 2: expected key=value"},
      {"[A\n", "line 1: an application header is \"[name]\""},
      {"[A]\n=v\n", "line 2: expected key=value"},
  };
  for (const auto &c : cases) {
    std::string reason;
    std::string path = HostFile("bad.ini", c.text);
    EXPECT_FALSE(os2::LoadUserProfile(path, &reason)) << c.text;
    EXPECT_EQ(reason, "user profile " + path + ", " + c.reason);
  }
  std::string reason;
  EXPECT_FALSE(os2::LoadUserProfile(root_ + "/none.ini", &reason));
  // A file that cannot be read has no line to name, so its message has a different form.
  EXPECT_EQ(reason, "cannot read the user profile " + root_ + "/none.ini");
}

TEST_F(Profiles, AnOpenedProfileIsItsFile) {
  // Drive D: is the scratch folder, so this is TEST.INI in root_, which Read can look at directly.
  uint32_t h = PrfOpenProfile(0x10001, "D:\\TEST.INI");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(PrfOpenProfile(0x10001, nullptr), 0u);
  EXPECT_EQ(PrfOpenProfile(0x10001, "D:\\NODIR\\TEST.INI"), 0u) << "a folder that does not exist";
  ASSERT_EQ(PrfWriteProfileString(h, "Sec", "Key", "12"), 1u);
  ASSERT_EQ(PrfWriteProfileString(h, "Sec", "Other", "v"), 1u);
  // Each write reaches the file at once, without waiting for the profile to be closed. A section
  // ends with an empty line.
  EXPECT_EQ(Read("TEST.INI"), "[Sec]\nKey=12\nOther=v\n\n");
  char buf[32];
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", "Key", "d", buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "12");
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 12);
  uint32_t size = 0;
  // With no key given, the query is about the list of key names: each ends in a zero and one more
  // zero closes the list, so 4 + 6 + 1 = 11.
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", nullptr, &size), 1u);
  EXPECT_EQ(size, 11u);  // "Key\0Other\0\0"
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", nullptr, nullptr, buf, sizeof buf), 11u);
  EXPECT_EQ(std::string(buf, 11), std::string("Key\0Other\0\0", 11));
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", "Key", Bad<uint32_t>()), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", "two\nlines"), 0u) << "the file form keeps no line end";
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 12) << "a refused write changes nothing";
  // The path differs only in case and still leads to the same open profile.
  uint32_t second = PrfOpenProfile(0x10001, "d:\\test.ini");
  ASSERT_NE(second, 0u);
  EXPECT_EQ(PrfQueryProfileInt(second, "Sec", "Key", 5), 12) << "handles of one file share it";
  // Closing one handle must not end the other: the writes through h below still succeed.
  EXPECT_EQ(PrfCloseProfile(second), 1u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", nullptr), 1u);  // erase the key
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 5);
  EXPECT_EQ(Read("TEST.INI"), "[Sec]\nOther=v\n\n");
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", nullptr, nullptr), 1u);  // erase the section
  // With its section erased, the size query fails as it does for a section that never existed.
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", nullptr, &size), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, Bad<char>(), "k", "v"), 0u);
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", "Key", "d", Bad<char>(), 8), 0u);
  // Gives the file something to be read back after the close and reopen below.
  ASSERT_EQ(PrfWriteProfileString(h, "New", "k", "v"), 1u);
  EXPECT_EQ(PrfCloseProfile(h), 1u);
  EXPECT_EQ(PrfCloseProfile(h), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", "1"), 0u) << "a closed profile";
  h = PrfOpenProfile(0x10001, "D:\\TEST.INI");
  EXPECT_EQ(PrfQueryProfileString(h, "New", "k", "", buf, sizeof buf), 2u) << "read back from the file";
  EXPECT_EQ(PrfCloseProfile(h), 1u);
  // A file that does not parse makes the open fail instead of giving an empty profile.
  HostFile("BROKEN.INI", "not a profile\n");
  EXPECT_EQ(PrfOpenProfile(0x10001, "D:\\BROKEN.INI"), 0u);
}

TEST(ProfileText, WritesWhatItReads) {
  os2::pm::ProfileData data;
  std::string reason, text;
  // The text written is a normal form, not a copy: sections and keys come out sorted, the comment
  // is gone and line ends are plain, but the spaces around x stay part of the value.
  ASSERT_TRUE(os2::pm::ParseProfileText("[B]\r\nz=1\r\na= x \r\n;c\r\n\r\n[A]\nk=\n", &data, &reason));
  ASSERT_TRUE(os2::pm::ProfileText(data, &text));
  EXPECT_EQ(text, "[A]\nk=\n\n[B]\na= x \nz=1\n\n");
  // A line end inside a key would break the file into wrong lines, so writing is refused.
  data["C"]["bad\rkey"] = "v";
  EXPECT_FALSE(os2::pm::ProfileText(data, &text));
}

TEST(PmWp, CreateObjectNotesEachCall) {
  char tmpl[] = "/tmp/objectlogXXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed; the calls under test write to the file by its path.
  close(fd);
  // The variable names the log file. It is unset again before the last call, which must succeed
  // all the same and leave no line.
  setenv("OS2RUN_OBJECT_LOG", tmpl, 1);
  uint32_t first = WinCreateObject("WPFolder", "Title", "OBJECTID=<F>;ICONFILE=C:\\X.ICO", "<WP_DESKTOP>", 1);
  // An empty title is accepted here, while the null title below is refused.
  uint32_t second = WinCreateObject("WPShadow", "", "", "<F>", 0);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(WinCreateObject("", "T", "", "<F>", 1), 0u) << "no class";
  EXPECT_EQ(WinCreateObject("WPFolder", nullptr, "", "<F>", 1), 0u) << "no title";
  unsetenv("OS2RUN_OBJECT_LOG");
  EXPECT_NE(WinCreateObject("WPFolder", "Unlogged", "", "<F>", 1), 0u);
  std::string log;
  FILE *f = fopen(tmpl, "r");
  ASSERT_NE(f, nullptr);
  // The variable is an int so that EOF stays distinct from every byte value.
  for (int c; (c = fgetc(f)) != EOF;) log += static_cast<char>(c);
  fclose(f);
  remove(tmpl);
  // Two lines only: the refused calls and the one made with the variable unset are not noted.
  EXPECT_EQ(log,
            "WinCreateObject \"WPFolder\" \"Title\" \"OBJECTID=<F>;ICONFILE=C:\\X.ICO\" \"<WP_DESKTOP>\" 1\n"
            "WinCreateObject \"WPShadow\" \"\" \"\" \"<F>\" 0\n");
}

}  // namespace
