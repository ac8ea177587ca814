// Registers, coprocessor state and memory of the debuggee, each command
// on a buffer of its own.  While an exception is held for examination the
// register readers give the state saved from its context record.
#include <cstring>

#include "engine.h"

namespace tvdbg {

namespace {

uint32_t Issue(TvDbgBuffer &b, int32_t cmd) {
  b.Pid = E().debuggeePid;
  b.Tid = 0;
  b.Cmd = cmd;
  return DosDebug(&b);
}

bool Transfer(int32_t cmd, uint32_t addr, const void *buf, uint32_t len) {
  TvDbgBuffer b{};
  b.Addr = addr;
  b.Buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buf));
  b.Len = len;
  return Issue(b, cmd) == 0 && b.Cmd == DBG_N_Success;
}

bool CoRegisters(int32_t cmd, void *buf) {
  TvDbgBuffer b{};
  b.Value = 1;  // the 80387
  b.Buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buf));
  b.Len = TVDBG_COPRO_SIZE;
  b.Index = 0;
  return Issue(b, cmd) == 0;
}

}  // namespace

bool GetRegisterSet(TvDbgBuffer *buf) {
  Engine &e = E();
  if (e.inException) {
    *buf = e.savedRegisters;
    return true;
  }
  return Issue(*buf, DBG_C_ReadReg) == 0;
}

bool PutRegisterSet(TvDbgBuffer *buf) { return Issue(*buf, DBG_C_WriteReg) == 0; }

bool GetCoproRegisterSet(void *buf) {
  Engine &e = E();
  if (e.inException) {
    memcpy(buf, e.savedCopro, TVDBG_COPRO_SIZE);
    return true;
  }
  return CoRegisters(DBG_C_ReadCoRegs, buf);
}

bool PutCoproRegisterSet(const void *buf) { return CoRegisters(DBG_C_WriteCoRegs, const_cast<void *>(buf)); }

bool IssueDebugCommand(TvDbgBuffer *buf) {
  buf->Pid = E().debuggeePid;
  buf->Tid = 0;
  return DosDebug(buf) == 0;
}

bool ReadDebuggee(uint32_t addr, void *out, uint32_t len) { return Transfer(DBG_C_ReadMemBuf, addr, out, len); }

bool WriteDebuggee(uint32_t addr, const void *data, uint32_t len) {
  return Transfer(DBG_C_WriteMemBuf, addr, data, len);
}

bool GetDump(uint32_t addr, void *buf, uint32_t len) {
  memset(buf, 0x90, len);
  return ReadDebuggee(addr, buf, len);
}

bool SetDump(uint32_t addr, const void *buf, uint32_t len) { return WriteDebuggee(addr, buf, len); }

}  // namespace tvdbg
