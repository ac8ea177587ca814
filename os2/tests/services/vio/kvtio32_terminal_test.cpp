// KVTIO32 on a terminal: cursor placements and clears reach it as escape
// sequences (standard output is pointed at a pseudo terminal for the test).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "services_test.h"
#include "vio/console.h"

namespace {

using namespace os2;

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    struct winsize ws {};
    ws.ws_col = 40;
    ws.ws_row = 10;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    struct termios t;
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    fflush(stdout);
    saved_ = dup(1);
    dup2(slave_, 1);
    // OS/2 handle 1 may have been redirected by an earlier test: point it at
    // the terminal through the device CON.
    uint32_t con, action, one = 1;
    savedHandle_ = 0xFFFFFFFF;
    ASSERT_EQ(DosDupHandle(1, &savedHandle_), NO_ERROR);
    ASSERT_EQ(DosOpen("CON", &con, &action, 0, 0, 1, 0x41, nullptr), NO_ERROR);
    ASSERT_EQ(DosDupHandle(con, &one), NO_ERROR);
    DosClose(con);
    unsetenv("OS2RUN_SCREEN");
    kvt::ResetForTests();
  }
  void TearDown() override {
    uint32_t one = 1;
    DosDupHandle(savedHandle_, &one);
    DosClose(savedHandle_);
    dup2(saved_, 1);
    close(saved_);
    close(slave_);
    close(master_);
    kvt::ResetForTests();
  }
  std::string Sent() {
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(master_, buf, sizeof buf)) > 0) out.append(buf, n);
    return out;
  }
  int master_ = -1, slave_ = -1, saved_ = -1;
  uint32_t savedHandle_ = 0;
};

TEST_F(Terminal, MovesRelativelyUntilTheScreenIsCleared) {
  unsigned char mode[34] = {34};
  ASSERT_EQ(KvtGetMode(mode, 0), NO_ERROR);
  EXPECT_EQ(mode[4], 40);
  EXPECT_EQ(mode[6], 10);
  EXPECT_EQ(KvtWhereY(), 10u);  // the bottom line, below the shell's output
  ASSERT_EQ(KvtSetCurPos(8, 0, 0), NO_ERROR);
  EXPECT_EQ(Sent(), "\x1b[1A\r");
  ASSERT_EQ(KvtSetCurPos(8, 5, 0), NO_ERROR);
  EXPECT_EQ(Sent(), "\r\x1b[5C");
  const uint8_t blank[2] = {' ', 7};
  ASSERT_EQ(KvtScrollUp(0, 0, 9, 39, 10, blank, 0), NO_ERROR);
  EXPECT_EQ(Sent(), "\x1b[H\x1b[2J\x1b[9;6H");
  ASSERT_EQ(KvtSetCurPos(0, 0, 0), NO_ERROR);
  EXPECT_EQ(Sent(), "\x1b[1;1H");
  uint32_t n;
  ASSERT_EQ(DosWrite(1, "hi\r\n", 4, &n), NO_ERROR);
  EXPECT_EQ(Sent(), "hi\r\n");  // text passes unchanged
  EXPECT_EQ(KvtWhereY(), 2u);
}

}  // namespace
