// Texts of listing lines.
#include "x86/listing_text.h"

#include "x86/mnemonics.h"

namespace tv::listing {

std::string Instr(int32_t mn, std::string_view rest) {
  std::string line = kIndent;
  line += MnemonicName(mn);
  line += rest;
  return line;
}

std::string Disp(int64_t d) {
  if (d == 0) return {};
  return d > 0 ? "+" + std::to_string(d) : std::to_string(d);
}

std::string Address(const MemOperand &mem, bool withSymbol) {
  std::string text = withSymbol && mem.Symbol ? mem.Symbol : "";
  if (mem.Scale) {
    text += "[";
    text += RegName(mem.Reg);
    if (mem.Scale != 1) text += char('0' + mem.Scale);
    // A missing base is written as nothing; an explicit EBP base is shown,
    // so that the line says what the bytes do.
    if (mem.BaseReg != rNone) {
      text += "+";
      text += RegName(mem.BaseReg);
    }
    return text + Disp(mem.Disp) + "]";
  }
  if (mem.Reg == rNone) return text + Disp(mem.Disp);
  return text + "[" + RegName(mem.Reg) + Disp(mem.Disp) + "]";
}

const char *SizeWord(int size) {
  switch (size) {
    case 1: return " BYTE PTR";
    case 2: return " WORD PTR";
    case 4: return " DWORD PTR";
    case 8: return " QWORD PTR";
    case 10: return " TBYTE PTR";
    default: return "";
  }
}

}  // namespace tv::listing
