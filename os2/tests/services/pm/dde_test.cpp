// DDE between two windows of one program: a client conversation window
// initiates, the server's frame answers with a conversation window, and
// a request, a poke and an advise pass their data blocks (DDESTRUCT in
// giveable shared memory, as the class library builds them) both ways.
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "pm_fixture.h"

namespace os2 {
// Holds a DDE conversation between windows that share one process and one recording window
// procedure. The answer hook installed in SetUp is the hub: it copies an arriving block into
// arrivals, frees it, and lets Serve reply if the receiver is the conversation window. Initiation
// handles the opening exchange and learns the partner from the acknowledgement. Block lays out the
// bytes and PostBlock sends them, so a test can compare what arrived with blocks built the same
// way. Data messages are posted, so a test drains the queue after each step to let the replies
// come in.
OS2API uint32_t DosGiveSharedMem(void *pb, uint32_t pid, uint32_t flag);
OS2API uint32_t DosFreeMem(void *pb);
}  // namespace os2

namespace os2::pm::test {
namespace {

// The first three are separate status bits of a block, and DDE_FACKREQ in a request or data block
// asks for an acknowledgement.
enum : uint16_t { DDE_FACK = 1, DDE_FACKREQ = 8, DDE_FRESPONSE = 0x10, DDE_NOTPROCESSED = 0x20 };
constexpr uint32_t DDEPM_RETRY = 1, DDEPM_NOFREE = 2;
constexpr uint32_t CS_FRAME_CLASS = 0x20;

// A data block: cbData, fsStatus, usFormat 1, offszItemName 12,
// offabData, the item name and the data.
std::string Block(uint16_t status, const std::string &item, const std::string &data) {
  // Twelve zero bytes form the header; the fields are copied to offsets 0, 4, 6, 8 and 10.
  std::string b(12, '\0');
  uint32_t cb = uint32_t(data.size());
  // A data offset of 0 marks a block without data. With the item "Lines" the data starts at 12 + 5
  // + 1 = 18.
  uint16_t format = 1, itemAt = 12, dataAt = data.empty() ? 0 : uint16_t(12 + item.size() + 1);
  memcpy(&b[0], &cb, 4);
  memcpy(&b[4], &status, 2);
  memcpy(&b[6], &format, 2);
  memcpy(&b[8], &itemAt, 2);
  memcpy(&b[10], &dataAt, 2);
  b += item;
  b += '\0';
  b += data;
  return b;
}

// The block in shared memory, given to the partner's process and posted.
uint32_t PostBlock(uint32_t to, uint32_t from, uint32_t msg, const std::string &bytes, uint32_t options = DDEPM_RETRY) {
  void *mem = nullptr;
  EXPECT_EQ(DosAllocSharedMem(&mem, nullptr, uint32_t(bytes.size()), 0x213), 0u);
  memcpy(mem, bytes.data(), bytes.size());
  uint32_t pid = 0;
  // The memory must be given to the process that owns the target window; in these tests that is
  // this same process.
  WinQueryWindowProcess(to, &pid, nullptr);
  EXPECT_EQ(DosGiveSharedMem(mem, pid, 3), 0u);
  // The block is not freed here after the post, because the answer hook frees it on the receiving
  // side.
  EXPECT_TRUE(WinDdePostMsg(to, from, msg, Ptr(mem), options));
  return Ptr(mem);
}

// What one side received: the message and the bytes of its block.
struct Arrival {
  uint32_t window, msg, from;
  std::string bytes;
};

// Works out the size from the header: data offset plus data length, or, without data, the end of
// the item name. "Lines" with 11 bytes of data gives 18 + 11 = 29, and alone 18. A null block, as
// with WM_DDE_TERMINATE, gives an empty string.
std::string BytesOf(uint32_t block) {
  if (!block) return {};
  const char *p = reinterpret_cast<const char *>(uintptr_t(block));
  uint32_t cb;
  uint16_t dataAt;
  memcpy(&cb, p, 4);
  memcpy(&dataAt, p + 10, 2);
  size_t size = dataAt ? dataAt + cb : 12 + strlen(p + 12) + 1;
  return std::string(p, size);
}

class Dde : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab_, Ptr("DdeFrame"), Ptr(reinterpret_cast<void *>(&RecordingProc)),
                                 CS_FRAME_CLASS, 8));
    // An initiate goes to top-level frame windows, so the server has a frame class and the desktop
    // as its parent, while the other two windows sit under HWND_OBJECT.
    server = WinCreateWindow(HWND_DESKTOP, Ptr("DdeFrame"), Ptr("Server"), 0, 0, 0, 10, 10, 0, HWND_TOP, 7, 0, 0);
    client = MakeWindow(HWND_OBJECT, 0, 0, 0, 0);
    conversation = MakeWindow(HWND_OBJECT, 0, 0, 0, 0);
    SetAnswer([this](uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2, uint32_t *r) {
      // Returning false leaves messages outside the DDE range to their usual handling.
      if (msg < WM_DDE_FIRST || msg > WM_DDE_LAST) return false;
      *r = 0;
      if (msg == WM_DDE_INITIATE || msg == WM_DDE_INITIATEACK) return Initiation(hwnd, msg, mp1, mp2);
      // The bytes are copied before the block is freed below, and Serve works from that copy.
      arrivals.push_back({hwnd, msg, mp1, BytesOf(mp2)});
      if (mp2) {
        EXPECT_EQ(DosFreeMem(reinterpret_cast<void *>(uintptr_t(mp2))), 0u);  // the receiver frees
      }
      if (hwnd == conversation) Serve(msg, mp1, arrivals.back().bytes);
      return true;
    });
  }
  bool Initiation(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
    const uint32_t *init = reinterpret_cast<const uint32_t *>(uintptr_t(mp2));
    // The structure holds 32-bit addresses of the two names. Both are copied into strings, since
    // the structure is freed at the end.
    std::string app = reinterpret_cast<const char *>(uintptr_t(init[1]));
    std::string topic = reinterpret_cast<const char *>(uintptr_t(init[2]));
    names[hwnd] = app + "|" + topic;
    // An empty application name addresses any server, so it is answered as well.
    if (msg == WM_DDE_INITIATE && hwnd == server && (app.empty() || app == "SERVER")) {
      // 16 bytes of structure, then "SERVER" with its zero byte (7) and "TOPIC" with its own (6)
      // put the context at 29.
      EXPECT_EQ(init[3], 16u + 7 + 6);  // the context follows the names
      uint8_t context[24] = {24, 0, 0, 0, 1};
      // The answer names the conversation window rather than the server frame, so the client's
      // partner becomes that window.
      EXPECT_EQ(WinDdeRespond(mp1, conversation, Ptr("SERVER"), Ptr("TOPIC"), Ptr(context)), 0u);
    }
    if (msg == WM_DDE_INITIATEACK) partner = mp1;
    EXPECT_EQ(DosFreeMem(reinterpret_cast<void *>(uintptr_t(mp2))), 0u);
    return true;
  }
  // The server side of the class library: a request gets the item's text,
  // a poke replaces it, an advise starts updates.
  void Serve(uint32_t msg, uint32_t from, const std::string &bytes) {
    std::string item = bytes.c_str() + 12;
    // The text travels with its terminating zero, so "first line" is sent as 11 bytes.
    if (msg == WM_DDE_REQUEST) PostBlock(from, conversation, WM_DDE_DATA, Block(DDE_FRESPONSE, item, text + '\0'));
    if (msg == WM_DDE_POKE) {
      // The data follows the item's zero byte. Reading it as a C string drops its own terminator,
      // which the next reply adds again.
      text = bytes.c_str() + 12 + item.size() + 1;
      PostBlock(from, conversation, WM_DDE_ACK, Block(DDE_FACK, item, ""));
    }
    if (msg == WM_DDE_ADVISE) {
      // The acknowledgement goes out before the first update, and the expected list relies on that
      // order.
      PostBlock(from, conversation, WM_DDE_ACK, Block(DDE_FACK, item, ""));
      PostBlock(from, conversation, WM_DDE_DATA, Block(DDE_FACKREQ, item, text + '\0'));
    }
  }
  uint32_t server = 0, client = 0, conversation = 0, partner = 0;
  std::map<uint32_t, std::string> names;
  std::vector<Arrival> arrivals;
  std::string text = "first line";
};

TEST_F(Dde, RequestPokeAndAdviseCarryTheirBlocks) {
  uint8_t context[24] = {24, 0, 0, 0, 1};
  // The initiation is complete when this call returns, so names and partner are checked without
  // draining the queue.
  ASSERT_TRUE(WinDdeInitiate(client, Ptr("SERVER"), Ptr("TOPIC"), Ptr(context)));
  EXPECT_EQ(names[server], "SERVER|TOPIC");
  EXPECT_EQ(names[client], "SERVER|TOPIC");
  ASSERT_EQ(partner, conversation);

  PostBlock(partner, client, WM_DDE_REQUEST, Block(0, "Lines", ""));
  Drain();
  // The explicit length of 7 keeps the zero byte inside the string; a plain literal would stop at
  // 6.
  PostBlock(partner, client, WM_DDE_POKE, Block(0, "Lines", std::string("second\0", 7)), DDEPM_RETRY | DDEPM_NOFREE);
  Drain();
  PostBlock(partner, client, WM_DDE_ADVISE, Block(DDE_FACKREQ, "Lines", ""));
  Drain();
  // A terminate carries no block and Serve has no reply to it, so it is the last arrival.
  EXPECT_TRUE(WinDdePostMsg(partner, client, WM_DDE_TERMINATE, 0, 0));
  Drain();

  // The request, the poke and the advise bring one, one and two replies. The last data block
  // already holds "second", which shows that the poke replaced the text.
  std::vector<Arrival> expected = {
      {conversation, WM_DDE_REQUEST, client, Block(0, "Lines", "")},
      {client, WM_DDE_DATA, conversation, Block(DDE_FRESPONSE, "Lines", std::string("first line\0", 11))},
      {conversation, WM_DDE_POKE, client, Block(0, "Lines", std::string("second\0", 7))},
      {client, WM_DDE_ACK, conversation, Block(DDE_FACK, "Lines", "")},
      {conversation, WM_DDE_ADVISE, client, Block(DDE_FACKREQ, "Lines", "")},
      {client, WM_DDE_ACK, conversation, Block(DDE_FACK, "Lines", "")},
      {client, WM_DDE_DATA, conversation, Block(DDE_FACKREQ, "Lines", std::string("second\0", 7))},
      {conversation, WM_DDE_TERMINATE, client, ""},
  };
  // The sizes must agree before the loop, which indexes both lists by the same number.
  ASSERT_EQ(arrivals.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(arrivals[i].window, expected[i].window) << i;
    EXPECT_EQ(arrivals[i].msg, expected[i].msg) << i;
    EXPECT_EQ(arrivals[i].from, expected[i].from) << i;
    EXPECT_EQ(arrivals[i].bytes, expected[i].bytes) << i;
  }
}

TEST_F(Dde, PostingRefusesWhatCannotBeGiven) {
  // Memory on the stack is not shared memory that can be given to another process, so the post is
  // refused.
  char onTheStack[16] = {};
  EXPECT_FALSE(WinDdePostMsg(conversation, client, WM_DDE_REQUEST, Ptr(onTheStack), DDEPM_RETRY));
  // The low 16 bits hold the error code and the upper ones the severity, so the latter are masked
  // off.
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, uint32_t(PMERR_INVALID_PARAMETERS));
  EXPECT_FALSE(WinDdePostMsg(0x80FFFFFF, client, WM_DDE_REQUEST, 0, 0));
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, uint32_t(PMERR_INVALID_HWND));
  // WM_COMMAND lies outside the DDE message range.
  EXPECT_FALSE(WinDdePostMsg(conversation, client, WM_COMMAND, 0, 0));
  // Draining first gives any message that was posted after all the chance to show up in arrivals.
  Drain();
  EXPECT_TRUE(arrivals.empty());
}

}  // namespace
}  // namespace os2::pm::test
