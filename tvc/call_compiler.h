// The one call into the compiler library, guarded against escaping
// exceptions.
#pragma once

#include "tvdll20.h"

namespace tvc {

using InvokeFunction = void (*)(const InvokeParamRecord *, InvokeResultRecord *);

// Clears `result` and calls `invoke`.  An exception that leaves the call
// sets Status 1 and reports "Internal Compiler Error occured." through
// `printer` as an information line.
void CallCompiler(InvokeFunction invoke, const InvokeParamRecord &params, InvokeResultRecord &result,
                  MessageCallback printer);

// 0 when the compilation succeeded, 1 when it failed.
int ExitCodeFor(const InvokeResultRecord &result);

// Exit code when no compilation could be started.
constexpr int kExitNotStarted = 2;

}  // namespace tvc
