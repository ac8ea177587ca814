// The two ways the debug layer fails.
//  - DebugError: the compiler side cannot record or write what it was given
//    (a label without a procedure, a name or count that does not fit its
//    field).  It carries the error number and text; callers turn it into the
//    compiler's fatal error path.  Nothing is ever cut to fit.
//  - DebugFormatError: a unit-file debug part or a debug block read back is
//    malformed; the text names the subsection and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace tv::debug {

// Every failure of the debug writers is the internal fatal error 256 with a
// literal text, like the other failed checks of the code generator.
constexpr int kDebugErrorNumber = 256;

struct DebugError : std::runtime_error {
  DebugError(std::string text, int number = kDebugErrorNumber)
      : std::runtime_error(std::move(text)), number(number) {}
  int number;
};

struct DebugFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace tv::debug
