// Texts of listing lines: every instruction line starts with 11 spaces and
// the mnemonic; numbers are decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "x86/operand.h"

namespace tv::listing {

constexpr const char *kIndent = "           ";  // 11 spaces

// An instruction line: the indent, the mnemonic and `rest` (the operands
// with their leading space).
std::string Instr(int32_t mn, std::string_view rest = {});
// "" for 0, "+n" when positive, "-n" when negative.
std::string Disp(int64_t d);
// The address of a memory operand with its data label in front:
// "X[EBP-8]", "[ECX4+EBX+8]", "X+4".
std::string Address(const MemOperand &mem, bool withSymbol = true);
// " BYTE PTR", " WORD PTR", " DWORD PTR", " QWORD PTR", " TBYTE PTR"; "" otherwise.
const char *SizeWord(int size);

}  // namespace tv::listing
