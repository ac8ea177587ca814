/*
 * Runs the compiler entry point behind a catch-all and maps Status to an exit code; other result
 * fields keep whatever the call wrote before an exception.
 */
#include "call_compiler.h"

#include <cstring>

namespace tvc {

void CallCompiler(InvokeFunction invoke, const InvokeParamRecord &params, InvokeResultRecord &result,
                  MessageCallback printer) {
  std::memset(&result, 0, sizeof result);
  try {
    invoke(&params, &result);
  } catch (...) {
    result.Status = 1;
    if (printer) printer("Internal Compiler Error occured.", "", TV_MSG_INFO, 0, 0);
  }
}

int ExitCodeFor(const InvokeResultRecord &result) { return result.Status == 0 ? 0 : 1; }

}  // namespace tvc
