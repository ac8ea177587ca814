// Every error of a script: its message and the line it is reported on.
#include "rc_fixture.h"

namespace tv::rc::test {
namespace {

// One faulty script with the error it must raise. The target comes last with a default, so that
// only the Win95 rows have to name it.
struct ErrorCase {
  std::string script;
  Err code;
  // Compared as a prefix of the real message, so a row may leave out a tail such as a path in the
  // temporary directory.
  const char *message;
  // Counted from 1 in the script text, including the lines that the helpers below put in front.
  uint16_t line;
  Target target = Target::Os2;
};

const char kDlgHead[] = "DLGTEMPLATE 1\nBEGIN\nDIALOG \"T\", 1, 0, 0, 100, 100\nSTYLE WS_VISIBLE\nFLAGS NO_FLAGS\nBEGIN\n";

std::string Dlg(const std::string &controls) { return kDlgHead + controls + "END\nEND\n"; }
std::string Menu(const std::string &items) { return "MENU 1\nBEGIN\n" + items + "END\n"; }
std::string Accel(const std::string &entry) { return "ACCELTABLE 1\nBEGIN\n" + entry + "\nEND\n"; }
// The second line is 5 + 251 = 256 characters long, one more than the limit of 255.
std::string LongLine() { return "CONST\nA = 1" + std::string(251, ' ') + "\n"; }

const ErrorCase kCases[] = {
    {"BEGIN\n", Err::CommandNotFound, "Command BEGIN not found", 1},
    {"\n\n100, 2\n", Err::CommandNotFound, "Command 100, not found", 3},
    {"ICON 1 a /* open\n*/\n", Err::CommentEnd, "Unexpected end of comment", 1},
    {"{$I x\n", Err::IncludeCommand, "Illegal include command", 1},
    {"CONST\nA = 1\nA = 2\n", Err::DuplicateConstant, "Duplicate constant:A", 3},
    {"CONST\nCM_OK = 1\n", Err::DuplicateConstant, "Duplicate constant:CM_OK", 2},
    {"CONST\nA = B\n", Err::NumericFormat, "Illegal numeric format", 2},
    {"CONST\nA = 1 - 2 + 3\n", Err::NumericFormat, "Illegal numeric format", 2},
    {"CONST\nMY BIG CONST = 1\n", Err::IllegalConstant, "Illegal constant:MYBIG CONST", 2},
    {"MENU X\n", Err::NumericFormat, "Illegal numeric format", 1},
    {"MENU 1\nMENUITEM \"a\", 1\n", Err::BeginExpected, "BEGIN expected", 2},
    {Menu("MENUITEM a, 1\n"), Err::SyntaxError, "Syntax error", 3},
    {Menu("MENUITEM \"a\", 1, MIS_TEXT, MIA_CHECKED, X\n"), Err::SyntaxError, "Syntax error", 3},
    {Menu("MENUITEM SEPARATOR X\n"), Err::SyntaxError, "Syntax error", 3},
    {Menu("MENUITEM \"a\", 1, MIS_TEXT+MIS_BREAK\n"), Err::MenuStyle, "Illegal menu style:MIS_TEXT+MIS_BREAK", 3},
    {Menu("MENUITEM \"a\", 1, MIS_TEXT, MIA_X\n"), Err::MenuAttr, "Illegal menu attribute:MIA_X", 3},
    {Menu("DIALOG \"a\"\n"), Err::UnknownCommand, "Unknown command DIALOG", 3},
    {Menu("MENUITEM \"" + std::string(41, 'x') + "\", 1\n"), Err::MenuTextTooLong,
     "Menu text longer than 40 characters", 3},
    {"DLGTEMPLATE 1\nDIALOG\n", Err::BeginExpected, "BEGIN expected", 2},
    {"DLGTEMPLATE 1\nBEGIN\nSTYLE X\n", Err::DialogExpected, "DIALOG expected", 3},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG , 1, 0, 0, 1, 1\n", Err::SyntaxError, "Syntax error", 3},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"abc, 1, 0, 0, 1, 1\n", Err::StringExceedsLine, "String constant exceeds line", 3},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG NAME, 1, 0, 0, 1, 1\n", Err::StringExpected, "String expected", 3},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"a\", 1, 0, 0, 1, 1, 2\n", Err::NumericFormat, "Illegal numeric format", 3},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"a\", 1, 0, 0, 1, 1\nFLAGS X\n", Err::StyleExpected, "STYLE expected", 4},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"a\", 1, 0, 0, 1, 1\nSTYLE WS_VISIBLE\nBEGIN\n", Err::FlagsExpected,
     "FLAGS expected", 5},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"a\", 1, 0, 0, 1, 1\nSTYLE WS_VISIBLE|\n", Err::FlagsExpected,
     "FLAGS expected", 4},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"a\", 1, 0, 0, 1, 1\nSTYLE |WS_VISIBLE\n", Err::DialogStyle,
     "Illegal dialog style:", 4},
    {"DLGTEMPLATE 1\nBEGIN\nDIALOG \"a\", 1, 0, 0, 1, 1\nSTYLE WS_VISIBLE\nFLAGS FCF_X\n", Err::DialogFlag,
     "Illegal dialog flag:FCF_X", 5},
    {Dlg("CTLDATA 1\n"), Err::DialogControl, "Illegal dialog control", 7},
    {Dlg("PUSHBUTTON \"a\", 1, 0, 0, 1, 1\nFLAGS NO_FLAGS\n"), Err::StyleExpected, "STYLE expected", 8},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nSTYLE WS_VISIBLE\n"), Err::TypeExpected, "TYPE expected", 8},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nTYPE WC_X\n"), Err::DialogType, "Illegal dialog type:WC_X", 8},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE WS_VISIBLE\nCTLDATA 1\n"),
     Err::FlagsExpected, "FLAGS expected", 10},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nCTLDATA 65536\n"),
     Err::RangeCheck, "Range check", 11},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nCTLDATA -1\n"),
     Err::RangeCheck, "Range check", 11},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nCTLDATA , 1\n"),
     Err::SyntaxError, "Syntax error", 11},
    {Dlg("CONTROL \"a\", 1, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nCTLDATA "
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22\n")
        ,
     Err::TooManyCtlData, "More than 21 CTLDATA values", 11},
    {Dlg("SLIDER \"a\", 1, 0, 0, 1, 1\n"), Err::NotForWin95, "Control not supported for Win95", 7,
     Target::Win95},
    {Dlg("LTEXT \"a\", 1, 0, 0, 1, 1\nSTYLE NO_STYLE\nPRESPARAMS PP_X, 1\n"), Err::PresParamType,
     "Illegal PresParam type", 9},
    {Dlg("LTEXT \"a\", 1, 0, 0, 1, 1\nSTYLE NO_STYLE\nPRESPARAMS PP_FONTNAMESIZE, 8.Helv\n"),
     Err::StringExpected, "String expected", 9},
    {Dlg("LTEXT \"a\", 1, 0, 0, 1, 1\nSTYLE NO_STYLE\nPRESPARAMS PP_FOREGROUNDCOLOR, 1, CM_OK, 2\n"),
     Err::NumericFormat, "Illegal numeric format", 9},
    {Dlg("LTEXT \"a\", 1, 0, 0, 1, 1\nSTYLE NO_STYLE\nPRESPARAMS PP_BORDERCOLORINDEX, CLR_RED, 5\n"),
     Err::ColorIndex, "Illegal Color index", 9},
    {Dlg("LTEXT \"a\", 1, 0, 0, 1, 1\nSTYLE NO_STYLE\n" + [] {
           std::string s;
           for (int i = 0; i < 21; ++i) s += "PRESPARAMS PP_BORDERCOLOR, 1, 2, 3\n";
           return s;
         }())
        ,
     Err::TooManyPresParams, "Too many PRESPARAMS", 29},
    {"STRINGTABLE 0\n", Err::StringTableId, "Invalid or missing StringTable id or name", 1},
    {"STRINGTABLE\n", Err::StringTableId, "Invalid or missing StringTable id or name", 1},
    {"STRINGTABLE 1X\n", Err::StringTableId, "Invalid or missing StringTable id or name", 1},
    {"STRINGTABLE 1\nBEGIN\n1 \"a\"\nEND\n", Err::NumericFormat, "Illegal numeric format", 3},
    {"STRINGTABLE 1\nBEGIN\n1, a\nEND\n", Err::SyntaxError, "Syntax error", 3},
    {"STRINGTABLE 1\nBEGIN\n1, \"a\"\nEND\nSTRINGTABLE 2\nBEGIN\n1, \"b\"\nEND\n", Err::DuplicateString,
     "Duplicate string table entry", 7},
    {"STRINGTABLE 1\nBEGIN\n70000, \"a\"\nEND\n", Err::StringIdRange,
     "String table entry id out of range (0-65535)", 3},
    {"STRINGTABLE N\nBEGIN\n70000, \"a\"\nEND\n", Err::StringIdRange,
     "String table entry id out of range (0-65535)", 3},
    {"STRINGTABLE N\nBEGIN\n3, \"a\"\n3, \"b\"\nEND\n", Err::DuplicateString, "Duplicate string table entry", 4},
    {"ICON 1X a.ico\n", Err::ImageName, "Invalid icon/Bitmap name", 1},
    {"\nBITMAP 1 missing.bmp\n", Err::ImageNotFound, "Icon/Bitmap not found:", 2},
    {Accel("\"ab\", 1, CHAR"), Err::CharExpected, "Char expected", 3},
    {Accel("F1, 1, VIRTUALKEY"), Err::IllegalConstant, "Illegal constant:F1", 3},
    {Accel("256, 1, CHAR"), Err::RangeCheck, "Range check", 3},
    {Accel("65, 1"), Err::AccelFlag, "Illegal Accelerator flag:", 3},
    {Accel("65, 1, CHAR|BOLD"), Err::AccelFlag, "Illegal Accelerator flag:BOLD", 3},
    {"ACCELTABLE 1\nBEGIN\nEND\n", Err::IllegalConstant, "Illegal constant:END", 3},
    {"ACCELTABLE 1\nBEGIN\n65, 1, CHAR\nEND\n", Err::NotForWin95Table, "Table not supported for Win95", 1,
     Target::Win95},
    {"HELPTABLE 1\nBEGIN\nEND\n", Err::HelpItemExpected, "HELPITEM expected", 3},
    {"HELPTABLE 1\nBEGIN\nHELPSUBITEM 1, 2\nEND\n", Err::HelpItemExpected, "HELPITEM expected", 3},
    {"HELPSUBTABLE 1\nBEGIN\nHELPITEM 1, 2, 3\nEND\n", Err::HelpSubItemExpected, "HELPSUBITEM expected", 3},
    {"ASSOCTABLE 1\nBEGIN\nname, \"*.x\", 0, a.ico\nEND\n", Err::QuoteExpected, "\" expected", 3},
    {"ASSOCTABLE 1\nBEGIN\n, \"*.x\", 0, a.ico\nEND\n", Err::SyntaxError, "Syntax error", 3},
    {"ASSOCTABLE 1\nBEGIN\n\"n\", \"*.x\", EAF_REUSEICON|EAF_UNCHANGEABLE, a.ico\nEND\n", Err::NumericFormat,
     "Illegal numeric format", 3},
    {LongLine(), Err::LineTooLong, "Line longer than 255 characters", 2},
};

// Takes an index into kCases rather than the row itself, so each row becomes a test of its own and
// a failure does not hide the rows after it.
class ErrorTable : public RcTest, public ::testing::WithParamInterface<size_t> {};

// Checks the code as well as the text, since some rows share a message beginning or a line. The
// script is printed with each failure because the test name holds only a number.
TEST_P(ErrorTable, ReportsMessageAndLine) {
  const ErrorCase &c = kCases[GetParam()];
  CompileOutcome out = Run(c.script, c.target);
  EXPECT_FALSE(out.ok) << c.script;
  EXPECT_EQ(out.code, c.code) << c.script;
  EXPECT_EQ(out.message.substr(0, std::string(c.message).size()), c.message) << c.script;
  EXPECT_EQ(out.line, c.line) << c.script;
  // A failed run must leave neither kind of output, whichever target the row asks for.
  EXPECT_FALSE(std::filesystem::exists(Path("TEST.KRF")) || std::filesystem::exists(Path("TEST.KRW")));
}

// The range excludes its end, so it covers every row, and new rows are picked up without a change
// here.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorTable, ::testing::Range<size_t>(0, std::size(kCases)));

using Errors = RcTest;

TEST_F(Errors, IncludeErrorsReportTheDirectiveLine) {
  WriteText(Path("INNER.INC"), "CONST\nA = 1\nA = 2\n");
  CompileOutcome out = Run("\n{$I inner}\n");
  EXPECT_EQ(out.message, "Duplicate constant:A");
  EXPECT_EQ(out.line, 2);
  // nest is fine as a file; it fails because it contains a directive of its own, so only one level
  // of includes is accepted.
  WriteText(Path("NEST.INC"), "{$I inner}\n");
  EXPECT_EQ(Run("{$I nest}\n").code, Err::NestedInclude);
  // The name is reported in upper case with the extension added, although the directive says none.
  EXPECT_EQ(Run("{$I none}\n").message, "Could not open include file:" + dir_ + "/NONE.INC");
}

TEST_F(Errors, ImageVanishingBeforeWriting) {
  // Measured while parsing; the copy happens when the file is written.
  WriteText(Path("A.BMP"), "BM..");
  CompileRequest r;
  WriteText(Path("TEST.RC"), "BITMAP 1 a.bmp\n");
  r.paths = ResolveScript(Path("TEST.RC"));
  r.outputPath = Path("TEST.KRF");
  // The request is built by hand so that hooks can be passed to Compile. The generating hook runs
  // after parsing and before the images are copied, which is the one moment where the file can
  // change between the two reads.
  CompileHooks hooks;
  hooks.generating = [&](const CompileContext &) { std::filesystem::remove(Path("A.BMP")); };
  CompileOutcome out = Compile(r, hooks);
  EXPECT_EQ(out.message, "File not found:" + dir_ + "/A.BMP");
}

// The image has 6 bytes when it is measured and 2 when it is copied. The sizes written ahead of
// the data would no longer fit, so the run must fail and remove what it had begun to write.
TEST_F(Errors, ImageShrinkingBeforeWriting) {
  WriteText(Path("A.BMP"), "BM....");
  WriteText(Path("TEST.RC"), "BITMAP 1 a.bmp\n");
  CompileRequest r;
  r.paths = ResolveScript(Path("TEST.RC"));
  r.outputPath = Path("TEST.KRF");
  CompileHooks hooks;
  hooks.generating = [&](const CompileContext &) { WriteText(Path("A.BMP"), "BM"); };
  EXPECT_EQ(Compile(r, hooks).message, "Disk read error");
  EXPECT_FALSE(std::filesystem::exists(Path("TEST.KRF")));
}

// For Win95 the image files are taken apart, so their structure is checked; for OS/2 the same
// short file is accepted as an icon.
TEST_F(Errors, Win95ImageFiles) {
  WriteText(Path("SHORT.BMP"), "BM");
  // A valid header that announces one image, followed by a directory entry of 16 bytes FF, whose
  // size and offset lie far outside the file. The explicit length 6 is needed because the literal
  // contains zero bytes.
  WriteText(Path("BAD.ICO"), std::string("\0\0\1\0\1\0", 6) + std::string(16, '\xFF'));
  EXPECT_EQ(Run("BITMAP 1 short.bmp\n", Target::Win95).message,
            "Bitmap file shorter than its 14-byte header:" + dir_ + "/SHORT.BMP");
  EXPECT_EQ(Run("\nICON 1 bad.ico\n", Target::Win95).message, "Illegal icon file:" + dir_ + "/BAD.ICO");
  EXPECT_EQ(Run("ICON 1 short.bmp\n", Target::Win95).code, Err::IconFile);
  EXPECT_TRUE(Run("ICON 1 short.bmp\n", Target::Os2).ok);
}

// Missing directories are not created. Writing starts after the whole script has been read, hence
// the error names the last line, 3.
TEST_F(Errors, DestinationCannotBeWritten) {
  WriteText(Path("TEST.RC"), "MENU 1\nBEGIN\nEND\n");
  CompileRequest r;
  r.paths = ResolveScript(Path("TEST.RC"));
  r.outputPath = Path("no/such/dir/TEST.KRF");
  CompileOutcome out = Compile(r);
  EXPECT_EQ(out.message, "Could not open destination file " + r.outputPath);
  EXPECT_EQ(out.line, 3);
}

TEST_F(Errors, FailedCompileRemovesOlderOutput) {
  // Produces the older file that the failing run below has to remove.
  ASSERT_TRUE(Run("MENU 1\nBEGIN\nEND\n").ok);
  ASSERT_TRUE(std::filesystem::exists(Path("TEST.KRF")));
  EXPECT_FALSE(Run("MENU 1\nBEGIN\nBOGUS\nEND\n").ok);
  EXPECT_FALSE(std::filesystem::exists(Path("TEST.KRF")));
}

TEST_F(Errors, NamedDataBeyondItsCount) {
  // 70000 bytes are more than the 65535 a named resource may hold. The message gives the name in
  // upper case although the script writes Big.
  WriteText(Path("BIG.BMP"), std::string(70000, 'b'));
  CompileOutcome out = Run("\nBITMAP Big big.bmp\n");
  EXPECT_EQ(out.message, "Named resource data of 64 KB or more:BIG");
  EXPECT_EQ(out.line, 2);
  std::string table = "STRINGTABLE Names\nBEGIN\n";
  // Each entry adds 3 + 230 = 233 bytes, and 281 of them make 65473, which still fits. The text is
  // kept to 230 characters so that the line stays below 255 and the size limit is the one that is
  // hit.
  for (int i = 0; i < 300; ++i) table += std::to_string(i) + ", \"" + std::string(230, 'x') + "\"\n";
  out = Run(table + "END\n");
  EXPECT_EQ(out.code, Err::NamedDataTooLarge);
  EXPECT_EQ(out.line, 3 + 281);  // the 282nd entry of 233 bytes passes 65535
}

TEST_F(Errors, MenuNestingIsBounded) {
  std::string nest;
  for (int i = 0; i < 300; ++i) nest += "SUBMENU \"s\", 1\nBEGIN\n";
  CompileOutcome out = Run("MENU 1\nBEGIN\n" + nest);
  EXPECT_EQ(out.message, "Menus nested deeper than 255 levels");
  EXPECT_EQ(out.line, 3 + 2 * 255);  // the 256th SUBMENU line
}

// Repeated CONST lines open nothing new. A parser that called itself for each of the 200000 lines
// would exhaust the stack, so the section has to be handled by a loop.
TEST_F(Errors, LongRunsOfConstLinesNeedNoStack) {
  std::string script;
  for (int i = 0; i < 200000; ++i) script += "CONST\n";
  EXPECT_TRUE(Run(script + "MENU 1\nBEGIN\nEND\n").ok);
}

// No line has been read when the script cannot be opened, yet the reported line is 1, never 0. The
// RC extension in the message was added by ResolveScript.
TEST_F(Errors, MissingScript) {
  CompileRequest r;
  r.paths = ResolveScript(Path("NOPE"));
  r.outputPath = Path("NOPE.KRF");
  CompileOutcome out = Compile(r);
  EXPECT_EQ(out.message, "Could not open sourcefile " + dir_ + "/NOPE.RC");
  EXPECT_EQ(out.line, 1);
}

}  // namespace
}  // namespace tv::rc::test
