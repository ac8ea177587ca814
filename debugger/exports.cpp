// The 52 exports: thin wrappers in the host's calling convention (see
// include/tvdbg20.h), each handing over to the engine's own functions.
#include <cstring>

#include "engine.h"
#include "shortstr.h"

using namespace tvdbg;

extern "C" {

// The first three parameters are accepted and ignored. Strings come in as ShortStrings. The
// parameter order is the reverse of the engine function's, as in SETBREAKPOINT and others below,
// so a new wrapper must swap its arguments with care: two integers in the wrong order would still
// compile.
TVDBG_API uint8_t DEBUGLOAD(uint32_t, uint32_t, uint32_t, uint32_t notifyWindow, TvDbgStepCallback stepCallback,
                            const uint8_t *args, const uint8_t *exeName) {
  return DebugLoad(FromShort(exeName), FromShort(args), stepCallback, notifyWindow);
}
TVDBG_API void DEBUGUNLOAD(void) { DebugUnload(); }
TVDBG_API void CREATEEVENTSEM(void) { CreateEventSem(); }
TVDBG_API void POSTEVENTSEM(void) { PostEventSem(); }
TVDBG_API void SETNEXTACTION(uint8_t action) { SetNextAction(action); }
TVDBG_API void GETDEBUGRETURN(DebugReturnRecord *rec) { GetDebugReturn(rec); }
TVDBG_API int32_t MAINLOOP(int32_t action) { return MainLoop(action); }
TVDBG_API void DUMMY(void) {}
// Hands out the engine's own list, not a copy. FreeLoadedModules ends it, so the host must not
// free it.
TVDBG_API LoadedModuleRecord *GETMODULESLOADED(void) { return E().loaded; }
TVDBG_API SourceModuleRecord *GETMODULEINFO(void) { return E().info.modules; }
TVDBG_API uint8_t GETREGISTERSET(TvDbgBuffer *buf) { return GetRegisterSet(buf); }
TVDBG_API uint8_t PUTREGISTERSET(TvDbgBuffer *buf) { return PutRegisterSet(buf); }
TVDBG_API void DELETEWORKTHREAD(int32_t) { EndWorkThread(); }
TVDBG_API void SETSTARTBREAKPOINT(uint8_t kind) {
  // Arms the breakpoint that OnThreadCreate sets. The address is reset to 0, which stands for the
  // program's entry point, so SETBREAKATSTARTADDR has to be called after this one to have an
  // effect.
  E().startBreakArmed = true;
  E().startBreakKind = kind;
  E().startBreakAddr = 0;
}
TVDBG_API uint8_t SETBREAKPOINT(uint8_t kind, uint32_t addr) { return SetBreakpoint(addr, kind); }
TVDBG_API uint8_t UNSETBREAKPOINT(uint8_t *kind, uint32_t addr) { return UnsetBreakpoint(addr, kind); }
TVDBG_API uint8_t SETBREAKPOINTLINE(uint32_t *addr, uint8_t kind, uint16_t line, const uint8_t *fileName) {
  return SetBreakpointLine(FromShort(fileName), line, kind, addr);
}
TVDBG_API void SETBREAKATSTARTADDR(uint32_t addr) { E().startBreakAddr = addr; }
TVDBG_API uint8_t GETADRESSFROMLINE(uint32_t *addr, uint16_t line, const uint8_t *fileName) {
  return AddressOfLine(E().info, FromShort(fileName), line, addr);
}
TVDBG_API void SETNEXTDBGBRK(uint8_t kind, uint32_t addr) {
  // The pair lasts until the next exception at most: OnException clears it, and a breakpoint of
  // kind 0 then puts its own address there.
  E().pendingBreakAddr = addr;
  E().pendingBreakKind = kind;
}
TVDBG_API uint32_t GETNEXTDBGBRK(void) { return E().pendingBreakAddr; }
// The expression is passed on as it is, so the host must upper-case it. text is filled even when
// the result is 0, and then holds the error text.
TVDBG_API uint8_t GETVALUEFROMEXPR(uint8_t collect, uint8_t *flag, uint32_t *typeIndex, uint32_t *addr, uint8_t *text,
                                   const uint8_t *expr) {
  std::string value;
  bool ok = GetValueFromExpr(FromShort(expr), &value, addr, typeIndex, flag, collect != 0);
  ToShort(text, value);
  return ok;
}
// Gives 0, with nothing written, for a typeIndex without bit 0x80 or a text that does not convert.
TVDBG_API uint8_t SETVALUEFROMEXPR(uint8_t typeIndex, uint32_t size, uint32_t addr, const uint8_t *text) {
  return SetValueFromExpr(FromShort(text), addr, size, typeIndex);
}
// This export and the two after it take their arguments and do nothing with them.
TVDBG_API void SETWATCHHWND(uint32_t, uint32_t) {}
TVDBG_API void SETREGHWND(uint32_t, uint32_t) {}
TVDBG_API void SETPROJECTHWND(uint32_t, uint32_t) {}
// The value is stored when the notification of the process's end is handled, so it means something
// only after that event.
TVDBG_API int32_t GETPROCTERMRESULT(void) { return E().procTermResult; }
TVDBG_API uint8_t ISBREAKPOINTLINE(uint32_t *addr, uint8_t kind, uint16_t line, const uint8_t *fileName) {
  return IsBreakpointLine(FromShort(fileName), line, kind, addr);
}
TVDBG_API uint8_t GETDUMP(uint32_t len, void *buf, uint32_t addr) { return GetDump(addr, buf, len); }
TVDBG_API uint8_t SETDUMP(uint32_t len, const void *buf, uint32_t addr) { return SetDump(addr, buf, len); }
// Input locking concerns a Presentation Manager debuggee; there is no
// desktop to lock, so only the state is kept.
TVDBG_API void LOCKINPUT(uint32_t) { E().inputLocked = true; }
TVDBG_API void UNLOCKINPUT(void) { E().inputLocked = false; }
TVDBG_API uint8_t ISSUEDEBUGCOMMAND(TvDbgBuffer *buf) { return IssueDebugCommand(buf); }
// modRec is an input here, the module to look in, whereas SEARCHLINENUM returns the record it
// found through its own modRec.
TVDBG_API void GETLINEFROMEIP(SourceModuleRecord *modRec, uint16_t *line, uint8_t *module, uint8_t nearest,
                              uint32_t addr) {
  std::string name;
  LineInModule(E().info, E().loaded, addr, nearest != 0, modRec, &name, line);
  ToShort(module, name);
}
TVDBG_API uint8_t GETBREAKPOINTOP(uint8_t *op, uint32_t addr) { return GetBreakpointOp(addr, op); }
// mode decides which arguments count: 0 uses addr, 1 uses value, and 2 uses both, addr being the
// EIP and value the offset from EBP.
TVDBG_API void GETNAMEFROMADDR(uint8_t *result, int32_t value, int32_t mode, uint32_t addr) {
  ToShort(result, GetNameFromAddr(addr, mode, value));
}
TVDBG_API void SEARCHLINENUM(SourceModuleRecord **modRec, uint16_t *line, uint8_t *module, uint8_t nearest,
                             uint32_t addr) {
  std::string name;
  SearchLine(E().info, E().loaded, addr, nearest != 0, &name, line, modRec);
  ToShort(module, name);
}
TVDBG_API void GETNEARESTPROC(uint8_t *result, uint32_t addr) { ToShort(result, NearestProc(E().info, addr)); }
// The returned list belongs to the engine and lasts until the next call or FREETYPELIST.
TVDBG_API TypeInfoNode *GETTYPEINFOFROMEXPR(uint8_t *flag, uint32_t *addr, const uint8_t *expr) {
  return GetTypeInfoFromExpr(FromShort(expr), addr, flag);
}
TVDBG_API void FREETYPELIST(void) { FreeTypeList(); }
TVDBG_API uint8_t SETWATCHPOINT(uint32_t size, uint32_t kind, uint32_t addr) {
  return SetWatchpoint(addr, kind, size);
}
TVDBG_API uint8_t CLEARWATCHPOINT(uint32_t size, uint32_t kind, uint32_t addr) {
  return ClearWatchpoint(addr, kind, size);
}
TVDBG_API uint8_t GETCOPROREGISTERSET(void *buf) { return GetCoproRegisterSet(buf); }
TVDBG_API uint8_t PUTCOPROREGISTERSET(const void *buf) { return PutCoproRegisterSet(buf); }
TVDBG_API uint8_t DBGLINEAVAIL(uint16_t line, const uint8_t *fileName) {
  return LineAvailable(E().info, FromShort(fileName), line);
}
// Both masks are replaced as a whole. A set bit makes its exception class stop the program, a
// clear one lets it pass silently.
TVDBG_API void DBGSETEXCEPTIONS(uint32_t umclMask, uint32_t rtlMask) {
  E().rtlMask = rtlMask;
  E().umclMask = umclMask;
}
TVDBG_API BreakpointRecord *GETBREAKPOINTS(void) { return E().breakpoints; }
TVDBG_API void GETNEXTDBGBRKINFO(uint8_t *kind, uint32_t *addr) {
  *addr = E().pendingBreakAddr;
  *kind = static_cast<uint8_t>(E().pendingBreakKind);
}
// procName goes both ways: the name the host already has comes in, the current procedure's goes
// out. The list is the host's, to be given back through FREELOCALVARS.
TVDBG_API LocalNameNode *GETLOCALVARS(uint8_t *procName) { return GetLocalVars(procName); }
TVDBG_API void FREELOCALVARS(LocalNameNode *list) { FreeLocalVars(list); }
TVDBG_API void GETADRESSFROMNAME(uint32_t *addr, const uint8_t *name, const uint8_t *unitName) {
  *addr = AddressOfName(E().info, FromShort(unitName), FromShort(name));
}
// Bit 0 alone is read, so 3 has the same effect as 1.
TVDBG_API void SETOPTIONS(uint32_t options) { E().ansiDisplay = (options & 1) != 0; }

}  // extern "C"
