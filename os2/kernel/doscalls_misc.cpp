// DOSCALLS and NLS odds and ends: date and time, system information, the
// environment, beeps, code pages, country and DBCS information, the error
// popup switch and the application type of an executable.
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/arena.h"
#include "guest/guestmem.h"
#include "guest/process_info.h"
#include "kernel/os2path.h"

// Answers guest queries about the machine, process and locale from host calls and fixed values,
// through the calling convention shared by the exported functions. Results are built in local
// variables and copied out with checked guest accesses, so a bad pointer gives an error code
// instead of a crash. Some results come from the host at each call, such as the clock and memory
// figures, while code pages and country formats are constants. The environment is the one piece of
// cached state: it comes from the process information block, or from a copy of the host
// environment made once.
extern char **environ;

namespace os2 {
namespace {

#pragma pack(push, 1)
struct DateTime {
  uint8_t hours, minutes, seconds, hundredths;
  uint8_t day, month;
  uint16_t year;
  int16_t timezone;  // minutes west of UTC
  uint8_t weekday;   // 0 = Sunday
};
struct CountryCode {
  uint32_t country;
  uint32_t codepage;
};
struct CountryInfo {
  uint32_t country, codepage, dateFormat;
  char currency[5];
  char thousands[2], decimal[2], dateSep[2], timeSep[2];
  uint8_t currencyFormat, decimalPlaces, timeFormat;
  uint16_t reserved1[2];
  char dataSep[2];
  uint16_t reserved2[5];
};
#pragma pack(pop)
// These structures are copied whole into caller memory, so their sizes are part of the interface.
// The fields of DateTime add up to 4 + 2 + 2 + 2 + 1 = 11 bytes; without packing the compiler
// would pad it to 12.
static_assert(sizeof(DateTime) == 11);
static_assert(sizeof(CountryCode) == 8);
static_assert(sizeof(CountryInfo) == 44);

constexpr uint32_t kDefaultCodePage = 850;
constexpr uint32_t kPreparedCodePages[] = {850, 437};

// --- System information -----------------------------------------------------

enum : uint32_t {
  QSV_MAX_PATH_LENGTH = 1, QSV_MAX_TEXT_SESSIONS, QSV_MAX_PM_SESSIONS, QSV_MAX_VDM_SESSIONS,
  QSV_BOOT_DRIVE, QSV_DYN_PRI_VARIATION, QSV_MAX_WAIT, QSV_MIN_SLICE, QSV_MAX_SLICE, QSV_PAGE_SIZE,
  QSV_VERSION_MAJOR, QSV_VERSION_MINOR, QSV_VERSION_REVISION, QSV_MS_COUNT, QSV_TIME_LOW, QSV_TIME_HIGH,
  QSV_TOTPHYSMEM, QSV_TOTRESMEM, QSV_TOTAVAILMEM, QSV_MAXPRMEM, QSV_MAXSHMEM, QSV_TIMER_INTERVAL,
  QSV_MAX_COMP_LENGTH, QSV_FOREGROUND_FS_SESSION, QSV_FOREGROUND_PROCESS, QSV_NUMPROCESSORS,
  QSV_MAXHPRMEM, QSV_MAXHSHMEM, QSV_MAXPROCESSES, QSV_VIRTUALADDRESSLIMIT,
  QSV_MAX = QSV_VIRTUALADDRESSLIMIT
};

// Saturates instead of cutting off the high bits: 5 GB reports as 0xFFFFFFFF, where a plain cast
// would show 1 GB.
uint32_t Clamp32(unsigned long long v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

uint32_t SysInfoValue(uint32_t index) {
  // Zeroed so that a failing sysinfo call yields 0 rather than stack contents.
  struct sysinfo si {};
  switch (index) {
    case QSV_MAX_PATH_LENGTH: return path::kMaxPath;
    case QSV_MAX_TEXT_SESSIONS: case QSV_MAX_PM_SESSIONS: return 16;
    case QSV_MAX_VDM_SESSIONS: return 0;
    case QSV_BOOT_DRIVE: return static_cast<uint32_t>(path::BootDrive());
    case QSV_DYN_PRI_VARIATION: return 1;
    case QSV_MAX_WAIT: return 3;
    case QSV_MIN_SLICE: return 32;
    case QSV_MAX_SLICE: return 248;
    case QSV_PAGE_SIZE: return kPageSize;
    case QSV_VERSION_MAJOR: return 20;
    case QSV_VERSION_MINOR: return 45;
    case QSV_VERSION_REVISION: return 0;
    case QSV_MS_COUNT: {
      struct timespec ts;
      clock_gettime(CLOCK_MONOTONIC, &ts);
      // Milliseconds on the monotonic clock, which setting the date does not move. The value wraps
      // to 0 after 2^32 ms, about 49.7 days, so intervals should be taken by unsigned subtraction.
      return static_cast<uint32_t>(ts.tv_sec * 1000ull + ts.tv_nsec / 1000000);
    }
    case QSV_TIME_LOW: return static_cast<uint32_t>(static_cast<unsigned long long>(time(nullptr)));
    case QSV_TIME_HIGH: return static_cast<uint32_t>(static_cast<unsigned long long>(time(nullptr)) >> 32);
    case QSV_TOTPHYSMEM: sysinfo(&si); return Clamp32(1ull * si.totalram * si.mem_unit);
    case QSV_TOTRESMEM: return 16u << 20;
    case QSV_TOTAVAILMEM: sysinfo(&si); return Clamp32(1ull * si.freeram * si.mem_unit);
    case QSV_MAXPRMEM: return kArenaLimit - kArenaBase;
    case QSV_MAXSHMEM: return kArenaLimit - kArenaBase;
    case QSV_TIMER_INTERVAL: return 31;
    case QSV_MAX_COMP_LENGTH: return path::kMaxComponent;
    case QSV_FOREGROUND_FS_SESSION: return 1;
    case QSV_FOREGROUND_PROCESS: return static_cast<uint32_t>(getpid());
    case QSV_NUMPROCESSORS: return static_cast<uint32_t>(sysconf(_SC_NPROCESSORS_ONLN));
    case QSV_MAXHPRMEM: case QSV_MAXHSHMEM: return 0;
    case QSV_MAXPROCESSES: return 1024;
    // Given in megabytes, unlike the byte counts above.
    case QSV_VIRTUALADDRESSLIMIT: return kArenaLimit >> 20;
    default: return 0;
  }
}

// --- Environment --------------------------------------------------------------

// The environment block of the process, from its information block; a block
// built from the host environment when the loader has not set one.
const char *EnvironmentBlock() {
  if (ProcessInfoBlock *pib = GetProcessInfoBlock())
    if (pib->environment) return reinterpret_cast<const char *>(static_cast<uintptr_t>(pib->environment));
  static std::once_flag once;
  // Never freed or changed after being built, because DosScanEnv hands out pointers into it. Later
  // changes to the host environment do not show up here.
  static std::vector<char> *block;
  std::call_once(once, [] {
    block = new std::vector<char>;
    // Each string is copied with its terminating zero, and one more zero ends the list: A=1 and
    // B=2 become "A=1", 0, "B=2", 0, 0.
    for (char **e = environ; e && *e; ++e) block->insert(block->end(), *e, *e + strlen(*e) + 1);
    block->push_back(0);
  });
  return block->data();
}

// Finds NAME in the block: the exact spelling first, then without regard to case.
const char *FindVariable(const char *block, const std::string &name) {
  const char *folded = nullptr;
  std::string entry;
  for (const char *p = block;;) {
    if (guest::ReadString(p, 65535, entry) != guest::StrResult::Ok || entry.empty()) break;
    size_t eq = entry.find('=');
    // An entry without an equals sign yields npos here, which equals no name length, so it is
    // passed over.
    if (eq == name.size()) {
      if (entry.compare(0, eq, name) == 0) return p + eq + 1;
      if (!folded && strncasecmp(entry.c_str(), name.c_str(), eq) == 0) folded = p + eq + 1;
    }
    p += entry.size() + 1;
  }
  return folded;
}

// --- DBCS lead-byte ranges of the double-byte code pages -------------------

struct DbcsTable {
  uint32_t codepage;
  uint8_t ranges[6];  // pairs of first and last lead byte, ended by 0, 0
};
constexpr DbcsTable kDbcs[] = {
    {932, {0x81, 0x9F, 0xE0, 0xFC, 0, 0}}, {942, {0x81, 0x9F, 0xE0, 0xFC, 0, 0}},
    {936, {0x81, 0xFE, 0, 0, 0, 0}},       {949, {0x81, 0xFE, 0, 0, 0, 0}},
    {950, {0x81, 0xFE, 0, 0, 0, 0}},
};

uint32_t ReadCountry(const void *pcc, CountryCode &cc) {
  if (!guest::Load(pcc, cc)) return ERROR_INVALID_ADDRESS;
  // Code page 0 stands for the default, so callers compare and report a real number. The country
  // is left as read.
  if (cc.codepage == 0) cc.codepage = kDefaultCodePage;
  return NO_ERROR;
}

// --- Application type -------------------------------------------------------

constexpr uint32_t FAPPTYP_NOTWINDOWCOMPAT = 0x1, FAPPTYP_WINDOWCOMPAT = 0x2, FAPPTYP_WINDOWAPI = 0x3;
constexpr uint32_t FAPPTYP_DLL = 0x10, FAPPTYP_DOS = 0x20, FAPPTYP_32BIT = 0x4000;
constexpr uint32_t kBadExeFormat = 193;  // ERROR_BAD_EXE_FORMAT

// Reads the MZ header and follows its offset to an LX header. The file must be open for binary
// reading at its start. type is set only on success; a file without MZ, or shorter than 64 bytes,
// is a bad format.
uint32_t AppTypeOfFile(FILE *f, uint32_t &type) {
  unsigned char mz[64];
  if (fread(mz, 1, sizeof mz, f) != sizeof mz || mz[0] != 'M' || mz[1] != 'Z') return kBadExeFormat;
  uint32_t lfanew;
  memcpy(&lfanew, mz + 0x3C, 4);
  unsigned char lx[0x14];
  // An offset below 0x40 would point back into the MZ header. That, a failed seek or read, or any
  // other signature makes the file count as a DOS program rather than an error.
  if (lfanew < 0x40 || fseek(f, lfanew, SEEK_SET) != 0 || fread(lx, 1, sizeof lx, f) != sizeof lx ||
      lx[0] != 'L' || lx[1] != 'X') {
    type = FAPPTYP_DOS;
    return NO_ERROR;
  }
  uint32_t flags;
  memcpy(&flags, lx + 0x10, 4);
  static const uint32_t kWindow[] = {0, FAPPTYP_NOTWINDOWCOMPAT, FAPPTYP_WINDOWCOMPAT, FAPPTYP_WINDOWAPI};
  // Bits 8 and 9 of the module flags select the window type. Flags 0x200 give index 2 and the
  // result 0x4002; flags 0x8300 give index 3 plus the DLL bit below, 0x4013.
  type = kWindow[(flags >> 8) & 3] | FAPPTYP_32BIT;
  if ((flags & 0x38000) == 0x8000) type |= FAPPTYP_DLL;
  return NO_ERROR;
}

}  // namespace

OS2API uint32_t DosGetDateTime(void *pdt) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm;
  localtime_r(&ts.tv_sec, &tm);
  DateTime d;
  d.hours = static_cast<uint8_t>(tm.tm_hour);
  d.minutes = static_cast<uint8_t>(tm.tm_min);
  d.seconds = static_cast<uint8_t>(tm.tm_sec);
  // Nanoseconds run below 1,000,000,000, so dividing by 10,000,000 gives 0 to 99.
  d.hundredths = static_cast<uint8_t>(ts.tv_nsec / 10000000);
  d.day = static_cast<uint8_t>(tm.tm_mday);
  d.month = static_cast<uint8_t>(tm.tm_mon + 1);
  d.year = static_cast<uint16_t>(tm.tm_year + 1900);
  // tm_gmtoff counts seconds east of UTC, so the sign is turned: an offset of -18000 becomes 300,
  // and 3600 becomes -60.
  d.timezone = static_cast<int16_t>(-tm.tm_gmtoff / 60);
  d.weekday = static_cast<uint8_t>(tm.tm_wday);
  return guest::Store(pdt, d) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

OS2API uint32_t DosQuerySysInfo(uint32_t iStart, uint32_t iLast, void *pBuf, uint32_t cbBuf) {
  // Both ends are inclusive, so indexes 5 to 7 return three values, 12 bytes. Bounding iLast by
  // QSV_MAX keeps n within the values array and n * 4 free of overflow.
  if (iStart < 1 || iStart > iLast || iLast > QSV_MAX) return ERROR_INVALID_PARAMETER;
  uint32_t values[QSV_MAX];
  uint32_t n = iLast - iStart + 1;
  if (cbBuf < n * 4) return ERROR_BUFFER_OVERFLOW;
  for (uint32_t i = 0; i < n; ++i) values[i] = SysInfoValue(iStart + i);
  return guest::Write(pBuf, values, n * 4) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

OS2API uint32_t DosScanEnv(const char *pszName, const char **ppszValue) {
  std::string name;
  if (guest::ReadString(pszName, 1024, name) != guest::StrResult::Ok) return ERROR_INVALID_PARAMETER;
  // Cleared before the search, so a caller that ignores the return code finds a null pointer when
  // the variable does not exist.
  if (!guest::Store(ppszValue, static_cast<const char *>(nullptr))) return ERROR_INVALID_ADDRESS;
  // Entries are split at their first equals sign, so a name containing one could not match; an
  // empty name could match an entry that begins with the sign.
  if (name.empty() || name.find('=') != std::string::npos) return ERROR_ENVVAR_NOT_FOUND;
  const char *value = FindVariable(EnvironmentBlock(), name);
  if (!value) return ERROR_ENVVAR_NOT_FOUND;
  guest::Store(ppszValue, value);
  return NO_ERROR;
}

// The stand-in never sounds: a beep is only noted, and only when asked for.
OS2API uint32_t DosBeep(uint32_t frequency, uint32_t duration) {
  // Accepts 37 to 32767 Hz. The duration is not waited for; the call returns at once.
  if (frequency < 0x25 || frequency > 0x7FFF) return ERROR_INVALID_FREQUENCY;
  if (const char *log = getenv("OS2RUN_LOG"); log && *log)
    fprintf(stderr, "os2run: DosBeep %u Hz, %u ms\n", frequency, duration);
  return NO_ERROR;
}

OS2API uint32_t DosQueryCp(uint32_t cb, uint32_t *arCP, uint32_t *pcCP) {
  if (!guest::Store(pcCP, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  // The current code page comes first, followed by the prepared ones, so the list is 850, 850, 437
  // and takes 12 bytes.
  uint32_t list[1 + sizeof kPreparedCodePages / sizeof kPreparedCodePages[0]] = {kDefaultCodePage};
  memcpy(list + 1, kPreparedCodePages, sizeof kPreparedCodePages);
  // Only whole entries are copied. With 8 bytes the caller gets the first two, a length of 8 and
  // ERROR_CPLIST_TOO_SMALL; below 4 bytes nothing is copied.
  uint32_t fit = cb / 4 < sizeof list / 4 ? cb / 4 : sizeof list / 4;
  if (fit == 0) return ERROR_CPLIST_TOO_SMALL;
  if (!guest::Write(arCP, list, fit * 4)) return ERROR_INVALID_ADDRESS;
  guest::Store(pcCP, fit * 4);
  return fit * 4 < sizeof list ? ERROR_CPLIST_TOO_SMALL : NO_ERROR;
}

// Accepts the values 0 to 3 and keeps no state, so the setting changes nothing here.
OS2API uint32_t DosError(uint32_t error) { return error > 3 ? ERROR_INVALID_PARAMETER : NO_ERROR; }

OS2API uint32_t DosQueryAppType(const char *pszName, uint32_t *pFlags) {
  if (!guest::Store(pFlags, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  std::string name;
  switch (guest::ReadString(pszName, path::kMaxPath - 1, name)) {
    case guest::StrResult::Fault: return ERROR_INVALID_ADDRESS;
    case guest::StrResult::TooLong: return ERROR_FILENAME_EXCED_RANGE;
    case guest::StrResult::Ok: break;
  }
  path::Resolved r = path::Resolve(name);
  size_t base = name.find_last_of("\\/:");
  // The dot is looked for only after the last separator, so one in a directory name does not
  // count: C:\V1.0\APP is retried as C:\V1.0\APP.EXE. A file that exists under the plain name is
  // taken first.
  if (r.error == NO_ERROR && !r.exists && name.find('.', base == std::string::npos ? 0 : base) == std::string::npos)
    r = path::Resolve(name + ".EXE");
  if (r.error) return r.error;
  if (!r.exists) return ERROR_FILE_NOT_FOUND;
  FILE *f = fopen(r.host.c_str(), "rb");
  if (!f) return ERROR_ACCESS_DENIED;
  uint32_t type = 0;
  uint32_t rc = AppTypeOfFile(f, type);
  fclose(f);
  if (rc == NO_ERROR) guest::Store(pFlags, type);
  return rc;
}

// --- NLS ----------------------------------------------------------------------

OS2API uint32_t DosQueryCtryInfo(uint32_t cb, const void *pcc, void *pci, uint32_t *pcbActual) {
  CountryCode cc;
  if (uint32_t rc = ReadCountry(pcc, cc)) return rc;
  if (!guest::Store(pcbActual, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  CountryInfo ci{};
  ci.country = cc.country ? cc.country : 1;
  ci.codepage = cc.codepage;
  ci.dateFormat = 0;  // month, day, year
  // Two bytes are copied each time, the character and its terminating zero.
  memcpy(ci.currency, "$", 2);
  memcpy(ci.thousands, ",", 2);
  memcpy(ci.decimal, ".", 2);
  memcpy(ci.dateSep, "/", 2);
  memcpy(ci.timeSep, ":", 2);
  ci.decimalPlaces = 2;
  memcpy(ci.dataSep, ",", 2);
  // A short buffer gets as much as fits: with cb 20, the first 20 bytes are written, the actual
  // length is 20 and the result is ERROR_NLS_TABLE_TRUNCATED.
  uint32_t n = cb < sizeof ci ? cb : sizeof ci;
  if (!guest::Write(pci, &ci, n)) return ERROR_INVALID_ADDRESS;
  guest::Store(pcbActual, n);
  return n < sizeof ci ? ERROR_NLS_TABLE_TRUNCATED : NO_ERROR;
}

OS2API uint32_t DosQueryDBCSEnv(uint32_t cb, const void *pcc, char *pBuf) {
  CountryCode cc;
  if (uint32_t rc = ReadCountry(pcc, cc)) return rc;
  uint8_t ranges[6] = {};
  // A code page not in the table has no lead bytes, and its answer is just the closing pair of
  // zeros.
  size_t used = 2;
  for (const DbcsTable &t : kDbcs)
    if (t.codepage == cc.codepage) {
      memcpy(ranges, t.ranges, sizeof ranges);
      // A nonzero third byte means a second range. Counting the closing zero pair, code page 932
      // needs 6 bytes and 936 needs 4.
      used = ranges[2] ? 6 : 4;
    }
  // Unlike DosQueryCtryInfo, a buffer that is too small receives nothing.
  if (cb < used) return ERROR_NLS_TABLE_TRUNCATED;
  return guest::Write(pBuf, ranges, used) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// Upper-cases the string in place (ASCII letters; the default code page's
// accented letters are left alone).
OS2API uint32_t DosMapCase(uint32_t cb, const void *pcc, char *pch) {
  CountryCode cc;
  if (uint32_t rc = ReadCountry(pcc, cc)) return rc;
  char chunk[256];
  // Works through a local buffer of 256 bytes, so 600 bytes take rounds of 256, 256 and 88. The
  // length alone decides the end; a zero byte does not stop it. If a later round hits unreadable
  // memory, the earlier ones stay converted.
  for (uint32_t done = 0; done < cb;) {
    uint32_t k = cb - done < sizeof chunk ? cb - done : sizeof chunk;
    if (!guest::Read(chunk, pch + done, k)) return ERROR_INVALID_ADDRESS;
    for (uint32_t i = 0; i < k; ++i)
      if (chunk[i] >= 'a' && chunk[i] <= 'z') chunk[i] = static_cast<char>(chunk[i] - 32);
    if (!guest::Write(pch + done, chunk, k)) return ERROR_INVALID_ADDRESS;
    done += k;
  }
  return NO_ERROR;
}

namespace {

const ApiEntry kDoscallsEntries[] = {
    OS2_ENTRY(212, DosError),
    OS2_ENTRY(227, DosScanEnv),
    OS2_ENTRY(230, DosGetDateTime),
    OS2_ENTRY(286, DosBeep),
    OS2_ENTRY(291, DosQueryCp),
    OS2_ENTRY(323, DosQueryAppType),
    OS2_ENTRY(348, DosQuerySysInfo),
};
const ApiRegistrar kDoscallsRegistrar("DOSCALLS", kDoscallsEntries);

const ApiEntry kNlsEntries[] = {
    OS2_ENTRY(5, DosQueryCtryInfo),
    OS2_ENTRY(6, DosQueryDBCSEnv),
    OS2_ENTRY(7, DosMapCase),
};
// NLS is registered apart from DOSCALLS because the numbers in a table count within one module
// name. As above, the table has to be defined before its registrar.
const ApiRegistrar kNlsRegistrar("NLS", kNlsEntries);

}  // namespace
}  // namespace os2
