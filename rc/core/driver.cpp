/*
 * Turns one script into one resource file: the request is copied into a context, the statements
 * are read and dispatched to their parsers one by one, and the finished context is built into
 * bytes and written. The parsers share nothing but that context, whose scan part holds the current
 * token and line counter and whose results the file builder reads. Any RcFailure thrown on the way
 * ends the run and becomes a CompileOutcome. The context must be prepared before the script is
 * opened, since the path and target come from it.
 */
#include "driver.h"

#include <unistd.h>

#include <ctime>

#include "support/dos_time.h"
#include "support/hostpath.h"
#include "accel.h"
#include "assoc.h"
#include "constants.h"
#include "dialogs.h"
#include "images.h"
#include "menus.h"
#include "resfile.h"
#include "scanner.h"
#include "stringtables.h"

namespace tv::rc {

namespace {

// The size test keeps a lone "/" intact: "/a//" gives "/a", "/" stays "/".
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void DispatchStatement(CompileContext &ctx);

// CONST blocks end at a keyword line, which is dispatched in its turn; a
// run of CONST lines is looped over, not recursed into.
void DispatchConst(CompileContext &ctx) {
  // The token is already kwConst on entry, so the block is parsed before the token is tested.
  do {
    ParseConstBlock(ctx);
  } while (ctx.scan.token == kwConst);
  if (ctx.scan.token != kwNone && ctx.scan.token != kwEnd) DispatchStatement(ctx);
}

void DispatchStatement(CompileContext &ctx) {
  switch (ctx.scan.token) {
    case kwIcon:
    case kwPointer: return ParseIcon(ctx);
    case kwMenu: return ParseMenu(ctx);
    case kwBitmap: return ParseBitmap(ctx);
    case kwConst: return DispatchConst(ctx);
    case kwDlgTemplate: return ParseDlgTemplate(ctx);
    case kwAccelTable: return ParseAccelTable(ctx);
    case kwHelpTable: return ParseHelpTable(ctx);
    case kwHelpSubTable: return ParseHelpSubTable(ctx);
    case kwStringTable: return ParseStringTable(ctx);
    case kwAssocTable: return ParseAssocTable(ctx);
    case kwEnd: return;
    // Keywords that belong inside a block, such as MENUITEM, also land here when they stand at the
    // top level.
    default: Fail(Err::CommandNotFound, ctx.scan.word);
  }
}

void ParseScript(CompileContext &ctx) {
  DefinePredefinedConstants(ctx);
  // An include file opened by the script's last line still has statements to read after the script
  // itself is at its end.
  while (!ctx.scan.script.AtEnd() || ctx.scan.include.open) {
    ReadStatement(ctx);
    DispatchStatement(ctx);
  }
}

void Prepare(const CompileRequest &request, CompileContext &ctx) {
  ctx.target = request.target;
  ctx.scan.scriptPath = request.paths.scriptPath;
  ctx.scan.includeDir = request.paths.includeDir;
  ctx.scan.lineMirror = request.lineMirror;
}

void OpenScript(CompileContext &ctx) {
  if (!OpenLineSource(ctx.scan.script, ctx.scan.scriptPath)) Fail(Err::SourceOpen, ctx.scan.scriptPath);
}

void WriteOutput(const CompileRequest &request, const CompileContext &ctx) {
  // A given stamp, even 0, replaces the clock, so equal input can give equal bytes.
  uint32_t stamp = request.timeStamp ? *request.timeStamp : PackDosDateTime(std::time(nullptr)).Packed();
  std::vector<uint8_t> bytes = BuildResourceFile(ctx, stamp);
  if (!hostpath::WriteFileAtomic(request.outputPath, bytes.data(), bytes.size()))
    Fail(Err::DestOpen, request.outputPath);
}

CompileOutcome Failed(const RcFailure &f, const CompileContext &ctx) {
  CompileOutcome out;
  out.ok = false;
  out.code = f.code;
  out.message = f.message;
  out.line = ReportedLine(ctx.scan.lineCounter);
  out.lineCounter = ctx.scan.lineCounter;
  return out;
}

void Call(const std::function<void(const CompileContext &)> &hook, const CompileContext &ctx) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (hook) hook(ctx);
}

}  // namespace

uint16_t ReportedLine(uint16_t lineCounter) { return lineCounter > 1 ? uint16_t(lineCounter - 1) : 1; }

ScriptPaths ResolveScript(std::string_view argument) {
  hostpath::PathParts parts = hostpath::Split(hostpath::Normalize(argument));
  // An extension given by the caller is kept; "/src/app" becomes "/src/app.RC" with include
  // directory "/src".
  if (parts.ext.empty()) parts.ext = ".RC";
  std::string dir = parts.dir.empty() ? hostpath::CurrentDir() : WithoutTrailingSlash(parts.dir);
  ScriptPaths p;
  p.includeDir = dir;
  p.name = parts.name;
  p.scriptPath = hostpath::Join(dir, parts.name + parts.ext);
  return p;
}

std::string OutputPathFor(std::string_view outputDir, const std::string &name, Target target) {
  std::string dir = WithoutTrailingSlash(hostpath::Normalize(outputDir));
  // The root is cleared because a slash is added below; otherwise "/" would yield "//name.KRF".
  if (dir == "/") dir.clear();
  return dir + "/" + name + (target == Target::Win95 ? ".KRW" : ".KRF");
}

CompileOutcome ParseOnly(const CompileRequest &request, CompileContext &ctx) {
  Prepare(request, ctx);
  try {
    OpenScript(ctx);
    ParseScript(ctx);
  } catch (const RcFailure &f) {
    return Failed(f, ctx);
  }
  // On success the outcome keeps its defaults; the results and the line counter are read from the
  // caller's context, which after a failure holds whatever was parsed so far.
  return {};
}

// compile = open-script parse-script build-file write-file
CompileOutcome Compile(const CompileRequest &request, const CompileHooks &hooks) {
  CompileContext ctx;
  Prepare(request, ctx);
  try {
    OpenScript(ctx);
    Call(hooks.opened, ctx);
    ParseScript(ctx);
    Call(hooks.generating, ctx);
    WriteOutput(request, ctx);
    Call(hooks.written, ctx);
  } catch (const RcFailure &f) {
    // A failed compilation must not leave an older file that a later
    // link would bind as if it were this script's.
    ::unlink(request.outputPath.c_str());
    return Failed(f, ctx);
  }
  CompileOutcome out;
  out.lineCounter = ctx.scan.lineCounter;
  return out;
}

}  // namespace tv::rc
