// The LX writer's failure path; its bytes go through tv::ByteWriter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lx/lx_image.h"
#include "support/bytes.h"

namespace tv::lx {

// Thrown by the writer's helpers and caught by BuildLxFile, which turns it
// into its error result.
struct LxWriteFailure {
  LxWriteError error;
};

// A name or export that does not fit (a numbered error of the front end).
[[noreturn]] inline void FailLx(int number, std::string context) {
  throw LxWriteFailure{LxWriteError{number, std::move(context), 0}};
}

// Input the linker should never hand over: an internal error.
[[noreturn]] inline void FailInternal(std::string text, int asmCode = kLxAsmInternal) {
  throw LxWriteFailure{LxWriteError{kLxErrInternal, std::move(text), asmCode}};
}

}  // namespace tv::lx
