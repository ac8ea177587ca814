// Whole declaration parts through the front end: every type form, nested
// scopes, forward pointers, and the errors of the declaration parser with
// their numbers, texts and positions.
#include <gtest/gtest.h>

#include <sstream>

#include "module_helpers.h"
#include "parse_helpers.h"

using namespace tv;
using parsetest::Parse;
using parsetest::ParseDecls;
using parsetest::ReadFixture;

// Parses one source that holds the declaration forms together. The fixture is shared with
// SectionsReadBack, which reads the resulting symbols back, so a change to it has to keep the
// names and sizes expected there.
TEST(Declarations, AllTypeFormsCompile) {
  auto p = Parse(ReadFixture("all_types.pas"));
  // A fatal error ends the parse, so its text and position are printed here; without them a
  // failure would not tell which declaration of the fixture was refused.
  ASSERT_FALSE(p->stopped) << p->fatal.message << " at " << p->fatal.line << "," << p->fatal.column;
  EXPECT_EQ(p->Errors(), 0);
}

namespace {

// One error fixture: the fatal error's number and text, its line, and a
// piece of that line at (or right after) which the error is reported.
struct ErrorCase {
  // Name handed to ReadFixture; it also labels each failed check, since all rows run inside one
  // test.
  const char *file;
  int number;
  const char *message;
  // Counted from 1, as LineOf and the reported position both count.
  int line;
  // Located by its first occurrence on the line, so the piece must be long enough not to match
  // earlier text. That is why many rows include the following delimiter, as in "1;" or "256]".
  const char *at;
};

// Several rows share a number and differ in their text: 24 stands for four different syntax
// errors, and 55 comes with and without a detail in parentheses. Number and text are therefore
// both compared, and the text must match in full.
const ErrorCase kErrors[] = {
    {"e_duplicate.pas", 3, "Duplicate identifier (X)", 4, "X"},
    {"e_undefined.pas", 2, "Undefined identifier (TUnknown)", 3, "TUnknown"},
    {"e_const_mismatch.pas", 19, "Type conflict", 3, "1;"},
    {"e_div_zero.pas", 108, "Division by zero", 4, "Z;"},
    {"e_bad_subrange.pas", 55, "Range check error", 3, "1;"},
    {"e_const_expected.pas", 13, "Constant expected", 5, "V;"},
    {"e_forward.pas", 96, "Undefined forward definition (TMissing)", 4, "var"},
    {"e_threadvar.pas", 109, "Local THREADVAR declarations are not allowed", 3, "threadvar"},
    {"e_string_dim.pas", 57, "Illegal string dimension", 3, "256]"},
    {"e_set_of_integer.pas", 103, "Set constant out of range", 3, "Integer;"},
    {"e_empty_enum.pas", 44, "Identifier expected", 3, ")"},
    {"e_array_dim.pas", 55, "Range check error (Illegal array dimension or longint overflow)", 3, "1]"},
    {"e_packed_set.pas", 24, "Syntax error (ARRAY or RECORD expected)", 3, "set"},
    {"e_cdecl.pas", 24, "Syntax error (CDECL or Semicolon expected)", 3, "cdex"},
    {"e_result_type.pas", 62, "Illegal function result type", 3, "Text;"},
    {"e_missing_comma.pas", 24, "Syntax error ( , or : extected)", 3, "B"},
    {"e_pointer_target.pas", 61, "Type identifier expected", 3, "5"},
    {"e_illegal_type.pas", 59, "Illegal type", 3, "begin"},
    {"e_set_range.pas", 103, "Set constant out of range", 3, "300]"},
    {"e_illegal_set.pas", 58, "Illegal set", 3, "Real;"},
    {"e_var_ident.pas", 44, "Identifier expected", 3, "1:"},
    {"e_assign_mismatch.pas", 19, "Type conflict", 5, "'text';"},
};

std::string LineOf(const std::string &text, int line) {
  std::istringstream in(text);
  std::string s;
  for (int i = 0; i < line && std::getline(in, s); ++i) {
  }
  return s;
}

}  // namespace

// The ASSERT checks leave the whole test, so the rows after a fixture that is empty or parses
// without a fatal error are not tried. The EXPECT checks let the loop go on to the next row.
TEST(Declarations, ErrorsComeWithNumberTextAndPosition) {
  for (const ErrorCase &c : kErrors) {
    std::string text = ReadFixture(c.file);
    // Stops on an empty text before it reaches the parser, where it would show up as a misleading
    // error number.
    ASSERT_FALSE(text.empty()) << c.file;
    auto p = Parse(text);
    ASSERT_TRUE(p->stopped) << c.file;
    EXPECT_EQ(p->fatal.number, c.number) << c.file;
    EXPECT_EQ(p->fatal.message, c.message) << c.file;
    EXPECT_EQ(p->fatal.line, c.line) << c.file;
    // The column lies within the piece named or just after it.
    std::string line = LineOf(text, c.line);
    // A piece absent from the line means that the table and the fixture disagree; the next check
    // reports that instead of computing a column from npos.
    size_t at = line.find(c.at);
    ASSERT_NE(at, std::string::npos) << c.file;
    // find counts from 0 and columns count from 1. A two-character piece found at index 20 gives
    // first 21 and last 23, so both of its characters and the column right after it are accepted.
    int first = static_cast<int>(at) + 1, last = first + static_cast<int>(std::strlen(c.at));
    EXPECT_GE(p->fatal.column, first) << c.file;
    EXPECT_LE(p->fatal.column, last) << c.file;
  }
}

// Nests record types and then BEGIN blocks 3000 deep. The parser has to end with fatal error 24
// instead of exhausting the native stack. The message is not compared.
TEST(Declarations, DeepNestingIsAnOrderlyError) {
  std::string types = "type T = ";
  for (int i = 0; i < 3000; ++i) types += "record A: ";
  types += "Byte;";
  auto p = ParseDecls(types);
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 24);
  // Blanks and BEGINs share one source line: 3000 blanks plus 3000 times six characters make it
  // 21000 characters long.
  std::string body = "program T;\nbegin\n" + std::string(3000, ' ');
  for (int i = 0; i < 3000; ++i) body += "begin ";
  auto q = Parse(body);
  ASSERT_TRUE(q->stopped);
  EXPECT_EQ(q->fatal.number, 24);
}

// Looks symbols up by their upper-case spelling, however the fixture writes them, and checks
// values, kinds and sizes.
TEST(Declarations, SectionsReadBack) {
  auto p = Parse(ReadFixture("all_types.pas"));
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  EXPECT_EQ(p->Find("HALF")->Value, 5u);
  EXPECT_EQ(std::string(NameText(ConstText(p->Find("GREETING")))), "Hello, World");
  EXPECT_EQ(p->Find("LETTER")->Type->Kind, tyChar);
  EXPECT_EQ(p->Find("BIG")->Value, 0xFFFFFFFFu);
  EXPECT_EQ(p->Find("GREEN")->Value, 1u);
  // Compares type records by address: the enumeration constant points at the very record that
  // TCOLOR names. The alias check below works the same way, so an alias must share its record and
  // not copy it.
  EXPECT_EQ(p->Find("GREEN")->Type, p->TypeOf("TCOLOR"));
  EXPECT_EQ(p->TypeOf("TPRIMARY")->Kind, tyEnum);
  EXPECT_EQ(p->TypeOf("TPRIMARY")->High, 2);
  EXPECT_EQ(p->TypeOf("TALIAS"), p->TypeOf("TVECTOR"));
  EXPECT_EQ(p->TypeOf("TBUFFER")->Size, 1001);
  EXPECT_EQ(p->TypeOf("TINTFILE")->Size, 312);
  EXPECT_EQ(p->TypeOf("TUNTYPED"), p->fe->std.file);
  EXPECT_EQ(p->TypeOf("TMETHOD")->Kind, tyMethodProc);
  EXPECT_EQ(p->TypeOf("TFUNC")->Kind, tyFuncType);
  EXPECT_EQ(p->TypeOf("TCPROC")->Routine->ProcFlags & kProcCDecl, kProcCDecl);
  // A pointer type's Target is the identifier of the type pointed to, not its type record.
  EXPECT_EQ(p->TypeOf("PSTRING")->Target, p->fe->std.stringIdent);
  EXPECT_EQ(p->TypeOf("TNODE")->Size, 8);
  IdentRecord *alias = p->Find("ALIAS");
  EXPECT_TRUE(IsAbsoluteVar(alias));
  // For a variable declared over another one, ResultVar leads to the variable whose storage it
  // shares, here I.
  EXPECT_EQ(alias->ResultVar, p->Find("I"));
  EXPECT_TRUE(p->Find("COUNTER")->Flags & kIdentThreadVar);
  EXPECT_EQ(p->Find("SMALL")->Kind, tkSetConstant);
  // Nested scopes: Inner's local is not visible outside.
  EXPECT_EQ(p->Find("DEEP"), nullptr);
  // The local is reached through its routine, which shows that it was stored although a plain
  // lookup does not find such names.
  EXPECT_NE(p->Member("OUTER", "LOCAL"), nullptr);
}

// A switch counts from where it stands in the source: S keeps the long string type after {$H-},
// and T2, declared later, gets the short one.
TEST(Declarations, SwitchesChangeTypeNames) {
  auto p = ParseDecls("{$H+} type S = string; {$H-} type T2 = string;");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  EXPECT_EQ(p->TypeOf("S")->Kind, tyAnsiString);
  EXPECT_EQ(p->TypeOf("T2")->Kind, tyShortString);
  // Needs a parse of its own, since it checks the Integer size under a different switch, here 4
  // bytes.
  auto q = ParseDecls("{$USE32+} var I: Integer;");
  ASSERT_FALSE(q->stopped) << q->fatal.message;
  EXPECT_EQ(q->TypeOf("I")->Size, 4);
}

// A is used as an array bound in the same interface section that declares it. The interface flag
// must mark A and stay off X, which is declared after IMPLEMENTATION.
TEST(Declarations, UnitWithInterfaceAndImplementation) {
  auto p = Parse("unit U;\ninterface\nconst A = 1;\ntype T = array[1..A] of Byte;\n"
                 "implementation\nvar X: T;\nend.\n",
                 "", "U.PAS");
  ASSERT_FALSE(p->stopped) << p->fatal.message;
  EXPECT_TRUE(p->Find("A")->Flags & kIdentInterface);
  EXPECT_FALSE(p->Find("X")->Flags & kIdentInterface);
}

// Calls the converter directly with a bare context. 4294967295 and $FFFFFFFF are the largest
// values that fit in 32 bits, so both bases are tested at their upper end.
TEST(Declarations, NumberValue) {
  CompileContext ctx;
  EXPECT_EQ(NumberValue("$1F", ctx.diag), 31u);
  EXPECT_EQ(NumberValue("$FFFFFFFF", ctx.diag), 0xFFFFFFFFu);
  EXPECT_EQ(NumberValue("0000", ctx.diag), 0u);
  EXPECT_EQ(NumberValue("4294967295", ctx.diag), 0xFFFFFFFFu);
  try {
    NumberValue("$1G", ctx.diag);
    // Reached when no exception was thrown; without it, silently accepting the bad digit would
    // pass the test.
    FAIL();
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 12);
    EXPECT_NE(e.message.find("Illegal character in hex number"), std::string::npos);
  }
}

// An element type that is still a forward class is allowed (a class is a
// 4-byte reference); any other forward name is an illegal forward.
TEST(Declarations, ArrayOfForwardClass) {
  auto p = modtest::Parse(
      modtest::SystemUnit("  TFwd = class;\n  TArr = array[1..3] of TFwd;\n  TFwd = class end;\n"), "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << modtest::Describe(*p);
  ASSERT_NE(p->Find("TARR"), nullptr);
  // Three elements of 4 bytes each make 12.
  EXPECT_EQ(p->Find("TARR")->Type->Size, 12);
  // The pointer declaration makes TLater a forward name. Using it as an element before its own
  // declaration is refused with 56, even though it is declared one line later.
  auto q = Parse("program E;\ntype P = ^TLater;\n  A = array[1..2] of TLater;\n  TLater = Byte;\nbegin\nend.\n");
  ASSERT_TRUE(q->stopped);
  EXPECT_EQ(q->fatal.number, 56);
}
