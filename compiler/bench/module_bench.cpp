// Throughput of the module parser (headings, classes, properties, typed
// constants, nested procedures, external routines) on a generated unit
// held as a host buffer; bodies are read over, so the declaration side is
// what is measured.
//
//   module_bench [lines [runs]]     (default 50000 lines, best of 5 runs)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench_support.h"
#include "support/context.h"
#include "frontend/parse/module_parser.h"

namespace {

// Each entry is one source line, so the array's length is also its line count. The block number in
// the names keeps the declarations of different blocks apart.
const char *const kInterfaceBlock[] = {
    "type",
    "  TBase%d = class(TObject)",
    "  private",
    "    FValue%d: LongInt; FName: String[20]; FRect: record L, T, R, B: LongInt; end;",
    "    function GetItem(I: LongInt): Byte;",
    "    procedure SetItem(I: LongInt; V: Byte);",
    "  protected",
    "    procedure Changed; dynamic;",
    "    procedure WMPaint(var Msg); message %d;",
    "  public",
    "    constructor Create(const AName: String; AValue: LongInt); virtual;",
    "    destructor Destroy; override;",
    "    procedure Draw(X, Y: LongInt; const S: array of const); virtual;",
    "    property Value: LongInt read FValue%d write FValue%d;",
    "    property Items[I: LongInt]: Byte read GetItem write SetItem; default;",
    "    property Left: LongInt read FRect.L;",
    "  end;",
    "  TDerived%d = class(TBase%d)",
    "    procedure Draw(X, Y: LongInt; const S: array of const); override;",
    "  end;",
    "const",
    "  Table%d: array[0..3] of Word = (1, 2, 3, %d);",
    "  Title%d: String[12] = 'block';",
    "  Ratio%d: Double = 1.5;",
    "function Beep%d(F, D: LongWord): LongWord; apientry; external 'DOSCALLS' index 286;",
    "procedure Work%d(A, B: LongInt; var C: LongInt);",
};

// The bodies for the headings in kInterfaceBlock, with the same names and parameters; a change to
// a heading there needs the same change here. Beep has no body because it is external.
const char *const kImplementationBlock[] = {
    "constructor TBase%d.Create(const AName: String; AValue: LongInt); begin FValue%d := AValue; end;",
    "destructor TBase%d.Destroy; begin end;",
    "function TBase%d.GetItem(I: LongInt): Byte; begin Result := I; end;",
    "procedure TBase%d.SetItem(I: LongInt; V: Byte); begin end;",
    "procedure TBase%d.Changed; begin end;",
    "procedure TBase%d.WMPaint(var Msg); begin end;",
    "procedure TBase%d.Draw(X, Y: LongInt; const S: array of const); begin end;",
    "procedure TDerived%d.Draw(X, Y: LongInt; const S: array of const); begin inherited Draw(X, Y, S); end;",
    "procedure Work%d(A, B: LongInt; var C: LongInt);",
    "  function Inner(N: LongInt): LongInt; begin Inner := N * %d; end;",
    "begin C := Inner(A) + B; end;",
};

// Appends the block once for each number from 0. Six copies of the number are passed to every
// format; snprintf ignores the spare ones, so an entry may hold up to six %d, and a seventh would
// read an argument that is not there. A count of zero or less appends nothing.
template <size_t N>
void AppendBlocks(std::string &text, const char *const (&block)[N], long blocks) {
  char line[512];
  for (long b = 0; b < blocks; ++b) {
    int n = int(b);
    for (const char *format : block) {
      std::snprintf(line, sizeof line, format, n, n, n, n, n, n);
      text += line;
      text += "\r\n";
    }
  }
}

std::string GenerateSource(long lines) {
  constexpr long kPerBlock = sizeof kInterfaceBlock / sizeof kInterfaceBlock[0] +
                             sizeof kImplementationBlock / sizeof kImplementationBlock[0];
  // A block is 26 interface and 11 implementation lines, 37 together. For 50000 lines that gives
  // 49980 / 37 = 1350 blocks, or 49950 lines; the 12 fixed lines bring the text to 49962. The 20
  // held back covers those fixed lines, so the result stays slightly below the request.
  long blocks = (lines - 20) / kPerBlock;
  // The unit declares TObject, the ancestor of the TBase classes, itself, so that the generated
  // source brings its own root class.
  std::string text =
      "unit System;\r\ninterface\r\ntype\r\n  TObject = class\r\n    constructor Create;\r\n"
      "    destructor Destroy; virtual;\r\n  end;\r\n  TVarRec = record VType: Byte; VInteger: LongInt; end;\r\n";
  text.reserve(size_t(lines) * 64);
  AppendBlocks(text, kInterfaceBlock, blocks);
  text += "implementation\r\nconstructor TObject.Create; begin end;\r\ndestructor TObject.Destroy; begin end;\r\n";
  AppendBlocks(text, kImplementationBlock, blocks);
  text += "end.\r\n";
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 50000;
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  bench::SourceBench b(GenerateSource(lines), "SYSTEM.PAS");
  int linesRead = 0;
  // The parser objects are created inside the measured function, so each run starts with new ones
  // and their construction counts as part of the run. The skipper is handed over by address and is
  // declared before mc, so it outlives it.
  double best = b.BestOf(runs, "module_bench", [&] {
    tv::CodeGenHandover codegen;
    tv::UnitLoader units;
    tv::SkippingBodyParser skipper;
    tv::ModuleCompilation mc(b.ctx, codegen, units, &skipper);
    mc.Run("SYSTEM.PAS");
    linesRead = b.ctx.lastLine - 1;
  });
  std::printf("module_bench: %d lines, %.1f MB in %.3f s (best of %d), compiler heap %.1f MB\n", linesRead,
              b.SourceMegabytes(), best, runs, double(b.ctx.compilerHeap.Used()) / 1e6);
  // Both rates divide by the best run, while linesRead is whatever the last run left; the source
  // is the same for each.
  std::printf("  %.2f M lines/s, %.0f MB/s\n", double(linesRead) / best / 1e6, b.SourceMegabytes() / best);
  return 0;
}
