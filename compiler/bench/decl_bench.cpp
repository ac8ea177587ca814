// Throughput of the token reader plus declaration parser on a generated
// declaration-heavy program held as a host buffer.
//
//   decl_bench [lines [runs]]     (default 200000 lines, best of 5 runs)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench_support.h"
#include "support/context.h"
#include "frontend/parse/module_parser.h"

namespace {

// Blocks of CONST, TYPE and VAR sections with every common type form.  The
// type and constant names carry the block number, so every block declares
// new identifiers (about one module-level name per three lines); fields,
// parameters and variables refer back to them.
std::string GenerateSource(long lines) {
  static const char *kBlock[] = {
      "const",
      "  Max%d = %d + 10 * 4 - (3 shl 2) div 2;",
      "  Name%d = 'block' + #65'%d' + ^M#10;",
      "  Mask%d = [1, 3, 5..9, 12] + [20..24];",
      "type",
      "  TColor%d = (Red%d, Green%d, Blue%d);",
      "  PNode%d = ^TNode%d;",
      "  TNode%d = packed record",
      "    Value, Count, Limit: LongInt; Next, Prev: PNode%d;",
      "    Left, Right, Top, Bottom: Integer; Caption: string[40];",
      "    Ratio, Scale: Extended; Flags: set of 0..31; Color: TColor%d;",
      "    Data: array[0..Max%d] of Byte; Grid: array[1..4, 1..4] of Word;",
      "    case Kind: Byte of",
      "      0: (R: Real; Q: Comp);",
      "      1: (W1, W2, W3, W4: Word; Tag: Char);",
      "      2: (Bytes: array[1..16] of Byte);",
      "  end;",
      "  TVec%d = array[0..Max%d] of TNode%d;",
      "var",
      "  Vectors%d: array[1..8] of LongInt; Head%d, Tail%d: PNode%d; Colors%d: set of TColor%d;",
  };
  constexpr long kBlockLines = sizeof kBlock / sizeof kBlock[0];
  std::string text = "program Bench;\r\n";
  text.reserve(size_t(lines) * 48);
  char line[512];
  long blocks = (lines - 3) / kBlockLines;
  for (long b = 0; b < blocks; ++b) {
    int n = int(b);
    for (const char *format : kBlock) {
      std::snprintf(line, sizeof line, format, n, n, n, n, n, n, n, n);
      text += line;
      text += "\r\n";
    }
  }
  text += "begin\r\nend.\r\n";
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 200000;
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  bench::SourceBench b(GenerateSource(lines), "BENCH.PAS");
  int linesRead = 0;
  double best = b.BestOf(runs, "decl_bench", [&] {
    tv::CodeGenHandover codegen;
    tv::UnitLoader units;
    tv::ModuleCompilation mc(b.ctx, codegen, units);
    mc.Run("BENCH.PAS");
    linesRead = b.ctx.lastLine - 1;
  });
  std::printf("decl_bench: %d lines, %.1f MB in %.3f s (best of %d), compiler heap %.1f MB, node heap %.1f MB\n",
              linesRead, b.SourceMegabytes(), best, runs, double(b.ctx.compilerHeap.Used()) / 1e6,
              double(b.ctx.nodeHeap.Used()) / 1e6);
  std::printf("  %.2f M lines/s, %.0f MB/s\n", double(linesRead) / best / 1e6, b.SourceMegabytes() / best);
  return 0;
}
