// The break flag shared by BreakCompiler and every loop that polls it.
#include "support/context.h"

namespace tv {

std::atomic<uint8_t> g_breakFlag{0};

void PollBreak(Diagnostics &diag) {
  if (g_breakFlag.load(std::memory_order_relaxed)) diag.FatalError(kErrUserBreak);
}

}  // namespace tv
