/*
 * Answers the engine's debug commands from byte vectors and a register buffer inside the test
 * process. BeginFakeSession installs a plain function as the DosDebug hook, which forwards to the
 * object in g_fake; that object logs the command, carries it out and leaves the resulting
 * notification in the same buffer's Cmd. mu_ guards the regions and the log, which the test and
 * the engine's work thread share. Events come back through a pipe whose write end serves as the
 * notify window. EndFakeSession undoes the setup and has to run before the fake goes away.
 */
#include "fake_debuggee.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "shortstr.h"

namespace tvdbg::test {

namespace {

FakeDebuggee *g_fake = nullptr;

uint32_t FakeDosDebug(TvDbgBuffer *b) { return g_fake ? g_fake->DosDebug(*b) : 303; }

}  // namespace

FakeDebuggee::FakeDebuggee() { g_fake = this; }
FakeDebuggee::~FakeDebuggee() {
  // A newer fake may have taken over the slot; only the current one clears it.
  if (g_fake == this) g_fake = nullptr;
}

void FakeDebuggee::Map(uint32_t base, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> g(mu_);
  regions_.push_back({base, std::move(bytes)});
}

// The caller must hold mu_. The whole range has to lie in one region, and the 64-bit sums keep an
// address near 4 GB from wrapping to a low one.
uint8_t *FakeDebuggee::At(uint32_t addr, uint32_t n) {
  for (Region &r : regions_)
    if (addr >= r.base && uint64_t(addr) + n <= uint64_t(r.base) + r.bytes.size()) return r.bytes.data() + (addr - r.base);
  return nullptr;
}

bool FakeDebuggee::Read(uint32_t addr, void *out, uint32_t n) const {
  std::lock_guard<std::mutex> g(mu_);
  const uint8_t *p = const_cast<FakeDebuggee *>(this)->At(addr, n);
  if (p) memcpy(out, p, n);
  return p != nullptr || n == 0;
}

bool FakeDebuggee::Write(uint32_t addr, const void *data, uint32_t n) {
  std::lock_guard<std::mutex> g(mu_);
  uint8_t *p = At(addr, n);
  if (p) memcpy(p, data, n);
  return p != nullptr || n == 0;
}

void FakeDebuggee::PutShort(uint32_t addr, const std::string &s) {
  uint8_t length = static_cast<uint8_t>(s.size());
  Write(addr, &length, 1);
  Write(addr + 1, s.data(), length);
}

uint8_t FakeDebuggee::Byte(uint32_t addr) const {
  uint8_t b = 0;
  Read(addr, &b, 1);
  return b;
}

std::vector<int32_t> FakeDebuggee::Commands() const {
  std::lock_guard<std::mutex> g(mu_);
  return commands_;
}

uint32_t FakeDebuggee::DosDebug(TvDbgBuffer &b) {
  {
    // The lock ends with this block, because Read and Write below take the same non-recursive
    // mutex and would deadlock.
    std::lock_guard<std::mutex> g(mu_);
    commands_.push_back(b.Cmd);
  }
  void *buffer = reinterpret_cast<void *>(static_cast<uintptr_t>(b.Buffer));
  switch (b.Cmd) {
    case DBG_C_ReadReg: {
      TvDbgBuffer copy = regs;
      // Copies from EAX to the end only, so the fields before it keep the caller's values.
      memcpy(&b.EAX, &copy.EAX, sizeof(TvDbgBuffer) - offsetof(TvDbgBuffer, EAX));
      b.Cmd = DBG_N_Success;
      return 0;
    }
    case DBG_C_WriteReg:
      memcpy(&regs.EAX, &b.EAX, sizeof(TvDbgBuffer) - offsetof(TvDbgBuffer, EAX));
      b.Cmd = DBG_N_Success;
      return 0;
    case DBG_C_ReadMem: {
      uint16_t w = 0;
      bool ok = Read(b.Addr, &w, 2);
      b.Value = w;
      b.Cmd = ok ? DBG_N_Success : DBG_N_Error;
      return 0;
    }
    case DBG_C_ReadMemBuf:
      b.Cmd = Read(b.Addr, buffer, b.Len) ? DBG_N_Success : DBG_N_Error;
      return 0;
    case DBG_C_WriteMemBuf:
      b.Cmd = Write(b.Addr, buffer, b.Len) ? DBG_N_Success : DBG_N_Error;
      return 0;
    case DBG_C_WriteMem: {
      uint16_t w = static_cast<uint16_t>(b.Value);
      b.Cmd = Write(b.Addr, &w, 2) ? DBG_N_Success : DBG_N_Error;
      return 0;
    }
    case DBG_C_Go:
    case DBG_C_SStep: {
      int32_t cmd = b.Cmd;
      if (run) run(b);
      // A callback that leaves Cmd alone, or no callback at all, counts as success.
      if (b.Cmd == cmd) b.Cmd = DBG_N_Success;
      return 0;
    }
    case DBG_C_SetWatch:
      b.Index = 1;
      b.Cmd = DBG_N_Success;
      return 0;
    default:
      b.Cmd = DBG_N_Success;
      return 0;
  }
}

HostQueue::HostQueue() {
  if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
}

HostQueue::~HostQueue() {
  close(fds_[0]);
  close(fds_[1]);
}

std::string HostQueue::Next(int ms) {
  pollfd p{fds_[0], POLLIN, 0};
  if (poll(&p, 1, ms) != 1) return "(none)";
  TvDbgPostedMessage m;
  if (read(fds_[0], &m, sizeof m) != sizeof m) return "(bad)";
  lastText = reinterpret_cast<const uint8_t *>(static_cast<uintptr_t>(m.Mp1));
  return FromShort(lastText);
}

void BeginFakeSession(FakeDebuggee &fake, HostQueue &queue) {
  SetDosDebug(&FakeDosDebug);
  g_fake = &fake;
  Engine &e = E();
  e.debuggeePid = 1234;
  e.notifyWindow = queue.Window();
  e.notifyEnabled = true;
  e.processGone = false;
  e.inException = false;
  e.sourceStepping = true;
}

void EndFakeSession() {
  // Ended first, since the thread may still use the lists freed below and the fake behind
  // DosDebug.
  EndWorkThread();
  Engine &e = E();
  FreeBreakpoints();
  FreeSourceModules(e.info);
  FreeLoadedModules();
  FreeTypeList();
  e.debuggeePid = 0;
  e.notifyEnabled = false;
  SetDosDebug(nullptr);
}

std::string FixturePath(const char *name) { return std::string(TVDBG_FIXTURES) + "/" + name; }

}  // namespace tvdbg::test
