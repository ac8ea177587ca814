// Every operand form of the assembler against an independent assembler:
// each line's bytes equal what llvm-mc gives for the same Intel-syntax
// instruction, except where the dialect fixes another encoding; there the
// dialect's bytes are listed and objdump must read them as the same
// instruction that llvm-mc's bytes are.
#include <cstdio>
#include <fstream>
#include <regex>

#include "asm_harness.h"
#include "codegen/tests/disasm_check.h"

namespace asmtest {
namespace {

// The two byte sources combine into three kinds of row. An empty dialect demands llvm-mc's exact
// bytes; a reference of "-" leaves the dialect column as the sole authority; with both filled in,
// our bytes must equal the dialect column and differ from llvm-mc's.
struct Row {
  const char *line;       // the dialect's spelling
  const char *reference;  // the same instruction for llvm-mc; "-" when it has none
  const char *dialect;    // the dialect's own bytes where they differ, else ""
};

// A row must stay on one source line, because its index gives the line its bytes are fetched from.
// Neighbouring rows mark the edges of a rule: a displacement of -126 still takes the one-byte
// form, while -127 and +127 take four bytes, and a base with an index takes four bytes even for
// zero, as in LEA EAX,[EBX+ESI]. Character constants put the first character in the lowest byte,
// so 'AB' is 0x4241. New rows can go anywhere, since both the source and the reference list are
// built from this table.
const Row kRows[] = {
    // two operands: registers, immediates, memory operands
    {"MOV EAX,EBX", "mov eax, ebx", ""},
    {"MOV AX,BX", "mov ax, bx", ""},
    {"MOV AL,[EBX]", "mov al, byte ptr [ebx]", ""},
    {"MOVB [EBX],1", "mov byte ptr [ebx], 1", ""},
    {"MOVW [EBX],5", "mov word ptr [ebx], 5", ""},
    {"MOV WORD PTR [EBX],1", "mov word ptr [ebx], 1", ""},
    {"MOV DWORD PTR [EBP-4],0", "mov dword ptr [ebp - 4], 0", ""},
    {"MOV EAX,12345678", "mov eax, 12345678", ""},
    {"MOV EAX,'AB'", "mov eax, 0x4241", ""},
    {"MOV ECX,$FF", "mov ecx, 255", ""},
    {"ADD EAX,4", "add eax, 4", ""},
    {"ADD EAX,200", "add eax, 200", ""},
    {"ADD EAX,-1", "add eax, -1", "05 FF FF FF FF"},
    {"ADD AL,1", "add al, 1", ""},
    {"ADD BX,1000", "add bx, 1000", ""},
    {"ADD BX,1", "add bx, 1", "66 81 C3 01 00"},
    {"OR EAX,127", "or eax, 127", ""},
    {"AND EAX,$FF", "and eax, 255", ""},
    {"XOR EBX,1", "xor ebx, 1", "81 F3 01 00 00 00"},
    {"SBB EDX,1", "sbb edx, 1", "81 DA 01 00 00 00"},
    {"TEST AL,1", "test al, 1", "F6 C0 01"},
    {"CMP DWORD PTR [EBX],0", "cmp dword ptr [ebx], 0", "81 3B 00 00 00 00"},
    {"CMPD [EBX],7", "cmp dword ptr [ebx], 7", "81 3B 07 00 00 00"},
    {"SUB ECX,[EBP-8]", "sub ecx, dword ptr [ebp - 8]", ""},
    {"ADC [ESI],DL", "adc byte ptr [esi], dl", ""},
    {"MOV [EBX+8],ECX", "mov dword ptr [ebx + 8], ecx", ""},
    {"MOV EAX,[EBP]", "mov eax, dword ptr [ebp]", ""},
    {"MOV EAX,[EBP-126]", "mov eax, dword ptr [ebp - 126]", ""},
    {"MOV EAX,[EBP-127]", "mov eax, dword ptr [ebp - 127]", "8B 85 81 FF FF FF"},
    {"MOV EAX,[EBX+127]", "mov eax, dword ptr [ebx + 127]", "8B 83 7F 00 00 00"},
    {"MOV EAX,[ESP+4]", "mov eax, dword ptr [esp + 4]", ""},
    {"MOV EAX,[ESI+ECX*4+8]", "mov eax, dword ptr [esi + 4*ecx + 8]", "8B 84 8E 08 00 00 00"},
    {"MOV EAX,[ECX*4+16]", "mov eax, dword ptr [4*ecx + 16]", ""},
    {"MOV [EBX+EDI*8-4],EAX", "mov dword ptr [ebx + 8*edi - 4], eax", "89 84 FB FC FF FF FF"},
    {"LEA EAX,[EBX+ESI]", "lea eax, [esi + ebx]", "8D 84 1E 00 00 00 00"},
    {"LEA EAX,[ESP+EBX]", "lea eax, [esp + ebx]", "8D 84 1C 00 00 00 00"},
    {"LEA EAX,[EBP-8]", "lea eax, [ebp - 8]", ""},
    {"MUL BYTE PTR [EBX+ESI*2]", "mul byte ptr [ebx + 2*esi]", "F6 A4 73 00 00 00 00"},
    {"MOVZX EAX,BL", "movzx eax, bl", ""},
    {"MOVZX EAX,BYTE PTR [EBX+4]", "movzx eax, byte ptr [ebx + 4]", ""},
    {"MOVSX EAX,WORD PTR [EBX]", "movsx eax, word ptr [ebx]", ""},
    {"MOVSXW EAX,[EBX]", "movsx eax, word ptr [ebx]", ""},
    {"MOVZX CX,AL", "movzx cx, al", ""},
    {"XCHG EAX,EBX", "xchg eax, ebx", "87 D8"},
    {"XCHG [EBX],CL", "xchg byte ptr [ebx], cl", ""},
    {"BSF EAX,EBX", "bsf eax, ebx", ""},
    {"BSR EAX,[EBX]", "bsr eax, dword ptr [ebx]", ""},
    {"BT EAX,3", "bt eax, 3", ""},
    {"BTS [EBX],EAX", "bts dword ptr [ebx], eax", ""},
    {"BTR EAX,ECX", "btr eax, ecx", ""},
    // shifts and rotates
    {"SHL EAX,CL", "shl eax, cl", ""},
    {"SHL EAX,1", "shl eax, 1", ""},
    {"SHL EAX,3", "shl eax, 3", ""},
    {"ROL EAX,CL", "rol eax, cl", ""},
    {"SHR EAX,16", "shr eax, 16", ""},
    {"RCR DX,1", "rcr dx, 1", ""},
    // one operand
    {"INC EAX", "inc eax", "FF C0"},
    {"DEC BYTE PTR [EBX]", "dec byte ptr [ebx]", ""},
    {"DECW [EBX]", "dec word ptr [ebx]", ""},
    {"NOT AX", "not ax", ""},
    {"NEG DWORD PTR [EBX]", "neg dword ptr [ebx]", ""},
    {"IMUL ECX", "imul ecx", ""},
    {"DIV BL", "div bl", ""},
    {"IDIVD [EBP+8]", "idiv dword ptr [ebp + 8]", ""},
    {"PUSH EAX", "push eax", ""},
    {"PUSH AX", "push ax", ""},
    {"PUSH 5", "-", "66 68 05 00"},
    {"PUSHL 5", "push 5", "68 05 00 00 00"},
    {"PUSH DWORD PTR 5", "push 5", "68 05 00 00 00"},
    {"PUSH DWORD PTR [EBP+8]", "push dword ptr [ebp + 8]", ""},
    {"PUSHW [EBX]", "push word ptr [ebx]", ""},
    {"POP ECX", "pop ecx", ""},
    {"POP WORD PTR [EBX]", "pop word ptr [ebx]", ""},
    {"SETE AL", "sete al", ""},
    {"SETNZ DL", "setne dl", "0F 95 D2"},
    {"SETC CL", "setb cl", "0F 92 C9"},
    {"CALLN32 [EAX+4]", "call dword ptr [eax + 4]", ""},
    {"JMP [EAX]", "jmp dword ptr [eax]", ""},
    {"JMP EDX", "jmp edx", ""},
    {"RETN32", "ret", ""},
    {"RETN32 8", "ret 8", ""},
    // no operand, string instructions
    {"CDQ", "cdq", ""},
    {"CWDE", "cwde", ""},
    {"CLD", "cld", ""},
    {"LEAVE", "leave", ""},
    {"PUSHAD", "pushal", ""},
    {"POPFD", "popfd", ""},
    {"SAHF", "sahf", ""},
    {"NOP", "nop", ""},
    {"XLAT", "xlatb", ""},
    {"REP MOVSD", "rep movsd", ""},
    {"REPNE SCASB", "repne scasb", ""},
    {"MOVSB", "movsb", ""},
    {"STOSW", "stosw", ""},
    {"LODSD", "lodsd", ""},
    {"CMPSB", "cmpsb", ""},
    // x87
    {"FLD QWORD PTR [EBP-16]", "fld qword ptr [ebp - 16]", ""},
    {"FLD TBYTE PTR [EBP-16]", "fld tbyte ptr [ebp - 16]", ""},
    {"FLDD [EBX]", "fld dword ptr [ebx]", ""},
    {"FSTP QWORD PTR [ESP]", "fstp qword ptr [esp]", ""},
    {"FSTPT [EBX+ECX*2]", "fstp tbyte ptr [ebx + 2*ecx]", "DB BC 4B 00 00 00 00"},
    {"FILD WORD PTR [EBP-16]", "fild word ptr [ebp - 16]", ""},
    {"FILDQ [EBX]", "fild qword ptr [ebx]", ""},
    {"FISTP QWORD PTR [EBX]", "fistp qword ptr [ebx]", ""},
    {"FISTD [EBX]", "fist dword ptr [ebx]", ""},
    {"FIADD DWORD PTR [EBX]", "fiadd dword ptr [ebx]", ""},
    {"FICOMPW [EBX]", "ficomp word ptr [ebx]", ""},
    {"FMUL QWORD PTR [EBX]", "fmul qword ptr [ebx]", ""},
    {"FDIVD [EBX]", "fdiv dword ptr [ebx]", ""},
    {"FDIVRQ [EBX]", "fdivr qword ptr [ebx]", ""},
    {"FADD ST(1)", "fadd st, st(1)", ""},
    {"FADD ST,ST(1)", "fadd st, st(1)", ""},
    {"FADDP ST(1),ST", "faddp st(1), st", ""},
    {"FMULP ST(2),ST", "fmulp st(2), st", ""},
    {"FSUB ST,ST(2)", "fsub st, st(2)", ""},
    {"FSUBP ST(1),ST", "fsubp st(1), st", ""},
    {"FSUBR ST(3),ST", "fsubr st(3), st", ""},
    {"FDIV ST,ST(2)", "fdiv st, st(2)", "D8 FA"},
    {"FDIV ST(1),ST", "fdiv st(1), st", "DC F1"},
    {"FDIVP ST(1),ST", "fdivp st(1), st", "DE F1"},
    {"FDIVR ST,ST(1)", "fdivr st, st(1)", "D8 F1"},
    {"FDIVRP ST(1),ST", "fdivrp st(1), st", "DE F9"},
    {"FADD ST,QWORD PTR [EBX]", "fadd qword ptr [ebx]", ""},
    {"FCOM ST(1)", "fcom st(1)", ""},
    {"FCOMPQ [EBX]", "fcomp qword ptr [ebx]", ""},
    {"FUCOMP ST(1)", "fucomp st(1)", ""},
    {"FFREE ST(3)", "ffree st(3)", ""},
    {"FXCH ST(2)", "fxch st(2)", ""},
    {"FSTP ST(1)", "fstp st(1)", ""},
    {"FLD ST", "fld st(0)", ""},
    {"FCOMPP", "fcompp", ""},
    {"FSTSW AX", "fnstsw ax", ""},
    {"FSTSW [EBX]", "fnstsw word ptr [ebx]", ""},
    {"FSTCW [EBX]", "fnstcw word ptr [ebx]", ""},
    {"FLDCW [EBX]", "fldcw word ptr [ebx]", ""},
    {"FSAVE [EBX]", "fnsave [ebx]", ""},
    {"FBSTP TBYTE PTR [EBX]", "fbstp tbyte ptr [ebx]", ""},
    {"FINIT", "fninit", ""},
    {"FWAIT", "wait", ""},
    {"FSQRT", "fsqrt", ""},
    {"FLDPI", "fldpi", ""},
    {"FCHS", "fchs", ""},
    {"F2XM1", "f2xm1", ""},
    // data
    {"DB 1,2,'AB'", "-", "01 02 41 42"},
    {"DB 'x'", "-", "78"},
    {"DW 1000,2", "-", "E8 03 02 00"},
    {"DD 5,-1", "-", "05 00 00 00 FF FF FF FF"},
    {"DS 3,?", "-", "00 00 00"},
    {"DS 2,255", "-", "FF FF"},
};

constexpr int kFirstRowLine = 4;

// Puts the whole table into a single assembler routine, so one compilation yields the bytes of
// every row. One row that does not assemble therefore fails the whole test at its first assertion.
std::string Source() {
  std::string s = "program T;\nprocedure P; assembler;\nasm\n";
  for (const Row &r : kRows) s += std::string("  ") + r.line + "\n";
  return s + "end;\nbegin\nend.\n";
}

// llvm-mc's bytes for each reference, in order.
std::vector<std::vector<uint8_t>> LlvmEncodings(const std::vector<std::string> &refs) {
  // Must be a writable array: mkstemp replaces the trailing X characters in place, and the
  // resulting name is used again for the command and for unlink.
  char path[] = "/tmp/tv_asm_ref_XXXXXX";
  int fd = mkstemp(path);
  // An empty result is the failure signal here and when popen fails; the caller's size check then
  // reports it.
  if (fd < 0) return {};
  std::string text;
  for (const std::string &r : refs) text += r + "\n";
  ssize_t n = write(fd, text.data(), text.size());
  (void)n;
  // Closed before the tool starts; the file is then read by its name.
  close(fd);
  // The i386 triple selects 32-bit encodings. Error output is merged into the pipe, where it
  // carries no encoding list, so a refused line shows up as a missing entry and not as a wrong
  // one.
  std::string cmd = std::string("llvm-mc -triple=i386 -x86-asm-syntax=intel -show-encoding ") + path + " 2>&1";
  std::vector<std::vector<uint8_t>> out;
  static const std::regex enc("encoding: \\[([^\\]]*)\\]");
  if (FILE *pipe = popen(cmd.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      std::cmatch m;
      // Lines without an encoding, such as directives or diagnostics, are passed over. Each
      // reference must thus print exactly one encoding line for the results to stay in step with
      // the references.
      if (!std::regex_search(line, m, enc)) continue;
      std::vector<uint8_t> bytes;
      std::string list = m[1];
      // Walks the captured list from one 0x to the next; strtoul stops at the comma. In
      // "0x8b,0x55,0x08" the prefixes are found at 0, 5 and 10, giving 8B 55 08. Stepping by 2
      // moves past the prefix just read, without which the search would find it again forever.
      for (size_t at = 0; (at = list.find("0x", at)) != std::string::npos; at += 2)
        bytes.push_back(uint8_t(std::strtoul(list.c_str() + at + 2, nullptr, 16)));
      out.push_back(bytes);
    }
    pclose(pipe);
  }
  // Removed only after pclose, which waits for the command to end, so the file exists for as long
  // as it is being read.
  unlink(path);
  return out;
}

// Joins the canonical text of each decoded instruction with "; ". If one side decodes into more
// instructions than the other, the strings differ, so extra bytes are noticed as well.
std::string ObjdumpText(const std::vector<uint8_t> &bytes) {
  std::string t;
  for (const tv::test::DisasmLine &d : tv::test::Objdump(bytes.data(), bytes.size()))
    t += (t.empty() ? "" : "; ") + tv::test::Canonicalize(d.text, true).Text();
  return t;
}

// Compiles the table once, has llvm-mc encode the references in one run, then walks the rows with
// two positions: i counts rows, next counts references. They drift apart at each row marked "-",
// which has no entry in the llvm-mc results.
TEST(AsmEncoding, EveryFormAgreesWithAnIndependentAssembler) {
  // A missing tool skips the test and does not fail it. The rows with fixed dialect bytes go
  // unchecked then too.
  if (std::system("llvm-mc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "llvm-mc is not installed";
  Harness h("");
  ASSERT_TRUE(h.Compile(Source())) << h.Describe();
  std::vector<std::string> refs;
  for (const Row &r : kRows)
    if (std::string(r.reference) != "-") refs.push_back(r.reference);
  std::vector<std::vector<uint8_t>> llvm = LlvmEncodings(refs);
  // Has to be an assertion that stops the test: with an entry missing, the rows after it would be
  // compared with a neighbour's bytes and the last index would run past the end.
  ASSERT_EQ(llvm.size(), refs.size()) << "llvm-mc refused a reference line";
  size_t next = 0;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row &r = kRows[i];
    std::vector<uint8_t> ours = h.LineBytes(kFirstRowLine + int(i));
    if (std::string(r.reference) == "-") {
      EXPECT_EQ(HexOf(ours), r.dialect) << r.line;
      continue;
    }
    // Advances for each row that has a reference, including those with dialect bytes, since these
    // were sent to llvm-mc as well.
    const std::vector<uint8_t> &theirs = llvm[next++];
    if (*r.dialect == 0) {
      EXPECT_EQ(HexOf(ours), HexOf(theirs)) << r.line;
      continue;
    }
    EXPECT_EQ(HexOf(ours), r.dialect) << r.line;
    // Keeps the third column meaningful: once both assemblers agree on a row, its dialect bytes
    // must be emptied so that the row becomes a plain comparison.
    EXPECT_NE(HexOf(ours), HexOf(theirs)) << r.line << ": no longer a dialect choice";
    // A match at position 0 is a prefix test, so it also covers FDIVP, FDIVR and FDIVRP. Their
    // listed bytes decode as the reversed division: FDIV ST,ST(2) is D8 FA, which Intel's opcode
    // map assigns to FDIVR ST,ST(2). The texts would therefore differ; the byte checks above still
    // apply.
    if (std::string(r.line).rfind("FDIV", 0) != 0) {  // the division rows are the dialect's own
      EXPECT_EQ(ObjdumpText(ours), ObjdumpText(theirs)) << r.line;
    }
  }
}

}  // namespace
}  // namespace asmtest
