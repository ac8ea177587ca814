// Where the encoder, the emitter and reference resolution send assembler
// errors.  The emitter implements Raise (it writes the listing so far, then
// reports the error as a fatal error); Raise ends the compilation by
// throwing and never returns.
#pragma once

#include <cstdlib>
#include <string_view>

namespace tv {

// The assembler errors: code, name (kAsm<Name>) and text.  They travel as
// fatal errors numbered kAsmErrorNumberBase + code, with the message
// "text (detail)".
#define TV_ASM_ERRORS(X) \
  X(0, Internal, "Internal error") \
  X(1, FileWrite, "File write error") \
  X(2, FileRead, "File read error") \
  X(3, BadOperands, "Internal error") \
  X(4, SizeMismatch, "Operand sizes does not match") \
  X(5, IllegalInstruction, "Illegal instruction") \
  X(6, LoopRange, "Loop out of range") \
  X(7, OperandSize, "Illegal operand size") \
  X(8, IllegalEndp, "Illegal ENDP") \
  X(9, IllegalProc, "Illegal PROC") \
  X(10, DuplicateProc, "Duplicate procedure") \
  X(11, IllegalSegment, "Illegal SEGMENT statement") \
  X(12, IllegalEnds, "Illegal ENDS statement") \
  X(13, IllegalStatement, "Illegal statement") \
  X(14, DuplicateIdent, "Duplicate identifier") \
  X(15, UndefinedIdent, "Undefined identifier") \
  X(16, ProcExpected, "PROC expected")

enum AsmErrorCode : int {
#define TV_ASM_ERROR_ENUM(code, name, text) kAsm##name = code,
  TV_ASM_ERRORS(TV_ASM_ERROR_ENUM)
#undef TV_ASM_ERROR_ENUM
  // An output writer's abort: shown as an internal error with its text.
  kAsmAbortOutput = 255,
};

constexpr int kAsmErrorNumberBase = 1000;

// The text of an assembler error code ("Internal error" for codes out of
// range).
const char *AsmErrorText(int code);

// The code is the enum so that every error names its row.
class AsmErrorSink {
 public:
  // At the line of the code being generated.
  [[noreturn]] void AsmError(AsmErrorCode code, std::string_view detail) { AsmErrorAtLine(code, detail, 0); }
  // At a given source line (the line a reference was recorded on; 0: the
  // current line).
  [[noreturn]] void AsmErrorAtLine(AsmErrorCode code, std::string_view detail, int line) {
    Raise(code, detail, line);
    std::abort();  // Raise throws
  }

 protected:
  ~AsmErrorSink() = default;
  virtual void Raise(int code, std::string_view detail, int line) = 0;
};

}  // namespace tv
