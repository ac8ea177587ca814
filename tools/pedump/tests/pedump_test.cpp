// pedump as a program: dump, verdict and exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "formats/pe/pe_image.h"
#include "formats/pe/pe_reader.h"
#include "pe_test_util.h"
#include "pedump_print.h"

namespace {

using namespace tv::pe;

// Checks pedump from two sides, as a program and through its printing function. LibraryBytes
// builds a small DLL in memory, WriteLibrary saves it whole or cut short, and RunDump starts the
// program on that path and returns its exit status with the captured text. The last test skips the
// program and hands damaged copies straight to ReadPeFile and PrintPeFile.
struct DumpRun {
  int status;
  std::string output;  // stdout and stderr
};

DumpRun RunDump(const std::string &arguments) {
  DumpRun run{-1, ""};
  run.output = tv::pe::test::RunCapture(std::string(PEDUMP_PATH) + " " + arguments, run.status);
  return run;
}

std::vector<uint8_t> LibraryBytes() {
  PeImage image;
  image.kind = PeModuleKind::kLibrary;
  image.baseName = "LIB";
  image.code.assign(64, 0xC3);
  image.dllNames = {"KERNEL32"};
  PeFixup call, field;
  call.kind = uint8_t(PeFixupKind::kImport);
  call.module = 1;
  call.importName = "GetStdHandle";
  call.offset = 10;
  field.offset = 20;
  image.fixups = {call, field};
  // The exports are given out of name order, and only the field fixup yields a relocation entry.
  // The expected block is 12 bytes: an 8-byte header, entry 3:014 for offset 20, and 0:000 as
  // padding to a multiple of four.
  image.exports = {{"Second", 1, 1, 4, false}, {"First", 2, 1, 8, false}};
  std::vector<uint8_t> bytes;
  PeWriteError error;
  EXPECT_TRUE(BuildPeFile(image, bytes, error));
  return bytes;
}

// A keep of 0 writes the whole file.
std::string WriteLibrary(const std::string &name, size_t keep = 0) {
  std::vector<uint8_t> bytes = LibraryBytes();
  if (keep) bytes.resize(keep);
  std::string path = tv::pe::test::WorkDir() + "/" + name;
  tv::pe::test::SaveFile(path, bytes);
  return path;
}

TEST(Pedump, PrintsEveryTableOfAWellFormedFile) {
  DumpRun run = RunDump(WriteLibrary("lib.dll"));
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char *line : {"Characteristics 0xA18E (DLL)", "directory  5 base relocation", ".reloc",
                           "import KERNEL32.dll", "hint 0 GetStdHandle", "name \"First\"",
                           "-> ordinal 2", "relocations page 0x00010000 size 12: 3:014 0:000", ": ok"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(Pedump, TruncatedFileIsMalformedNamingTheTableAndField) {
  DumpRun run = RunDump("--check " + WriteLibrary("cut.dll", 0x700));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("malformed: section table: .idata SizeOfRawData"), std::string::npos) << run.output;
}

TEST(Pedump, MissingFileAndBadUsageExitTwo) {
  EXPECT_EQ(RunDump(tv::pe::test::WorkDir() + "/none.dll").status, 2);
  EXPECT_EQ(RunDump("--bogus x").status, 2);
  EXPECT_EQ(RunDump("").status, 2);
}

// Whatever the reader accepts of a mutated or truncated file prints.
TEST(Pedump, PrintsEveryAcceptedMutationAndTruncation) {
  std::vector<uint8_t> bytes = LibraryBytes();
  std::FILE *sink = std::fopen("/dev/null", "w");
  ASSERT_NE(sink, nullptr);
  // The fixed seed repeats the same 5000 rounds on each run.
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    std::vector<uint8_t> copy = bytes;
    // The remainder is below the full size, so the copy always shrinks and may become empty; the
    // loop below tests for that before taking a remainder by its size.
    if (round % 5 == 0) copy.resize(random() % copy.size());
    for (int i = 0; i < 3 && !copy.empty(); ++i) copy[random() % copy.size()] = uint8_t(random());
    try {
      // A PeReadError is an accepted outcome; an exception of another type leaves the test body
      // and fails it.
      pedump::PrintPeFile(ReadPeFile(copy), sink);
    } catch (const PeReadError &) {
    }
  }
  std::fclose(sink);
}

}  // namespace
