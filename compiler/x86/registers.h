// Register numbers shared by the whole code generator, the encoder and the
// inline assembler, and their constant tables and views.
//
//   0-7   EAX ECX EDX EBX ESP EBP ESI EDI
//   8-15  AX CX DX BX SP BP SI DI
//   16-23 AL CL DL BL AH CH DH BH
//   24    rNone: no register ("Nix"); every number below it is a register
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tv {

enum RegNo : int32_t {
  rEAX, rECX, rEDX, rEBX, rESP, rEBP, rESI, rEDI,
  rAX, rCX, rDX, rBX, rSP, rBP, rSI, rDI,
  rAL, rCL, rDL, rBL, rAH, rCH, rDH, rBH,
  rNone,
};
constexpr int kRegisterCount = 25;

const char *RegName(int r);  // "Nix" for rNone and anything out of range
int RegSize(int r);          // 4, 2, 1; 0 for rNone
int RegCode(int r);          // x86 register code: the number modulo 8
inline bool IsReg32(int r) { return r >= rEAX && r <= rEDI; }
// The bit of a register in a used mask.
constexpr uint32_t RegBit(int r) { return 1u << r; }
// A register number, not rNone and not out of range.
inline bool IsRealReg(int r) { return r >= 0 && r < rNone; }

// The four views of a register (identity for rNone and out-of-range numbers).
int NarrowerReg(int r);  // EAX->AX, AX->AL; SP BP SI DI and bytes stay
int WiderView(int r);    // AX->EAX, AL/AH->AX; 32-bit stay
int OtherView(int r);    // AX->AH, SP->ESP, AL/AH->EAX; 32-bit stay
int WiderReg(int r);     // chain: AL->AH->AX->EAX; 16-bit -> 32-bit
// The 32-bit register a register is part of (rNone for none).
int FullReg(int r);
// Bits of the used mask that a register takes: EAX/AX take EAX AX AL AH,
// AL takes EAX AX AL, ESI/SI take ESI SI; ESP, EBP, SP, BP take nothing.
uint32_t AliasMask(int r);

}  // namespace tv
