/* Compiled with -m32 as part of the build: the records that cross the
 * library boundary must keep their documented offsets in a 32-bit build. */
#include <stddef.h>
#include "tvdll20.h"

_Static_assert(sizeof(MemFileRecord) == 272, "MemFileRecord size");
_Static_assert(offsetof(MemFileRecord, Data) == 256, "MemFileRecord.Data");
_Static_assert(offsetof(MemFileRecord, Next) == 268, "MemFileRecord.Next");
_Static_assert(sizeof(InvokeParamRecord) == 2340, "InvokeParamRecord size");
_Static_assert(offsetof(InvokeParamRecord, Options) == 0x500, "Options");
_Static_assert(offsetof(InvokeParamRecord, Defines) == 0x600, "Defines");
_Static_assert(offsetof(InvokeParamRecord, MemFiles) == 0x700, "MemFiles");
_Static_assert(offsetof(InvokeParamRecord, IncSrcDir) == 0x704, "IncSrcDir");
_Static_assert(offsetof(InvokeParamRecord, UFDDir) == 0x804, "UFDDir");
_Static_assert(offsetof(InvokeParamRecord, Mode) == 0x908, "Mode");
_Static_assert(offsetof(InvokeParamRecord, Callback) == 0x90C, "Callback");
_Static_assert(offsetof(InvokeParamRecord, MessageTable) == 0x914, "MessageTable");
_Static_assert(sizeof(InvokeResultRecord) == 16, "InvokeResultRecord size");
_Static_assert(offsetof(InvokeResultRecord, Outcome) == 12, "Outcome");

int tvdll20_layout_ok(void) { return 1; }
