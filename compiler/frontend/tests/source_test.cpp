// Source input: line ends, progress, comments, directives, conditional
// compilation, include files, host buffers and excerpts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/hostpath.h"
#include "scan_helpers.h"

namespace {

using namespace tv;
using scantest::Messages;
using scantest::ScanTest;

// Fixture of the scanner tests: ScanTest supplies the context, the scanner and the calls that open
// and drain a text. Added here are a view of the file's settings and a listing of a text's
// identifiers.
class SourceTest : public ScanTest {
 protected:
  // The settings as the directives of the file have left them. ctx.settings holds those of the
  // whole call, which some tests copy over to give a file its starting state.
  const Settings &S() const { return ctx.fileSettings; }
  // Runs `text` to its end and returns the identifiers met.
  std::string IdentsOf(const std::string &text) {
    Open(text);
    std::string idents = Identifiers();
    scanner->CheckSourceEnd();
    return idents;
  }
};

// ---- line ends and positions ----------------------------------------------

TEST_F(SourceTest, EveryLineEndStartsOneLine) {
  struct Case {
    const char *name;
    const char *text;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n  c ?"},
      {"LF", "a\nb\n  c ?"},
      {"CR", "a\rb\r  c ?"},
      {"mixed", "a\r\nb\n  c ?"},
      {"mixed with CR", "a\rb\r\n  c ?"},
  };
  for (const Case &c : cases) {
    FatalErrorException fatal = FatalOf(c.text);
    EXPECT_EQ(fatal.number, 7) << c.name;
    EXPECT_EQ(fatal.line, 3) << c.name;
    EXPECT_EQ(fatal.column, 5) << c.name;
  }
}

TEST_F(SourceTest, LinesCountedToTheEnd) {
  // A line end at the very end still opens a further line, so "a\nb\n" has 3 lines and the empty
  // text 1. In "a\n\r\nb" the LF stands alone and the CR LF pair counts once, which also makes 3.
  struct Case {
    const char *text;
    int lines;
  } cases[] = {{"a\nb\n", 3}, {"a\r\nb\r\n", 3}, {"a\rb\r", 3}, {"a\n\r\nb", 3}, {"a\n\nb", 3},
               {"a\r\rb", 3}, {"", 1}, {"x", 1}};
  for (const Case &c : cases) {
    Open(c.text);
    Tokens();
    EXPECT_EQ(scanner->CurrentLine(), c.lines) << c.text;
  }
}

TEST_F(SourceTest, TokenPositionsOnEachLine) {
  for (const char *eol : {"\n", "\r\n", "\r"}) {
    Open(std::string("ab cd") + eol + "  ef" + eol + eol + "g");
    std::vector<std::pair<int, int>> positions;
    for (int t = scanner->GetToken(); t != tkEndOfText; t = scanner->GetToken()) {
      (void)t;
      positions.push_back({scanner->ErrorLine(), scanner->ErrorColumn()});
    }
    // The error position after each identifier is the character behind it.
    std::vector<std::pair<int, int>> expected = {{1, 3}, {1, 6}, {2, 5}, {4, 2}};
    EXPECT_EQ(positions, expected) << (eol[0] == '\r' ? (eol[1] ? "CRLF" : "CR") : "LF");
  }
}

TEST_F(SourceTest, ProgressEvery1024Lines) {
  for (const char *eol : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (int i = 1; i <= 2048; ++i) text += "x" + std::string(eol);
    // The message list outlasts the runs of this loop; without clearing it, the second round would
    // find the first round's two messages as well.
    Messages().clear();
    Open(text);
    Tokens();
    std::vector<int> lines;
    for (const auto &m : Messages()) {
      EXPECT_EQ(m.kind, TV_MSG_PROGRESS);
      EXPECT_EQ(m.file, "TEST.PAS");
      EXPECT_EQ(m.text, "");
      lines.push_back(m.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1024, 2048}));
  }
}

TEST_F(SourceTest, ProgressInsideAnIncludeNamesTheInclude) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tvscan-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string lines;
  for (int i = 0; i < 1100; ++i) lines += "y\n";
  // Binary mode keeps the line ends as written. The unnamed stream is closed at the end of the
  // statement, so the file is complete before the scan opens it. Its 1100 lines pass 1024 once and
  // stay below 2048, so one message is due.
  std::ofstream(dir / "long.inc", std::ios::binary) << lines;
  ctx.mainDir = dir.string();
  Open("a\n{$I LONG.INC} b");
  Tokens();
  // The directory goes before the checks, because ASSERT_EQ leaves the test at once when it fails.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].file, "LONG.INC");
  EXPECT_EQ(Messages()[0].line, 1024);
  EXPECT_EQ(scanner->CurrentLine(), 2);  // the main file's line is restored
}

// ---- comments -----------------------------------------------------------------

TEST_F(SourceTest, CommentsDoNotNest) {
  EXPECT_EQ(IdentsOf("a { b } c (* d } *) e /* f { */ g // h } i\n j {x(*} k (*)*) l"), "a c e g j k l");
  EXPECT_EQ(IdentsOf("a { (* } b *) c"), "a b c");  // "*)" then is two tokens
}

// A comment open at the end of its file is an error at the comment's
// start; it never runs on into the file that included it.
TEST_F(SourceTest, CommentOpenAtTheEndOfItsFile) {
  struct Case {
    // In the third text "* /" with a blank between is no closing mark. The last two texts have a
    // '}' or '*)' in the main file behind the include; a comment that ran on would end there and
    // go unreported.
    const char *text;
    const char *file;
    int line, column;
  } cases[] = {
      {"a\n  { never closed", "TEST.PAS", 2, 3},
      {"a (* never *\n closed", "TEST.PAS", 1, 3},
      {"a /* never * / closed", "TEST.PAS", 1, 3},
      {"a\n {$R+ the directive's comment is open", "TEST.PAS", 2, 2},
      {"a {$I open_brace.inc} } b", "OPEN_BRACE.INC", 2, 3},
      {"a\n{$I open_paren.inc} *) b", "OPEN_PAREN.INC", 1, 7},
  };
  for (const Case &c : cases) {
    FatalErrorException fatal = FatalOf(c.text);
    EXPECT_EQ(fatal.number, 18) << c.text;
    // Number 18 is shared with the plain "Unexpected End of source", so the text has to be
    // compared to tell an open comment from other early ends.
    EXPECT_EQ(fatal.message, "Unexpected End of source (inside comment)") << c.text;
    EXPECT_EQ(fatal.file, c.file) << c.text;
    EXPECT_EQ(fatal.line, c.line) << c.text;
    EXPECT_EQ(fatal.column, c.column) << c.text;
  }
  // A line comment ends with its file.
  EXPECT_EQ(IdentsOf("a {$I line_comment.inc} b"), "a inner b");
  EXPECT_EQ(IdentsOf("a // the last line"), "a");
}

TEST_F(SourceTest, ParenAndSlashAloneAreTokens) {
  Open("( / x");
  EXPECT_EQ(Tokens(), (std::vector<int>{tkLParen, tkSlash, tkName}));
}

// ---- switches and words ---------------------------------------------------

TEST_F(SourceTest, SwitchItems) {
  Open("{$I-,R+} {$Q+ , S+ ,V+} {$H+}{$D-}{$x+}");
  Tokens();
  EXPECT_EQ(S().switches['I'], 0);
  EXPECT_EQ(S().switches['R'], 1);
  EXPECT_EQ(S().switches['Q'], 1);
  EXPECT_EQ(S().switches['S'], 1);
  EXPECT_EQ(S().switches['V'], 1);
  EXPECT_EQ(S().switches['H'], 1);
  EXPECT_EQ(S().switches['X'], 1);
}

TEST_F(SourceTest, BooleanAlignmentAndOptimisation) {
  // Z is a second letter for the B switch: {$Z-} leaves complete evaluation off, and
  // IfOptExaminesTheSign finds B+ under Z and Z+ under b.
  Open("{$B+}");
  Tokens();
  EXPECT_TRUE(S().CompleteBoolEval());
  Open("{$Z-}");
  Tokens();
  EXPECT_FALSE(S().CompleteBoolEval());
  Open("{$A-}");
  Tokens();
  EXPECT_FALSE(S().alignment);
  EXPECT_FALSE(ctx.settings.alignment);  // holds for the next files of the call
  Open("{$O1}");
  Tokens();
  EXPECT_FALSE(S().optimiseAll);
  EXPECT_TRUE(S().subexpressionsOnly);
  Open("{$O3}");
  Tokens();
  EXPECT_TRUE(S().optimiseAll);
  EXPECT_FALSE(S().subexpressionsOnly);
  Open("{$O-}");
  Tokens();
  EXPECT_FALSE(S().optimiseAll);
}

TEST_F(SourceTest, WarningSwitchesAndHints) {
  // Warning n sits at index n - 1: W2- clears entry 1 and W5+ sets entry 4. WA stands for all of
  // them, so after {$WA-}{$W5+} the other entries checked are 0.
  Open("{$W2-} x {$WA-}{$W5+}");
  // Reading one token runs {$W2-} but not yet the directives behind x. Draining the text first
  // would let {$WA-} clear entry 1 too, and the check of W2- would prove nothing.
  EXPECT_EQ(scanner->GetToken(), tkName);  // compiling goes on
  EXPECT_EQ(S().warningSwitch[1], 0);
  Tokens();
  EXPECT_EQ(S().warningSwitch[4], 1);
  EXPECT_EQ(S().warningSwitch[0] + S().warningSwitch[6] + S().warningSwitch[9], 0);
  for (const char *off : {"{$HINTS OFF}", "{$hints off}", "{$Hints Off,R+}"}) {
    Open(off);
    Tokens();
    EXPECT_FALSE(ctx.diag.WarningsEnabled()) << off;
    Open("{$HINTS ON}");
    Tokens();
    EXPECT_TRUE(ctx.diag.WarningsEnabled());
  }
}

TEST_F(SourceTest, Use32AndUfd) {
  Open("{$USE32}");
  Tokens();
  EXPECT_TRUE(scanner->Source().Use32());
  Open("{$USE32+} {$USE32-} {$UFD}");
  Tokens();
  EXPECT_FALSE(scanner->Source().Use32());
  EXPECT_TRUE(scanner->Source().UfdFlag());
  Open("x");  // reset at every file
  EXPECT_FALSE(scanner->Source().UfdFlag());
}

TEST_F(SourceTest, MemorySizes) {
  struct Case {
    const char *text;
    // A stack of 1000 is raised to 32768. With three numbers the heap comes from the third and is
    // at least 8388608: 2000000 is raised, 10000000 stays. With two numbers it is the second, and
    // with one it is 8192.
    uint32_t stack, heap;
  } cases[] = {
      {"{$M 1000}", 32768, 8192},
      {"{$M 65536,1,2000000}", 65536, 8388608},
      {"{$M 100000 , 9000000}", 100000, 9000000},
      {"{$M $20000,$1000000,$100000}", 0x20000, 8388608},
      {"{$M 40000,9000000,10000000}", 40000, 10000000},
  };
  for (const Case &c : cases) {
    ctx.fileSettings = ctx.settings;
    Open(c.text);
    Tokens();
    EXPECT_EQ(S().stackSize, c.stack) << c.text;
    EXPECT_EQ(S().heapSize, c.heap) << c.text;
  }
}

TEST_F(SourceTest, IllegalDirectives) {
  struct Case {
    // {$DEFINE  TWO} fails for its second blank, {$HINTSON} for the missing one, and {$IFOPT RR}
    // because a sign must follow the switch letter. {$I } lacks a name and gives 97, while the
    // same directive without its closing brace meets the end of the text first and gives 18.
    const char *text;
    int error;
    const char *message;
  } cases[] = {
      {"{$Q}", 97, "Illegal compiler directive"},
      {"{$FOO}", 97, "Illegal compiler directive"},
      {"{$}", 97, "Illegal compiler directive"},
      {"{$R*}", 97, "Illegal compiler directive"},
      {"{$W8+}", 97, "Illegal compiler directive"},
      {"{$WA}", 97, "Illegal compiler directive"},
      {"{$HINTS MAYBE}", 97, "Illegal compiler directive"},
      {"{$HINTSON}", 97, "Illegal compiler directive"},
      {"{$DEFINE}", 97, "Illegal compiler directive"},
      {"{$DEFINE  TWO}", 97, "Illegal compiler directive"},
      {"{$IFOPT RR}{$ENDIF}", 97, "Illegal compiler directive"},
      {"{$IFOPT R}{$ENDIF}", 97, "Illegal compiler directive"},
      {"{$IFOPT +}{$ENDIF}", 97, "Illegal compiler directive"},
      {"{$M }", 97, "Illegal compiler directive"},
      {"{$M $12G}", 12, "Number expected (Illegal character in hex number)"},
      {"{$M 99999999999}", 93, "Constant out of range (memory size above 4 GB)"},
      {"{$I }", 97, "Illegal compiler directive"},
      {"{$I ", 18, "Unexpected End of source"},
  };
  for (const Case &c : cases) {
    FatalErrorException fatal = FatalOf(c.text);
    EXPECT_EQ(fatal.number, c.error) << c.text;
    EXPECT_EQ(fatal.message, c.message) << c.text;
  }
}

// ---- conditional compilation ----------------------------------------------

TEST_F(SourceTest, ConditionalBlocks) {
  struct Case {
    // Nested conditionals are still paired up inside a skipped part. In the third text the inner
    // $ELSE and $ENDIF belong to $IFDEF Y, so a to d are skipped, the outer $ELSE lets f through
    // and e follows. Symbols match in any case, as x_1 and X_1 do.
    const char *text;
    const char *idents;
  } cases[] = {
      {"{$IFDEF X} a {$ELSE} b {$ENDIF} c", "b c"},
      {"{$IFDEF X} a {$IFDEF Y} b {$ELSE} c {$ENDIF} d {$ENDIF} e", "e"},
      {"{$IFDEF X} a {$IFDEF Y} b {$ELSE} c {$ENDIF} d {$ELSE} f {$ENDIF} e", "f e"},
      {"{$DEFINE X} {$IFDEF X} a {$ELSE} b {$ENDIF} c", "a c"},
      {"{$DEFINE x_1} {$IFNDEF X_1} a {$ENDIF} b", "b"},
      {"{$DEFINE X}{$UNDEF X}{$IFDEF X} a {$ENDIF} b", "b"},
      {"{$IFNDEF X} a {$ELSE} b {$ENDIF}", "a"},
      {"{$IFDEF OS2} a {$ENDIF}{$IFDEF TORVAOS2} b {$ENDIF}{$IFDEF WIN32} c {$ENDIF}", "a b"},
      {"{$IFDEF TORVA_PASCAL_20} a {$ENDIF}{$IFDEF VER20} b {$ENDIF}{$IFDEF TORVA} c {$ENDIF}", "a b c"},
      {"{$ifdef os2} a {$else} b {$endif}", "a"},
      // While skipping, comments and strings are not recognised.
      {"{$IFDEF X} ' { (* {$ENDIF} a", "a"},
      // Skipped words must be whole words.
      {"{$IFDEF X} {$ENDIFX} a {$ENDIF} b", "b"},
      {"{$IFDEF X} {$IFOPT R+} a {$ELSE} b {$ENDIF} c {$ELSE} d {$ENDIF}", "d"},
  };
  for (const Case &c : cases) EXPECT_EQ(IdentsOf(c.text), c.idents) << c.text;
}

TEST_F(SourceTest, IfOptExaminesTheSign) {
  struct Case {
    const char *text;
    bool holds;
  } cases[] = {
      {"{$R-}{$IFOPT R-} yes {$ENDIF}", true},  {"{$R+}{$IFOPT R-} yes {$ENDIF}", false},
      {"{$R+}{$IFOPT R+} yes {$ENDIF}", true},  {"{$R-}{$IFOPT R+} yes {$ENDIF}", false},
      {"{$R+}{$IFNOPT R-} yes {$ENDIF}", true}, {"{$R-}{$IFNOPT R-} yes {$ENDIF}", false},
      {"{$R-}{$IFNOPT R+} yes {$ENDIF}", true}, {"{$R+}{$IFNOPT R+} yes {$ENDIF}", false},
      {"{$B+}{$IFOPT Z+} yes {$ENDIF}", true},  {"{$Z+}{$IFOPT b+} yes {$ENDIF}", true},
      {"{$IFOPT I+} yes {$ENDIF}", true},       {"{$IFOPT S+} yes {$ENDIF}", false},
  };
  for (const Case &c : cases) {
    // Starting afresh keeps a text from being answered by a switch that an earlier one has set.
    ctx.fileSettings = ctx.settings;
    EXPECT_EQ(IdentsOf(c.text), c.holds ? "yes" : "") << c.text;
  }
}

TEST_F(SourceTest, ConditionalErrors) {
  struct Case {
    // Where the text ends decides the error. OS2 is defined, so "{$IFDEF OS2} a" is read to its
    // end and 97 reports the open conditional. X is not, so the search for $ELSE or $ENDIF runs
    // out of text, which is 18.
    const char *text;
    int error;
    const char *message;
  } cases[] = {
      {"{$ENDIF}", 97, "Illegal compiler directive (Missing $IFDEF, $IFNDEF, $IFOPT or $IFNOPT)"},
      {"{$ELSE}", 97, "Illegal compiler directive (Missing $IFDEF, $IFNDEF, $IFOPT or $IFNOPT)"},
      {"{$IFDEF OS2} a {$ELSE} b {$ELSE} c {$ENDIF}", 97, "Illegal compiler directive ($ENDIF expected)"},
      {"{$IFDEF OS2} a", 97, "Illegal compiler directive (Missing $ENDIF)"},
      {"{$IFDEF X} a", 18, "Unexpected End of source"},
      {"{$IFDEF OS2} a {$ELSE} b", 18, "Unexpected End of source"},
  };
  for (const Case &c : cases) {
    FatalErrorException fatal = FatalOf(c.text);
    EXPECT_EQ(fatal.number, c.error) << c.text;
    EXPECT_EQ(fatal.message, c.message) << c.text;
  }
}

TEST_F(SourceTest, TargetAndOptionSymbols) {
  ctx.settings.target = Target::Win32;
  ctx.settings.defines = "DEBUG;trace";
  EXPECT_EQ(IdentsOf("{$IFDEF WIN95} a {$ENDIF}{$IFDEF WIN32} b {$ENDIF}{$IFDEF TORVAW32} c {$ENDIF}"
                     "{$IFDEF OS2} d {$ENDIF}{$IFDEF DEBUG} e {$ENDIF}{$IFDEF TRACE} f {$ENDIF}"),
            "a b c e f");
  // Symbols defined by a file do not reach the next one.
  IdentsOf("{$DEFINE MINE}");
  EXPECT_EQ(IdentsOf("{$IFDEF MINE} a {$ENDIF}"), "");
}

// ---- include files ------------------------------------------------------------

TEST_F(SourceTest, IncludeIsSplicedInAndPositionsAreRestored) {
  Open("a {$I defs.inc} b\n  c ?");
  std::vector<std::string> idents;
  try {
    for (int t = scanner->GetToken(); t != tkEndOfText; t = scanner->GetToken()) {
      idents.emplace_back(scanner->WrittenName());
      if (idents.back() == "inc1") {
        EXPECT_EQ(scanner->Source().IncludeDepth(), 1);
      }
      if (idents.back() == "inc3") {
        // The include's last character is still current.
        EXPECT_EQ(scanner->MessageFileName(false), "DEFS.INC");
        EXPECT_EQ(scanner->ErrorLine(), 2);
        EXPECT_EQ(scanner->ErrorColumn(), 7);
      }
      if (idents.back() == "b") {
        EXPECT_EQ(scanner->MessageFileName(false), "TEST.PAS");
      }
    }
    FAIL() << "the '?' must stop the scan";
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.line, 2);
    EXPECT_EQ(fatal.column, 5);
    EXPECT_EQ(fatal.file, "TEST.PAS");
  }
  EXPECT_EQ(idents, (std::vector<std::string>{"a", "inc1", "inc2", "inc3", "b", "c"}));
}

TEST_F(SourceTest, ErrorInsideAnIncludeNamesTheInclude) {
  FatalErrorException fatal = FatalOf("x\ny {$I bad.inc}");
  EXPECT_EQ(fatal.number, 7);
  EXPECT_EQ(fatal.file, "BAD.INC");
  EXPECT_EQ(fatal.line, 2);
  EXPECT_EQ(fatal.column, 3);
  EXPECT_EQ(fatal.excerpt, "");
}

TEST_F(SourceTest, NineNestedIncludesAreAllowedTenAreNot) {
  // level2 to level10 make nine includes open at once, the most allowed. Starting from level1,
  // level9 is the ninth and its request for a tenth is refused, so the error names LEVEL9.INC.
  EXPECT_EQ(IdentsOf("{$I level2.inc} z"), "L2 L3 L4 L5 L6 L7 L8 L9 L10 z");
  FatalErrorException fatal = FatalOf("{$I level1.inc}");
  EXPECT_EQ(fatal.number, 256);
  EXPECT_EQ(fatal.message, "Internal error 256 (Too many nested includes)");
  EXPECT_EQ(fatal.file, "LEVEL9.INC");
}

TEST_F(SourceTest, IncludeSearch) {
  EXPECT_EQ(IdentsOf("{$I noext} x"), "fromnoext x");  // ".PAS" added, found in any case
  ctx.incSrcDir = "/nonexistent;" + scantest::FixtureDir() + "/incdir";
  EXPECT_EQ(IdentsOf("{$I OTHER.INC}"), "fromincdir");
  FatalErrorException missing = FatalOf("{$I missing.inc}");
  EXPECT_EQ(missing.number, 77);
  EXPECT_EQ(missing.message, "Source file not found (MISSING.INC)");
  FatalErrorException tooLong = FatalOf("{$I " + std::string(300, 'n') + ".inc}");
  EXPECT_EQ(tooLong.number, 5);
}

TEST_F(SourceTest, IncludeDirectiveWithTrailingText) {
  // The rest of the directive comment is skipped before the include starts.
  EXPECT_EQ(IdentsOf("{$I defs.inc  comment } tail"), "inc1 inc2 inc3 tail");
  EXPECT_EQ(IdentsOf("{$I defs.inc}tail"), "inc1 inc2 inc3 tail");
}

// ---- host buffers, disk files, excerpts ---------------------------------

TEST_F(SourceTest, HostBufferMatching) {
  // Case is ignored and '\' equals '/'. Directories are compared when both names have one, so
  // dir/main.pas and other/main.pas differ; a bare MAIN.PAS on either side matches by the file
  // name alone.
  struct Case {
    const char *record;
    const char *path;
    bool match;
  } cases[] = {
      {"SRC\\MAIN.PAS", "src/main.pas", true},      {"MAIN.PAS", "/work/x/main.pas", true},
      {"C:\\work\\Main.pas", "MAIN.PAS", true},     {"dir/main.pas", "other/main.pas", false},
      {"MAIN.PAS", "MAIN2.PAS", false},
  };
  for (const Case &c : cases) {
    std::string text = "fromhost";
    MemFileRecord record{};
    std::snprintf(record.Name, sizeof record.Name, "%s", c.record);
    // The record points into text and ctx points to the record; nothing here copies them, so both
    // have to stay alive while the scanner reads.
    record.Data = text.data();
    record.Size = uint32_t(text.size());
    ctx.memFiles = &record;
    scanner = std::make_unique<Scanner>(ctx, names);
    try {
      scanner->Open(c.path);
      EXPECT_TRUE(c.match) << c.record << " / " << c.path;
      EXPECT_EQ(scanner->MessageFileName(true), c.record);
      EXPECT_EQ(scanner->MessageFileName(false), c.path);
    } catch (const FatalErrorException &fatal) {
      EXPECT_FALSE(c.match) << c.record << " / " << c.path;
      EXPECT_EQ(fatal.number, 77);
    }
  }
}

TEST_F(SourceTest, ExcerptRules) {
  std::string longLine = "x := " + std::string(100, 'y') + "?";
  struct Case {
    std::string text;
    std::string excerpt;
  } cases[] = {
      {"line one ?", ""},                              // line 1: none
      {"one\ntwo\n  three ? four\nfive", "  three ? four"},
      {"one\r\n  three\t? four", ""},                  // line 2, but the tab ends... nothing before it counts
      {"one\r\n\r\nab ?", "ab ?"},
      {"one\n" + std::string(85, ' ') + "?", ""},      // column 86: none
      {"one\n" + std::string(70, 'a') + " ?" + std::string(20, 'b'), std::string(70, 'a') + " ?" + std::string(8, 'b')},
  };
  // A tab ends the excerpt, so "  three" is what remains of "  three\t? four". The value goes into
  // the table before the loop reads it.
  cases[2].excerpt = "  three";
  for (const Case &c : cases) {
    FatalErrorException fatal = FatalOf(c.text);
    EXPECT_EQ(fatal.number, 7) << c.text;
    EXPECT_EQ(fatal.excerpt, c.excerpt) << c.text;
  }
}

TEST_F(SourceTest, DiskFilesAndWholeFileScan) {
  std::string main = scantest::FixtureDir() + "/MAIN.PAS";  // found in any case
  ScanWholeFile(ctx, main);
  EXPECT_EQ(ctx.lastLine, 11);
  try {
    ScanWholeFile(ctx, scantest::FixtureDir() + "/openif.pas");
    FAIL();
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.message, "Illegal compiler directive (Missing $ENDIF)");
  }
  try {
    ScanWholeFile(ctx, scantest::FixtureDir() + "/nothere.pas");
    FAIL();
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.number, 77);
    EXPECT_EQ(fatal.message, "Source file not found (" + scantest::FixtureDir() + "/nothere.pas)");
  }
  try {
    ScanWholeFile(ctx, "/" + std::string(300, 'd') + "/x.pas");
    FAIL();
  } catch (const FatalErrorException &fatal) {
    EXPECT_EQ(fatal.message, "Could not open file (path longer than 255 characters)");
  }
}

// ---- hooks ----------------------------------------------------------------

struct RecordingHooks : DirectiveHooks {
  void ResourceFile(const std::string &name) override { resources.push_back(name); }
  void SwitchMarker(uint32_t marker) override { markers.push_back(marker); }
  std::vector<std::string> resources;
  std::vector<uint32_t> markers;
};

TEST_F(SourceTest, ResourceNamesAndSwitchMarkers) {
  RecordingHooks hooks;
  Open("{$R+} a {$R dialogs.krf} b {$B-,I+} c {$Q+}{$X+}", nullptr, &hooks);
  // Reading a first lets {$R+} pass while markers are still off, so it leaves none.
  EXPECT_EQ(scanner->GetToken(), tkName);
  scanner->Source().SetStatementPartMarkers(true);
  Tokens();
  EXPECT_EQ(hooks.resources, (std::vector<std::string>{"DIALOGS.KRF"}));
  // A marker holds the letter's code in the high byte and the state in the low one: B- is 0x4200,
  // I+ is 0x4901 and Q+ is 0x5101. {$X+} sends none.
  EXPECT_EQ(hooks.markers, (std::vector<uint32_t>{0x4200, 0x4901, 0x5101}));
}

}  // namespace
