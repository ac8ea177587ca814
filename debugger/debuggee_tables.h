// Reading os2run's process tables (modules, their objects, threads) out
// of the traced process: what DosDebug's object queries and
// DosQueryModuleName answer from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tvdbg {

using MemoryReader = std::function<bool(uint32_t address, void *out, uint32_t size)>;

struct ObjectInfo {
  uint32_t module = 0;  // handle
  uint32_t number = 0;  // 1-based
  uint32_t base = 0;
  uint32_t size = 0;
  uint32_t flags = 0;   // LX object flags
};

class DebuggeeTables {
 public:
  DebuggeeTables(MemoryReader read, uint32_t tables) : read_(std::move(read)), tables_(tables) {}
  bool ObjectByNumber(uint32_t module, uint32_t number, ObjectInfo *out) const;
  bool ObjectByAddress(uint32_t address, ObjectInfo *out) const;
  // The module's file as OS/2 names it ("C:\DIR\PROG.EXE"), as
  // DosQueryModuleName gives it.
  bool ModuleName(uint32_t module, std::string *out) const;
  // Address of a thread's thread information block, 0 when unknown.
  uint32_t ThreadBlock(uint32_t tid) const;

 private:
  bool Valid() const;
  template <typename F>
  bool EachObject(F f) const;

  MemoryReader read_;
  uint32_t tables_;
};

// The OS/2 name of a host file as os2run gives it: the real path with
// backslashes, drive C: being the host's root.
std::string Os2NameOfHostFile(const std::string &hostPath);

}  // namespace tvdbg
