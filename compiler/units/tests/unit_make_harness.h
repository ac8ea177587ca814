// A small fake compile step for the make, build and cache tests.  A
// source file is a few lines:
//
//   UNIT A          or  PROGRAM P
//   USES B C        units used (checked first, then entered)
//   VALUE 5         the unit's interface: constant A_VALUE = 5
//   FAIL            a syntax error (fatal error 24) after the USES clause
//
// A program records the A_VALUE constants it sees.  The loop below runs
// files like the library's compile loop: a make restart pushes the file
// on the interrupted stack and compiles the unit; when that is written
// the interrupted file is compiled again from its start.
#pragma once

#include <sstream>

#include "driver/compile_loop.h"
#include "support/hostpath.h"
#include "unit_test_util.h"

namespace unittest {

using namespace tv;
using namespace tv::unit;

struct CallResult {
  std::vector<std::string> started;    // "Compiling: " order, base names
  std::vector<std::string> completed;  // base names
  std::map<std::string, uint32_t> seen;  // constants the last file saw
  int fatal = 0;
  std::string message;
};

struct FakeSource {
  bool unit = false;
  std::string name;
  std::vector<std::string> uses;
  uint32_t value = 0;
  bool fail = false;
};

inline FakeSource ParseFake(const std::string &text) {
  FakeSource s;
  std::istringstream in(text);
  std::string word;
  bool inUses = false;
  while (in >> word) {
    if (word == "UNIT" || word == "PROGRAM") {
      s.unit = word == "UNIT";
      in >> s.name;
      inUses = false;
    } else if (word == "USES") {
      inUses = true;
    } else if (word == "VALUE") {
      in >> s.value;
      inUses = false;
    } else if (word == "FAIL") {
      s.fail = true;
      inUses = false;
    } else if (inUses) {
      s.uses.push_back(word);
    }
  }
  return s;
}

class FakeProject {
 public:
  ScratchDir dir;
  UnitState state;  // the library's state: kept between calls
  std::vector<MemFileRecord> memFiles;

  void Source(const std::string &file, const std::string &text) { dir.Write(file, text); }
  std::string UnitFile(const std::string &name) const { return dir.File(name + ".TVU"); }

  CallResult Call(const std::string &mainFile, bool make = false, bool build = false, bool sameDirs = true) {
    CompileContext ctx;
    ctx.outDir = dir.path();
    ctx.libDir = sameDirs ? dir.path() : dir.path() + "/";
    ctx.settings.make = make;
    ctx.settings.build = build;
    for (size_t i = 0; i + 1 < memFiles.size(); ++i) memFiles[i].Next = &memFiles[i + 1];
    ctx.memFiles = memFiles.empty() ? nullptr : memFiles.data();
    ctx.mainPath = hostpath::UpperFileName(dir.File(mainFile));
    ctx.mainDir = dir.path();
    CompileLoopState loop;
    CallResult result;
    state.BeginCall();
    try {
      RunLoop(ctx, loop, result);
    } catch (const FatalErrorException &e) {
      result.fatal = e.number;
      result.message = e.message;
    }
    state.EndCall();
    for (const std::string &f : loop.completed) result.completed.push_back(hostpath::Split(f).name);
    return result;
  }

 private:
  // The driver's loop, with this fake compilation of one file.
  void RunLoop(CompileContext &ctx, CompileLoopState &loop, CallResult &result) {
    RunFileLoop(ctx, loop, [&] {
      result.started.push_back(hostpath::Split(ctx.currentFile).name);
      state.cache.ClearUnitSlots();
      CompileFile(ctx, loop, result);
    });
  }

  std::string Text(const CompileContext &ctx) {
    std::string wanted = hostpath::NameExtOf(ctx.currentFile);
    for (const MemFileRecord &m : memFiles)
      if (hostpath::ToUpper(m.Name) == wanted) return std::string(m.Data, m.Size);
    std::string text;
    hostpath::ReadFile(hostpath::FindFile(ctx.currentFile).value_or(ctx.currentFile), text);
    return text;
  }

  void CompileFile(CompileContext &ctx, CompileLoopState &loop, CallResult &result) {
    FakeSource src = ParseFake(Text(ctx));
    FileEnv f(ctx);
    UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
    if (src.unit) units.DropUnit(src.name);
    for (const std::string &u : src.uses) units.CheckUnitFile(u);
    if (src.fail) ctx.diag.FatalError(24);
    for (const std::string &u : src.uses) units.AddUsedUnit(u);
    result.seen.clear();
    for (const std::string &u : src.uses)
      if (IdentRecord *c = f.Find((u + "_VALUE").c_str())) result.seen[u] = c->Value;
    if (!src.unit) return;
    Builder{f}.Const((src.name + "_VALUE").c_str(), f.std.longInt, src.value);
    units.WriteUnitFile({src.name, src.name, f.ModuleTable(), {}, nullptr});
  }
};

}  // namespace unittest
