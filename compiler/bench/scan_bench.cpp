// Throughput of the source input and token reader on a large generated
// source held as a host buffer: tokens and lines per second.
//
//   scan_bench [lines]     (default 1000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "support/context.h"
#include "frontend/scan/names.h"
#include "frontend/scan/scanner.h"

namespace {

// A declaration-and-statement mix: keywords, identifiers, numbers, reals,
// strings, operators, comments and directives.
std::string GenerateSource(long lines) {
  // The text is only split into tokens, never parsed, so it need not be a valid program: the first
  // round starts at the second entry, and the last may stop in mid-block.
  static const char *kBlock[] = {
      "procedure Proc%d(var Alpha: Integer; const Beta: string);",
      "var Counter%d, Total: LongInt; Ratio: Extended;",
      "begin",
      "  { a brace comment } Counter%d := Alpha + %d * (Total - $FF) div 7; // trailing",
      "  Beta := 'hello world'; Ratio := 1.5E3 + %d.25;",
      "  if (Alpha <= %d) and not (Total <> 0) then Inc(Alpha) else Dec(Total);",
      "  (* old style *) {$R+} for Counter%d := 1 to 10 do Total := Total shl 1;",
      "end;",
  };
  constexpr long kBlockLines = sizeof kBlock / sizeof kBlock[0];
  std::string text = "program Bench;\r\n";
  text.reserve(size_t(lines) * 48);
  char line[256];
  for (long i = 1; i < lines; ++i) {
    int n = int(i / kBlockLines % 1000);
    std::snprintf(line, sizeof line, kBlock[i % kBlockLines], n, n);
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
  bench::SourceBench b(GenerateSource(lines), "BENCH.PAS");
  long tokens = 0;
  int linesRead = 0;
  double best = b.BestOf(5, "scan_bench", [&] {
    // A new name table and scanner for each pass, so no pass finds the names already entered by
    // the one before.
    tv::NameTable names(b.ctx.compilerHeap);
    tv::Scanner scanner(b.ctx, names);
    scanner.Open("BENCH.PAS");
    // Without this the count would add up over the five passes.
    tokens = 0;
    while (scanner.GetToken() != tv::tkEndOfText) ++tokens;
    scanner.CheckSourceEnd();
    linesRead = scanner.CurrentLine() - 1;
  });
  std::printf("scan_bench: %d lines, %ld tokens, %.1f MB in %.3f s (best of 5)\n", linesRead, tokens,
              b.SourceMegabytes(), best);
  std::printf("  %.2f M tokens/s, %.2f M lines/s, %.0f MB/s\n", double(tokens) / best / 1e6,
              double(linesRead) / best / 1e6, b.SourceMegabytes() / best);
  return 0;
}
