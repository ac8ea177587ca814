// PMWIN message boxes and alarms without a display: a message box is
// written to standard error and answered with its default button, and an
// alarm never sounds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "guest/api.h"
#include "guest/guestmem.h"

namespace os2 {
namespace {

constexpr uint32_t kMbidError = 0xFFFF;
// Message-box answers.
enum : uint32_t { MBID_OK = 1, MBID_CANCEL, MBID_ABORT, MBID_RETRY, MBID_IGNORE, MBID_YES, MBID_NO, MBID_HELP,
                  MBID_ENTER };

void WriteError(const std::string &text) {
  if (write(2, text.data(), text.size()) < 0) {
  }
}

// Buttons of each MB_ button style (the low nibble), in their order on
// the box; MB_DEFBUTTON2 and 3 pick the second and third.
struct ButtonSet {
  uint32_t ids[3];
  uint32_t count;
};
constexpr ButtonSet kButtonSets[] = {
    {{MBID_OK}, 1},                                // MB_OK
    {{MBID_OK, MBID_CANCEL}, 2},                   // MB_OKCANCEL
    {{MBID_RETRY, MBID_CANCEL}, 2},                // MB_RETRYCANCEL
    {{MBID_ABORT, MBID_RETRY, MBID_IGNORE}, 3},    // MB_ABORTRETRYIGNORE
    {{MBID_YES, MBID_NO}, 2},                      // MB_YESNO
    {{MBID_YES, MBID_NO, MBID_CANCEL}, 3},         // MB_YESNOCANCEL
    {{MBID_CANCEL}, 1},                            // MB_CANCEL
    {{MBID_ENTER}, 1},                             // MB_ENTER
    {{MBID_ENTER, MBID_CANCEL}, 2},                // MB_ENTERCANCEL
};

uint32_t DefaultButton(uint32_t style) {
  uint32_t set = style & 0xF;
  if (set >= sizeof kButtonSets / sizeof kButtonSets[0]) return kMbidError;
  uint32_t index = (style >> 8) & 3;
  const ButtonSet &b = kButtonSets[set];
  return b.ids[index < b.count ? index : 0];
}

// Reads an optional guest string; false for a bad pointer.
bool OptionalString(const char *p, std::string &out) {
  out.clear();
  return !p || guest::ReadString(p, 0xFFFF, out) == guest::StrResult::Ok;
}

}  // namespace

OS2API uint32_t WinMessageBox(uint32_t parent, uint32_t owner, const char *text, const char *caption,
                              uint32_t id, uint32_t style) {
  std::string t, c;
  if (!OptionalString(text, t) || !OptionalString(caption, c)) return kMbidError;
  uint32_t answer = DefaultButton(style);
  if (answer == kMbidError) return kMbidError;
  // Lines of a box are separated by carriage returns.
  for (char &ch : t)
    if (ch == '\r') ch = '\n';
  WriteError(c + "\n" + t + "\n");
  return answer;
}

// Never sounds (there is no speaker); OS2RUN_LOG notes it as DosBeep does.
OS2API uint32_t WinAlarm(uint32_t desktop, uint32_t type) {
  if (type > 2) return 0;  // WA_WARNING, WA_NOTE, WA_ERROR
  if (const char *log = getenv("OS2RUN_LOG"); log && *log) {
    char line[64];
    int n = snprintf(line, sizeof line, "os2run: alarm %u\n", type);
    WriteError(std::string(line, n));
  }
  return 1;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(701, WinAlarm),
    OS2_ENTRY(789, WinMessageBox),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);

}  // namespace
}  // namespace os2
