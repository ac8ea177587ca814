// The calling host thread's guest thread record.
#include "guest/guest_thread.h"

namespace os2 {
namespace {

thread_local GuestThread *t_self = nullptr;

}  // namespace

GuestThread *CurrentThread() { return t_self; }
void SetCurrentThread(GuestThread *thread) { t_self = thread; }
bool CurrentThreadKillPending() { return t_self && t_self->killRequested; }

}  // namespace os2
