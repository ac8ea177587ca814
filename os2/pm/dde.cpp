// WinDdeInitiate, WinDdeRespond, WinDdePostMsg: the messages of DDE
// conversations between windows.
//
// The records travel in shared memory (DosAllocSharedMem): a DDEINIT is
// made for each window that hears of an initiation and freed by the
// default processing of WM_DDE_INITIATE / WM_DDE_INITIATEACK; the program
// gives its DDESTRUCT to WinDdePostMsg, which gives it to the receiver's
// process (DosGiveSharedMem) and frees the sender's access unless
// DDEPM_NOFREE.  Every window of os2run belongs to its one process, so the
// sender's access is the receiver's as well: it stays, and the receiver
// frees the block when it is done with it.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/pm_state.h"

namespace os2 {
OS2API uint32_t DosAllocSharedMem(void **ppb, const char *pszName, uint32_t cb, uint32_t flag);
OS2API uint32_t DosGiveSharedMem(void *pb, uint32_t pid, uint32_t flag);
OS2API uint32_t DosFreeMem(void *pb);
}  // namespace os2

namespace os2::pm {
namespace {

struct DdeInit {
  uint32_t cb, pszAppName, pszTopic, offConvContext;
};
static_assert(sizeof(DdeInit) == 16);

// A DDEINIT with its two names (and a copy of the context) in one block.
uint32_t MakeInit(const std::string &app, const std::string &topic, uint32_t context) {
  uint8_t ctx[24] = {};
  bool hasContext = context && guest::Read(ctx, reinterpret_cast<const void *>(uintptr_t(context)), 24);
  uint32_t size = uint32_t(16 + app.size() + 1 + topic.size() + 1 + (hasContext ? 24 : 0));
  void *mem = nullptr;
  if (DosAllocSharedMem(&mem, nullptr, size, 0x213) != 0) return 0;
  uint32_t base = uint32_t(uintptr_t(mem));
  uint32_t appAt = base + 16, topicAt = appAt + uint32_t(app.size()) + 1;
  uint32_t ctxAt = topicAt + uint32_t(topic.size()) + 1;
  DdeInit init{16, appAt, topicAt, hasContext ? ctxAt - base : 0};
  bool ok = GuestWrite(base, init) &&
            guest::Write(reinterpret_cast<void *>(uintptr_t(appAt)), app.c_str(), app.size() + 1) &&
            guest::Write(reinterpret_cast<void *>(uintptr_t(topicAt)), topic.c_str(), topic.size() + 1);
  if (ok && hasContext) ok = guest::Write(reinterpret_cast<void *>(uintptr_t(ctxAt)), ctx, 24);
  return ok ? base : 0;
}

bool Names(uint32_t pszApp, uint32_t pszTopic, std::string *app, std::string *topic) {
  return (!pszApp || GuestString(pszApp, *app)) && (!pszTopic || GuestString(pszTopic, *topic));
}

}  // namespace

// Sent to every frame on the desktop, one after another; the servers
// answer with WinDdeRespond while they handle it.
OS2API uint32_t WinDdeInitiate(uint32_t client, uint32_t pszApp, uint32_t pszTopic, uint32_t context) {
  std::string app, topic;
  std::vector<uint32_t> frames;
  {
    PmLock lock;
    if (!FindOrFail(client) || !Names(pszApp, pszTopic, &app, &topic)) return 0;
    for (uint32_t h : Desktop()->children)
      if (Window *w = Find(h); w && w->cls && (w->cls->style & CS_FRAME)) frames.push_back(h);
  }
  for (uint32_t f : frames) {
    uint32_t init;
    {
      PmLock lock;
      if (!Find(f)) continue;
      init = MakeInit(app, topic, context);
    }
    if (init) Send(f, WM_DDE_INITIATE, RealHandle(client), init);
  }
  return 1;
}

OS2API uint32_t WinDdeRespond(uint32_t client, uint32_t server, uint32_t pszApp, uint32_t pszTopic,
                              uint32_t context) {
  std::string app, topic;
  uint32_t init;
  {
    PmLock lock;
    if (!FindOrFail(client) || !FindOrFail(server) || !Names(pszApp, pszTopic, &app, &topic)) return 0;
    init = MakeInit(app, topic, context);
  }
  if (!init) return 0;
  return Send(client, WM_DDE_INITIATEACK, RealHandle(server), init);
}

namespace {

constexpr uint32_t DDEPM_NOFREE = 2;
constexpr uint32_t kReadWrite = 0x3;  // PAG_READ | PAG_WRITE

// The process a window belongs to: os2run's own, for every window.
uint32_t ProcessOf(const Window *) { return uint32_t(getpid()); }

}  // namespace

// DDEPM_RETRY 1 (a queue here is never full), DDEPM_NOFREE 2.
OS2API uint32_t WinDdePostMsg(uint32_t to, uint32_t from, uint32_t wm, uint32_t pddest, uint32_t options) {
  PmLock lock;
  Window *receiver = FindOrFail(to);
  if (!receiver || !FindOrFail(from)) return 0;
  if (wm < WM_DDE_FIRST || wm > WM_DDE_LAST) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  void *block = reinterpret_cast<void *>(uintptr_t(pddest));
  uint32_t receiverProcess = ProcessOf(receiver);
  if (block && DosGiveSharedMem(block, receiverProcess, kReadWrite) != 0) {
    SetError(PMERR_INVALID_PARAMETERS);  // not giveable shared memory
    return 0;
  }
  if (!Post(to, wm, RealHandle(from), pddest)) return 0;
  // The sender's access goes, unless it is the receiver's too.
  if (block && !(options & DDEPM_NOFREE) && receiverProcess != uint32_t(getpid())) DosFreeMem(block);
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(718, WinDdeInitiate),
    OS2_ENTRY(720, WinDdeRespond),
    OS2_ENTRY(719, WinDdePostMsg),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
