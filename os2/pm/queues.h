// Anchor blocks and message queues of the window manager's threads, which
// the other PMWIN files ask about.
#pragma once

#include <cstdint>

namespace os2::pm {

// True when the thread has a message queue (WinCreateMsgQueue).
bool ThreadHasQueue(uint32_t tid);

}  // namespace os2::pm
