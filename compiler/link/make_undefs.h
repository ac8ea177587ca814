// Resolution of the references recorded while a file's code was
// generated (jumps to numbered labels further down, addresses of labels
// and data symbols, calls of procedures defined later): runs once when the
// file's code is complete.  Each reference is patched into the code pool,
// becomes a load-time fixup, or (in a unit) a procedure reference for the
// linker.  Errors name the line the reference was made on.
#pragma once

#include <cstdint>

#include "link/code_symbols.h"
#include "support/asm_errors.h"
#include "support/memory.h"

namespace tv {

struct CodeImage {
  MemoryPool &code;   // the code pool (code, then initialised data)
  AddressMode mode;
  bool unitMode;
  uint32_t dataBase;  // address of the data object of a fixed program
};

void Make_Undefs(SymbolTables &tables, const CodeImage &image, AsmErrorSink &errors);

}  // namespace tv
