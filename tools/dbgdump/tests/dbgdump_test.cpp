// dbgdump as a program: finds the block in LX, PE and raw files, prints it
// and gives the verdict as its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../../compiler/formats/debug/tests/fixture.h"
#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_locate.h"
#include "support/bytes.h"

namespace tv::debug {
namespace {

struct DumpRun {
  // The exit code, or -1 when the program did not exit normally, so a crash matches none of the
  // expected codes 0, 1 and 3.
  int status;
  std::string output;
};

class DbgdumpTest : public ::testing::Test {
 protected:
  // Two writes under one name leave the path here twice; the second removal just fails and is
  // ignored.
  void TearDown() override {
    for (const std::string &p : paths_) std::remove(p.c_str());
  }
  std::string Write(const std::string &name, const std::vector<uint8_t> &bytes) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    std::string path = ::testing::TempDir() + "dbgdump_" + std::to_string(getpid()) + "_" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    paths_.push_back(path);
    return path;
  }
  static DumpRun Dump(const std::string &path) {
    // Stderr joins stdout because the verdict messages go there, and the tests search both through
    // one string.
    std::string command = std::string(DBGDUMP_PATH) + " '" + path + "' 2>&1";
    DumpRun run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reads until end of file, so the program can't block on a full pipe while pclose waits for
    // it.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  std::vector<std::string> paths_;
};

// An MZ stub whose header pointer names the signature written at 0x80.
void MzStub(ByteWriter &w, const char (&signature)[5]) {
  w.Raw("MZ", 2);
  w.Zeros(0x3A);
  // This field lies at 2 + 0x3A = 0x3C; the 0x40 zeros after it end at 0x80, where the signature
  // goes.
  w.U32(0x80);
  w.Zeros(0x40);
  w.Raw(signature, 4);
}

// An LX header whose debug info fields name the block appended at 512.
std::vector<uint8_t> LxFile(const std::vector<uint8_t> &block, uint32_t lengthSlack = 0) {
  ByteWriter w;
  MzStub(w, "LX\0\0");
  // Skips to the debug offset field at 0x98 of the LX header: 4 signature bytes + 0x94. The length
  // field follows it.
  w.Zeros(0x94);
  w.U32(512);
  w.U32(uint32_t(block.size()) + lengthSlack);
  w.PadTo(512);
  w.Raw(block.data(), block.size());
  return std::move(w.Bytes());
}

// A PE file with one ".debug" section at RVA 0x1000, file position 0x200.
std::vector<uint8_t> PeFile(const DebugInfo &info, uint32_t directorySize) {
  // Position and address must agree with the section header written below.
  std::vector<uint8_t> block = WriteFb09Block(info, 0x200, 0x1000);
  ByteWriter w;
  MzStub(w, "PE\0\0");
  w.U16(0x14C);
  w.U16(1);  // sections
  w.Zeros(12);
  w.U16(224);
  w.U16(0);
  w.U16(0x10B);
  // Ends the 96 bytes before the data directories and skips six of them, so the next pair is entry
  // 6, the debug directory. Nine more complete the 224 bytes declared above.
  w.Zeros(94 + 6 * 8);
  w.U32(0x1000);
  w.U32(directorySize);
  w.Zeros(9 * 8);
  w.Raw(".debug\0\0", 8);
  w.U32(uint32_t(block.size()));
  w.U32(0x1000);
  w.U32(uint32_t(block.size()));
  w.U32(0x200);
  w.Zeros(16);
  w.PadTo(512);
  w.Raw(block.data(), block.size());
  return std::move(w.Bytes());
}

TEST_F(DbgdumpTest, RawLxAndPeFilesAreDumped) {
  test::Fixture f;
  std::vector<uint8_t> nb04 = WriteNb04Block(f.info, 512);
  for (const std::string &path : {Write("raw.dbg", nb04), Write("prog.exe", LxFile(nb04))}) {
    DumpRun run = Dump(path);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("module 2 UTIL.PAS"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("local kind 5 frame 12 type 512 (record size 8 {X: LongInt @0; Y: LongInt @4}) P"),
              std::string::npos) << run.output;
    EXPECT_NE(run.output.find("    6 at 00000018"), std::string::npos) << run.output;
  }
  // The directory must be found whether its size field holds the entry size or just 1.
  for (uint32_t size : {uint32_t(kDebugDirectoryEntrySize), 1u}) {
    DumpRun run = Dump(Write("win.exe", PeFile(f.info, size)));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("PE debug directory"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("module 3 PLAIN.PAS"), std::string::npos) << run.output;
  }
}

TEST_F(DbgdumpTest, VerdictsOfDamagedAndMissingBlocks) {
  test::Fixture f;
  std::vector<uint8_t> nb04 = WriteNb04Block(f.info, 512);
  std::vector<uint8_t> damaged = nb04;
  damaged[24] = 'X';   // "HL"
  struct Case {
    const char *name;
    std::vector<uint8_t> bytes;
    int status;
    const char *message;
  };
  std::vector<uint8_t> plain(600, 0);
  // Only the MZ mark is set, so the header pointer is zero and leads to no LX or PE signature.
  plain[0] = 'M';
  plain[1] = 'Z';
  const Case cases[] = {
      {"damaged.exe", LxFile(damaged), 1, "subsection 0x101 of module 1, debug style"},
      {"long.exe", LxFile(nb04, 1), 1, "beyond the file end"},
      {"cut.dbg", std::vector<uint8_t>(nb04.begin(), nb04.end() - 1), 1, "malformed"},
      {"plain.exe", plain, 3, "no debug block"},
  };
  for (const Case &c : cases) {
    DumpRun run = Dump(Write(c.name, c.bytes));
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
  }
}

}  // namespace
}  // namespace tv::debug
