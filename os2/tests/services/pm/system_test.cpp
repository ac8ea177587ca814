// What the window system offers beside windows: system values and
// colours, the clipboard, atoms, help instances, the entries the class
// libraries import.
#include <fstream>
#include <sstream>

#include "guest/api.h"
#include "pm_fixture.h"

namespace os2::pm::test {
namespace {

class System : public PmTest {};

TEST_F(System, DesktopOfTenTwentyFourBySevenSixtyEight) {
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS), 3);
  // 0 can also be a real value, so the error code is what tells an unknown index apart.
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, 999), 0);
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -20, 0), 0xFFFFFF);  // SYSCLR_WINDOW
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -23, 0), 0x408080);  // SYSCLR_ACTIVETITLE
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -9, 0), 0);
  // A changed colour reaches every main window.
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE);
  // The array alternates colour index and colour value. The count passed with it is that of its
  // elements, 2, not of the pairs.
  int32_t pair[2] = {-20, 0x123456};
  Log().clear();
  EXPECT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, 1, 0, 2, pair));
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -20, 0), 0x123456);
  std::vector<uint32_t> got = MessagesOf(w);
  EXPECT_NE(std::find(got.begin(), got.end(), uint32_t(WM_SYSCOLORCHANGE)), got.end());
  // Puts back the white found at the start, since the colours belong to the system and not to this
  // window.
  pair[1] = 0xFFFFFF;
  WinSetSysColors(HWND_DESKTOP, 0, 1, 0, 2, pair);
  WinDestroyWindow(w);
}

TEST_F(System, ClipboardKeepsTextUntilEmptied) {
  uint32_t viewer = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(WinSetClipbrdViewer(hab_, viewer));
  void *mem = nullptr;
  // The clipboard passes text on as an address, so the text is put in shared memory, and the query
  // below must give back the very same address.
  ASSERT_EQ(DosAllocSharedMem(&mem, nullptr, 16, 0x213), 0u);
  strcpy(static_cast<char *>(mem), "copied");
  // Both refused calls come before the good one: this one for want of WinOpenClipbrd, the one
  // after opening for its format flag.
  EXPECT_FALSE(WinSetClipbrdData(hab_, Ptr(mem), 1, 0x400)) << "the clipboard is not open";
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  ASSERT_TRUE(WinEmptyClipbrd(hab_));
  EXPECT_FALSE(WinSetClipbrdData(hab_, Ptr(mem), 1, 0x200)) << "text goes by pointer";
  ASSERT_TRUE(WinSetClipbrdData(hab_, Ptr(mem), 1, 0x400));
  // Cleared after the data has been set, so the log shows what closing alone causes: one
  // WM_DRAWCLIPBOARD to the viewer.
  Log().clear();
  ASSERT_TRUE(WinCloseClipbrd(hab_));
  std::vector<uint32_t> got = MessagesOf(viewer);
  EXPECT_EQ(got, std::vector<uint32_t>{WM_DRAWCLIPBOARD});
  EXPECT_EQ(WinQueryClipbrdData(hab_, 1), Ptr(mem));
  uint32_t info = 0;
  EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab_, 1, &info));
  EXPECT_EQ(info, 0x400u);
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  // Enumeration starts from 0 and continues from the last format returned. With format 1 alone on
  // the clipboard, asking for the one after 1 gives 0, the end.
  EXPECT_EQ(WinEnumClipbrdFmts(hab_, 0), 1u);
  EXPECT_EQ(WinEnumClipbrdFmts(hab_, 1), 0u);
  // Until here the data outlived the closing and reopening; emptying is what drops it.
  ASSERT_TRUE(WinEmptyClipbrd(hab_));
  EXPECT_EQ(WinQueryClipbrdData(hab_, 1), 0u);
  WinCloseClipbrd(hab_);
  WinDestroyWindow(viewer);
}

TEST_F(System, EntryFieldCutAndPasteThroughTheClipboard) {
  uint32_t owner = MakeWindow(HWND_DESKTOP, 0, 0, 200, 100, WS_VISIBLE);
  uint32_t a = WinCreateWindow(owner, WC_ENTRYFIELD, Ptr("abcdef"), WS_VISIBLE, 0, 0, 100, 20, owner, HWND_TOP, 1,
                               0, 0);
  uint32_t b = WinCreateWindow(owner, WC_ENTRYFIELD, Ptr("12"), WS_VISIBLE, 0, 30, 100, 20, owner, HWND_TOP, 2, 0, 0);
  // The selection runs from offset 1 up to but not including 3.
  WinSendMsg(a, 0x142, Mp2(1, 3), 0);  // EM_SETSEL "bc"
  EXPECT_TRUE(WinSendMsg(a, 0x144, 0, 0));  // EM_CUT
  // Equal ends select nothing and put the cursor between "1" and "2", so pasting inserts there and
  // replaces nothing: "12" becomes "1bc2".
  WinSendMsg(b, 0x142, Mp2(1, 1), 0);
  EXPECT_TRUE(WinSendMsg(b, 0x147, 0, 0));  // EM_PASTE
  char text[16];
  WinQueryWindowText(a, sizeof text, text);
  EXPECT_STREQ(text, "adef");
  WinQueryWindowText(b, sizeof text, text);
  EXPECT_STREQ(text, "1bc2");
  WinDestroyWindow(owner);
}

TEST_F(System, AtomsCountTheirUses) {
  uint32_t table = WinQuerySystemAtomTable();
  uint32_t a = WinAddAtom(table, Ptr("MyFormat"));
  // Named atoms lie at 0xC000 and above, clear of integer atoms such as 123.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(WinAddAtom(table, Ptr("myformat")), a) << "names match without regard to case";
  EXPECT_EQ(WinQueryAtomUsage(table, a), 2u);
  EXPECT_EQ(WinFindAtom(table, Ptr("MYFORMAT")), a);
  char name[16];
  // The length leaves out the closing zero. The name comes back as it was first added, although
  // the second WinAddAtom spelled it in small letters.
  EXPECT_EQ(WinQueryAtomName(table, a, name, sizeof name), 8u);
  EXPECT_STREQ(name, "MyFormat");
  EXPECT_EQ(WinAddAtom(table, Ptr("#123")), 123u) << "an integer atom is its own value";
  EXPECT_EQ(WinQueryAtomName(table, 123, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#123");
  // 70000 does not fit in 16 bits, so there is no such integer atom.
  EXPECT_EQ(WinAddAtom(table, Ptr("#70000")), 0u);
  // 0 means success here. The first call lowers the count from 2 to 1, the second removes the
  // atom; looking it up with WinFindAtom did not add a use.
  EXPECT_EQ(WinDeleteAtom(table, a), 0u);
  EXPECT_EQ(WinDeleteAtom(table, a), 0u);
  EXPECT_EQ(WinFindAtom(table, Ptr("MyFormat")), 0u) << "gone after its last use";
  EXPECT_EQ(WinAddAtom(0x1234, Ptr("x")), 0u);
}

TEST_F(System, HelpInstanceAnswersAsWithoutHelp) {
  uint32_t frame = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100, WS_VISIBLE);
  // The return code starts as 77, so the 0 checked below must have been written by the call.
  HELPINIT hi{sizeof(HELPINIT), 77, 0, 0, 0, 0, 0, 0, Ptr("Help"), 0, Ptr("APP.HLP")};
  uint32_t help = WinCreateHelpInstance(hab_, &hi);
  ASSERT_NE(help, 0u);
  EXPECT_EQ(hi.ulReturnCode, 0u);
  EXPECT_TRUE(WinAssociateHelpInstance(help, frame));
  EXPECT_EQ(WinQueryHelpInstance(frame), help);
  RECTL cover{0, 0, 512, 768};
  EXPECT_EQ(WinSendMsg(help, HM_SET_COVERPAGE_SIZE, Ptr(&cover), 0), 0u);
  // The help window answers a request it cannot meet with an error code as the result of the
  // message, where 0 means success.
  EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, 42, 0), 0x2010u) << "no panel 42";
  EXPECT_EQ(WinSendMsg(help, HM_HELP_INDEX, 0, 0), 0x2001u);
  EXPECT_EQ(WinSendMsg(help, HM_HELP_CONTENTS, 0, 0), 0x2002u);
  // Destroying the instance also ends its association with the frame, which lives on.
  EXPECT_TRUE(WinDestroyHelpInstance(help));
  EXPECT_EQ(WinQueryHelpInstance(frame), 0u);
  WinDestroyWindow(frame);
}

// Every entry the class libraries import is there, under its own name.
TEST(ClassLibraryImports, EveryEntryResolves) {
  std::ifstream in(PM_IMPORT_LIST);
  ASSERT_TRUE(in) << PM_IMPORT_LIST;
  std::string line;
  int entries = 0;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # carry no entry.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string module, name;
    int ordinal = 0;
    fields >> module >> ordinal >> name;
    // The entry is looked up by module and ordinal alone; the name from the list is then compared,
    // so an export under the wrong number fails too.
    const ApiExport *e = FindExport(module, uint16_t(ordinal));
    ASSERT_NE(e, nullptr) << module << "." << ordinal << " (" << name << ") is missing";
    EXPECT_STREQ(e->name, name.c_str()) << module << "." << ordinal;
    ++entries;
  }
  // An empty list would otherwise pass without a single check.
  EXPECT_GT(entries, 0);
}

}  // namespace
}  // namespace os2::pm::test
