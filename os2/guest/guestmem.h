// Safe access to memory named by guest pointers.
//
// A service must never fault on a bad pointer handed in by a program: every
// load from and store to guest memory goes through these helpers, which let
// the kernel check the address (a fault becomes a false result instead of a
// signal in host code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os2::guest {

// Copies n bytes from guest address src; false when any byte is unreadable.
bool Read(void *dst, const void *src, size_t n);
// Copies n bytes to guest address dst; false when any byte is not writable.
bool Write(void *dst, const void *src, size_t n);

template <class T> bool Load(const void *p, T &out) { return Read(&out, p, sizeof(T)); }
template <class T> bool Store(void *p, const T &v) { return Write(p, &v, sizeof(T)); }

enum class StrResult { Ok, Fault, TooLong };
// Reads a zero-terminated guest string of at most max characters.
StrResult ReadString(const char *p, size_t max, std::string &out);
// Reads the name of a named system object ("\SEM32\...", "\SHAREMEM\..."):
// at most 255 characters, '/' taken as '\', upper-cased, and at least one
// character after `prefix`.  Returns an OS/2 error code (0 = NO_ERROR).
uint32_t ReadObjectName(const char *p, const char *prefix, std::string &name);

// True when the whole range is readable (resp. writable without changing it).
bool CanRead(const void *p, size_t n);
// True when the whole range can be read (and written, with write) by a
// service that then reaches it directly: decided by the page states
// SetPageCheck gave (the arena's), without a system call, once guest
// pointers are confined to the arena; by probing through the kernel
// otherwise (the unit tests' host memory).
bool Accessible(const void *p, size_t n, bool write);
// The page states Accessible asks (os2run gives the arena's PagesAccessible).
void SetPageCheck(bool (*accessible)(uint32_t address, uint32_t size, uint32_t protection));
// True when [p, p + n) lies inside the guest's address range; for buffers
// that services hand to host calls themselves.
bool InGuestRange(const void *p, size_t n);

// Confines guest pointers to [base, limit): os2run sets the OS/2 arena, so
// a pointer into os2run's own memory (its code, heap or stacks) is refused
// like an unmapped one.  Until then every address counts.
void SetGuestRange(uintptr_t base, uintptr_t limit);

// Forces the fallback probe that does without process_vm_readv (tests only).
void UsePipeProbeForTests(bool on);

}  // namespace os2::guest
