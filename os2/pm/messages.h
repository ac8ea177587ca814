// Sending and posting: the message layer every part of the window system
// uses.  Send runs a window's procedure on the window's thread (another
// thread's window: that thread runs it while the sender waits and handles
// what is sent to it meanwhile); Post appends to the window's queue.
#pragma once

#include <cstdint>

#include "pm/pm_state.h"

namespace os2::pm {

// The window's procedure answers the message; 0 for a window that is gone
// or a thread that ended meanwhile.  Takes the lock itself and releases it
// for the call, so callers may hold it.
uint32_t Send(uint32_t hwnd, uint32_t msg, uint32_t mp1 = 0, uint32_t mp2 = 0);
// Appends the message to the queue of the window's thread (hwnd 0: the
// caller's queue); false for a bad window or a thread without a queue.
bool Post(uint32_t hwnd, uint32_t msg, uint32_t mp1 = 0, uint32_t mp2 = 0);
bool PostToQueue(Queue *q, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2);
// Calls a procedure for a window directly, as the window's own procedure
// would call its old one (no trace, no thread switch).
uint32_t CallProc(uint32_t proc, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2);

// Wakes the threads waiting in their queues (something arrived or the
// virtual clock moved); the lock is held.
void WakeQueue(Queue *q);
void WakeAll();

// The message loop's retrieval: what WinGetMsg and WinPeekMsg do.  `wait`
// blocks until a message comes; false from a peek that found none.
bool Retrieve(Queue *q, QMSG *out, uint32_t hwndFilter, uint32_t first, uint32_t last, bool remove, bool wait);

// Runs the messages other threads sent to the caller's queue; true when
// it ran any.  The lock is held.
bool RunSentMessages(Queue *q);

// True when the queue has a message that its current wait would take.
bool QueueHasWork(Queue *q);

// Ends a thread's use of the window system (its queue is gone): waiting
// senders get 0, its windows are dropped without messages.
void DropThreadQueue(uint32_t tid);

}  // namespace os2::pm
