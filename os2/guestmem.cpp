#include "guestmem.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

namespace os2::guest {
namespace {

pid_t SelfPid() {
  static const pid_t pid = getpid();
  return pid;
}

// process_vm_readv/writev on our own process fail with EFAULT instead of
// raising SIGSEGV, which is exactly the probe the services need.
bool Transfer(void *local, const void *remote, size_t n, bool toGuest) {
  while (n > 0) {
    struct iovec l{local, n};
    struct iovec r{const_cast<void *>(remote), n};
    ssize_t done = toGuest ? process_vm_writev(SelfPid(), &l, 1, &r, 1, 0)
                           : process_vm_readv(SelfPid(), &l, 1, &r, 1, 0);
    if (done <= 0) return false;
    n -= static_cast<size_t>(done);
    local = static_cast<char *>(local) + done;
    remote = static_cast<const char *>(remote) + done;
  }
  return true;
}

bool PlausibleRange(const void *p, size_t n) {
  auto a = reinterpret_cast<uintptr_t>(p);
  return a >= 0x1000 && a + n >= a;
}

}  // namespace

bool Read(void *dst, const void *src, size_t n) {
  if (n == 0) return true;
  if (!PlausibleRange(src, n)) return false;
  return Transfer(dst, src, n, false);
}

bool Write(void *dst, const void *src, size_t n) {
  if (n == 0) return true;
  if (!PlausibleRange(dst, n)) return false;
  return Transfer(const_cast<void *>(src), dst, n, true);
}

bool CanRead(const void *p, size_t n) {
  char buf[256];
  auto a = static_cast<const char *>(p);
  while (n > 0) {
    size_t k = n < sizeof buf ? n : sizeof buf;
    if (!Read(buf, a, k)) return false;
    a += k;
    n -= k;
  }
  return true;
}

StrResult ReadString(const char *p, size_t max, std::string &out) {
  out.clear();
  if (!PlausibleRange(p, 1)) return StrResult::Fault;
  char chunk[256];
  for (;;) {
    // Never read across a page boundary in one step: the next page may be
    // unmapped although the string ends before it.
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    size_t k = 4096 - (a & 4095);
    if (k > sizeof chunk) k = sizeof chunk;
    if (!Read(chunk, p, k)) return StrResult::Fault;
    const void *nul = memchr(chunk, 0, k);
    size_t len = nul ? static_cast<const char *>(nul) - chunk : k;
    if (out.size() + len > max) return StrResult::TooLong;
    out.append(chunk, len);
    if (nul) return StrResult::Ok;
    p += k;
  }
}

}  // namespace os2::guest
