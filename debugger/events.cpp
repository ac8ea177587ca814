// The notifications DosDebug leaves after each command of the run path:
// module loads, the first thread, exceptions (breakpoints and steps,
// language exceptions filtered by class name, processor exceptions), the
// host's choice after an exception, watchpoint hits.
#include <cstdlib>
#include <cstring>

#include "engine.h"
#include "record_lists.h"
#include "shortstr.h"

namespace tvdbg {

namespace {

constexpr uint32_t kXcptBreakpoint = 0xC000009F;
constexpr uint32_t kXcptSingleStep = 0xC00000A0;
constexpr uint32_t kXcptProcessTerminate = 0xC0010001;
constexpr uint32_t kXcptGuardPage = 0x80000001;
constexpr uint32_t kLanguageException = 0xE0000000;

// The position in this table is the bit number in rtlMask, so the order must match the masks that
// the host sends in DBGSETEXCEPTIONS: EAbort, at index 1, is governed by bit 0x2.
const char *const kRtlExceptionNames[30] = {
    "Exception",     "EAbort",         "EAccessDenied",   "EConvertError",  "EDiskFull",      "EDivByZero",
    "EEndOfFile",    "EFault",         "EFileNotFound",   "EGPFault",       "EInOutError",    "EIntError",
    "EIntOverFlow",  "EInvalidCast",   "EInvalidFileName", "EInvalidHeap",  "EInvalidInput",  "EInvalidOp",
    "EInvalidOpCode", "EInvalidPointer", "EMathError",    "EOutOfMemory",   "EOverflow",      "EPageFault",
    "EProcessorException", "ERangeError", "ETooManyOpenFiles", "EUnderflow", "EVariantError", "EZeroDivide"};

// Positions are bit numbers in umclMask, ESQLError at index 15 being bit 0x8000. Bits 22 to 31 are
// not consulted.
const char *const kUmclExceptionNames[22] = {
    "EBitsError",         "EDataBaseError",    "EIniFileError",      "EInvalidBitmap",   "EInvalidCursor",
    "EInvalidIcon",       "EListError",        "EListBoxIndexError", "EListViewError",   "EMemoIndexError",
    "EOutlineError",      "EOutlineIndexError", "EOutlineNodeError", "EPrinter",         "EUFDError",
    "ESQLError",          "EStreamCreateError", "EStreamOpenError",  "EStreamReadError", "EStreamSeekError",
    "EStreamWriteError",  "EStringListError"};

// Ties a processor exception's number to the text shown for it and to the language class whose
// mask bit governs it. With an empty className no mask bit applies, so Masked gives false.
struct ExceptionName {
  uint32_t number;
  const char *text;
  const char *className;
};

constexpr ExceptionName kExceptionNames[] = {
    {0xC0000005, "Access violation", "EGPFault"},
    {0xC000001C, "Illegal instruction", "EInvalidOpCode"},
    {0xC000009D, "Privileged instruction", "EInvalidOpCode"},
    {0xC0000093, "Array bounds exceeded", "ERangeError"},
    {0xC0000094, "Float:Denormal operand", "EMathError"},
    {0xC0000095, "Float:Divide by zero", "EZeroDivide"},
    {0xC0000096, "Float:Inexact result", "EMathError"},
    {0xC0000097, "Float:Invalid operation", "EInvalidOp"},
    {0xC0000098, "Float:Overflow", "EOverflow"},
    {0xC0000099, "Float:Stack check", "EMathError"},
    {0xC000009A, "Float:Underflow", "EUnderflow"},
    {0xC000009B, "Integer divide by zero", "EDivByZero"},
    {0xC000009C, "Integer overflow", "EIntOverflow"},
    {0xC0000006, "In page error", ""},
    {0xC000001D, "Invalid lock sequence", ""},
    {0xC0000024, "Noncontinuable exception", ""},
    {0xC0000025, "Invalid disposition", ""},
    {0xC0000026, "Unwind", ""},
    {0xC0000027, "Bad Stack", ""},
    {0xC0000028, "Invalid Unwind target", ""},
    {0xC000009E, "Data misalignment", ""},
    {0xC000009F, "Breakpoint", ""},
    {0xC00000A0, "Single step", ""},
    {0xC0010001, "Process terminate", ""},
    {0xC0010002, "Async process terminate", ""},
    {0xC0010003, "Signal", ""},
    {0xC0010004, "B1 NPX ErrData_02", ""},
    {0x80010001, "Unable to grow stack", ""},
    {0xC0000000, "Fatal Exception", ""},
    {0x20000000, "Custumer code", ""},
    {0x1FFF0000, "Facility code", ""},
    {0x0000FFFF, "Exception code", ""},
    {0x00000000, "Unknown access", ""},
    {0x00000001, "Read Access", ""},
    {0x00000002, "Write access", ""},
    {0x00000004, "Excecute access", ""},
    {0x00000008, "Space access", ""},
    {0x00000010, "Limit access", ""},
    {0xFFFFFFFF, "Data unkown", ""},
};

const ExceptionName *FindExceptionName(uint32_t number) {
  for (const ExceptionName &n : kExceptionNames)
    if (n.number == number) return &n;
  return nullptr;
}

// True when the class is one of the run-time's or the class library's and
// its mask bit is clear: the exception passes silently.  A class in
// neither table always stops.
bool Masked(const std::string &className) {
  if (className.empty()) return false;
  // Both sides are upper-cased because spellings differ: kExceptionNames has EIntOverflow, the
  // table EIntOverFlow. An access violation (EGPFault, index 9) stops when rtlMask has bit 0x200
  // and passes when that bit is clear.
  std::string upper = Upper(className);
  for (uint32_t i = 0; i < 30; ++i)
    if (Upper(kRtlExceptionNames[i]) == upper) return !(E().rtlMask & (1u << i));
  for (uint32_t i = 0; i < 22; ++i)
    if (Upper(kUmclExceptionNames[i]) == upper) return !(E().umclMask & (1u << i));
  return false;
}

// ---- reading the debuggee through the work thread's buffer ----

uint32_t ReadWordPair(uint32_t address) {
  // Each read yields 16 bits in the low half of Value, so two are joined: 0x5678 at address and
  // 0x1234 at address + 2 give 0x12345678. The casts to uint16_t keep a sign extension out of the
  // upper half. The shared debugBuffer is overwritten, so callers must have copied what they still
  // need.
  Engine &e = E();
  e.debugBuffer.Addr = address;
  DebugCommand(DBG_C_ReadMem, "READ MEM");
  uint32_t low = static_cast<uint16_t>(e.debugBuffer.Value);
  e.debugBuffer.Addr = address + 2;
  DebugCommand(DBG_C_ReadMem, "READ MEM");
  return low | static_cast<uint32_t>(static_cast<uint16_t>(e.debugBuffer.Value)) << 16;
}

bool ReadBuffer(uint32_t address, void *out, uint32_t length, const char *name) {
  Engine &e = E();
  e.debugBuffer.Addr = address;
  e.debugBuffer.Buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(out));
  e.debugBuffer.Len = length;
  // The reply arrives in the same buffer, where Cmd turns from the command into its result.
  DebugCommand(DBG_C_ReadMemBuf, name);
  return e.debugBuffer.Cmd == DBG_N_Success;
}

// A ShortString of the debuggee, read by its length.
std::string ReadShortString(uint32_t address) {
  if (!address) return "";
  uint8_t length = 0;
  char text[256];
  // The length byte is read first and then just that many characters, so the read does not run
  // past the string; the largest length, 255, fits in text.
  if (!ReadBuffer(address, &length, 1, "READ MEMBUF") || !ReadBuffer(address + 1, text, length, "READ MEMBUF"))
    return "";
  return std::string(text, length);
}

// Answers the exception for the thread that raised it, then handles the notification that the
// continue brought, which can lead back into OnException. The buffer is put back afterwards, but
// e.ret.EventCode keeps the code of that later notification.
void ContinueException(uint32_t value) {
  Engine &e = E();
  TvDbgBuffer saved = e.debugBuffer;
  e.debugBuffer.Tid = e.exceptionTid;
  e.debugBuffer.Value = static_cast<int32_t>(value);
  DebugCommand(DBG_C_Continue, "STOP AFTER STEP EXCPT");
  ProcessNotification();
  e.debugBuffer = saved;
}

// The context record of the exception: registers and coprocessor state
// saved for the host while the exception is examined.
void SaveContext(uint32_t context) {
  Engine &e = E();
  uint32_t c[44] = {};
  // Copied before ReadBuffer reuses the address and length fields. The context's registers are
  // laid over this copy, so savedRegisters keeps the notification's other fields.
  TvDbgBuffer regs = e.debugBuffer;
  if (!ReadBuffer(context, c, sizeof c, "READ MEM BUF")) return;
  e.debugBuffer = regs;
  // The coprocessor state begins at the second doubleword; the registers take c[28] to c[43], from
  // byte 112 on.
  memcpy(e.savedCopro, c + 1, TVDBG_COPRO_SIZE);
  regs.GS.Sel = static_cast<uint16_t>(c[28]), regs.FS.Sel = static_cast<uint16_t>(c[29]);
  regs.ES.Sel = static_cast<uint16_t>(c[30]), regs.DS.Sel = static_cast<uint16_t>(c[31]);
  regs.EDI = c[32], regs.ESI = c[33], regs.EAX = c[34], regs.EBX = c[35], regs.ECX = c[36], regs.EDX = c[37];
  regs.EBP = c[38], regs.EIP = c[39], regs.CS.Sel = static_cast<uint16_t>(c[40]), regs.EFlags = c[41];
  regs.ESP = c[42], regs.SS.Sel = static_cast<uint16_t>(c[43]);
  e.savedRegisters = regs;
}

// Has to run before ReportEvent, so that the return record already names module and line when the
// event goes out.
void SetReportPlace(const std::string &module, uint16_t line, SourceModuleRecord *modRec) {
  Engine &e = E();
  ToShort(e.ret.Module, module);
  e.ret.Line = line;
  e.ret.ModRec = modRec;
}

std::string Place(const std::string &module, uint16_t line) { return module + "(" + Unsigned(line) + ")"; }

// Handles chance 0, which OnException has already answered with a stop. A single step only leaves
// its number in e.ret, without an event.
void PreFirstChance(uint32_t number, const std::string &module, uint16_t line) {
  Engine &e = E();
  if (number == kXcptBreakpoint) {
    // This call comes first because the kind it stores in BreakKind decides the rest: kind 0 is
    // remembered as pending, where GETNEXTDBGBRK finds it, and kind 1 is not reported.
    if (UnsetBreakpoint(e.currentEip, &e.ret.BreakKind)) {
      if (e.ret.BreakKind == 0) {
        e.pendingBreakAddr = e.currentEip;
        e.pendingBreakKind = 0;
      }
    }
    e.ret.ExceptionNum = number;
    if (e.ret.BreakKind != 1)
      ReportEvent(-7, "Pre First chance Breakpoint Exception at " + HexAddr(e.currentEip) + " in " + Place(module, line));
  } else if (number == kXcptSingleStep) {
    e.ret.ExceptionNum = number;
  } else {
    ReportEvent(-1, "Undefined Pre first exception notification");
  }
}

// The host's answer to an exception (step 6 of the handling).
void ContinueAfterAnswer() {
  Engine &e = E();
  // NextAction is 2 where FirstChance passes an exception on by itself; after a report it is the
  // host's choice. 4 keeps the exception under examination, 0x10 ends the program, and other
  // values let the debuggee's own handlers be searched.
  uint8_t answer = e.ret.NextAction;
  if (answer == 4) {
    e.inException = true;
    ContinueException(XCPT_CONTINUE_STOP);
    ReportEvent(1, "Examine exception");
  } else if (answer == 0x10) {
    e.inException = false;
    e.inputLocked = false;
    ContinueException(XCPT_CONTINUE_STOP);
    ReportEvent(-6, "Process terminated due to exception");
    ReportEvent(0, "Program terminated.");
  } else {
    e.inException = false;
    e.inputLocked = false;
    ContinueException(XCPT_CONTINUE_SEARCH);
  }
}

void FirstChance(uint32_t number, const std::string &message, const std::string &className, const std::string &module,
                 uint16_t line) {
  Engine &e = E();
  e.ret.ExceptionNum = number;
  const ExceptionName *known = FindExceptionName(number);
  // Guard page exceptions belong to ordinary stack growth and unknown numbers have no text, so
  // both go on to the debuggee without an event.
  if (number == kXcptGuardPage || (!known && number != kLanguageException)) {
    e.ret.NextAction = 2;
    return ContinueAfterAnswer();
  }
  // known is null for a language exception, so the number must be tested before known is used.
  std::string text = number == kLanguageException ? message : known->text;
  std::string cls = number == kLanguageException ? className : known->className;
  ToShort(e.ret.Message, text);
  if (Masked(cls)) {
    e.ret.NextAction = 2;
    return ContinueAfterAnswer();
  }
  if (number != kXcptProcessTerminate) e.inException = true;
  // ContinueAfterAnswer reads NextAction right after this call, so the host's answer must be in
  // place when ReportEvent returns.
  ReportEvent(-7, "Exception " + text + " at " + HexAddr(e.currentEip) + " in " + Place(module, line));
  ContinueAfterAnswer();
}

void OnException() {
  Engine &e = E();
  TvDbgBuffer &b = e.debugBuffer;
  // b refers to the shared buffer that later commands overwrite, so what is needed from the
  // notification is copied out first.
  e.exceptionTid = b.Tid;
  e.currentEip = b.Addr;
  e.pendingBreakAddr = 0;
  e.pendingBreakKind = 0;
  int32_t chance = b.Value;
  // For chance 1, Buffer is the address of the exception report and Len that of the context
  // record; for the other chances Buffer is taken as the exception number itself.
  uint32_t number = b.Buffer, report = b.Buffer, context = b.Len;
  // Chance 1 stays unanswered while its records are read and the host decides; ContinueAfterAnswer
  // answers it.
  if (chance != 1) ContinueException(XCPT_CONTINUE_STOP);
  std::string message, className;
  if (chance == 1) {
    number = ReadWordPair(report);
    SaveContext(context);
    if (number == kLanguageException) {
      // From offset 20 the report holds three doublewords: the return address, a pointer to the
      // message and one to the class name, both ShortStrings. The first replaces the
      // notification's address as the place of the exception.
      e.currentEip = ReadWordPair(report + 20);
      message = ReadShortString(ReadWordPair(report + 24));
      className = ReadShortString(ReadWordPair(report + 28));
    }
  }
  // A raise records the return address of its call, which may be where
  // the next line begins: its line is that of the call's last byte.
  uint32_t place = number == kLanguageException && chance == 1 ? e.currentEip - 1 : e.currentEip;
  std::string module;
  uint16_t line = 0;
  SourceModuleRecord *modRec = nullptr;
  // Only this lookup uses place: a return address of 0x10050 is looked up as 0x1004F, while the
  // report shows 0x10050.
  SearchLine(e.info, e.loaded, place, true, &module, &line, &modRec);
  SetReportPlace(module, line, modRec);
  switch (chance) {
    case 0:
      return PreFirstChance(number, module, line);
    case 1:
      return FirstChance(number, message, className, module, line);
    case 2:
      e.ret.ExceptionNum = 2;
      e.ret.NextAction = 2;
      return ContinueAfterAnswer();
    case 3:
      e.ret.ExceptionNum = 3;
      ReportEvent(-1, "Unhandled stack invalid exception notification in " + Place(module, line));
      e.ret.NextAction = 2;
      return ContinueAfterAnswer();
    default:
      ReportEvent(-1, "Unknown Exception at Linear Address:" + HexAddr(e.currentEip) + " in " + Place(module, line));
      return ContinueAfterAnswer();
  }
}

// ---- module loads and the first thread ----

void OnModuleLoad(uint32_t handle) {
  Engine &e = E();
  std::string name;
  QueryModuleName(handle, &name);
  auto *m = NewRecord<LoadedModuleRecord>();
  m->Handle = handle;
  ToShort(m->Name, Upper(name));
  AppendRecord(&e.loaded, m);
  // A number that gives no address is skipped without ending the loop, so gaps do not hide later
  // objects. The local buffer leaves the notification in e.debugBuffer alone.
  for (uint32_t number = 1; number <= 256; ++number) {
    TvDbgBuffer b{};
    b.Pid = e.debuggeePid;
    b.Value = static_cast<int32_t>(number);
    b.MTE = handle;
    b.Cmd = DBG_C_NumToAddr;
    if (DosDebug(&b) != 0 || b.Cmd == DBG_N_Error) continue;
    auto *o = NewRecord<ModuleObjectRecord>();
    o->Number = number;
    o->Address = b.Addr;
    AppendRecord(&m->Objects, o);
    // b still holds the address just found, which is the input of this second query. Without bit
    // 0x10000000 in the reply, Size and Flags stay as NewRecord made them.
    b.Cmd = DBG_C_AddrToObject;
    if (DosDebug(&b) == 0 && b.Cmd != DBG_N_Error && (static_cast<uint32_t>(b.Value) & 0x10000000)) {
      o->Size = b.Len;
      o->Flags = static_cast<uint32_t>(b.Value);
    }
  }
}

// Compares exactly, and the list holds upper-cased names, so exeName must be upper case too. Gives
// nullptr until the program's own load notification has been handled.
LoadedModuleRecord *ProgramModule() {
  Engine &e = E();
  for (LoadedModuleRecord *m = e.loaded; m; m = m->Next)
    if (FromShort(m->Name) == e.exeName) return m;
  return nullptr;
}

void OnThreadCreate() {
  Engine &e = E();
  // A start address already found marks a later thread; the set-up below runs once.
  if (e.startAddress != 0) return;
  LoadedModuleRecord *program = ProgramModule();
  // An entry object at 0x10000 with entryOffset 0x24 gives 0x10024. Without a program module the
  // loop does not run and the failure is reported below.
  for (ModuleObjectRecord *o = program ? program->Objects : nullptr; o; o = o->Next)
    if (o->Number == e.info.entryObject) e.startAddress = o->Address + e.info.entryOffset;
  if (e.startAddress == 0) {
    ReportEvent(-1, "Could not find starting CS:EIP");
  } else if (e.startBreakArmed &&
             !SetBreakpoint(e.startBreakAddr ? e.startBreakAddr : e.startAddress, e.startBreakKind)) {
    ReportEvent(-1, "Could not set start breakpoint");
  }
  // Takes the program's module record, so it waits until the loads have been handled;
  // AddressOfName then searches the same e.info.
  FillSymbolList(e.info, program, e.exeName, [](const std::string &text) { ReportEvent(-1, text); });
  e.vmtCallHelper = AddressOfName(e.info, "SYSTEM", "SYSTEM.!VMTCALL");
}

void OnWatchpoint() {
  Engine &e = E();
  uint32_t index = e.debugBuffer.Index, addr = e.debugBuffer.Addr;
  WatchpointRecord *w = nullptr;
  for (WatchpointRecord &r : e.watchpoints)
    if (r.index == index) w = &r;
  if (!w) return;
  // The watchpoint is set again after the hit. Its new index must be stored, as the next
  // notification is matched by index; one that matches no record is ignored.
  TvDbgBuffer b{};
  b.Cmd = DBG_C_SetWatch;
  b.Pid = e.debuggeePid;
  b.Addr = w->address;
  b.Len = w->size;
  b.Value = static_cast<int32_t>(w->kind | 2);
  uint32_t rc = DosDebug(&b);
  if (rc != 0) FatalDebugError("Error while DBG_C_SETWATCH (Code:" + Signed(static_cast<int32_t>(rc)) + ")");
  w->index = b.Index;
  std::string module;
  uint16_t line = 0;
  SourceModuleRecord *modRec = nullptr;
  SearchLine(e.info, e.loaded, addr, true, &module, &line, &modRec);
  SetReportPlace(module, line, modRec);
  ReportEvent(-14, "Watchpoint hit !");
}

}  // namespace

// Dispatches on the reply left in debugBuffer. EventCode is stored before a handler can report;
// codes without a case, such as DBG_N_Success, end here with no event.
void ProcessNotification() {
  Engine &e = E();
  TvDbgBuffer &b = e.debugBuffer;
  e.ret.EventCode = b.Cmd;
  switch (b.Cmd) {
    case DBG_N_Error: return FatalDebugError("Debug error" + Signed(b.Value));
    case DBG_N_ProcTerm:
      e.procTermResult = b.Value;
      e.processGone = true;
      return ReportEvent(-6, "Process terminated with rc=" + Signed(b.Value));
    case DBG_N_Exception: return OnException();
    case DBG_N_ModuleLoad: return OnModuleLoad(static_cast<uint32_t>(b.Value));
    case DBG_N_CoError: return ReportEvent(-9, "Coprocessor Error");
    case DBG_N_AsyncStop: return ReportEvent(-11, "Asynchronous stop");
    case DBG_N_NewProc: return ReportEvent(-12, "Debuggee started new Process with PID " + Signed(b.Value));
    case DBG_N_AliasFree: return ReportEvent(-13, "Alias freed");
    case DBG_N_Watchpoint: return OnWatchpoint();
    case DBG_N_ThreadCreate: return OnThreadCreate();
    case DBG_N_RangeStep: return ReportEvent(-17, "RangeStep Notification");
    default: return;
  }
}

// Frees each module's object list along with the module. Pointers the host got from
// GETMODULESLOADED are invalid from then on.
void FreeLoadedModules() {
  Engine &e = E();
  FreeRecords(e.loaded, [](LoadedModuleRecord *m) { FreeRecords(m->Objects); });
  e.loaded = nullptr;
}

}  // namespace tvdbg
