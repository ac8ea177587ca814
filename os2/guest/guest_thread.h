// The host side of a guest thread: each OS/2 thread is a host thread with
// its own guest stack in the arena, a thread information block reached
// through FS, and the state exception dispatch needs.  The kernel's thread
// services (kernel/threads.h) create and end them.
#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstdint>

#include "guest/guest_call.h"
#include "guest/os2_types.h"
#include "guest/process_tables.h"

namespace os2 {

constexpr uint32_t kMaxNestedDispatch = 8;

struct GuestThread {
  uint32_t tid = 0;
  ThreadRecord *record = nullptr;
  ThreadInfoBlock *tib = nullptr;
  ThreadInfoBlock2 *tib2 = nullptr;
  uint16_t selector = 0;
  uint32_t stackRange = 0;   // arena range of the guest stack (0: the data object's stack)
  uint32_t tibRange = 0;
  // Where exceptions are dispatched when the guest stack has no room left
  // (a runaway recursion): [reserveBase, reserveTop), committed, with
  // inaccessible pages on both sides so that no stack runs into it.
  uint32_t reserveBase = 0, reserveTop = 0;
  uint32_t entry = 0, argument = 0, stackTop = 0;
  unsigned long hostThread = 0;  // pthread_t
  void *altStack = nullptr;
  sem_t startGate;           // posted when a thread created suspended may run
  sem_t suspendGate;         // posted by DosResumeThread of a suspended thread
  sem_t answer;              // the thread answers kill requests here
  std::atomic<int> answerCode{0};
  // Suspension requests are numbered; the thread answers the latest it has
  // seen (posting suspendAnswer), so an answer is never lost or mistaken
  // when a suspension follows a resumption at once.
  sem_t suspendAnswer;
  std::atomic<uint32_t> suspendRequests{0};
  std::atomic<uint32_t> suspendAnswered{0};
  std::atomic<bool> killRequested{false};
  std::atomic<bool> started{false};
  // Guest stack pointers of the exception dispatches running on this thread.
  uint32_t dispatchEsp[kMaxNestedDispatch] = {};
  uint32_t dispatchDepth = 0;
  ResumeRegisters resume{};
};

// The calling thread's record; nullptr on host threads.
GuestThread *CurrentThread();
// Makes `thread` the calling host thread's record (the thread services do,
// as a host thread starts to run guest code).
void SetCurrentThread(GuestThread *thread);
// True when DosKillThread is trying to end the calling thread while it runs
// a service: a service that waits long should return ERROR_INTERRUPT, so
// that the retried kill finds the thread back in its own code.
bool CurrentThreadKillPending();
// True when a guest stack address lies in the thread's overflow reserve.
inline bool InStackReserve(const GuestThread *t, uint32_t address) {
  return address >= t->reserveBase && address < t->reserveTop;
}
// True when an address belongs to guest code or data (the arena).
inline bool IsGuestAddress(uint32_t address) { return address >= 0x10000 && address < 0x20000000; }

}  // namespace os2
