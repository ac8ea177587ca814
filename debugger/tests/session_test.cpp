// The hand-over between the work thread and the host, run control's
// failures, and the exception handling, over a fake debuggee.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "fake_debuggee.h"
#include "shortstr.h"

namespace tvdbg::test {
namespace {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { BeginFakeSession(fake, queue); }
  void TearDown() override { EndFakeSession(); }
  bool Issued(int32_t cmd) {
    std::vector<int32_t> c = fake.Commands();
    return std::find(c.begin(), c.end(), cmd) != c.end();
  }
  FakeDebuggee fake;
  HostQueue queue;
};

// A step whose code cannot be read reports that read error and goes no
// further: it neither says the process ended nor steps on stale bytes.
TEST_F(SessionTest, UnreadableCodeEndsTheStep) {
  fake.regs.EIP = 0x90000;
  ASSERT_EQ(MainLoop(9), 0);
  EXPECT_EQ(queue.Next(), "ReadMemBuf (Code) failed at $00090000");
  EXPECT_EQ(E().ret.EventCode, -1);
  EXPECT_FALSE(Issued(DBG_C_SStep));
  EXPECT_FALSE(Issued(DBG_C_Go));
  SetNextAction(2);
  EXPECT_EQ(queue.Next(200), "(none)");
}

// The work thread waiting for the host is ended by its cancel flag and
// joined; the text it posted lives on in engine storage.
TEST_F(SessionTest, WorkThreadEndsCooperatively) {
  fake.run = [](TvDbgBuffer &b) { b.Cmd = DBG_N_AsyncStop; };
  ASSERT_EQ(MainLoop(7), 0);
  ASSERT_EQ(queue.Next(), "Asynchronous stop");
  const uint8_t *text = queue.lastText;
  EXPECT_GE(text, &E().texts[0][0]);
  EXPECT_LT(text, &E().texts[0][0] + sizeof E().texts);
  EndWorkThread();
  EXPECT_EQ(E().work, nullptr);
  EXPECT_EQ(FromShort(text), "Asynchronous stop");
  // A new action starts as usual.
  ASSERT_EQ(MainLoop(7), 0);
  EXPECT_EQ(queue.Next(), "Asynchronous stop");
}

// Answer 0 is no answer; answer 1 hands the thread to the event
// semaphore, which the host posts to let it go on.
TEST_F(SessionTest, AnswersAndTheEventSemaphore) {
  fake.run = [](TvDbgBuffer &b) { b.Cmd = DBG_N_AsyncStop; };
  ASSERT_EQ(MainLoop(7), 0);
  ASSERT_EQ(queue.Next(), "Asynchronous stop");
  SetNextAction(0);
  EXPECT_EQ(queue.Next(100), "(none)");
  CreateEventSem();
  SetNextAction(1);
  EXPECT_EQ(queue.Next(100), "(none)");
  PostEventSem();
  EXPECT_EQ(queue.Next(), "Asynchronous stop");
  // The semaphore was closed after its wait: a post without a new
  // CREATEEVENTSEM releases nothing.
  SetNextAction(1);
  PostEventSem();
  EXPECT_EQ(queue.Next(100), "(none)");
}

TEST_F(SessionTest, UnknownActionStartsNothing) {
  fake.run = [](TvDbgBuffer &b) { b.Cmd = DBG_N_AsyncStop; };
  ASSERT_EQ(MainLoop(7), 0);
  ASSERT_EQ(queue.Next(), "Asynchronous stop");
  EXPECT_EQ(MainLoop(8), -1);  // the running thread ended all the same
  EXPECT_EQ(E().work, nullptr);
  EXPECT_EQ(MainLoop(0), -1);
}

// Watchpoints are set on a buffer of their own: the work thread's
// buffer, which holds the notification it waits on, stays as it is.
TEST_F(SessionTest, WatchpointLeavesTheWorkThreadsBuffer) {
  fake.run = [](TvDbgBuffer &b) {
    b.Cmd = DBG_N_AsyncStop;
    b.Addr = 0x1234;
  };
  ASSERT_EQ(MainLoop(7), 0);
  ASSERT_EQ(queue.Next(), "Asynchronous stop");
  TvDbgBuffer before = E().debugBuffer;
  ASSERT_TRUE(SetWatchpoint(0x20000, DBG_W_Write, 4));
  EXPECT_EQ(memcmp(&before, &E().debugBuffer, sizeof before), 0);
  EXPECT_TRUE(Issued(DBG_C_SetWatch));
}

// Language exceptions: the class name picks the mask bit (EAbort is the
// run-time's second class); message and class name are read by their
// lengths, so texts that end where their memory ends still show.
TEST_F(SessionTest, LanguageExceptionsFilteredByClassName) {
  fake.Map(0x60000, 0x200);  // reports and context records
  auto putText = [&](uint32_t at, const std::string &s) {
    fake.Map(at, static_cast<uint32_t>(s.size() + 1));
    fake.PutShort(at, s);
  };
  putText(0x61000, "aborted");
  putText(0x62000, "EAbort");
  putText(0x63000, "mine failed");
  putText(0x64000, "EMine");
  auto report = [&](uint32_t at, uint32_t message, uint32_t className) {
    fake.Put<uint32_t>(at, 0xE0000000);
    fake.Put<uint32_t>(at + 16, 3);
    fake.Put<uint32_t>(at + 20, 0x10005);
    fake.Put<uint32_t>(at + 24, message);
    fake.Put<uint32_t>(at + 28, className);
  };
  report(0x60000, 0x61000, 0x62000);
  report(0x60040, 0x63000, 0x64000);
  int raised = 0;
  fake.run = [&](TvDbgBuffer &b) {
    if (b.Cmd != DBG_C_Go || raised == 2) return;
    b.Cmd = DBG_N_Exception;
    b.Value = 1;
    b.Addr = 0x10005;
    b.Buffer = raised == 0 ? 0x60000 : 0x60040;
    b.Len = 0x60100;
    ++raised;
  };
  E().rtlMask &= ~2u;
  ASSERT_EQ(MainLoop(7), 0);
  EXPECT_EQ(queue.Next(), "Exception mine failed at $00010005 in (0)");
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(FromShort(E().ret.Message), "mine failed");
  EXPECT_TRUE(E().inException);
  E().rtlMask = (1u << 30) - 1;
}

TEST_F(SessionTest, UnloadWithoutSessionIssuesNothing) {
  E().debuggeePid = 0;
  DebugUnload();
  EXPECT_TRUE(fake.Commands().empty());
}

}  // namespace
}  // namespace tvdbg::test
