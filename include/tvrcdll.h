/* Public interface of the resource compiler library tvrcdll.
 *
 * A host fills the InvokeParamRecord of the compiler library (tvdll20.h);
 * INVOKERES reads four of its fields: the script (+0x000), the output
 * directory (+0x200), the option text (+0x500, "-W95" anywhere selects
 * the Win32 file) and the callback (+0x90C).  Messages arrive through the
 * callback on the calling thread: the banner, "Compiling: ", "Generating: "
 * (kind 2) and an error (kind 5).  One compilation runs per process at a
 * time; a call while one runs is refused with Result 1. */
#ifndef TVRCDLL_H
#define TVRCDLL_H

#include <stdint.h>

#include "tvdll20.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Result: 0 success, 1 failure. */
TVDLL_EXPORT void INVOKERES(const InvokeParamRecord *params, int32_t *result);

#ifdef __cplusplus
}
#endif

#endif
