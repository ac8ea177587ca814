// The string instructions (CMPS INS LODS MOVS OUTS SCAS STOS XLAT) with
// their operand size; a REP prefix is its own EmitS before them.
#include "codegen/emit/emitter.h"
#include "x86/listing_text.h"

namespace tv {

namespace {

int StrOpcode(MnemonicId mn) {
  switch (mn) {
    case mnCMPS: return 0xA6;
    case mnINS: return 0x6C;
    case mnLODS: return 0xAC;
    case mnMOVS: return 0xA4;
    case mnOUTS: return 0x6E;
    case mnSCAS: return 0xAE;
    case mnSTOS: return 0xAA;
    case mnXLAT: return 0xD7;
    default: return -1;
  }
}

}  // namespace

int Emitter::EmitStrCommand(MnemonicId mn, int size) {
  int op = StrOpcode(mn);
  if (op < 0 || (mn == mnXLAT && size != 1)) AsmError(kAsmBadOperands, "Illegal EmitStrCommand:" + std::string(MnemonicName(mn)));
  if (size != 1 && size != 2 && size != 4) AsmError(kAsmSizeMismatch, "Illegal EmitStrCommand:" + std::string(MnemonicName(mn)));
  // The instruction reads and writes through ESI and EDI and counts ECX
  // down under REP: nothing cached survives it.
  if (CacheActive()) cache_.Clear();
  InstrBuffer &buf = encoder_.Buffer();
  buf.Clear();
  if (size == 2) buf.Put(0x66);
  buf.Put(uint8_t(size == 1 ? op : op + 1));
  int n = Commit();
  if (Listing()) ListInstr(mn, listing::SizeWord(size));
  return n;
}

}  // namespace tv
