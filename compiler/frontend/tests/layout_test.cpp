// Layout facts that compiled binaries depend on: sizes and field offsets
// of records, arrays, sets, enumerations and strings, and the frame of a
// routine.
//
// The expected sizes were taken from Free Pascal 3.2.2 ({$mode delphi},
// {$packrecords 1}, {$packenum 4}, {$packset 4}) for the same
// declarations, with SmallInt written where this dialect's Integer (2
// bytes) stands.  Where the dialects differ, the value here is this
// compiler's and the FPC value is given beside it:
//   - pointers and procedure variables: 4 bytes (FPC x86-64: 8), so
//     TNode is 8 (FPC 12), TProc 4 (8), TMethod 8 (16);
//   - Variant 16 (FPC 24), Text and File 312 (FPC 888 and 624);
//   - Integer is 2 bytes (FPC delphi mode: 4).
#include <gtest/gtest.h>

#include "frontend/sema/layout.h"
#include "parse_helpers.h"

using namespace tv;
using parsetest::Parse;
using parsetest::ParseDecls;

namespace {

const char *const kLayoutTypes = R"(
type
  TColor = (Red, Green, Blue, Yellow);
  TDigit = 0..9;
  TSmallRange = -1..1;
  TWide = 0..300;
  TMid = 1000..1010;
  TNeg = -200..200;
  TBigR = 0..100000;
  TVector = array[1..10] of Integer;
  TWords = array[1..10] of Word;
  TMatrix = array[1..2, 1..3] of Byte;
  TCharCount = array[Char] of Byte;
  TColorMap = array[TColor] of Word;
  TName = string[20];
  TByteSet = set of Byte;
  TColorSet = set of TColor;
  TCharSet = set of Char;
  TDigitSet = set of TDigit;
  TNode = record Value: LongInt; Next: Pointer; end;
  TShape = record
    Name: TName;
    case Kind: Byte of
      0: (Radius: LongInt);
      1: (Width, Height: Word);
      2: (Corners: array[1..4] of Byte; case Filled: Boolean of
            True: (Color: TColor);
            False: ());
  end;
  TVar6 = record a: Byte; case b: Byte of 0: (c: LongInt); 1: (d: Word); end;
  TPacked = packed record A: Byte; B: LongInt; C: Word; end;
  TMixed = record A: Byte; B: Double; C: Char; D: Extended; E: ShortString; end;
  TProc = procedure(A, B: Integer);
  TMethod = procedure(Sender: Pointer) of object;
)";

struct SizeCase {
  const char *type;
  int32_t size;
};

// FPC's value where the dialects agree; see the header for the others.
const SizeCase kSizes[] = {
    {"TCOLOR", 4},    {"TDIGIT", 1},      {"TSMALLRANGE", 1}, {"TWIDE", 2},     {"TMID", 2},
    {"TNEG", 2},      {"TBIGR", 4},       {"TVECTOR", 20},    {"TWORDS", 20},   {"TMATRIX", 6},
    {"TCHARCOUNT", 256}, {"TCOLORMAP", 8}, {"TNAME", 21},     {"TBYTESET", 32}, {"TCOLORSET", 4},
    {"TCHARSET", 32}, {"TDIGITSET", 4},   {"TSHAPE", 31},     {"TVAR6", 6},     {"TPACKED", 7},
    {"TMIXED", 276},
    // differences: 4-byte pointers and procedure variables
    {"TNODE", 8},     {"TPROC", 4},       {"TMETHOD", 8},
};

struct OffsetCase {
  const char *type, *field;
  uint32_t offset;
};

const OffsetCase kOffsets[] = {
    {"TSHAPE", "KIND", 21},  {"TSHAPE", "RADIUS", 22}, {"TSHAPE", "WIDTH", 22}, {"TSHAPE", "HEIGHT", 24},
    {"TSHAPE", "CORNERS", 22}, {"TSHAPE", "FILLED", 26}, {"TSHAPE", "COLOR", 27}, {"TVAR6", "C", 2},
    {"TVAR6", "D", 2},       {"TPACKED", "B", 1},     {"TPACKED", "C", 5},     {"TMIXED", "B", 1},
    {"TMIXED", "C", 9},      {"TMIXED", "D", 10},     {"TMIXED", "E", 20},     {"TNODE", "NEXT", 4},
};

}  // namespace

TEST(Layout, TypeSizesMatchTheTable) {
  auto p = ParseDecls(kLayoutTypes);
  ASSERT_FALSE(p->stopped) << p->fatal.message << " line " << p->fatal.line;
  for (const SizeCase &c : kSizes) {
    TypeRecord *t = p->TypeOf(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_EQ(t->Size, c.size) << c.type;
  }
}

TEST(Layout, FieldOffsetsMatchTheTable) {
  auto p = ParseDecls(kLayoutTypes);
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  for (const OffsetCase &c : kOffsets) {
    IdentRecord *f = p->Member(c.type, c.field);
    ASSERT_NE(f, nullptr) << c.type << "." << c.field;
    EXPECT_EQ(f->Value, c.offset) << c.type << "." << c.field;
  }
}

TEST(Layout, PredefinedSizesAndBounds) {
  auto p = ParseDecls("");
  struct {
    const char *name;
    int32_t size;
  } cases[] = {{"INTEGER", 2}, {"LONGINT", 4}, {"CURRENCY", 8}, {"COMP", 8},  {"EXTENDED", 10},
               {"VARIANT", 16}, {"TEXT", 312}, {"FILE", 312},   {"SHORTSTRING", 256}, {"ANSISTRING", 4}};
  for (auto &c : cases) EXPECT_EQ(p->TypeOf(c.name)->Size, c.size) << c.name;
  // Low(LongInt) holds every value of the type.
  EXPECT_EQ(p->TypeOf("LONGINT")->Low, INT32_MIN);
  EXPECT_EQ(p->TypeOf("LONGINT")->High, INT32_MAX);
}

TEST(Layout, SubrangesGetASizeThatHoldsTheirValues) {
  auto p = ParseDecls("type A = 1000..1010; B = -1..200; C = 0..$FFFFFFFF; D = -40000..0; E = 250..255;");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  struct {
    const char *name;
    int32_t size, kind;
  } cases[] = {{"A", 2, tyWord}, {"B", 2, tyInteger}, {"C", 4, tyLongWord}, {"D", 4, tyLongInt}, {"E", 1, tyByte}};
  for (auto &c : cases) {
    EXPECT_EQ(p->TypeOf(c.name)->Size, c.size) << c.name;
    EXPECT_EQ(p->TypeOf(c.name)->Kind, c.kind) << c.name;
  }
}

// ---- frames ---------------------------------------------------------------------

namespace {

struct FrameCase {
  const char *source;  // declarations of a program
  const char *routine, *var;
  int32_t offset;      // from the frame base
};

const FrameCase kFrames[] = {
    {"procedure P(A, B: Integer); begin end;", "P", "A", 12},
    {"procedure P(A, B: Integer); begin end;", "P", "B", 8},
    {"function F(X: Integer): ShortString; begin end;", "F", "X", 12},
    {"procedure Q(S: ShortString); begin end;", "Q", "S", 8},
    {"procedure L; var B: Byte; W: Word; begin end;", "L", "B", -4},
    {"procedure L; var B: Byte; W: Word; begin end;", "L", "W", -8},
};

}  // namespace

TEST(Layout, FrameOffsets) {
  for (const FrameCase &c : kFrames) {
    auto p = ParseDecls(c.source);
    ASSERT_FALSE(p->stopped) << c.source << ": " << p->fatal.message;
    IdentRecord *v = p->Member(c.routine, c.var);
    ASSERT_NE(v, nullptr) << c.source;
    EXPECT_EQ(static_cast<int32_t>(v->Value), c.offset) << c.source << " " << c.var;
  }
}

TEST(Layout, ParameterAreaLocalAreaAndCopies) {
  auto p = ParseDecls(
      "procedure P(A, B: Integer); begin end;\n"
      "procedure Q(S: ShortString); begin end;\n"
      "procedure R(B: Byte); var L: Byte; begin end;\n");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  EXPECT_EQ(p->Find("P")->Value, 8u);
  EXPECT_EQ(p->Find("Q")->Value, 4u);
  EXPECT_EQ(static_cast<int32_t>(p->Member("Q", "S")->Value2), -256);
  EXPECT_EQ(p->Find("Q")->Value2, 256u);
  EXPECT_EQ(p->Find("R")->Value, 4u);   // a Byte parameter takes 4 bytes
  EXPECT_EQ(p->Find("R")->Value2, 4u);  // a local Byte 4 bytes
}

TEST(Layout, NestedRoutineHasTheOuterFrameLink) {
  auto p = ParseDecls(
      "procedure Outer;\n"
      "  procedure P(A, B: Integer); begin end;\n"
      "begin end;\n");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  ScopeTable *outer = p->Find("OUTER")->Locals.table;
  IdentRecord *inner = outer->Find(p->fe->symbols.Intern("P"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Value, 12u);
  EXPECT_EQ(static_cast<int32_t>(inner->Locals.table->Find(p->fe->symbols.Intern("A"))->Value), 16);
  EXPECT_EQ(static_cast<int32_t>(inner->Locals.table->Find(p->fe->symbols.Intern("B"))->Value), 12);
}

// ---- size conversions -------------------------------------------------------------

TEST(Layout, AdditionWidensByTheAdditiveRule) {
  auto p = ParseDecls("var B1, B2: Byte; W: Word; L: LongInt;");
  ASSERT_FALSE(p->stopped);
  TreeBuilder &trees = p->fe->trees;
  SizeConverter conv(trees, p->fe->std);
  ParseNode *a = trees.NewVarNode(p->Find("B1")), *b = trees.NewVarNode(p->Find("B2"));
  conv.MakeSameSizeWidened(a, b);
  EXPECT_EQ(a->Code, tkUnsignedConvert2);
  EXPECT_EQ(b->Code, tkUnsignedConvert2);
  ParseNode *w = trees.NewVarNode(p->Find("W")), *l = trees.NewVarNode(p->Find("L"));
  conv.MakeSameSizeWidened(w, l);
  EXPECT_EQ(w->Code, tkUnsignedConvert4);
  EXPECT_EQ(l->Code, tkVariable);
  ParseNode *c = trees.NewConstNode(5);
  c->Type = p->fe->std.byte;
  EXPECT_EQ(conv.ConvertToSize(4, c), c);  // constants are only retyped
  EXPECT_EQ(c->Type, p->fe->std.longWord);
}
