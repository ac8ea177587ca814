// Mutations of assembler blocks: every mutated program compiles or ends in
// a numbered error of the language or the assembler, never in a crash, a
// hang or an internal error.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "asm/asm_tables.h"
#include "asm_harness.h"

namespace asmtest {
namespace {

// Deliberately damaged assembler text goes through the whole compile, and the run fails only when
// it ends in one of the two internal error numbers. One test edits lines of a fixture that holds
// working assembler blocks; the other builds single instructions from the mnemonic table and a
// list of operands. Both draw from a generator with a fixed seed, use a new Harness per compile
// and stop starting programs after five failures. An unreadable fixture gives an empty text, which
// the line count check rejects before a line is picked.
std::string Fixture() {
  std::ifstream in((std::filesystem::path(__FILE__).parent_path() / "fixtures" / "names.pas").string(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Mixes valid words with ones at or past a limit: 99999999999 exceeds 32 bits, ST(9) lies beyond
// the eight registers ST(0) to ST(7), and ESP cannot be scaled as an index.
const char *const kWords[] = {
    "EAX", "AX", "AL", "ESP", "EBP", "SI", "BX", "ST", "ST(1)", "ST(9)", "BYTE", "WORD", "DWORD", "QWORD", "TBYTE",
    "PTR", "OFFSET(", "OFFSET(G)", "@", "*", "@@Top", "4294967295", "99999999999", "$FFFFFFFF", "-2147483648",
    "'ABCDE'", "'A'", "[", "]", "[EBX+ESI*4+8]", "[ESP*2]", "MOV", "PUSH", "RETN32", "FADD", "FDIVP", "CALLN32",
    "CALLDLL", "DB", "DD", "DS", "DW", "PROC", "NEAR32", "ENDP", "JMP", "LOOP", "SHL", "XCHG", "LEA", "MOVZX",
    "SETE", "FSTSW", "FLD", "FILD", "BSWAP", "ESC", "LOCK", "Five", "Pair", "G", "GR.P.Y", "R.A", "L", "Helper",
    "TObj.M", "TObj.F", "SYSTEM.", ",", ":", ";", "+", "-", ".", "?", "DS 100000000,1", "MOVSB", "REP",
};
const char kChars[] = " ,[]()+-*:;@.$'0123456789ABCDEFXYZ!_?";

// The assembler lines of the fixture (those inside ASM blocks).
std::vector<size_t> AsmLineStarts(const std::string &text) {
  std::vector<size_t> starts;
  bool inAsm = false;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    std::string t = line.substr(0, line.find("//"));
    t.erase(0, t.find_first_not_of(' '));
    // The order of the three tests leaves out the delimiters: "end;" clears the flag before its
    // line could be added, and "asm" sets it only after its own line was passed over.
    if (t.rfind("end;", 0) == 0) inAsm = false;
    if (inAsm && !t.empty()) starts.push_back(at);
    if (t.rfind("asm", 0) == 0) inAsm = true;
    at = end + 1;
  }
  return starts;
}

// `starts` holds offsets into the unmutated fixture. On a second pass they may be off by the
// length of the first edit, so the cut can fall inside a neighbouring line.
std::string Mutate(std::string text, const std::vector<size_t> &starts, std::mt19937 &rng) {
  size_t start = starts[rng() % starts.size()];
  size_t end = text.find('\n', start);
  size_t comment = text.find("//", start);
  // Stops the range before a trailing comment, where an edit would change nothing for the
  // assembler.
  if (comment < end) end = comment;
  size_t len = end - start;
  size_t at = start + (len ? rng() % len : 0);
  switch (rng() % 4) {
    case 0: text.erase(at, 1 + rng() % 3); break;
    // The -1 keeps the terminating NUL of kChars out of the choice.
    case 1: text.insert(at, 1, kChars[rng() % (sizeof kChars - 1)]); break;
    case 2: text.insert(at, std::string(" ") + kWords[rng() % std::size(kWords)] + " "); break;
    // Copies 1 to 40 characters from the start of some assembler line; a long piece can carry a
    // line break and so add whole statements.
    default: text.insert(start, text.substr(starts[rng() % starts.size()], 1 + rng() % 40)); break;
  }
  return text;
}

TEST(AsmFuzz, MutatedBlocksEndInNumberedErrorsOnly) {
  std::string base = Fixture();
  std::vector<size_t> starts = AsmLineStarts(base);
  ASSERT_GT(starts.size(), 40u);
  std::mt19937 rng(13);
  auto began = std::chrono::steady_clock::now();
  int failures = 0;
  for (int i = 0; i < 3000 && failures < 5; ++i) {
    std::string program = Mutate(base, starts, rng);
    if (rng() % 2) program = Mutate(program, starts, rng);
    for (const char *options : {"-A -O0", "-O3"}) {
      Harness h(options);
      // An ordinary numbered error also returns false here and is an accepted outcome.
      if (h.Compile(program)) continue;
      bool internal = h.fatal.number == tv::kErrInternal255 || h.fatal.number == tv::kErrInternal256;
      if (internal) {
        ++failures;
        ADD_FAILURE() << h.Describe() << "\n" << program;
      }
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Covers up to 6000 compiles, so about 10 ms each on average.
  EXPECT_LT(seconds, 60.0);
}

const char *const kOperands[] = {
    "EAX", "AX", "AL", "CL", "ESP", "EBP", "SI", "ST", "ST(1)", "ST(7)", "ST(8)", "5", "-1", "300", "0",
    "'AB'", "[EBX]", "[ESP+4]", "[EBX+ESI*4+8]", "[EBP-200]", "GB", "G", "GW", "GD", "GE", "R.A", "R.P",
    "BYTE PTR [EBX]", "WORD PTR G", "DWORD PTR [ESI]", "QWORD PTR [EBX]", "TBYTE PTR GE", "*@@L", "@P",
    "OFFSET(G)", "@@L", "P", "Five",
};

// Random instructions: any mnemonic of the table with any operands.
TEST(AsmFuzz, RandomInstructionsEndInNumberedErrorsOnly) {
  size_t count = 0;
  const tv::AsmMnemonic *table = tv::AsmMnemonicTable(count);
  std::mt19937 rng(2026);
  int failures = 0;
  for (int i = 0; i < 6000 && failures < 5; ++i) {
    std::string line(tv::AsmMnemonicName(table[rng() % count]));
    int operands = int(rng() % 3);
    // Zero to two operands are added whatever the mnemonic takes, as in "MOV EAX,5" or a bare
    // "MOV".
    for (int k = 0; k < operands; ++k) line += std::string(k ? "," : " ") + kOperands[rng() % std::size(kOperands)];
    Harness h(rng() % 2 ? "-A -O0" : "-O3");
    // Declares the names kOperands refers to, with @@L placed just before the instruction so that
    // label operands have a target.
    std::string program =
        "program T;\ntype TP = record X, Y: LongInt; end; TR = record A: Byte; P: TP; end;\n"
        "const Five = 5;\nvar GB: Byte; GW: Word; G: LongInt; GD: Double; GE: Extended; R: TR;\n"
        "procedure P; assembler;\nasm\n@@L:\n  " + line + "\nend;\nbegin\nend.\n";
    if (h.Compile(program)) continue;
    if (h.fatal.number == tv::kErrInternal255 || h.fatal.number == tv::kErrInternal256) {
      ++failures;
      ADD_FAILURE() << h.Describe() << ": " << line;
    }
  }
}

}  // namespace
}  // namespace asmtest
