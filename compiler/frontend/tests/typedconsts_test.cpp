// Data images of typed constants and initialised variables, byte for
// byte, and their address records.  The expected bytes of the first table
// were produced by Free Pascal 3.2.2 (x86-64, packed records, four-byte
// enumerations) for the same declarations.
#include <gtest/gtest.h>

#include <cstdio>

#include "module_helpers.h"

namespace {

using modtest::Describe;
using modtest::Parse;

// These types come before each declaration passed to ParseConst, so the table rows can name them.
// TRec is a Byte and a Word with no gap, three bytes. TNibble ends at 15, which puts the element
// 16 outside a set of it.
const char *const kTypes =
    "type\n  TColor = (Red, Green, Blue);\n  TRec = record A: Byte; B: Word; end;\n"
    "  TPair = record X: Byte; Y: Byte; end;\n  TObj = object F: Word; G: Byte; end;\n"
    "  TVariantRec = record case Byte of 0: (I: LongInt); 1: (W: Word); end;\n"
    "  TSmall = 0..31;\n  TUpper = 'A'..'Z';\n  TNibble = 0..15;\n";

// Writes two-digit upper-case hex with single spaces between, the form the tables use, so
// comparing strings checks the length as well as the content. The loop runs by Size, not to a
// terminator, because images hold zero bytes. The four bytes of buf are a space, two digits and
// the closing zero. The image must not be null.
std::string Hex(const tv::InitialImage *image) {
  std::string out;
  char buf[4];
  for (uint32_t i = 0; i < image->Size; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", image->Data[i]);
    out += buf;
  }
  return out;
}

// Puts the declaration in the const section of a small program, after kTypes and the variable B0.
// B0 gives the error table a name that is not a constant: `B: Byte = B0;` must stop with 98.
std::unique_ptr<modtest::Parsed> ParseConst(const std::string &decl) {
  return Parse(std::string("program T;\n") + kTypes + "var B0: Byte;\nconst\n  " + decl + "\nbegin\nend.\n");
}

// One declaration and the image it must give. Lookups take the upper-case form of an identifier,
// so the constant declared as `Bo` has the name BO here.
struct ImageCase {
  const char *decl;
  const char *name;
  const char *bytes;
};

// Layouts that agree with Free Pascal's.
const ImageCase kConfirmed[] = {
    {"B: Byte = 200;", "B", "C8"},
    {"W: Word = $1234;", "W", "34 12"},
    {"L: LongInt = -2;", "L", "FE FF FF FF"},
    {"SI: ShortInt = -5;", "SI", "FB"},
    {"C: Char = 'A';", "C", "41"},
    {"Bo: Boolean = True;", "BO", "01"},
    {"S4: Single = 1.5;", "S4", "00 00 C0 3F"},
    {"D: Double = 0.1;", "D", "9A 99 99 99 99 99 B9 3F"},
    {"DI: Double = 3;", "DI", "00 00 00 00 00 00 08 40"},
    {"RR: Real = 1.0;", "RR", "00 00 00 00 00 00 F0 3F"},
    {"E: Extended = 2.5;", "E", "00 00 00 00 00 00 00 A0 00 40"},
    {"CP: Comp = 1234567890123.0;", "CP", "CB 04 FB 71 1F 01 00 00"},
    {"CN: Comp = -5;", "CN", "FB FF FF FF FF FF FF FF"},
    {"CU: Currency = 12.3456;", "CU", "40 E2 01 00 00 00 00 00"},
    {"CUN: Currency = -1.5;", "CUN", "68 C5 FF FF FF FF FF FF"},
    {"Z: String[3] = 'a'#0'b';", "Z", "03 61 00 62"},
    {"ST: set of TSmall = [0, 31];", "ST", "01 00 00 80"},
    {"SR: 0..10 = 5;", "SR", "05"},                       // anonymous subrange: "= 5" is the value
    {"SA: set of 0..31 = [1, 2];", "SA", "06 00 00 00"},
    {"SC: set of Char = ['A', 'a'];", "SC",
     "00 00 00 00 00 00 00 00 02 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"R: TRec = (A: 1; B: 2);", "R", "01 02 00"},
    {"A3: array[1..3] of Byte = (1, 2, 3);", "A3", "01 02 03"},
    {"AC: array[0..2] of Char = 'xyz';", "AC", "78 79 7A"},
    {"AR: array[0..1] of TPair = ((X: 1; Y: 2), (X: 3; Y: 4));", "AR", "01 02 03 04"},
    {"EN: TColor = Blue;", "EN", "02 00 00 00"},
};

// Layouts of this compiler alone: zero padding of strings, objects with
// their VMT slot, partial records, 4-byte sets numbered from the base's
// low bound.
const ImageCase kOwnLayout[] = {
    {"SS: String[5] = 'abc';", "SS", "03 61 62 63 00 00"},
    {"CH: String[2] = 'x';", "CH", "01 78 00"},
    {"O: TObj = (F: $102; G: 3);", "O", "00 00 00 00 02 01 03 00"},
    {"RP: TRec = (A: 9);", "RP", "09 00 00"},
    {"RE: TRec = ();", "RE", "00 00 00"},
    {"SL: set of TUpper = ['A', 'C'];", "SL", "05 00 00 00"},
    {"VR: TVariantRec = (I: $01020304);", "VR", "04 03 02 01"},
    {"LW: LongWord = $FFFFFFFF;", "LW", "FF FF FF FF"},
    {"CS: CString[3] = 'ab';", "CS", "61 62 00 00"},
};

// Two rows worked out: Currency counts ten-thousandths, so 12.3456 is 123456 = $1E240, stored as
// 40 E2 01. A set element n is bit n mod 8 of byte n div 8, so 'A' (65) sets bit 1 of byte 8 and
// 'a' (97) bit 1 of byte 12.
TEST(TypedConsts, ImagesMatchFreePascal) {
  for (const ImageCase &c : kConfirmed) {
    auto p = ParseConst(c.decl);
    // ASSERT leaves the whole test at the first row that does not parse, since the lookups below
    // need a finished parse; a failed EXPECT lets the later rows run.
    ASSERT_FALSE(p->stopped) << c.decl << " " << Describe(*p);
    tv::IdentRecord *id = p->Find(c.name);
    ASSERT_NE(id, nullptr) << c.decl;
    ASSERT_NE(tv::ImageOf(id), nullptr) << c.decl;
    EXPECT_EQ(Hex(tv::ImageOf(id)), c.bytes) << c.decl;
    // A typed constant is entered as a variable that has an image, not as a constant identifier.
    EXPECT_EQ(id->Kind, tv::tkVariable);
  }
}

// In the TObj row four zero bytes for the VMT slot come first, then F = $102 as 02 01, G as 03 and
// one zero byte that brings the size to eight. The TUpper set counts from 'A', so 'A' and 'C' are
// bits 0 and 2, which makes 05.
TEST(TypedConsts, ImagesOfOwnLayouts) {
  for (const ImageCase &c : kOwnLayout) {
    auto p = ParseConst(c.decl);
    ASSERT_FALSE(p->stopped) << c.decl << " " << Describe(*p);
    tv::IdentRecord *id = p->Find(c.name);
    ASSERT_NE(tv::ImageOf(id), nullptr) << c.decl;
    EXPECT_EQ(Hex(tv::ImageOf(id)), c.bytes) << c.decl;
  }
}

TEST(TypedConsts, InitialisedVariablesGetImages) {
  auto p = Parse("program T;\nvar\n  V: Word = 513;\n  Plain: LongInt;\nbegin\nend.\n");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // 513 is $0201, and the low byte comes first.
  EXPECT_EQ(Hex(tv::ImageOf(p->Find("V"))), "01 02");
  // Without an initialiser there is no image at all, rather than one filled with zeros.
  EXPECT_EQ(tv::ImageOf(p->Find("PLAIN")), nullptr);
}

// Addresses stay zero in the image and are listed as records, walked here in declaration order.
// Target.B[2] has addend 5: B starts at 1, after the Byte A, and two Words add 4. `Both` gives a
// single record, at offset 4, because its first element is nil and a pointer takes four bytes.
TEST(TypedConsts, AddressValuesMakeAddressRecords) {
  auto p = Parse(modtest::SystemUnit(
                     "  PChar = ^CString;\n  TProc = procedure;\n  TClass = class of TObject;\n  TMeth = procedure of object;\n"
                     "  TO1 = object procedure Run; end;\n  TR = record A: Byte; B: array[0..3] of Word; end;\n"
                     "procedure Go;\nvar Target: TR;\nconst\n  PC: PChar = 'hi';\n  PV: Pointer = @Target.B[2];\n"
                     "  PP: TProc = Go;\n  K: TClass = TObject;\n  AStr: AnsiString = 'text';\n  M: TMeth = TO1.Run;\n"
                     "  Both: array[0..1] of Pointer = (nil, @Go);\n",
                     "procedure Go; begin end;\nprocedure TO1.Run; begin end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p) << modtest::MessageLog();
  const tv::AddressInitRecord *r = p->st().addressInits;
  struct Expect {
    const char *constant;
    int32_t offset;
    const char *source;
    int32_t addend;
  };
  const Expect expected[] = {{"PC", 0, "hi", 1},  {"PV", 0, "TARGET", 5}, {"PP", 0, "GO", 0}, {"K", 0, "TOBJECT", 0},
                             {"ASTR", 0, "text", 0}, {"M", 0, "RUN", 0},    {"BOTH", 4, "GO", 0}};
  for (const Expect &e : expected) {
    ASSERT_NE(r, nullptr) << e.constant;
    EXPECT_EQ(tv::NameText(r->Constant->Name), e.constant);
    EXPECT_EQ(r->Offset, e.offset) << e.constant;
    EXPECT_EQ(tv::NameText(r->Source->Name), e.source) << e.constant;
    EXPECT_EQ(r->Addend, e.addend) << e.constant;
    r = r->Next;
  }
  // The list must end here, which shows that nil made no record.
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Hex(tv::ImageOf(p->Find("BOTH"))), "00 00 00 00 00 00 00 00");
  tv::IdentRecord *as = p->Find("ASTR");
  EXPECT_EQ(tv::NameText(tv::ImageOf(as)->First->AnsiText), "text");
}

// An initialiser that must fail, its error number and a piece of the message. For error 8 the
// piece is the token wanted: two values for array[1..3] call for a comma, three values for
// array[1..2] for a closing parenthesis.
struct ConstError {
  const char *decl;
  int number;
  const char *text;
};

const ConstError kConstErrors[] = {
    {"A: array[1..3] of Byte = (1, 2);", 8, ","},
    {"A: array[1..2] of Byte = (1, 2, 3);", 8, ")"},
    {"AC: array[0..2] of Char = 'xy';", 19, "Type conflict"},
    {"R: TRec = (B: 2; A: 1);", 44, "A"},
    {"VR: TVariantRec = (I: 1; W: 2);", 24, "Illegal ordering of fields"},
    {"V: Variant = 1;", 59, "Not implemented yet"},
    {"I: LongInt = 1.5;", 19, "Type conflict"},
    {"S: String[2] = 'abc';", 93, "Constant out of range"},
    {"ST: set of TSmall = 5;", 19, "Type conflict"},
    {"SN: set of TNibble = [3, 16];", 103, "Set constant out of range"},
    {"B: Byte = 'x';", 19, "Type conflict"},
    {"B: Byte = [1];", 19, "Type conflict"},
    {"B: Byte = 300;", 93, "Constant out of range"},
    {"B: ShortInt = 200;", 93, "Constant out of range"},
    {"B: TSmall = 32;", 93, "Constant out of range"},
    {"B: Byte = B0;", 98, "Constant expected"},
};

TEST(TypedConsts, InvalidInitialisersGiveTheirErrors) {
  for (const ConstError &c : kConstErrors) {
    auto p = ParseConst(c.decl);
    ASSERT_TRUE(p->stopped) << c.decl << " " << Describe(*p);
    EXPECT_EQ(p->fatal.number, c.number) << c.decl << " " << Describe(*p);
    EXPECT_NE(p->fatal.message.find(c.text), std::string::npos) << c.decl << " " << Describe(*p);
  }
}

}  // namespace

namespace {

// TypeOf as an initialiser makes an address record whose Source is the identifier of the object
// type itself.
TEST(TypedConsts, TypeOfGivesTheVmtAddress) {
  auto p = modtest::Parse(modtest::SystemUnit("  TO1 = object procedure P; virtual; end;\nconst V: Pointer = TypeOf(TO1);\n",
                                              "procedure TO1.P; begin end;\n"),
                          "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << modtest::Describe(*p);
  const tv::InitialImage *image = tv::ImageOf(p->Find("V"));
  ASSERT_NE(image->First, nullptr);
  EXPECT_EQ(image->First->Source, p->Find("TO1"));
}

}  // namespace

namespace {

// Texts keep every byte: #0 and #255 are distinct, and a ShortString
// constant may hold all 255 characters.
TEST(TypedConsts, StringImagesKeepEveryByte) {
  auto p = ParseConst("A: String[3] = #255'a'#0;");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // The leading 03 counts the #0 as a character, so the last 00 is content and not padding.
  EXPECT_EQ(Hex(tv::ImageOf(p->Find("A"))), "03 FF 61 00");
  std::string text(255, 'x');
  auto q = ParseConst("L: String = '" + text + "';");
  ASSERT_FALSE(q->stopped) << Describe(*q);
  const tv::InitialImage *image = tv::ImageOf(q->Find("L"));
  // 255 characters and the length byte before them, so index 255 is the last character.
  ASSERT_EQ(image->Size, 256u);
  EXPECT_EQ(image->Data[0], 255);
  EXPECT_EQ(image->Data[255], 'x');
}

}  // namespace
