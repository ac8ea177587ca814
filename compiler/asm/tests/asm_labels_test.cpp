// Labels of assembler blocks: backward and forward jumps, label
// addresses, and the procedures of a module-level section.
#include "asm_harness.h"

namespace asmtest {
namespace {

// Checks the encoding of label references by compiling fixed programs and comparing bytes, offsets
// and listing lines with values worked out by hand. The loop program is examined per source line
// after its forward references are completed; the section program is examined as one run of code.
// The trailing numbers in the loop program are the source line and the code offsets it fills, so
// inserting or resizing an instruction shifts every later expectation.
const char *const kLoops =
    "program T;\n"
    "procedure Loops; assembler;\n"
    "asm\n"
    "  MOV ECX,3\n"        // 4   0..4
    "@@Top:\n"             // 5   5
    "  DEC ECX\n"          // 6   5..6
    "  JNE @@Top\n"        // 7   7..8
    "  JMP @@Done\n"       // 8   9..13
    "  NOP\n"              // 9   14
    "@@Done:\n"            // 10  15
    "  LOOP @@Top\n"       // 11  15..16
    "  JECXZ @@Done\n"     // 12  17..18
    "  MOV EAX,*@@Top\n"   // 13  19..23
    "  PUSH *@@Fwd\n"      // 14  24..28
    "  JE @@Fwd\n"         // 15  29..34
    "  NOP\n"              // 16  35
    "@@Fwd:\n"             // 17  36
    "  DD *@@Top\n"        // 18  36..39
    "  RETN32\n"           // 19  40
    "@@After: NOP\n"       // 20  41
    "end;\n"
    "begin\n"
    "end.\n";

TEST(AsmLabels, ForwardAndBackwardLabelsResolve) {
  Harness h("-A -O0");
  ASSERT_TRUE(h.Compile(kLoops)) << h.Describe();
  // Must precede the byte checks: jumps to labels placed later get their final distance here, and
  // the stored line bytes are read again.
  h.Resolve();
  // Relative distances count from the end of the instruction. JNE fills 7..8 and targets 5, so 5 -
  // 9 = -4, or FC; JMP ends at 14 and targets 15, giving 1.
  struct {
    int line;
    const char *hex;
  } expect[] = {
      {4, "B9 03 00 00 00"},
      {6, "FF C9"},
      {7, "75 FC"},           // back to @@Top
      {8, "E9 01 00 00 00"},  // forward over the NOP
      {9, "90"},
      {11, "E2 F4"},
      {12, "E3 FC"},
      {13, "B8 05 00 01 00"},  // code base of a program + 5
      {14, "68 24 00 01 00"},  // known only once @@Fwd is placed
      {15, "0F 84 01 00 00 00"},
      {18, "05 00 01 00"},
      {19, "C3"},
      {20, "90"},
  };
  for (auto &e : expect) EXPECT_EQ(HexOf(h.LineBytes(e.line)), e.hex) << "line " << e.line;
  // Labels are numbered from kFirstAsmLabel: @@Top 10000, @@Done 10001, @@Fwd 10002.
  EXPECT_EQ(h.lines[5].listing, std::vector<std::string>{"!10000:"});
  EXPECT_EQ(h.lines[8].listing, std::vector<std::string>{"           JMP !10001"});
  EXPECT_EQ(h.lines[13].listing, std::vector<std::string>{"           MOV EAX,*10000"});
  EXPECT_EQ(h.lines[14].listing, std::vector<std::string>{"           PUSH *!10002"});
}

// Both procedures define @@L, at offsets 4 and 9, so the final JMP shows that each has its own
// labels.
const char *const kSection =
    "program T;\n"
    "assembler\n"
    "T.!TWICE PROC NEAR32\n"
    "  MOV EAX,[ESP+4]\n"
    "@@L: SHL EAX,1\n"
    "  RETN32 4\n"
    "T.!TWICE ENDP\n"
    "Twice2 PROC NEAR32\n"
    "@@L: PUSHL 3\n"
    "  CALLN32 T.!TWICE\n"
    "  CALLN32 Twice2\n"
    "  JMP @@L\n"
    "Twice2 ENDP\n"
    "end;\n"
    "begin\n"
    "end.\n";

TEST(AsmLabels, SectionProceduresOpenAndCloseWithTheirLabels) {
  Harness h("-A -O0");
  ASSERT_TRUE(h.Compile(kSection)) << h.Describe();
  tv::LabelRecord *twice = h.As().Symbols().FindLabel("T.!TWICE");
  // Twice2 is found in upper case behind the program's name, while T.!TWICE keeps its spelling.
  tv::LabelRecord *twice2 = h.As().Symbols().FindLabel("T.TWICE2");
  ASSERT_TRUE(twice && twice2);
  EXPECT_EQ(twice->Offset, 0);
  EXPECT_EQ(twice->Size, 9u);  // 8B 44 24 04, D1 E0, C2 04 00
  EXPECT_EQ(twice2->Offset, 9);
  std::vector<uint8_t> code = h.Code();
  // Sections do not fill `lines`, so the second procedure is cut from the whole code. Its
  // references all point backward, which is why Resolve is not needed.
  std::vector<uint8_t> second(code.begin() + 9, code.end());
  // PUSHL 3; CALL back to offset 0 from 14; CALL to itself from 19; JMP back to @@L at 9
  EXPECT_EQ(HexOf(second), "68 03 00 00 00 E8 ED FF FF FF E8 F1 FF FF FF EB EF");
  std::vector<std::string> listing = h.Listing();
  auto has = [&](const std::string &l) { return std::find(listing.begin(), listing.end(), l) != listing.end(); };
  EXPECT_TRUE(has("CODE SEGMENT PARA 'CODE'"));
  EXPECT_TRUE(has("T.!TWICE PROC NEAR32"));
  EXPECT_TRUE(has("T.!TWICE ENDP"));
  EXPECT_TRUE(has("T.TWICE2 PROC NEAR32"));
  EXPECT_TRUE(has("           CALLN32 T.!TWICE"));
}

}  // namespace
}  // namespace asmtest
