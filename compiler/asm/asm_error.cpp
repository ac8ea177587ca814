/*
 * Turns an error number, context text and token position into a thrown FatalErrorException, so
 * parsing never resumes after Raise.
 */
#include "asm/asm_error.h"

#include "support/diag.h"

namespace tv {

void AsmErrors::Raise(int number, std::string_view context, AsmPosition at) const {
  FatalErrorException fatal;
  fatal.number = number;
  fatal.message = diag_.FormatErrorText(number, context);
  fatal.file = file_;
  fatal.line = at.line;
  fatal.column = at.column;
  throw fatal;
}

}  // namespace tv
