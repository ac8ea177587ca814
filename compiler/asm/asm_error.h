// Errors of the inline assembler.  Every one is fatal: error 95 "Error in
// ASM statement" with a detail text, or one of the token reader's errors
// (1, 7, 12, 91) and error 24 for a missing ")"; each names the line and
// column of the token it was found at.
#pragma once

#include <string>
#include <string_view>

#include "support/errors.h"

namespace tv {

class Diagnostics;

struct AsmPosition {
  int line = 0;
  int column = 0;
};

class AsmErrors {
 public:
  AsmErrors(Diagnostics &diag, std::string file) : diag_(diag), file_(std::move(file)) {}

  [[noreturn]] void Fail(std::string_view detail, AsmPosition at) const { Raise(kErrAsmStatement, detail, at); }
  [[noreturn]] void Raise(int number, std::string_view context, AsmPosition at) const;

 private:
  Diagnostics &diag_;
  std::string file_;
};

}  // namespace tv
