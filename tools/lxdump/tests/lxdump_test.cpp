// lxdump as a program: dump, verdict and exit status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/lx/lx_image.h"

namespace {

using tv::lx::LxFixup;
using tv::lx::LxImage;
using tv::lx::LxSourceType;
using tv::lx::LxTargetKind;

// A status of -1 means that the pipe could not be opened or the command did not exit normally;
// otherwise it is the exit status.
struct DumpRun {
  int status;
  std::string output;  // stdout and stderr
};

// Runs through the shell, so the arguments are split at spaces and a path containing one would
// need quotes. Output is read to its end before pclose, so that the program cannot block on a full
// pipe while the test waits for it.
DumpRun RunDump(const std::string &arguments) {
  std::string command = std::string(LXDUMP_PATH) + " " + arguments + " 2>&1";
  DumpRun run{-1, ""};
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

LxImage Program() {
  LxImage image;
  image.moduleName = "DUMPME";
  // 0x5003 bytes fill five pages of 4096 and put 3 bytes in a sixth, so the data object starts at
  // page 7.
  image.code.assign(0x5003, 0x90);
  image.data.assign(64, 0);
  image.importModules = {"DOSCALLS"};
  image.importProcs = {{0x10000, "DosBeep"}};
  // The offsets are relative to the object: 0x1020 in the code falls on page 2 at 0x20, which is
  // how the dump shows it. The 0x10000 in the last fixup is the key of the importProcs entry and
  // so leads to DosBeep.
  image.fixups = {
      {LxSourceType::kSelfRelative32, LxTargetKind::kImportOrdinal, 1, 0x11, {}, 0, 0, 1, 234},
      {LxSourceType::kOffset32, LxTargetKind::kImportOrdinal, 1, 0x1020, {}, 0, 0, 1, 354},
      {LxSourceType::kOffset32, LxTargetKind::kImportName, 2, 8, {}, 0, 0, 1, 0x10000},
  };
  return image;
}

class LxDumpTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side from writing to the same file.
  void SetUp() override { path_ = "/tmp/lxdump_test_" + std::to_string(getpid()) + ".exe"; }
  void TearDown() override { std::remove(path_.c_str()); }
  void Write(const std::vector<uint8_t> &bytes) {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> Built() {
    std::vector<uint8_t> bytes;
    tv::lx::LxWriteError error;
    EXPECT_TRUE(tv::lx::BuildLxFile(Program(), bytes, error)) << error.context;
    return bytes;
  }
  std::string path_;
};

TEST_F(LxDumpTest, DumpsEveryTableOfOurFile) {
  Write(Built());
  DumpRun run = RunDump("--strict " + path_);
  EXPECT_EQ(run.status, 0) << run.output;
  // The page units follow from Program(): five full pages take 8 units of 512 bytes each, so page
  // 6 starts at unit 40 (0x28), and its 3 bytes take one unit, which puts page 7 at 0x29.
  for (const char *line : {"module flags 0x00000302 (program, uses PM)", "6: object 1, unit 0x28",
                           "7: object 2, unit 0x29", "self-relative32 -> DOSCALLS.234 at 0x11",
                           "offset32 -> DOSCALLS.354 at 0x20", "offset32 -> DOSCALLS.DosBeep at 0x8",
                           "      0  DUMPME", ": ok (strict)"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST_F(LxDumpTest, MalformedFileExitsNonZeroNamingTheField) {
  std::vector<uint8_t> bytes = Built();
  // The MZ header still counts the blocks of the full file, so the check fails there even without
  // --strict.
  bytes.resize(bytes.size() / 2);
  Write(bytes);
  DumpRun run = RunDump(path_);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("malformed: MZ header field e_cp"), std::string::npos) << run.output;
}

TEST_F(LxDumpTest, ConventionBreachIsANoteUnlessStrict) {
  std::vector<uint8_t> bytes = Built();
  // Reads the low 16 bits of the fixup record table offset, little-endian, and adds the header
  // position because the offset counts from there.
  size_t records = 0xA0 + (bytes[0xA0 + 0x6C] | bytes[0xA0 + 0x6D] << 8);
  // The source offset is a 16-bit value at byte 2 of the record: FC 0F reads as 0x0FFC. A
  // four-byte field there still ends exactly at 4096, inside the page, so only the strict limit of
  // 4090 is broken.
  bytes[records + 2] = 0xFC;  // the first field moves to page offset 4092
  bytes[records + 3] = 0x0F;
  Write(bytes);
  DumpRun lenient = RunDump("--check " + path_);
  EXPECT_EQ(lenient.status, 0) << lenient.output;
  DumpRun strict = RunDump("--strict --check " + path_);
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.output.find("page offset 4092"), std::string::npos) << strict.output;
}

TEST_F(LxDumpTest, UsageAndUnreadableFiles) {
  EXPECT_EQ(RunDump("").status, 2);
  EXPECT_EQ(RunDump("--bogus " + path_).status, 2);
  DumpRun missing = RunDump("/nonexistent/file.exe");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("cannot read"), std::string::npos);
  // A FIFO nobody writes to is refused at once instead of waited on.
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  DumpRun fifo = RunDump(path_);
  EXPECT_EQ(fifo.status, 2);
  EXPECT_NE(fifo.output.find("not a regular file"), std::string::npos) << fifo.output;
  std::remove(path_.c_str());
  DumpRun directory = RunDump("/tmp");
  EXPECT_EQ(directory.status, 2);
  EXPECT_NE(directory.output.find("not a regular file"), std::string::npos) << directory.output;
}

// A file far larger than its tables is mapped, not read whole: the check
// of a valid module with 3 GB behind it stays small in memory.
TEST_F(LxDumpTest, LargeFileIsMappedNotRead) {
  Write(Built());
  // Extending by truncate adds a hole, so the file takes little disk space. The LL suffix matters,
  // as 3 << 30 does not fit in a 32-bit int.
  ASSERT_EQ(truncate(path_.c_str(), 3LL << 30), 0);
  // Started directly and not through RunDump, so that wait4 reports the memory of this one process
  // and not of a shell.
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(LXDUMP_PATH, LXDUMP_PATH, "--check", path_.c_str(), static_cast<char *>(nullptr));
    // Reached only if execl fails; _exit leaves the forked copy of the test program without
    // running its exit handlers, and 127 fails the status check.
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kilobytes at most";
}

}  // namespace
