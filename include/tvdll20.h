/* Public interface of the compiler library tvdll20.
 *
 * A host fills an InvokeParamRecord, calls InvokeTVC once per compilation
 * and reads the InvokeResultRecord.  Messages arrive through the callback
 * on the calling thread while InvokeTVC runs.  BreakCompiler may be called
 * from another thread; it only asks the running compilation to stop.
 *
 * The records keep their documented byte offsets in a 32-bit build; on a
 * 64-bit host the pointer fields are 8 bytes wide and the fields behind
 * them move accordingly (see include/tvdll20_layout_check.c). */
#ifndef TVDLL20_H
#define TVDLL20_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define TVDLL_EXPORT __declspec(dllexport)
#else
#define TVDLL_EXPORT __attribute__((visibility("default")))
#endif

/* Message kinds handed to the callback. */
enum {
  TV_MSG_PROGRESS = 1,
  TV_MSG_INFO = 2,
  TV_MSG_WARNING = 3,
  TV_MSG_ERROR = 4,
  TV_MSG_FATAL = 5
};

/* Mode value that asks for the source excerpt and caret lines after a
 * fatal error and an empty information line after "SUCCESS !". */
#define TV_MODE_EXTENDED 201u

typedef void (*MessageCallback)(const char *text, const char *file, int32_t kind,
                                int32_t line, int32_t column);

/* A source or form file held in the host's memory (an editor buffer). */
typedef struct MemFileRecord {
  char Name[256];            /* +0   name as the host knows it */
  const char *Data;          /* +256 text, not zero-terminated */
  uint32_t Size;             /* +260 byte count */
  uint32_t Modified;         /* +264 non-zero: differs from the disk file */
  struct MemFileRecord *Next; /* +268 next record or NULL */
} MemFileRecord;

typedef struct InvokeParamRecord {
  char SourceFile[256];      /* +0x000 main source file */
  char LibDir[256];          /* +0x100 unit directories, ';'-separated */
  char OutDir[256];          /* +0x200 output directory */
  char LibOutDir[256];       /* +0x300 output directory of libraries */
  char LibSrcDir[256];       /* +0x400 source directory (replaced per file) */
  char Options[256];         /* +0x500 option text */
  char Defines[256];         /* +0x600 second half of the option area:
                                conditional symbols, ';'/blank separated */
  MemFileRecord *MemFiles;   /* +0x700 editor buffers */
  char IncSrcDir[256];       /* +0x704 include and source directories */
  char UFDDir[256];          /* +0x804 form directory (not used) */
  uint32_t Reserved1;        /* +0x904 */
  uint32_t Mode;             /* +0x908 201 = extended messages */
  MessageCallback Callback;  /* +0x90C NULL = print on the console */
  uint32_t Reserved2;        /* +0x910 */
  const uint8_t *MessageTable; /* +0x914 host message table or NULL */
  uint8_t Reserved3[12];     /* +0x918 */
} InvokeParamRecord;

typedef struct InvokeResultRecord {
  int32_t Status;            /* +0  0 success, 1 failure */
  char *Names;               /* +4  (Count+1)*256 bytes, slot 0 empty */
  int32_t Count;             /* +8  number of names */
  int32_t Outcome;           /* +12 1 unit, 2 library, 3 program */
} InvokeResultRecord;

/* Runs one whole compilation. */
TVDLL_EXPORT void InvokeTVC(const InvokeParamRecord *params, InvokeResultRecord *result);

/* Asks the running compilation to stop with fatal error 113 "User break". */
TVDLL_EXPORT void BreakCompiler(void);

/* Frees the Names block of a result record (the library's counterpart of
 * DosFreeMem for hosts that have none).  NULL is accepted. */
TVDLL_EXPORT void TvFreeNames(char *names);

#ifdef __cplusplus
}
#endif

#endif
