// A source text compiled through the module parser into the code
// generator, as the compile loop does, with the listing, the code bytes
// and the numbered labels kept for the tests; used units come from the
// build's run-time unit files.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/gen/gen.h"
#include "codegen/tests/disasm_check.h"
#include "driver/compile_loop.h"
#include "driver/options.h"
#include "frontend/parse/module_parser.h"
#include "frontend/tests/message_log.h"
#include "support/context.h"
#include "units/unit_loader_adapter.h"

namespace tv::test {

#ifndef TV_RTL_DIR
#define TV_RTL_DIR ""
#endif

// Where the main body's start-up code and exit sequence lie in the
// listing (line numbers; -1: no main body was generated).
struct MainBodyMarks {
  int startupBegin = -1;  // the "Start:" line
  int startupEnd = -1;    // the first line after the start-up
  int exitBegin = -1;     // the first line of the exit sequence
};

struct GenRun {
  CompileContext ctx;
  CompileLoopState loop;
  std::string source;
  MemFileRecord mem{};
  std::unique_ptr<Emitter> emitter;
  std::unique_ptr<CodeGenerator> gen;
  std::string fatal;  // "number message" of the fatal error, or ""
  std::vector<std::string> listing;
  std::vector<uint8_t> code;
  std::map<int, uint32_t> labels;  // numbered labels of every procedure
  MainBodyMarks marks;

  std::string ListingText() const {
    std::string text;
    for (const std::string &l : listing) text += l + "\n";
    return text;
  }
};

// The code generator of the compile loop, noting where the main body's
// start-up and exit sequence go in the listing.
class MarkingGenerator : public CodeGenerator {
 public:
  MarkingGenerator(Emitter &as, CompileContext &ctx, MainBodyMarks &marks)
      : CodeGenerator(as, ctx.diag, ctx.fileSettings, ctx.compilerHeap), as_(as), marks_(marks) {}
  void GenProgramStartup(bool finalizationFollows) override {
    marks_.startupBegin = ListingLines();
    CodeGenerator::GenProgramStartup(finalizationFollows);
    marks_.startupEnd = ListingLines();
  }
  void EndProcBody() override {
    marks_.exitBegin = ListingLines();
    CodeGenerator::EndProcBody();
  }

 private:
  int ListingLines() const {
    const MemoryPool &pool = as_.Streams().listing;
    if (!pool.Valid()) return 0;
    std::string_view text(reinterpret_cast<const char *>(pool.Data()), pool.Position());
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
  }
  Emitter &as_;
  MainBodyMarks &marks_;
};

// Forward jumps to numbered labels (and, in a program, their addresses)
// are completed here as the linker's reference resolution does; named
// labels and data stay open.
inline void PatchLocalJumps(GenRun &r) {
  for (const UndefRefRecord *ref = r.emitter->Symbols().undefFirst; ref; ref = ref->next) {
    bool address = ref->Kind == urLocalAddress && r.emitter->Mode() == AddressMode::FixedProgram;
    if (ref->Kind != urNearJcc && ref->Kind != urNearJmp && ref->Kind != urShortJump && !address) continue;
    int32_t l = 0;
    if (!r.emitter->Symbols().FindLocalLabel(ref->Procedure, ref->TargetNumber, l)) continue;
    int64_t at = ref->Offset;
    auto put32 = [&](int64_t field, int64_t value) {
      for (int k = 0; k < 4 && size_t(field + k) < r.code.size(); ++k) r.code[size_t(field + k)] = uint8_t(uint64_t(value) >> (8 * k));
    };
    if (ref->Kind == urNearJcc) put32(at + 2, l - (at + 6));
    else if (ref->Kind == urLocalAddress) put32(at, int64_t(l) + kCodeBase);
    else if (ref->Kind == urNearJmp) put32(at + 1, l - (at + 5));
    else if (size_t(at + 1) < r.code.size()) r.code[size_t(at + 1)] = uint8_t(l - (at + 2));
  }
}

inline void KeepOutputs(GenRun &r) {
  const MemoryPool &pool = r.emitter->Streams().listing;
  if (pool.Valid()) {
    std::string text(reinterpret_cast<const char *>(pool.Data()), pool.Position());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      r.listing.push_back(text.substr(at, end - at));
      at = end + 2;
    }
  }
  const MemoryPool &code = r.emitter->Streams().code;
  if (code.Valid()) r.code.assign(code.Data(), code.Data() + r.emitter->CodeOffset());
  for (const LabelRecord *p = r.emitter->Symbols().labels.first; p; p = p->nextInOrder)
    for (const LocalLabelRecord *l = p->LocalLabels; l; l = l->next) r.labels.emplace(l->Number, uint32_t(l->Offset));
  PatchLocalJumps(r);
}

// Compiles `text` as the file `file` with -A and `options`.
inline std::unique_ptr<GenRun> Generate(const std::string &file, const std::string &text, const std::string &options = "") {
  testlog::Messages().clear();
  auto r = std::make_unique<GenRun>();
  CompileContext &ctx = r->ctx;
  ctx.diag.Configure(testlog::Collect, TV_MODE_EXTENDED, MessageTable());
  ctx.settings = ParseOptions("-A " + options);
  ctx.fileSettings = ctx.settings;
  ctx.diag.SetLimits(ctx.settings.warningLimit, ctx.settings.errorLimit);
  r->source = text;
  std::snprintf(r->mem.Name, sizeof r->mem.Name, "%s", file.c_str());
  r->mem.Data = r->source.data();
  r->mem.Size = uint32_t(r->source.size());
  ctx.memFiles = &r->mem;
  ctx.mainDir = "/tmp";
  ctx.currentFile = file;
  ctx.libDir = TV_RTL_DIR;
  ctx.outDir = "/tmp";
  g_breakFlag.store(0);
  // Cached unit slots point into a compiler heap of an earlier file.
  unit::ProcessUnitState().cache.ClearUnitSlots();
  r->emitter = std::make_unique<Emitter>(ctx.diag, ctx.fileSettings, ctx.compilerHeap);
  std::string out = "/tmp", unitDirs = TV_RTL_DIR;
  r->emitter->InitCodeStreams("/tmp/" + file, out, unitDirs);
  r->emitter->Streams().listingPath.clear();  // the listing stays in memory
  r->emitter->ResetCodeGen();
  r->gen = std::make_unique<MarkingGenerator>(*r->emitter, ctx, r->marks);
  UnitLoader noUnits;
  ModuleCompilation mc(ctx, *r->gen, noUnits);
  ModuleState &module = mc.Parser().State();
  r->gen->SetModule({&module, &mc.Front().symbols, &mc.Front().trees, {}});
  unit::TvuUnitLoader units(ctx, r->loop, unit::ProcessUnitState(), mc.Front().symbols, mc.Front().std, module.dllNames);
  mc.SetUnitLoader(units);
  try {
    mc.Run(file);
  } catch (const FatalErrorException &e) {
    r->fatal = std::to_string(e.number) + " " + e.message;
  }
  KeepOutputs(*r);
  return r;
}

// The listing lines that stand for bytes: procedure, segment and entry
// lines are left out; a REP prefix line joins the string instruction
// after it, as the disassembler reads them.
inline std::vector<std::string> InstructionLines(const std::vector<std::string> &listing) {
  std::vector<std::string> out;
  for (const std::string &line : listing) {
    if (line.empty() || line.find(" PROC NEAR32") != std::string::npos || line.find(" ENDP") != std::string::npos ||
        line.find("SEGMENT") != std::string::npos || line.find(" ENDS") != std::string::npos || line == "Start:")
      continue;
    out.push_back(line);
  }
  return out;
}

// Mismatches between the listing and the bytes.
inline std::vector<std::string> CheckListing(const GenRun &r) {
  ListingChecker checker(r.code.data(), r.code.size(), r.labels);
  return checker.Check(InstructionLines(r.listing));
}

}  // namespace tv::test
