// Throughput of the front end on a generated statement-heavy program held
// as a host buffer: token reader, declarations, expressions, designators,
// standard routines and every structured statement, down to the appended
// code trees.
//
//   stmt_bench [lines]     (default 300000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "support/context.h"
#include "frontend/parse/front_end.h"
#include "frontend/parse/stmt_parsers.h"

namespace {

// Declares the variables, types and fields that kBlock uses; a new name in a statement there needs
// its declaration here, or the run ends with an error instead of figures.
const char *const kDeclarations =
    "type TRec = record A, B: Integer; Name: string[20]; end;\r\n"
    "  TArr = array[1..100] of Integer;\r\n"
    "var i, j, k, n: Integer; l: LongInt; b: Byte; c: Char; s: String; r: Extended; bo: Boolean;\r\n"
    "  rec: TRec; arr: TArr; st: set of 0..31; cur: Currency;\r\n";

// One block of statements laid out as code usually is (one statement or
// keyword per line, some comments); %d is the block number.
const char *const kBlock[] = {
    "  { block %d }",
    "  i := (j + %d) * k - arr[i mod 100 + 1] div 3;",
    "  if (i > %d) and not bo then",
    "    j := j + 1",
    "  else",
    "  begin",
    "    k := k - 1;",
    "    bo := i = j",
    "  end;",
    "  while i < n do",
    "  begin",
    "    Inc(i);",
    "    if i = %d then",
    "      break;",
    "  end;",
    "  for k := 1 to n + %d do",
    "    arr[k] := arr[k] + k * 2;",
    "  repeat",
    "    Dec(j, 2);",
    "    c := Chr(j mod 26 + 65)",
    "  until j <= %d;",
    "  case i mod 8 of",
    "    0: j := 1;",
    "    1..3: j := 2;",
    "    4, 5: ;",
    "  else",
    "    j := %d;",
    "  end;",
    "  with rec do",
    "  begin",
    "    A := i;",
    "    B := A + %d;",
    "    Name := 'rec';",
    "  end;",
    "  try",
    "    l := l + %d;",
    "    s := s + c;",
    "  finally",
    "    st := st + [i mod 32];",
    "  end;",
    "  // arithmetic on reals",
    "  r := r * 1.5 + Sqrt(%d.0) + Round(r);",
    "  cur := cur + %d;",
    "  if Odd(i) then",
    "    s := Concat(s, 'x')",
    "  else",
    "    s := 'y%d';",
};

// Whole blocks only, so the statements always nest properly and the text comes out a little
// shorter than asked.
std::string GenerateSource(long lines) {
  std::string text = "program Bench;\r\n";
  text += kDeclarations;
  text.reserve(size_t(lines) * 60);
  text += "begin\r\n";
  constexpr long kBlockLines = sizeof kBlock / sizeof kBlock[0];
  char line[256];
  // The 8 stands for the fixed lines: the program heading, four of declarations, BEGIN and the two
  // closing ones. A block has 47 lines, so 300000 gives 6382 blocks, 299954 lines, and 299962 with
  // the fixed ones.
  for (long block = 0; (block + 1) * kBlockLines < lines - 8; ++block) {
    int n = int(block % 1000);
    for (const char *format : kBlock) {
      std::snprintf(line, sizeof line, format, n, n);
      text += line;
      text += "\r\n";
    }
  }
  text += "  i := 0\r\nend.\r\n";
  return text;
}

// Declarations, then the main body through the statement parsers.
void ParseProgram(tv::FrontEnd &fe, tv::StatementParsers &parsers) {
  // Expects PROGRAM to be the current token already. The lookup mode applies to the token read
  // next, so it is switched off before the program's name, which is not declared anywhere, and
  // back on before the token that follows.
  tv::Scanner &sc = fe.scanner;
  sc.SetMode(tv::LookupMode::NoLookup);
  sc.GetToken();  // the name after PROGRAM
  sc.SetMode(tv::LookupMode::Lookup);
  sc.GetToken();
  sc.ExpectToken(tv::tkSemicolon);
  // Token looks at the current token without moving on, so each section parser has to stop on the
  // first token after its section. The first token that opens no section, BEGIN in the generated
  // text, ends the loop.
  for (;;) {
    int t = sc.Token();
    if (t == tv::tkType) fe.decl.ParseTypeSection();
    else if (t == tv::tkVar) fe.decl.ParseVarSection(false);
    else if (t == tv::tkConst) fe.decl.ParseConstSection();
    else break;
  }
  parsers.ParseBody();
  sc.ExpectToken(tv::tkPeriod);
}

}  // namespace

int main(int argc, char **argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 300000;
  std::string source = GenerateSource(lines);

  tv::CompileContext ctx;
  // One body of this size holds far more trees than a real routine; the
  // heaps get room so that throughput is measured, not the heap limit.
  for (tv::Arena *heap : {&ctx.compilerHeap, &ctx.nodeHeap}) {
    // The arena is rebuilt in the same storage, so its address in ctx does not change. The new
    // object was given nothing but its size, 2 GiB, and needs the diagnostics attached again.
    heap->~Arena();
    new (heap) tv::Arena(size_t(1) << 31);
    heap->SetDiagnostics(&ctx.diag);
  }
  ctx.settings = tv::DefaultSettings();
  ctx.fileSettings = ctx.settings;
  std::string firstError;
  // The callback captures nothing, so it reaches firstError through this static pointer.
  static std::string *errorSink = &firstError;
  ctx.diag.Configure(
      [](const char *text, const char *, int32_t kind, int32_t line, int32_t column) {
        // Keeps the first message of kind 4 or above; later ones are often only its consequences.
        if (kind >= 4 && errorSink->empty())
          *errorSink = std::string(text) + " at " + std::to_string(line) + "," + std::to_string(column);
      },
      0, tv::MessageTable());
  MemFileRecord mem{};
  std::snprintf(mem.Name, sizeof mem.Name, "BENCH.PAS");
  // The record borrows the string's buffer, so source must stay alive and unchanged through all
  // runs.
  mem.Data = source.data();
  mem.Size = uint32_t(source.size());
  ctx.memFiles = &mem;

  double best = 1e30;
  int linesRead = 0;
  size_t compilerHeapUsed = 0, nodeHeapUsed = 0;
  for (int run = 0; run < 5; ++run) {
    // Resetting before the clock starts keeps the heap figures to a single run. The previous front
    // end is gone by now, since it lived inside the try block.
    ctx.compilerHeap.Reset();
    ctx.nodeHeap.Reset();
    auto start = std::chrono::steady_clock::now();
    try {
      tv::FrontEnd fe(ctx);
      fe.Open("BENCH.PAS");
      fe.symbols.SetModuleScope(fe.symbols.PushScope(nullptr, nullptr));
      tv::RoutineContext routine;
      tv::StatementParsers parsers(fe.pc, fe.expr, routine);
      fe.scanner.GetToken();
      ParseProgram(fe, parsers);
      linesRead = fe.scanner.CurrentLine();
      // Read while the front end still exists, before its destruction could alter the figures.
      compilerHeapUsed = ctx.compilerHeap.Used();
      nodeHeapUsed = ctx.nodeHeap.Used();
    } catch (const tv::FatalErrorException &fatal) {
      std::printf("stmt_bench: fatal error %d: %s at %d,%d\n", fatal.number, fatal.message.c_str(), fatal.line,
                  fatal.column);
      return 1;
    }
    // Taken after the try block, so tearing down the front end is part of the time.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  // Errors that do not throw leave their trace here; no throughput is printed for a source that
  // did not compile cleanly.
  if (!firstError.empty()) {
    std::printf("stmt_bench: %s\n", firstError.c_str());
    return 1;
  }
  std::printf("stmt_bench: %d lines, %.1f MB in %.3f s (best of 5)\n", linesRead, double(source.size()) / 1e6, best);
  std::printf("  %.0f lines/s; per line %.0f bytes of compiler heap, %.0f bytes of node heap\n",
              double(linesRead) / best, double(compilerHeapUsed) / linesRead, double(nodeHeapUsed) / linesRead);
  return 0;
}
