// Whole programs that bind resource files: the compiler reads {$R} while
// the source is read, emits the named blocks and their start-up
// registration, and hands the numbered resources to the executable
// writer; a unit's files travel in its unit file to the program that
// uses it.  The programs run under os2run and find their string tables.
#include <sys/wait.h>

#include "formats/pe/pe_reader.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

class ResourceProgramTest : public ResourceTest {
 protected:
  // Compiles <name>.PAS in the test directory (its units found there too).
  std::string Tvc(const std::string &name, const std::string &options = "") {
    std::string build = TV_BUILD_DIR;
    int status = -1;
    std::string out = Shell("cd '" + dir_ + "' && '" + build + "/tvc/tvc20' " + name + ".PAS '" + dir_ + "/' '" +
                                dir_ + "/;" + build + "/rtl/' -T2 " + options + " 2>&1",
                            status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  std::string Run(const std::string &exe) {
    int status = -1;
    std::string out = Shell(std::string("'") + TV_OS2RUN + "' '" + Path(exe) + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  std::string LxDump(const std::string &exe) {
    int status = -1;
    return Shell(std::string("'") + TV_BUILD_DIR + "/tools/lxdump/lxdump' '" + Path(exe) + "' 2>&1", status);
  }
};

TEST_F(ResourceProgramTest, Os2ProgramFindsItsStringTable) {
  Compile("STRS", "STRINGTABLE Greetings\nBEGIN\n1, \"one\"\n2, \"Hello from the table\"\nEND\n");
  WriteAll(Path("TABLES.PAS"),
           "program TABLES;\n{$R STRS}\nbegin\n  WriteLn(LoadTableString('GREETINGS', 2));\nend.\n");
  Tvc("TABLES");
  EXPECT_EQ(Run("TABLES.EXE"), "Hello from the table\r\n");
}

// The unit binds a menu and a named table; the program that uses the
// compiled unit carries the menu in its resource table and finds the
// unit's table (registered by the unit's initialisation) before its own.
TEST_F(ResourceProgramTest, ProgramLinkedFromAUnitCarriesItsResources) {
  Compile("UNITRES", "MENU 5\nBEGIN\n  MENUITEM \"~File\", 100\nEND\n"
                     "STRINGTABLE Shared\nBEGIN\n  7, \"from the unit\"\nEND\n");
  Compile("PROGRES", "STRINGTABLE 1\nBEGIN\n  17, \"numbered\"\nEND\n"
                     "STRINGTABLE Shared\nBEGIN\n  7, \"from the program\"\n  8, \"only the program\"\nEND\n");
  WriteAll(Path("RESUNIT.PAS"), "unit RESUNIT;\ninterface\nimplementation\n{$R UNITRES}\nend.\n");
  WriteAll(Path("USERES.PAS"), "program USERES;\nuses RESUNIT;\n{$R PROGRES}\nbegin\n"
                               "  WriteLn(LoadTableString('Shared', 7));\n"
                               "  WriteLn(LoadTableString('Shared', 8));\nend.\n");
  Tvc("RESUNIT");
  Tvc("USERES");
  EXPECT_EQ(Run("USERES.EXE"), "from the unit\r\nonly the program\r\n");
  std::string dump = LxDump("USERES.EXE");
  EXPECT_NE(dump.find("resources 0x"), std::string::npos) << dump;
  // The program's own file first (object 3), then the unit's (object 4).
  EXPECT_NE(dump.find("object 3 offset 0x0"), std::string::npos) << dump;
  // The sizes the resource file's directory gives.
  Read("UNITRES");
  ASSERT_EQ(res_.files.size(), 1u);
  ASSERT_EQ(res_.files[0].entries.size(), 1u);
  const TResDirEntry &menu = res_.files[0].entries[0];
  EXPECT_NE(dump.find("type 3 id 5: " + std::to_string(menu.size) + " bytes"), std::string::npos) << dump;
  EXPECT_NE(dump.find("object 4 offset 0x0"), std::string::npos) << dump;
}

// The form file's bytes are registered at start-up; the run-time links
// them through the dword at byte 38, which it can write.
TEST_F(ResourceProgramTest, FormDataIsRegisteredAtStartUp) {
  std::string form;
  for (int i = 0; i < 64; ++i) form += char(i);
  WriteAll(Path("FORMS1.UFD"), form);
  WriteAll(Path("FORMS1.PAS"), "program FORMS1;\n{$R *.UFD}\nvar P: PLongWord;\nbegin\n"
                               "  P := PLongWord(UfdBlockList);\n  WriteLn(PLongWord(LongWord(P) + 4)^);\n"
                               "  AddUfdData(P);\n  WriteLn(PLongWord(LongWord(P) + 38)^);\nend.\n");
  Tvc("FORMS1");
  EXPECT_EQ(Run("FORMS1.EXE"), std::to_string(0x07060504) + "\r\n0\r\n");
}

// Named bitmaps and icons are found whatever the case of the request, with
// the size of the file they came from; a block of no tables registers.
TEST_F(ResourceProgramTest, NamedBitmapsAndIconsAreFoundByName) {
  WriteAll(Path("pic.bmp"), Bmp(std::string(40, 'p')));
  WriteAll(Path("app.ico"), std::string(30, 'i'));
  Compile("PICS", "BITMAP Picture pic.bmp\nICON AppIcon app.ico\n");
  WriteAll(Path("PICS1.PAS"),
           "program PICS1;\n{$R PICS}\nvar Size: LongWord; P: PChar; Empty: LongWord;\nbegin\n"
           "  P := FindBitmapRes('picture', Size);\n  WriteLn(Size, ' ', P[14]);\n"
           "  P := FindIconRes('APPICON', Size);\n  WriteLn(Size, ' ', P[0]);\n"
           "  P := FindBitmapRes('AppIcon', Size);\n  WriteLn(P = nil, ' ', Size);\n"
           "  Empty := 0;\n  AddStringTableRes(@Empty);\n"
           "  WriteLn('[', LoadTableString('ANY', 1), ']');\nend.\n");
  Tvc("PICS1");
  EXPECT_EQ(Run("PICS1.EXE"), "54 p\r\n30 i\r\nTrue 0\r\n[]\r\n");
}

TEST_F(ResourceProgramTest, ProgramWithoutResourcesHasNoResourceObjects) {
  WriteAll(Path("PLAIN.PAS"), "program PLAIN;\nbegin\n  WriteLn('[', LoadTableString('NONE', 1), ']');\nend.\n");
  Tvc("PLAIN");
  EXPECT_EQ(Run("PLAIN.EXE"), "[]\r\n");
  std::string dump = LxDump("PLAIN.EXE");
  EXPECT_EQ(dump.find("\nresources:\n  type"), std::string::npos) << dump;
}

TEST_F(ResourceProgramTest, MissingResourceFileIsError33) {
  WriteAll(Path("LOST.PAS"), "program LOST;\n{$R NOWHERE}\nbegin\nend.\n");
  int status = -1;
  std::string build = TV_BUILD_DIR;
  std::string out = Shell("cd '" + dir_ + "' && '" + build + "/tvc/tvc20' LOST.PAS '" + dir_ + "/' '" + build +
                              "/rtl/' -T2 2>&1",
                          status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("File not found (NOWHERE.KRF)"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(Path("LOST.EXE")));
}

// The (type, id) pairs of the resource tree of a PE file.
std::vector<std::pair<uint32_t, uint32_t>> ResourceIds(const std::vector<uint8_t> &exe) {
  std::vector<std::pair<uint32_t, uint32_t>> ids;
  uint32_t type = 0;
  for (const pe::PeResourceNode &n : pe::ReadPeFile(exe).resources) {
    if (n.depth == 0) type = n.nameOrId;
    if (n.depth == 1) ids.push_back({type, n.nameOrId});
  }
  return ids;
}

// Win32: a unit's resource file merges into the program's tree behind the
// program's own.
TEST_F(ResourceProgramTest, Win32ProgramLinkedFromAUnitMergesItsResources) {
  Compile("WUM", "MENU 5\nBEGIN\n  MENUITEM \"~File\", 100\nEND\n", true);
  Compile("WPM", "MENU 6\nBEGIN\n  MENUITEM \"~Edit\", 101\nEND\nSTRINGTABLE 1\nBEGIN\n  3, \"x\"\nEND\n", true);
  WriteAll(Path("WU.PAS"), "unit WU;\ninterface\nimplementation\n{$R WUM}\nend.\n");
  WriteAll(Path("WP.PAS"), "program WP;\nuses WU;\n{$R WPM}\nbegin\nend.\n");
  Tvc("WU", "-W32");
  Tvc("WP", "-W32");
  using Id = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(ResourceIds(ReadAll(Path("WP.EXE"))), (std::vector<Id>{{4, 5}, {4, 6}, {6, 1}}));
}

// Win32: the .rsrc section holds both files' resources, found by type and
// id the way the loader walks the tree.
TEST_F(ResourceProgramTest, Win32ProgramHoldsAnRsrcSection) {
  Compile("WSTRS", "STRINGTABLE Greetings\nBEGIN\n  2, \"Hello\"\nEND\n"
                   "STRINGTABLE 1\nBEGIN\n  1, \"numbered\"\nEND\n",
          true);
  Compile("WMENU", "MENU 5\nBEGIN\n  MENUITEM \"~File\", 100\nEND\n", true);
  WriteAll(Path("WPROG.PAS"), "program WPROG;\n{$R WSTRS}\n{$R WMENU}\nbegin\n"
                              "  WriteLn(LoadTableString('GREETINGS', 2));\nend.\n");
  Tvc("WPROG", "-W32");
  pe::PeFile pe = pe::ReadPeFile(ReadAll(Path("WPROG.EXE")));
  bool rsrc = false;
  for (const pe::PeSection &s : pe.sections) rsrc |= s.name == ".rsrc";
  EXPECT_TRUE(rsrc);
  std::vector<std::pair<uint32_t, uint32_t>> ids;
  uint32_t type = 0;
  for (const pe::PeResourceNode &n : pe.resources) {
    if (n.depth == 0) type = n.nameOrId;
    if (n.depth == 1) ids.push_back({type, n.nameOrId});
  }
  EXPECT_NE(std::find(ids.begin(), ids.end(), std::pair<uint32_t, uint32_t>{4, 5}), ids.end());  // RT_MENU 5
  EXPECT_NE(std::find(ids.begin(), ids.end(), std::pair<uint32_t, uint32_t>{6, 1}), ids.end());  // RT_STRING bundle 1
  if (PE_OBJDUMP[0]) {
    int status = -1;
    std::string out = Shell(std::string("'") + PE_OBJDUMP + "' -x '" + Path("WPROG.EXE") + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(".rsrc"), std::string::npos) << out;
    EXPECT_EQ(out.find("corrupt"), std::string::npos) << out;
  }
  // Wine's resource functions find the compiled program's menu and
  // string, and the program finds its named table.
  for (const char *tool : {"i686-w64-mingw32-gcc", "wine"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  int status = -1;
  std::string out = RunResourceChecker(Path("WPROG.EXE"), "m5 s1", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out, "menu 5 loaded \"&File\"\r\nstring 1 \"numbered\"\r\n");
  std::string env = "WINEPREFIX='" TV_BUILD_DIR "/compiler/link/wineprefix' WINEDEBUG=-all ";
  out = Shell(env + "timeout 120 wine '" + Path("WPROG.EXE") + "' 2>/dev/null", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "Hello\r\n");
}

}  // namespace
}  // namespace tv::test
