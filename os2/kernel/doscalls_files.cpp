// DOSCALLS file services: handles, open/read/write/seek, names, file and
// path information, directory searches, current disk and directory.
//
// OS/2 handles are indexes into one process-wide table; 0, 1 and 2 start as
// the host's standard input, output and error.  Sharing modes are enforced
// among the opens of this process.
#include <dirent.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "kernel/extattr.h"
#include "kernel/os2path.h"
#include "support/dos_time.h"
#include "vio/console.h"

namespace os2 {
namespace {

// --- Open flags, open modes and attributes --------------------------------

constexpr uint32_t kActionFailIfExists = 0x00, kActionOpenIfExists = 0x01, kActionReplaceIfExists = 0x02;
// The low four bits choose what happens to an existing file, the next four what happens to a
// missing one: 0x12 replaces or creates, 0x01 only opens.
constexpr uint32_t kActionCreateIfNew = 0x10;
constexpr uint32_t kAccessMask = 0x0007, kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2;
// These are numbers in a three-bit field, not separate flags: 0x30 denies reading alone although
// it contains the bits of 0x10 and 0x20. Compare only after masking with kShareMask.
constexpr uint32_t kShareMask = 0x0070, kDenyReadWrite = 0x10, kDenyWrite = 0x20, kDenyRead = 0x30,
                   kDenyNone = 0x40;
constexpr uint32_t kNoInherit = 0x0080, kLocalityMask = 0x0700, kWriteThrough = 0x4000, kDasd = 0x8000;
// ValidateOpen refuses an open with bits outside this mask, so a mode bit has to be listed here
// before it can reach a handle.
constexpr uint32_t kKnownModeBits = kAccessMask | kShareMask | kNoInherit | kLocalityMask | 0x1000 | 0x2000 |
                                    kWriteThrough | kDasd | 0x00040000 | 0x10000000 | 0x40000000;
// The bits DosSetFHState may change.
constexpr uint32_t kStateBits = kNoInherit | 0x1000 | 0x2000 | kWriteThrough | 0x40000000;

// AttributesOf reports only directory and read-only. The other three are accepted from callers,
// but the host's mode bits have no place for them.
constexpr uint32_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04, kAttrDirectory = 0x10,
                   kAttrArchive = 0x20;
// A search attribute word holds two masks: bits 0 to 7 are attributes an entry may have, bits 8 to
// 15 those it must have.
constexpr uint32_t kMustHaveShift = 8;

// Doubles as the "table full" answer of FreeSlot, so usable handle numbers run from 0 to 8191.
constexpr uint32_t kMaxHandles = 8192;
constexpr uint32_t kMaxSearches = 1024;
// Handle 1 can be used without being created first; numbers given out for kHdirCreate therefore
// start at 2.
constexpr uint32_t kHdirCreate = 0xFFFFFFFF, kHdirSystem = 1;

// --- Packed structures of the file information levels ---------------------

#pragma pack(push, 1)
struct FileStatus3 {
  uint16_t dateCreation, timeCreation;
  uint16_t dateLastAccess, timeLastAccess;
  uint16_t dateLastWrite, timeLastWrite;
  uint32_t cbFile;
  // StatusOf derives this from the size in 4096-byte steps, not from the blocks the host really
  // uses.
  uint32_t cbFileAlloc;
  uint32_t attrFile;
};
struct FileStatus4 {
  FileStatus3 s;
  uint32_t cbList;  // size of the file's extended attribute list
};
struct FindBuf3Head {
  uint32_t oNextEntryOffset;
  FileStatus3 s;
  uint8_t cchName;  // followed by the name and a zero byte
};
struct FindBuf4Head {
  uint32_t oNextEntryOffset;
  FileStatus3 s;
  uint32_t cbList;
  uint8_t cchName;
};
#pragma pack(pop)
static_assert(sizeof(FileStatus3) == 24);
static_assert(sizeof(FileStatus4) == 28);
// 4 + 24 + 1. With default alignment the size would be 32, and the name, placed right behind the
// head, would start three bytes late.
static_assert(sizeof(FindBuf3Head) == 29);
static_assert(sizeof(FindBuf4Head) == 33);

// --- The handle table -------------------------------------------------------

struct OpenFile {  // one open (shared by duplicated handles)
  // Device and inode identify a file whatever name opened it. They count in the sharing checks
  // only while onDisk is true.
  dev_t dev = 0;
  ino_t ino = 0;
  bool onDisk = false;
  uint32_t access = 0;
  uint32_t share = kDenyNone;
};

// Lookup hands out shared pointers, so closing a handle during another thread's call only empties
// the slot. The descriptor closes when the last user lets go, and its number cannot be reused
// under a running host call.
struct Handle {
  int fd = -1;
  bool borrowed = false;  // a host standard descriptor: never closed
  // Access, sharing and state bits as the guest passed them. Each duplicate has its own copy,
  // while file stays common to all duplicates.
  uint32_t mode = 0;
  std::shared_ptr<OpenFile> file;
  bool pendingLf = false;  // a terminal line end of which only CR was delivered
  ~Handle() {
    if (!borrowed && fd >= 0) close(fd);
  }
};

// A null slot is a free handle number. The lock covers the slots themselves; calls that work on a
// Handle after Lookup run without it.
struct HandleTable {
  std::mutex lock;
  std::vector<std::shared_ptr<Handle>> slots;
};

// Wraps a descriptor that the process does not own. onDisk stays false, so the sharing checks pass
// over these handles and ReadFile returns after one successful read.
std::shared_ptr<Handle> StandardHandle(int fd, uint32_t access) {
  auto h = std::make_shared<Handle>();
  h->fd = fd;
  h->borrowed = true;
  h->mode = access | kDenyNone;
  h->file = std::make_shared<OpenFile>();
  h->file->access = access;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) h->file->dev = st.st_dev, h->file->ino = st.st_ino;
  return h;
}

// The initializer runs once, on first use, and its push order makes handles 0, 1 and 2 match the
// descriptors of the same number.
HandleTable &Handles() {
  static HandleTable *t = [] {
    auto *t = new HandleTable;
    t->slots.push_back(StandardHandle(0, kAccessRead));
    t->slots.push_back(StandardHandle(1, kAccessWrite));
    t->slots.push_back(StandardHandle(2, kAccessWrite));
    return t;
  }();
  return *t;
}

// The returned copy keeps the Handle alive after the lock is dropped. Null means a free or
// out-of-range number, which callers turn into ERROR_INVALID_HANDLE.
std::shared_ptr<Handle> Lookup(uint32_t hf) {
  HandleTable &t = Handles();
  std::lock_guard<std::mutex> g(t.lock);
  return hf < t.slots.size() ? t.slots[hf] : nullptr;
}

// Lowest free handle number; kMaxHandles when the table is full.  Caller holds the lock.
uint32_t FreeSlot(HandleTable &t) {
  // With 0, 1, 2 and 4 in use this gives 3; without a gap it gives the size, and PutSlot grows the
  // table by that one slot.
  for (uint32_t i = 0; i < t.slots.size(); ++i)
    if (!t.slots[i]) return i;
  return t.slots.size() < kMaxHandles ? static_cast<uint32_t>(t.slots.size()) : kMaxHandles;
}

// Slots skipped by the growth stay null and therefore free: putting handle 10 into a table of
// three leaves 3 to 9 available. The caller holds the lock.
void PutSlot(HandleTable &t, uint32_t i, std::shared_ptr<Handle> h) {
  if (i >= t.slots.size()) t.slots.resize(i + 1);
  t.slots[i] = std::move(h);
}

// Expects the access field alone. A whole mode such as 0x42 matches none of the values, so mask
// with kAccessMask first.
bool CanReadMode(uint32_t access) { return access == kAccessRead || access == kAccessReadWrite; }
bool CanWriteMode(uint32_t access) { return access == kAccessWrite || access == kAccessReadWrite; }
bool DeniesRead(uint32_t share) { return share == kDenyRead || share == kDenyReadWrite; }
bool DeniesWrite(uint32_t share) { return share == kDenyWrite || share == kDenyReadWrite; }

// True when an open with access/share may coexist with the opens of the file
// already in the table.  Caller holds the lock.
bool SharingAllows(HandleTable &t, dev_t dev, ino_t ino, uint32_t access, uint32_t share) {
  // The test goes both ways: the new access against what earlier opens deny, and their access
  // against what the new open denies. With a file open for reading and deny-write, a second reader
  // with deny-none passes, while a writer is refused by the second test.
  for (const auto &h : t.slots) {
    if (!h || !h->file->onDisk || h->file->dev != dev || h->file->ino != ino) continue;
    const OpenFile &o = *h->file;
    if (CanReadMode(access) && DeniesRead(o.share)) return false;
    if (CanWriteMode(access) && DeniesWrite(o.share)) return false;
    if (CanReadMode(o.access) && DeniesRead(share)) return false;
    if (CanWriteMode(o.access) && DeniesWrite(share)) return false;
  }
  return true;
}

// Takes the table lock itself, so it must not be called with that lock held: std::mutex is not
// recursive.
bool IsOpenInProcess(dev_t dev, ino_t ino) {
  HandleTable &t = Handles();
  std::lock_guard<std::mutex> g(t.lock);
  for (const auto &h : t.slots)
    if (h && h->file->onDisk && h->file->dev == dev && h->file->ino == ino) return true;
  return false;
}

// --- Helpers ----------------------------------------------------------------

uint32_t ErrnoToOs2(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    // EEXIST can come from the O_EXCL in OpenOnHost when a file appears after its name was
    // resolved.
    case EACCES: case EPERM: case EROFS: case EISDIR: case EEXIST: case ENOTEMPTY: case EBUSY:
      return ERROR_ACCESS_DENIED;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: case EFBIG: case EDQUOT: return ERROR_DISK_FULL;
    case EFAULT: return ERROR_INVALID_ADDRESS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ESPIPE: return ERROR_SEEK_ON_DEVICE;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
  }
}

// Reads a guest file name: ERROR_INVALID_ADDRESS for a bad pointer,
// ERROR_FILENAME_EXCED_RANGE for a name that does not fit CCHMAXPATH.
uint32_t GuestName(const char *p, std::string &out) {
  // The limit counts characters without the closing zero byte, hence the minus one.
  switch (guest::ReadString(p, path::kMaxPath - 1, out)) {
    case guest::StrResult::Fault: return ERROR_INVALID_ADDRESS;
    case guest::StrResult::TooLong: return ERROR_FILENAME_EXCED_RANGE;
    case guest::StrResult::Ok: break;
  }
  return out.empty() ? ERROR_INVALID_NAME : NO_ERROR;
}

// Resolves a name that must exist: missing files and missing directories
// give their distinct OS/2 codes.
uint32_t ResolveExisting(const char *p, path::Resolved &r) {
  std::string name;
  if (uint32_t rc = GuestName(p, name)) return rc;
  r = path::Resolve(name);
  // A bad path arrives as r.error, while a missing last component only leaves exists false; this
  // order keeps the two codes apart.
  if (r.error) return r.error;
  return r.exists ? NO_ERROR : ERROR_FILE_NOT_FOUND;
}

// DOS years count from 1980 and tm_year from 1900, hence the 80. Date 0x5821 gives year 44, month
// 1 and day 1, which is 1 January 2024; time 0x6C20 gives 13:33:00. Seconds are stored halved, so
// odd ones cannot be expressed.
time_t UnpackDateTime(uint16_t date, uint16_t time) {
  struct tm tm {};
  tm.tm_year = (date >> 9) + 80;
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = (time & 31) * 2;
  // Lets mktime decide whether daylight saving time applied at that local time.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

uint32_t AttributesOf(const struct stat &st) {
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  // The owner's write bit alone decides. ApplyStatus keeps to this: it clears all write bits to
  // set the attribute and gives back just the owner's to remove it.
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  return a;
}

FileStatus3 StatusOf(const struct stat &st) {
  FileStatus3 s{};
  tv::DosDateTime written = tv::PackDosDateTime(st.st_mtime), accessed = tv::PackDosDateTime(st.st_atime);
  // struct stat has no creation time, so the modification time stands in for it.
  s.dateCreation = written.date;
  s.timeCreation = written.time;
  s.dateLastAccess = accessed.date;
  s.timeLastAccess = accessed.time;
  s.dateLastWrite = written.date;
  s.timeLastWrite = written.time;
  bool dir = S_ISDIR(st.st_mode);
  uint64_t size = dir ? 0 : static_cast<uint64_t>(st.st_size);
  // Clamped, not cut off: a file of 5 GiB shows 0xFFFFFFFF instead of the 1 GiB its low 32 bits
  // would give.
  s.cbFile = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
  // Rounds up: 1 byte gives 4096, 4097 bytes give 8192, and an empty file or a directory gives 0.
  uint64_t alloc = (size + 4095) / 4096 * 4096;
  s.cbFileAlloc = alloc > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(alloc);
  s.attrFile = AttributesOf(st);
  return s;
}

// Level 1, 2 and 3 answers of DosQueryFileInfo and DosQueryPathInfo.
uint32_t FillInfo(const struct stat &st, const ea::Target &target, uint32_t level, void *buf, uint32_t cb) {
  if (level == 1) {
    FileStatus3 s = StatusOf(st);
    if (cb < sizeof s) return ERROR_BUFFER_OVERFLOW;
    return guest::Store(buf, s) ? NO_ERROR : ERROR_INVALID_ADDRESS;
  }
  if (level == 2) {
    FileStatus4 s{StatusOf(st), ea::ListSize(target)};
    if (cb < sizeof s) return ERROR_BUFFER_OVERFLOW;
    return guest::Store(buf, s) ? NO_ERROR : ERROR_INVALID_ADDRESS;
  }
  if (level == 3) return ea::Query(target, buf, cb);
  return ERROR_INVALID_LEVEL;
}

// Level 1 of DosSetFileInfo and DosSetPathInfo: dates and times (a zero
// date and time pair leaves that stamp alone) and the read-only attribute.
uint32_t ApplyStatus(int fd, const std::string &host, const void *buf, uint32_t cb) {
  FileStatus3 s;
  if (cb < sizeof s) return ERROR_BUFFER_OVERFLOW;
  if (!guest::Load(buf, s)) return ERROR_INVALID_ADDRESS;
  // The directory bit is tolerated, so a caller can pass back the attributes it got from a query;
  // it changes nothing.
  if (s.attrFile & ~(kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive | kAttrDirectory))
    return ERROR_INVALID_PARAMETER;
  struct timespec times[2];
  // UTIME_OMIT tells the host to leave a stamp alone and to ignore tv_sec, which stays unset
  // unless a date or time was given. The creation pair is not applied.
  times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
  if (s.dateLastAccess || s.timeLastAccess)
    times[0].tv_sec = UnpackDateTime(s.dateLastAccess, s.timeLastAccess), times[0].tv_nsec = 0;
  if (s.dateLastWrite || s.timeLastWrite)
    times[1].tv_sec = UnpackDateTime(s.dateLastWrite, s.timeLastWrite), times[1].tv_nsec = 0;
  // A descriptor of 0 or more selects the calls by descriptor; DosSetPathInfo passes -1 and host
  // names the file.
  int rc = fd >= 0 ? futimens(fd, times) : utimensat(AT_FDCWD, host.c_str(), times, 0);
  if (rc != 0) return ErrnoToOs2(errno);
  struct stat st;
  if ((fd >= 0 ? fstat(fd, &st) : stat(host.c_str(), &st)) != 0) return ErrnoToOs2(errno);
  mode_t mode = st.st_mode & 07777;
  // Setting read-only turns 0644 into 0444; clearing it turns 0444 into 0644. The other permission
  // bits come from the fresh stat and are kept.
  mode = (s.attrFile & kAttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
  rc = fd >= 0 ? fchmod(fd, mode) : chmod(host.c_str(), mode);
  return rc == 0 ? NO_ERROR : ErrnoToOs2(errno);
}

// Judges the numbers alone, before DosOpen touches guest memory or the host. Fields are compared
// as values, so access 3 and share 0x50 fail although their single bits are known ones.
uint32_t ValidateOpen(uint32_t flags, uint32_t mode, uint32_t attr) {
  if (flags & ~0xFFu) return ERROR_INVALID_PARAMETER;
  if ((flags & 0x0F) > kActionReplaceIfExists || (flags & 0xF0) > kActionCreateIfNew) return ERROR_INVALID_PARAMETER;
  // Zero would fail on an existing file and also on a missing one, so no open could succeed with
  // it.
  if (flags == 0) return ERROR_INVALID_PARAMETER;
  if (mode & ~kKnownModeBits) return ERROR_INVALID_PARAMETER;
  if ((mode & kAccessMask) > kAccessReadWrite) return ERROR_INVALID_ACCESS;
  if ((mode & kShareMask) > kDenyNone) return ERROR_INVALID_PARAMETER;
  if ((mode & kLocalityMask) > 0x0300) return ERROR_INVALID_PARAMETER;
  if (attr & ~(kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive)) return ERROR_INVALID_PARAMETER;
  return NO_ERROR;
}

// A sharing mode of 0 (the old compatibility mode) is taken as deny-none.
uint32_t ShareOf(uint32_t mode) { return (mode & kShareMask) ? (mode & kShareMask) : kDenyNone; }

int HostOpenFlags(uint32_t mode) {
  // O_CLOEXEC keeps guest files out of programs this process executes; O_NOCTTY keeps an opened
  // terminal from becoming the controlling one.
  int f = O_CLOEXEC | O_NOCTTY;
  switch (mode & kAccessMask) {
    case kAccessRead: f |= O_RDONLY; break;
    case kAccessWrite: f |= O_WRONLY; break;
    default: f |= O_RDWR;
  }
  if (mode & kWriteThrough) f |= O_DSYNC;
  return f;
}

// Opens the devices NUL and CON.
int OpenDevice(const std::string &dev, uint32_t mode) {
  if (dev == "NUL") return open("/dev/null", HostOpenFlags(mode));
  // CON gets a duplicate numbered 3 or higher, so closing the guest's handle leaves the host's
  // standard descriptors open. Read-only opens go to standard input, the other modes to standard
  // output.
  if ((mode & kAccessMask) == kAccessRead) return fcntl(0, F_DUPFD_CLOEXEC, 3);
  return fcntl(1, F_DUPFD_CLOEXEC, 3);
}

// Opens or creates the file: returns the descriptor and the action taken.
uint32_t OpenOnHost(const path::Resolved &r, uint32_t flags, uint32_t mode, uint32_t cbFile, uint32_t attr,
                    int &fd, uint32_t &action) {
  int hostFlags = HostOpenFlags(mode);
  if (r.exists) {
    struct stat st;
    if (stat(r.host.c_str(), &st) != 0) return ErrnoToOs2(errno);
    if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    // The read-only attribute holds for every user, the host's root too.
    if (CanWriteMode(mode & kAccessMask) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
      return ERROR_ACCESS_DENIED;
    uint32_t ifExists = flags & 0x0F;
    // Also reached with flags 0x10: create-if-new leaves the low four bits 0, so an existing file
    // is refused.
    if (ifExists == kActionFailIfExists) return ERROR_OPEN_FAILED;
    if (ifExists == kActionReplaceIfExists) {
      if (!(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
      hostFlags |= O_TRUNC;
      // The action is 1 for opened, 2 for created and 3 for replaced. DosOpen relies on 2 to know
      // that the file is its own to remove when a later step fails.
      action = 3;
    } else {
      action = 1;
    }
  } else {
    if (!(flags & kActionCreateIfNew)) return ERROR_OPEN_FAILED;
    // O_EXCL makes the open fail if the name has appeared since it was resolved, so action 2
    // proves that this call made the file.
    hostFlags |= O_CREAT | O_EXCL;
    action = 2;
  }
  fd = open(r.host.c_str(), hostFlags, 0666);
  if (fd < 0) return ErrnoToOs2(errno);
  if (action != 1) {
    uint32_t rc = NO_ERROR;
    // The starting size applies only to created or replaced files; the host fills the extension
    // with zeros.
    if (cbFile && ftruncate(fd, cbFile) != 0) rc = ErrnoToOs2(errno);
    // Set on the open descriptor, after access was granted: this handle can still write, while
    // later opens for writing meet the read-only test.
    if (!rc && (attr & kAttrReadOnly)) fchmod(fd, 0444);
    if (rc) {
      close(fd);
      // Only a file this call created is removed again.
      if (action == 2) unlink(r.host.c_str());
      return rc;
    }
  }
  return NO_ERROR;
}

// Enters a freshly opened descriptor into the table, checking the sharing
// modes of the other opens of the same file.
uint32_t AddHandle(int fd, uint32_t mode, bool onDisk, uint32_t &hf) {
  auto h = std::make_shared<Handle>();
  // From here the Handle owns fd. Its destructor closes it on each failing return, so a caller
  // must not close fd after AddHandle fails.
  h->fd = fd;
  h->mode = mode;
  h->file = std::make_shared<OpenFile>();
  h->file->access = mode & kAccessMask;
  h->file->share = ShareOf(mode);
  struct stat st;
  if (onDisk && fstat(fd, &st) == 0) {
    h->file->onDisk = true;
    h->file->dev = st.st_dev;
    h->file->ino = st.st_ino;
  }
  HandleTable &t = Handles();
  std::lock_guard<std::mutex> g(t.lock);
  // Test and insertion happen under one hold of the lock; otherwise two threads could both pass
  // the test and then both enter conflicting opens.
  if (h->file->onDisk && !SharingAllows(t, h->file->dev, h->file->ino, h->file->access, h->file->share))
    return ERROR_SHARING_VIOLATION;  // h closes fd
  hf = FreeSlot(t);
  if (hf >= kMaxHandles) return ERROR_TOO_MANY_OPEN_FILES;
  PutSlot(t, hf, std::move(h));
  return NO_ERROR;
}

// Checks sharing before a file that exists is opened (so that a refused
// open never truncates it).
uint32_t PrecheckSharing(const path::Resolved &r, uint32_t mode) {
  struct stat st;
  // A missing file has no opens to conflict with, and a failing stat is left for OpenOnHost to
  // report. AddHandle repeats the sharing test, since the table may change in between.
  if (!r.exists || stat(r.host.c_str(), &st) != 0) return NO_ERROR;
  HandleTable &t = Handles();
  std::lock_guard<std::mutex> g(t.lock);
  return SharingAllows(t, st.st_dev, st.st_ino, mode & kAccessMask, ShareOf(mode)) ? NO_ERROR
                                                                                   : ERROR_SHARING_VIOLATION;
}

// A terminal that echoes what is typed moves its cursor on the screen the
// program writes to: the virtual screen follows.
void EchoToScreen(int fd, const char *buf, uint32_t n) {
  struct termios t;
  // Nothing is noted unless output is a terminal and the input terminal has echo switched on.
  if (n == 0 || !isatty(1) || tcgetattr(fd, &t) != 0 || !(t.c_lflag & ECHO)) return;
  std::vector<char> copy(n);
  if (!guest::Read(copy.data(), buf, n)) return;
  for (char c : copy) {
    if (c == '\n') kvt::NoteOutput("\r", 1);  // the echo of a line end returns the carriage
    kvt::NoteOutput(&c, 1);
  }
}

// Reads from a terminal: the line end LF is delivered as CR LF, as the OS/2
// keyboard does; when only one byte of room is left the LF waits.
uint32_t ReadTerminal(Handle &h, char *buf, uint32_t cb, uint32_t &got) {
  got = 0;
  // Delivers the second half of a line end that the previous call had to split, without reading
  // from the host. DosRead has already returned for a count of 0, so there is room for this byte.
  if (h.pendingLf) {
    h.pendingLf = false;
    char lf = '\n';
    if (!guest::Write(buf, &lf, 1)) return ERROR_INVALID_ADDRESS;
    got = 1;
    return NO_ERROR;
  }
  ssize_t n;
  do n = read(h.fd, buf, cb);
  while (n < 0 && errno == EINTR);
  if (n < 0) return ErrnoToOs2(errno);
  got = static_cast<uint32_t>(n);
  // Runs while the buffer still holds the bare LF, because EchoToScreen supplies the carriage
  // return itself.
  EchoToScreen(h.fd, buf, got);
  char last;
  // Typing "ab" and Enter reads 3 bytes. With room for 10 the buffer becomes "ab", CR, LF and got
  // is 4; with room for exactly 3 it becomes "ab", CR, and the LF is left for the next call.
  if (n > 0 && guest::Read(&last, buf + n - 1, 1) && last == '\n') {
    char crlf[2] = {'\r', '\n'};
    if (got < cb) {
      if (!guest::Write(buf + n - 1, crlf, 2)) return ERROR_INVALID_ADDRESS;
      ++got;
    } else {
      guest::Write(buf + n - 1, crlf, 1);
      h.pendingLf = true;
    }
  }
  return NO_ERROR;
}

uint32_t ReadFile(Handle &h, char *buf, uint32_t cb, uint32_t &got) {
  got = 0;
  // A host read may return less than asked, so a disk file is read on until the buffer is full or
  // the file ends.
  while (got < cb) {
    ssize_t n = read(h.fd, buf + got, cb - got);
    if (n < 0 && errno == EINTR) continue;
    // An error after some bytes is not reported; the caller gets the short count with NO_ERROR.
    if (n < 0) return got ? NO_ERROR : ErrnoToOs2(errno);
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
    // Asking again could block until more data arrives, although the caller already has something
    // to work on.
    if (!h.file->onDisk) break;  // pipes and devices deliver what they have
  }
  return NO_ERROR;
}

// Writes a buffer the caller has checked (guest::Accessible) straight to
// the host file; the virtual screen follows what reached standard output.
uint32_t WriteAll(Handle &h, const char *buf, uint32_t cb, uint32_t &done, bool standardOutput) {
  done = 0;
  while (done < cb) {
    ssize_t n = write(h.fd, buf + done, cb - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<uint32_t>(n);
  }
  // Only the bytes the host accepted are passed on, so a short write does not move the virtual
  // screen too far.
  if (standardOutput) kvt::NoteOutput(buf, done);
  // A partial write counts as success: 4 of 10 bytes give NO_ERROR with done at 4, and the caller
  // has to compare the counts. Writing 0 bytes also succeeds.
  return done == cb || done ? NO_ERROR : ErrnoToOs2(errno);
}

// --- Directory searches -----------------------------------------------------

struct FoundEntry {
  std::string name;
  FileStatus3 status;
  uint32_t eaSize;  // cbList of level 2
};

// A snapshot: DosFindFirst collects and sorts the matches once, and next is the index of the first
// entry not yet delivered. Files created later do not show up in a running search.
struct Search {
  uint32_t level = 1;
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

struct SearchTable {
  std::mutex lock;
  // The ascending key order is needed by the scan for a free number in ChooseSearchHandle.
  std::map<uint32_t, std::shared_ptr<Search>> open;
};

SearchTable &Searches() {
  static SearchTable *t = new SearchTable;
  return *t;
}

// Included when the entry has no attribute outside "may have" among hidden,
// system and directory, and every "must have" attribute.
bool AttributesMatch(uint32_t fileAttr, uint32_t wanted) {
  // For 0x10, plain files and directories match but not hidden or system entries. 0x1010 also
  // demands the directory bit, so only directories remain. A read-only or archive bit does not
  // exclude an entry by itself.
  uint32_t may = wanted & 0xFF, must = (wanted >> kMustHaveShift) & 0xFF;
  if (fileAttr & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~may) return false;
  return (fileAttr & must) == must;
}

uint32_t CollectEntries(const path::Resolved &r, uint32_t attr, uint32_t level, std::vector<FoundEntry> &out) {
  const std::string &pattern = r.givenName;
  DIR *d = opendir(r.parentHost.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrnoToOs2(errno);
  bool wantEaSize = level == 2;
  // Takes the first three characters of the full name, such as "C:\", and compares that root's
  // host directory with the one searched. At a drive's root the two dot entries are left out.
  bool atRoot = !r.parentHost.empty() && path::Resolve(r.os2Full.substr(0, 3)).host == r.parentHost;
  while (struct dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if ((name == "." || name == "..") && atRoot) continue;
    if (name.size() > path::kMaxComponent || !path::WildcardMatch(pattern, name)) continue;
    std::string full = r.parentHost + (r.parentHost.back() == '/' ? "" : "/") + name;
    struct stat st;
    // The lstat fallback keeps links with a missing target in the listing. An entry that fails
    // both calls, for example one deleted since readdir, is skipped.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
    FileStatus3 s = StatusOf(st);
    // The attribute list size needs a separate query for each entry, so it is fetched for level 2
    // only.
    if (AttributesMatch(s.attrFile, attr)) out.push_back({name, s, wantEaSize ? ea::ListSize({-1, full}) : 0});
  }
  closedir(d);
  // readdir gives no fixed order. Names are sorted without regard to case, and those that differ
  // only in case are settled by an exact comparison, which keeps the order definite.
  std::sort(out.begin(), out.end(), [](const FoundEntry &a, const FoundEntry &b) {
    int c = strcasecmp(a.name.c_str(), b.name.c_str());
    return c ? c < 0 : a.name < b.name;
  });
  return NO_ERROR;
}

// Packs as many remaining entries as fit (at most want) into the buffer.
uint32_t FillEntries(Search &s, void *buf, uint32_t cb, uint32_t want, uint32_t &count) {
  count = 0;
  // Reached on the call after the last entry was delivered, or at once when nothing matched.
  if (s.next >= s.entries.size()) return ERROR_NO_MORE_FILES;
  std::vector<char> out;
  size_t last = 0;
  while (count < want && s.next < s.entries.size()) {
    const FoundEntry &e = s.entries[s.next];
    // Each entry starts on a multiple of 4. At level 1 a five-letter name takes 29 + 5 + 1 = 35
    // bytes, so the next entry begins at 36.
    size_t at = (out.size() + 3) & ~size_t(3);
    size_t head = s.level == 2 ? sizeof(FindBuf4Head) : sizeof(FindBuf3Head);
    size_t size = head + e.name.size() + 1;
    if (at + size > cb) break;
    // The previous entry gets its offset only once its successor is known to fit, so the last one
    // keeps 0 and ends the chain. last is an index because the resize below may move the data.
    if (count) {
      uint32_t delta = static_cast<uint32_t>(at - last);
      memcpy(&out[last], &delta, 4);
    }
    out.resize(at + size, 0);
    if (s.level == 2) {
      FindBuf4Head h{0, e.status, e.eaSize, static_cast<uint8_t>(e.name.size())};
      memcpy(&out[at], &h, sizeof h);
    } else {
      FindBuf3Head h{0, e.status, static_cast<uint8_t>(e.name.size())};
      memcpy(&out[at], &h, sizeof h);
    }
    memcpy(&out[at + head], e.name.data(), e.name.size());
    last = at;
    ++count;
    ++s.next;
  }
  // Entries remain, but not even the first one fits. next has not moved, so a later call with a
  // larger buffer continues at the same entry.
  if (count == 0) return ERROR_BUFFER_OVERFLOW;
  return guest::Write(buf, out.data(), out.size()) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// Picks the search handle for DosFindFirst: a new one for HDIR_CREATE,
// otherwise the given one (HDIR_SYSTEM or an open handle), closing what it held.
uint32_t ChooseSearchHandle(uint32_t requested, uint32_t &hdir) {
  SearchTable &t = Searches();
  std::lock_guard<std::mutex> g(t.lock);
  if (requested == kHdirCreate) {
    if (t.open.size() >= kMaxSearches) return ERROR_NO_MORE_SEARCH_HANDLES;
    // Looks for the lowest free number from 2 upwards: with 2, 3 and 5 open it passes 2 and 3 and
    // stops at 4.
    hdir = 2;
    for (auto &[h, s] : t.open)
      if (h == hdir) ++hdir;
    return NO_ERROR;
  }
  if (requested != kHdirSystem && !t.open.count(requested)) return ERROR_INVALID_HANDLE;
  // Erasing a number that is not in the map does nothing, so the first use of handle 1 passes here
  // as well.
  t.open.erase(requested);
  hdir = requested;
  return NO_ERROR;
}

}  // namespace

// --- Entries ------------------------------------------------------------------

OS2API uint32_t DosOpen(const char *pszFileName, uint32_t *phf, uint32_t *pulAction, uint32_t cbFile,
                        uint32_t ulAttribute, uint32_t fsOpenFlags, uint32_t fsOpenMode, void *peaop2) {
  if (uint32_t rc = ValidateOpen(fsOpenFlags, fsOpenMode, ulAttribute)) return rc;
  // Storing zeros first proves that both result places can be written before a file is created or
  // truncated.
  if (!guest::Store(phf, uint32_t(0)) || !guest::Store(pulAction, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  std::string name;
  if (uint32_t rc = GuestName(pszFileName, name)) return rc;
  if (fsOpenMode & kDasd) return ERROR_ACCESS_DENIED;
  int fd = -1;
  uint32_t action = 1, hf = 0;
  // A device name skips path resolution, the sharing checks and the extended attributes, and
  // reports action 1.
  std::string dev = path::DeviceName(name);
  if (!dev.empty()) {
    fd = OpenDevice(dev, fsOpenMode);
    if (fd < 0) return ErrnoToOs2(errno);
    if (uint32_t rc = AddHandle(fd, fsOpenMode, false, hf)) return rc;
  } else {
    path::Resolved r = path::Resolve(name);
    if (r.error) return r.error;
    if (r.isRoot) return ERROR_ACCESS_DENIED;
    if (uint32_t rc = PrecheckSharing(r, fsOpenMode)) return rc;
    if (uint32_t rc = OpenOnHost(r, fsOpenFlags, fsOpenMode, cbFile, ulAttribute, fd, action)) return rc;
    // Extended attributes go only to a created or replaced file. Until AddHandle takes over, fd
    // belongs to this function, so this failure closes it here, while a failure of AddHandle has
    // closed it already.
    if (peaop2 && action != 1)
      if (uint32_t rc = ea::Set({fd, ""}, peaop2, sizeof(uint32_t) * 3)) {
        close(fd);
        if (action == 2) unlink(r.host.c_str());
        return rc;
      }
    if (uint32_t rc = AddHandle(fd, fsOpenMode, true, hf)) {
      if (action == 2) unlink(r.host.c_str());
      return rc;
    }
  }
  guest::Store(phf, hf);
  guest::Store(pulAction, action);
  return NO_ERROR;
}

OS2API uint32_t DosClose(uint32_t hf) {
  HandleTable &t = Handles();
  std::shared_ptr<Handle> gone;  // closes after the lock is released
  std::lock_guard<std::mutex> g(t.lock);
  if (hf >= t.slots.size() || !t.slots[hf]) return ERROR_INVALID_HANDLE;
  gone = std::move(t.slots[hf]);
  return NO_ERROR;
}

OS2API uint32_t DosRead(uint32_t hf, void *pBuffer, uint32_t cbRead, uint32_t *pcbActual) {
  // Zeroed first, so the failing returns below leave a count of 0 behind.
  if (!guest::Store(pcbActual, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  if (!CanReadMode(h->mode & kAccessMask)) return ERROR_ACCESS_DENIED;
  if (cbRead == 0) return NO_ERROR;
  auto *buf = static_cast<char *>(pBuffer);
  // The buffer goes to read() itself, which refuses unmapped pages but not
  // os2run's own memory.
  if (!guest::InGuestRange(buf, cbRead)) return ERROR_INVALID_ADDRESS;
  uint32_t got = 0;
  uint32_t rc = isatty(h->fd) ? ReadTerminal(*h, buf, cbRead, got) : ReadFile(*h, buf, cbRead, got);
  guest::Store(pcbActual, got);
  return rc;
}

// Everything is checked before a byte leaves: the count's place, the
// handle and the whole buffer (by the page states, without copying it);
// then the bytes go from the buffer to the host call, and the count is
// stored once.
OS2API uint32_t DosWrite(uint32_t hf, const void *pBuffer, uint32_t cbWrite, uint32_t *pcbActual) {
  if (!guest::Accessible(pcbActual, sizeof *pcbActual, true)) return ERROR_INVALID_ADDRESS;
  auto h = Lookup(hf);
  // The conditions are tried in order and stop at the first failure, so h is dereferenced only
  // when the lookup found it.
  uint32_t rc = !h                                       ? ERROR_INVALID_HANDLE
                : !CanWriteMode(h->mode & kAccessMask)   ? ERROR_ACCESS_DENIED
                : !guest::Accessible(pBuffer, cbWrite, false) ? ERROR_INVALID_ADDRESS
                                                          : NO_ERROR;
  uint32_t done = 0;
  if (rc == NO_ERROR) rc = WriteAll(*h, static_cast<const char *>(pBuffer), cbWrite, done, hf == 1);
  guest::Store(pcbActual, done);
  return rc;
}

OS2API uint32_t DosSetFilePtr(uint32_t hf, int32_t ib, uint32_t method, uint32_t *pibActual) {
  if (method > 2) return ERROR_INVALID_FUNCTION;
  if (pibActual && !guest::Store(pibActual, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t base = 0;
  if (method != 0) {
    // Seeking by 0 bytes reports the current position or the end of the file, which serves as the
    // base for ib.
    base = lseek(h->fd, 0, kWhence[method]);
    if (base < 0) return ErrnoToOs2(errno);
  }
  // Added in 64 bits so that the limits below see the true result. For a file of 100 bytes, method
  // 2 with -10 gives 90, while -101 gives -1 and ERROR_NEGATIVE_SEEK.
  long long target = static_cast<long long>(base) + ib;
  if (target < 0) return ERROR_NEGATIVE_SEEK;
  // Positions stay within 31 bits, so the value stored for the guest cannot turn negative when
  // read as signed.
  if (target > 0x7FFFFFFFLL) return ERROR_INVALID_PARAMETER;
  off_t pos = lseek(h->fd, static_cast<off_t>(target), SEEK_SET);
  if (pos < 0) return ErrnoToOs2(errno);
  if (pibActual) guest::Store(pibActual, static_cast<uint32_t>(pos));
  return NO_ERROR;
}

OS2API uint32_t DosSetFileSize(uint32_t hf, uint32_t cbSize) {
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  if (!CanWriteMode(h->mode & kAccessMask)) return ERROR_ACCESS_DENIED;
  // Growing the file adds zero bytes; the file pointer stays where it is.
  return ftruncate(h->fd, static_cast<off_t>(cbSize)) == 0 ? NO_ERROR : ErrnoToOs2(errno);
}

OS2API uint32_t DosResetBuffer(uint32_t hf) {
  if (hf == 0xFFFFFFFF) {
    // The all-ones handle stands for all files; sync() reaches beyond this process to the host's
    // file systems.
    sync();
    return NO_ERROR;
  }
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  // EINVAL means the object does not support syncing, which is counted as done.
  if (h->file->onDisk && fsync(h->fd) != 0 && errno != EINVAL) return ErrnoToOs2(errno);
  return NO_ERROR;
}

OS2API uint32_t DosDupHandle(uint32_t hf, uint32_t *phfNew) {
  uint32_t target;
  // phfNew is input as well as output: all ones asks for the lowest free number, any other value
  // names the handle to take over.
  if (!guest::Load(phfNew, target)) return ERROR_INVALID_ADDRESS;
  HandleTable &t = Handles();
  std::shared_ptr<Handle> replaced;  // closes after the lock is released
  std::lock_guard<std::mutex> g(t.lock);
  if (hf >= t.slots.size() || !t.slots[hf]) return ERROR_INVALID_HANDLE;
  const Handle &src = *t.slots[hf];
  if (target == 0xFFFFFFFF) {
    target = FreeSlot(t);
    if (target >= kMaxHandles) return ERROR_TOO_MANY_OPEN_FILES;
  } else if (target >= kMaxHandles) {
    return ERROR_INVALID_TARGET_HANDLE;
  }
  // Duplicating a handle onto itself stops here; going on would replace the handle with its own
  // copy.
  if (target == hf) return guest::Store(phfNew, target) ? NO_ERROR : ERROR_INVALID_ADDRESS;
  // The host duplicate shares one file offset with the source, so a seek or read through either
  // handle moves both.
  int fd = fcntl(src.fd, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return ErrnoToOs2(errno);
  auto h = std::make_shared<Handle>();
  h->fd = fd;
  h->mode = src.mode & ~kNoInherit;
  // Sharing the OpenFile keeps the duplicate under the sharing mode of the original open.
  h->file = src.file;
  // The previous owner of the number is set aside, not closed, so that it can be put back if
  // storing the result fails.
  if (target < t.slots.size()) replaced = std::move(t.slots[target]);
  if (!guest::Store(phfNew, target)) {
    if (target < t.slots.size()) t.slots[target] = std::move(replaced);
    return ERROR_INVALID_ADDRESS;  // h closes fd
  }
  PutSlot(t, target, std::move(h));
  return NO_ERROR;
}

OS2API uint32_t DosQueryHType(uint32_t hf, uint32_t *pType, uint32_t *pAttr) {
  if (!guest::Store(pType, uint32_t(0)) || !guest::Store(pAttr, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  struct stat st;
  if (fstat(h->fd, &st) != 0) return ErrnoToOs2(errno);
  uint32_t type = 0, attr = 0;
  // Regular files match neither branch and report 0 for both values.
  if (S_ISCHR(st.st_mode)) {
    type = 1;                                        // device
    if (isatty(h->fd)) attr = 0x8083;                // console: standard in and out
    else if (st.st_rdev == makedev(1, 3)) attr = 0x8084;  // NUL
    else attr = 0x8080;
  } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    type = 2;  // pipe
  }
  guest::Store(pType, type);
  guest::Store(pAttr, attr);
  return NO_ERROR;
}

OS2API uint32_t DosQueryFHState(uint32_t hf, uint32_t *pMode) {
  if (!guest::Store(pMode, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  guest::Store(pMode, h->mode);
  return NO_ERROR;
}

OS2API uint32_t DosSetFHState(uint32_t hf, uint32_t mode) {
  if (mode & ~kStateBits) return ERROR_INVALID_PARAMETER;
  HandleTable &t = Handles();
  std::lock_guard<std::mutex> g(t.lock);
  if (hf >= t.slots.size() || !t.slots[hf]) return ERROR_INVALID_HANDLE;
  Handle &h = *t.slots[hf];
  // Replaces just the state bits: mode 0x42 with 0x80 requested becomes 0xC2, and a later request
  // of 0 returns it to 0x42. Access and sharing stay as opened.
  h.mode = (h.mode & ~kStateBits) | mode;
  return NO_ERROR;
}

OS2API uint32_t DosQueryFileInfo(uint32_t hf, uint32_t ulInfoLevel, void *pInfo, uint32_t cbInfoBuf) {
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  struct stat st;
  if (fstat(h->fd, &st) != 0) return ErrnoToOs2(errno);
  return FillInfo(st, {h->fd, ""}, ulInfoLevel, pInfo, cbInfoBuf);
}

OS2API uint32_t DosSetFileInfo(uint32_t hf, uint32_t ulInfoLevel, void *pInfo, uint32_t cbInfoBuf) {
  auto h = Lookup(hf);
  if (!h) return ERROR_INVALID_HANDLE;
  if (ulInfoLevel != 1 && ulInfoLevel != 2) return ERROR_INVALID_LEVEL;
  if (!CanWriteMode(h->mode & kAccessMask)) return ERROR_ACCESS_DENIED;
  return ulInfoLevel == 1 ? ApplyStatus(h->fd, "", pInfo, cbInfoBuf) : ea::Set({h->fd, ""}, pInfo, cbInfoBuf);
}

OS2API uint32_t DosQueryPathInfo(const char *pszPathName, uint32_t ulInfoLevel, void *pInfo, uint32_t cbInfoBuf) {
  if (ulInfoLevel == 5) {  // the fully qualified name
    std::string name;
    if (uint32_t rc = GuestName(pszPathName, name)) return rc;
    path::Resolved r = path::Resolve(name, true);
    // A full name can be formed even when its directory does not exist, so that one error is let
    // through.
    if (r.error && r.error != ERROR_PATH_NOT_FOUND) return r.error;
    if (r.os2Full.size() + 1 > cbInfoBuf) return ERROR_BUFFER_OVERFLOW;
    return guest::Write(pInfo, r.os2Full.c_str(), r.os2Full.size() + 1) ? NO_ERROR : ERROR_INVALID_ADDRESS;
  }
  if (ulInfoLevel < 1 || ulInfoLevel > 3) return ERROR_INVALID_LEVEL;
  path::Resolved r;
  if (uint32_t rc = ResolveExisting(pszPathName, r)) return rc;
  struct stat st;
  // A link whose target is missing is described by the link itself.
  if (stat(r.host.c_str(), &st) != 0 && lstat(r.host.c_str(), &st) != 0) return ErrnoToOs2(errno);
  return FillInfo(st, {-1, r.host}, ulInfoLevel, pInfo, cbInfoBuf);
}

OS2API uint32_t DosSetPathInfo(const char *pszPathName, uint32_t ulInfoLevel, void *pInfo, uint32_t cbInfoBuf,
                               uint32_t flOptions) {
  if (ulInfoLevel != 1 && ulInfoLevel != 2) return ERROR_INVALID_LEVEL;
  if (flOptions & ~0x30u) return ERROR_INVALID_PARAMETER;
  path::Resolved r;
  if (uint32_t rc = ResolveExisting(pszPathName, r)) return rc;
  return ulInfoLevel == 1 ? ApplyStatus(-1, r.host, pInfo, cbInfoBuf) : ea::Set({-1, r.host}, pInfo, cbInfoBuf);
}

OS2API uint32_t DosEnumAttribute(uint32_t ulRefType, const void *pvFile, uint32_t ulEntry, void *pvBuf,
                                 uint32_t cbBuf, uint32_t *pulCount, uint32_t ulInfoLevel) {
  if (ulInfoLevel != 1) return ERROR_INVALID_LEVEL;
  // Entries are numbered from 1, so 0 cannot name one.
  if (ulEntry == 0 || ulRefType > 1) return ERROR_INVALID_PARAMETER;
  uint32_t wanted;
  if (!guest::Load(pulCount, wanted)) return ERROR_INVALID_ADDRESS;
  // Type 0 means pvFile points to a handle; type 1 means it is the name itself.
  if (ulRefType == 0) {
    uint32_t hf;
    if (!guest::Load(pvFile, hf)) return ERROR_INVALID_ADDRESS;
    auto h = Lookup(hf);
    if (!h) return ERROR_INVALID_HANDLE;
    return ea::Enumerate({h->fd, ""}, ulEntry, pvBuf, cbBuf, pulCount);
  }
  path::Resolved r;
  if (uint32_t rc = ResolveExisting(static_cast<const char *>(pvFile), r)) return rc;
  return ea::Enumerate({-1, r.host}, ulEntry, pvBuf, cbBuf, pulCount);
}

OS2API uint32_t DosDelete(const char *pszFile) {
  path::Resolved r;
  if (uint32_t rc = ResolveExisting(pszFile, r)) return rc;
  struct stat st;
  // lstat looks at a symbolic link itself, which fits unlink: the link goes and its target stays.
  if (lstat(r.host.c_str(), &st) != 0) return ErrnoToOs2(errno);
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
  // The host would remove the name of a file that is still open, so the refusal has to come from
  // here.
  if (IsOpenInProcess(st.st_dev, st.st_ino)) return ERROR_SHARING_VIOLATION;
  return unlink(r.host.c_str()) == 0 ? NO_ERROR : ErrnoToOs2(errno);
}

OS2API uint32_t DosForceDelete(const char *pszFile) { return DosDelete(pszFile); }

OS2API uint32_t DosMove(const char *pszOld, const char *pszNew) {
  path::Resolved from;
  if (uint32_t rc = ResolveExisting(pszOld, from)) return rc;
  std::string newName;
  if (uint32_t rc = GuestName(pszNew, newName)) return rc;
  path::Resolved to = path::Resolve(newName);
  if (to.error) return to.error;
  // Two drives may lie on one host file system, where rename would succeed, so the drives are
  // compared here.
  if (to.drive != from.drive) return ERROR_NOT_SAME_DEVICE;
  if (from.isRoot || to.isRoot) return ERROR_ACCESS_DENIED;
  struct stat a, b;
  if (lstat(from.host.c_str(), &a) != 0) return ErrnoToOs2(errno);
  std::string target = to.host;
  if (to.exists) {
    // Only a change of spelling of the same entry may reuse an existing name.
    if (lstat(to.host.c_str(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
      return ERROR_ACCESS_DENIED;
    // Changing readme.txt to README.TXT needs the spelling the caller gave, so the target is
    // rebuilt from the parent directory and givenName.
    target = to.parentHost + (to.parentHost.back() == '/' ? "" : "/") + to.givenName;
  }
  // Directories are exempt from the test for open files.
  if (!S_ISDIR(a.st_mode) && IsOpenInProcess(a.st_dev, a.st_ino)) return ERROR_SHARING_VIOLATION;
  return rename(from.host.c_str(), target.c_str()) == 0 ? NO_ERROR : ErrnoToOs2(errno);
}

OS2API uint32_t DosCreateDir(const char *pszDirName, void *peaop2) {
  std::string name;
  if (uint32_t rc = GuestName(pszDirName, name)) return rc;
  path::Resolved r = path::Resolve(name);
  if (r.error) return r.error;
  if (r.exists) return ERROR_ACCESS_DENIED;
  if (mkdir(r.host.c_str(), 0777) != 0) return ErrnoToOs2(errno);
  if (peaop2)
    if (uint32_t rc = ea::Set({-1, r.host}, peaop2, sizeof(uint32_t) * 3)) {
      // Undoes the mkdir, so a failing call leaves no directory without its attributes.
      rmdir(r.host.c_str());
      return rc;
    }
  return NO_ERROR;
}

OS2API uint32_t DosDeleteDir(const char *pszDir) {
  path::Resolved r;
  uint32_t rc = ResolveExisting(pszDir, r);
  // For a directory, a missing last component is reported as a missing path.
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_PATH_NOT_FOUND;
  if (rc) return rc;
  if (r.isRoot) return ERROR_ACCESS_DENIED;
  struct stat st;
  // lstat does not follow links, so a link to a directory is refused here as well.
  if (lstat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  // The host would let an empty directory go although a drive still has it as its current one.
  if (path::IsCurrentDirectory(r.host)) return ERROR_CURRENT_DIRECTORY;
  return rmdir(r.host.c_str()) == 0 ? NO_ERROR : ErrnoToOs2(errno);
}

OS2API uint32_t DosFindFirst(const char *pszFileSpec, uint32_t *phdir, uint32_t flAttribute, void *pfindbuf,
                             uint32_t cbBuf, uint32_t *pcFileNames, uint32_t ulInfoLevel) {
  if (ulInfoLevel != 1 && ulInfoLevel != 2) return ERROR_INVALID_LEVEL;
  // Allows the bits 0x37 in both the "may have" and the "must have" byte.
  if (flAttribute & ~0x3737u) return ERROR_INVALID_PARAMETER;
  uint32_t requested, want;
  if (!guest::Load(phdir, requested) || !guest::Load(pcFileNames, want)) return ERROR_INVALID_ADDRESS;
  if (want == 0) return ERROR_INVALID_PARAMETER;
  std::string spec;
  if (uint32_t rc = GuestName(pszFileSpec, spec)) return rc;
  path::Resolved r = path::Resolve(spec, true);
  if (r.error) return r.error;
  // A root has no entry in a parent directory, so there is nothing to match.
  if (r.isRoot) return ERROR_NO_MORE_FILES;
  auto search = std::make_shared<Search>();
  search->level = ulInfoLevel;
  // Collected before a handle is chosen, so an unreadable directory leaves an older search on the
  // requested handle intact.
  if (uint32_t rc = CollectEntries(r, flAttribute, ulInfoLevel, search->entries)) return rc;
  uint32_t hdir;
  // From here on an older search under the same handle is gone, even if filling the buffer fails.
  if (uint32_t rc = ChooseSearchHandle(requested, hdir)) return rc;
  uint32_t count = 0;
  uint32_t rc = FillEntries(*search, pfindbuf, cbBuf, want, count);
  guest::Store(pcFileNames, count);
  if (rc) return rc;
  if (!guest::Store(phdir, hdir)) return ERROR_INVALID_ADDRESS;
  SearchTable &t = Searches();
  std::lock_guard<std::mutex> g(t.lock);
  // Entered only after the first entries have reached the guest, so a failing call leaves no open
  // search behind.
  t.open[hdir] = std::move(search);
  return NO_ERROR;
}

OS2API uint32_t DosFindNext(uint32_t hDir, void *pfindbuf, uint32_t cbBuf, uint32_t *pcFileNames) {
  uint32_t want;
  if (!guest::Load(pcFileNames, want)) return ERROR_INVALID_ADDRESS;
  if (want == 0) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<Search> s;
  {
    SearchTable &t = Searches();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.open.find(hDir);
    if (it == t.open.end()) return ERROR_INVALID_HANDLE;
    // The copied pointer keeps the search alive if another thread closes it while the buffer is
    // being filled without the lock.
    s = it->second;
  }
  uint32_t count = 0;
  uint32_t rc = FillEntries(*s, pfindbuf, cbBuf, want, count);
  guest::Store(pcFileNames, count);
  return rc;
}

OS2API uint32_t DosFindClose(uint32_t hDir) {
  SearchTable &t = Searches();
  std::lock_guard<std::mutex> g(t.lock);
  return t.open.erase(hDir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

OS2API uint32_t DosQueryCurrentDisk(uint32_t *pdisknum, uint32_t *plogical) {
  if (!guest::Store(pdisknum, static_cast<uint32_t>(path::CurrentDisk()))) return ERROR_INVALID_ADDRESS;
  return guest::Store(plogical, path::DriveBitmap()) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

OS2API uint32_t DosSetDefaultDisk(uint32_t disknum) { return path::SetCurrentDisk(disknum); }

OS2API uint32_t DosQueryCurrentDir(uint32_t disknum, char *pBuf, uint32_t *pcbBuf) {
  uint32_t room;
  if (!guest::Load(pcbBuf, room)) return ERROR_INVALID_ADDRESS;
  // 0 means the current drive. Disk numbers count from 1 and drive indexes from 0, so C, number 3,
  // becomes 2.
  int drive = disknum == 0 ? path::CurrentDisk() - 1 : static_cast<int>(disknum) - 1;
  // The test on the unsigned number comes first, so values that turn negative in the cast never
  // reach DriveMapped.
  if (disknum > 26 || !path::DriveMapped(drive)) return ERROR_INVALID_DRIVE;
  std::string dir = path::CurrentDir(drive);
  uint32_t need = static_cast<uint32_t>(dir.size() + 1);
  if (room < need) {
    // The needed size includes the zero byte, so the caller can retry with exactly that much room:
    // a directory of 4 characters asks for 5.
    guest::Store(pcbBuf, need);
    return ERROR_BUFFER_OVERFLOW;
  }
  if (!guest::Write(pBuf, dir.c_str(), need)) return ERROR_INVALID_ADDRESS;
  return NO_ERROR;
}

OS2API uint32_t DosSetCurrentDir(const char *pszDir) {
  std::string name;
  if (uint32_t rc = GuestName(pszDir, name)) return rc;
  return path::SetCurrentDir(name);
}

namespace {

#pragma pack(push, 1)
struct FsAllocate {  // level 1 of DosQueryFSInfo
  uint32_t idFileSystem;
  uint32_t cSectorUnit;
  uint32_t cUnit;
  uint32_t cUnitAvail;
  uint16_t cbSector;
};
struct FsInfo {  // level 2: the volume label
  uint16_t fdateCreation;
  uint16_t ftimeCreation;
  uint8_t cch;
  char szVolLabel[12];
};
#pragma pack(pop)
// 4 * 4 + 2; without packing the structure would be padded to 20 bytes.
static_assert(sizeof(FsAllocate) == 18);
static_assert(sizeof(FsInfo) == 17);

// Keeps the block counts of very large file systems from wrapping to small numbers.
uint32_t Clamp32(unsigned long long v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

}  // namespace

// Sizes come from the host file system of the drive's root; drives carry
// no volume label.
OS2API uint32_t DosQueryFSInfo(uint32_t disknum, uint32_t ulInfoLevel, void *pBuf, uint32_t cbBuf) {
  int drive = disknum == 0 ? path::CurrentDisk() - 1 : static_cast<int>(disknum) - 1;
  if (disknum > 26 || !path::DriveMapped(drive)) return ERROR_INVALID_DRIVE;
  if (ulInfoLevel == 2) {
    // All zero: the label length is 0 and the label is empty.
    FsInfo info{};
    if (cbBuf < sizeof info) return ERROR_BUFFER_OVERFLOW;
    return guest::Store(pBuf, info) ? NO_ERROR : ERROR_INVALID_ADDRESS;
  }
  if (ulInfoLevel != 1) return ERROR_INVALID_LEVEL;
  if (cbBuf < sizeof(FsAllocate)) return ERROR_BUFFER_OVERFLOW;
  struct statvfs vfs;
  std::string root = path::Resolve(std::string(1, char('A' + drive)) + ":\\").host;
  if (statvfs(root.c_str(), &vfs) != 0) return ErrnoToOs2(errno);
  constexpr uint32_t kSector = 512;
  // A fragment size of 4096 gives 8 sectors per unit. Below 512 the division would give 0, so 1 is
  // used.
  uint32_t sectorsPerUnit = vfs.f_frsize >= kSector ? static_cast<uint32_t>(vfs.f_frsize / kSector) : 1;
  // f_bavail counts the blocks an unprivileged user may still take, which can be less than all
  // free ones.
  FsAllocate a{0, sectorsPerUnit, Clamp32(vfs.f_blocks), Clamp32(vfs.f_bavail), kSector};
  return guest::Store(pBuf, a) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

namespace {

// Each number is the ordinal by which guest programs import the function, so it must stay tied to
// the same function.
const ApiEntry kEntries[] = {
    OS2_ENTRY(110, DosForceDelete),
    OS2_ENTRY(218, DosSetFileInfo),
    OS2_ENTRY(219, DosSetPathInfo),
    OS2_ENTRY(220, DosSetDefaultDisk),
    OS2_ENTRY(221, DosSetFHState),
    OS2_ENTRY(223, DosQueryPathInfo),
    OS2_ENTRY(224, DosQueryHType),
    OS2_ENTRY(226, DosDeleteDir),
    OS2_ENTRY(254, DosResetBuffer),
    OS2_ENTRY(255, DosSetCurrentDir),
    OS2_ENTRY(256, DosSetFilePtr),
    OS2_ENTRY(257, DosClose),
    OS2_ENTRY(259, DosDelete),
    OS2_ENTRY(260, DosDupHandle),
    OS2_ENTRY(263, DosFindClose),
    OS2_ENTRY(264, DosFindFirst),
    OS2_ENTRY(265, DosFindNext),
    OS2_ENTRY(270, DosCreateDir),
    OS2_ENTRY(271, DosMove),
    OS2_ENTRY(272, DosSetFileSize),
    OS2_ENTRY(273, DosOpen),
    OS2_ENTRY(274, DosQueryCurrentDir),
    OS2_ENTRY(275, DosQueryCurrentDisk),
    OS2_ENTRY(276, DosQueryFHState),
    OS2_ENTRY(278, DosQueryFSInfo),
    OS2_ENTRY(279, DosQueryFileInfo),
    OS2_ENTRY(281, DosRead),
    OS2_ENTRY(282, DosWrite),
    OS2_ENTRY(372, DosEnumAttribute),
};
// This object exists for its constructor, which receives the module name and the table during
// static initialisation.
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
