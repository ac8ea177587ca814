// Date and time, system information, environment, code pages, NLS, beeps
// and application types.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "guest/process_info.h"
#include "kernel/os2path.h"
#include "services_test.h"

namespace {

using namespace os2;

// Calls the Dos* services directly and checks two things: the return code, and what the call
// leaves in the caller's buffer. Failure cases hand in a bad pointer, a short buffer or an
// argument out of range and expect an error code back. Two tests install state that other code
// reads, a boot drive and a process information block, and undo it before they end. The
// application type tests write small images under /tmp with WriteExe, then reach the same files as
// paths on drive C:.
TEST(Misc, DateTimeIsTheLocalClock) {
  unsigned char dt[11];
  time_t before = time(nullptr);
  ASSERT_EQ(DosGetDateTime(dt), NO_ERROR);
  struct tm tm;
  localtime_r(&before, &tm);
  uint16_t year;
  // The year is a 16-bit field inside a byte array, so it is copied out instead of read through a
  // cast pointer.
  memcpy(&year, dt + 6, 2);
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted before the comparison.
  EXPECT_EQ(year, tm.tm_year + 1900);
  EXPECT_EQ(dt[5], tm.tm_mon + 1);
  EXPECT_LT(dt[0], 24);
  EXPECT_LT(dt[3], 100);
  EXPECT_EQ(dt[10], tm.tm_wday);
  EXPECT_EQ(DosGetDateTime(BadPointer()), ERROR_INVALID_ADDRESS);
}

TEST(Misc, SysInfoRanges) {
  uint32_t v[30];
  // Indexes start at 1 and both ends are included, so item n lands in v[n - 1]; the page size is
  // item 10 and is read from v[9].
  ASSERT_EQ(DosQuerySysInfo(1, 30, v, sizeof v), NO_ERROR);
  EXPECT_EQ(v[0], 260u);    // longest path
  EXPECT_EQ(v[9], 4096u);   // page size
  EXPECT_EQ(v[10], 20u);    // version major
  EXPECT_EQ(v[22], 255u);   // longest component
  EXPECT_EQ(v[29], 512u);   // address space in MB
  // A range is stored from the start of the buffer whatever its first index, so item 10 is now in
  // v[0] and four bytes are enough.
  ASSERT_EQ(DosQuerySysInfo(10, 10, v, 4), NO_ERROR);
  EXPECT_EQ(v[0], 4096u);
  // Index 0 lies below the first item, 5 to 4 runs backwards and 31 lies past the last one.
  EXPECT_EQ(DosQuerySysInfo(0, 1, v, sizeof v), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQuerySysInfo(5, 4, v, sizeof v), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQuerySysInfo(1, 31, v, sizeof v), ERROR_INVALID_PARAMETER);
  // Two items take 8 bytes, so 7 is one short.
  EXPECT_EQ(DosQuerySysInfo(1, 2, v, 7), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQuerySysInfo(1, 2, BadPointer(), 8), ERROR_INVALID_ADDRESS);
}

TEST(Misc, BootDriveIsTheOneSet) {
  uint32_t v = 0;
  ASSERT_EQ(DosQuerySysInfo(5, 5, &v, 4), NO_ERROR);
  // Drives count from A: as 1, which makes C: 3 and E: 5.
  EXPECT_EQ(v, 3u) << "C: by default";
  char tmpl[] = "/tmp/bootdriveXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  ASSERT_TRUE(os2::path::SetBootDrive('e', tmpl));
  ASSERT_EQ(DosQuerySysInfo(5, 5, &v, 4), NO_ERROR);
  EXPECT_EQ(v, 5u);
  std::string file = std::string(tmpl) + "/CONFIG.SYS";
  // The file is made through the host path, so finding it as E:\CONFIG.SYS proves that the drive
  // maps to the folder.
  fclose(fopen(file.c_str(), "w"));
  uint32_t status[6];
  EXPECT_EQ(DosQueryPathInfo("E:\\CONFIG.SYS", 1, status, sizeof status), NO_ERROR) << "E: is the folder";
  EXPECT_FALSE(os2::path::SetBootDrive('F', "/no/such/folder"));
  ASSERT_EQ(DosQuerySysInfo(5, 5, &v, 4), NO_ERROR);
  EXPECT_EQ(v, 5u) << "a failed setting keeps the boot drive";
  os2::path::ResetForTests();
  remove(file.c_str());
  rmdir(tmpl);
}

TEST(Misc, ScanEnvReadsTheProcessBlock) {
  // Each entry ends in a zero byte and an empty entry closes the block.
  static const char kBlock[] = "PATH=C:\\OS2\0Include=C:\\INC\0EMPTY=\0\0";
  ProcessInfoBlock pib{};
  // The field holds 32 bits, so the block's address has to fit in them to survive the cast.
  pib.environment = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kBlock));
  SetProcessInfoBlock(&pib);
  const char *value = nullptr;
  EXPECT_EQ(DosScanEnv("PATH", &value), NO_ERROR);
  EXPECT_STREQ(value, "C:\\OS2");
  EXPECT_EQ(value, kBlock + 5);  // a pointer into the block
  // The block spells this name "Include", so the match ignores case; "PAT" below shows that a mere
  // prefix does not match.
  EXPECT_EQ(DosScanEnv("INCLUDE", &value), NO_ERROR);
  EXPECT_STREQ(value, "C:\\INC");
  EXPECT_EQ(DosScanEnv("EMPTY", &value), NO_ERROR);
  EXPECT_STREQ(value, "");
  EXPECT_EQ(DosScanEnv("PAT", &value), ERROR_ENVVAR_NOT_FOUND);
  EXPECT_EQ(DosScanEnv("", &value), ERROR_ENVVAR_NOT_FOUND);
  EXPECT_EQ(DosScanEnv(Bad<char>(), &value), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosScanEnv("PATH", Bad<const char *>()), ERROR_INVALID_ADDRESS);
  // The block is a local variable, so it must be unregistered before the test returns.
  SetProcessInfoBlock(nullptr);
}

TEST(Misc, CodePagesAndDbcs) {
  uint32_t cps[4], got;
  ASSERT_EQ(DosQueryCp(sizeof cps, cps, &got), NO_ERROR);
  // The length counts bytes: three code pages of four bytes each.
  EXPECT_EQ(got, 12u);
  EXPECT_EQ(cps[0], 850u);
  EXPECT_EQ(DosQueryCp(4, cps, &got), ERROR_CPLIST_TOO_SMALL);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(DosQueryCp(0, cps, &got), ERROR_CPLIST_TOO_SMALL);
  uint32_t cc[2] = {0, 0};
  char ranges[8];
  // A nonzero fill makes sure that the zeros checked below were written by the call.
  memset(ranges, 0x55, sizeof ranges);
  ASSERT_EQ(DosQueryDBCSEnv(sizeof ranges, cc, ranges), NO_ERROR);
  EXPECT_EQ(ranges[0], 0);
  EXPECT_EQ(ranges[1], 0);
  // Lead byte ranges come as pairs of first and last byte, closed by a pair of zeros; here two
  // pairs fill bytes 0 to 3 and the zeros follow at 4 and 5.
  cc[1] = 932;
  ASSERT_EQ(DosQueryDBCSEnv(sizeof ranges, cc, ranges), NO_ERROR);
  EXPECT_EQ(static_cast<unsigned char>(ranges[0]), 0x81);
  EXPECT_EQ(static_cast<unsigned char>(ranges[3]), 0xFC);
  EXPECT_EQ(ranges[4] | ranges[5], 0);
  EXPECT_EQ(DosQueryDBCSEnv(sizeof ranges, BadPointer(), ranges), ERROR_INVALID_ADDRESS);
  char text[] = "abc.Z";
  cc[1] = 0;
  ASSERT_EQ(DosMapCase(5, cc, text), NO_ERROR);
  EXPECT_STREQ(text, "ABC.Z");
}

TEST(Misc, CountryInfo) {
  uint32_t cc[2] = {0, 0}, got = 0;
  unsigned char info[44];
  ASSERT_EQ(DosQueryCtryInfo(sizeof info, cc, info, &got), NO_ERROR);
  EXPECT_EQ(got, 44u);
  uint32_t codepage;
  memcpy(&codepage, info + 4, 4);
  EXPECT_EQ(codepage, 850u);
  EXPECT_EQ(info[19], '.');  // decimal separator
  EXPECT_EQ(DosQueryCtryInfo(10, cc, info, &got), 399u);  // cut short
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(DosQueryCtryInfo(sizeof info, cc, BadPointer(), &got), ERROR_INVALID_ADDRESS);
}

TEST(Misc, BeepAndErrorSwitch) {
  EXPECT_EQ(DosBeep(1000, 1000), NO_ERROR);  // never sounded, returns at once
  EXPECT_EQ(DosBeep(0x24, 10), ERROR_INVALID_FREQUENCY);
  EXPECT_EQ(DosBeep(0x8000, 10), ERROR_INVALID_FREQUENCY);
  // The values 0 to 3 use only the two lowest bits; 4 is the first to set another.
  EXPECT_EQ(DosError(0), NO_ERROR);
  EXPECT_EQ(DosError(3), NO_ERROR);
  EXPECT_EQ(DosError(4), ERROR_INVALID_PARAMETER);
}

std::string WriteExe(const std::string &name, bool lx, uint32_t flags) {
  std::string path = "/tmp/" + name;
  // The rest of the image is zero, so the single byte at 0x3C gives a header offset of 0x80.
  // Without "LX" there, only the DOS header is left to recognise. The caller removes the file.
  unsigned char image[0xA0] = {'M', 'Z'};
  image[0x3C] = 0x80;
  if (lx) {
    image[0x80] = 'L';
    image[0x81] = 'X';
    memcpy(image + 0x90, &flags, 4);
  }
  FILE *f = fopen(path.c_str(), "wb");
  fwrite(image, 1, sizeof image, f);
  fclose(f);
  return path;
}

TEST(Misc, AppTypeFromTheHeader) {
  // The expected type follows the flags: 0x300 gives 3 and 0x200 gives 2 in the low bits, 0x8000
  // adds 0x10, and the LX rows also carry 0x4000.
  struct Case {
    const char *file;
    bool lx;
    uint32_t flags, type, rc;
  } cases[] = {
      {"os2svc_pm.exe", true, 0x300, 0x4003, NO_ERROR},
      {"os2svc_vio.exe", true, 0x200, 0x4002, NO_ERROR},
      {"os2svc_lib.dll", true, 0x8300, 0x4013, NO_ERROR},
      {"os2svc_dos.exe", false, 0, 0x20, NO_ERROR},
  };
  for (const Case &c : cases) {
    std::string host = WriteExe(c.file, c.lx, c.flags);
    // No row expects 99, so a call that leaves the result unset is noticed.
    uint32_t type = 99;
    EXPECT_EQ(DosQueryAppType(("C:" + host).c_str(), &type), c.rc) << c.file;
    EXPECT_EQ(type, c.type) << c.file;
    remove(host.c_str());
  }
  WriteExe("os2svc_bare.exe", true, 0x200);
  uint32_t type;
  EXPECT_EQ(DosQueryAppType("C:\\tmp\\OS2SVC_BARE", &type), NO_ERROR);  // ".EXE" is implied
  remove("/tmp/os2svc_bare.exe");
  FILE *f = fopen("/tmp/os2svc_text.exe", "wb");
  fputs("not a program at all, just text", f);
  fclose(f);
  EXPECT_EQ(DosQueryAppType("C:\\tmp\\os2svc_text.exe", &type), 193u);
  remove("/tmp/os2svc_text.exe");
  EXPECT_EQ(DosQueryAppType("C:\\tmp\\os2svc_none.exe", &type), ERROR_FILE_NOT_FOUND);
}

}  // namespace
