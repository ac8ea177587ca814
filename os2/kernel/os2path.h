// OS/2 file names on the host: drive letters map to host directories,
// both '\' and '/' separate components, and every component is looked up
// with its exact spelling first and case-insensitively after that.  The
// current disk and the current directory of each drive belong to the
// process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os2::path {

constexpr size_t kMaxPath = 260;       // including the terminating zero
constexpr size_t kMaxComponent = 255;

struct Resolved {
  uint32_t error = 0;      // NO_ERROR or the OS/2 return code
  int drive = 0;           // 0 = A:
  std::string host;        // host path of the name
  std::string parentHost;  // host path of the directory that holds it
  std::string lastName;    // final component as the host spells it (as given when missing)
  std::string givenName;   // final component as the caller spelled it
  std::string os2Full;     // "C:\DIR\NAME" with the spelling found on disk (the rest as
                           // given when a directory is missing)
  bool exists = false;     // the final component exists (always true for a root)
  bool isRoot = false;
};

// Resolves an OS/2 name.  With lastIsPattern the final component is a search
// pattern and is not looked up (exists stays false).
Resolved Resolve(const std::string &os2Name, bool lastIsPattern = false);

// "NUL" or "CON" when the name denotes one of these devices, else "".
std::string DeviceName(const std::string &os2Name);

int CurrentDisk();                    // 1 = A:
uint32_t SetCurrentDisk(uint32_t disk);  // 1 = A:
uint32_t DriveBitmap();               // bit 0 = A: mapped
bool DriveMapped(int drive);          // 0 = A:
// Current directory of a drive, without drive and leading backslash.
std::string CurrentDir(int drive);
uint32_t SetCurrentDir(const std::string &os2Name);
// True when hostPath is the current directory of some drive.
bool IsCurrentDirectory(const std::string &hostPath);

bool SetDriveRoot(char letter, const std::string &hostDir);

// The OS/2 name of a host file: the drive whose root holds it (the most
// specific mapping), then the rest of the path; the host path itself on
// C: when no drive holds it.
std::string Os2NameOfHostFile(const std::string &hostPath);

// The boot drive that DosQuerySysInfo names (1 = A:; C: unless set);
// SetBootDrive also maps that drive to hostDir.
int BootDrive();
bool SetBootDrive(char letter, const std::string &hostDir);

// Case-insensitive OS/2 wildcard match: '*' any run, '?' one character (or
// none at the end of the name or before a dot), and "NAME.*" also matches
// "NAME" without extension.
bool WildcardMatch(const std::string &pattern, const std::string &name);

// Forgets all drive settings and the current directories (tests only).
void ResetForTests();

}  // namespace os2::path
