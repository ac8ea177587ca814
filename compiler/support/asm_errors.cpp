// The texts of the assembler errors, from their table.
#include "support/asm_errors.h"

namespace tv {

const char *AsmErrorText(int code) {
  switch (code) {
#define TV_ASM_ERROR_TEXT(number, name, text) \
  case number:                               \
    return text;
    TV_ASM_ERRORS(TV_ASM_ERROR_TEXT)
#undef TV_ASM_ERROR_TEXT
    default:
      return "Internal error";
  }
}

}  // namespace tv
