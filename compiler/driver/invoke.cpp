// The library's two exports and the per-call steps around the compile loop.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <exception>
#include <new>

#include "driver/compile_loop.h"
#include "driver/link_unit_source.h"
#include "driver/options.h"
#include "support/dir_listing.h"
#include "support/hostpath.h"
#include "units/unit_search.h"
#include "tvdll20.h"

namespace tv {

namespace {

void FillNames(InvokeResultRecord *result, const std::vector<std::string> &names) {
  result->Count = int32_t(names.size());
  result->Names = nullptr;
  if (names.empty()) return;
  size_t bytes = (names.size() + 1) * 256;
  char *block = static_cast<char *>(std::calloc(bytes, 1));
  if (!block) {
    result->Count = 0;
    return;
  }
  for (size_t i = 0; i < names.size(); ++i)
    std::memcpy(block + (i + 1) * 256, names[i].data(), std::min<size_t>(names[i].size(), 255));
  result->Names = block;
}

void SetUpCall(CompileContext &ctx) {
  const InvokeParamRecord &p = ctx.params;
  MessageTable table(p.MessageTable, 0);
  ctx.diag.Configure(p.Callback, p.Mode, table);
  ctx.diag.ResetCounters();
  ctx.settings = ParseOptions(ParamSlot(p.Options), ParamSlot(p.Defines));
  ctx.diag.SetLimits(ctx.settings.warningLimit, ctx.settings.errorLimit);
  // The output and unit directories are set per file (StartFile).
  ctx.incSrcDir = ParamSlot(p.IncSrcDir);
  ctx.libSrcDir = ParamSlot(p.LibSrcDir);
  ctx.libOutDir = ParamSlot(p.LibOutDir);
  if (!ctx.libOutDir.empty() && (ctx.libOutDir.back() == '\\' || ctx.libOutDir.back() == '/'))
    ctx.libOutDir.pop_back();
  ctx.memFiles = p.MemFiles;
}

// Everything a fatal error leaves behind is released here; the heaps are
// discarded whole.
void CleanUpAfterFatal(CompileContext &ctx, CompileLoopState &loop) {
  ctx.diag.ClearPosition();
  loop.pending.clear();
  ctx.compilerHeap.Reset();
  ctx.nodeHeap.Reset();
}

std::vector<std::string> MostRecentFirst(const std::vector<std::string> &files) {
  return {files.rbegin(), files.rend()};
}

void ReportInternal(CompileContext &ctx, CompileLoopState &loop, InvokeResultRecord *result, const char *what) {
  CleanUpAfterFatal(ctx, loop);
  FatalErrorException fatal{kErrInternal256, ctx.diag.FormatErrorText(kErrInternal256, what), "", 0, 0, ""};
  ctx.diag.ReportFatal(fatal);
  FillNames(result, MostRecentFirst(loop.completed));
}

void Invoke(const InvokeParamRecord *params, InvokeResultRecord *result) {
  std::memset(result, 0, sizeof *result);
  result->Status = 1;
  auto ctx = std::make_unique<CompileContext>();
  std::memcpy(&ctx->params, params, sizeof ctx->params);
  std::memset(ctx->params.UFDDir, 0, sizeof ctx->params.UFDDir);
  CompileLoopState loop;
  // Directory listings live for one call: files changed between calls are seen.
  hostpath::DirListingScope listings;
  // Unit information lives for one call; the unit cache across calls.
  unit::ProcessUnitState().BeginCall();
  ForgetLinkSections();
  try {
    SetUpCall(*ctx);
    ctx->diag.Info("Ulmor compiler version 2.0");
    ctx->mainPath = MainSourcePath(*ctx, ParamSlot(ctx->params.SourceFile));
    ctx->mainDir = hostpath::DirOf(ctx->mainPath);
    RunCompileLoop(*ctx, loop);
    FillNames(result, loop.resultNames);
    result->Status = 0;
    result->Outcome = loop.lastOutcome;
  } catch (const FatalErrorException &fatal) {
    CleanUpAfterFatal(*ctx, loop);
    ctx->diag.ReportFatal(fatal);
    FillNames(result, MostRecentFirst(loop.completed));
  } catch (const CompilationIncomplete &) {
    CleanUpAfterFatal(*ctx, loop);
    FillNames(result, MostRecentFirst(loop.completed));
  } catch (const std::bad_alloc &) {
    ReportInternal(*ctx, loop, result, "Fatal Heap error");
  } catch (const std::exception &e) {
    // A fault of the library itself: reported as an internal error so that
    // no C++ exception crosses the C interface.
    ReportInternal(*ctx, loop, result, e.what());
  } catch (...) {
    ReportInternal(*ctx, loop, result, "unexpected exception");
  }
  unit::ProcessUnitState().EndCall();
  ForgetLinkSections();
  ctx->compilerHeap.Reset();
  ctx->nodeHeap.Reset();
}

}  // namespace
}  // namespace tv

extern "C" {

TVDLL_EXPORT void InvokeTVC(const InvokeParamRecord *params, InvokeResultRecord *result) {
  if (!result) return;
  if (!params) {
    std::memset(result, 0, sizeof *result);
    result->Status = 1;
    return;
  }
  tv::Invoke(params, result);
}

TVDLL_EXPORT void BreakCompiler(void) { tv::g_breakFlag.store(1, std::memory_order_relaxed); }

TVDLL_EXPORT void TvFreeNames(char *names) { std::free(names); }

}
