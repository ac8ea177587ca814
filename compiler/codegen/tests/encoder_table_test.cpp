// Every operand form of the integer and x87 encoder: expected bytes and
// listing line per case, and each case disassembled by objdump and
// compared with its listing line.
#include <functional>

#include "disasm_check.h"
#include "fixture.h"

namespace tv::test {
namespace {

using Emit = std::function<void(Emitter &)>;

// Pins the encoder's output one instruction at a time. A row says how to emit an instruction and
// which bytes and listing text must come out; EncodeCase runs it on a fixture of its own. One test
// compares the outcome with the row, the other joins the encoded rows into a single buffer and
// compares objdump's reading with the listing, so a new row is covered by both unless it opts out.
// The separate tests at the end cover results that a row cannot express, such as an instruction
// that emits nothing.
struct Case {
  const char *name;
  // Used by the jump rows to place a label and some distance in front of the jump. What it emits
  // lies before the start offset that EncodeCase records, so its bytes and lines are not part of
  // the row's expectation.
  Emit setup;        // runs before the measured instruction (may be null)
  // Must leave exactly one listing line apart from label lines, because both tests read the first
  // collected line as the instruction's text. It may also define labels and resolve references, as
  // the forward jumps do.
  Emit emit;
  // Pins the choice between equivalent encodings, which objdump's text cannot do. MOV EAX,EDX has
  // to be 89 D0 although 8B C2 does the same, and ADD EAX,-1 has to be 05 FF FF FF FF although 83
  // C0 FF would be shorter. A change in opcode selection therefore shows up here even when the
  // meaning stays the same.
  const char *hex;   // expected bytes of the instruction
  // With null the text itself is not compared with a fixed string, but the line must still exist,
  // must still have its indent, and is still matched against objdump unless the row has its own
  // reading.
  const char *line;  // expected listing line without its 11 spaces; null = not checked
  // objdump's reading when it differs on purpose (the x87 division rows);
  // "-" = not disassembled (lone prefixes).
  const char *objdump = nullptr;
};

// Builds a memory operand for the x87 emitters. Size and kind together select the opcode: FLD with
// 4, 8 and 10 bytes gives D9, DD and DB, and the integer loads pass okMemory with 2 or 4. The
// environment and state rows use the sizes of the whole memory block, 28 and 108 bytes.
OperandRecord FpuMem(int reg, int32_t disp, int size, int kind = okFloatMemory) {
  OperandRecord op;
  op.ValueKind = kind;
  op.ValueSize = size;
  // rNone is accepted as the register for an absolute address; the row that loads from a symbol
  // relies on this and fills in the symbol name afterwards.
  op.Location.Reg = reg;
  op.Location.Disp = disp;
  return op;
}

// Builds an x87 stack operand. The index ends up in the low bits of the second opcode byte: FXCH
// with index 2 gives D9 CA, which is C8 plus 2.
OperandRecord StackReg(int i) {
  OperandRecord op;
  op.ValueKind = okFpuTop;
  // The stack index travels in the displacement field, so for this operand kind the field is a
  // register number and not an address offset.
  op.Location.Disp = i;
  return op;
}

Emit Filler(uint32_t bytes) {
  return [bytes](Emitter &as) {
    for (uint32_t i = 0; i < bytes; ++i) as.EmitS(mnCLC);
  };
}

// Puts label n at the current position and then one-byte instructions after it, so the count is
// the distance in bytes from the label to the jump. At 119 a JMP takes two bytes and its
// displacement is -(119 + 2) = -121, or 87; at 120 the near form takes five bytes and gives -(120
// + 5) = -125, or 83 FF FF FF. These two rows mark the border between the short and the near form.
Emit LabelAfter(uint32_t bytes, int n) {
  // Captured by value because the returned function is stored in the static table and runs long
  // after these parameters are gone.
  return [bytes, n](Emitter &as) {
    as.DefineLocalLabel(n);
    // CLC fits as filler because it is one byte long and has no operand; a longer instruction
    // would break the equation between the count and the distance.
    for (uint32_t i = 0; i < bytes; ++i) as.EmitS(mnCLC);
  };
}

// The table is built on the first call and then lives until the program ends. Both tests receive
// the same object, and AgreesWithObjdump relies on that when it keeps pointers to the rows across
// its two loops.
const std::vector<Case> &Cases() {
  // The memory rows fix these rules. Displacements from -126 to 126 take one byte, while 127, -127
  // and -128 take four. A symbol forces the four-byte field, since an address is added to it
  // later, and so does a scaled index: [ECX4+EBX] ends in four zero bytes. [EBP] needs a zero byte
  // because the form without a displacement means an absolute address there, and an ESP base needs
  // a SIB byte. Among the immediate rows, ADD ECX,127 uses the short form 83, and ADD ECX,128 the
  // long form 81.
  static const std::vector<Case> cases = {
      // register <- memory: the addressing rules
      {"mov r,[ebp-8]", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, -8)); }, "8B 45 F8", "MOV EAX,[EBP-8]"},
      {"disp -127 takes four bytes", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, -127)); }, "8B 85 81 FF FF FF", "MOV EAX,[EBP-127]"},
      {"disp 127 takes four bytes", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, 127)); }, "8B 85 7F 00 00 00", "MOV EAX,[EBP+127]"},
      {"disp -128", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, -128)); }, "8B 85 80 FF FF FF", nullptr},
      {"disp 126 one byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, 126)); }, "8B 45 7E", "MOV EAX,[EBP+126]"},
      {"disp -126 one byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, -126)); }, "8B 45 82", nullptr},
      {"[ebp] gets a zero byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBP, 0)); }, "8B 45 00", "MOV EAX,[EBP]"},
      {"[ebx]", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBX, 0)); }, "8B 03", "MOV EAX,[EBX]"},
      {"[esp+4] has a SIB byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rESP, 4)); }, "8B 44 24 04", "MOV EAX,[ESP+4]"},
      {"[esp]", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rECX, Mem(rESP, 0)); }, "8B 0C 24", nullptr},
      {"[esp+1000]", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rECX, Mem(rESP, 1000)); }, "8B 8C 24 E8 03 00 00", nullptr},
      {"symbol with base: four-byte field", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rEBX, 8, 4, "X")); }, "8B 83 08 00 00 00", "MOV EAX,X[EBX+8]"},
      {"absolute symbol", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Mem(rNone, 8, 4, "X")); }, "8B 05 08 00 00 00", "MOV EAX,X+8"},
      {"mov al,[ebx]", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rAL, Mem(rEBX, 0, 1)); }, "8A 03", "MOV AL,[EBX]"},
      {"mov cx,[ebp-2]", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rCX, Mem(rEBP, -2, 2)); }, "66 8B 4D FE", "MOV CX,[EBP-2]"},
      {"add r,m", nullptr, [](Emitter &a) { a.EmitRM(mnADD, rEAX, Mem(rEBP, 8)); }, "03 45 08", "ADD EAX,[EBP+8]"},
      {"adc r,m", nullptr, [](Emitter &a) { a.EmitRM(mnADC, rEDX, Mem(rEBP, 8)); }, "13 55 08", nullptr},
      {"and r8,m", nullptr, [](Emitter &a) { a.EmitRM(mnAND, rBL, Mem(rESI, 1, 1)); }, "22 5E 01", nullptr},
      {"cmp r,m", nullptr, [](Emitter &a) { a.EmitRM(mnCMP, rEAX, Mem(rEBP, -4)); }, "3B 45 FC", nullptr},
      {"or r16,m", nullptr, [](Emitter &a) { a.EmitRM(mnOR, rDX, Mem(rEDI, 0, 2)); }, "66 0B 17", nullptr},
      {"sbb r,m", nullptr, [](Emitter &a) { a.EmitRM(mnSBB, rECX, Mem(rEAX, 0)); }, "1B 08", nullptr},
      {"sub r,m", nullptr, [](Emitter &a) { a.EmitRM(mnSUB, rESI, Mem(rEBP, 12)); }, "2B 75 0C", nullptr},
      {"xor r,m", nullptr, [](Emitter &a) { a.EmitRM(mnXOR, rEDI, Mem(rEBP, 12)); }, "33 7D 0C", nullptr},
      {"test r8,m", nullptr, [](Emitter &a) { a.EmitRM(mnTEST, rAL, Mem(rEBX, 0, 1)); }, "84 03", nullptr},
      {"xchg r,m", nullptr, [](Emitter &a) { a.EmitRM(mnXCHG, rEAX, Mem(rEBP, -8)); }, "87 45 F8", nullptr},
      {"lea", nullptr, [](Emitter &a) { a.EmitRM(mnLEA, rEAX, Mem(rEBP, -8)); }, "8D 45 F8", "LEA EAX,[EBP-8]"},
      {"lea r16", nullptr, [](Emitter &a) { a.EmitRM(mnLEA, rAX, Mem(rEBX, 2)); }, "66 8D 43 02", nullptr},
      {"bound", nullptr, [](Emitter &a) { a.EmitRM(mnBOUND, rEAX, Mem(rEBX, 0, 8)); }, "62 03", nullptr},
      {"bsf r,m", nullptr, [](Emitter &a) { a.EmitRM(mnBSF, rEAX, Mem(rEBX, 0)); }, "0F BC 03", nullptr},
      {"bsr r16,m", nullptr, [](Emitter &a) { a.EmitRM(mnBSR, rCX, Mem(rEBX, 0, 2)); }, "66 0F BD 0B", nullptr},
      {"movsx byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOVSX, rEAX, Mem(rEBX, 4, 1)); }, "0F BE 43 04", "MOVSX EAX,BYTE PTR [EBX+4]"},
      {"movzx byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOVZX, rEAX, Mem(rEBX, 4, 1)); }, "0F B6 43 04", "MOVZX EAX,BYTE PTR [EBX+4]"},
      {"movzx word", nullptr, [](Emitter &a) { a.EmitRM(mnMOVZX, rEAX, Mem(rEBX, 4, 2)); }, "0F B7 43 04", "MOVZX EAX,WORD PTR [EBX+4]"},
      {"movsx word", nullptr, [](Emitter &a) { a.EmitRM(mnMOVSX, rECX, Mem(rEBP, -2, 2)); }, "0F BF 4D FE", nullptr},
      {"movzx r16 byte", nullptr, [](Emitter &a) { a.EmitRM(mnMOVZX, rAX, Mem(rEBX, 0, 1)); }, "66 0F B6 03", nullptr},

      // scaled forms
      {"rm sib with base", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Scaled(rECX, 4, rEBX, 0)); }, "8B 84 8B 00 00 00 00", "MOV EAX,[ECX4+EBX]"},
      {"rm sib without base", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Scaled(rECX, 4, rNone, 0)); }, "8B 04 8D 00 00 00 00", "MOV EAX,[ECX4]"},
      {"rm sib scale 1", nullptr, [](Emitter &a) { a.EmitRMSIB(mnMOV, rEAX, Scaled(rECX, 1, rEDX, 8)); }, "8B 84 0A 08 00 00 00", "MOV EAX,[ECX+EDX+8]"},
      {"rm sib scale 8 no base", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEDX, Scaled(rEAX, 8, rNone, -4)); }, "8B 14 C5 FC FF FF FF", "MOV EDX,[EAX8-4]"},
      {"rm sib scale 2 explicit ebp", nullptr, [](Emitter &a) { a.EmitRM(mnMOV, rEAX, Scaled(rECX, 2, rEBP, 0)); }, "8B 84 4D 00 00 00 00", "MOV EAX,[ECX2+EBP]"},
      {"movzx sib", nullptr, [](Emitter &a) { a.EmitRM(mnMOVZX, rEAX, Scaled(rECX, 4, rEBX, 0, 1)); }, "0F B6 84 8B 00 00 00 00", "MOVZX BYTE PTR EAX,[ECX4+EBX]"},
      {"lea sib", nullptr, [](Emitter &a) { a.EmitRM(mnLEA, rESI, Scaled(rEDI, 2, rESI, 6)); }, "8D B4 7E 06 00 00 00", nullptr},
      {"mr sib", nullptr, [](Emitter &a) { a.EmitMR(mnMOV, Scaled(rEAX, 4, rEDX, 0), rECX); }, "89 8C 82 00 00 00 00", "MOV [EAX4+EDX],ECX"},
      {"mr sib byte", nullptr, [](Emitter &a) { a.EmitMRSIB(mnMOV, Scaled(rEAX, 1, rEDX, 4, 1), rCL); }, "88 8C 02 04 00 00 00", nullptr},
      {"m sib push", nullptr, [](Emitter &a) { a.EmitM(mnPUSH, Scaled(rEAX, 4, rEDX, 0)); }, "FF B4 82 00 00 00 00", "PUSH [EAX4+EDX]"},
      {"m sib inc word", nullptr, [](Emitter &a) { a.EmitMSIB(mnINC, Scaled(rEBX, 2, rNone, 16, 2)); }, "66 FF 04 5D 10 00 00 00", nullptr},
      {"mi sib", nullptr, [](Emitter &a) { a.EmitMI(mnMOV, Scaled(rECX, 4, rEBX, 0), 7); }, "C7 84 8B 00 00 00 00 07 00 00 00", "MOV DWORD PTR [ECX4+EBX],7"},
      {"mi sib byte", nullptr, [](Emitter &a) { a.EmitMISIB(mnCMP, Scaled(rECX, 1, rNone, 0, 1), 9); }, "80 3C 0D 00 00 00 00 09", nullptr},

      // memory <- register
      {"mov m,r", nullptr, [](Emitter &a) { a.EmitMR(mnMOV, Mem(rEBP, -8), rEAX); }, "89 45 F8", "MOV [EBP-8],EAX"},
      {"mov m,r8", nullptr, [](Emitter &a) { a.EmitMR(mnMOV, Mem(rEBX, 0, 1), rAL); }, "88 03", "MOV [EBX],AL"},
      {"mov m,r16", nullptr, [](Emitter &a) { a.EmitMR(mnMOV, Mem(rESI, 4, 2), rCX); }, "66 89 4E 04", "MOV [ESI+4],CX"},
      {"add m,r", nullptr, [](Emitter &a) { a.EmitMR(mnADD, Mem(rEBP, -4), rEDX); }, "01 55 FC", nullptr},
      {"adc m,r", nullptr, [](Emitter &a) { a.EmitMR(mnADC, Mem(rEBP, -4), rEDX); }, "11 55 FC", nullptr},
      {"and m,r8", nullptr, [](Emitter &a) { a.EmitMR(mnAND, Mem(rEBX, 0, 1), rDH); }, "20 33", nullptr},
      {"cmp m,r", nullptr, [](Emitter &a) { a.EmitMR(mnCMP, Mem(rEBP, -4), rEAX); }, "39 45 FC", nullptr},
      {"or m,r", nullptr, [](Emitter &a) { a.EmitMR(mnOR, Mem(rEAX, 0), rEAX); }, "09 00", nullptr},
      {"sbb m,r16", nullptr, [](Emitter &a) { a.EmitMR(mnSBB, Mem(rEBX, 2, 2), rBX); }, "66 19 5B 02", nullptr},
      {"sub m,r", nullptr, [](Emitter &a) { a.EmitMR(mnSUB, Mem(rEBP, 300), rEDI); }, "29 BD 2C 01 00 00", nullptr},
      {"xor m,r", nullptr, [](Emitter &a) { a.EmitMR(mnXOR, Mem(rESP, 8), rESI); }, "31 74 24 08", nullptr},
      {"test m,r", nullptr, [](Emitter &a) { a.EmitMR(mnTEST, Mem(rEAX, 0), rECX); }, "85 08", nullptr},
      {"xchg m,r", nullptr, [](Emitter &a) { a.EmitMR(mnXCHG, Mem(rEBP, -8), rEAX); }, "87 45 F8", nullptr},
      {"bt m,r", nullptr, [](Emitter &a) { a.EmitMR(mnBT, Mem(rEBX, 0), rEAX); }, "0F A3 03", nullptr},
      {"btc m,r", nullptr, [](Emitter &a) { a.EmitMR(mnBTC, Mem(rEBX, 0), rEAX); }, "0F BB 03", nullptr},
      {"btr m,r", nullptr, [](Emitter &a) { a.EmitMR(mnBTR, Mem(rEBX, 0), rEAX); }, "0F B3 03", nullptr},
      {"bts m,r16", nullptr, [](Emitter &a) { a.EmitMR(mnBTS, Mem(rEBX, 0, 2), rCX); }, "66 0F AB 0B", nullptr},
      {"mov absolute,r", nullptr, [](Emitter &a) { a.EmitMR(mnMOV, Mem(rNone, 0, 4, "V"), rEAX); }, "89 05 00 00 00 00", "MOV V,EAX"},

      // one register
      {"inc r", nullptr, [](Emitter &a) { a.EmitR(mnINC, rEAX); }, "FF C0", "INC EAX"},
      {"dec r8", nullptr, [](Emitter &a) { a.EmitR(mnDEC, rCL); }, "FE C9", "DEC CL"},
      {"not r16", nullptr, [](Emitter &a) { a.EmitR(mnNOT, rAX); }, "66 F7 D0", nullptr},
      {"neg r", nullptr, [](Emitter &a) { a.EmitR(mnNEG, rEBX); }, "F7 DB", nullptr},
      {"mul r", nullptr, [](Emitter &a) { a.EmitR(mnMUL, rECX); }, "F7 E1", nullptr},
      {"imul r", nullptr, [](Emitter &a) { a.EmitR(mnIMUL, rEDX); }, "F7 EA", nullptr},
      {"div r", nullptr, [](Emitter &a) { a.EmitR(mnDIV, rESI); }, "F7 F6", nullptr},
      {"idiv r8", nullptr, [](Emitter &a) { a.EmitR(mnIDIV, rCL); }, "F6 F9", nullptr},
      {"push r", nullptr, [](Emitter &a) { a.EmitR(mnPUSH, rEAX); }, "50", "PUSH EAX"},
      {"push r16", nullptr, [](Emitter &a) { a.EmitR(mnPUSH, rDI); }, "66 57", nullptr},
      {"pop r", nullptr, [](Emitter &a) { a.EmitR(mnPOP, rEBX); }, "5B", "POP EBX"},
      {"pop r16", nullptr, [](Emitter &a) { a.EmitR(mnPOP, rCX); }, "66 59", nullptr},
      {"sete", nullptr, [](Emitter &a) { a.EmitR(mnSETE, rAL); }, "0F 94 C0", "SETE AL"},
      {"setb cl", nullptr, [](Emitter &a) { a.EmitR(mnSETB, rCL); }, "0F 92 C9", nullptr},
      {"setc bh", nullptr, [](Emitter &a) { a.EmitR(mnSETC, rBH); }, "0F 92 FF", nullptr},
      {"setnc", nullptr, [](Emitter &a) { a.EmitR(mnSETNC, rDL); }, "0F 93 D2", nullptr},
      {"setg", nullptr, [](Emitter &a) { a.EmitR(mnSETG, rAL); }, "0F 9F C0", nullptr},
      {"setnp", nullptr, [](Emitter &a) { a.EmitR(mnSETNP, rAL); }, "0F 9B C0", nullptr},

      // register, immediate
      {"add eax,4", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rEAX, 4); }, "83 C0 04", "ADD EAX,4"},
      {"add eax,200", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rEAX, 200); }, "05 C8 00 00 00", "ADD EAX,200"},
      {"add eax,-1", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rEAX, -1); }, "05 FF FF FF FF", "ADD EAX,-1"},
      {"add ecx,127", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rECX, 127); }, "83 C1 7F", nullptr},
      {"add ecx,128", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rECX, 128); }, "81 C1 80 00 00 00", nullptr},
      {"sub esp,8", nullptr, [](Emitter &a) { a.EmitRI(mnSUB, rESP, 8); }, "83 EC 08", "SUB ESP,8"},
      {"cmp eax,0", nullptr, [](Emitter &a) { a.EmitRI(mnCMP, rEAX, 0); }, "83 F8 00", nullptr},
      {"and edx,-16", nullptr, [](Emitter &a) { a.EmitRI(mnAND, rEDX, -16); }, "81 E2 F0 FF FF FF", nullptr},
      {"or eax,300", nullptr, [](Emitter &a) { a.EmitRI(mnOR, rEAX, 300); }, "0D 2C 01 00 00", nullptr},
      {"xor ebx,1", nullptr, [](Emitter &a) { a.EmitRI(mnXOR, rEBX, 1); }, "81 F3 01 00 00 00", "XOR EBX,1"},
      {"xor eax,5", nullptr, [](Emitter &a) { a.EmitRI(mnXOR, rEAX, 5); }, "81 F0 05 00 00 00", nullptr},
      {"adc eax,1", nullptr, [](Emitter &a) { a.EmitRI(mnADC, rEAX, 1); }, "81 D0 01 00 00 00", nullptr},
      {"sbb ecx,2", nullptr, [](Emitter &a) { a.EmitRI(mnSBB, rECX, 2); }, "81 D9 02 00 00 00", nullptr},
      {"test eax,1", nullptr, [](Emitter &a) { a.EmitRI(mnTEST, rEAX, 1); }, "F7 C0 01 00 00 00", nullptr},
      {"add al,1", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rAL, 1); }, "04 01", "ADD AL,1"},
      {"xor al,1", nullptr, [](Emitter &a) { a.EmitRI(mnXOR, rAL, 1); }, "34 01", nullptr},
      {"cmp al,-1", nullptr, [](Emitter &a) { a.EmitRI(mnCMP, rAL, -1); }, "3C FF", nullptr},
      {"adc al,1", nullptr, [](Emitter &a) { a.EmitRI(mnADC, rAL, 1); }, "80 D0 01", nullptr},
      {"add bl,1", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rBL, 1); }, "80 C3 01", nullptr},
      {"test al,1", nullptr, [](Emitter &a) { a.EmitRI(mnTEST, rAL, 1); }, "F6 C0 01", nullptr},
      {"add ax,1", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rAX, 1); }, "66 05 01 00", nullptr},
      {"add cx,1", nullptr, [](Emitter &a) { a.EmitRI(mnADD, rCX, 1); }, "66 81 C1 01 00", nullptr},
      {"test ax,1", nullptr, [](Emitter &a) { a.EmitRI(mnTEST, rAX, 1); }, "66 F7 C0 01 00", nullptr},
      {"mov al,5", nullptr, [](Emitter &a) { a.EmitRI(mnMOV, rAL, 5); }, "B0 05", "MOV AL,5"},
      {"mov ah,1", nullptr, [](Emitter &a) { a.EmitRI(mnMOV, rAH, 1); }, "B4 01", nullptr},
      {"mov ax,5", nullptr, [](Emitter &a) { a.EmitRI(mnMOV, rAX, 5); }, "66 B8 05 00", nullptr},
      {"mov edi,0 stays a mov", nullptr, [](Emitter &a) { a.EmitRI(mnMOV, rEDI, 0); }, "BF 00 00 00 00", "MOV EDI,0"},
      {"shl eax,1", nullptr, [](Emitter &a) { a.EmitRI(mnSHL, rEAX, 1); }, "D1 E0", "SHL EAX,1"},
      {"shl eax,3", nullptr, [](Emitter &a) { a.EmitRI(mnSHL, rEAX, 3); }, "C1 E0 03", "SHL EAX,3"},
      {"sal eax,3", nullptr, [](Emitter &a) { a.EmitRI(mnSAL, rEAX, 3); }, "C1 E0 03", "SAL EAX,3"},
      {"shr cx,1", nullptr, [](Emitter &a) { a.EmitRI(mnSHR, rCX, 1); }, "66 D1 E9", nullptr},
      {"sar dl,2", nullptr, [](Emitter &a) { a.EmitRI(mnSAR, rDL, 2); }, "C0 FA 02", nullptr},
      {"rol eax,4", nullptr, [](Emitter &a) { a.EmitRI(mnROL, rEAX, 4); }, "C1 C0 04", nullptr},
      {"ror bl,1", nullptr, [](Emitter &a) { a.EmitRI(mnROR, rBL, 1); }, "D0 CB", nullptr},
      {"rcl eax,2", nullptr, [](Emitter &a) { a.EmitRI(mnRCL, rEAX, 2); }, "C1 D0 02", nullptr},
      {"rcr ebx,1", nullptr, [](Emitter &a) { a.EmitRI(mnRCR, rEBX, 1); }, "D1 DB", nullptr},
      {"bt eax,3", nullptr, [](Emitter &a) { a.EmitRI(mnBT, rEAX, 3); }, "0F BA E0 03", nullptr},
      {"btc eax,3", nullptr, [](Emitter &a) { a.EmitRI(mnBTC, rEAX, 3); }, "0F BA F8 03", nullptr},
      {"btr eax,3", nullptr, [](Emitter &a) { a.EmitRI(mnBTR, rEAX, 3); }, "0F BA F0 03", nullptr},
      {"bts cx,2", nullptr, [](Emitter &a) { a.EmitRI(mnBTS, rCX, 2); }, "66 0F BA E9 02", nullptr},
      {"imul ecx,5", nullptr, [](Emitter &a) { a.EmitRI(mnIMUL, rECX, 5); }, "69 C9 05 00 00 00", "IMUL ECX,5"},
      {"imul dx,3", nullptr, [](Emitter &a) { a.EmitRI(mnIMUL, rDX, 3); }, "66 69 D2 03 00", nullptr},

      // immediate
      {"push imm8", nullptr, [](Emitter &a) { a.EmitI(mnPUSH, 5, 1); }, "6A 05", "PUSH 5"},
      {"push imm16", nullptr, [](Emitter &a) { a.EmitI(mnPUSH, 5, 2); }, "66 68 05 00", "PUSH 5"},
      {"push imm32", nullptr, [](Emitter &a) { a.EmitI(mnPUSH, 5, 4); }, "68 05 00 00 00", "PUSHL 5"},
      {"push -1 byte", nullptr, [](Emitter &a) { a.EmitI(mnPUSH, -1, 1); }, "6A FF", nullptr},
      {"retn32 8", nullptr, [](Emitter &a) { a.EmitI(mnRETN32, 8, 2); }, "C2 08 00", "RETN32 8"},

      // register <- register
      {"mov eax,edx", nullptr, [](Emitter &a) { a.EmitRR(mnMOV, rEAX, rEDX); }, "89 D0", "MOV EAX,EDX"},
      {"mov ax,dx", nullptr, [](Emitter &a) { a.EmitRR(mnMOV, rAX, rDX); }, "66 89 D0", "MOV AX,DX"},
      {"mov al,cl", nullptr, [](Emitter &a) { a.EmitRR(mnMOV, rAL, rCL); }, "88 C8", nullptr},
      {"add eax,ecx", nullptr, [](Emitter &a) { a.EmitRR(mnADD, rEAX, rECX); }, "01 C8", nullptr},
      {"adc", nullptr, [](Emitter &a) { a.EmitRR(mnADC, rEDX, rEBX); }, "11 DA", nullptr},
      {"and", nullptr, [](Emitter &a) { a.EmitRR(mnAND, rAL, rBL); }, "20 D8", nullptr},
      {"cmp", nullptr, [](Emitter &a) { a.EmitRR(mnCMP, rECX, rEDX); }, "39 D1", nullptr},
      {"or", nullptr, [](Emitter &a) { a.EmitRR(mnOR, rCX, rDX); }, "66 09 D1", nullptr},
      {"sbb", nullptr, [](Emitter &a) { a.EmitRR(mnSBB, rEAX, rEAX); }, "19 C0", nullptr},
      {"sub", nullptr, [](Emitter &a) { a.EmitRR(mnSUB, rEBX, rESI); }, "29 F3", nullptr},
      {"xor", nullptr, [](Emitter &a) { a.EmitRR(mnXOR, rEAX, rEAX); }, "31 C0", "XOR EAX,EAX"},
      {"test", nullptr, [](Emitter &a) { a.EmitRR(mnTEST, rAL, rAL); }, "84 C0", nullptr},
      {"xchg", nullptr, [](Emitter &a) { a.EmitRR(mnXCHG, rEAX, rEBX); }, "87 D8", nullptr},
      {"bsf", nullptr, [](Emitter &a) { a.EmitRR(mnBSF, rEAX, rECX); }, "0F BC C1", nullptr},
      {"bsr r16", nullptr, [](Emitter &a) { a.EmitRR(mnBSR, rDX, rCX); }, "66 0F BD D1", nullptr},
      {"bt r,r", nullptr, [](Emitter &a) { a.EmitRR(mnBT, rEAX, rECX); }, "0F A3 C8", nullptr},
      {"btc r,r", nullptr, [](Emitter &a) { a.EmitRR(mnBTC, rEAX, rECX); }, "0F BB C8", nullptr},
      {"btr r,r", nullptr, [](Emitter &a) { a.EmitRR(mnBTR, rEAX, rECX); }, "0F B3 C8", nullptr},
      {"bts r,r", nullptr, [](Emitter &a) { a.EmitRR(mnBTS, rEAX, rECX); }, "0F AB C8", nullptr},
      {"movsx eax,cl", nullptr, [](Emitter &a) { a.EmitRR(mnMOVSX, rEAX, rCL); }, "0F BE C1", "MOVSX EAX,CL"},
      {"movzx eax,cx", nullptr, [](Emitter &a) { a.EmitRR(mnMOVZX, rEAX, rCX); }, "0F B7 C1", nullptr},
      {"movsx eax,cx", nullptr, [](Emitter &a) { a.EmitRR(mnMOVSX, rEAX, rCX); }, "0F BF C1", nullptr},
      {"movzx ax,bl", nullptr, [](Emitter &a) { a.EmitRR(mnMOVZX, rAX, rBL); }, "66 0F B6 C3", nullptr},
      {"shl eax,cl", nullptr, [](Emitter &a) { a.EmitRR(mnSHL, rEAX, rCL); }, "D3 E0", "SHL EAX,CL"},
      {"sar bl,cl", nullptr, [](Emitter &a) { a.EmitRR(mnSAR, rBL, rCL); }, "D2 FB", nullptr},
      {"shr dx,cl", nullptr, [](Emitter &a) { a.EmitRR(mnSHR, rDX, rCL); }, "66 D3 EA", nullptr},
      {"rol,cl", nullptr, [](Emitter &a) { a.EmitRR(mnROL, rEAX, rCL); }, "D3 C0", nullptr},
      {"ror,cl", nullptr, [](Emitter &a) { a.EmitRR(mnROR, rEAX, rCL); }, "D3 C8", nullptr},
      {"rcl,cl", nullptr, [](Emitter &a) { a.EmitRR(mnRCL, rEAX, rCL); }, "D3 D0", nullptr},
      {"rcr,cl", nullptr, [](Emitter &a) { a.EmitRR(mnRCR, rEAX, rCL); }, "D3 D8", nullptr},
      {"sal,cl", nullptr, [](Emitter &a) { a.EmitRR(mnSAL, rEAX, rCL); }, "D3 E0", nullptr},

      // one memory operand
      {"inc dword", nullptr, [](Emitter &a) { a.EmitM(mnINC, Mem(rEBP, -4)); }, "FF 45 FC", "INC DWORD PTR [EBP-4]"},
      {"dec byte", nullptr, [](Emitter &a) { a.EmitM(mnDEC, Mem(rEBX, 0, 1)); }, "FE 0B", "DEC BYTE PTR [EBX]"},
      {"not word", nullptr, [](Emitter &a) { a.EmitM(mnNOT, Mem(rEBX, 0, 2)); }, "66 F7 13", "NOT WORD PTR [EBX]"},
      {"neg", nullptr, [](Emitter &a) { a.EmitM(mnNEG, Mem(rEBX, 0)); }, "F7 1B", nullptr},
      {"mul", nullptr, [](Emitter &a) { a.EmitM(mnMUL, Mem(rEBX, 0)); }, "F7 23", nullptr},
      {"imul", nullptr, [](Emitter &a) { a.EmitM(mnIMUL, Mem(rEBX, 0)); }, "F7 2B", nullptr},
      {"div", nullptr, [](Emitter &a) { a.EmitM(mnDIV, Mem(rEBX, 0, 1)); }, "F6 33", nullptr},
      {"idiv", nullptr, [](Emitter &a) { a.EmitM(mnIDIV, Mem(rEBX, 0, 2)); }, "66 F7 3B", nullptr},
      {"call [eax]", nullptr, [](Emitter &a) { a.EmitM(mnCALLN32, Mem(rEAX, 0)); }, "FF 10", "CALLN32 DWORD PTR [EAX]"},
      {"call [symbol]", nullptr, [](Emitter &a) { a.EmitM(mnCALLN32, Mem(rNone, 0, 4, "P")); }, "FF 15 00 00 00 00", "CALLN32 DWORD PTR [P]"},
      {"jmp [ebx+8]", nullptr, [](Emitter &a) { a.EmitM(mnJMP, Mem(rEBX, 8)); }, "FF 63 08", nullptr},
      {"push dword m", nullptr, [](Emitter &a) { a.EmitM(mnPUSH, Mem(rEBP, 8)); }, "FF 75 08", "PUSH DWORD PTR [EBP+8]"},
      {"push word m", nullptr, [](Emitter &a) { a.EmitM(mnPUSH, Mem(rEBX, 0, 2)); }, "66 FF 33", nullptr},
      {"pop dword m", nullptr, [](Emitter &a) { a.EmitM(mnPOP, Mem(rEBX, 0)); }, "8F 03", nullptr},
      {"setne m", nullptr, [](Emitter &a) { a.EmitM(mnSETNE, Mem(rEBX, 0, 1)); }, "0F 95 03", nullptr},

      // memory, immediate
      {"mov dword m,0", nullptr, [](Emitter &a) { a.EmitMI(mnMOV, Mem(rEBP, -4), 0); }, "C7 45 FC 00 00 00 00", "MOV DWORD PTR [EBP-4],0"},
      {"mov byte m,5", nullptr, [](Emitter &a) { a.EmitMI(mnMOV, Mem(rEBX, 0, 1), 5); }, "C6 03 05", "MOV BYTE PTR [EBX],5"},
      {"mov word m,5", nullptr, [](Emitter &a) { a.EmitMI(mnMOV, Mem(rEBX, 0, 2), 5); }, "66 C7 03 05 00", "MOV WORD PTR [EBX],5"},
      {"add m,1 no short form", nullptr, [](Emitter &a) { a.EmitMI(mnADD, Mem(rEBP, -4), 1); }, "81 45 FC 01 00 00 00", nullptr},
      {"adc m", nullptr, [](Emitter &a) { a.EmitMI(mnADC, Mem(rEBX, 0), 1); }, "81 13 01 00 00 00", nullptr},
      {"and m", nullptr, [](Emitter &a) { a.EmitMI(mnAND, Mem(rEBX, 0, 1), 1); }, "80 23 01", nullptr},
      {"cmp byte m,0", nullptr, [](Emitter &a) { a.EmitMI(mnCMP, Mem(rEBX, 0, 1), 0); }, "80 3B 00", nullptr},
      {"or m", nullptr, [](Emitter &a) { a.EmitMI(mnOR, Mem(rEBX, 0, 2), 1); }, "66 81 0B 01 00", nullptr},
      {"sbb m", nullptr, [](Emitter &a) { a.EmitMI(mnSBB, Mem(rEBX, 0), 1); }, "81 1B 01 00 00 00", nullptr},
      {"sub m", nullptr, [](Emitter &a) { a.EmitMI(mnSUB, Mem(rEBX, 0), 1); }, "81 2B 01 00 00 00", nullptr},
      {"xor m", nullptr, [](Emitter &a) { a.EmitMI(mnXOR, Mem(rEBX, 0), 1); }, "81 33 01 00 00 00", nullptr},
      {"test m", nullptr, [](Emitter &a) { a.EmitMI(mnTEST, Mem(rEBX, 0), 1); }, "F7 03 01 00 00 00", nullptr},
      {"shl m,1 keeps the count", nullptr, [](Emitter &a) { a.EmitMI(mnSHL, Mem(rEBX, 0), 1); }, "C1 23 01", nullptr},
      {"sar byte m", nullptr, [](Emitter &a) { a.EmitMI(mnSAR, Mem(rEBX, 0, 1), 3); }, "C0 3B 03", nullptr},
      {"rol word m", nullptr, [](Emitter &a) { a.EmitMI(mnROL, Mem(rEBX, 0, 2), 3); }, "66 C1 03 03", nullptr},
      {"ror m", nullptr, [](Emitter &a) { a.EmitMI(mnROR, Mem(rEBX, 0), 3); }, "C1 0B 03", nullptr},
      {"rcl m", nullptr, [](Emitter &a) { a.EmitMI(mnRCL, Mem(rEBX, 0), 3); }, "C1 13 03", nullptr},
      {"rcr m", nullptr, [](Emitter &a) { a.EmitMI(mnRCR, Mem(rEBX, 0), 3); }, "C1 1B 03", nullptr},
      {"sal m", nullptr, [](Emitter &a) { a.EmitMI(mnSAL, Mem(rEBX, 0), 3); }, "C1 23 03", nullptr},
      {"shr m", nullptr, [](Emitter &a) { a.EmitMI(mnSHR, Mem(rEBX, 0), 3); }, "C1 2B 03", nullptr},
      {"bt m,i", nullptr, [](Emitter &a) { a.EmitMI(mnBT, Mem(rEBX, 0), 3); }, "0F BA 23 03", nullptr},
      {"btr word m,i", nullptr, [](Emitter &a) { a.EmitMI(mnBTR, Mem(rEBX, 0, 2), 3); }, "66 0F BA 33 03", nullptr},
      {"bts m,i", nullptr, [](Emitter &a) { a.EmitMI(mnBTS, Mem(rEBX, 0), 3); }, "0F BA 2B 03", nullptr},
      {"btc m,i", nullptr, [](Emitter &a) { a.EmitMI(mnBTC, Mem(rEBX, 0), 3); }, "0F BA 3B 03", nullptr},
      {"mi absolute symbol", nullptr, [](Emitter &a) { a.EmitMI(mnMOV, Mem(rNone, 4, 4, "V"), 9); }, "C7 05 04 00 00 00 09 00 00 00", "MOV DWORD PTR V+4,9"},

      // no operand
      {"aaa", nullptr, [](Emitter &a) { a.EmitS(mnAAA); }, "37", "AAA"},
      {"aad", nullptr, [](Emitter &a) { a.EmitS(mnAAD); }, "D5 0A", nullptr},
      {"aam", nullptr, [](Emitter &a) { a.EmitS(mnAAM); }, "D4 0A", nullptr},
      {"aas", nullptr, [](Emitter &a) { a.EmitS(mnAAS); }, "3F", nullptr},
      {"cbw", nullptr, [](Emitter &a) { a.EmitS(mnCBW); }, "66 98", nullptr},
      {"cdq", nullptr, [](Emitter &a) { a.EmitS(mnCDQ); }, "99", "CDQ"},
      {"clc", nullptr, [](Emitter &a) { a.EmitS(mnCLC); }, "F8", nullptr},
      {"cld", nullptr, [](Emitter &a) { a.EmitS(mnCLD); }, "FC", nullptr},
      {"cli", nullptr, [](Emitter &a) { a.EmitS(mnCLI); }, "FA", nullptr},
      {"clts", nullptr, [](Emitter &a) { a.EmitS(mnCLTS); }, "0F 06", nullptr},
      {"cmc", nullptr, [](Emitter &a) { a.EmitS(mnCMC); }, "F5", nullptr},
      {"cwd", nullptr, [](Emitter &a) { a.EmitS(mnCWD); }, "66 99", nullptr},
      {"cwde", nullptr, [](Emitter &a) { a.EmitS(mnCWDE); }, "98", nullptr},
      {"daa", nullptr, [](Emitter &a) { a.EmitS(mnDAA); }, "27", nullptr},
      {"das", nullptr, [](Emitter &a) { a.EmitS(mnDAS); }, "2F", nullptr},
      {"hlt", nullptr, [](Emitter &a) { a.EmitS(mnHLT); }, "F4", nullptr},
      {"into", nullptr, [](Emitter &a) { a.EmitS(mnINTO); }, "CE", nullptr},
      {"iret", nullptr, [](Emitter &a) { a.EmitS(mnIRET); }, "CF", nullptr},
      {"lahf", nullptr, [](Emitter &a) { a.EmitS(mnLAHF); }, "9F", nullptr},
      {"leave", nullptr, [](Emitter &a) { a.EmitS(mnLEAVE); }, "C9", nullptr},
      {"lock", nullptr, [](Emitter &a) { a.EmitS(mnLOCK); }, "F0", "LOCK", "-"},
      {"nop", nullptr, [](Emitter &a) { a.EmitS(mnNOP); }, "90", nullptr},
      {"popa", nullptr, [](Emitter &a) { a.EmitS(mnPOPA); }, "66 61", nullptr},
      {"popad", nullptr, [](Emitter &a) { a.EmitS(mnPOPAD); }, "61", nullptr},
      {"popf", nullptr, [](Emitter &a) { a.EmitS(mnPOPF); }, "66 9D", nullptr},
      {"popfd", nullptr, [](Emitter &a) { a.EmitS(mnPOPFD); }, "9D", nullptr},
      {"pusha", nullptr, [](Emitter &a) { a.EmitS(mnPUSHA); }, "66 60", nullptr},
      {"pushad", nullptr, [](Emitter &a) { a.EmitS(mnPUSHAD); }, "60", nullptr},
      {"pushf", nullptr, [](Emitter &a) { a.EmitS(mnPUSHF); }, "66 9C", nullptr},
      {"pushfd", nullptr, [](Emitter &a) { a.EmitS(mnPUSHFD); }, "9C", nullptr},
      {"rep", nullptr, [](Emitter &a) { a.EmitS(mnREP); }, "F3", nullptr, "-"},
      {"repne", nullptr, [](Emitter &a) { a.EmitS(mnREPNE); }, "F2", nullptr, "-"},
      {"retn32", nullptr, [](Emitter &a) { a.EmitS(mnRETN32); }, "C3", "RETN32"},
      {"sahf", nullptr, [](Emitter &a) { a.EmitS(mnSAHF); }, "9E", nullptr},
      {"stc", nullptr, [](Emitter &a) { a.EmitS(mnSTC); }, "F9", nullptr},
      {"std", nullptr, [](Emitter &a) { a.EmitS(mnSTD); }, "FD", nullptr},
      {"sti", nullptr, [](Emitter &a) { a.EmitS(mnSTI); }, "FB", nullptr},
      {"wait", nullptr, [](Emitter &a) { a.EmitS(mnWAIT); }, "9B", nullptr},
      {"xlat", nullptr, [](Emitter &a) { a.EmitS(mnXLAT); }, "D7", nullptr},

      // jumps
      {"jmp 119 back is short", LabelAfter(119, 5), [](Emitter &a) { a.EmitJMP(mnJMP, 5); }, "EB 87", "JMP !5"},
      {"jmp 120 back is near", LabelAfter(120, 5), [](Emitter &a) { a.EmitJMP(mnJMP, 5); }, "E9 83 FF FF FF", "JMP !5"},
      {"jne back short", LabelAfter(10, 2), [](Emitter &a) { a.EmitJMP(mnJNE, 2); }, "75 F4", "JNE !2"},
      {"jne back near", LabelAfter(200, 2), [](Emitter &a) { a.EmitJMP(mnJNE, 2); }, "0F 85 32 FF FF FF", nullptr},
      {"ja back", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJA, 2); }, "77 FE", nullptr},
      {"jae", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJAE, 2); }, "73 FE", nullptr},
      {"jb", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJB, 2); }, "72 FE", nullptr},
      {"jbe", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJBE, 2); }, "76 FE", nullptr},
      {"je", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJE, 2); }, "74 FE", nullptr},
      {"jg", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJG, 2); }, "7F FE", nullptr},
      {"jge", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJGE, 2); }, "7D FE", nullptr},
      {"jl", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJL, 2); }, "7C FE", nullptr},
      {"jle", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJLE, 2); }, "7E FE", nullptr},
      {"jno", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJNO, 2); }, "71 FE", nullptr},
      {"jnp", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJNP, 2); }, "7B FE", nullptr},
      {"jns", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJNS, 2); }, "79 FE", nullptr},
      {"jo", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJO, 2); }, "70 FE", nullptr},
      {"jp", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJP, 2); }, "7A FE", nullptr},
      {"jpe", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJPE, 2); }, "7A FE", nullptr},
      {"js", LabelAfter(0, 2), [](Emitter &a) { a.EmitJMP(mnJS, 2); }, "78 FE", nullptr},
      {"loop back", LabelAfter(3, 4), [](Emitter &a) { a.EmitJMP(mnLOOP, 4); }, "E2 FB", "LOOP !4"},
      {"loope back", LabelAfter(3, 4), [](Emitter &a) { a.EmitJMP(mnLOOPE, 4); }, "E1 FB", nullptr},
      {"loopne back", LabelAfter(3, 4), [](Emitter &a) { a.EmitJMP(mnLOOPNE, 4); }, "E0 FB", nullptr},
      {"jecxz back", LabelAfter(3, 4), [](Emitter &a) { a.EmitJMP(mnJECXZ, 4); }, "E3 FB", nullptr},
      {"jcxz back", LabelAfter(3, 4), [](Emitter &a) { a.EmitJMP(mnJCXZ, 4); }, "67 E3 FA", nullptr},
      {"forward jmp is near", nullptr,
       [](Emitter &a) {
         // The label does not exist yet, so the emitter cannot know the distance and has to use
         // the near form. The result is five bytes even though the jump turns out to go nowhere,
         // where a backward jump over the same distance would fit in two.
         a.EmitJMP(mnJMP, 9);
         // Defined right behind the jump. Displacements count from the end of the instruction, so
         // the expected field is zero. The definition stands here and not in setup because it has
         // to follow the jump; its label line is filtered out by EncodeCase.
         a.DefineLocalLabel(9);
         // Comes last so that label 9 is already defined when the open reference is handled.
         // EncodeCase reads the bytes after this function returns, so it sees the final field.
         a.Make_Undefs();
       },
       "E9 00 00 00 00", nullptr},
      {"forward jne is near", nullptr,
       [](Emitter &a) {
         // The near form of a conditional jump has a two-byte opcode, 0F 85, so its four-byte
         // field starts one byte later than that of JMP and the instruction has six bytes.
         a.EmitJMP(mnJNE, 9);
         a.DefineLocalLabel(9);
         a.Make_Undefs();
       },
       "0F 85 00 00 00 00", nullptr},
      {"forward loop is short", nullptr,
       [](Emitter &a) {
         // LOOP has no near form, so a forward reference gets a one-byte field in spite of the
         // unknown distance. The label must therefore end up within reach of a signed byte; here
         // it follows directly and the field is zero.
         a.EmitJMP(mnLOOP, 9);
         a.DefineLocalLabel(9);
         a.Make_Undefs();
       },
       "E2 00", nullptr},
      {"forward jcxz", nullptr,
       [](Emitter &a) {
         // The prefix 67 makes the instruction test CX instead of ECX and moves the one-byte field
         // to the third position. A forward reference that assumed the field right after a
         // one-byte opcode, as with LOOP, would hit the opcode E3 here.
         a.EmitJMP(mnJCXZ, 9);
         a.DefineLocalLabel(9);
         a.Make_Undefs();
       },
       "67 E3 00", nullptr},

      // x87 without operand
      {"fabs", nullptr, [](Emitter &a) { a.EmitCopro(mnFABS); }, "D9 E1", "FABS"},
      {"fchs", nullptr, [](Emitter &a) { a.EmitCopro(mnFCHS); }, "D9 E0", nullptr},
      {"fclex", nullptr, [](Emitter &a) { a.EmitCopro(mnFCLEX); }, "DB E2", nullptr},
      {"fcompp", nullptr, [](Emitter &a) { a.EmitCopro(mnFCOMPP); }, "DE D9", nullptr},
      {"fcos", nullptr, [](Emitter &a) { a.EmitCopro(mnFCOS); }, "D9 FF", nullptr},
      {"fdecstp", nullptr, [](Emitter &a) { a.EmitCopro(mnFDECSTP); }, "D9 F6", nullptr},
      {"fincstp", nullptr, [](Emitter &a) { a.EmitCopro(mnFINCSTP); }, "D9 F7", nullptr},
      {"finit", nullptr, [](Emitter &a) { a.EmitCopro(mnFINIT); }, "DB E3", nullptr},
      {"fldlg2", nullptr, [](Emitter &a) { a.EmitCopro(mnFLDLG2); }, "D9 EC", nullptr},
      {"fldln2", nullptr, [](Emitter &a) { a.EmitCopro(mnFLDLN2); }, "D9 ED", nullptr},
      {"fldl2e", nullptr, [](Emitter &a) { a.EmitCopro(mnFLDL2E); }, "D9 EA", nullptr},
      {"fldl2t", nullptr, [](Emitter &a) { a.EmitCopro(mnFLDL2T); }, "D9 E9", nullptr},
      {"fldpi", nullptr, [](Emitter &a) { a.EmitCopro(mnFLDPI); }, "D9 EB", nullptr},
      {"fldz", nullptr, [](Emitter &a) { a.EmitCopro(mnFLDZ); }, "D9 EE", nullptr},
      {"fld1", nullptr, [](Emitter &a) { a.EmitCopro(mnFLD1); }, "D9 E8", nullptr},
      {"fnop", nullptr, [](Emitter &a) { a.EmitCopro(mnFNOP); }, "D9 D0", nullptr},
      {"fpatan", nullptr, [](Emitter &a) { a.EmitCopro(mnFPATAN); }, "D9 F3", nullptr},
      {"fprem", nullptr, [](Emitter &a) { a.EmitCopro(mnFPREM); }, "D9 F8", nullptr},
      {"fprem1", nullptr, [](Emitter &a) { a.EmitCopro(mnFPREM1); }, "D9 F5", nullptr},
      {"fptan", nullptr, [](Emitter &a) { a.EmitCopro(mnFPTAN); }, "D9 F2", nullptr},
      {"frndint", nullptr, [](Emitter &a) { a.EmitCopro(mnFRNDINT); }, "D9 FC", nullptr},
      {"fscale", nullptr, [](Emitter &a) { a.EmitCopro(mnFSCALE); }, "D9 FD", nullptr},
      {"fsin", nullptr, [](Emitter &a) { a.EmitCopro(mnFSIN); }, "D9 FE", nullptr},
      {"fsincos", nullptr, [](Emitter &a) { a.EmitCopro(mnFSINCOS); }, "D9 FB", nullptr},
      {"fsqrt", nullptr, [](Emitter &a) { a.EmitCopro(mnFSQRT); }, "D9 FA", nullptr},
      {"fstsw", nullptr, [](Emitter &a) { a.EmitCopro(mnFSTSW); }, "DF E0", nullptr},
      {"ftst", nullptr, [](Emitter &a) { a.EmitCopro(mnFTST); }, "D9 E4", nullptr},
      {"fucompp", nullptr, [](Emitter &a) { a.EmitCopro(mnFUCOMPP); }, "DA E9", nullptr},
      {"fxam", nullptr, [](Emitter &a) { a.EmitCopro(mnFXAM); }, "D9 E5", nullptr},
      {"fxtract", nullptr, [](Emitter &a) { a.EmitCopro(mnFXTRACT); }, "D9 F4", nullptr},
      {"fyl2x", nullptr, [](Emitter &a) { a.EmitCopro(mnFYL2X); }, "D9 F1", nullptr},
      {"fyl2xp1", nullptr, [](Emitter &a) { a.EmitCopro(mnFYL2XP1); }, "D9 F9", nullptr},
      {"f2xm1", nullptr, [](Emitter &a) { a.EmitCopro(mnF2XM1); }, "D9 F0", nullptr},
      {"fwait", nullptr, [](Emitter &a) { a.EmitCopro(mnFWAIT); }, "9B", nullptr},

      // x87 memory
      {"fld qword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLD, FpuMem(rEBP, -16, 8)); }, "DD 45 F0", "FLD QWORD PTR [EBP-16]"},
      {"fld tbyte", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLD, FpuMem(rEBP, -16, 10)); }, "DB 6D F0", "FLD TBYTE PTR [EBP-16]"},
      {"fld dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLD, FpuMem(rEBP, -16, 4)); }, "D9 45 F0", nullptr},
      {"fild word", nullptr, [](Emitter &a) { a.EmitCoproM(mnFILD, FpuMem(rEBP, -16, 2, okMemory)); }, "DF 45 F0", "FILD WORD PTR [EBP-16]"},
      {"fild dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFILD, FpuMem(rEBP, -16, 4, okMemory)); }, "DB 45 F0", nullptr},
      {"fild qword comp", nullptr, [](Emitter &a) { a.EmitCoproM(mnFILD, FpuMem(rEBP, -16, 8, okCompMemory)); }, "DF 6D F0", nullptr},
      {"fist word", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIST, FpuMem(rEBX, 0, 2, okMemory)); }, "DF 13", nullptr},
      {"fist dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIST, FpuMem(rEBX, 0, 4, okMemory)); }, "DB 13", nullptr},
      {"fistp word", nullptr, [](Emitter &a) { a.EmitCoproM(mnFISTP, FpuMem(rEBX, 0, 2, okMemory)); }, "DF 1B", nullptr},
      {"fistp dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFISTP, FpuMem(rEBX, 0, 4, okMemory)); }, "DB 1B", nullptr},
      {"fistp qword currency", nullptr, [](Emitter &a) { a.EmitCoproM(mnFISTP, FpuMem(rEBP, -16, 8, okCurrencyMemory)); }, "DF 7D F0", nullptr},
      {"fst dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFST, FpuMem(rEBX, 0, 4)); }, "D9 13", nullptr},
      {"fst qword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFST, FpuMem(rEBX, 0, 8)); }, "DD 13", nullptr},
      {"fstp dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSTP, FpuMem(rEBX, 0, 4)); }, "D9 1B", nullptr},
      {"fstp qword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSTP, FpuMem(rEBX, 0, 8)); }, "DD 1B", nullptr},
      {"fstp tbyte", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSTP, FpuMem(rEBP, -16, 10)); }, "DB 7D F0", nullptr},
      {"fadd dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFADD, FpuMem(rEBP, -16, 4)); }, "D8 45 F0", nullptr},
      {"fadd qword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFADD, FpuMem(rEBP, -16, 8)); }, "DC 45 F0", nullptr},
      {"fmul", nullptr, [](Emitter &a) { a.EmitCoproM(mnFMUL, FpuMem(rEBX, 0, 8)); }, "DC 0B", nullptr},
      {"fcom", nullptr, [](Emitter &a) { a.EmitCoproM(mnFCOM, FpuMem(rEBX, 0, 4)); }, "D8 13", nullptr},
      {"fcomp", nullptr, [](Emitter &a) { a.EmitCoproM(mnFCOMP, FpuMem(rEBX, 0, 8)); }, "DC 1B", nullptr},
      {"fsub", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSUB, FpuMem(rEBX, 0, 4)); }, "D8 23", nullptr},
      {"fsubr", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSUBR, FpuMem(rEBX, 0, 4)); }, "D8 2B", nullptr},
      {"fdiv memory follows the table", nullptr, [](Emitter &a) { a.EmitCoproM(mnFDIV, FpuMem(rEBX, 0, 4)); }, "D8 33", nullptr},
      {"fdivr memory", nullptr, [](Emitter &a) { a.EmitCoproM(mnFDIVR, FpuMem(rEBX, 0, 8)); }, "DC 3B", nullptr},
      {"fiadd dword", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIADD, FpuMem(rEBX, 0, 4, okMemory)); }, "DA 03", nullptr},
      {"fiadd word", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIADD, FpuMem(rEBX, 0, 2, okMemory)); }, "DE 03", nullptr},
      {"fimul", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIMUL, FpuMem(rEBX, 0, 4, okMemory)); }, "DA 0B", nullptr},
      {"ficom", nullptr, [](Emitter &a) { a.EmitCoproM(mnFICOM, FpuMem(rEBX, 0, 2, okMemory)); }, "DE 13", nullptr},
      {"ficomp", nullptr, [](Emitter &a) { a.EmitCoproM(mnFICOMP, FpuMem(rEBX, 0, 4, okMemory)); }, "DA 1B", nullptr},
      {"fisub", nullptr, [](Emitter &a) { a.EmitCoproM(mnFISUB, FpuMem(rEBX, 0, 4, okMemory)); }, "DA 23", nullptr},
      {"fisubr", nullptr, [](Emitter &a) { a.EmitCoproM(mnFISUBR, FpuMem(rEBX, 0, 4, okMemory)); }, "DA 2B", nullptr},
      {"fidiv", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIDIV, FpuMem(rEBX, 0, 2, okMemory)); }, "DE 33", nullptr},
      {"fidivr", nullptr, [](Emitter &a) { a.EmitCoproM(mnFIDIVR, FpuMem(rEBX, 0, 4, okMemory)); }, "DA 3B", nullptr},
      {"fbld", nullptr, [](Emitter &a) { a.EmitCoproM(mnFBLD, FpuMem(rEBX, 0, 10, okMemory)); }, "DF 23", nullptr},
      {"fbstp", nullptr, [](Emitter &a) { a.EmitCoproM(mnFBSTP, FpuMem(rEBX, 0, 10, okMemory)); }, "DF 33", nullptr},
      {"fldcw", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLDCW, FpuMem(rEBP, -4, 2, okMemory)); }, "D9 6D FC", nullptr},
      {"fstcw", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSTCW, FpuMem(rEBP, -4, 2, okMemory)); }, "D9 7D FC", nullptr},
      {"fldenv", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLDENV, FpuMem(rEBX, 0, 28, okMemory)); }, "D9 23", nullptr},
      {"fstenv", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSTENV, FpuMem(rEBX, 0, 28, okMemory)); }, "D9 33", nullptr},
      {"frstor", nullptr, [](Emitter &a) { a.EmitCoproM(mnFRSTOR, FpuMem(rEBX, 0, 108, okMemory)); }, "DD 23", nullptr},
      {"fsave", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSAVE, FpuMem(rEBX, 0, 108, okMemory)); }, "DD 33", nullptr},
      {"fstsw m", nullptr, [](Emitter &a) { a.EmitCoproM(mnFSTSW, FpuMem(rEBP, -4, 2, okMemory)); }, "DD 7D FC", nullptr},
      {"fld [esp+8]", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLD, FpuMem(rESP, 8, 8)); }, "DD 44 24 08", nullptr},
      {"fld [ebp]", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLD, FpuMem(rEBP, 0, 8)); }, "DD 45 00", nullptr},
      {"fld symbol", nullptr, [](Emitter &a) { a.EmitCoproM(mnFLD, [] { auto o = FpuMem(rNone, 0, 8); o.Location.Symbol = "R"; return o; }()); }, "DD 05 00 00 00 00", "FLD QWORD PTR R"},
      {"fld scaled", nullptr, [](Emitter &a) { a.CoproMSIB(mnFLD, Scaled(rECX, 8, rEBX, 0, 8)); }, "DD 84 CB 00 00 00 00", "FLD QWORD PTR [ECX8+EBX]"},
      {"fistp scaled no base", nullptr, [](Emitter &a) { a.CoproMSIB(mnFISTP, Scaled(rECX, 4, rNone, 8, 4)); }, "DB 1C 8D 08 00 00 00", nullptr},

      // x87 stack registers
      {"fxch st(2)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFXCH, StackReg(2)); }, "D9 CA", "FXCH ST(2)"},
      {"fld st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFLD, StackReg(1)); }, "D9 C1", nullptr},
      {"fst st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFST, StackReg(1)); }, "DD D1", nullptr},
      {"fstp st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFSTP, StackReg(1)); }, "DD D9", nullptr},
      {"fcom st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFCOM, StackReg(1)); }, "D8 D1", nullptr},
      {"fcomp st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFCOMP, StackReg(1)); }, "D8 D9", nullptr},
      {"ffree st(3)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFFREE, StackReg(3)); }, "DD C3", nullptr},
      {"fucom st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFUCOM, StackReg(1)); }, "DD E1", nullptr},
      {"fucomp st(1)", nullptr, [](Emitter &a) { a.EmitCoproST(mnFUCOMP, StackReg(1)); }, "DD E9", nullptr},
      {"fstsw ax", nullptr,
       [](Emitter &a) {
         // FSTSW AX goes through the emitter for stack operands although AX is not one. The bytes
         // are DF E0, the same as in the row without an operand, but here the listing names AX.
         // Canonicalize adds the missing ax to the other row, so both agree with objdump.
         OperandRecord ax;
         // The kind tells this operand apart from a stack register: the register field holds the
         // value here, while StackReg uses the displacement field.
         ax.ValueKind = okRegister;
         ax.Location.Reg = rAX;
         a.EmitCoproST(mnFSTSW, ax);
       },
       "DF E0", "FSTSW AX"},
      {"fadd st,st(1)", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFADD, 0, 1); }, "D8 C1", "FADD ST,ST(1)"},
      {"faddp st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFADDP, 1, 0); }, "DE C1", "FADDP ST(1),ST"},
      {"fadd st(2),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFADD, 2, 0); }, "DC C2", nullptr},
      {"fmul st(2),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFMUL, 2, 0); }, "DC CA", nullptr},
      {"fmul st,st(2)", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFMUL, 0, 2); }, "D8 CA", nullptr},
      {"fmulp", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFMULP, 1, 0); }, "DE C9", nullptr},
      {"fsub st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFSUB, 1, 0); }, "DC E9", nullptr},
      {"fsubp", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFSUBP, 1, 0); }, "DE E9", nullptr},
      {"fsubr st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFSUBR, 1, 0); }, "DC E1", nullptr},
      {"fsubrp", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFSUBRP, 1, 0); }, "DE E1", nullptr},
      {"fsub st,st(1)", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFSUB, 0, 1); }, "D8 E1", nullptr},
      {"fsubr st,st(1)", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFSUBR, 0, 1); }, "D8 E9", nullptr},
      // The division rows as code generation expects them: objdump reads
      // the other mnemonic of each pair.
      {"fdiv st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFDIV, 1, 0); }, "DC F1", "FDIV ST(1),ST", "fdivr st(1),st"},
      {"fdivp st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFDIVP, 1, 0); }, "DE F1", "FDIVP ST(1),ST", "fdivrp st(1),st"},
      {"fdivr st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFDIVR, 1, 0); }, "DC F9", nullptr, "fdiv st(1),st"},
      {"fdivrp st(1),st", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFDIVRP, 1, 0); }, "DE F9", nullptr, "fdivp st(1),st"},
      {"fdiv st,st(1)", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFDIV, 0, 1); }, "D8 F9", nullptr, "fdivr st,st(1)"},
      {"fdivr st,st(1)", nullptr, [](Emitter &a) { a.EmitCoproSTST(mnFDIVR, 0, 1); }, "D8 F1", nullptr, "fdiv st,st(1)"},
  };
  return cases;
}

// What one row produced, copied out of the fixture so that it can be used after the fixture is
// gone. AgreesWithObjdump collects one for each row it disassembles before it compares any of
// them.
struct Encoded {
  // The measured instruction alone, without the filler that setup may have emitted before it.
  std::vector<uint8_t> bytes;
  // Listing lines added by the row's emit function, label lines removed; the tests expect one
  // entry.
  std::vector<std::string> lines;
  // Offset of the instruction in the fixture's code. It is 119 for the row with 119 filler bytes
  // and is needed to turn label offsets into distances from the instruction.
  uint32_t start = 0;
  std::map<int, uint32_t> labels;  // label -> offset in the case's code
};

// Runs a row and separates its output from that of setup by noting the code size and the number of
// listing lines in between. Since each call has its own emitter, labels, symbols and offsets of
// one row cannot affect another, and label numbers can be reused throughout the table.
Encoded EncodeCase(const Case &c) {
  // With the cache on, a load may be dropped or replaced by a register move, and a row would then
  // no longer test the form it names. The random test covers that mode.
  AsmFixture f(/*cache=*/false);
  // Rows without preparation pass nullptr, which makes an empty std::function; calling that would
  // throw.
  if (c.setup) c.setup(f.as);
  Encoded e;
  // Must be read between setup and emit. Taken earlier it would include the filler in the measured
  // bytes, taken later it would miss the instruction.
  e.start = f.CodeSize();
  size_t linesBefore = f.ListingLines().size();
  c.emit(f.as);
  // Read after emit has returned, so forward jumps have had their references handled inside that
  // function.
  e.bytes = f.Bytes(e.start);
  std::vector<std::string> all = f.ListingLines();
  // Label lines start with an exclamation mark in the first column, while instruction lines are
  // indented. Without this filter a forward jump row would yield two lines and fail the count
  // check.
  for (size_t i = linesBefore; i < all.size(); ++i)
    if (all[i].rfind("!", 0) != 0) e.lines.push_back(all[i]);
  // Copies number and offset while the fixture still exists, since the records belong to its
  // emitter. If a number occurs more than once, the record nearest the head of the list is kept.
  for (const LocalLabelRecord *l = f.as.CurrentProcedure()->LocalLabels; l; l = l->next)
    if (!e.labels.count(l->Number)) e.labels[l->Number] = uint32_t(l->Offset);
  return e;
}

// Compares bytes and text with the table and needs no objdump. It is the stricter test of the two,
// since AgreesWithObjdump accepts whatever encoding means the same as the listing.
TEST(EncoderTable, BytesAndListingLines) {
  for (const Case &c : Cases()) {
    // Adds the row's name to failure messages, which would otherwise all point at the same line of
    // this loop.
    SCOPED_TRACE(c.name);
    Encoded e = EncodeCase(c);
    // Both sides are turned into hex text so that a failure prints readable bytes. The temporary
    // vectors live until the end of the full expression, long enough for Hex to build its strings
    // from them.
    EXPECT_EQ(Hex(e.bytes.data(), e.bytes.size()), Hex(ParseHex(c.hex).data(), ParseHex(c.hex).size()));
    // Fatal, because the next lines index the first entry. It ends the whole test, so rows after a
    // failing one are not checked in that run; the byte and text comparisons are not fatal and let
    // the loop go on.
    ASSERT_EQ(e.lines.size(), 1u);
    // The indent is checked for all rows, including those that give no expected text.
    EXPECT_EQ(e.lines[0].substr(0, 11), std::string(11, ' '));
    if (c.line) EXPECT_EQ(e.lines[0].substr(11), c.line);
  }
}

// All cases are disassembled in one objdump run; each case's bytes start
// at their own offset in the file, jump targets are moved accordingly.
// A CLC separates the cases.
TEST(EncoderTable, AgreesWithObjdump) {
  // Both loops must skip and count alike: the first appends each encoded row and a separator, the
  // second walks objdump's lines in the same order. Since bytes are the one link between them, the
  // offset recorded for a row is what proves that a disassembled line belongs to it.
  std::vector<uint8_t> file;
  // The row pointers stay valid because Cases returns a reference to a static vector that is not
  // changed after it is built.
  std::vector<std::pair<const Case *, Encoded>> placed;
  // Runs parallel to placed: entry i is the offset in the joined bytes of the row at index i.
  // Skipped rows must add to neither.
  std::vector<uint32_t> fileStart;
  for (const Case &c : Cases()) {
    // LOCK, REP and REPNE alone are prefixes, and a disassembler would join them with the
    // separator that follows. The null test has to come first, since building a std::string from a
    // null pointer is undefined.
    if (c.objdump && std::string(c.objdump) == "-") continue;
    Encoded e = EncodeCase(c);
    // Taken before the row's bytes are appended, so it is the offset of the first of them.
    fileStart.push_back(uint32_t(file.size()));
    file.insert(file.end(), e.bytes.begin(), e.bytes.end());
    file.push_back(0xF8);  // CLC between cases: objdump joins a lone FWAIT with what follows
    // The move comes after the last use of the bytes in this loop; from here on the encoded row
    // belongs to the list.
    placed.push_back({&c, std::move(e)});
  }
  // Objdump starts a process and writes a temporary file, so one run for the joined rows costs far
  // less than one for each row. The base address is left at 0, so reported offsets are indices
  // into the joined bytes and can be compared with fileStart directly.
  std::vector<DisasmLine> dis = Objdump(file.data(), file.size());
  size_t k = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    const Case &c = *placed[i].first;
    Encoded &e = placed[i].second;
    SCOPED_TRACE(c.name);
    // Also catches an empty result, for instance when objdump cannot be run: the test then fails
    // at the first row instead of reading outside the vector.
    ASSERT_LT(k, dis.size());
    // Fatal because the pairing is lost once an offset differs: later lines would be compared with
    // the wrong rows and bury the first real failure under others.
    ASSERT_EQ(dis[k].offset, fileStart[i]) << "objdump lost step before this case";
    // Makes sure that objdump took the row's bytes as one whole instruction. If an encoding were
    // one byte short, objdump would take the separator as its last byte and report one byte too
    // many; if it were too long, the rest would appear as a further instruction.
    ASSERT_EQ(dis[k].bytes.size(), e.bytes.size()) << dis[k].text;
    std::map<int, uint32_t> labels;
    // Moves label offsets from the fixture's code to the joined bytes. In the row with 119 filler
    // bytes the label is at 0 and the jump at 119; if the jump lands at 1000 in the joined bytes,
    // the target becomes 0 - 119 + 1000 = 881. That is what objdump computes as well: 1000 + 2 -
    // 121. The subtraction may wrap below zero, but unsigned arithmetic brings it back when the
    // start is added.
    for (auto &[n, off] : e.labels) labels[n] = off - e.start + fileStart[i];
    std::string why;
    // A row with its own reading is compared with that text instead of its listing line. The text
    // already uses objdump's names, so the encoder's division names are not requested in the call;
    // asking for the swap would turn fdivr back into fdiv and fail.
    if (c.objdump) {
      EXPECT_TRUE(SameInstruction(c.objdump, dis[k].text, &labels, &why)) << why;
    } else {
      EXPECT_TRUE(SameInstruction(e.lines[0], dis[k].text, &labels, &why)) << why;
    }
    ++k;
    ASSERT_LT(k, dis.size());
    // Finding the separator intact confirms that objdump is in step again before the next row. It
    // is checked as text, and its position follows from the length check above.
    EXPECT_EQ(dis[k].text, "clc");
    ++k;
  }
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// This cannot be a table row, since a row needs exactly one listing line. Multiplying by 1 leaves
// the register unchanged, so the encoder returns 0 and writes nothing; IMUL ECX,5 in the table
// takes six bytes. A listing line without bytes would put ListingChecker out of step with the
// code.
TEST(EncoderTable, ImulByOneEmitsNothingAndListsNothing) {
  // The second argument turns the listing on. Without it the empty listing checked below would
  // prove nothing.
  AsmFixture f(false, true);
  EXPECT_EQ(f.as.EmitRI(mnIMUL, rECX, 1), 0);
  EXPECT_EQ(f.CodeSize(), 0u);
  EXPECT_TRUE(f.ListingLines().empty());
}

// Code bytes must not depend on whether a listing is kept. One memory load, one x87 instruction
// and one string are emitted, so three different kinds of output run without a listing stream to
// write to.
TEST(EncoderTable, NoListingTextWithoutTheOption) {
  AsmFixture f(false, false);
  f.as.EmitRM(mnMOV, rEAX, Mem(rEBP, -8));
  f.as.EmitCopro(mnFLDZ);
  f.as.EmitDBString("x");
  // The stream must not exist at all, which is stronger than its being empty.
  EXPECT_FALSE(f.as.Streams().listing.Valid());
  // Three bytes for the load, as in the first table row, two for FLDZ, and two for the string, one
  // more than its single character. The total of 7 shows that all three calls still emitted their
  // code.
  EXPECT_EQ(f.CodeSize(), 3u + 2u + 2u);
}

// An instruction that names a symbol must leave a record saying which four bytes of the code
// belong to that symbol. The table checks the bytes of such instructions but not the record, and a
// wrong offset in it would later change unrelated code.
TEST(EncoderTable, SymbolOperandRecordsItsField) {
  AsmFixture f(false, false);
  // Five bytes, an opcode and a four-byte immediate. It moves the next instruction away from
  // offset 0, so a record holding an offset relative to its instruction would be noticed.
  f.as.EmitRI(mnMOV, rEAX, 1);
  // Encoded as 8B 83 and then the four-byte field. The symbol forces that width although 8 would
  // fit in one byte.
  f.as.EmitRM(mnMOV, rEAX, Mem(rEBX, 8, 4, "M.V"));
  const UndefRefRecord *ref = f.as.Symbols().undefFirst;
  // Fatal, since the lines below read through the pointer.
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->Kind, urDataSymbol);
  // The record points at the field and not at the start of the instruction: 5 bytes of the first
  // MOV plus opcode and ModRM byte give 7.
  EXPECT_EQ(ref->Offset, 5u + 2u);
  // Compares the characters; the pointer need not be the one that was passed in.
  EXPECT_STREQ(ref->TargetName, "M.V");
  // The displacement written in the source stays in the field, so that adding the symbol's address
  // later gives the address of M.V plus 8. A zero here would lose the offset, because the checks
  // on the record above do not show it anywhere else.
  EXPECT_EQ(f.as.Streams().code.ReadDword(7), 8u);
}

}  // namespace
}  // namespace tv::test
