// Type compatibility: one table of type pairs (a expected, b given) and
// whether b may be used where a is expected.
#include <gtest/gtest.h>

#include "parse_helpers.h"

using namespace tv;
using parsetest::ParseDecls;

namespace {

// Several types are near copies of one another, so a failing row points to the difference that
// matters. TRec2 repeats TRec1, TRecSwapped keeps the field types but exchanges the names, and
// TRecShort drops a field. TProc2 differs from TProc1 only in the name of its parameter, TProc3 in
// its type.
const char *const kTypes = R"(
type
  TColor = (Red, Green, Blue);
  TPart = Red..Green;
  TOther = (Cyan, Magenta);
  TRec1 = record A: Integer; B: Byte; end;
  TRec2 = record A: Integer; B: Byte; end;
  TRecSwapped = record B: Integer; A: Byte; end;
  TRecShort = record A: Integer; end;
  TArr1 = array[1..4] of Integer;
  TArr2 = array[1..4] of Integer;
  TArr3 = array[1..5] of Integer;
  TArrW = array[1..4] of Word;
  TChars = array[1..5] of Char;
  PInt = ^Integer;
  PInt2 = ^Integer;
  PByte = ^Byte;
  PChr = ^Char;
  TSet1 = set of Byte;
  TSet2 = set of TColor;
  TProc1 = procedure(A: Integer);
  TProc2 = procedure(B: Integer);
  TProc3 = procedure(A: LongInt);
  TFunc1 = function(A: Integer): Integer;
  TFunc2 = function(A: Integer): Byte;
  TMeth = procedure of object;
  TIntFile = file of Integer;
  TVarData = record VType: Word; Data: array[1..14] of Byte; end;
  TStr10 = string[10];
  TShort = string;
  TCStr = CString;
)";

// The names are in upper case, the form in which TypeOf looks them up.
struct Pair {
  const char *a, *b;
  bool compatible;
};

// A true row speaks for the types alone, not for a given value: INTEGER accepts REAL here, yet the
// typed constant `I: LongInt = 1.5` is a type conflict. Field names count for records, as TREC1
// and TRECSWAPPED show, while parameter names do not count for procedural types.
const Pair kPairs[] = {
    // integers, reals, Booleans, Variants
    {"REAL", "BYTE", true},          {"INTEGER", "REAL", true},        {"BYTE", "LONGINT", true},
    {"VARIANT", "BOOLEAN", true},    {"BOOLEAN", "VARIANT", true},     {"BOOLEAN", "INTEGER", false},
    {"INTEGER", "BOOLEAN", false},   {"BOOLEAN", "LONGBOOL", true},    {"VARIANT", "INTEGER", true},
    {"INTEGER", "VARIANT", true},    {"REAL", "VARIANT", true},        {"VARIANT", "REAL", true},
    {"CURRENCY", "INTEGER", true},   {"EXTENDED", "COMP", true},       {"CHAR", "BYTE", false},
    {"CHAR", "VARIANT", true},       {"VARIANT", "CHAR", true},        {"CHAR", "CHAR", true},
    // strings
    {"TCSTR", "TSHORT", true},       {"ANSISTRING", "TCHARS", true},   {"TSTR10", "TSHORT", true},
    {"TSHORT", "VARIANT", true},     {"TSHORT", "CHAR", false},        {"TCHARS", "TARR1", false},
    // enumerations
    {"TCOLOR", "TPART", true},       {"TPART", "TCOLOR", true},        {"TCOLOR", "TOTHER", false},
    // records
    {"TREC1", "TREC2", true},        {"TREC1", "TRECSWAPPED", false},  {"TREC1", "TRECSHORT", false},
    {"VARIANT", "TVARDATA", true},   {"TVARDATA", "VARIANT", true},    {"TREC1", "VARIANT", false},
    // arrays
    {"TARR1", "TARR2", true},        {"TARR1", "TARR3", false},        {"TARR1", "TARRW", false},
    // pointers
    {"PINT", "PINT2", true},         {"PINT", "PCHR", false},
    {"PINT", "PBYTE", true},         {"POINTER", "PINT", true},        // targets by the integer rule
    {"POINTER", "TPROC1", true},     {"TMETH", "POINTER", true},       {"POINTER", "TMETH", true},
    {"PINT", "INTEGER", false},
    // sets
    {"TSET1", "TSET1", true},        {"TSET1", "TSET2", false},
    // procedural types: parameters by type name
    {"TPROC1", "TPROC2", true},      {"TPROC1", "TPROC3", false},      {"TFUNC1", "TFUNC2", false},
    {"TPROC1", "TFUNC1", false},
    // files
    {"TEXT", "FILE", true},          {"TINTFILE", "TEXT", true},       {"TEXT", "INTEGER", false},
};

}  // namespace

// One parse supplies the types for all rows, so a mistake in kTypes ends the test before a pair is
// compared. TypesCompatible returns its answer, where CompareTypes in the next test throws.
TEST(CompareTypes, TableOfPairs) {
  auto p = ParseDecls(kTypes);
  ASSERT_FALSE(p->stopped) << p->fatal.message << " line " << p->fatal.line;
  for (const Pair &c : kPairs) {
    TypeRecord *a = p->TypeOf(c.a), *b = p->TypeOf(c.b);
    ASSERT_NE(a, nullptr) << c.a;
    ASSERT_NE(b, nullptr) << c.b;
    EXPECT_EQ(TypesCompatible(a, b, p->ctx.diag), c.compatible) << c.a << " <- " << c.b;
  }
}

// CompareTypes reports by throwing. The FAIL after each call catches a return without an error,
// and since FAIL leaves the function, the cases after it are then not run.
TEST(CompareTypes, IncompatibleIsTypeConflictAndNilIsInternal) {
  auto p = ParseDecls("");
  Diagnostics &diag = p->ctx.diag;
  try {
    CompareTypes(p->TypeOf("BOOLEAN"), p->TypeOf("INTEGER"), diag);
    FAIL() << "no error";
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 19);
    EXPECT_EQ(e.message, "Type conflict");
  }
  try {
    // The fourth argument takes the place of the default error number, 19.
    CompareTypes(p->TypeOf("BOOLEAN"), p->TypeOf("INTEGER"), diag, 43);
    FAIL() << "no error";
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 43);
  }
  try {
    // A null type is reported as error 256 and not as a type conflict.
    CompareTypes(nullptr, p->TypeOf("INTEGER"), diag);
    FAIL() << "no error";
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 256);
    EXPECT_NE(e.message.find("Illegal type in CompareTypes"), std::string::npos);
  }
}

// Kind and number are checked separately because they do not match one to one: SMALLINT has the
// kind of INTEGER but a number of its own, 6 against 1. Some numbers, such as 8 to 10, have no row
// here.
TEST(PredefinedTypes, NumbersKindsAndStandardIdentifiers) {
  auto p = ParseDecls("");
  struct {
    const char *name;
    int32_t kind;
    uint32_t number;
  } cases[] = {{"SHORTINT", tyShortInt, 0}, {"INTEGER", tyInteger, 1},  {"LONGINT", tyLongInt, 2},
               {"BYTE", tyByte, 3},         {"WORD", tyWord, 4},        {"LONGWORD", tyLongWord, 5},
               {"SMALLINT", tyInteger, 6},  {"BOOLEAN", tyBoolean, 7},  {"REAL", tyReal, 11},
               {"EXTENDED", tyExtended, 14}, {"CHAR", tyChar, 16},      {"VARIANT", tyVariant, 17},
               {"POINTER", tyPointer, 18},  {"SHORTSTRING", tyShortString, 19}, {"ANSISTRING", tyAnsiString, 21},
               {"TEXT", tyText, 22},        {"FILE", tyFile, 23},       {"CURRENCY", tyCurrency, 24}};
  for (auto &c : cases) {
    IdentRecord *id = p->Find(c.name);
    ASSERT_NE(id, nullptr) << c.name;
    EXPECT_EQ(id->Kind, tkTypDesc) << c.name;
    EXPECT_EQ(id->Type->Kind, c.kind) << c.name;
    EXPECT_EQ(id->TypeId, kPredefinedTypeBase + c.number) << c.name;
  }
  EXPECT_EQ(p->Find("TRUE")->Value, 1u);
  EXPECT_EQ(p->Find("FALSE")->Value, 0u);
  // This compares pointers: TRUE must refer to the very type record held in std, not to an equal
  // one.
  EXPECT_EQ(p->Find("TRUE")->Type, p->fe->std.boolean);
  EXPECT_EQ(p->Find("WRITELN")->Kind, tkStdProc);
  EXPECT_EQ(p->Find("ASSIGNED")->Kind, tkStdFunc);
  // 58 is kStdAssigned in std_ids.h, the number by which the routine is told apart from the other
  // standard ones.
  EXPECT_EQ(p->Find("ASSIGNED")->Value, 58u);
  // STRING and CSTRING are keywords: not entered by name.
  EXPECT_EQ(p->Find("STRING"), nullptr);
  EXPECT_EQ(p->Find("CSTRING"), nullptr);
  // The index of a string ends at 255, the most that a length byte can count.
  EXPECT_EQ(p->fe->std.string->IndexType->High, 255);
  EXPECT_EQ(p->fe->std.ansiString->IndexType->Low, 1);
}

// CompareParamLists counts an error and returns, unlike CompareTypes, so the comparisons can
// follow one another without a try block. P2 repeats P1 and adds no error; P3 lacks the VAR and P4
// the second parameter, and each of them adds exactly one.
TEST(CompareParamLists, MatchingAndMismatchingHeadings) {
  auto p = ParseDecls(
      "type P1 = procedure(A: Integer; var B: Byte);\n"
      "     P2 = procedure(A: Integer; var B: Byte);\n"
      "     P3 = procedure(A: Integer; B: Byte);\n"
      "     P4 = procedure(A: Integer);\n");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  Diagnostics &diag = p->ctx.diag;
  // The checks below are relative to this count, so they do not depend on what was counted before.
  int before = diag.Errors();
  CompareParamLists(p->TypeOf("P1")->Routine, p->TypeOf("P2")->Routine, diag);
  EXPECT_EQ(diag.Errors(), before);
  CompareParamLists(p->TypeOf("P1")->Routine, p->TypeOf("P3")->Routine, diag);  // VAR against value
  EXPECT_EQ(diag.Errors(), before + 1);
  CompareParamLists(p->TypeOf("P1")->Routine, p->TypeOf("P4")->Routine, diag);  // one list longer
  EXPECT_EQ(diag.Errors(), before + 2);
  // This reads the last message only, the one from the comparison with P4.
  EXPECT_EQ(parsetest::Messages().back().text, "Header does not match previous definition");
}
