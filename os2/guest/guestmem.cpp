/*
 * Copies bytes between host buffers and guest addresses by having the kernel do the access, so a
 * bad address yields a false result. Read and Write first hold the guest pointer against the
 * shared range gBase to gLimit, then hand over to Transfer, which uses process_vm_readv/writev and
 * changes to a per-thread pipe once those calls are refused. The string, name and probing helpers
 * are built on Read and Write. Accessible can skip the kernel: once SetGuestRange has confined
 * pointers to the arena and SetPageCheck has given a callback, that callback decides.
 */
#include "guest/guestmem.h"

#include "guest/arena.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstring>

#include "guest/api.h"

namespace os2::guest {
namespace {

pid_t SelfPid() {
  static const pid_t pid = getpid();
  return pid;
}

// Where process_vm_readv/writev are refused (a seccomp filter), bytes go
// through a pipe of the calling thread instead: write() and read() on a
// pipe fail with EFAULT for a bad user address just the same.
struct ProbePipe {
  int fd[2] = {-1, -1};
  ProbePipe() {
    // O_NONBLOCK matters to the drain loop in TransferByPipe, which ends when read fails on an
    // empty pipe; a blocking pipe would hang there.
    if (pipe2(fd, O_CLOEXEC | O_NONBLOCK) != 0) fd[0] = fd[1] = -1;
  }
  ~ProbePipe() {
    if (fd[0] >= 0) close(fd[0]), close(fd[1]);
  }
};

// The write half touches the source and the read half the destination, so a bad guest address is
// met by one of them in either direction. Each chunk is read back before the next is written, so
// the pipe starts every round empty.
bool TransferByPipe(void *local, const void *remote, size_t n, bool toGuest) {
  thread_local ProbePipe p;
  if (p.fd[0] < 0) return false;
  constexpr size_t kChunk = 4096;  // always fits the pipe
  for (size_t done = 0; done < n;) {
    size_t k = n - done < kChunk ? n - done : kChunk;
    const char *from = toGuest ? static_cast<const char *>(local) + done : static_cast<const char *>(remote) + done;
    char *to = toGuest ? static_cast<char *>(const_cast<void *>(remote)) + done : static_cast<char *>(local) + done;
    if (write(p.fd[1], from, k) != static_cast<ssize_t>(k)) return false;
    ssize_t got = read(p.fd[0], to, k);
    if (got != static_cast<ssize_t>(k)) {
      // Bytes left in the pipe would come out at the start of this thread's next transfer.
      char drain[kChunk];
      while (read(p.fd[0], drain, sizeof drain) > 0) {
      }
      return false;
    }
    done += k;
  }
  return true;
}

std::atomic<bool> gUsePipe{false};

// process_vm_readv/writev on our own process fail with EFAULT instead of
// raising SIGSEGV, which is exactly the probe the services need.
bool Transfer(void *local, const void *remote, size_t n, bool toGuest) {
  if (gUsePipe.load(std::memory_order_relaxed)) return TransferByPipe(local, remote, n, toGuest);
  while (n > 0) {
    struct iovec l{local, n};
    struct iovec r{const_cast<void *>(remote), n};
    ssize_t done = toGuest ? process_vm_writev(SelfPid(), &l, 1, &r, 1, 0)
                           : process_vm_readv(SelfPid(), &l, 1, &r, 1, 0);
    // These errors mean the call itself is refused, not that the address is bad. The pointers and
    // n have already moved past what was copied, so the pipe takes on just the rest.
    if (done < 0 && (errno == ENOSYS || errno == EPERM)) {
      gUsePipe = true;
      return TransferByPipe(local, remote, n, toGuest);
    }
    // Zero counts as failure too, as the loop would otherwise never advance. Earlier rounds may
    // already have copied some bytes when this returns false.
    if (done <= 0) return false;
    n -= static_cast<size_t>(done);
    local = static_cast<char *>(local) + done;
    remote = static_cast<const char *>(remote) + done;
  }
  return true;
}

std::atomic<uintptr_t> gBase{0x1000}, gLimit{UINTPTR_MAX};

std::atomic<bool (*)(uint32_t, uint32_t, uint32_t)> gPageCheck{nullptr};

// False with the initial limits, since the page check can speak only for arena addresses.
bool ConfinedToArena() {
  return gBase.load(std::memory_order_relaxed) >= kArenaBase && gLimit.load(std::memory_order_relaxed) <= kArenaLimit;
}

// The middle test rejects a range that wraps: with 32-bit addresses, 0xFFFFFFF0 plus 0x20 gives
// 0x10, which would pass the limit test.
bool PlausibleRange(const void *p, size_t n) {
  auto a = reinterpret_cast<uintptr_t>(p);
  return a >= gBase.load(std::memory_order_relaxed) && a + n >= a &&
         a + n <= gLimit.load(std::memory_order_relaxed);
}

}  // namespace

void SetGuestRange(uintptr_t base, uintptr_t limit) {
  // The first page stays refused whatever base is given, so null pointers fail without a system
  // call.
  gBase = base < 0x1000 ? 0x1000 : base;
  gLimit = limit;
}

// Unlike Read and Write, a length of zero still has its address checked.
bool InGuestRange(const void *p, size_t n) { return PlausibleRange(p, n); }

void UsePipeProbeForTests(bool on) { gUsePipe = on; }

bool Read(void *dst, const void *src, size_t n) {
  // An empty copy succeeds whatever the pointer is, even null.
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

void SetPageCheck(bool (*accessible)(uint32_t, uint32_t, uint32_t)) { gPageCheck = accessible; }

bool Accessible(const void *p, size_t n, bool write) {
  if (n == 0) return true;
  if (!PlausibleRange(p, n)) return false;
  auto check = gPageCheck.load();
  if (check && ConfinedToArena())
    return check(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)), static_cast<uint32_t>(n),
                 write ? kProtRead | kProtWrite : kProtRead);
  if (!write) return CanRead(p, n);
  auto a = static_cast<char *>(const_cast<void *>(p));
  // Each byte is read and the same value stored back, so the probe needs both kinds of access.
  for (size_t i = 0; i < n; ++i) {
    char c;
    if (!Read(&c, a + i, 1) || !Write(a + i, &c, 1)) return false;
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
    // At an address ending in 0xFF0 this gives 16 bytes, and the next round starts on the new
    // page.
    size_t k = 4096 - (a & 4095);
    if (k > sizeof chunk) k = sizeof chunk;
    if (!Read(chunk, p, k)) return StrResult::Fault;
    const void *nul = memchr(chunk, 0, k);
    size_t len = nul ? static_cast<const char *>(nul) - chunk : k;
    // max does not count the terminator: a string of exactly max characters is accepted. After
    // Fault or TooLong, out may hold the chunks read before.
    if (out.size() + len > max) return StrResult::TooLong;
    out.append(chunk, len);
    if (nul) return StrResult::Ok;
    p += k;
  }
}

uint32_t ReadObjectName(const char *p, const char *prefix, std::string &name) {
  switch (ReadString(p, 255, name)) {
    case StrResult::Fault: return ERROR_INVALID_ADDRESS;
    case StrResult::TooLong: return ERROR_FILENAME_EXCED_RANGE;
    case StrResult::Ok: break;
  }
  for (char &c : name) {
    if (c == '/') c = '\\';
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  }
  size_t n = std::strlen(prefix);
  // The prefix is compared after folding, so callers must pass it in upper case with backslashes:
  // "/sem32/abc" becomes "\SEM32\ABC" and matches "\SEM32\", while the bare prefix is refused.
  if (name.size() <= n || name.compare(0, n, prefix) != 0) return ERROR_INVALID_NAME;
  return NO_ERROR;
}

}  // namespace os2::guest
