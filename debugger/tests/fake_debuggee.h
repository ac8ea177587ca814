// A stand-in debuggee for the engine's unit tests: DosDebug over a few
// memory regions and one register set, with a log of the commands and a
// test-given answer for the run commands; and the host's queue the engine
// posts its events to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine.h"

namespace tvdbg::test {

class FakeDebuggee {
 public:
  FakeDebuggee();
  ~FakeDebuggee();

  // Readable and writable memory at [base, base + bytes.size()).
  void Map(uint32_t base, std::vector<uint8_t> bytes);
  void Map(uint32_t base, uint32_t size) { Map(base, std::vector<uint8_t>(size, 0)); }
  bool Read(uint32_t addr, void *out, uint32_t n) const;
  bool Write(uint32_t addr, const void *data, uint32_t n);
  template <typename T>
  void Put(uint32_t addr, T value) {
    Write(addr, &value, sizeof value);
  }
  void PutShort(uint32_t addr, const std::string &s);
  uint8_t Byte(uint32_t addr) const;

  TvDbgBuffer regs{};
  // Go and SStep: fills the buffer with a notification (DBG_N_Success by
  // default).
  std::function<void(TvDbgBuffer &)> run;
  std::vector<int32_t> Commands() const;

  uint32_t DosDebug(TvDbgBuffer &b);

 private:
  struct Region {
    uint32_t base;
    std::vector<uint8_t> bytes;
  };
  uint8_t *At(uint32_t addr, uint32_t n);
  std::vector<Region> regions_;
  mutable std::mutex mu_;
  std::vector<int32_t> commands_;
};

// The host's queue: reads the engine's posted events.
class HostQueue {
 public:
  HostQueue();
  ~HostQueue();
  uint32_t Window() const { return static_cast<uint32_t>(fds_[1]); }
  // The text of the next event, or "(none)" after `ms` milliseconds.
  std::string Next(int ms = 5000);
  // The address the text was posted at.
  const uint8_t *lastText = nullptr;

 private:
  int fds_[2];
};

// Engine state for a test session over a fake debuggee: a process id,
// the queue as the notify window, the fake as DosDebug.
void BeginFakeSession(FakeDebuggee &fake, HostQueue &queue);
void EndFakeSession();

// The fixture program built with -D -L (values.pas).
std::string FixturePath(const char *name);

}  // namespace tvdbg::test
