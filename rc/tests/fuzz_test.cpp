// Mutated scripts: every run ends in a file that reads back consistently
// or in a numbered error with no file left; never a crash or a hang.
#include <random>

#include "support/bytes.h"
#include "rc_fixture.h"

namespace tv::rc::test {
namespace {

// Starting points for the mutations, which together touch every kind of statement in these tests.
// The files pic.bmp, app.ico and part are written by the test before the first round.
const char *const kSeeds[] = {
    "CONST\nA = 1 + CM_OK\nB = A - 2\nEND\n"
    "MENU A\nBEGIN\n SUBMENU \"~File\", 10\n BEGIN\n  MENUITEM \"a\\tb\", 1, MIS_TEXT, MIA_CHECKED\n"
    "  MENUITEM SEPARATOR\n END\n MENUITEM \"x\", B\nEND\n",
    "DLGTEMPLATE 1\nBEGIN\nDIALOG \"T\", 2, 0, 0, 100, 80\nSTYLE WS_VISIBLE\nFLAGS FCF_TITLEBAR\n"
    "PRESPARAMS PP_FOREGROUNDCOLOR, 1, 2, 3\nBEGIN\nPUSHBUTTON \"OK\", 1, 5, 5, 20, 10\nSTYLE WS_TABSTOP\n"
    "CONTROL \"c\", 3, 0, 0, 1, 1\nTYPE WC_BUTTON\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nCTLDATA 1, 2\n"
    "ICON \"#7\", 4, 0, 0, 1, 1\nSTYLE NO_STYLE\nEND\nEND\n",
    "STRINGTABLE 1\nBEGIN\n1, \"a\"\n17, \"b\"\nEND\nSTRINGTABLE Name\nBEGIN\n5, \"x\"\n2, \"y\"\nEND\n"
    "BITMAP 5 pic.bmp\nICON 7 app.ico\nICON Named app.ico\n",
    "ACCELTABLE 1\nBEGIN\n\"a\", 1, CHAR|CONTROL\nVK_F1, 2, VIRTUALKEY\nEND\n"
    "HELPTABLE 2\nBEGIN\nHELPITEM 1, 2, 3\nEND\nHELPSUBTABLE 3\nBEGIN\nHELPSUBITEM 1, 2\nEND\n"
    "ASSOCTABLE 4\nBEGIN\n\"n\", \"*.x\", EAF_REUSEICON, a.ico\nEND\n{$I part}\n",
};

// Pieces with a meaning to the scanner or parser: unfinished quotes and comments, block words, an
// include, and 65536, the first number beyond 16 bits.
const char *const kFragments[] = {"\"", ",", "|", "/*", "*/", "{$I part}", "\n", " ", "BEGIN\n", "END\n",
                               "SUBMENU \"s\", 1\n", "$", "-", "+", "#", "65536", "0", "\t", "\r",
                               "PRESPARAMS PP_FONTNAMESIZE, \"8.Helv\"\n", "CONST\n", "DIALOG"};

// Applies one to four random edits: insert a fragment, erase up to 7 characters, overwrite one
// byte, or copy a stretch of up to 39 characters elsewhere.
std::string Mutate(std::string s, std::mt19937 &rng) {
  int edits = 1 + int(rng() % 4);
  for (int i = 0; i < edits; ++i) {
    // Edits can empty the text, and a remainder by zero must be avoided; position 0 is valid for
    // insert, erase and substr even then.
    size_t at = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 4) {
      case 0: s.insert(at, kFragments[rng() % std::size(kFragments)]); break;
      case 1: s.erase(at, rng() % 8); break;
      case 2:
        if (!s.empty()) s[at] = char(rng() % 256);
        break;
      default: {
        size_t len = rng() % 40;
        // The + 1 allows the copy to be appended at the very end.
        s.insert(rng() % (s.size() + 1), s.substr(at, len));
      }
    }
  }
  return s;
}

// The reader's view: header, named lists, counts, total, then a
// directory whose size and data fit the file.
void CheckReadsBack(const std::vector<uint8_t> &file, Target target) {
  ByteReader r(file, "resource file");
  ASSERT_EQ(r.U16(), 0x0043);
  // The four bytes after the signature give the position of the named lists.
  r.Seek(r.U32());
  for (int list = 0; list < 3; ++list)
    for (uint16_t n = r.U16(); n; --n) {
      uint32_t size = r.U32();
      // The length byte of the name is read and its characters skipped. The size read before it
      // covers only the data, which is skipped separately.
      r.Skip(r.U8());
      r.Skip(size);
    }
  uint32_t entries = 0;
  for (int i = 0; i < 8; ++i) entries += r.U16();
  uint32_t total = r.U32();
  if (target == Target::Os2) {
    // Each directory entry takes 14 bytes, and 20 bytes close the file after the data.
    EXPECT_EQ(r.Left(), 14u * entries + total + 20u);
    return;
  }
  uint64_t root = r.Position();
  r.Skip(14);
  uint16_t types = r.U16();
  uint32_t dirSize = 16 + 8u * types;
  for (uint16_t t = 0; t < types; ++t) {
    r.Skip(4);
    // Offsets count from the root, and the top bit only marks a subdirectory, so it is masked off.
    // Adding 14 lands on the count of id entries in that type's directory.
    ByteReader td(file.data(), file.size(), root + (r.U32() & 0x7FFFFFFF) + 14, file.size(), "type");
    // A type directory has 16 bytes, and each resource adds 48: its 8-byte entry, a language
    // directory of 16 + 8 and a data entry of 16.
    dirSize += 16 + 48u * td.U16();
  }
  EXPECT_EQ(file.size() - root, uint64_t(dirSize) + total);
}

using Fuzz = RcTest;

TEST_F(Fuzz, MutatedScriptsNeverCrash) {
  WriteText(Path("PIC.BMP"), std::string(14, 'h') + "pixels");
  // A complete one-image icon: 6 bytes of header, 16 of directory entry and the single data byte
  // z, which the entry places at offset 0x16 = 22.
  WriteText(Path("APP.ICO"), std::string("\0\0\1\0\1\0\1\1\0\0\1\0\1\0\1\0\0\0\x16\0\0\0z", 23));
  WriteText(Path("PART.INC"), "CONST\nINNER = 3\n");
  // The fixed seed and plain remainders give the same scripts on every run, so a failure can be
  // repeated.
  std::mt19937 rng(22);
  int ok = 0, failed = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string script = Mutate(kSeeds[round % std::size(kSeeds)], rng);
    for (Target t : {Target::Os2, Target::Win95}) {
      CompileOutcome out = Run(script, t);
      std::string output = Path(t == Target::Win95 ? "TEST.KRW" : "TEST.KRF");
      if (out.ok) {
        ++ok;
        CheckReadsBack(bytes_, t);
      } else {
        ++failed;
        EXPECT_FALSE(std::filesystem::exists(output)) << script;
        EXPECT_FALSE(out.message.empty());
        EXPECT_GE(out.line, 1);
      }
      // Stops at the first bad script and prints it, since the round number alone would not show
      // what the edits produced.
      if (HasFailure()) FAIL() << "script:\n" << script;
    }
  }
  // Both outcomes must occur, or one of the two branches above would have checked nothing.
  EXPECT_GT(ok, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace tv::rc::test
