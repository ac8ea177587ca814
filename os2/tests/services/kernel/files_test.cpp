// Files, names and directories as OS/2 programs see them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "guest/arena.h"
#include "guest/guestmem.h"
#include "kernel/os2path.h"
#include "services_test.h"

namespace {

using namespace os2;

// The low digit says what to do with an existing file and 0x10 allows a missing one to be made.
// kCreate alone therefore fails on an existing file, while kCreate | kOpenExisting takes either
// case.
constexpr uint32_t kOpenExisting = 0x01, kReplace = 0x02, kCreate = 0x10;
constexpr uint32_t kReadOnly = 0x00, kWriteOnly = 0x01, kReadWrite = 0x02;
// One of these is combined with an access mode from the line above: 0x42 is read-write access that
// denies others nothing.
constexpr uint32_t kDenyRW = 0x10, kDenyWrite = 0x20, kDenyRead = 0x30, kDenyNone = 0x40;

// A temporary host directory mapped as drive D:, the current disk.
class DriveD : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/os2svcXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    path::ResetForTests();
    ASSERT_TRUE(path::SetDriveRoot('D', root_));
    // Disk 4 is D:, counting from 1 for A:. It has to be mapped before it can be made current.
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    path::ResetForTests();
  }
  // Writes straight to the host, past the calls under test, so rel uses the host's spelling and
  // forward slashes. The temporary stream closes at the end of the statement, so the text is on
  // disk when this returns.
  void MakeFile(const std::string &rel, const std::string &text) {
    std::ofstream(root_ + "/" + rel) << text;
  }
  // Reads the host file directly to check what the calls really left there. A file that cannot be
  // opened also gives an empty string.
  std::string HostText(const std::string &rel) {
    std::ifstream in(root_ + "/" + rel);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Opens with no initial size, no attributes and no extended attributes. A caller that does not
  // care about the action taken can leave it out.
  uint32_t Open(const char *name, uint32_t flags, uint32_t mode, uint32_t *hf, uint32_t *action = nullptr) {
    uint32_t a;
    return DosOpen(name, hf, action ? action : &a, 0, 0, flags, mode, nullptr);
  }
  std::string root_;
};

TEST_F(DriveD, ResolvesBackslashesCaseAndDots) {
  ASSERT_EQ(mkdir((root_ + "/Sub").c_str(), 0777), 0);
  MakeFile("Sub/Data.Txt", "x");
  struct Case {
    const char *name;
    uint32_t error;
    bool exists;
    const char *full;
  } cases[] = {
      {"D:\\SUB\\DATA.TXT", NO_ERROR, true, "D:\\Sub\\Data.Txt"},
      {"d:/sub/data.txt", NO_ERROR, true, "D:\\Sub\\Data.Txt"},
      {"\\sub\\.\\x\\..\\DATA.txt", NO_ERROR, true, "D:\\Sub\\Data.Txt"},
      {"sub\\new.txt", NO_ERROR, false, "D:\\Sub\\new.txt"},
      {"D:\\missing\\data.txt", ERROR_PATH_NOT_FOUND, false, nullptr},
      {"Q:\\x", ERROR_INVALID_DRIVE, false, nullptr},
      {"D:\\a|b", ERROR_INVALID_NAME, false, nullptr},
  };
  // Parts that exist take the host's spelling, while a missing last part keeps the caller's and is
  // no error, so new files can be named. A missing directory before it is an error, except that
  // x\.. cancels out without x having to exist.
  for (const Case &c : cases) {
    path::Resolved r = path::Resolve(c.name);
    EXPECT_EQ(r.error, c.error) << c.name;
    // Rows that expect an error have a null full name, so the comparisons below must not be
    // reached for them.
    if (c.error) continue;
    EXPECT_EQ(r.exists, c.exists) << c.name;
    EXPECT_EQ(r.os2Full, c.full) << c.name;
  }
  EXPECT_EQ(path::Resolve(std::string(300, 'a')).error, ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(DriveD, ExactSpellingWinsOverOtherCase) {
  // Two names that differ only in case need a host directory that is case-sensitive.
  MakeFile("readme", "lower");
  MakeFile("README", "upper");
  EXPECT_EQ(path::Resolve("README").lastName, "README");
  EXPECT_EQ(path::Resolve("readme").lastName, "readme");
  EXPECT_EQ(path::Resolve("ReadMe").lastName, "README");  // first in byte order
}

// A program's own name (its command line, DosQueryModuleName) is spelled
// with the drive whose root holds the file, the most specific mapping.
TEST_F(DriveD, HostFilesAreNamedByTheDriveHoldingThem) {
  ASSERT_EQ(mkdir((root_ + "/DISK").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((root_ + "/DISK/Sub").c_str(), 0777), 0);
  MakeFile("DISK/INSTALL.EXE", "x");
  MakeFile("DISK/Sub/A.EXE", "x");
  EXPECT_EQ(path::Os2NameOfHostFile(root_ + "/DISK/INSTALL.EXE"), "D:\\DISK\\INSTALL.EXE");
  EXPECT_EQ(path::Os2NameOfHostFile(root_ + "/DISK/Sub/../INSTALL.EXE"), "D:\\DISK\\INSTALL.EXE");
  // Now both D: and E: contain the file. E:'s root lies deeper, so it names the file and the DISK
  // part disappears from the result.
  ASSERT_TRUE(path::SetDriveRoot('E', root_ + "/DISK"));
  EXPECT_EQ(path::Os2NameOfHostFile(root_ + "/DISK/Sub/A.EXE"), "E:\\Sub\\A.EXE");
  // Drive C: is the host root unless mapped elsewhere.
  char parent[PATH_MAX];
  // The expected name is built from the canonical path, because the temporary directory may be
  // reached through a symbolic link. The parent lies outside D:, so only C: can name it; /tmp, for
  // instance, becomes C:\tmp.
  ASSERT_NE(realpath((root_ + "/..").c_str(), parent), nullptr);
  std::string onC = std::string("C:") + parent;
  for (char &c : onC) c = c == '/' ? '\\' : c;
  EXPECT_EQ(path::Os2NameOfHostFile(root_ + "/.."), onC);
  // Two drives on one folder: the first letter names it.
  ASSERT_TRUE(path::SetDriveRoot('E', ""));
  // C: and D: now share one root, so neither mapping is more specific and the letter decides.
  ASSERT_TRUE(path::SetDriveRoot('C', root_));
  EXPECT_EQ(path::Os2NameOfHostFile(root_ + "/DISK/INSTALL.EXE"), "C:\\DISK\\INSTALL.EXE");
  // A drive's root keeps its trailing backslash, unlike the directory names above.
  EXPECT_EQ(path::Os2NameOfHostFile(root_), "C:\\");
}

TEST(Wildcards, MatchLikeOs2) {
  // A question mark may match nothing at the end of a name or before a dot, so AB? matches ab. In
  // A?C it consumes the c of ac and leaves nothing for the C. A final .* also accepts a name
  // without a dot.
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*", "abc", true},         {"*.*", "abc", true},        {"*.*", "a.b", true},
      {"*.TXT", "readme.txt", true}, {"*.txt", "readme.doc", false}, {"A?C", "abc", true},
      {"A?C", "ac", false},       {"AB?", "ab", true},         {"AB?.*", "ab.x", true},
      {"x*y", "xay", true},       {"x*y", "xa", false},        {"FILE.*", "FILE", true},
  };
  for (const Case &c : cases) EXPECT_EQ(path::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DriveD, OpenFlagsChooseTheAction) {
  MakeFile("old.dat", "12345");
  struct Case {
    const char *name;
    uint32_t flags;
    uint32_t rc, action;
  } cases[] = {
      {"old.dat", kOpenExisting, NO_ERROR, 1},
      {"OLD.DAT", kReplace, NO_ERROR, 3},
      {"old.dat", kCreate, ERROR_OPEN_FAILED, 0},
      {"none.dat", kOpenExisting, ERROR_OPEN_FAILED, 0},
      {"new.dat", kCreate | kOpenExisting, NO_ERROR, 2},
      {"nodir\\x.dat", kCreate, ERROR_PATH_NOT_FOUND, 0},
      {"D:\\", kOpenExisting, ERROR_ACCESS_DENIED, 0},
  };
  // The rows share one directory and run in order: the second empties old.dat and the third still
  // needs it to exist. The action is 1 for opened, 2 for created, 3 for replaced and 0 when the
  // open fails.
  for (const Case &c : cases) {
    uint32_t hf = 0, action = 0;
    EXPECT_EQ(Open(c.name, c.flags, kReadWrite | kDenyNone, &hf, &action), c.rc) << c.name;
    EXPECT_EQ(action, c.action) << c.name;
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(DosClose(hf), NO_ERROR);
    }
  }
  EXPECT_EQ(HostText("old.dat"), "");  // replaced
  EXPECT_EQ(access((root_ + "/new.dat").c_str(), F_OK), 0);
}

TEST_F(DriveD, OpenRejectsBadArguments) {
  uint32_t hf, action;
  // 0x03 would ask to open and to replace an existing file at once.
  EXPECT_EQ(DosOpen("x", &hf, &action, 0, 0, 0x03, kReadWrite | kDenyNone, nullptr), ERROR_INVALID_PARAMETER);
  // Access modes end at 2, so 7 is none of them. The next line does the same for sharing, where
  // 0x50 lies past the last deny mode.
  EXPECT_EQ(DosOpen("x", &hf, &action, 0, 0, kCreate, 0x07 | kDenyNone, nullptr), ERROR_INVALID_ACCESS);
  EXPECT_EQ(DosOpen("x", &hf, &action, 0, 0, kCreate, kReadWrite | 0x50, nullptr), ERROR_INVALID_PARAMETER);
  // 0x10 is the directory attribute, which an open cannot give to a new file.
  EXPECT_EQ(DosOpen("x", &hf, &action, 0, 0x10, kCreate, kReadWrite | kDenyNone, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosOpen("x", Bad<uint32_t>(), &action, 0, 0, kCreate, kReadWrite, nullptr), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosOpen(Bad<char>(), &hf, &action, 0, 0, kCreate, kReadWrite, nullptr), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosOpen(std::string(400, 'n').c_str(), &hf, &action, 0, 0, kCreate, kReadWrite, nullptr),
            ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(access((root_ + "/x").c_str(), F_OK), -1);  // nothing created on the way
}

TEST_F(DriveD, SharingModesAmongOpens) {
  MakeFile("s.dat", "abc");
  struct Case {
    uint32_t first, second;
    uint32_t rc;
  } cases[] = {
      {kReadOnly | kDenyNone, kReadWrite | kDenyNone, NO_ERROR},
      {kReadOnly | kDenyWrite, kReadOnly | kDenyNone, NO_ERROR},
      {kReadOnly | kDenyWrite, kWriteOnly | kDenyNone, ERROR_SHARING_VIOLATION},
      {kReadOnly | kDenyRW, kReadOnly | kDenyNone, ERROR_SHARING_VIOLATION},
      {kWriteOnly | kDenyRead, kReadOnly | kDenyNone, ERROR_SHARING_VIOLATION},
      {kWriteOnly | kDenyRead, kWriteOnly | kDenyNone, NO_ERROR},
      {kReadWrite | kDenyNone, kReadOnly | kDenyWrite, ERROR_SHARING_VIOLATION},
  };
  // Sharing is checked both ways: the second open's access against what the first denies, and the
  // second's denials against the access the first already has. The last row fails for the latter
  // reason, since a writer is already there when writing is to be denied.
  for (const Case &c : cases) {
    uint32_t a, b;
    ASSERT_EQ(Open("s.dat", kOpenExisting, c.first, &a), NO_ERROR);
    // The other spelling must still be recognised as the same file, or no conflict would be found.
    EXPECT_EQ(Open("S.DAT", kOpenExisting, c.second, &b), c.rc) << std::hex << c.first << " " << c.second;
    // b holds a handle only if the second open succeeded.
    if (c.rc == NO_ERROR) DosClose(b);
    DosClose(a);
  }
  // A replace refused for sharing leaves the file alone.
  uint32_t a, b;
  ASSERT_EQ(Open("s.dat", kOpenExisting, kReadOnly | kDenyRW, &a), NO_ERROR);
  // The sharing check has to come before the file is emptied. The host text compared at the end
  // shows that neither this call nor the delete touched it.
  EXPECT_EQ(Open("s.dat", kReplace, kReadWrite | kDenyNone, &b), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(DosDelete("s.dat"), ERROR_SHARING_VIOLATION);
  DosClose(a);
  EXPECT_EQ(HostText("s.dat"), "abc");
}

TEST_F(DriveD, ReadWriteSeekAndSize) {
  uint32_t hf, n, pos;
  ASSERT_EQ(Open("rw.dat", kCreate, kReadWrite | kDenyNone, &hf), NO_ERROR);
  ASSERT_EQ(DosWrite(hf, "0123456789", 10, &n), NO_ERROR);
  EXPECT_EQ(n, 10u);
  // Method 2 counts from the end, so -4 in a 10-byte file gives position 6. Method 0 counts from
  // the start and 1 from the current position.
  EXPECT_EQ(DosSetFilePtr(hf, -4, 2, &pos), NO_ERROR);
  EXPECT_EQ(pos, 6u);
  char buf[16] = {};
  // Asking for 16 bytes with 4 left is a short read, not an error; n tells how much of buf is
  // valid. The read after it, at the end of the file, succeeds with n at 0.
  EXPECT_EQ(DosRead(hf, buf, sizeof buf, &n), NO_ERROR);
  EXPECT_EQ(std::string(buf, n), "6789");
  EXPECT_EQ(DosRead(hf, buf, sizeof buf, &n), NO_ERROR);
  EXPECT_EQ(n, 0u);  // end of file
  EXPECT_EQ(DosSetFilePtr(hf, -1, 0, &pos), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(DosSetFilePtr(hf, 0, 3, &pos), ERROR_INVALID_FUNCTION);
  // The position is still 10 when the file shrinks to 3 bytes. The seek to the end then shows the
  // new size.
  EXPECT_EQ(DosSetFileSize(hf, 3), NO_ERROR);
  EXPECT_EQ(DosSetFilePtr(hf, 0, 2, &pos), NO_ERROR);
  EXPECT_EQ(pos, 3u);
  // The position is at the end of the file, where nothing would be read, yet the buffer address is
  // still checked.
  EXPECT_EQ(DosRead(hf, Bad<char>(), 4, &n), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosSetFilePtr(hf, 0, 0, &pos), NO_ERROR);
  EXPECT_EQ(DosRead(hf, BadPointer(), 4, &n), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosWrite(hf, BadPointer(), 4, &n), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosRead(hf, buf, 4, Bad<uint32_t>()), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosRead(hf, buf, 4, &n), ERROR_INVALID_HANDLE);
  // Only the three bytes kept by the resize remain, so the refused write at position 0 changed
  // nothing.
  EXPECT_EQ(HostText("rw.dat"), "012");
}

// A write whose buffer runs past the memory behind it is refused whole
// before any byte leaves, however long it is (a count of 0x7FFFFFFF once
// wrote the first 64 KB and answered success).
TEST_F(DriveD, WriteChecksItsWholeBuffer) {
  constexpr uint32_t kSize = 131072;
  void *mem;
  ASSERT_EQ(DosAllocMem(&mem, kSize, 3 | 0x10), NO_ERROR);
  auto *block = static_cast<char *>(mem);
  memset(block, 'x', kSize);
  // The count lives in the block's last four bytes because, once the guest range is narrowed to
  // the arena, a variable on the test's own stack would be refused as an address.
  auto *count = reinterpret_cast<uint32_t *>(block + kSize - 4);
  uint32_t hf;
  ASSERT_EQ(Open("whole.dat", kCreate, kReadWrite | kDenyNone, &hf), NO_ERROR);
  // From here until the limits are lifted, pointers are held to the arena and its accessible
  // pages. No assertion runs in between, so none can return early and leave the limits on for
  // later tests.
  os2::guest::SetGuestRange(os2::kArenaBase, os2::kArenaLimit);
  os2::guest::SetPageCheck(os2::PagesAccessible);
  uint32_t huge = DosWrite(hf, block, 0x7FFFFFFF, count);
  // Saved at once, because the following calls write to the same word.
  uint32_t hugeCount = *count;
  // One byte more than the block holds is enough to have the whole write refused.
  uint32_t past = DosWrite(hf, block, kSize + 1, count);
  // Stops just short of the count, so the data written is 131068 bytes of x and does not include
  // the word that the calls change.
  uint32_t exact = DosWrite(hf, block, kSize - 4, count);
  uint32_t exactCount = *count;
  os2::guest::SetPageCheck(nullptr);
  os2::guest::SetGuestRange(0, UINTPTR_MAX);
  EXPECT_EQ(huge, ERROR_INVALID_ADDRESS);
  // The word began as four x bytes from the memset, so a zero here was stored by the refused call.
  EXPECT_EQ(hugeCount, 0u);
  EXPECT_EQ(past, ERROR_INVALID_ADDRESS);
  EXPECT_EQ(exact, NO_ERROR);
  EXPECT_EQ(exactCount, kSize - 4);
  DosClose(hf);
  // The file starts with the accepted write and holds nothing else, so the two refused writes
  // neither added bytes nor moved the position.
  EXPECT_EQ(HostText("whole.dat"), std::string(kSize - 4, 'x'));
  DosFreeMem(mem);
}

TEST_F(DriveD, AccessModeIsEnforced) {
  MakeFile("a.dat", "abc");
  uint32_t r, w, n;
  char buf[4];
  // Both opens deny nothing, so the reader and the writer can exist side by side and each can be
  // tried with the operation it lacks.
  ASSERT_EQ(Open("a.dat", kOpenExisting, kReadOnly | kDenyNone, &r), NO_ERROR);
  ASSERT_EQ(Open("a.dat", kOpenExisting, kWriteOnly | kDenyNone, &w), NO_ERROR);
  EXPECT_EQ(DosWrite(r, "x", 1, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosRead(w, buf, 1, &n), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosSetFileSize(r, 0), ERROR_ACCESS_DENIED);
  DosClose(r);
  DosClose(w);
  // Without write permission on the host the file counts as read-only: reading still works, but
  // opening for writing, replacing and deleting are refused.
  chmod((root_ + "/a.dat").c_str(), 0444);
  EXPECT_EQ(Open("a.dat", kOpenExisting, kReadWrite | kDenyNone, &r), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Open("a.dat", kOpenExisting, kReadOnly | kDenyNone, &r), NO_ERROR);
  DosClose(r);
  EXPECT_EQ(Open("a.dat", kReplace, kReadWrite | kDenyNone, &r), ERROR_ACCESS_DENIED);
  // The host alone would let a file in a writable directory be unlinked whatever its own mode, so
  // this refusal is an OS/2 rule kept by DosDelete.
  EXPECT_EQ(DosDelete("a.dat"), ERROR_ACCESS_DENIED);
}

TEST_F(DriveD, DupHandleSharesThePosition) {
  // 0xFFFFFFFF in dup asks for a new handle. Another value names the handle that is to become the
  // duplicate, as the redirection test does with 1.
  uint32_t hf, dup = 0xFFFFFFFF, n, pos;
  ASSERT_EQ(Open("d.dat", kCreate, kReadWrite | kDenyWrite, &hf), NO_ERROR);
  ASSERT_EQ(DosDupHandle(hf, &dup), NO_ERROR);
  EXPECT_NE(dup, hf);
  DosWrite(hf, "ab", 2, &n);
  DosWrite(dup, "cd", 2, &n);
  EXPECT_EQ(DosSetFilePtr(dup, 0, 1, &pos), NO_ERROR);
  // Two bytes went through each handle. Position 4 shows that the second write followed the first
  // instead of overwriting it.
  EXPECT_EQ(pos, 4u);
  // A duplicate is the same open, so its deny-write does not refuse it.
  uint32_t other;
  EXPECT_EQ(Open("d.dat", kOpenExisting, kWriteOnly | kDenyNone, &other), ERROR_SHARING_VIOLATION);
  uint32_t target = 9000;
  EXPECT_EQ(DosDupHandle(hf, &target), ERROR_INVALID_TARGET_HANDLE);
  EXPECT_EQ(DosDupHandle(12345, &dup), ERROR_INVALID_HANDLE);
  DosClose(hf);
  // The open lives until its last handle is closed, so the duplicate still writes, at position 4.
  EXPECT_EQ(DosWrite(dup, "e", 1, &n), NO_ERROR);
  DosClose(dup);
  EXPECT_EQ(HostText("d.dat"), "abcde");
}

TEST_F(DriveD, RedirectedStandardOutputPassesTextUnchanged) {
  uint32_t hf, saved = 0xFFFFFFFF, one = 1, n;
  ASSERT_EQ(Open("out.txt", kCreate, kWriteOnly | kDenyNone, &hf), NO_ERROR);
  ASSERT_EQ(DosDupHandle(1, &saved), NO_ERROR);
  // Turns handle 1 into a duplicate of the file, so what a program writes to standard output lands
  // there. The old handle 1 was saved first, as this replaces it.
  ASSERT_EQ(DosDupHandle(hf, &one), NO_ERROR);
  EXPECT_EQ(DosWrite(1, "ab\r\ncd", 6, &n), NO_ERROR);
  // Handle 1 has to be put back before saved is closed, or later output of the test program would
  // keep going to the file.
  ASSERT_EQ(DosDupHandle(saved, &one), NO_ERROR);
  DosClose(saved);
  DosClose(hf);
  EXPECT_EQ(HostText("out.txt"), "ab\r\ncd");
}

TEST_F(DriveD, NamesAndDirectories) {
  MakeFile("f.txt", "x");
  EXPECT_EQ(DosCreateDir("Dir", nullptr), NO_ERROR);
  // The name differs only in case from the directory just made, so it counts as taken.
  EXPECT_EQ(DosCreateDir("DIR", nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosCreateDir("no\\dir", nullptr), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosMove("f.txt", "dir\\g.txt"), NO_ERROR);
  EXPECT_EQ(HostText("Dir/g.txt"), "x");
  // The file was moved away by the call above, so its old name is gone.
  EXPECT_EQ(DosMove("f.txt", "h.txt"), ERROR_FILE_NOT_FOUND);
  MakeFile("h.txt", "y");
  EXPECT_EQ(DosMove("h.txt", "DIR\\G.TXT"), ERROR_ACCESS_DENIED);  // no overwriting
  EXPECT_EQ(DosMove("dir\\g.txt", "dir\\G.TXT"), NO_ERROR);       // a change of case
  EXPECT_EQ(HostText("Dir/G.TXT"), "x");
  // The drives decide this, not the host: both names may lie on one host file system and the move
  // is still refused.
  EXPECT_EQ(DosMove("h.txt", "C:\\tmp\\h.txt"), ERROR_NOT_SAME_DEVICE);
  EXPECT_EQ(DosDeleteDir("dir"), ERROR_ACCESS_DENIED);  // not empty
  EXPECT_EQ(DosDelete("dir"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosDelete("dir\\g.txt"), NO_ERROR);
  // A missing file in an existing directory and a missing directory give different errors, as the
  // next line shows.
  EXPECT_EQ(DosDelete("dir\\g.txt"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosDelete("nodir\\g.txt"), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosSetCurrentDir("dir"), NO_ERROR);
  // The current directory cannot be removed, even by its full name in another case, so the test
  // steps out before deleting it.
  EXPECT_EQ(DosDeleteDir("D:\\DIR"), ERROR_CURRENT_DIRECTORY);
  EXPECT_EQ(DosSetCurrentDir(".."), NO_ERROR);
  EXPECT_EQ(DosDeleteDir("dir"), NO_ERROR);
  EXPECT_EQ(DosDeleteDir("dir"), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosDelete(Bad<char>()), ERROR_INVALID_ADDRESS);
}

TEST_F(DriveD, CurrentDiskAndDirectory) {
  ASSERT_EQ(mkdir((root_ + "/Work").c_str(), 0777), 0);
  uint32_t disk, map;
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &map), NO_ERROR);
  EXPECT_EQ(disk, 4u);
  // Bit 0 stands for A:, so C: and D: are bits 2 and 3, together 0x0C. Other drives are masked
  // out.
  EXPECT_EQ(map & 0x0C, 0x0Cu);  // C: and D:
  EXPECT_EQ(DosSetDefaultDisk(5), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosSetDefaultDisk(0), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosSetCurrentDir("work"), NO_ERROR);
  // A refused change keeps the old directory; the query below still answers Work.
  EXPECT_EQ(DosSetCurrentDir("nothere"), ERROR_PATH_NOT_FOUND);
  char buf[64];
  uint32_t len = sizeof buf;
  ASSERT_EQ(DosQueryCurrentDir(0, buf, &len), NO_ERROR);
  // The answer has neither the drive nor a leading backslash, and it uses the host's spelling
  // rather than the caller's.
  EXPECT_STREQ(buf, "Work");
  // "Work" needs 5 bytes with its NUL. The failing call writes that size back into len, so a
  // caller can retry with enough room.
  len = 3;
  EXPECT_EQ(DosQueryCurrentDir(4, buf, &len), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(len, 5u);
  EXPECT_EQ(DosQueryCurrentDir(6, buf, &len), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQueryCurrentDir(0, buf, Bad<uint32_t>()), ERROR_INVALID_ADDRESS);
  // Relative names start from the current directory of their drive.
  MakeFile("Work/w.txt", "w");
  uint32_t hf;
  // Without a backslash after the colon, the name is relative to D:'s current directory and so
  // means D:\Work\w.txt.
  EXPECT_EQ(Open("D:W.TXT", kOpenExisting, kReadOnly | kDenyNone, &hf), NO_ERROR);
  DosClose(hf);
}

TEST_F(DriveD, FileAndPathInformation) {
  MakeFile("info.txt", "hello");
  uint8_t buf[64];
  // Level 1 is exactly 24 bytes: three date and time pairs, the size at 12, the allocated size at
  // 16 and the attributes at 20. Level 2 adds 4 bytes for the size of the extended attributes.
  EXPECT_EQ(DosQueryPathInfo("INFO.TXT", 1, buf, 24), NO_ERROR);
  uint32_t size, attr;
  memcpy(&size, buf + 12, 4);
  memcpy(&attr, buf + 20, 4);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(attr, 0u);
  EXPECT_EQ(DosQueryPathInfo("INFO.TXT", 1, buf, 23), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQueryPathInfo("INFO.TXT", 2, buf, 28), NO_ERROR);
  EXPECT_EQ(DosQueryPathInfo("INFO.TXT", 4, buf, 64), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosQueryPathInfo("nothing", 1, buf, 64), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosQueryPathInfo("no\\thing", 1, buf, 64), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosQueryPathInfo("INFO.TXT", 1, BadPointer(), 64), ERROR_INVALID_ADDRESS);
  char full[64];
  EXPECT_EQ(DosQueryPathInfo("info.txt", 5, full, sizeof full), NO_ERROR);
  EXPECT_STREQ(full, "D:\\info.txt");
  // Level 5 only builds the full name, so neither the directory nor a match for the wildcard has
  // to exist.
  EXPECT_EQ(DosQueryPathInfo("new\\*.c", 5, full, sizeof full), NO_ERROR);
  EXPECT_STREQ(full, "D:\\new\\*.c");
  EXPECT_EQ(DosQueryPathInfo("info.txt", 5, full, 5), ERROR_BUFFER_OVERFLOW);

  // Setting the last-write stamp and the read-only attribute through a handle.
  uint32_t hf;
  ASSERT_EQ(Open("info.txt", kOpenExisting, kReadWrite | kDenyNone, &hf), NO_ERROR);
  uint8_t st[24] = {};
  // A date packs years since 1980, month and day, and a time packs hours, minutes and two-second
  // units. The 20 is therefore 2000 and the 5 is 10 seconds; an odd second could not survive the
  // round trip.
  uint16_t date = (20 << 9) | (7 << 5) | 14, time = (12 << 11) | (30 << 5) | 5;  // 2000-07-14 12:30:10
  memcpy(st + 8, &date, 2);
  memcpy(st + 10, &time, 2);
  uint32_t ro = 1;
  memcpy(st + 20, &ro, 4);
  EXPECT_EQ(DosSetFileInfo(hf, 1, st, sizeof st), NO_ERROR);
  EXPECT_EQ(DosQueryFileInfo(hf, 1, buf, 24), NO_ERROR);
  uint16_t gotDate, gotTime;
  memcpy(&gotDate, buf + 8, 2);
  memcpy(&gotTime, buf + 10, 2);
  memcpy(&attr, buf + 20, 4);
  EXPECT_EQ(gotDate, date);
  EXPECT_EQ(gotTime, time);
  EXPECT_EQ(attr, 1u);
  EXPECT_EQ(DosSetFileInfo(hf, 7, st, sizeof st), ERROR_INVALID_LEVEL);
  DosClose(hf);
  EXPECT_EQ(DosQueryFileInfo(hf, 1, buf, 24), ERROR_INVALID_HANDLE);
  uint32_t count = 1;
  EXPECT_EQ(DosEnumAttribute(1, "info.txt", 1, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(count, 0u);
}

// File dates come from the one DOS date packer: a host time before 1980
// reads as 1980-01-01 00:00:00, not as a wrapped year.
TEST_F(DriveD, DatesBefore1980ReadAsItsFirstDay) {
  MakeFile("old.txt", "x");
  struct utimbuf epoch = {0, 0};  // 1970-01-01
  // utime sets only the access and modification times, yet the creation stamp is expected to read
  // 1980 as well. It therefore cannot come from the host's own record of when the file was made.
  ASSERT_EQ(utime((root_ + "/old.txt").c_str(), &epoch), 0);
  uint8_t buf[24];
  ASSERT_EQ(DosQueryPathInfo("OLD.TXT", 1, buf, 24), NO_ERROR);
  uint16_t field[6];
  memcpy(field, buf, sizeof field);
  for (int at : {0, 2, 4}) {  // creation, last access, last write
    // Year 0, month 1 and day 1 pack to 33. An all-zero date would have no valid month or day.
    EXPECT_EQ(field[at], (1 << 5) | 1) << at;
    EXPECT_EQ(field[at + 1], 0) << at;
  }
}

// What the search tests check of one directory entry.
struct Found {
  std::string name;
  uint32_t attr;
};

// Walks the chain of entries that a search packed into buf. The caller passes the count the search
// returned and the level it asked for, since the level decides where the name starts.
std::vector<Found> Unpack(const uint8_t *buf, uint32_t count, int level) {
  std::vector<Found> out;
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t next, attr;
    memcpy(&next, buf + at, 4);
    memcpy(&attr, buf + at + 24, 4);
    // The name's length byte follows the attributes at 28. Level 2 puts a 4-byte field before it,
    // which moves it to 32.
    size_t nameAt = at + (level == 2 ? 32 : 28);
    out.push_back({std::string(reinterpret_cast<const char *>(buf + nameAt + 1), buf[nameAt]), attr});
    EXPECT_EQ(buf[nameAt + 1 + buf[nameAt]], 0);
    // An entry with a follower must give the distance to it, or the walk would read the same entry
    // again. The last one is not checked.
    if (i + 1 < count) {
      EXPECT_NE(next, 0u);
    }
    at += next;
  }
  return out;
}

TEST_F(DriveD, FindFirstMatchesNamesAndAttributes) {
  MakeFile("b.txt", "1");
  MakeFile("A.TXT", "22");
  MakeFile("c.doc", "333");
  ASSERT_EQ(mkdir((root_ + "/sub.txt").c_str(), 0777), 0);
  uint8_t buf[1024];
  // 0xFFFFFFFF asks for a new search handle. It is set again before each new search, because the
  // call stores the handle there.
  uint32_t hdir = 0xFFFFFFFF, count = 10;
  ASSERT_EQ(DosFindFirst("*.txt", &hdir, 0, buf, sizeof buf, &count, 1), NO_ERROR);
  auto found = Unpack(buf, count, 1);
  ASSERT_EQ(found.size(), 2u);  // the directory needs the directory attribute
  EXPECT_EQ(found[0].name, "A.TXT");
  EXPECT_EQ(found[1].name, "b.txt");
  // Running out of matches does not end the search; the handle stays valid until it is closed.
  EXPECT_EQ(DosFindNext(hdir, buf, sizeof buf, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
  EXPECT_EQ(DosFindClose(hdir), ERROR_INVALID_HANDLE);

  hdir = 0xFFFFFFFF, count = 10;
  // Attribute 0x10 lets directories in beside the ordinary files, so all three names that end in
  // .txt appear.
  ASSERT_EQ(DosFindFirst("*.TXT", &hdir, 0x10, buf, sizeof buf, &count, 2), NO_ERROR);
  found = Unpack(buf, count, 2);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2].name, "sub.txt");
  EXPECT_EQ(found[2].attr, 0x10u);
  DosFindClose(hdir);

  // Must-have directory: only the directory.
  hdir = 0xFFFFFFFF, count = 10;
  // The high byte lists attributes an entry must have and the low byte those it may have. 0x1010
  // thus leaves only directories.
  ASSERT_EQ(DosFindFirst("*", &hdir, 0x1010, buf, sizeof buf, &count, 1), NO_ERROR);
  found = Unpack(buf, count, 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "sub.txt");
  DosFindClose(hdir);

  // One entry at a time, then a buffer too small for any.
  hdir = 0xFFFFFFFF, count = 1;
  ASSERT_EQ(DosFindFirst("*.*", &hdir, 0, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(Unpack(buf, count, 1)[0].name, "A.TXT");
  count = 1;
  // 20 bytes are fewer than the fixed part of an entry. The failed call must not use up a match:
  // the next one still starts with b.txt.
  EXPECT_EQ(DosFindNext(hdir, buf, 20, &count), ERROR_BUFFER_OVERFLOW);
  count = 5;
  ASSERT_EQ(DosFindNext(hdir, buf, sizeof buf, &count), NO_ERROR);
  found = Unpack(buf, count, 1);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "b.txt");
  EXPECT_EQ(found[1].name, "c.doc");
  DosFindClose(hdir);

  struct Case {
    const char *spec;
    uint32_t level;
    void *buffer;
    uint32_t rc;
  } cases[] = {
      {"*.pas", 1, buf, ERROR_NO_MORE_FILES},
      {"nodir\\*", 1, buf, ERROR_PATH_NOT_FOUND},
      {"*", 3, buf, ERROR_INVALID_LEVEL},
      {"*", 1, BadPointer(), ERROR_INVALID_ADDRESS},
  };
  for (const Case &c : cases) {
    hdir = 0xFFFFFFFF, count = 1;
    EXPECT_EQ(DosFindFirst(c.spec, &hdir, 0, c.buffer, sizeof buf, &count, c.level), c.rc) << c.spec;
  }
  count = 1;
  EXPECT_EQ(DosFindNext(777, buf, sizeof buf, &count), ERROR_INVALID_HANDLE);
  // 777 is neither a request for a new handle nor an open search, so it is refused rather than
  // replaced.
  hdir = 777;
  EXPECT_EQ(DosFindFirst("*", &hdir, 0, buf, sizeof buf, &count, 1), ERROR_INVALID_HANDLE);
}

TEST_F(DriveD, FindInSubdirectoryListsDotEntries) {
  ASSERT_EQ(mkdir((root_ + "/d").c_str(), 0777), 0);
  uint8_t buf[1024];
  uint32_t hdir = 0xFFFFFFFF, count = 10;
  // The dot entries are directories, so they show up only because 0x10 is asked for.
  ASSERT_EQ(DosFindFirst("d\\*", &hdir, 0x10, buf, sizeof buf, &count, 1), NO_ERROR);
  auto found = Unpack(buf, count, 1);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, ".");
  EXPECT_EQ(found[1].name, "..");
  DosFindClose(hdir);
  hdir = 0xFFFFFFFF, count = 10;
  EXPECT_EQ(DosFindFirst("*", &hdir, 0x10, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(Unpack(buf, count, 1).size(), 1u);  // no dot entries at a drive's root
  DosFindClose(hdir);
}

TEST_F(DriveD, FileSystemInformation) {
  uint8_t a[18];
  // Drive 0 means the current one. Level 1 fills 18 bytes, with the sector size as a 16-bit field
  // at 16, so the 17 bytes tried below are too few.
  ASSERT_EQ(DosQueryFSInfo(0, 1, a, sizeof a), NO_ERROR);
  uint32_t sectorsPerUnit, units;
  uint16_t sector;
  memcpy(&sectorsPerUnit, a + 4, 4);
  memcpy(&units, a + 8, 4);
  memcpy(&sector, a + 16, 2);
  EXPECT_EQ(sector, 512);
  EXPECT_GT(sectorsPerUnit, 0u);
  EXPECT_GT(units, 0u);
  uint8_t label[17];
  ASSERT_EQ(DosQueryFSInfo(4, 2, label, sizeof label), NO_ERROR);
  // Byte 4 is the length of the label, and the characters follow it.
  EXPECT_EQ(label[4], 0);  // no volume label
  EXPECT_EQ(DosQueryFSInfo(4, 1, a, 17), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQueryFSInfo(4, 3, a, sizeof a), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosQueryFSInfo(7, 1, a, sizeof a), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQueryFSInfo(4, 1, BadPointer(), sizeof a), ERROR_INVALID_ADDRESS);
}

TEST(StandardHandles, AreThereAndTyped) {
  uint32_t type, attr;
  EXPECT_EQ(DosQueryHType(2, &type, &attr), NO_ERROR);
  EXPECT_EQ(DosQueryHType(4000, &type, &attr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosQueryHType(2, Bad<uint32_t>(), &attr), ERROR_INVALID_ADDRESS);
  uint32_t hf, action;
  // NUL is a device and needs no mapped drive, so this test works without the fixture.
  ASSERT_EQ(DosOpen("NUL", &hf, &action, 0, 0, kOpenExisting, kReadWrite | kDenyNone, nullptr), NO_ERROR);
  EXPECT_EQ(DosQueryHType(hf, &type, &attr), NO_ERROR);
  // Type 1 is a character device, and bit 0x4 of the attributes marks the NUL device.
  EXPECT_EQ(type, 1u);
  EXPECT_EQ(attr & 0x4, 0x4u);
  uint32_t n, mode;
  EXPECT_EQ(DosWrite(hf, "x", 1, &n), NO_ERROR);
  EXPECT_EQ(DosResetBuffer(hf), NO_ERROR);
  ASSERT_EQ(DosQueryFHState(hf, &mode), NO_ERROR);
  EXPECT_EQ(mode, kReadWrite | kDenyNone);
  EXPECT_EQ(DosSetFHState(hf, 0x80), NO_ERROR);  // no-inherit
  ASSERT_EQ(DosQueryFHState(hf, &mode), NO_ERROR);
  EXPECT_EQ(mode, kReadWrite | kDenyNone | 0x80);
  // 0x02 belongs to the access mode, which is fixed when the file is opened; a flag such as
  // no-inherit can still change.
  EXPECT_EQ(DosSetFHState(hf, 0x02), ERROR_INVALID_PARAMETER);  // the access mode stays
  DosClose(hf);
}

}  // namespace
