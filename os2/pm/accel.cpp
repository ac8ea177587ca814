// WinCreateAccelTable, WinLoadAccelTable, WinDestroyAccelTable,
// WinCopyAccelTable, WinSetAccelTable, WinQueryAccelTable,
// WinTranslateAccel.
#include "pm/accel.h"

#include <cctype>
#include <map>

#include "guest/api.h"
#include "pm/messages.h"
#include "pm/pm_state.h"
#include "pm/resources.h"

namespace os2::pm {
namespace {

// Keeps accelerator tables and turns matching WM_CHAR messages into WM_COMMAND, WM_SYSCOMMAND or
// WM_HELP. Tables come from guest memory or module resources, are unpacked by MakeAccelTable and
// live in a map under a handle. Two further maps attach handles to frame windows and to threads'
// queues. The translate functions search one table, or the built-in system table, and rewrite the
// message in place at the first match. The entry points take PmLock around this shared state.
struct AccelTable {
  uint16_t codepage = 0;
  std::vector<ACCEL> entries;
};

std::map<uint32_t, AccelTable> gTables;
// Handles count up from a nonzero value, since 0 stands for no table throughout.
uint32_t gNextTable = 0x60000001;
std::map<uint32_t, uint32_t> gWindowTables;  // frame -> table
std::map<uint32_t, uint32_t> gQueueTables;   // thread -> table

constexpr uint16_t kModifiers = AF_SHIFT | AF_CONTROL | AF_ALT;

// The keys of the system menu and help, as the system queue table holds them.
constexpr ACCEL kSystemTable[] = {
    {AF_VIRTUALKEY | AF_HELP, VK_F1, 0},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F4, SC_CLOSE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F5, SC_RESTORE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F6, SC_NEXTWINDOW},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F7, SC_MOVE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F8, SC_SIZE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F9, SC_MINIMIZE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F10, SC_MAXIMIZE},
    {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F10, SC_APPMENU},
    {AF_VIRTUALKEY | AF_LONEKEY | AF_SYSCOMMAND, VK_ALT, SC_APPMENU},
    {AF_VIRTUALKEY | AF_SHIFT | AF_SYSCOMMAND, VK_ESC, SC_SYSMENU},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_SPACE, SC_SYSMENU},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_ESC, SC_NEXT},
};

// Unpacks the WM_CHAR parameters: mp1 has the KC_ flags in its low word and the scan code in its
// top byte, mp2 the character below the virtual key. An mp1 of 0x3B000000 thus means scan code
// 0x3B with no flags.
bool Matches(const ACCEL &a, const QMSG &m) {
  uint32_t fs = Low(m.mp1), ch = Low(m.mp2), vk = High(m.mp2), scan = m.mp1 >> 24;
  if (a.fs & AF_LONEKEY) {
    // A lone-key entry fires when the key is released, other entries when it goes down, so the
    // release of an ordinary key does not run its command again.
    if (!(fs & KC_KEYUP) || !(fs & KC_LONEKEY)) return false;
  } else if (fs & KC_KEYUP) {
    return false;
  }
  uint16_t mods = 0;
  if (fs & KC_SHIFT) mods |= AF_SHIFT;
  if (fs & KC_CTRL) mods |= AF_CONTROL;
  if (fs & KC_ALT) mods |= AF_ALT;
  // Modifier flags are ignored for a lone key, since the key may itself be a modifier, as VK_ALT
  // is in the system table.
  if (a.fs & AF_LONEKEY) mods = 0;
  // The modifiers must agree exactly, not just include those asked for. This keeps Alt+F10
  // (maximise) apart from plain F10 (application menu) in the system table.
  if ((a.fs & kModifiers) != mods) return false;
  if (a.fs & AF_VIRTUALKEY) return (fs & KC_VIRTUALKEY) && vk == a.key;
  if (a.fs & AF_SCANCODE) return (fs & KC_SCANCODE) && scan == a.key;
  // A character key: letters match in either case.
  if (!(fs & KC_CHAR)) return false;
  // The high byte must be equal as it stands, so 0x0141 does not match an entry for 0x41.
  return tolower(int(ch & 0xFF)) == tolower(int(a.key & 0xFF)) && (ch >> 8) == (a.key >> 8);
}

void Rewrite(const ACCEL &a, uint32_t hwnd, QMSG *m) {
  // AF_HELP wins when an entry has both flags. Fields not set here keep the values of the key
  // message.
  m->msg = (a.fs & AF_HELP) ? WM_HELP : (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
  m->hwnd = hwnd;
  m->mp1 = a.cmd;
  m->mp2 = Mp2(CMDSRC_ACCELERATOR, 0);
}

}  // namespace

// Expects little-endian words: count, code page, then 6 bytes per entry. Three entries need 4 + 18
// = 22 bytes; shorter data gives 0 and extra bytes are ignored. A count of 0 makes a valid, empty
// table.
uint32_t MakeAccelTable(const std::vector<uint8_t> &bytes) {
  if (bytes.size() < 4) return 0;
  uint16_t count = uint16_t(bytes[0] | bytes[1] << 8);
  if (bytes.size() < 4 + size_t(count) * 6) return 0;
  AccelTable t;
  t.codepage = uint16_t(bytes[2] | bytes[3] << 8);
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t *e = &bytes[4 + i * 6];
    t.entries.push_back(ACCEL{uint16_t(e[0] | e[1] << 8), uint16_t(e[2] | e[3] << 8), uint16_t(e[4] | e[5] << 8)});
  }
  uint32_t h = gNextTable++;
  gTables[h] = std::move(t);
  return h;
}

// Returns 0 both when the resource is missing and when its data is too short, so WinLoadAccelTable
// reports the same error for either.
uint32_t LoadAccelTable(uint32_t hmod, uint32_t id) {
  std::vector<uint8_t> data;
  if (!LoadResource(hmod, RT_ACCELTABLE, id, &data)) return 0;
  return MakeAccelTable(data);
}

bool DestroyAccelTable(uint32_t haccel) {
  if (!gTables.erase(haccel)) return false;
  for (auto it = gWindowTables.begin(); it != gWindowTables.end();)
    it = it->second == haccel ? gWindowTables.erase(it) : std::next(it);
  return true;
}

// Returns 0 for a window without its own table; it does not fall back to the queue's.
uint32_t WindowAccelTable(uint32_t hwnd) {
  auto it = gWindowTables.find(hwnd);
  return it == gWindowTables.end() ? 0 : it->second;
}

void SetWindowAccelTable(uint32_t hwnd, uint32_t haccel) {
  if (haccel)
    gWindowTables[hwnd] = haccel;
  else
    gWindowTables.erase(hwnd);
}

uint32_t QueueAccelTable() {
  auto it = gQueueTables.find(CurrentTid());
  return it == gQueueTables.end() ? 0 : it->second;
}

// Entries are tried in table order and the first match wins. Without a match, or with an unknown
// handle, the message stays unchanged.
bool TranslateWithTable(uint32_t hwnd, uint32_t haccel, QMSG *m) {
  if (m->msg != WM_CHAR) return false;
  auto it = gTables.find(haccel);
  if (it == gTables.end()) return false;
  for (const ACCEL &a : it->second.entries)
    if (Matches(a, *m)) {
      Rewrite(a, hwnd, m);
      return true;
    }
  return false;
}

bool TranslateWithSystemTable(uint32_t hwnd, QMSG *m) {
  if (m->msg != WM_CHAR) return false;
  for (const ACCEL &a : kSystemTable)
    if (Matches(a, *m)) {
      Rewrite(a, hwnd, m);
      return true;
    }
  return false;
}

void TranslateAccelerators(QMSG *m) {
  if (!m->hwnd || !Find(m->hwnd)) return;
  // The window works on a copy, so its changes count only if it answers nonzero. The address is
  // passed as 32 bits, so the copy has to lie in the low 4 GB.
  QMSG copy = *m;
  if (Send(m->hwnd, WM_TRANSLATEACCEL, uint32_t(uintptr_t(&copy)), 0)) *m = copy;
}

static void ForgetWindow(uint32_t hwnd) { gWindowTables.erase(hwnd); }
// Registers the hook during static initialisation. Without it a window's entry in gWindowTables
// would outlive the window.
static const bool kHooked = (AddWindowGoneHook(&ForgetWindow), true);

// ---- entry points ----

OS2API uint32_t WinCreateAccelTable(uint32_t hab, const void *table) {
  PmLock lock;
  uint16_t count = 0;
  // The count is read first because it decides how many bytes the second read needs.
  if (!GuestRead(uint32_t(uintptr_t(table)), count)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  std::vector<uint8_t> bytes(4 + size_t(count) * 6);
  if (!guest::Read(bytes.data(), table, bytes.size())) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  return MakeAccelTable(bytes);
}

OS2API uint32_t WinLoadAccelTable(uint32_t hab, uint32_t hmod, uint32_t id) {
  PmLock lock;
  uint32_t h = LoadAccelTable(hmod, id);
  if (!h) SetError(PMERR_RESOURCE_NOT_FOUND);
  return h;
}

OS2API uint32_t WinDestroyAccelTable(uint32_t haccel) {
  PmLock lock;
  if (!DestroyAccelTable(haccel)) {
    SetError(PMERR_INVALID_HACCEL);
    return 0;
  }
  return 1;
}

// Copies the table into the buffer (or tells its size when the buffer is
// nil); the bytes copied.
OS2API uint32_t WinCopyAccelTable(uint32_t haccel, void *buffer, uint32_t cbMax) {
  PmLock lock;
  auto it = gTables.find(haccel);
  if (it == gTables.end()) {
    SetError(PMERR_INVALID_HACCEL);
    return 0;
  }
  std::vector<uint8_t> bytes;
  uint16_t count = uint16_t(it->second.entries.size());
  auto u16 = [&bytes](uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  // The order must mirror what MakeAccelTable reads, so that a copied table can be passed to
  // WinCreateAccelTable again.
  u16(count);
  u16(it->second.codepage);
  for (const ACCEL &a : it->second.entries) u16(a.fs), u16(a.key), u16(a.cmd);
  if (!buffer) return uint32_t(bytes.size());
  // A small buffer gets the leading bytes, while the count at the front still gives the full
  // number of entries.
  uint32_t n = std::min<uint32_t>(cbMax, uint32_t(bytes.size()));
  return guest::Write(buffer, bytes.data(), n) ? n : 0;
}

OS2API uint32_t WinSetAccelTable(uint32_t hab, uint32_t haccel, uint32_t hwndFrame) {
  PmLock lock;
  // Handle 0 is let through, as it detaches the current table.
  if (haccel && !gTables.count(haccel)) {
    SetError(PMERR_INVALID_HACCEL);
    return 0;
  }
  // Without a frame the table belongs to the queue of the calling thread.
  if (!hwndFrame) {
    if (haccel)
      gQueueTables[CurrentTid()] = haccel;
    else
      gQueueTables.erase(CurrentTid());
    return 1;
  }
  Window *w = FindOrFail(hwndFrame);
  if (!w) return 0;
  SetWindowAccelTable(w->hwnd, haccel);
  return 1;
}

OS2API uint32_t WinQueryAccelTable(uint32_t hab, uint32_t hwndFrame) {
  PmLock lock;
  if (!hwndFrame) return QueueAccelTable();
  Window *w = FindOrFail(hwndFrame);
  return w ? WindowAccelTable(w->hwnd) : 0;
}

OS2API uint32_t WinTranslateAccel(uint32_t hab, uint32_t hwnd, uint32_t haccel, QMSG *pqmsg) {
  PmLock lock;
  QMSG m;
  if (!GuestRead(uint32_t(uintptr_t(pqmsg)), m)) return 0;
  // Works on a local copy, so the guest's message is written back only after a match.
  if (!TranslateWithTable(RealHandle(hwnd), haccel, &m)) return 0;
  return GuestWrite(uint32_t(uintptr_t(pqmsg)), m) ? 1 : 0;
}

namespace {
// The numbers are the PMWIN ordinals these calls are imported by, so they must stay as they are.
const ApiEntry kEntries[] = {
    OS2_ENTRY(713, WinCreateAccelTable), OS2_ENTRY(776, WinLoadAccelTable), OS2_ENTRY(723, WinDestroyAccelTable),
    OS2_ENTRY(709, WinCopyAccelTable),   OS2_ENTRY(850, WinSetAccelTable),  OS2_ENTRY(798, WinQueryAccelTable),
    OS2_ENTRY(904, WinTranslateAccel),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
