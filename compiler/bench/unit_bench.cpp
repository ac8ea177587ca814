// Unit interfaces: compiling an interface from source against taking it
// from its unit file (first use in a process) and from the unit cache
// (later calls).  The unit is a generated System-sized interface:
// constants, enumerations, records, pointers, sets, procedural types and
// variables, with routines and their bodies in the implementation part
// (interface headings join once the module parser reads them there).
//
//   unit_bench [declarations-per-kind]   (default 400)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/compile_loop.h"
#include "units/tests/file_env.h"
#include "frontend/parse/module_parser.h"
#include "support/hostpath.h"
#include "units/unit_loader.h"

using namespace tv;
using namespace tv::unit;
using Clock = std::chrono::steady_clock;
using unittest::FileEnv;

namespace {

std::string GenerateUnit(int n) {
  std::ostringstream s;
  s << "unit BigSys;\ninterface\nconst\n";
  for (int i = 0; i < n; ++i) s << "  C" << i << " = " << i * 7 << ";\n  S" << i << " = 'text " << i << "';\n";
  s << "type\n";
  for (int i = 0; i < n; ++i) {
    s << "  TEnum" << i << " = (e" << i << "a, e" << i << "b, e" << i << "c);\n";
    s << "  TRec" << i << " = record X, Y: LongInt; Name: string[20]; Kind: TEnum" << i << "; end;\n";
    s << "  PRec" << i << " = ^TRec" << i << ";\n";
    s << "  TSet" << i << " = set of TEnum" << i << ";\n";
    s << "  TProc" << i << " = procedure(A: Integer; var B: TRec" << i << ");\n";
  }
  s << "var\n";
  for (int i = 0; i < n; ++i) s << "  V" << i << ": TRec" << i << ";\n";
  // The implementation: routines with bodies, as most of a System unit is.
  s << "implementation\n";
  for (int i = 0; i < n; ++i) {
    s << "procedure Work" << i << "(A: Integer; var B: LongInt);\nvar I, J: LongInt;\nbegin\n";
    s << "  J := A * " << i << " + 7;\n  I := (J - A) div 3 + B;\n  B := B + J * I - (A + 1);\n";
    s << "  V" << i << ".X := J;\n  V" << i << ".Y := I + V" << i << ".X;\n  V" << i << ".Kind := e" << i << "b;\nend;\n";
  }
  s << "end.\n";
  return s.str();
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// A file's set-up alone: context, heap, predefined identifiers.
double Baseline() {
  auto t0 = Clock::now();
  CompileContext ctx;
  FileEnv f(ctx);
  return Ms(t0, Clock::now());
}

// Enters BIGSYS into a fresh file's symbol table; returns milliseconds.
// The context is kept, as the files of one call keep their heaps.
double UseUnit(CompileContext &ctx, const std::string &dir, UnitState &state, int &entered) {
  ctx.libDir = dir;
  CompileLoopState loop;
  auto t0 = Clock::now();
  state.BeginCall();
  FileEnv f(ctx);
  UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
  units.CheckUnitFile("BIGSYS");
  units.AddUsedUnit("BIGSYS");
  auto t1 = Clock::now();
  entered = 0;
  for (IdentRecord *id = f.symbols.ModuleScope()->Table->FirstDecl(); id; id = id->NextDecl) ++entered;
  state.EndCall();
  return Ms(t0, t1);
}

}  // namespace

int main(int argc, char **argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 400;
  char tmpl[] = "/tmp/unit_bench_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string source = dir + "/BIGSYS.PAS";
  std::ofstream(source) << GenerateUnit(n);
  const int rounds = 5;
  try {
    double compileMs = 1e30, writeMs = 0;
    size_t fileSize = 0;
    CompileContext ctx;
    ctx.outDir = dir;
    for (int r = 0; r < rounds; ++r) {
      ctx.compilerHeap.Reset();
      ctx.nodeHeap.Reset();
      CompileLoopState loop;
      UnitState state;
      auto t0 = Clock::now();
      CodeGenHandover codegen;
      UnitLoader noUnits;
      ModuleCompilation mc(ctx, codegen, noUnits);
      ctx.currentFile = source;
      mc.Run(source);
      auto t1 = Clock::now();
      FrontEnd &fe = mc.Front();
      UnitLoaderCore units(ctx, loop, state, fe.symbols, fe.std);
      std::string path = units.WriteUnitFile({"BIGSYS", "BigSys", fe.symbols.ModuleScope()->Table, {}, nullptr});
      auto t2 = Clock::now();
      compileMs = std::min(compileMs, Ms(t0, t1));
      writeMs = Ms(t1, t2);
      fileSize = std::filesystem::file_size(path);
    }
    double fileMs = 1e30, cacheMs = 1e30;
    int entered = 0;
    UnitState kept;
    for (int r = 0; r < rounds; ++r) {
      UnitState fresh;
      fileMs = std::min(fileMs, UseUnit(ctx, dir, fresh, entered));
    }
    UseUnit(ctx, dir, kept, entered);
    int cachedRounds = getenv("UNIT_BENCH_ROUNDS") ? std::atoi(getenv("UNIT_BENCH_ROUNDS")) : rounds;
    for (int r = 0; r < cachedRounds; ++r) cacheMs = std::min(cacheMs, UseUnit(ctx, dir, kept, entered));
    std::printf("interface: %d declarations per kind, %zu source bytes, unit file %zu bytes, %d identifiers entered\n",
                n, GenerateUnit(n).size(), fileSize, entered);
    double base = 1e30;
    for (int r = 0; r < rounds; ++r) base = std::min(base, Baseline());
    std::printf("set-up of a file (in each figure): %5.2f ms\n", base);
    std::printf("front end parse of the source:  %8.2f ms\n", compileMs);
    std::printf("writing the unit file:          %8.2f ms\n", writeMs);
    std::printf("using the unit from its file:   %8.2f ms  (%.1fx faster than parsing)\n", fileMs, compileMs / fileMs);
    std::printf("using the unit from the cache:  %8.2f ms  (%.1fx faster than parsing)\n", cacheMs, compileMs / cacheMs);
  } catch (const FatalErrorException &e) {
    std::fprintf(stderr, "fatal error %d: %s (line %d)\n", e.number, e.message.c_str(), e.line);
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::filesystem::remove_all(dir);
  return 0;
}
