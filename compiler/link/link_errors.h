// The failures of the linker and of reference resolution, one row each:
// the assembler error that reports it and its text.  A row's text is the
// error's detail, so "Link Phase lost" reads as
// "Internal error (Link Phase lost)", numbered kAsmErrorNumberBase + code;
// a name given to LinkFail follows the text.  Code 3 marks an internal
// failure, 2 a file or data part that could not be read, 255 an aborted
// output.
#pragma once

#include <string_view>

#include "support/asm_errors.h"

namespace tv {

#define TV_LINK_ERRORS(X) \
  X(PhaseLost, kAsmBadOperands, "Link Phase lost") \
  X(NoUnitInfo, kAsmBadOperands, "Fatal linker error 1") \
  X(UnitFileGone, kAsmBadOperands, "Fatal linker error 2") \
  X(BadReference, kAsmBadOperands, "Linker error") \
  X(UnitNotFound, kAsmBadOperands, "Linker Unit not found:") \
  X(ImportUnitNotFound, kAsmBadOperands, "Import Unit not found !") \
  X(DefinerNotLinked, kAsmBadOperands, "Internal unit not found:") \
  X(ProcedureNotFound, kAsmBadOperands, "Internal procedure not found for ") \
  X(IllegalLibDescriptor, kAsmBadOperands, "Illegal descriptor in LIB:") \
  X(InitDataUnitNotFound, kAsmBadOperands, "Internal init data unit not found:") \
  X(UninitDataUnitNotFound, kAsmBadOperands, "Internal uninit data unit not found") \
  X(InitDataNotFound, kAsmBadOperands, "Internal init data not found:") \
  X(UninitDataNotFound, kAsmBadOperands, "Internal uninit data not found:") \
  X(UnitImport, kAsmBadOperands, "Fatal unit import error") \
  X(ExportedProcNotFound, kAsmBadOperands, "exported procedure not found") \
  X(ExportedVarNotFound, kAsmBadOperands, "exported variable not found") \
  X(DataPart1, kAsmFileRead, "(Data 1)") \
  X(DataPart2, kAsmFileRead, "(Data 2)") \
  X(Remove4KDisp, kAsmBadOperands, "Could not remove 4K disp") \
  X(Win95FixupType, kAsmBadOperands, "Illegal Win95 fixup type") \
  X(FixupType, kAsmAbortOutput, "Illegal fixup type") \
  X(UndefOffset, kAsmBadOperands, "Illegal Undef offset in Make_Undefs") \
  X(UndefJccLabel, kAsmBadOperands, "Undefined Label in Make_Undefs Zeile=") \
  X(UndefJmpLabel, kAsmBadOperands, "Undefined Label1 in Make_Undefs") \
  X(UndefShortLabel, kAsmBadOperands, "Undefined Label2 in Make_Undefs") \
  X(UndefLabelOffset, kAsmBadOperands, "Undefined Label Offset in Make_Undefs") \
  X(UndefProc, kAsmBadOperands, "Undefined Proc in Make_Undefs") \
  X(DataRefOutsideProc, kAsmBadOperands, "Data reference outside a procedure in Make_Undefs") \
  X(UndefType, kAsmBadOperands, "Illegal Undef type in Make_Undefs") \
  X(ImportNameTooLong, kAsmBadOperands, "Import name too long:") \
  X(DllNameTooLong, kAsmBadOperands, "DLL name too long:") \
  X(TooManyDllNames, kAsmBadOperands, "Too many DLL names:")

enum class LinkError {
#define TV_LINK_ERROR_ENUM(name, code, text) k##name,
  TV_LINK_ERRORS(TV_LINK_ERROR_ENUM)
#undef TV_LINK_ERROR_ENUM
};

struct LinkErrorRow {
  AsmErrorCode code;
  const char *text;
};

const LinkErrorRow &LinkErrorRowOf(LinkError error);

// Reports the failure (with `name` after its text) at `line` (0: the
// current line); never returns.
[[noreturn]] void LinkFail(AsmErrorSink &errors, LinkError error, std::string_view name = {}, int line = 0);

}  // namespace tv
