/*
 * Tests the form compiler from the parser up to the finished command line programs. Most cases
 * send form text through ParseFormText, EncodeForm, the file writer, the file reader and
 * DecodeBlock, then compare the resulting text or the message of the fault. Type descriptions come
 * from fixture files or short inline texts and must be read and finished before a form is encoded.
 * The last test runs ufdc and ufddump through a shell and checks exit codes, output and files left
 * behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "form_codec.h"
#include "formats/ufd/ufd_reader.h"
#include "formats/ufd/ufd_writer.h"

using namespace ufdc;

namespace {

const std::string kFixtures = std::string(TV_SOURCE_DIR) + "/tools/ufdc/tests/fixtures/";

// Reads in binary mode so that line ends reach the comparison unchanged. A file that cannot be
// opened gives an empty string, which then shows up as a parse fault or a mismatch.
std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Finish comes after the last Read, the same order the compiler itself uses for its -t files.
TypeDb Types(const std::string &name) {
  TypeDb db;
  db.Read(name, Slurp(kFixtures + name));
  db.Finish();
  return db;
}

// Text to a form data file and back, through the writer and the checking reader.
std::string RoundTrip(const std::string &text, const TypeDb &db, tv::ufd::Flavor flavor) {
  EncodeOptions o;
  o.flavor = flavor, o.unitName = "Unit1", o.sourcePath = "UNIT1.PAS";
  std::vector<tv::ufd::Block> blocks;
  // Several top-level objects in one text become several blocks, in text order. The vector
  // ParseFormText returns lives as long as the loop, so f stays valid.
  for (const TextObject &f : ParseFormText("t.form", text)) blocks.push_back(EncodeForm(f, db, o, "t.form"));
  // The file image exists only in memory; this step proves that the reader accepts what the writer
  // produced.
  tv::ufd::FormFile file = tv::ufd::ReadFormFile(tv::ufd::WriteFormFile(blocks));
  std::string out;
  for (const tv::ufd::Block &b : file.blocks) out += DecodeBlock(b, &db);
  return out;
}

// The message of the fault a form text has, "" when it has none.
std::string FaultOf(const std::string &text, const TypeDb &db, tv::ufd::Flavor flavor = tv::ufd::Flavor::k01) {
  // Runs the whole trip, not just the parser, so faults of syntax and faults against the type
  // descriptions are both seen here. Exceptions other than TextError pass through and fail the
  // test.
  try {
    RoundTrip(text, db, flavor);
  } catch (const TextError &e) {
    return e.what();
  }
  return "";
}

// Gives the exit code, a colon and the output with stderr merged in, so one comparison covers all
// of it: a silent success is "0:".
std::string Shell(const std::string &command) {
  std::string out;
  FILE *p = popen((command + " 2>&1").c_str(), "r");
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The output is read to its end before pclose waits, so a child with much to print cannot block
  // on a full pipe. WEXITSTATUS takes the exit code out of the wait status.
  int status = pclose(p);
  return std::to_string(WEXITSTATUS(status)) + ":" + out;
}

}  // namespace

// The comparison is byte for byte, so every_kind.form must be spelled exactly as DecodeBlock
// prints it, blanks and letter case included.
TEST(Ufdc, EveryKindOfPropertyReadsBackAsTheSameText) {
  TypeDb db = Types("every_kind.ufdtypes");
  std::string text = Slurp(kFixtures + "every_kind.form");
  EXPECT_EQ(RoundTrip(text, db, tv::ufd::Flavor::k01), text);
}

// Needs its own descriptions, since the older flavor also requires write access names, which
// every_kind.ufdtypes does not give for all its properties.
TEST(Ufdc, OlderBuildFormsReadBackAsTheSameText) {
  TypeDb db = Types("old_build.ufdtypes");
  std::string text = Slurp(kFixtures + "old_build.form");
  EXPECT_EQ(RoundTrip(text, db, tv::ufd::Flavor::k30), text);
}

// The records carry what the reader needs: Name last (from the object
// line), events with the form as the handler's owner, links by name, and
// the older build's write access by field offset or method name.
TEST(Ufdc, RecordsHoldWhatTheReaderLooksUp) {
  TypeDb db = Types("old_build.ufdtypes");
  EncodeOptions o;
  o.flavor = tv::ufd::Flavor::k30, o.unitName = "DrvU1", o.sourcePath = "DRVU1.PAS";
  // The parsed vector is a temporary that lives until this statement ends, long enough for the
  // element passed to EncodeForm.
  tv::ufd::Block b = EncodeForm(ParseFormText("t", Slurp(kFixtures + "old_build.form"))[0], db, o, "t");
  const tv::ufd::Form &f = b.forms[0];
  // Form and unit names are stored in upper case: DrvU1 goes in and DRVU1 comes out. The event
  // record further down keeps AliasForm in mixed case.
  EXPECT_EQ(f.formName, "ALIASFORM");
  EXPECT_EQ(f.unitName, "DRVU1");
  // Records are picked by index, so adding or moving lines in old_build.form can change which
  // property these checks reach.
  const tv::ufd::Property &tag = f.root.properties[4];
  EXPECT_EQ(tag.access, tv::ufd::kAccessField);
  EXPECT_EQ(tag.fieldOffset, 40u);
  EXPECT_EQ(tag.accessName, "FTAG");
  const tv::ufd::Property &name = f.root.properties.back();
  EXPECT_EQ(name.accessName, "SETNAME");
  // AliasForm has nine letters, and the value starts with that count.
  EXPECT_EQ(name.bytes[0], 9);
  const tv::ufd::Object &list = f.root.children[0];
  EXPECT_EQ(list.properties[2].typeKind, tv::ufd::tkReference);
  EXPECT_EQ(list.properties[2].link, "Ok");
  // The three names are owner, handler and event. The list is a child object, yet the owner is
  // still the form.
  EXPECT_EQ(list.properties[3].event, (tv::ufd::EventNames{"AliasForm", "List1Click", "OnClick"}));
}

// Messages are compared whole, place included. In the line "  Align = alMiddle" the property
// starts at column 3 and the value at column 11, so the column shows whether the name or the value
// is at fault. Inside a set it is the element's own column, as with biHelp at 32.
TEST(Ufdc, BadFormsAreReportedAtTheirPlace) {
  TypeDb db = Types("every_kind.ufdtypes");
  // The first fault ends the trip, so a row can prove only one message and its text should hold
  // only one fault.
  struct Case {
    const char *text, *message;
  } cases[] = {
      {"", "t.form:1:1: 'object' expected"},
      {"object Form1: TForm1\n  Align = alClient\n", "t.form:1:1: object without its 'end'"},
      {"object Form1: TForm1\n  Colour = 5\nend\n", "t.form:2:3: class TForm1 has no published property Colour"},
      {"object Form1: TFoo\nend\n", "t.form:1:1: class TFoo has no description"},
      {"object TForm1\nend\n", "t.form:1:1: a form needs a name (object Name: TClass)"},
      {"object Form1: TForm1\n  Align = alMiddle\nend\n", "t.form:2:11: alMiddle is not a value of TAlign"},
      {"object Form1: TForm1\n  BorderIcons = [biSystemMenu, biHelp]\nend\n",
       "t.form:2:32: biHelp is not an element of TBorderIcons"},
      {"object Form1: TForm1\n  Sides = [alClient]\nend\n", "t.form:2:12: alClient is not an element of TSides"},
      {"object Form1: TForm1\n  Digit = 10\nend\n", "t.form:2:11: 10 is outside 0..9 of TDigit"},
      {"object Form1: TForm1\n  Small = -129\nend\n", "t.form:2:11: -129 is outside -128..127 of ShortInt"},
      {"object Form1: TForm1\n  Count = -1\nend\n", "t.form:2:11: -1 is outside 0..65535 of Word"},
      {"object Form1: TForm1\n  Width = 40000\nend\n", "t.form:2:11: 40000 is outside -32768..32767 of Integer"},
      {"object Form1: TForm1\n  Color = clGreen\nend\n", "t.form:2:11: clGreen is not a constant of TColor"},
      {"object Form1: TForm1\n  Visible = 1\nend\n", "t.form:2:13: True or False expected"},
      {"object Form1: TForm1\n  Caption = 5\nend\n", "t.form:2:13: string expected"},
      {"object Form1: TForm1\n  Letter = 'xy'\nend\n", "t.form:2:12: character expected"},
      {"object Form1: TForm1\n  Whole = 1.5\nend\n", "t.form:2:11: Comp holds whole numbers of 64 bits"},
      {"object Form1: TForm1\n  Ratio = 1E300\nend\n", "t.form:2:11: number out of range of Single"},
      {"object Form1: TForm1\n  Origin = {01}\nend\n", "t.form:2:12: binary data of 8 bytes expected for TPoint"},
      {"object Form1: TForm1\n  Partner = Button9\nend\n", "t.form:2:13: the form has no component named Button9"},
      {"object Form1: TForm1\n  OnCreate = 5\nend\n", "t.form:2:14: method name expected"},
      {"object Form2: TForm1\n  OnCreate = Form2Create\nend\n",
       "t.form:2:14: the handler is looked up in class TForm2, not in the form's class TForm1"},
      {"object Form1: TForm1\n  Count2 = 1\nend\n", "t.form:2:3: property Count2 is read only"},
      {"object Form1: TForm1\n  Caption.Size = 1\nend\n", "t.form:2:3: property Caption holds no object"},
      {"object Form1: TForm1\n  Name = 'Form1'\nend\n", "t.form:2:3: the object line gives the component's name"},
      {"object Form1: TForm1\n  object B: TButton\n  end\n  object b: TButton\n  end\nend\n",
       "t.form:4:3: a second component named b"},
      {"object Form1: TForm1\n  object B: TButton\n    Caption = '12345678901234567890123456789012345678901'\n"
       "  end\nend\n",
       "t.form:3:15: string of 41 characters; the property holds 40"},
      {"object Form1: TForm1\n  Caption = 'open\nend\n", "t.form:2:13: string without its closing quote"},
      {"object Form1: TForm1\n  rnX = {012}\nend\n", "t.form:2:12: binary data ends in half a byte"},
      {"object Form1: TForm1\n  rnX = {01 0G}\nend\n", "t.form:2:14: hexadecimal digit expected in binary data, not 'G'"},
      {"object Form1: TForm1\n  rnX = {}\nend\n", "t.form:2:9: data block rnX is empty"},
      {"object Form1: TForm1\n  rnXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX = {00}\nend\n",
       "t.form:2:3: name of a data block longer than 32 characters"},
      {"object Form1: TForm1\n  rnX = 'text'\nend\n", "t.form:2:3: class TForm1 has no published property rnX"},
      {"object Form1: TForm1\n  Caption = <item end>\nend\n", "t.form:2:13: lists and collections are not stored in form data"},
      {"object Form1: TForm1\n  Caption = @\nend\n", "t.form:2:13: unexpected character '@'"},
      {"object Form1: TForm1\n  Tag = $1G\nend\n", "t.form:2:11: hexadecimal digit expected"},
      {"object Form1: TForm1\n  Caption = #300\nend\n", "t.form:2:13: character code from 0 to 255 expected"},
      {"inherited Form1: TForm1\nend\n", "t.form:1:1: inherited forms are not stored in form data"},
      {"object Form1: TForm1\n  Left 5\nend\n", "t.form:2:8: '=' expected"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the printed text tells which row failed.
  for (const Case &c : cases) EXPECT_EQ(FaultOf(c.text, db), c.message) << c.text;
}

TEST(Ufdc, OlderBuildFormsNeedTheWriteAccess) {
  // The same descriptions serve the newer flavor in the first test; what they leave out matters
  // only once k30 is asked for.
  TypeDb db = Types("every_kind.ufdtypes");
  EXPECT_EQ(FaultOf("object Form1: TForm1\n  Font.Size = 8\nend\n", db, tv::ufd::Flavor::k30),
            "t.form:2:3: the older build's form data holds no properties of objects");
  EXPECT_EQ(FaultOf("object Form1: TForm1\n  Width = 8\nend\n", db, tv::ufd::Flavor::k30),
            "t.form:2:3: the description of Width names no write access, which the older build's data needs");
  // Tag is written through the field FTag, which is declared here without an offset. In the
  // fixture of the older build the matching record holds offset 40.
  TypeDb old;
  old.Read("o.ufdtypes", "type TComponent = class property Name: string write SetName;\n"
                         "  property Tag: LongInt write FTag; FTag: LongInt; end;");
  old.Finish();
  EXPECT_EQ(FaultOf("object C1: TComponent\n  Tag = 1\nend\n", old, tv::ufd::Flavor::k30),
            "t.form:2:3: the description of field FTag gives no offset ('at')");
}

TEST(Ufdc, BadDescriptionsAreReportedAtTheirPlace) {
  struct Case {
    const char *text, *message;
  } cases[] = {
      {"type TA = class(TB) end;", "d:1:17: unknown parent class TB"},
      {"type TA = class property X: TFoo; end;", "d:1:29: unknown type TFoo"},
      {"type TA = (a, b);\n  TA = (c);", "d:2:3: type TA declared twice"},
      {"type TR = 5..1;", "d:1:11: empty subrange"},
      {"type TS = set of LongInt;", "d:1:11: set of a type other than a small ordinal"},
      {"type TE = (a, b); TR = b..a;", "d:1:24: a is not a later value of b's enumeration"},
      {"type TA = TB; TB = TA;", "d:1:20: type TA is declared through itself"},
      {"type TA = string[256];", "d:1:18: string length from 1 to 255 expected"},
      {"const c: TNone = 1;", "d:1:7: unknown type TNone"},
      {"type TA = class(TB) end; TB = class(TA) end;", "d:1:26: class TB descends from itself"},
      {"type { open", "d:1:6: comment without its closing brace"},
      {"var X: Integer;", "d:1:1: 'type' or 'const' expected"},
  };
  for (const Case &c : cases) {
    // Declared inside the loop so that each row starts empty. A description that is wrongly
    // accepted then compares as "" and not as the message of the row before.
    std::string message;
    try {
      TypeDb db;
      // Both calls stand inside the try, so a row does not depend on which of the two raises the
      // fault.
      db.Read("d", c.text);
      db.Finish();
    } catch (const TextError &e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
  }
}

TEST(Ufdc, RealsPrintInTheirShortestExactSpelling) {
  // Each width must be printed in its own type: 0.1f widened to double would need
  // 0.10000000149011612 to read back exactly.
  EXPECT_EQ(RealText(0.1f), "0.1");
  EXPECT_EQ(RealText(0.1), "0.1");
  // Sixteen digits are needed here to get the same double back; fewer would read as another value.
  EXPECT_EQ(RealText(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(RealText(0.1L), "0.1");
  // The exponent is printed with a small e, which the lexer accepts as well as E.
  EXPECT_EQ(RealText(-2.5e-300), "-2.5e-300");
}

// The programs (the build compiles the fixtures with them and dumps them
// back, ufdc/reads_back_*): a bad form exits 1 with its place and leaves
// no output, not even an older file of the same name; a damaged file is
// refused by the dump.
TEST(Ufdc, CommandLine) {
  std::string dir = ::testing::TempDir() + "ufdc_cli/";
  // Starts from an empty directory, so files of an earlier run cannot make a check pass or fail.
  std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
  std::string ufd = dir + "EVERY.UFD";
  std::string types = " -t " + kFixtures + "every_kind.ufdtypes ";
  // No -u is given, so the unit name comes from the output file EVERY.UFD; the layout check below
  // looks for it.
  EXPECT_EQ(Shell(std::string(UFDC_PATH) + types + "-o " + ufd + " " + kFixtures + "every_kind.form"), "0:");
  std::string layout = Shell(std::string(UFDDUMP_PATH) + " -l " + ufd);
  EXPECT_NE(layout.find("form FORM1 unit EVERY class TForm1 flags 01"), std::string::npos) << layout;

  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(dir + "bad.form") << "object Form1: TForm1\n  Align = alMiddle\nend\n";
  // Writes to the same path as the good run above, so a valid older file is there for the failed
  // run to remove.
  std::string out = Shell(std::string(UFDC_PATH) + types + "-o " + ufd + " " + dir + "bad.form");
  EXPECT_EQ(out, "1:" + dir + "bad.form:2:11: alMiddle is not a value of TAlign\n");
  EXPECT_FALSE(std::ifstream(ufd).good());

  // The escape ends before the U, as that is no octal digit. The file is thus six bytes long, a
  // start without the rest of a header.
  std::ofstream(dir + "DAMAGED.UFD") << "\5UFD01";
  EXPECT_EQ(Shell(std::string(UFDDUMP_PATH) + " " + dir + "DAMAGED.UFD"),
            "1:ufddump: " + dir + "DAMAGED.UFD: block 1 at 0x0: shorter than a header\n");
  // Only the exit code and the word usage are compared, eight characters in all, so the help text
  // can change freely.
  EXPECT_EQ(Shell(std::string(UFDC_PATH) + " -o x.ufd").substr(0, 8), "2:usage:");
}
