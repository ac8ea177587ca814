// The virtual clock, timers and the idle engine.
//
// Time is virtual: it starts at 0 and moves only when every thread with a
// message queue waits for messages and none of them has one to take (the
// program is idle).  Then the input harness takes its next step: it feeds
// the next input of its script, or moves the clock to the next timer or
// to the end of a scripted wait.  So timers and input arrive at the same
// virtual times on every run, however fast the machine is.
#pragma once

#include <cstdint>

#include "pm/pm_types.h"

namespace os2::pm {

uint32_t Now();
// Moves the clock forward (never back); wakes the queues.
void AdvanceClockTo(uint32_t t);

// A due WM_TIMER of the thread's timers (window timers within `filter`).
bool TakeTimer(uint32_t tid, uint32_t filter, QMSG *out, bool remove);
// The earliest time a timer is due; false when there are no timers.
// `userOnly` passes over the system's own timers (cursor, scroll, flash).
bool NextTimerDue(uint32_t *due, bool userOnly = false);
void DropTimersOfThread(uint32_t tid);
void DropTimersOfWindow(uint32_t hwnd);
// Starts (or restarts) a timer; its id (a new one for hwnd 0).
uint32_t StartTimer(uint32_t tid, uint32_t hwnd, uint32_t id, uint32_t interval);
bool StopTimer(uint32_t hwnd, uint32_t id);

// Called with the lock held by a thread about to wait: when the program is
// idle, takes the harness's next step and returns true (the caller looks
// at its queue again instead of waiting).
bool RunIdleStep();
// How long a thread that waits for messages sleeps before it looks again
// (-1: until woken): briefly while threads without a queue may still be
// running, or while the live display may bring input.
int IdleWaitMs();
// How os2run tells whether the program's other threads are all blocked
// (host side); without a probe they count as blocked.
void SetOtherThreadsProbe(bool (*allBlocked)());

}  // namespace os2::pm
