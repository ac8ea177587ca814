/* Compiled with -m32 as part of the build: the records the debugger engine
 * hands to its host must keep their documented offsets. */
#include <stddef.h>
#include "tvdbg20.h"

/* Turns the byte offsets that hosts of the debugger engine rely on into compile-time assertions,
   so a changed field, packing or pointer size stops the build instead of shifting data between
   engine and host. The numbers hold only with 4-byte pointers, hence the 32-bit build. */
_Static_assert(sizeof(TvDbgBuffer) == 148, "TvDbgBuffer size");
/* Nine 4-byte command fields precede the registers: 9 * 4 = 36. */
_Static_assert(offsetof(TvDbgBuffer, EAX) == 36, "TvDbgBuffer.EAX");
_Static_assert(offsetof(TvDbgBuffer, EIP) == 72, "TvDbgBuffer.EIP");
_Static_assert(offsetof(TvDbgBuffer, CS) == 76, "TvDbgBuffer.CS");
/* SS comes last of six 12-byte segment entries: 76 + 5 * 12 = 136, and 136 + 12 gives the size of
   148. */
_Static_assert(offsetof(TvDbgBuffer, SS) == 136, "TvDbgBuffer.SS");
_Static_assert(sizeof(DebugReturnRecord) == 784, "DebugReturnRecord size");
_Static_assert(offsetof(DebugReturnRecord, Line) == 0x108, "DebugReturnRecord.Line");
/* This offset needs the 1-byte packing: Line ends at 0x10A, and natural alignment would move the
   pointer to 0x10C. */
_Static_assert(offsetof(DebugReturnRecord, ModRec) == 0x10A, "DebugReturnRecord.ModRec");
_Static_assert(offsetof(DebugReturnRecord, BreakKind) == 0x10E, "DebugReturnRecord.BreakKind");
_Static_assert(offsetof(DebugReturnRecord, Message) == 0x20F, "DebugReturnRecord.Message");
_Static_assert(offsetof(DebugReturnRecord, NextAction) == 0x30F, "DebugReturnRecord.NextAction");
_Static_assert(sizeof(ModuleObjectRecord) == 280, "ModuleObjectRecord size");
_Static_assert(offsetof(ModuleObjectRecord, Next) == 0x114, "ModuleObjectRecord.Next");
_Static_assert(sizeof(LoadedModuleRecord) == 272, "LoadedModuleRecord size");
_Static_assert(offsetof(LoadedModuleRecord, Objects) == 0x104, "LoadedModuleRecord.Objects");
_Static_assert(offsetof(LoadedModuleRecord, Next) == 0x10C, "LoadedModuleRecord.Next");
_Static_assert(sizeof(LineNumberRecord) == 12, "LineNumberRecord size");
/* Packed sum: 4 + 4 + 2 + 4 + 4 + 4 = 22; a 2-byte gap after TypeIndex would make it 24. */
_Static_assert(sizeof(PublicSymbolRecord) == 22, "PublicSymbolRecord size");
_Static_assert(offsetof(PublicSymbolRecord, Address) == 0x0E, "PublicSymbolRecord.Address");
_Static_assert(sizeof(SymbolRecord) == 27, "SymbolRecord size");
_Static_assert(offsetof(SymbolRecord, Kind) == 0x0A, "SymbolRecord.Kind");
_Static_assert(offsetof(SymbolRecord, Locals) == 0x13, "SymbolRecord.Locals");
_Static_assert(offsetof(SymbolRecord, Next) == 0x17, "SymbolRecord.Next");
/* Next at 0x144 plus its 4 bytes gives 0x148 = 328. */
_Static_assert(sizeof(SourceModuleRecord) == 328, "SourceModuleRecord size");
_Static_assert(offsetof(SourceModuleRecord, CodeStart) == 0x20, "SourceModuleRecord.CodeStart");
_Static_assert(offsetof(SourceModuleRecord, Name) == 0x28, "SourceModuleRecord.Name");
_Static_assert(offsetof(SourceModuleRecord, ModuleIndex) == 0x128, "SourceModuleRecord.ModuleIndex");
_Static_assert(offsetof(SourceModuleRecord, Types) == 0x13C, "SourceModuleRecord.Types");
_Static_assert(offsetof(SourceModuleRecord, Next) == 0x144, "SourceModuleRecord.Next");
_Static_assert(sizeof(BreakpointRecord) == 11, "BreakpointRecord size");
/* Saved sits at an odd offset, directly behind the one-byte Kind at 4. */
_Static_assert(offsetof(BreakpointRecord, Saved) == 5, "BreakpointRecord.Saved");
_Static_assert(sizeof(LocalNameNode) == 260, "LocalNameNode size");
_Static_assert(sizeof(TypeInfoNode) == 13, "TypeInfoNode size");
_Static_assert(offsetof(TypeInfoNode, Next) == 9, "TypeInfoNode.Next");

/* Returns a constant because the assertions are settled during compilation; calling it checks
   nothing further at run time. */
int tvdbg20_layout_ok(void) { return 1; }
