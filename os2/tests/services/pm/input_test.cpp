// Scripted input: accelerators, menus, focus on clicks, typing into an
// entry field, timers on the virtual clock, message boxes.
#include <thread>

#include "pm_fixture.h"

namespace os2::pm::test {
namespace {

class Input : public PmTest {};

constexpr uint32_t kFrameId = 300;

TEST_F(Input, CtrlKeyBecomesTheAcceleratorsCommand) {
  uint32_t client = 0;
  uint32_t frame = MakeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, kFrameId, &client);
  ASSERT_NE(frame, 0u);
#pragma pack(push, 2)
  // The table is passed as raw memory: two header words, then the entries with no padding between
  // them.
  struct {
    uint16_t count, codepage;
    ACCEL entries[2];
  } table{2, 850, {{AF_CHAR | AF_CONTROL, 's', 500}, {AF_VIRTUALKEY, VK_F5, 501}}};
#pragma pack(pop)
  uint32_t haccel = WinCreateAccelTable(hab_, &table);
  ASSERT_NE(haccel, 0u);
  ASSERT_TRUE(WinSetAccelTable(hab_, haccel, frame));
  EXPECT_EQ(WinQueryAccelTable(hab_, frame), haccel);
  // Keys go to the window with the focus. The log is cleared after this, so messages from creating
  // and focusing the frame are not counted.
  WinSetFocus(HWND_DESKTOP, client);
  Log().clear();
  // Two keys match entries of the table, one by character with Ctrl and one by virtual key; the
  // plain 'a' matches neither and must come through as a character.
  Play("key ctrl+s\nkey f5\ntype \"a\"\n");
  auto commands = Got(client, WM_COMMAND, WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].first, uint32_t(WM_COMMAND));
  EXPECT_EQ(commands[0].second, 500u);
  EXPECT_EQ(commands[1].second, 501u);
  for (const Received &r : Log()) {
    // The low word of mp2 tells where a command came from; the menu test below checks the same
    // field for its own source.
    if (r.msg == WM_COMMAND) { EXPECT_EQ(Low(r.mp2), CMDSRC_ACCELERATOR); }
  }
  // The key down of s became the command; its release and the typed 'a'
  // still come as WM_CHAR.
  int downS = 0, typedA = 0;
  for (const Received &r : Log()) {
    if (r.msg != WM_CHAR || r.hwnd != client) continue;
    // Releases are left out of both counts, because the release of s still arrives although its
    // key down was turned into a command.
    bool up = Low(r.mp1) & KC_KEYUP;
    if (Low(r.mp2) == 's' && !up) ++downS;
    if (Low(r.mp2) == 'a' && !up) ++typedA;
  }
  EXPECT_EQ(downS, 0);
  EXPECT_EQ(typedA, 1);
  EXPECT_TRUE(WinDestroyAccelTable(haccel));
  WinDestroyWindow(frame);
}

TEST_F(Input, MenuClickGivesInitSelectCommandAndEnd) {
  // The id must equal the one given to MakeFrame below, as FCF_MENU makes the frame load its menu
  // under its own resource id.
  AddResource(RT_MENU, 77,
              MenuTemplate({{MIS_TEXT | MIS_SUBMENU, 0, 100, "~File",
                             {{MIS_TEXT, 0, 101, "~Open", {}}, {MIS_SEPARATOR, 0, 0xFFFF, "", {}}, {MIS_TEXT, 0, 102, "E~xit", {}}}},
                            {MIS_TEXT, 0, 200, "~Help", {}}}));
  uint32_t client = 0;
  uint32_t frame = MakeFrame(FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU, 77, &client);
  ASSERT_NE(frame, 0u);
  uint32_t bar = WinWindowFromID(frame, FID_MENU);
  ASSERT_NE(bar, 0u);
  Log().clear();
  // The first click opens the pull-down of item 100, the second chooses item 101 in it.
  Play("click item 100\nclick item 101\n");
  std::vector<uint32_t> seen;
  for (const Received &r : Log())
    if (r.hwnd == client && (r.msg == WM_INITMENU || r.msg == WM_MENUSELECT || r.msg == WM_MENUEND ||
                             r.msg == WM_COMMAND))
      seen.push_back(r.msg);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), uint32_t(WM_INITMENU));
  EXPECT_EQ(seen.back(), uint32_t(WM_COMMAND)) << "the command is posted, so it comes after the menu ends";
  auto inits = Got(client, WM_INITMENU, WM_INITMENU);
  // The bar and the pull-down each start and end, nested like brackets: the bar opens first and
  // closes last. So the ids run FID_MENU, 100 here and 100, FID_MENU for the ends.
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[0].second, FID_MENU);
  EXPECT_EQ(inits[1].second, 100u);
  bool chosen = false;
  // The low word of mp1 is the item and the high word the post flag. Checking both tells the final
  // choice from an item that was merely highlighted.
  for (const Received &r : Log())
    if (r.hwnd == client && r.msg == WM_MENUSELECT && Low(r.mp1) == 101 && High(r.mp1) == 1) chosen = true;
  EXPECT_TRUE(chosen) << "WM_MENUSELECT with fPost TRUE for the chosen item";
  auto ends = Got(client, WM_MENUEND, WM_MENUEND);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].second, 100u);
  EXPECT_EQ(ends[1].second, FID_MENU);
  auto commands = Got(client, WM_COMMAND, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].second, 101u);
  for (const Received &r : Log()) {
    if (r.msg == WM_COMMAND) { EXPECT_EQ(Low(r.mp2), CMDSRC_MENU); }
  }
  // The pull-down went back among the object windows.
  uint32_t sub = 0;
  {
    MENUITEM mi{};
    // The pull-down's handle is read from item 100 of the bar, since the frame gives no direct way
    // to it.
    ASSERT_TRUE(WinSendMsg(bar, MM_QUERYITEM, Mp2(100, 0), Ptr(&mi)));
    sub = mi.hwndSubMenu;
  }
  EXPECT_FALSE(WinIsWindowVisible(sub));
  EXPECT_EQ(WinQueryWindow(sub, QW_PARENT), WinQueryObjectWindow(HWND_DESKTOP));
  WinDestroyWindow(frame);
}

TEST_F(Input, ClickMovesTheFocusInTheRightOrder) {
  uint32_t client = 0;
  uint32_t frame = MakeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, kFrameId, &client);
  uint32_t a = WinCreateWindow(client, WC_ENTRYFIELD, Ptr("one"), WS_VISIBLE, 10, 10, 100, 20, client, HWND_TOP,
                               1, 0, 0);
  uint32_t b = WinCreateWindow(client, WC_ENTRYFIELD, Ptr("two"), WS_VISIBLE, 10, 50, 100, 20, client, HWND_TOP,
                               2, 0, 0);
  ASSERT_TRUE(a && b);
  // The first field needs the focus before the click, so that there is a loser to report. The log
  // is cleared afterwards to keep this change out of the notifications.
  WinSetFocus(HWND_DESKTOP, a);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);
  Log().clear();
  // The point is a path of window ids: frame 300, its client, then field 2.
  Play("click @300/0x8008/2\n");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
  // The client is the owner of both fields: it hears of both changes.
  auto notes = Got(client, WM_CONTROL, WM_CONTROL);
  std::vector<uint32_t> codes;
  for (auto &n : notes) codes.push_back(n.second);
  // mp1 packs the control's id in the low word and the notification code in the high word, so
  // Mp2(1, 2) is code 2 from field 1. The loser must report before the winner.
  EXPECT_EQ(codes, (std::vector<uint32_t>{Mp2(1, 2), Mp2(2, 1)})) << "EN_KILLFOCUS of one, EN_SETFOCUS of two";
  WinDestroyWindow(frame);
}

TEST_F(Input, FocusMessagesComeInPmOrder) {
  uint32_t c1 = 0, c2 = 0;
  uint32_t f1 = MakeFrame(FCF_TITLEBAR, 301, &c1, 10, 10, 200, 200);
  uint32_t f2 = MakeFrame(FCF_TITLEBAR, 302, &c2, 300, 10, 200, 200);
  // MakeFrame activates each frame it shows, so the second would be the active one; this hands the
  // focus back to the first before the change under test.
  WinSetFocus(HWND_DESKTOP, c1);
  Log().clear();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, c2));
  std::vector<std::pair<uint32_t, uint32_t>> order;  // (window, message)
  for (const Received &r : Log())
    if (r.msg == WM_FOCUSCHANGE || r.msg == WM_SETFOCUS || r.msg == WM_ACTIVATE || r.msg == WM_SETSELECTION)
      order.emplace_back(r.hwnd, r.msg);
  // Both clients hear of the change first, then the old one loses focus and activation, and the
  // new one is activated before it gets the focus. WM_SETSELECTION passes the filter above but is
  // not in this list, so the test also fails if a recording window receives one.
  std::vector<std::pair<uint32_t, uint32_t>> want = {
      {c1, WM_FOCUSCHANGE}, {c2, WM_FOCUSCHANGE}, {c1, WM_SETFOCUS}, {c1, WM_ACTIVATE}, {c2, WM_ACTIVATE},
      {c2, WM_SETFOCUS}};
  EXPECT_EQ(order, want) << "clients hear of activation through their frames";
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f2);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), f2) << "the activated frame comes to the top";
  WinDestroyWindow(f1);
  WinDestroyWindow(f2);
}

TEST_F(Input, TypingIntoAnEntryFieldKeepsItsLimit) {
  uint32_t client = 0;
  uint32_t frame = MakeFrame(FCF_TITLEBAR, kFrameId, &client);
  // The 5 is the edit limit, handed to the field as its control data at creation.
  ENTRYFDATA ef{sizeof(ENTRYFDATA), 5, 0, 0, 0};
  uint32_t field = WinCreateWindow(client, WC_ENTRYFIELD, Ptr(""), WS_VISIBLE, 10, 10, 100, 20, client, HWND_TOP,
                                   7, Ptr(&ef), 0);
  ASSERT_NE(field, 0u);
  WinSetFocus(HWND_DESKTOP, field);
  // Typing stops at "Hello". Left puts the cursor before the o, backspace removes an l to give
  // "Helo", and home lets '#' go in front, which fits because one place is free again.
  Play("type \"Hello, World\"\nkey left\nkey backspace\nkey home\ntype \"#\"\n");
  char text[32] = {};
  WinQueryWindowText(field, sizeof text, text);
  EXPECT_STREQ(text, "#Helo") << "five characters kept, then edited";
  WinDestroyWindow(frame);
}

TEST_F(Input, ThreeTimersInThreeHundredVirtualMilliseconds) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
  uint32_t start = WinGetCurrentTime(hab_);
  std::vector<uint32_t> times;
  // The function only watches: returning false lets the default procedure handle the message too.
  // It captures locals by reference, so it must not be called after the test returns; TearDown
  // drops it first.
  SetAnswer([&](uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t, uint32_t *) {
    if (msg == WM_TIMER && mp1 == 9) {
      // Uses the time stamped on the message, not the current clock. Stopping at the third tick
      // bounds the run.
      times.push_back(WinQueryMsgTime(hab_) - start);
      if (times.size() == 3) WinStopTimer(hab_, hwnd, 9);
    }
    return false;
  });
  ASSERT_EQ(WinStartTimer(hab_, w, 9, 100), 9u);
  // The third tick falls exactly on the end of the wait and must still be delivered.
  Play("wait 300\n");
  EXPECT_EQ(times, (std::vector<uint32_t>{100, 200, 300}));
  EXPECT_EQ(WinGetCurrentTime(hab_) - start, 300u) << "the clock moved to the end of the wait";
  WinDestroyWindow(w);
}

TEST_F(Input, MessageBoxTakesTheScriptsAnswerOrItsDefault) {
  uint32_t owner = MakeWindow(HWND_DESKTOP, 0, 0, 50, 50, WS_VISIBLE);
  std::string error;
  // The script is loaded but not played: WinMessageBox returns only once it is answered, so the
  // answer has to be waiting before the call.
  ASSERT_TRUE(LoadScript("answer no\n", &error)) << error;
  testing::internal::CaptureStderr();
  uint32_t answer = WinMessageBox(HWND_DESKTOP, owner, Ptr("Save it?"), Ptr("Question"), 5, MB_YESNO);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question\nSave it?\n");
  EXPECT_EQ(answer, uint32_t(MBID_NO));
  EXPECT_TRUE(WinIsWindowEnabled(owner)) << "the owner is enabled again";
  // The script is over: the default button (the second one) answers.
  testing::internal::CaptureStderr();
  // With no title given the box is headed "Error", as the captured text below shows.
  answer = WinMessageBox(HWND_DESKTOP, owner, Ptr("Go on?"), 0, 6, MB_OKCANCEL | MB_DEFBUTTON2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error\nGo on?\n");
  EXPECT_EQ(answer, uint32_t(MBID_CANCEL));
  // A click on its button answers as well.
  ASSERT_TRUE(LoadScript("click @\"Box\"/6\n", &error)) << error;
  testing::internal::CaptureStderr();
  answer = WinMessageBox(HWND_DESKTOP, owner, Ptr("Which?"), Ptr("Box"), 7, MB_YESNOCANCEL);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, uint32_t(MBID_YES));
  // 0xF names no set of buttons, so the call fails at once without asking.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, Ptr("x"), Ptr("y"), 0, 0xF), uint32_t(MBID_ERROR));
  WinDestroyWindow(owner);
}

TEST_F(Input, ScriptErrorsNameTheirLine) {
  struct Case {
    const char *script, *message;
  } cases[] = {
      {"wait x\n", "input script line 1: wait needs a number of milliseconds"},
      {"\nfly 1 2\n", "input script line 2: unknown command \"fly\""},
      {"key ctrl+nothing\n", "input script line 1: unknown key \"nothing\""},
      {"type \"open\n", "input script line 1: a text is not closed"},
      {"answer maybe\n", "input script line 1: unknown button \"maybe\""},
      {"click\n", "input script line 1: click needs a point"},
  };
  // Each script must be refused when loaded, before any of it is played.
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(LoadScript(c.script, &error)) << c.script;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace os2::pm::test
