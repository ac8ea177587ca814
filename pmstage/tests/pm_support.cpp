// What the window system's tests need from the rest of os2run: thread
// ids (host threads numbered from 1).
#include <atomic>

#include "process.h"

namespace os2 {

uint32_t CurrentThreadId() {
  static std::atomic<uint32_t> next{1};
  thread_local uint32_t id = next++;
  return id;
}

}  // namespace os2
