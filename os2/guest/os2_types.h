// Records that OS/2 shares with the programs it runs, in their published
// layouts.
#pragma once

#include <cstdint>

#include "guest/api.h"

namespace os2 {

#pragma pack(push, 1)

struct ThreadInfoBlock2 {
  uint32_t tid;          // tib2_ultid
  uint32_t priority;     // tib2_ulpri: class in the high byte of the low word, level in the low byte
  uint32_t version;
  uint16_t mustCompleteCount;
  uint16_t mustCompleteForce;
};
static_assert(sizeof(ThreadInfoBlock2) == 16);

struct ThreadInfoBlock {
  uint32_t exceptionChain;  // tib_pexchain: head of the registration chain (FS:0)
  uint32_t stack;           // tib_pstack: lowest address of the stack
  uint32_t stackLimit;      // tib_pstacklimit: one past its highest address
  uint32_t tib2;            // tib_ptib2
  uint32_t version;
  uint32_t ordinal;         // tib_ordinal
};
static_assert(sizeof(ThreadInfoBlock) == 24);

struct ProcessInfoBlock {
  uint32_t pid;
  uint32_t parentPid;
  uint32_t moduleHandle;    // pib_hmte: the program's module
  uint32_t commandLine;     // pib_pchcmd
  uint32_t environment;     // pib_pchenv
  uint32_t status;
  uint32_t type;            // 0 full screen, 2 windowed, 3 Presentation Manager
};
static_assert(sizeof(ProcessInfoBlock) == 28);

constexpr uint32_t kMaxExceptionParameters = 5;

struct ExceptionReport {
  uint32_t number;
  uint32_t handlerFlags;
  uint32_t nested;          // nested report record or 0
  uint32_t address;         // where the exception happened
  uint32_t parameterCount;
  uint32_t info[kMaxExceptionParameters];
};
static_assert(sizeof(ExceptionReport) == 40);

struct ExceptionRegistration {
  uint32_t previous;        // next record of the chain, kChainEnd at its end
  uint32_t handler;
};

struct ContextRecord {
  uint32_t contextFlags;
  uint32_t fpuEnvironment[7];  // control, status, tag, IP, CS, operand, operand selector
  uint8_t fpuStack[80];        // eight 10-byte registers
  uint32_t gs, fs, es, ds;
  uint32_t edi, esi, eax, ebx, ecx, edx;
  uint32_t ebp, eip, cs, eflags, esp, ss;
};
static_assert(sizeof(ContextRecord) == 176);

#pragma pack(pop)

constexpr uint32_t kChainEnd = 0xFFFFFFFF;

// Handler results.
constexpr uint32_t XCPT_CONTINUE_SEARCH = 0;
constexpr uint32_t XCPT_CONTINUE_EXECUTION = 0xFFFFFFFF;

// Handler flags of a report.
constexpr uint32_t EH_NONCONTINUABLE = 0x1;
constexpr uint32_t EH_UNWINDING = 0x2;
constexpr uint32_t EH_EXIT_UNWIND = 0x4;
constexpr uint32_t EH_STACK_INVALID = 0x8;
constexpr uint32_t EH_NESTED_CALL = 0x10;

// Context record parts.
constexpr uint32_t CONTEXT_CONTROL = 0x1;
constexpr uint32_t CONTEXT_INTEGER = 0x2;
constexpr uint32_t CONTEXT_SEGMENTS = 0x4;
constexpr uint32_t CONTEXT_FLOATING_POINT = 0x8;
constexpr uint32_t CONTEXT_FULL = 0xF;

// Exception numbers.
constexpr uint32_t XCPT_GUARD_PAGE_VIOLATION = 0x80000001;
constexpr uint32_t XCPT_UNABLE_TO_GROW_STACK = 0x80010001;
constexpr uint32_t XCPT_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t XCPT_ILLEGAL_INSTRUCTION = 0xC000001C;
constexpr uint32_t XCPT_NONCONTINUABLE_EXCEPTION = 0xC0000024;
constexpr uint32_t XCPT_INVALID_DISPOSITION = 0xC0000025;
constexpr uint32_t XCPT_UNWIND = 0xC0000026;
constexpr uint32_t XCPT_BAD_STACK = 0xC0000027;
constexpr uint32_t XCPT_ARRAY_BOUNDS_EXCEEDED = 0xC0000093;
constexpr uint32_t XCPT_FLOAT_DENORMAL_OPERAND = 0xC0000094;
constexpr uint32_t XCPT_FLOAT_DIVIDE_BY_ZERO = 0xC0000095;
constexpr uint32_t XCPT_FLOAT_INEXACT_RESULT = 0xC0000096;
constexpr uint32_t XCPT_FLOAT_INVALID_OPERATION = 0xC0000097;
constexpr uint32_t XCPT_FLOAT_OVERFLOW = 0xC0000098;
constexpr uint32_t XCPT_FLOAT_STACK_CHECK = 0xC0000099;
constexpr uint32_t XCPT_FLOAT_UNDERFLOW = 0xC000009A;
constexpr uint32_t XCPT_INTEGER_DIVIDE_BY_ZERO = 0xC000009B;
constexpr uint32_t XCPT_INTEGER_OVERFLOW = 0xC000009C;
constexpr uint32_t XCPT_PRIVILEGED_INSTRUCTION = 0xC000009D;
constexpr uint32_t XCPT_DATATYPE_MISALIGNMENT = 0xC000009E;
constexpr uint32_t XCPT_BREAKPOINT = 0xC000009F;
constexpr uint32_t XCPT_SINGLE_STEP = 0xC00000A0;
constexpr uint32_t XCPT_PROCESS_TERMINATE = 0xC0010001;
constexpr uint32_t XCPT_ASYNC_PROCESS_TERMINATE = 0xC0010002;

// Access violation details (info[0]).
constexpr uint32_t XCPT_UNKNOWN_ACCESS = 0;
constexpr uint32_t XCPT_READ_ACCESS = 1;
constexpr uint32_t XCPT_WRITE_ACCESS = 2;
constexpr uint32_t XCPT_EXECUTE_ACCESS = 4;
constexpr uint32_t XCPT_DATA_UNKNOWN = 0xFFFFFFFF;

// Return codes of the thread, module and exception services.
constexpr uint32_t ERROR_BAD_LENGTH = 24;
constexpr uint32_t kErrorBadExeFormat = 193;  // ERROR_BAD_EXE_FORMAT
constexpr uint32_t ERROR_BUSY = 170;
constexpr uint32_t ERROR_THREAD_NOT_TERMINATED = 294;
constexpr uint32_t ERROR_INIT_ROUTINE_FAILED = 295;
constexpr uint32_t ERROR_INVALID_PROCID = 303;
constexpr uint32_t ERROR_INVALID_PDELTA = 304;
constexpr uint32_t ERROR_INVALID_SCOPE = 305;
constexpr uint32_t ERROR_INVALID_PCLASS = 307;
constexpr uint32_t ERROR_INVALID_THREADID = 309;
constexpr uint32_t ERROR_NOT_FROZEN = 90;
constexpr uint32_t ERROR_MAX_THRDS_REACHED = 164;

}  // namespace os2
