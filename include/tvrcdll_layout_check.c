/* Compiled with -m32 as part of the build: the fields INVOKERES reads keep
 * their documented offsets in a 32-bit build. */
#include <stddef.h>
#include "tvrcdll.h"

_Static_assert(offsetof(InvokeParamRecord, SourceFile) == 0x000, "SourceFile");
_Static_assert(offsetof(InvokeParamRecord, OutDir) == 0x200, "OutDir");
_Static_assert(offsetof(InvokeParamRecord, Options) == 0x500, "Options");
_Static_assert(offsetof(InvokeParamRecord, Callback) == 0x90C, "Callback");
_Static_assert(sizeof(InvokeParamRecord) == 2340, "InvokeParamRecord size");

int tvrcdll_layout_ok(void) { return 1; }
