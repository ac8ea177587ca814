// Our .KRW trees read by Win32 tools: decompiled by windres, and loaded by
// a mingw-built checker program under Wine.  Skipped when the tools are
// missing.
#include "support/bytes.h"
#include "rc_fixture.h"

namespace tv::rc::test {
namespace {

// Takes one script through the whole Win32 path: Run compiles it to TEST.KRW, a converter turns
// that into test.res, and outside tools read the result. One test compares the text windres writes
// back, the other links the resources into the checker program and compares what Windows calls
// report. Both rely on the same script and on two image files built in memory, so a change to any
// of these alters the expected output of both.
const char kScript[] =
    "CONST\n"
    "ID_OK = 1 + CM_OK\n"
    "END\n"
    "STRINGTABLE 1\n"
    "BEGIN\n"
    "  1, \"Hello\"\n"
    "  17, \"World\"\n"
    "  40, \"Forty\"\n"
    "END\n"
    "MENU 1\n"
    "BEGIN\n"
    "  SUBMENU \"~File\", 10\n"
    "  BEGIN\n"
    "    MENUITEM \"~Open\\tCtrl+O\", CM_OPEN, MIS_TEXT, MIA_CHECKED\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"E~xit\", CM_QUIT, MIS_TEXT, MIA_HILITED\n"
    "  END\n"
    "  MENUITEM \"Help\", CM_HELP, MIS_TEXT, MIA_DISABLED\n"
    "END\n"
    "DLGTEMPLATE 100\n"
    "BEGIN\n"
    "  DIALOG \"Test\", 200, 10, 10, 200, 100\n"
    "  STYLE WS_VISIBLE\n"
    "  FLAGS FCF_TITLEBAR | FCF_SYSMENU\n"
    "  BEGIN\n"
    "    PUSHBUTTON \"OK\", ID_OK, 10, 10, 40, 14\n"
    "    STYLE WS_VISIBLE | WS_TABSTOP\n"
    "    LTEXT \"Label\", 101, 10, 70, 80, 8\n"
    "    STYLE WS_VISIBLE\n"
    "    ENTRYFIELD \"\", 102, 10, 50, 80, 12\n"
    "    STYLE WS_VISIBLE | ES_AUTOSCROLL\n"
    "    BITMAP \"#5\", 103, 100, 50, 20, 20\n"
    "    STYLE WS_VISIBLE\n"
    "    ICON \"#7\", 104, 150, 50, 20, 20\n"
    "    STYLE WS_VISIBLE\n"
    "  END\n"
    "END\n"
    "BITMAP 5 pic.bmp\n"
    "ICON 7 app.ico\n";

// Builds a complete uncompressed bitmap file: a 14-byte file header, a 40-byte info header and the
// pixels. With 32 bytes of pixels the file is 86 bytes long and the pixels start at offset 54.
std::string BitmapFile() {
  std::vector<uint8_t> b;
  tv::ByteWriter w(b);
  uint32_t pixels = 4 * 2 * 4;  // 4 x 2 pixels of 32 bits
  w.U16(0x4D42);  // "BM"
  w.U32(14 + 40 + pixels);
  w.U32(0);
  w.U32(14 + 40);
  for (uint32_t v : {40u, 4u, 2u}) w.U32(v);
  w.U16(1);
  w.U16(32);
  // Compression, image size, the two resolutions and the two colour counts may all be zero for an
  // uncompressed image.
  for (int i = 0; i < 6; ++i) w.U32(0);
  w.Zeros(pixels);
  return std::string(b.begin(), b.end());
}

// One 16 x 16 image of 32 bits: header, colour bits, mask.
std::string IconFile() {
  std::vector<uint8_t> b;
  tv::ByteWriter w(b);
  // 40 + 1024 + 64 = 1128 bytes, the 0x468 that windres shows for the icon. A mask row needs 2
  // bytes for 16 pixels but is padded to 4.
  uint32_t image = 40 + 16 * 16 * 4 + 16 * 4;
  w.U16(0);
  w.U16(1);
  w.U16(1);
  w.U8(16);
  w.U8(16);
  w.U8(0);
  w.U8(0);
  w.U16(1);
  w.U16(32);
  w.U32(image);
  // The image follows the 6-byte header and the single 16-byte entry.
  w.U32(22);
  // The height is doubled to 32 because it counts the colour rows and the mask rows together.
  for (uint32_t v : {40u, 16u, 32u}) w.U32(v);
  w.U16(1);
  w.U16(32);
  for (int i = 0; i < 6; ++i) w.U32(0);
  w.Zeros(16 * 16 * 4 + 16 * 4);
  return std::string(b.begin(), b.end());
}

class Win32Tools : public RcTest {
 protected:
  // Compiles the script for Win32 and converts it: the .res path.
  std::string BuildRes() {
    // The script names these files in lower case, but the parser upper-cases names, so they are
    // written in capitals for a case-sensitive file system.
    WriteText(Path("PIC.BMP"), BitmapFile());
    WriteText(Path("APP.ICO"), IconFile());
    CompileOutcome out = Run(kScript, Target::Win95);
    // Failures are recorded without stopping, as the function returns a path; the tools run on
    // that path then fail the calling test.
    EXPECT_TRUE(out.ok) << out.message << " on line " << out.line;
    ProgramRun conv = RunCommand(std::string(KRW2RES_PATH) + " " + Path("TEST.KRW") + " " + Path("test.res") + " 2>&1");
    EXPECT_EQ(conv.exitCode, 0) << conv.output;
    return Path("test.res");
  }
};

TEST_F(Win32Tools, WindresDecompilesOurResources) {
  // Checked before anything is built, so a machine without the tool skips the test instead of
  // failing it.
  if (!HaveTool("i686-w64-mingw32-windres")) GTEST_SKIP() << "windres is not installed";
  std::string res = BuildRes();
  ProgramRun r = RunCommand("i686-w64-mingw32-windres -J res -O rc -i " + res + " 2>&1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Only the part from the menu up to the group icon is compared as a whole; the bitmap and icon
  // entries are searched for separately below.
  size_t from = r.output.find("/* Type: menu"), to = r.output.find("/* Type: group icon");
  ASSERT_NE(from, std::string::npos) << r.output;
  ASSERT_NE(to, std::string::npos) << r.output;
  // Y is turned to count from the top as dialog height - y - control height: the OK button gives
  // 100 - 10 - 14 = 76, the label 100 - 70 - 8 = 22. Its id 37 is ID_OK, 1 + 36. The highlight of
  // the second menu item has no counterpart here.
  EXPECT_EQ(r.output.substr(from, to - from), R"(/* Type: menu

   Name: 1.  */

1 MENU MOVEABLE PURE DISCARDABLE
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open\tCtrl+O", 5, CHECKED
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 11
  END
  MENUITEM "Help", 16, GRAYED
END

/* Type: dialog

   Name: 200.  */

200 DIALOG MOVEABLE PURE DISCARDABLE 10, 10, 200, 100
STYLE 0x90c800c0
CAPTION "Test"
FONT 8, "MS Sans Serif"
BEGIN
  PUSHBUTTON "OK", 37, 10, 76, 40, 14, 0x50010000
  LTEXT "Label", 101, 10, 22, 80, 8, 0x50000000
  EDITTEXT 102, 10, 38, 80, 12, 0x500000c0
  CONTROL 5, 103, 130, 0x5000000e, 100, 30, 20, 20
  ICON 7, 104, 150, 30, 20, 20, 0x50000003
END

/* Type: stringtable

   Name: 1.  */

STRINGTABLE MOVEABLE PURE DISCARDABLE
BEGIN
  1, "Hello"
END

/* Name: 2.  */

STRINGTABLE MOVEABLE PURE DISCARDABLE
BEGIN
  17, "World"
END

/* Name: 3.  */

STRINGTABLE MOVEABLE PURE DISCARDABLE
BEGIN
  40, "Forty"
END

)");
  EXPECT_NE(r.output.find("5 2 /* RT_BITMAP */"), std::string::npos);
  EXPECT_NE(r.output.find("1 3 /* RT_ICON */"), std::string::npos);
  // The group entry in octal and decimal: 16 wide, 16 high, 1 plane, 32 bits, 0x468 bytes, and the
  // number 1 of the icon image found above.
  EXPECT_NE(r.output.find("\"\\020\\020\\000\\000\", 1, 32, 0x468L, 1"), std::string::npos);
}

// Builds the checker with the converted resources and runs it under Wine
// in one prefix of this test program's build directory.
TEST_F(Win32Tools, CheckerLoadsEveryResourceUnderWine) {
  for (const char *tool : {"i686-w64-mingw32-windres", "i686-w64-mingw32-gcc", "wine"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  std::string res = BuildRes();
  // Turns the resources into an object file, so that the linker can place them in the checker's
  // executable, where its loading calls look.
  ProgramRun obj = RunCommand("i686-w64-mingw32-windres -J res -O coff -i " + res + " -o " + Path("res.o") + " 2>&1");
  ASSERT_EQ(obj.exitCode, 0) << obj.output;
  ProgramRun cc = RunCommand("i686-w64-mingw32-gcc -O1 -o " + Path("checker.exe") + " " TV_SOURCE_DIR
                             "/rc/tests/win32/checker.c " + Path("res.o") + " -lgdi32 2>&1");
  ASSERT_EQ(cc.exitCode, 0) << cc.output;
  // A shell assignment in front of a command holds for that command alone, so this prefix is
  // repeated before each one in a line.
  std::string env = "WINEPREFIX=" RC_BUILD_DIR "/wineprefix WINEDEBUG=-all ";
  // A prefix made once, then switched to the null graphics driver (there is
  // no display); each step waits until the prefix's processes have ended.
  if (!std::filesystem::exists(RC_BUILD_DIR "/wineprefix/system.reg"))
    RunCommand(env + "timeout 300 wineboot -i >/dev/null 2>&1; " + env + "wineserver -w");
  // Done on every run, since the prefix may be left from an earlier one; /f overwrites the value
  // without asking. The time limit keeps a hanging Wine from blocking the test.
  RunCommand(env + "timeout 120 wine reg add 'HKCU\\Software\\Wine\\Drivers' /v Graphics /d null /f >/dev/null 2>&1; " +
             env + "wineserver -w");
  // The order of the arguments is the order of the expected lines. String 2 lies in the same
  // bundle as string 1 but was not defined, so it must come back empty. Error output is dropped to
  // keep it out of the comparison.
  ProgramRun r = RunCommand(env + "timeout 120 wine " + Path("checker.exe") +
                            " s1 s17 s40 s2 m1 d200 b5 i7 2>/dev/null");
  // The tops expected below are in pixels, 1.5 for each vertical dialog unit: 76 gives 114 for the
  // button, 22 gives 33 for the label and 30 gives 45 for both images. The image controls' texts
  // end in their resource numbers, 5 and 7, and lines end in \r\n because the checker prints in
  // text mode.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Windows counts Y from the top: the OK button (bottom-up Y 10) lies
  // lowest, the label (Y 70) highest.
  EXPECT_EQ(r.output,
            "string 1 5 \"Hello\"\r\n"
            "string 17 5 \"World\"\r\n"
            "string 40 5 \"Forty\"\r\n"
            "string 2 0 \"\"\r\n"
            "menu 0 id 0 state 0x10 \"&File\" popup\r\n"
            "menu 1 id 5 state 0x8 \"&Open\tCtrl+O\"\r\n"
            "menu 1 id 0 state 0x3 \"\"\r\n"
            "menu 1 id 11 state 0x0 \"E&xit\"\r\n"
            "menu 0 id 16 state 0x1 \"Help\"\r\n"
            "dialog 200 \"Test\"\r\n"
            "control 37 Button \"OK\" top 114\r\n"
            "control 101 Static \"Label\" top 33\r\n"
            "control 102 Edit \"\" top 57\r\n"
            "control 103 Static \"\xFF\x05\" top 45\r\n"
            "control 104 Static \"\xFF\a\" top 45\r\n"
            "bitmap 5 loaded 4x2\r\n"
            "icon 7 loaded\r\n");
}

}  // namespace
}  // namespace tv::rc::test
