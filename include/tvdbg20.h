/* Public interface of the debugger engine tvdbg20.
 *
 * A host (the development environment, or tools/dbghost) loads the engine
 * (libtvdbg20.so, a 32-bit library), calls DEBUGLOAD with an OS/2 program
 * compiled with -D (and -L for locals), then drives it with MAINLOOP and
 * answers every posted event with SETNEXTACTION.  See debugger/README.md.
 *
 * Calling convention of every export: arguments pushed left to right, the
 * callee removes them, Boolean results in AL, strings passed as pointers
 * to ShortStrings (length byte, then the characters); a ShortString result
 * is written to a buffer whose address the caller pushes after the
 * arguments.  On i386 that is stdcall with the parameters in reverse
 * order, which is how the declarations below list them: read each from
 * right to left to get the documented order.
 *
 * Posting: the engine reports an event by "posting" message 0x25 to the
 * host's window.  Here the window handle given to DEBUGLOAD is the write
 * end of a pipe (the host's queue): a post writes one TvDbgPostedMessage
 * to it.  mp1 is the address of the event text (a ShortString in engine
 * storage, valid until the host answers).
 *
 * The records keep their documented byte offsets; the library and its
 * hosts are 32-bit programs (see include/tvdbg20_layout_check.c). */
#ifndef TVDBG20_H
#define TVDBG20_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TVDBG_CALL __attribute__((stdcall))
#define TVDBG_API __attribute__((stdcall, visibility("default")))

typedef uint8_t TvShortString[256]; /* [0] length, [1..] characters */

/* Message posted for every event. */
#define TVDBG_WM_EVENT 0x25u
typedef struct TvDbgPostedMessage {
  uint32_t Msg; /* TVDBG_WM_EVENT */
  uint32_t Mp1; /* address of the event text */
  uint32_t Mp2; /* 0 */
} TvDbgPostedMessage;

/* DosDebug commands and notifications. */
enum {
  DBG_C_ReadMem = 1, DBG_C_ReadReg = 3, DBG_C_WriteMem = 4, DBG_C_WriteReg = 6, DBG_C_Go = 7,
  DBG_C_Term = 8, DBG_C_SStep = 9, DBG_C_Stop = 10, DBG_C_NumToAddr = 13, DBG_C_ReadCoRegs = 14,
  DBG_C_WriteCoRegs = 15, DBG_C_Connect = 21, DBG_C_ReadMemBuf = 22, DBG_C_WriteMemBuf = 23,
  DBG_C_SetWatch = 24, DBG_C_ClearWatch = 25, DBG_C_Continue = 27, DBG_C_AddrToObject = 28
};
enum {
  DBG_N_Success = 0, DBG_N_Error = -1, DBG_N_ProcTerm = -6, DBG_N_Exception = -7,
  DBG_N_ModuleLoad = -8, DBG_N_CoError = -9, DBG_N_ThreadTerm = -10, DBG_N_AsyncStop = -11,
  DBG_N_NewProc = -12, DBG_N_AliasFree = -13, DBG_N_Watchpoint = -14, DBG_N_ThreadCreate = -15,
  DBG_N_ModuleFree = -16, DBG_N_RangeStep = -17
};
/* Watchpoint kinds (SETWATCHPOINT's Kind): the access, plus a scope bit. */
enum {
  DBG_W_Local = 1, DBG_W_Global = 2, DBG_W_Execute = 0x10000, DBG_W_Write = 0x20000,
  DBG_W_ReadWrite = 0x30000
};
/* Exception dispositions (DBG_C_Continue's Value). */
#define XCPT_CONTINUE_SEARCH 0x00000000u
#define XCPT_CONTINUE_EXECUTION 0xFFFFFFFFu
#define XCPT_CONTINUE_STOP 0x00716668u

typedef struct TvDbgSegment {
  uint32_t Lim, Base;
  uint8_t Acc, Atr;
  uint16_t Sel;
} TvDbgSegment;

/* The DosDebug command buffer (148 bytes), also the register set. */
typedef struct TvDbgBuffer {
  uint32_t Pid, Tid;
  int32_t Cmd, Value;
  uint32_t Addr, Buffer, Len, Index, MTE;
  uint32_t EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI, EFlags, EIP;
  TvDbgSegment CS, DS, ES, FS, GS, SS;
} TvDbgBuffer;

/* The coprocessor state: the 28-byte x87 environment, then ST(0)..ST(7). */
#define TVDBG_COPRO_SIZE 108

#pragma pack(push, 1)

typedef struct DebugReturnRecord {
  int32_t EventCode;        /* 0x000 */
  uint32_t ExceptionNum;    /* 0x004 */
  TvShortString Module;     /* 0x008 */
  uint16_t Line;            /* 0x108 */
  struct SourceModuleRecord *ModRec; /* 0x10A */
  uint8_t BreakKind;        /* 0x10E */
  uint8_t Reserved[256];    /* 0x10F */
  TvShortString Message;    /* 0x20F */
  uint8_t NextAction;       /* 0x30F */
} DebugReturnRecord;

typedef struct ModuleObjectRecord {
  uint32_t Number;          /* 0x000 1-based */
  uint32_t Address;         /* 0x004 */
  uint32_t Size;            /* 0x008 */
  uint32_t Flags;           /* 0x00C */
  uint32_t Zero;            /* 0x010 */
  TvShortString Name;       /* 0x014 empty */
  struct ModuleObjectRecord *Next; /* 0x114 */
} ModuleObjectRecord;

typedef struct LoadedModuleRecord {
  uint32_t Handle;          /* 0x000 */
  TvShortString Name;       /* 0x004 upper-cased OS/2 path */
  ModuleObjectRecord *Objects;            /* 0x104 */
  struct SourceModuleRecord *FirstSource; /* 0x108 */
  struct LoadedModuleRecord *Next;        /* 0x10C */
} LoadedModuleRecord;

typedef struct LineNumberRecord {
  uint32_t Line;
  uint32_t Address;
  struct LineNumberRecord *Next;
} LineNumberRecord;

typedef struct PublicSymbolRecord {
  uint8_t *Name;            /* 0x00 heap ShortString */
  uint32_t Object;          /* 0x04 */
  uint16_t TypeIndex;       /* 0x08 */
  int32_t TypeOffset;       /* 0x0A cache, -1 until used */
  uint32_t Address;         /* 0x0E */
  struct PublicSymbolRecord *Next; /* 0x12 */
} PublicSymbolRecord;

/* Procedures (Kind 0) and their locals share the layout. */
typedef struct SymbolRecord {
  uint8_t *Name;            /* 0x00 heap ShortString */
  uint16_t TypeIndex;       /* 0x04 */
  int32_t TypeOffset;       /* 0x06 cache, -1 until used */
  uint8_t Kind;             /* 0x0A 0 procedure; locals: 4 value, 5 by reference, 6 SELF */
  int32_t Address;          /* 0x0B procedure start, or a local's EBP offset */
  uint32_t Length;          /* 0x0F procedure code length, 0 for a local */
  struct SymbolRecord *Locals; /* 0x13 */
  struct SymbolRecord *Next;   /* 0x17 */
} SymbolRecord;

typedef struct SourceModuleRecord {
  uint32_t PublicsOffset, PublicsSize;   /* 0x000 */
  uint32_t LinesOffset, LinesSize;       /* 0x008 */
  uint32_t SymbolsOffset, SymbolsSize;   /* 0x010 */
  uint32_t TypesOffset, TypesSize;       /* 0x018 */
  uint32_t CodeStart;       /* 0x020 linear */
  uint32_t CodeSize;        /* 0x024 */
  TvShortString Name;       /* 0x028 "UNIT.PAS" */
  uint32_t ModuleIndex;     /* 0x128 */
  uint32_t Object;          /* 0x12C */
  LineNumberRecord *Lines;  /* 0x130 */
  PublicSymbolRecord *Publics; /* 0x134 */
  SymbolRecord *Procs;      /* 0x138 */
  uint8_t *Types;           /* 0x13C copy of the type subsection */
  LoadedModuleRecord *Loaded; /* 0x140 */
  struct SourceModuleRecord *Next; /* 0x144 */
} SourceModuleRecord;

typedef struct BreakpointRecord {
  uint32_t Address;         /* 0x00 */
  uint8_t Kind;             /* 0x04 0 user, 1 temporary, other: the host's */
  uint16_t Saved;           /* 0x05 the code byte replaced (low byte) and the one after it */
  struct BreakpointRecord *Next; /* 0x07 */
} BreakpointRecord;

typedef struct LocalNameNode {
  TvShortString Name;       /* 0x000 */
  struct LocalNameNode *Next; /* 0x100 */
} LocalNameNode;

typedef struct TypeInfoNode {
  uint8_t *Name;            /* 0x00 heap ShortString */
  uint8_t *Text;            /* 0x04 heap ShortString */
  uint8_t Kind;             /* 0x08 */
  struct TypeInfoNode *Next; /* 0x09 */
} TypeInfoNode;

#pragma pack(pop)

/* Run actions of MAINLOOP. */
enum { TVDBG_GO = 7, TVDBG_STEP_OVER = 9, TVDBG_STOP = 10, TVDBG_STEP_INTO = 100 };

typedef uint8_t(TVDBG_CALL *TvDbgStepCallback)(void);

/* The exports by ordinal; parameters in reverse (see the top). */
/*  1 */ TVDBG_API uint8_t DEBUGLOAD(uint32_t p7, uint32_t p6, uint32_t p5, uint32_t notifyWindow,
                                     TvDbgStepCallback stepCallback, const uint8_t *args,
                                     const uint8_t *exeName);
/*  2 */ TVDBG_API void DEBUGUNLOAD(void);
/*  3 */ TVDBG_API void CREATEEVENTSEM(void);
/*  4 */ TVDBG_API void POSTEVENTSEM(void);
/*  5 */ TVDBG_API void SETNEXTACTION(uint8_t action);
/*  6 */ TVDBG_API void GETDEBUGRETURN(DebugReturnRecord *rec);
/*  7 */ TVDBG_API int32_t MAINLOOP(int32_t action);
/*  8 */ TVDBG_API void DUMMY(void);
/*  9 */ TVDBG_API LoadedModuleRecord *GETMODULESLOADED(void);
/* 10 */ TVDBG_API SourceModuleRecord *GETMODULEINFO(void);
/* 11 */ TVDBG_API uint8_t GETREGISTERSET(TvDbgBuffer *buf);
/* 12 */ TVDBG_API uint8_t PUTREGISTERSET(TvDbgBuffer *buf);
/* 13 */ TVDBG_API void DELETEWORKTHREAD(int32_t x);
/* 14 */ TVDBG_API void SETSTARTBREAKPOINT(uint8_t kind);
/* 15 */ TVDBG_API uint8_t SETBREAKPOINT(uint8_t kind, uint32_t addr);
/* 16 */ TVDBG_API uint8_t UNSETBREAKPOINT(uint8_t *kind, uint32_t addr);
/* 17 */ TVDBG_API uint8_t SETBREAKPOINTLINE(uint32_t *addr, uint8_t kind, uint16_t line,
                                             const uint8_t *fileName);
/* 18 */ TVDBG_API void SETBREAKATSTARTADDR(uint32_t addr);
/* 19 */ TVDBG_API uint8_t GETADRESSFROMLINE(uint32_t *addr, uint16_t line, const uint8_t *fileName);
/* 20 */ TVDBG_API void SETNEXTDBGBRK(uint8_t kind, uint32_t addr);
/* 21 */ TVDBG_API uint32_t GETNEXTDBGBRK(void);
/* 22 */ TVDBG_API uint8_t GETVALUEFROMEXPR(uint8_t collect, uint8_t *flag, uint32_t *typeIndex,
                                            uint32_t *addr, uint8_t *text, const uint8_t *expr);
/* 23 */ TVDBG_API uint8_t SETVALUEFROMEXPR(uint8_t typeIndex, uint32_t size, uint32_t addr,
                                            const uint8_t *text);
/* 24 */ TVDBG_API void SETWATCHHWND(uint32_t b, uint32_t a);
/* 25 */ TVDBG_API void SETREGHWND(uint32_t b, uint32_t a);
/* 26 */ TVDBG_API void SETPROJECTHWND(uint32_t b, uint32_t a);
/* 27 */ TVDBG_API int32_t GETPROCTERMRESULT(void);
/* 28 */ TVDBG_API uint8_t ISBREAKPOINTLINE(uint32_t *addr, uint8_t kind, uint16_t line,
                                            const uint8_t *fileName);
/* 29 */ TVDBG_API uint8_t GETDUMP(uint32_t len, void *buf, uint32_t addr);
/* 30 */ TVDBG_API uint8_t SETDUMP(uint32_t len, const void *buf, uint32_t addr);
/* 31 */ TVDBG_API void LOCKINPUT(uint32_t window);
/* 32 */ TVDBG_API void UNLOCKINPUT(void);
/* 33 */ TVDBG_API uint8_t ISSUEDEBUGCOMMAND(TvDbgBuffer *buf);
/* 34 */ TVDBG_API void GETLINEFROMEIP(SourceModuleRecord *modRec, uint16_t *line, uint8_t *module,
                                       uint8_t nearest, uint32_t addr);
/* 35 */ TVDBG_API uint8_t GETBREAKPOINTOP(uint8_t *op, uint32_t addr);
/* 36 */ TVDBG_API void GETNAMEFROMADDR(uint8_t *result, int32_t value, int32_t mode, uint32_t addr);
/* 37 */ TVDBG_API void SEARCHLINENUM(SourceModuleRecord **modRec, uint16_t *line, uint8_t *module,
                                      uint8_t nearest, uint32_t addr);
/* 38 */ TVDBG_API void GETNEARESTPROC(uint8_t *result, uint32_t addr);
/* 39 */ TVDBG_API TypeInfoNode *GETTYPEINFOFROMEXPR(uint8_t *flag, uint32_t *addr, const uint8_t *expr);
/* 40 */ TVDBG_API void FREETYPELIST(void);
/* 41 */ TVDBG_API uint8_t SETWATCHPOINT(uint32_t size, uint32_t kind, uint32_t addr);
/* 42 */ TVDBG_API uint8_t CLEARWATCHPOINT(uint32_t size, uint32_t kind, uint32_t addr);
/* 43 */ TVDBG_API uint8_t GETCOPROREGISTERSET(void *buf);
/* 44 */ TVDBG_API uint8_t PUTCOPROREGISTERSET(const void *buf);
/* 45 */ TVDBG_API uint8_t DBGLINEAVAIL(uint16_t line, const uint8_t *fileName);
/* 46 */ TVDBG_API void DBGSETEXCEPTIONS(uint32_t umclMask, uint32_t rtlMask);
/* 47 */ TVDBG_API BreakpointRecord *GETBREAKPOINTS(void);
/* 48 */ TVDBG_API void GETNEXTDBGBRKINFO(uint8_t *kind, uint32_t *addr);
/* 49 */ TVDBG_API LocalNameNode *GETLOCALVARS(uint8_t *procName);
/* 50 */ TVDBG_API void FREELOCALVARS(LocalNameNode *list);
/* 51 */ TVDBG_API void GETADRESSFROMNAME(uint32_t *addr, const uint8_t *name, const uint8_t *unitName);
/* 52 */ TVDBG_API void SETOPTIONS(uint32_t options);

#ifdef __cplusplus
}
#endif

#endif
