// PMWP without a Workplace Shell: WinCreateObject creates no object but
// notes each call, so a test can see what a program asked for.  With
// OS2RUN_OBJECT_LOG naming a file, every call appends one line to it:
//   WinCreateObject "<class>" "<title>" "<setup string>" "<location>" <flags>
// The answer is a new object handle (0x30001 on), or 0 (nothing created,
// nothing noted) when a string cannot be read or the class is empty.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "guest/api.h"
#include "guest/guestmem.h"

namespace os2 {
namespace {

constexpr uint32_t kFirstObject = 0x30001;
constexpr size_t kMaxText = 0xFFFF;

std::mutex gLock;
uint32_t gNextObject = kFirstObject;

bool ReadText(const char *p, std::string &out) {
  return p && guest::ReadString(p, kMaxText, out) == guest::StrResult::Ok;
}

void NoteCall(const std::string &line) {
  const char *path = getenv("OS2RUN_OBJECT_LOG");
  if (!path || !*path) return;
  if (FILE *f = fopen(path, "a")) {
    fputs(line.c_str(), f);
    fclose(f);
  }
}

}  // namespace

OS2API uint32_t WinCreateObject(const char *pszClassName, const char *pszTitle, const char *pszSetupString,
                                const char *pszLocation, uint32_t ulFlags) {
  std::string cls, title, setup, location;
  if (!ReadText(pszClassName, cls) || cls.empty() || !ReadText(pszTitle, title) ||
      !ReadText(pszSetupString, setup) || !ReadText(pszLocation, location))
    return 0;
  std::lock_guard<std::mutex> g(gLock);
  NoteCall("WinCreateObject \"" + cls + "\" \"" + title + "\" \"" + setup + "\" \"" + location + "\" " +
           std::to_string(ulFlags) + "\n");
  return gNextObject++;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(281, WinCreateObject),
};
const ApiRegistrar kRegistrar("PMWP", kEntries);

}  // namespace
}  // namespace os2
