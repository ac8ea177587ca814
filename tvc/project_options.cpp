/*
 * Turns a project record into the two texts the compiler is given. BuildOptionString runs the
 * helpers in a fixed order on one string, and each appends its own group of options, so that order
 * is the order in the result. The helpers mostly write a setting only where it differs from the
 * compiler's default, while the optimisation digit and the two memory sizes are written for every
 * project.
 */
#include "project_options.h"

namespace tvc {

namespace {

constexpr size_t kMaxOptionText = 255;

void AppendPlatform(std::string &o, const TProjectRec &r) {
  if (r.Platform == 0) o += "-OS2";
  else if (r.Platform == 1) o += "-W95";
}

void AppendCodeAndSyntax(std::string &o, const TProjectRec &r) {
  if (r.CodeGeneration & kCodeGenAsmSource) o += "-A";
  if (r.CodeGeneration & kCodeGenInlineStrings) o += "-Z";
  if (r.Syntax & kSyntaxStrictVar) o += "-V";
  if (r.Syntax & kSyntaxCompleteBoolEval) o += "-C";
  // The two flags are bits 0 and 1, so the masked value is itself the digit: both set give -O3,
  // neither gives -O0.
  o += "-O" + std::to_string(r.Optimize & (kOptimizeCommonSub | kOptimizePeephole));
}

// I/O checking is on by default, so only its absence is an option; the
// other checks are off by default.
void AppendRuntimeChecks(std::string &o, const TProjectRec &r) {
  if (!(r.RuntimeCheck & kCheckInOut)) o += "-I";
  if (r.RuntimeCheck & kCheckOverflow) o += "-Q";
  if (r.RuntimeCheck & kCheckStack) o += "-S";
  if (r.RuntimeCheck & kCheckRange) o += "-R";
}

// The compiler's defaults are W1 off and W2 to W7 on; only differences
// are emitted.
void AppendWarnings(std::string &o, const TProjectRec &r) {
  // kWarnAll wins when both summary bits are set, and either one hides the W1 to W7 bits.
  if (r.Warnings & kWarnAll) {
    o += "-$WA+";
    return;
  }
  if (r.Warnings & kWarnNone) {
    o += "-$WA-";
    return;
  }
  if (r.Warnings & 1u) o += "-$W1+";
  // Wn is bit n-1. With Warnings = 0x7C bits 0 and 1 are clear, so only "-$W2-" is added.
  for (int n = 2; n <= 7; ++n)
    if (!(r.Warnings & (1u << (n - 1)))) o += "-$W" + std::to_string(n) + "-";
}

void AppendLimits(std::string &o, const TProjectRec &r) {
  if (r.MaxWarnings != 200) o += "-WC" + std::to_string(r.MaxWarnings);
  if (r.MaxErrors != 10) o += "-EC" + std::to_string(r.MaxErrors);
}

void AppendLinker(std::string &o, const TProjectRec &r) {
  if (r.DataSegment == 1) o += "-%M";
  // The numbers do not run in step: target 1 is -T3 and target 2 is -T2.
  switch (r.LinkerTarget) {
    case 0: o += "-T1"; break;
    case 2: o += "-T2"; break;
    case 1: o += "-T3"; break;
    default: break;
  }
  if (r.DebugInfo & kDebugLineNumbers) o += "-D";
  if (r.DebugInfo & kDebugLocalSymbols) o += "-L";
}

// Sizes below the minimum are raised to it.
void AppendMemorySizes(std::string &o, const TProjectRec &r) {
  o += "-%S" + std::to_string(r.Stack > 256 ? r.Stack : 256u);
  o += "-%H" + std::to_string(r.Heap > 8192 ? r.Heap : 8192u);
}

}  // namespace

std::string BuildOptionString(const TProjectRec &rec) {
  std::string o;
  AppendPlatform(o, rec);
  AppendCodeAndSyntax(o, rec);
  AppendRuntimeChecks(o, rec);
  AppendWarnings(o, rec);
  AppendLimits(o, rec);
  AppendLinker(o, rec);
  AppendMemorySizes(o, rec);
  // A cut takes text from the end, so the memory sizes would go first.
  if (o.size() > kMaxOptionText) o.resize(kMaxOptionText);
  return o;
}

std::string BuildDefineString(const TProjectRec &rec) {
  if (rec.CondDefine.empty()) return {};
  return "$DEFINE " + rec.CondDefine;
}

}  // namespace tvc
