// What the LX and PE images take alike from the link.
#pragma once

#include "link/link_errors.h"
#include "link/link_output.h"

namespace tv::link {

// Code and initialised data out of the one pool, the sizes and the entry.
template <class Image>
void CopyLinkedImage(const SymbolTables &t, const LinkStreams &s, const ExecutableInputs &in, AsmErrorSink &errors,
                     Image &image) {
  uint32_t codeSize = s.codeOffset;
  if (s.code.Position() != codeSize + t.initSize) LinkFail(errors, LinkError::kPhaseLost);
  image.code.assign(s.code.Data(), s.code.Data() + codeSize);
  image.data.assign(s.code.Data() + codeSize, s.code.Data() + codeSize + t.initSize);
  image.uninitSize = t.uninitSize;
  image.stackSize = in.stackSize;
  image.entryOffset = in.entryOffset;
}

// An export's offset in its object; a variable of the uninitialised data
// counts from the end of the initialised data.
inline uint32_t ExportOffset(const SymbolTables &t, const LinkExport &e, bool &uninitialised) {
  uninitialised = false;
  if (e.object == 1) return e.label && e.label->Offset >= 0 ? uint32_t(e.label->Offset) : 0;
  if (!e.symbol) return 0;
  uninitialised = t.FindUninitVar(e.symbol->Name) == e.symbol;
  return uint32_t(e.symbol->Offset);
}

}  // namespace tv::link
