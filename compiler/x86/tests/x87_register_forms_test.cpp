// The x87 register-pair forms, each checked against nasm's encoding of the
// same instruction: the reversed subtraction and division forms are easy
// to exchange by accident, and only a second assembler tells which is which.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/diag.h"
#include "x86/encoder.h"

namespace {

using namespace tv;

struct NoErrors : AsmErrorSink {
  void Raise(int code, std::string_view detail, int) override {
    ADD_FAILURE() << "encoder error " << code << ": " << detail;
  }
};

struct Case {
  MnemonicId mn;
  const char *name;
};

const Case kCases[] = {
    {mnFADD, "fadd"}, {mnFADDP, "faddp"}, {mnFMUL, "fmul"}, {mnFMULP, "fmulp"},
    {mnFSUB, "fsub"}, {mnFSUBP, "fsubp"}, {mnFSUBR, "fsubr"}, {mnFSUBRP, "fsubrp"},
    {mnFDIV, "fdiv"}, {mnFDIVP, "fdivp"}, {mnFDIVR, "fdivr"}, {mnFDIVRP, "fdivrp"},
};

bool Pops(MnemonicId mn) { return mn == mnFADDP || mn == mnFMULP || mn == mnFSUBP || mn == mnFSUBRP ||
                                  mn == mnFDIVP || mn == mnFDIVRP; }

// nasm's bytes for the given source lines, or empty when it fails.
std::vector<uint8_t> Nasm(const std::string &source) {
  std::string dir = ::testing::TempDir();
  std::string in = dir + "x87_forms.asm", out = dir + "x87_forms.bin";
  std::ofstream(in) << "bits 32\n" << source;
  std::string cmd = "nasm -f bin -o '" + out + "' '" + in + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream bin(out, std::ios::binary);
  return {std::istreambuf_iterator<char>(bin), std::istreambuf_iterator<char>()};
}

TEST(X87RegisterForms, AgreeWithNasm) {
  if (std::system("nasm -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is not installed";
  Diagnostics diag;
  NoErrors sink;
  Encoder enc{diag, sink};
  std::string source;
  std::vector<uint8_t> ours;
  std::vector<std::string> what;
  for (const Case &c : kCases) {
    for (int i = 1; i <= 7; ++i) {
      // ST(i),ST for every row; ST,ST(i) for the forms that do not pop.
      for (int toTop = 0; toTop < (Pops(c.mn) ? 1 : 2); ++toTop) {
        std::string reg = "st" + std::to_string(i);
        std::string line = std::string(c.name) + (toTop ? " st0, " + reg : " " + reg + ", st0");
        source += line + "\n";
        what.push_back(line + ": ");
        int n = toTop ? enc.FpuSTST(c.mn, 0, i) : enc.FpuSTST(c.mn, i, 0);
        ASSERT_EQ(n, 2);
        ours.insert(ours.end(), enc.Buffer().bytes, enc.Buffer().bytes + 2);
      }
    }
  }
  std::vector<uint8_t> theirs = Nasm(source);
  ASSERT_EQ(theirs.size(), ours.size()) << "nasm did not assemble the table";
  for (size_t k = 0; k < what.size(); ++k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "ours %02X %02X, nasm %02X %02X", ours[2 * k], ours[2 * k + 1], theirs[2 * k],
                  theirs[2 * k + 1]);
    EXPECT_TRUE(ours[2 * k] == theirs[2 * k] && ours[2 * k + 1] == theirs[2 * k + 1]) << what[k] << buf;
  }
}

}  // namespace
