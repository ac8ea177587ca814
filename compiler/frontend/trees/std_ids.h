// The standard procedures and functions by number: the Value of their
// StdProc and StdFunc identifiers, which the statement parser checks and
// code generation dispatches on.  SIN (12) .. LB (33) are the math
// functions.
#pragma once

#include <cstdint>

namespace tv {

enum StdId : int32_t {
  kStdWriteln = 0, kStdWrite = 1, kStdReadln = 2, kStdRead = 3, kStdNew = 4, kStdOrd = 5, kStdChr = 6,
  kStdAddr = 7, kStdSucc = 8, kStdPred = 9, kStdFail = 10, kStdOn = 11, kStdSin = 12, kStdArcCot = 19,
  kStdFrac = 24, kStdRound = 25, kStdInt = 26, kStdTrunc = 27, kStdLb = 33, kStdDispose = 34, kStdInc = 35,
  kStdDec = 36, kStdSizeOf = 37, kStdStr = 38, kStdVal = 39, kStdExit = 40, kStdUpCase = 41, kStdLength = 42,
  kStdLo = 43, kStdHi = 44, kStdToStr = 45, kStdInclude = 46, kStdExclude = 47, kStdLow = 48, kStdHigh = 49,
  kStdAbs = 50, kStdBreak = 51, kStdContinue = 52, kStdOdd = 53, kStdEven = 54, kStdConcat = 55,
  kStdTypeOf = 56, kStdSlice = 57, kStdAssigned = 58,
};

}  // namespace tv
