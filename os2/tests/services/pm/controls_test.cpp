// The predefined controls: what they tell their owners and what they keep.
#include "pm_fixture.h"

namespace os2::pm::test {
namespace {

// Creates predefined controls as children of a plain owner window and checks them from two sides:
// the messages the owner records, and the state a control reports when it is queried. Play runs
// scripted mouse and key input, WinSendMsg talks to the control directly, and Notes or Got pick
// the owner's share out of the recorded log. The log keeps growing, so tests clear it just before
// the step they measure. The owner is made after the base set-up and destroyed before the base
// tear-down. Coordinates count from the bottom left, so a larger y is higher up.
class Controls : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    owner_ = MakeWindow(HWND_DESKTOP, 0, 0, 600, 400, WS_VISIBLE);
  }
  void TearDown() override {
    WinDestroyWindow(owner_);
    PmTest::TearDown();
  }
  // Makes owner_ both parent and owner, so positions are relative to it and notifications arrive
  // there. Control data is optional; the scroll bar test uses it for the range and position.
  uint32_t Make(uint32_t wc, uint32_t style, const char *text, uint32_t id, int32_t x, int32_t y, int32_t cx,
                int32_t cy, const void *ctl = nullptr) {
    // In the order of a dialog: each below the one before (groups follow
    // this order).
    return WinCreateWindow(owner_, wc, Ptr(text), style | WS_VISIBLE, x, y, cx, cy, owner_, HWND_BOTTOM, id,
                           Ptr(ctl), 0);
  }
  // WM_CONTROL notification codes the owner got from control `id`.
  std::vector<uint32_t> Notes(uint32_t id) {
    // WM_CONTROL packs the control's id in the low half of mp1 and the notification code in the
    // high half. The codes keep the order in which they arrived.
    std::vector<uint32_t> out;
    for (const Received &r : Log())
      if (r.hwnd == owner_ && r.msg == WM_CONTROL && Low(r.mp1) == id) out.push_back(High(r.mp1));
    return out;
  }
  uint32_t owner_ = 0;
};

TEST_F(Controls, ButtonsOfEachKind) {
  uint32_t push = Make(WC_BUTTON, 0, "~Go", 1, 10, 10, 80, 30);
  uint32_t check = Make(WC_BUTTON, 2, "Auto", 2, 10, 50, 80, 20);       // BS_AUTOCHECKBOX
  // WS_GROUP starts a group that runs up to the next control with that style, so "One" and "Two"
  // belong together and "Other" begins a new one.
  uint32_t r1 = Make(WC_BUTTON, 4 | WS_GROUP, "One", 3, 10, 80, 80, 20);  // BS_AUTORADIOBUTTON
  uint32_t r2 = Make(WC_BUTTON, 4, "Two", 4, 10, 100, 80, 20);
  uint32_t after = Make(WC_BUTTON, 4 | WS_GROUP, "Other", 5, 10, 120, 80, 20);
  // Messages left over from creating the controls are handled first, so that clearing the log
  // removes them too.
  Drain();
  Log().clear();
  // The points fall in the push button (y 10 to 40), the check box (50 to 70) and "Two" (100 to
  // 120).
  Play("click 50 25\nclick 50 60\nclick 50 110\n");
  EXPECT_EQ(Got(owner_, WM_COMMAND, WM_COMMAND), (std::vector<std::pair<uint32_t, uint32_t>>{{WM_COMMAND, 1}}))
      << "a push button posts its command";
  EXPECT_EQ(WinSendMsg(check, 0x124, 0, 0), 1u) << "an auto check box checks itself";
  EXPECT_EQ(Notes(2), std::vector<uint32_t>{1}) << "BN_CLICKED";
  EXPECT_EQ(WinSendMsg(r2, 0x124, 0, 0), 1u);
  WinSendMsg(r1, 0x125, 1, 0);  // BM_SETCHECK
  EXPECT_EQ(WinSendMsg(r1, 0x124, 0, 0), 1u);
  EXPECT_TRUE(WinQueryWindowULong(r1, QWL_STYLE) & WS_TABSTOP) << "a checked radio button is a tab stop";
  // The index counts within the group, and "One" is its first member.
  EXPECT_EQ(WinSendMsg(r1, 0x121, 0, 0), 0u) << "BM_QUERYCHECKINDEX of the group";
  // y 90 falls in "One", which spans 80 to 100.
  Play("click 50 90\n");
  EXPECT_EQ(WinSendMsg(r2, 0x124, 0, 0), 0u) << "an auto radio button unchecks its group";
  EXPECT_EQ(WinSendMsg(after, 0x124, 0, 0), 0u);
  // The mnemonic is the letter after the tilde, in either case; 'o' is in the text but is not
  // marked.
  EXPECT_TRUE(WinSendMsg(push, WM_MATCHMNEMONIC, 'g', 0));
  EXPECT_FALSE(WinSendMsg(push, WM_MATCHMNEMONIC, 'o', 0));
  // A release outside the button does nothing.
  Log().clear();
  Play("press 50 25\nrelease 300 300\n");
  EXPECT_TRUE(Got(owner_, WM_COMMAND, WM_COMMAND).empty());
}

TEST_F(Controls, ScrollBarReportsAndLeavesItsSliderToTheOwner) {
  // The range is 0 to 100 and the slider starts at 50; the range query below returns both ends
  // packed in one value.
  SBCDATA sb{sizeof(SBCDATA), 0, 0, 100, 50, 0, 0};
  uint32_t bar = Make(WC_SCROLLBAR, 1, "", 9, 200, 10, 16, 200, &sb);  // SBS_VERT
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(WinSendMsg(bar, 0x1A2, 0, 0), 50u);
  EXPECT_EQ(WinSendMsg(bar, 0x1A3, 0, 0), Mp2(0, 100));
  Drain();
  Log().clear();
  // The bar covers y 10 to 210, so 205 hits the arrow at the top end and 15 the one at the bottom.
  Play("click 208 205\nclick 208 15\n");  // the top arrow, the bottom arrow
  std::vector<uint32_t> commands;
  for (const Received &r : Log())
    if (r.hwnd == owner_ && r.msg == WM_VSCROLL) commands.push_back(High(r.mp2));
  // Each click yields two reports, one for the line step and one for its end.
  EXPECT_EQ(commands, (std::vector<uint32_t>{1, 7, 2, 7})) << "LINEUP, ENDSCROLL, LINEDOWN, ENDSCROLL";
  EXPECT_EQ(WinSendMsg(bar, 0x1A2, 0, 0), 50u) << "the position is the owner's to set";
  WinSendMsg(bar, 0x1A1, 500, 0);  // SBM_SETPOS beyond the range
  // 500 is cut back to the end of the range.
  EXPECT_EQ(WinSendMsg(bar, 0x1A2, 0, 0), 100u);
}

TEST_F(Controls, ListBoxSortsSelectsAndSearches) {
  uint32_t lb = Make(WC_LISTBOX, 0, "", 20, 10, 10, 150, 100);
  ASSERT_NE(lb, 0u);
  // The insert position -2 asks for ascending order. The cast through uint16_t keeps it at 0xFFFE
  // with the upper half clear. The items end up as Apple 0, fig 1, pear 2.
  for (const char *s : {"pear", "Apple", "fig"}) WinSendMsg(lb, 0x161, uint32_t(uint16_t(-2)), Ptr(s));
  EXPECT_EQ(WinSendMsg(lb, 0x160, 0, 0), 3u);
  char text[16];
  // The low half is the item index, the high half the size of the buffer.
  WinSendMsg(lb, 0x168, Mp2(0, sizeof text), Ptr(text));
  EXPECT_STREQ(text, "Apple") << "sorted without regard to case";
  WinSendMsg(lb, 0x168, Mp2(2, sizeof text), Ptr(text));
  EXPECT_STREQ(text, "pear");
  Log().clear();
  EXPECT_TRUE(WinSendMsg(lb, 0x164, 1, 1));  // LM_SELECTITEM fig
  EXPECT_EQ(Notes(20), std::vector<uint32_t>{1}) << "LN_SELECT";
  // A start of -1 asks for the first selected item.
  EXPECT_EQ(WinSendMsg(lb, 0x165, uint32_t(uint16_t(-1)), 0), 1u);
  WinSendMsg(lb, 0x164, 2, 1);
  EXPECT_EQ(WinSendMsg(lb, 0x165, uint32_t(uint16_t(-1)), 0), 2u) << "single selection moves";
  // 2 in the low half asks for a prefix match and 0xFFFF in the high half starts at the top, so
  // "F" finds fig at 1. A search without a match returns 0xFFFF.
  EXPECT_EQ(WinSendMsg(lb, 0x16B, Mp2(2, uint16_t(-1)), Ptr("F")), 1u) << "prefix search, any case";
  EXPECT_EQ(WinSendMsg(lb, 0x16B, Mp2(0, uint16_t(-1)), Ptr("grape")), uint32_t(uint16_t(-1)));
  EXPECT_EQ(WinSendMsg(lb, 0x163, 0, 0), 2u) << "LM_DELETEITEM leaves two";
  // Keys move the selection; Enter tells the owner.
  WinSetFocus(HWND_DESKTOP, lb);
  Log().clear();
  // Deleting Apple moved pear, the selected item, from 2 to 1, so one step up reaches fig at 0.
  Play("key up\nkey enter\n");
  EXPECT_EQ(WinSendMsg(lb, 0x165, uint32_t(uint16_t(-1)), 0), 0u);
  std::vector<uint32_t> notes = Notes(20);
  // Moving the selection can add codes of its own, so 5 is searched for instead of comparing the
  // whole list.
  EXPECT_NE(std::find(notes.begin(), notes.end(), 5u), notes.end()) << "LN_ENTER";
}

TEST_F(Controls, ListBoxMadeAtItsSizePlacesItsScrollBar) {
  uint32_t lb = Make(WC_LISTBOX, 0, "", 21, 10, 10, 150, 100);
  ASSERT_NE(lb, 0u);
  SWP list{}, bar{};
  WinQueryWindowPos(lb, &list);
  // The scroll bar is expected to be the list's topmost child.
  WinQueryWindowPos(WinQueryWindow(lb, QW_TOP), &bar);
  int32_t width = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  // The bar's left edge plus its width must meet the list's right edge.
  EXPECT_EQ(bar.x, list.cx - width);
  EXPECT_EQ(bar.y, 0);
  EXPECT_EQ(bar.cx, width);
  EXPECT_EQ(bar.cy, list.cy) << "the bar runs the list's whole height";
}

TEST_F(Controls, ComboBoxCopiesTheListChoiceIntoItsField) {
  uint32_t cb = Make(WC_COMBOBOX, 2, "", 30, 300, 100, 150, 120);  // CBS_DROPDOWN
  ASSERT_NE(cb, 0u);
  WinSendMsg(cb, 0x161, uint32_t(uint16_t(-1)), Ptr("red"));
  // Position -1 appends, so red is item 0 and green item 1.
  WinSendMsg(cb, 0x161, uint32_t(uint16_t(-1)), Ptr("green"));
  EXPECT_FALSE(WinSendMsg(cb, 0x172, 0, 0)) << "the list of a drop-down box is closed";
  EXPECT_TRUE(WinSendMsg(cb, 0x170, 1, 0));
  EXPECT_TRUE(WinSendMsg(cb, 0x172, 0, 0));
  Log().clear();
  // List box messages go to the combo box itself; selecting item 1 must also put its text in the
  // field.
  WinSendMsg(cb, 0x164, 1, 1);
  char text[16] = {};
  WinQueryWindowText(cb, sizeof text, text);
  EXPECT_STREQ(text, "green");
  std::vector<uint32_t> notes = Notes(30);
  EXPECT_NE(std::find(notes.begin(), notes.end(), 4u), notes.end()) << "CBN_LBSELECT";
  EXPECT_NE(std::find(notes.begin(), notes.end(), 1u), notes.end()) << "CBN_EFCHANGE";
}

TEST_F(Controls, MultiLineFieldKeepsLinesAndExportsCrLf) {
  uint32_t mle = Make(WC_MLE, 0, "", 40, 10, 150, 300, 100);
  ASSERT_NE(mle, 0u);
  // The text has 15 bytes, but each of its two CR LF pairs counts as one position, which leaves
  // 13.
  EXPECT_EQ(WinSendMsg(mle, 0x1C9, Ptr("one\r\ntwo\r\nthree"), 0), 13u) << "a line break counts once";
  EXPECT_EQ(WinSendMsg(mle, 0x1BC, 0, 0), 3u);
  EXPECT_EQ(WinSendMsg(mle, 0x1BD, 1, 0), 4u) << "line 1 starts behind one and its break";
  EXPECT_EQ(WinSendMsg(mle, 0x1C0, 0, 0), 13u);
  char buffer[32] = {};
  // Names the buffer for the exports that follow; both of them write into it.
  WinSendMsg(mle, 0x1C2, Ptr(buffer), sizeof buffer);
  int32_t ipt = 0;
  uint32_t count = 100;
  // The return value counts exported bytes, with CR LF restored, while ipt moves on in text
  // positions: 15 against 13.
  EXPECT_EQ(WinSendMsg(mle, 0x1C4, Ptr(&ipt), Ptr(&count)), 15u);
  EXPECT_EQ(std::string(buffer, 15), "one\r\ntwo\r\nthree");
  EXPECT_EQ(ipt, 13);
  WinSendMsg(mle, 0x1C1, 1, 0);  // MLFIE_NOTRANS
  // The export advanced ipt to the end, so it is set back before the next one.
  ipt = 0;
  count = 100;
  EXPECT_EQ(WinSendMsg(mle, 0x1C4, Ptr(&ipt), Ptr(&count)), 13u) << "without translation line ends are LF";
  Log().clear();
  // Four positions from 3 cover the first line break and "two", which leaves "one" and "three" as
  // two lines.
  EXPECT_EQ(WinSendMsg(mle, 0x1C6, 3, 4), 4u);  // MLM_DELETE "\ntwo"
  EXPECT_EQ(WinSendMsg(mle, 0x1BC, 0, 0), 2u);
  EXPECT_EQ(Notes(40), std::vector<uint32_t>{7}) << "MLN_CHANGE";
}

TEST_F(Controls, StaticTextAndFramesAreTransparentToTheMouse) {
  uint32_t frame = Make(WC_STATIC, 8, "", 50, 0, 0, 200, 200);  // SS_FGNDFRAME
  uint32_t text = Make(WC_STATIC, 1, "~Name:", 51, 300, 300, 80, 20);
  // A transparent answer makes the hit test go on to what lies beneath, while the text control
  // answers as a normal window.
  EXPECT_EQ(WinSendMsg(frame, WM_HITTEST, 0, 0), uint32_t(HT_TRANSPARENT));
  EXPECT_EQ(WinSendMsg(text, WM_HITTEST, 0, 0), uint32_t(HT_NORMAL));
  EXPECT_TRUE(WinSendMsg(text, WM_MATCHMNEMONIC, 'N', 0));
  // A click on the frame reaches the window below it.
  Log().clear();
  Play("click 100 100\n");
  auto downs = Got(owner_, WM_BUTTON1DOWN, WM_BUTTON1DOWN);
  EXPECT_EQ(downs.size(), 1u);
  WinSetWindowText(text, Ptr("Other"));
  char buf[16];
  WinQueryWindowText(text, sizeof buf, buf);
  EXPECT_STREQ(buf, "Other");
}

TEST_F(Controls, FrameNavigationWithTabAndEscape) {
  uint32_t client = 0;
  // The entry fields become children of the client window returned here, and their tab order
  // follows their creation order because each goes to the bottom.
  uint32_t frame = MakeFrame(FCF_TITLEBAR | FCF_DLGBORDER, 500, &client);
  uint32_t a = WinCreateWindow(client, WC_ENTRYFIELD, Ptr(""), WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 20, client,
                               HWND_BOTTOM, 1, 0, 0);
  uint32_t b = WinCreateWindow(client, WC_ENTRYFIELD, Ptr(""), WS_VISIBLE | WS_TABSTOP, 10, 40, 80, 20, client,
                               HWND_BOTTOM, 2, 0, 0);
  WinSetFocus(HWND_DESKTOP, a);
  Play("key tab\n");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
  // There are just two tab stops, so one step back returns to the first.
  Play("key shift+tab\n");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);
  Log().clear();
  Play("key esc\n");
  auto commands = Got(client, WM_COMMAND, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  // Escape reaches the client as a command carrying the cancel id.
  EXPECT_EQ(commands[0].second, DID_CANCEL);
  // The fixture's own TearDown destroys only owner_, so this frame is destroyed here.
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace os2::pm::test
