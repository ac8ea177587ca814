// Register names, sizes, codes and views.
#include "x86/registers.h"

namespace tv {

namespace {

constexpr const char *kRegNames[kRegisterCount] = {
    "EAX", "ECX", "EDX", "EBX", "ESP", "EBP", "ESI", "EDI", "AX", "CX", "DX", "BX", "SP",
    "BP",  "SI",  "DI",  "AL",  "CL",  "DL",  "BL",  "AH",  "CH",  "DH",  "BH", "Nix"};

// This view table and the three below have no entry for rNone, so the accessors must test
// IsRealReg before they index.
constexpr int8_t kNarrower[rNone] = {rAX, rCX, rDX, rBX, rSP, rBP, rSI, rDI, rAL, rCL, rDL, rBL,
                                  rSP, rBP, rSI, rDI, rAL, rCL, rDL, rBL, rAH, rCH, rDH, rBH};
constexpr int8_t kWider[rNone] = {rEAX, rECX, rEDX, rEBX, rESP, rEBP, rESI, rEDI, rEAX, rECX, rEDX, rEBX,
                               rESP, rEBP, rESI, rEDI, rAX,  rCX,  rDX,  rBX,  rAX,  rCX,  rDX,  rBX};
// SP and BP lead to their 32-bit registers here, but SI and DI stay as they are.
constexpr int8_t kOther[rNone] = {rEAX, rECX, rEDX, rEBX, rESP, rEBP, rESI, rEDI, rAH,  rCH,  rDH,  rBH,
                               rESP, rEBP, rSI,  rDI,  rEAX, rECX, rEDX, rEBX, rEAX, rECX, rEDX, rEBX};
constexpr int8_t kChain[rNone] = {rEAX, rECX, rEDX, rEBX, rESP, rEBP, rESI, rEDI, rEAX, rECX, rEDX, rEBX,
                               rESP, rEBP, rESI, rEDI, rAH,  rCH,  rDH,  rBH,  rAX,  rCX,  rDX,  rBX};

}  // namespace

const char *RegName(int r) { return (r >= 0 && r < kRegisterCount) ? kRegNames[r] : "Nix"; }
int RegSize(int r) {
  if (r >= rEAX && r <= rEDI) return 4;
  if (r >= rAX && r <= rDI) return 2;
  if (r >= rAL && r <= rBH) return 1;
  return 0;
}
// AH is number 20 and gets code 4, the same as ESP and SP. Only the operand size of the
// instruction tells them apart.
int RegCode(int r) { return IsRealReg(r) ? r % 8 : 0; }
int NarrowerReg(int r) { return IsRealReg(r) ? kNarrower[r] : r; }
int WiderView(int r) { return IsRealReg(r) ? kWider[r] : r; }
int OtherView(int r) { return IsRealReg(r) ? kOther[r] : r; }
int WiderReg(int r) { return IsRealReg(r) ? kChain[r] : r; }
int FullReg(int r) {
  if (r >= rEAX && r <= rEDI) return r;
  if (r >= rAX && r <= rDI) return r - 8;
  // The low and high bytes are two runs of four, so BH (23) gives 7 % 4 = 3, which is EBX.
  if (r >= rAL && r <= rBH) return (r - 16) % 4;
  return rNone;
}

uint32_t AliasMask(int r) {
  if (!IsRealReg(r)) return 0;
  int full = FullReg(r);
  if (full == rESP || full == rEBP) return 0;
  // Must precede the general cases: ESI and EDI have no byte parts, and 6 + 16 = 22 would mark DH
  // as used.
  if (full == rESI || full == rEDI) return RegBit(full) | RegBit(full + 8);
  // CL (17) has full register 1 and takes bits 1, 9 and 17. CH is left out, so both halves can be
  // told apart.
  if (r >= rAL && r <= rBL) return RegBit(full) | RegBit(full + 8) | RegBit(full + 16);
  if (r >= rAH) return RegBit(full) | RegBit(full + 8) | RegBit(full + 20);
  return RegBit(full) | RegBit(full + 8) | RegBit(full + 16) | RegBit(full + 20);
}

}  // namespace tv
