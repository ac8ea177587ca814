// The headless window manager and profiles: anchor blocks and queues per
// thread, message boxes on standard error answered with the default
// button, an 80 x 25 screen, profiles that answer "not found" until a
// program writes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "services_test.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(PmWin, AnchorBlockAndQueueOfAThread) {
  uint32_t hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  EXPECT_EQ(WinQueryAnchorBlock(1), hab);  // the desktop answers the caller's
  uint32_t hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  EXPECT_NE(hmq, hab);
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u) << "a thread has one queue";
  EXPECT_EQ(WinPostMsg(0, 0x1004, 1, 0), 1u);
  EXPECT_EQ(WinPostMsg(0x80000001, 0x1004, 1, 0), 0u) << "there are no windows";
  EXPECT_EQ(WinQueryActiveWindow(1), 0u);
  EXPECT_EQ(WinQueueFromID(hab, getpid(), 0), 0u) << "no such thread";
  EXPECT_EQ(WinDestroyMsgQueue(hmq), 1u);
  EXPECT_EQ(WinDestroyMsgQueue(hmq), 0u);
  EXPECT_EQ(WinPostMsg(0, 0x1004, 1, 0), 0u) << "no queue any more";
  hmq = WinCreateMsgQueue(hab, 50);
  EXPECT_NE(hmq, 0u) << "a new queue after the old one is gone";
  EXPECT_EQ(WinDestroyMsgQueue(hmq), 1u);
  EXPECT_EQ(WinTerminate(hab), 1u);
  EXPECT_EQ(WinTerminate(hab), 0u);
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u) << "a terminated anchor block";
  EXPECT_EQ(WinQueryAnchorBlock(1), 0u);
}

TEST(PmWin, OtherThreadsHaveTheirOwn) {
  uint32_t hab = WinInitialize(0), hmq = WinCreateMsgQueue(hab, 0);
  uint32_t otherHab = 0, otherQueue = 0, foundFromThere = 0, tid = 0;
  std::thread([&] {
    otherHab = WinInitialize(0);
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u) << "a queue needs the thread's own anchor block";
    otherQueue = WinCreateMsgQueue(otherHab, 0);
    tid = otherHab & 0xFFFF;
    foundFromThere = WinQueueFromID(otherHab, getpid(), hmq & 0xFFFF);
  }).join();
  EXPECT_NE(otherHab, hab);
  EXPECT_NE(otherQueue, 0u);
  EXPECT_EQ(foundFromThere, hmq);
  EXPECT_EQ(WinQueueFromID(hab, getpid(), tid), otherQueue);
  EXPECT_EQ(WinQueueFromID(hab, getpid() + 1, tid), 0u) << "another process";
  EXPECT_EQ(WinDestroyMsgQueue(otherQueue), 1u);
  EXPECT_EQ(WinTerminate(otherHab), 1u);
  EXPECT_EQ(WinDestroyMsgQueue(hmq), 1u);
  EXPECT_EQ(WinTerminate(hab), 1u);
}

TEST(PmWin, MessageBoxWritesAndAnswersTheDefault) {
  struct Case {
    uint32_t style, answer;
  } cases[] = {
      {0x4010, 1},          // MB_OK: OK
      {0x0001, 1},          // MB_OKCANCEL: OK
      {0x0101, 2},          // ... MB_DEFBUTTON2: Cancel
      {0x0203, 5},          // MB_ABORTRETRYIGNORE, MB_DEFBUTTON3: Ignore
      {0x0004, 6},          // MB_YESNO: Yes
      {0x0204, 6},          // a third button that is not there: the first
      {0x0105, 7},          // MB_YESNOCANCEL, second: No
      {0x0006, 2},          // MB_CANCEL
      {0x0007, 9},          // MB_ENTER
      {0x0009, 0xFFFF},     // no such button style
  };
  for (const Case &c : cases) {
    CaptureStderr();
    uint32_t got = WinMessageBox(1, 1, "a", "b", 0, c.style);
    GetCapturedStderr();
    EXPECT_EQ(got, c.answer) << std::hex << c.style;
  }
  CaptureStderr();
  EXPECT_EQ(WinMessageBox(1, 1, "PM Linker mode\rUse the unit\rscreen IO.", "Wrong linker target", 0, 0x4010), 1u);
  EXPECT_EQ(GetCapturedStderr(), "Wrong linker target\nPM Linker mode\nUse the unit\nscreen IO.\n");
  EXPECT_EQ(WinMessageBox(1, 1, Bad<char>(), "x", 0, 0), 0xFFFFu);
  EXPECT_EQ(WinMessageBox(1, 1, "x", Bad<char>(), 0, 0), 0xFFFFu);
}

TEST(PmWin, ScreenOfEightyByTwentyFive) {
  EXPECT_EQ(WinQuerySysValue(1, 20), 80);  // SV_CXSCREEN
  EXPECT_EQ(WinQuerySysValue(1, 21), 25);  // SV_CYSCREEN
  EXPECT_EQ(WinQuerySysValue(1, 36), 80);
  EXPECT_EQ(WinQuerySysValue(1, 37), 25);
  EXPECT_EQ(WinQuerySysValue(1, 30), 0);
  EXPECT_EQ(WinAlarm(1, 2), 1u);
  EXPECT_EQ(WinAlarm(1, 3), 0u);
}

TEST(Profiles, QueriesAnswerNotFoundSoDefaultsApply) {
  char buf[32];
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", "dflt", buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "dflt");
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", "long default", buf, 5), 5u);
  EXPECT_STREQ(buf, "long") << "cut to the buffer, still terminated";
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", nullptr, buf, sizeof buf), 0u);
  EXPECT_EQ(PrfQueryProfileInt(0xFFFFFFFF, "PM_National", "iDate", 42), 42);
  uint32_t size = 77;
  EXPECT_EQ(PrfQueryProfileSize(0xFFFFFFFF, "PM_National", nullptr, &size), 0u);
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(PrfQueryProfileString(0x1234, "a", "b", "d", buf, sizeof buf), 0u) << "no such profile";
}

TEST(Profiles, AnOpenedProfileKeepsWhatIsWritten) {
  uint32_t h = PrfOpenProfile(0x10001, "C:\\TEST.INI");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(PrfOpenProfile(0x10001, nullptr), 0u);
  ASSERT_EQ(PrfWriteProfileString(h, "Sec", "Key", "12"), 1u);
  ASSERT_EQ(PrfWriteProfileString(h, "Sec", "Other", "v"), 1u);
  char buf[32];
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", "Key", "d", buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "12");
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 12);
  uint32_t size = 0;
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", nullptr, &size), 1u);
  EXPECT_EQ(size, 11u);  // "Key\0Other\0\0"
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", nullptr, nullptr, buf, sizeof buf), 11u);
  EXPECT_EQ(std::string(buf, 11), std::string("Key\0Other\0\0", 11));
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", "Key", Bad<uint32_t>()), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", nullptr), 1u);  // erase the key
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 5);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", nullptr, nullptr), 1u);  // erase the section
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", nullptr, &size), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, Bad<char>(), "k", "v"), 0u);
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", "Key", "d", Bad<char>(), 8), 0u);
  EXPECT_EQ(PrfCloseProfile(h), 1u);
  EXPECT_EQ(PrfCloseProfile(h), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", "1"), 0u) << "a closed profile";
}

}  // namespace
