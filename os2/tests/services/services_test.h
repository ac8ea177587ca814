// Declarations of the service entries for the service tests.
#pragma once

#include <cstdint>

#include "guest/api.h"

// Lets the service tests and the benchmark call the OS/2 entries directly, with handles, flags and
// lengths as plain 32-bit integers. Most Dos entries and several Kvt ones return an error code and
// deliver results through pointers, while the cursor and key queries return the value itself. Each
// signature has to stay in step with its definition, such as those in kvtio32.cpp. The helpers at
// the end supply an invalid address for the failure cases.
OS2API uint32_t DosOpen(const char *, uint32_t *, uint32_t *, uint32_t, uint32_t, uint32_t, uint32_t, void *);
OS2API uint32_t DosClose(uint32_t);
OS2API uint32_t DosRead(uint32_t, void *, uint32_t, uint32_t *);
OS2API uint32_t DosWrite(uint32_t, const void *, uint32_t, uint32_t *);
OS2API uint32_t DosSetFilePtr(uint32_t, int32_t, uint32_t, uint32_t *);
OS2API uint32_t DosSetFileSize(uint32_t, uint32_t);
OS2API uint32_t DosResetBuffer(uint32_t);
// The second argument is read as well as written: 0xFFFFFFFF asks for a new handle, while another
// value names the handle to replace, as when 1 redirects standard output.
OS2API uint32_t DosDupHandle(uint32_t, uint32_t *);
OS2API uint32_t DosQueryHType(uint32_t, uint32_t *, uint32_t *);
OS2API uint32_t DosQueryFHState(uint32_t, uint32_t *);
OS2API uint32_t DosSetFHState(uint32_t, uint32_t);
OS2API uint32_t DosQueryFileInfo(uint32_t, uint32_t, void *, uint32_t);
OS2API uint32_t DosSetFileInfo(uint32_t, uint32_t, void *, uint32_t);
OS2API uint32_t DosQueryPathInfo(const char *, uint32_t, void *, uint32_t);
OS2API uint32_t DosSetPathInfo(const char *, uint32_t, void *, uint32_t, uint32_t);
OS2API uint32_t DosEnumAttribute(uint32_t, const void *, uint32_t, void *, uint32_t, uint32_t *, uint32_t);
OS2API uint32_t DosDelete(const char *);
OS2API uint32_t DosMove(const char *, const char *);
OS2API uint32_t DosCreateDir(const char *, void *);
OS2API uint32_t DosDeleteDir(const char *);
OS2API uint32_t DosFindFirst(const char *, uint32_t *, uint32_t, void *, uint32_t, uint32_t *, uint32_t);
OS2API uint32_t DosFindNext(uint32_t, void *, uint32_t, uint32_t *);
OS2API uint32_t DosFindClose(uint32_t);
OS2API uint32_t DosQueryCurrentDisk(uint32_t *, uint32_t *);
OS2API uint32_t DosQueryFSInfo(uint32_t, uint32_t, void *, uint32_t);
// Drives count from 1, so 4 selects D.
OS2API uint32_t DosSetDefaultDisk(uint32_t);
OS2API uint32_t DosQueryCurrentDir(uint32_t, char *, uint32_t *);
OS2API uint32_t DosSetCurrentDir(const char *);

OS2API uint32_t DosAllocMem(void **, uint32_t, uint32_t);
OS2API uint32_t DosFreeMem(void *);
OS2API uint32_t DosSetMem(void *, uint32_t, uint32_t);
OS2API uint32_t DosQueryMem(void *, uint32_t *, uint32_t *);
OS2API uint32_t DosAllocSharedMem(void **, const char *, uint32_t, uint32_t);
OS2API uint32_t DosGetNamedSharedMem(void **, const char *, uint32_t);
OS2API uint32_t DosGetSharedMem(void *, uint32_t);
OS2API uint32_t DosGiveSharedMem(void *, uint32_t, uint32_t);
OS2API uint32_t DosSubSetMem(void *, uint32_t, uint32_t);
OS2API uint32_t DosSubAllocMem(void *, void **, uint32_t);
OS2API uint32_t DosSubFreeMem(void *, void *, uint32_t);
OS2API uint32_t DosSubUnsetMem(void *);

OS2API uint32_t DosCreateMutexSem(const char *, uint32_t *, uint32_t, uint32_t);
OS2API uint32_t DosOpenMutexSem(const char *, uint32_t *);
OS2API uint32_t DosCloseMutexSem(uint32_t);
// The second argument is a timeout in milliseconds, and 0xFFFFFFFF waits without limit. Each
// successful request needs its own release by the same thread.
OS2API uint32_t DosRequestMutexSem(uint32_t, uint32_t);
OS2API uint32_t DosReleaseMutexSem(uint32_t);
OS2API uint32_t DosQueryMutexSem(uint32_t, uint32_t *, uint32_t *, uint32_t *);
OS2API uint32_t DosCreateEventSem(const char *, uint32_t *, uint32_t, uint32_t);
OS2API uint32_t DosOpenEventSem(const char *, uint32_t *);
OS2API uint32_t DosCloseEventSem(uint32_t);
OS2API uint32_t DosPostEventSem(uint32_t);
OS2API uint32_t DosResetEventSem(uint32_t, uint32_t *);
OS2API uint32_t DosWaitEventSem(uint32_t, uint32_t);
OS2API uint32_t DosQueryEventSem(uint32_t, uint32_t *);

OS2API uint32_t DosGetDateTime(void *);
OS2API uint32_t DosQuerySysInfo(uint32_t, uint32_t, void *, uint32_t);
OS2API uint32_t DosScanEnv(const char *, const char **);
OS2API uint32_t DosBeep(uint32_t, uint32_t);
OS2API uint32_t DosQueryCp(uint32_t, uint32_t *, uint32_t *);
OS2API uint32_t DosError(uint32_t);
OS2API uint32_t DosQueryAppType(const char *, uint32_t *);
OS2API uint32_t DosQueryDBCSEnv(uint32_t, const void *, char *);
OS2API uint32_t DosQueryCtryInfo(uint32_t, const void *, void *, uint32_t *);
OS2API uint32_t DosMapCase(uint32_t, const void *, char *);

// An extended key takes two calls: cursor up gives 0, then the queued scan code 0x48. End of input
// gives 0x1A.
OS2API uint32_t KvtReadKey();
// Counts from 1, unlike KvtSetCurPos and KvtGetCurPos: column 0 reads as 1 here.
OS2API uint32_t KvtWhereX();
OS2API uint32_t KvtWhereY();
// Row is checked before column; on 80x25, row 25 gives 358 and column 80 gives 359, with the
// cursor unmoved.
OS2API uint32_t KvtSetCurPos(uint32_t, uint32_t, uint32_t);
OS2API uint32_t KvtGetCurPos(uint16_t *, uint16_t *, uint32_t);
// The record's first 16-bit word must hold its size on entry; below 3 gives 438, and no more than
// 34 bytes are written.
OS2API uint32_t KvtGetMode(void *, uint32_t);
OS2API uint32_t KvtSetMode(const void *, uint32_t);
// The count is in bytes, two per cell, and comes back clipped at the screen's end: 400 asked from
// row 24 of 80x25 returns 160.
OS2API uint32_t KvtReadCellStr(char *, uint16_t *, uint32_t, uint32_t, uint32_t);
// Bottom and right are clamped to the screen, so 0xFFFF reaches the edge; zero lines changes
// nothing.
OS2API uint32_t KvtScrollUp(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, const uint8_t *, uint32_t);
// The count precedes the position, and cells run on into the next row: 10 from row 9, column 75
// put five on each row.
OS2API uint32_t KvtWrtNCell(const uint8_t *, uint32_t, uint32_t, uint32_t, uint32_t);

OS2API uint32_t WinInitialize(uint32_t);
OS2API uint32_t WinTerminate(uint32_t);
OS2API uint32_t WinCreateMsgQueue(uint32_t, int32_t);
OS2API uint32_t WinDestroyMsgQueue(uint32_t);
OS2API uint32_t WinQueueFromID(uint32_t, uint32_t, uint32_t);
OS2API uint32_t WinQueryAnchorBlock(uint32_t);
OS2API uint32_t WinQueryActiveWindow(uint32_t);
OS2API uint32_t WinPostMsg(uint32_t, uint32_t, uint32_t, uint32_t);
OS2API uint32_t WinMessageBox(uint32_t, uint32_t, const char *, const char *, uint32_t, uint32_t);
OS2API int32_t WinQuerySysValue(uint32_t, int32_t);
OS2API uint32_t WinAlarm(uint32_t, uint32_t);
OS2API uint32_t PrfOpenProfile(uint32_t, const char *);
OS2API uint32_t PrfCloseProfile(uint32_t);
OS2API uint32_t PrfQueryProfileString(uint32_t, const char *, const char *, const char *, char *, uint32_t);
OS2API int32_t PrfQueryProfileInt(uint32_t, const char *, const char *, int32_t);
OS2API uint32_t PrfQueryProfileSize(uint32_t, const char *, const char *, uint32_t *);
OS2API uint32_t PrfWriteProfileString(uint32_t, const char *, const char *, const char *);

OS2API uint32_t WinCreateObject(const char *, const char *, const char *, const char *, uint32_t);

// An address no program may use: every service must refuse it.
inline void *BadPointer() { return reinterpret_cast<void *>(16); }
// Typed form for parameters that don't accept void *. The address is not null, so it tests the
// address check rather than null handling.
template <class T> T *Bad() { return static_cast<T *>(BadPointer()); }
