// Software breakpoints (an INT 3 over the first byte of an instruction),
// the start and pending breakpoints, and watchpoints (debug registers,
// through DosDebug).  A breakpoint saves and restores exactly the byte it
// replaces, so breakpoints on neighbouring bytes leave the code as it was
// whatever order they are removed in.
#include <cstdlib>

#include "engine.h"
#include "record_lists.h"
#include "shortstr.h"

namespace tvdbg {

namespace {

BreakpointRecord *FindBreakpoint(uint32_t addr) {
  for (BreakpointRecord *b = E().breakpoints; b; b = b->Next)
    if (b->Address == addr) return b;
  return nullptr;
}

bool ReadByte(uint32_t addr, uint8_t *out) { return ReadDebuggee(addr, out, 1); }
bool WriteByte(uint32_t addr, uint8_t value) { return WriteDebuggee(addr, &value, 1); }

}  // namespace

bool SetBreakpoint(uint32_t addr, uint8_t kind) {
  if (FindBreakpoint(addr)) return true;
  uint8_t original = 0;
  if (!ReadByte(addr, &original) || !WriteByte(addr, 0xCC)) return false;
  auto *b = NewRecord<BreakpointRecord>();
  b->Address = addr;
  b->Kind = kind;
  b->Saved = original;
  AppendRecord(&E().breakpoints, b);
  return true;
}

bool UnsetBreakpoint(uint32_t addr, uint8_t *kind) {
  for (BreakpointRecord **at = &E().breakpoints; *at; at = &(*at)->Next) {
    BreakpointRecord *b = *at;
    if (b->Address != addr) continue;
    *kind = b->Kind;
    if (!WriteByte(addr, static_cast<uint8_t>(b->Saved))) return false;
    *at = b->Next;
    free(b);
    return true;
  }
  return false;
}

bool GetBreakpointOp(uint32_t addr, uint8_t *op) {
  BreakpointRecord *b = FindBreakpoint(addr);
  if (!b) return false;
  *op = static_cast<uint8_t>(b->Saved);
  return true;
}

bool SetBreakpointLine(const std::string &file, uint16_t line, uint8_t kind, uint32_t *addr) {
  return AddressOfLine(E().info, file, line, addr) && SetBreakpoint(*addr, kind);
}

bool IsBreakpointLine(const std::string &file, uint16_t line, uint8_t kind, uint32_t *addr) {
  if (!AddressOfLine(E().info, file, line, addr)) return false;
  BreakpointRecord *b = FindBreakpoint(*addr);
  return b && b->Kind == kind;
}

void FreeBreakpoints() {
  FreeRecords(E().breakpoints);
  E().breakpoints = nullptr;
}

// A new session starts with an empty list; the records of a session that
// was not unloaded belong to it (DEBUGUNLOAD frees them).
void ClearBreakpointList() { FreeBreakpoints(); }

// ---- watchpoints: each command on a buffer of its own ----

namespace {

uint32_t WatchCommand(int32_t cmd, uint32_t addr, uint32_t kind, uint32_t size, uint32_t *index) {
  TvDbgBuffer b{};
  b.Cmd = cmd;
  b.Pid = E().debuggeePid;
  b.Tid = 0;
  b.Addr = addr;
  b.Len = size;
  b.Index = *index;
  b.Value = static_cast<int32_t>(kind | 2);
  uint32_t rc = DosDebug(&b);
  *index = b.Index;
  return rc;
}

}  // namespace

bool SetWatchpoint(uint32_t addr, uint32_t kind, uint32_t size) {
  Engine &e = E();
  for (const WatchpointRecord &w : e.watchpoints)
    if (w.address == addr && w.kind == kind && w.size == size) return true;
  uint32_t index = 0;
  if (WatchCommand(DBG_C_SetWatch, addr, kind, size, &index) != 0) return false;
  e.watchpoints.push_back({addr, kind, size, index});
  return true;
}

bool ClearWatchpoint(uint32_t addr, uint32_t kind, uint32_t size) {
  Engine &e = E();
  for (auto it = e.watchpoints.begin(); it != e.watchpoints.end(); ++it) {
    if (it->address != addr || it->kind != kind || it->size != size) continue;
    uint32_t index = it->index;
    if (WatchCommand(DBG_C_ClearWatch, addr, kind, size, &index) != 0) return false;
    e.watchpoints.erase(it);
    return true;
  }
  return true;
}

}  // namespace tvdbg
