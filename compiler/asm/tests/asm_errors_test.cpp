// Every error of the assembler with its number, text and position: one
// table of invalid assembler text, each compiled in its own program.
#include "asm_harness.h"

namespace asmtest {
namespace {

// Selects the slot the text goes into: the body of P, the body of Q nested inside P, or a separate
// assembler section outside any procedure.
enum class Where { P, Nested, Section };

// Positions count from 1 and refer to the generated program, not to the text. In P and Nested the
// first line is indented by two spaces, so its first character is column 3; in a Section, and on
// later lines of a text, it is column 1.
struct ErrorRow {
  Where where;
  const char *text;  // the assembler text (its first line is the block's line 1)
  // For 95 the message column leaves out the common prefix, which the test adds; for other numbers
  // it is the complete message.
  int number;
  const char *message;
  int line, column;  // in the program
};

// P's block starts on line 14, Q's (nested in P) on line 11, a section's on line 3.
std::string Program(const ErrorRow &r) {
  // The slot not under test gets a harmless NOP, so the error can come only from the row's text.
  std::string p = r.where == Where::P ? r.text : "NOP";
  std::string q = r.where == Where::Nested ? r.text : "NOP";
  // A section needs none of the declarations below, hence the short program with its own line
  // count.
  if (r.where == Where::Section) return std::string("program T;\nassembler\n") + r.text + "\nend;\nbegin\nend.\n";
  // The rows rely on this line count and on these names. A declaration added on a new line would
  // shift every position in P and Q; one added to an existing line would not.
  return "program T;\n"
         "var G: Integer; W: Word;\n"
         "const C = 5; S5 = 'ABCDE'; Half = 0.5;\n"
         "type R = record A, B: Integer; end;\n"
         "var RV: R;\n"
         "type O = object F: Integer; procedure M; end;\n"
         "procedure P(X: Integer);\n"
         "var L: Integer;\n"
         "  procedure Q;\n"
         "  asm\n"
         "  " + q + "\n"
         "  end;\n"
         "asm\n"
         "  " + p + "\n"
         "end;\n"
         "begin\nend.\n";
}

const char *const kAsm = "Error in ASM statement ";

const ErrorRow kErrors[] = {
    {Where::P, "FOO EAX", 95, "(Illegal assembler instruction)", 14, 3},
    {Where::P, "MOV EAX EBX", 95, "(Illegal assembler instruction)", 14, 11},
    {Where::Section, "NOP", 95, "(Illegal or misplaced statement outside proc)", 3, 1},
    {Where::Section, "F ENDP", 95, "(Illegal or misplaced statement outside proc)", 3, 3},
    {Where::P, "X1 PROC NEAR32", 95, "(Illegal or misplaces PROC statement)", 14, 6},
    {Where::Section, "F PROC NEAR32\nG PROC NEAR32", 95, "(Illegal or misplaces PROC statement)", 4, 3},
    {Where::Section, "F PROC FAR", 95, "(NEAR32 expected)", 3, 8},
    {Where::Section, "F PROC NEAR32\nG ENDP", 95, "(Illegal ENDP statement)", 4, 3},
    {Where::P, "P ENDP", 95, "(Illegal or misplaces ENDP statement)", 14, 5},
    {Where::Section, "F PROC NEAR32\nNOP", 95, "(ENDP expected)", 5, 1},
    {Where::P, "JMP @@X", 95, "(Undefined Label:@@X)", 15, 1},
    {Where::Section, "F PROC NEAR32\nJNE @@L1\nF ENDP", 95, "(Undefined Label:@@L1)", 5, 3},
    {Where::P, "@@A: NOP\n@@A: NOP", 95, "(Duplicate label declaration)", 15, 1},
    {Where::P, "MOV EAX,'ABCDE'", 95, "(Unexpected character constant)", 14, 11},
    {Where::P, "MOV EAX,S5", 95, "(Unexpected character constant)", 14, 11},
    {Where::P, "MOV EAX,-X", 95, "(Number expected)", 14, 12},
    {Where::P, "DB 1,NOTHING", 95, "(Constant expected)", 14, 8},
    {Where::P, "DS 4 5", 95, "(Constant expected)", 14, 8},
    {Where::P, "MOV EAX,RV.Z", 95, "(Illegal qualifier)", 14, 14},
    {Where::P, "MOV EAX,@O.F", 95, "(Illegal qualifier)", 14, 14},
    {Where::P, "MOV EAX,DWORD [EBX]", 95, "( PTR expected)", 14, 17},
    {Where::P, "MOV EAX,[EBX+]", 95, "(Constant or register expected)", 14, 16},
    {Where::P, "MOV EAX,[5]", 95, "(Constant or register expected)", 14, 12},
    {Where::P, "MOV EAX,[EBX+AX]", 95, "(Illegal register size)", 14, 16},
    {Where::P, "MOV EAX,[AX]", 95, "(Illegal register size)", 14, 12},
    {Where::P, "MOV EAX,[BX+SI]", 95, "(Illegal register size)", 14, 12},
    {Where::P, "MOV AL,[BL]", 95, "(Illegal register size)", 14, 11},
    {Where::P, "MOV EAX,[EBX+ESI+EDI]", 95, "(Wrong operand format)", 14, 20},
    {Where::P, "MOV EAX,[EBX*2+ESI*4]", 95, "(Wrong operand format)", 14, 18},
    {Where::P, "MOV EAX,[ESP*2]", 95, "(Wrong operand format)", 14, 12},
    {Where::P, "FADD ST(1),QWORD PTR [EBX]", 95, "(Wrong operand format)", 14, 14},
    {Where::P, "FADD ST(1),ST(2)", 95, "(Wrong operand format)", 14, 14},
    {Where::P, "MOV EAX,Half", 95, "(Constant expected)", 14, 11},
    {Where::P, "MOV EAX,[EAX*3]", 95, "(Wrong multiplier value)", 14, 16},
    {Where::P, "MOV EAX,[EBX ECX]", 95, "( ] expected)", 14, 16},
    {Where::P, "MOV EAX,L.A", 95, "(Record or Object type identifier expected)", 14, 13},
    {Where::P, "MOV AX,OFFSET(G)", 95, "(Type conflict)", 14, 10},
    {Where::P, "MOV EAX,OFFSET(RV.B)", 95, "(Type conflict)", 14, 18},
    {Where::P, "DD @RV.B", 95, "(Type conflict)", 14, 7},
    {Where::P, "CALLDLL 5,1", 95, "(Dll Name expected)", 14, 11},
    {Where::P, "CALLDLL DOSCALLS;", 95, "(DLL Index or Name expected)", 14, 19},
    {Where::P, "CALLDLL DOSCALLS,[", 95, "(DLL Index or Name expected)", 14, 20},
    {Where::P, "MOV [EBX],1", 95, "(Operand size unknown)", 14, 7},
    {Where::P, "INC [EBX]", 95, "(Operand size unknown)", 14, 7},
    {Where::P, "MOV EAX,BL", 95, "(Operand sizes does not match)", 14, 11},
    // an x87 memory operand needs a size the instruction has a form for
    {Where::P, "FLD [EBX]", 95, "(Operand size unknown)", 14, 7},
    {Where::P, "FLD G", 95, "(Operand sizes does not match)", 14, 7},
    // operands stand on the mnemonic's line
    {Where::P, "FLD\n  NOP", 95, "(Illegal assembler instruction)", 14, 3},
    {Where::P, "FSTP\n  MOV EAX,1", 95, "(Illegal assembler instruction)", 14, 3},
    {Where::P, "PUSH\n  EAX", 95, "(Illegal assembler instruction)", 14, 3},
    {Where::P, "FLD ST(1 NOP", 24, "Syntax error ( ) expected)", 14, 12},
    {Where::P, "MOV EAX,OFFSET(G", 24, "Syntax error ( ) expected)", 15, 1},
    {Where::Nested, "MOV EAX,L", 95, "(Variable of an enclosing routine:L)", 11, 11},
    {Where::Nested, "MOV EAX,X", 95, "(Variable of an enclosing routine:X)", 11, 11},
    {Where::P, "MOV EAX,#", 7, "Unexpected character (#)", 14, 11},
    {Where::P, "MOV EAX,$G", 12, "Number expected", 14, 11},
    {Where::P, "MOV EAX,12X", 1, "Illegal character in number", 14, 11},
    {Where::P, "DB 'abc", 91, "String constant exceeds line", 14, 6},
    // comments keep the lines and columns of what follows them
    {Where::P, "NOP { two\nlines } (* and *) FOO", 95, "(Illegal assembler instruction)", 15, 19},
    {Where::P, "NOP // end\n  BAR", 95, "(Illegal assembler instruction)", 15, 3},
};

// Each row gets a new Harness, so no error or declaration carries over from the row before.
TEST(AsmErrors, EachErrorWithItsNumberTextAndPosition) {
  for (const ErrorRow &r : kErrors) {
    Harness h("");
    // An expectation, not an assertion, so that one row that compiles does not hide the results of
    // the rows after it.
    EXPECT_FALSE(h.Compile(Program(r))) << r.text;
    std::string message = r.number == 95 ? std::string(kAsm) + r.message : r.message;
    // Rebuilds the complete text that Describe gives. The first row becomes "95 Error in ASM
    // statement (Illegal assembler instruction) at 14:3", which checks number, wording and
    // position in one comparison.
    std::string expected = std::to_string(r.number) + " " + message + " at " + std::to_string(r.line) + ":" +
                           std::to_string(r.column);
    EXPECT_EQ(h.Describe(), expected) << r.text;
  }
}

// Errors of the encoder name the line of the instruction, not the line the
// scanner stands on when the block is emitted.
TEST(AsmErrors, EncoderErrorsNameTheInstructionsLine) {
  Harness h("");
  EXPECT_FALSE(h.Compile("program T;\nprocedure P; assembler;\nasm\n  NOP\n  BSWAP EAX\n  NOP\nend;\nbegin\nend.\n"));
  EXPECT_EQ(h.fatal.line, 5) << h.Describe();
  // Only the part naming the encoder routine and the mnemonic is required; the rest of the message
  // may change.
  EXPECT_NE(h.fatal.message.find("Illegal EmitR:BSWAP"), std::string::npos) << h.Describe();
}

}  // namespace
}  // namespace asmtest
