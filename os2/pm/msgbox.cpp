// WinMessageBox and WinAlarm.
//
// A message box is a modal window: a frame with the text and a push button
// per answer, owned by the caller's window, which is disabled while the
// box runs its own message loop.  The caption and the text also go to
// standard error, so that a program run without a person shows what it
// asked.  The input script clicks the buttons or answers the box; once
// the script is over a box takes its default button.  A thread without a
// message queue cannot make windows: its box is answered with the default
// button at once.
#include "pm/msgbox.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pm/classes.h"
#include "pm/controls.h"
#include "pm/entries.h"
#include "pm/input.h"
#include "pm/position.h"
#include "pm/sysvalues.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Carries one modal box through its life on the calling thread. WinMessageBox logs the text, has
// Build make a hidden frame with its controls, puts an OpenBox record on gBoxes, shows the frame
// and then dispatches messages until that record is done. The record is finished from inside by
// MessageBoxProc, which replaces the frame's procedure, or from outside by AnswerMessageBox. The
// record must be registered before the frame is shown and taken off before WinMessageBox returns.
struct ButtonSet {
  uint32_t ids[3];
  uint32_t count;
};
// Buttons of each MB_ button style (the low nibble), in their order.
constexpr ButtonSet kButtonSets[] = {
    {{MBID_OK}, 1},
    {{MBID_OK, MBID_CANCEL}, 2},
    {{MBID_RETRY, MBID_CANCEL}, 2},
    {{MBID_ABORT, MBID_RETRY, MBID_IGNORE}, 3},
    {{MBID_YES, MBID_NO}, 2},
    {{MBID_YES, MBID_NO, MBID_CANCEL}, 3},
    {{MBID_CANCEL}, 1},
    {{MBID_ENTER}, 1},
    {{MBID_ENTER, MBID_CANCEL}, 2},
};

// The tilde stands before the mnemonic letter. An id without a case of its own gets "~Enter",
// which is how MBID_ENTER finds its text.
const char *ButtonText(uint32_t id) {
  switch (id) {
    case MBID_OK: return "~OK";
    case MBID_CANCEL: return "~Cancel";
    case MBID_ABORT: return "~Abort";
    case MBID_RETRY: return "~Retry";
    case MBID_IGNORE: return "~Ignore";
    case MBID_YES: return "~Yes";
    case MBID_NO: return "~No";
    case MBID_HELP: return "~Help";
    default: return "~Enter";
  }
}

// Lives on the stack of WinMessageBox, and gBoxes merely borrows its address. The answer counts
// once done is set, and the first answer wins.
struct OpenBox {
  uint32_t frame = 0;
  uint32_t answer = 0;
  uint32_t defaultId = 0;
  bool hasCancel = false;
  bool done = false;
};
std::vector<OpenBox *> gBoxes;  // the innermost last

// Null for a frame that is not registered, as before the box is pushed or after it is erased.
// MessageBoxProc then swallows the command without effect.
OpenBox *BoxOf(uint32_t frame) {
  for (OpenBox *b : gBoxes)
    if (b->frame == frame) return b;
  return nullptr;
}

// Best effort: a failed write is ignored, and the box goes on.
void WriteError(const std::string &text) {
  if (write(2, text.data(), text.size()) < 0) {
  }
}

// Fetched by the first box on a thread with a queue, before its frame is subclassed, because
// MessageBoxProc passes nearly all messages on to it.
uint32_t gFrameProc = 0;

// The box's own procedure in front of the frame's: the buttons end it.
PMPROC uint32_t MessageBoxProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  if (msg == WM_COMMAND || msg == WM_CLOSE) {
    PmLock lock;
    OpenBox *b = BoxOf(RealHandle(hwnd));
    if (b && !b->done) {
      uint32_t id = msg == WM_CLOSE ? uint32_t(DID_CANCEL) : Low(mp1);
      // Esc and Close answer Cancel, and only a box with that button.
      if (id == DID_CANCEL && msg == WM_CLOSE) id = MBID_CANCEL;
      // A cancel that the box does not offer is dropped, so a box with just OK stays open on
      // WM_CLOSE.
      if (id != MBID_CANCEL || b->hasCancel) {
        b->answer = id;
        b->done = true;
      }
    }
    // The frame's own procedure does not see these messages, so WM_CLOSE cannot have an effect
    // there besides the answer.
    return 0;
  }
  // Asking for help neither answers the box nor closes it.
  if (msg == WM_HELP) return 0;
  return CallProc(gFrameProc, hwnd, msg, mp1, mp2);
}

// Measures the text for Build; the control gets the text unsplit. There is at least one line, even
// for empty text, and "a\r\nb\n" gives "a", "b" and an empty third line.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of("\r\n", start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

uint32_t MakeControl(uint32_t parent, uint32_t wc, uint32_t style, const std::string &text, uint32_t id, int32_t x,
                     int32_t y, int32_t cx, int32_t cy) {
  CreateArgs a;
  a.parent = parent;
  a.owner = parent;
  // A predefined class is found by the low 16 bits of its WC_ value, so 0xFFFF0003 becomes "#3".
  a.cls = ClassByName("#" + std::to_string(wc & 0xFFFF));
  a.classArg = wc;
  a.text = &text;
  a.style = style | WS_VISIBLE;
  a.x = x, a.y = y, a.cx = cx, a.cy = cy;
  a.id = id;
  // A new control goes behind the earlier ones, so the sibling order is the order of creation.
  a.behind = HWND_BOTTOM;
  return CreateWindow(a);
}

// Builds the box; its frame, or 0.
uint32_t Build(uint32_t owner, const std::string &caption, const std::string &text, uint32_t id, uint32_t style,
               const ButtonSet &set, uint32_t defaultIndex) {
  FontMetrics fm = DefaultMetrics();
  std::vector<std::string> lines = Lines(text);
  // Wide enough for 40 average characters or the longest line, but no wider than two thirds of the
  // screen.
  int32_t textWidth = 40 * fm.averageWidth;
  for (const std::string &l : lines) textWidth = std::max(textWidth, TextWidth(l));
  textWidth = std::min(textWidth, SysValue(SV_CXSCREEN) * 2 / 3);
  std::vector<uint32_t> ids(set.ids, set.ids + set.count);
  if (style & MB_HELP) ids.push_back(MBID_HELP);
  int32_t buttonW = 10 * fm.averageWidth, buttonH = fm.height + 8, gap = 8;
  // One gap fewer than buttons: with an average width of 8, three buttons take 3 * 80 + 2 * 8 =
  // 256 pels.
  int32_t rowW = int32_t(ids.size()) * buttonW + int32_t(ids.size() - 1) * gap;
  int32_t icon = (style & 0xF0) ? SysValue(SV_CXICON) + gap : 0;
  int32_t inner = std::max(textWidth + icon, rowW) + 2 * gap;
  int32_t textH = std::max<int32_t>(2, int32_t(lines.size())) * fm.height;
  textH = std::min(textH, SysValue(SV_CYSCREEN) * 2 / 3);
  int32_t bx = SysValue(SV_CXDLGFRAME), by = SysValue(SV_CYDLGFRAME);
  int32_t cx = inner + 2 * bx, cy = textH + buttonH + 3 * gap + SysValue(SV_CYTITLEBAR) + 2 * by;
  int32_t x = (SysValue(SV_CXSCREEN) - cx) / 2, y = (SysValue(SV_CYSCREEN) - cy) / 2;
  FRAMECDATA fc{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_DLGBORDER | ((style & MB_MOVEABLE) ? FCF_SYSMENU : 0u), 0, 0};
  CreateArgs a;
  a.parent = HWND_DESKTOP;
  a.owner = owner;
  a.cls = ClassByName("#1");
  a.classArg = WC_FRAME;
  a.text = &caption;
  a.style = WS_CLIPSIBLINGS | WS_SAVEBITS;
  a.x = x, a.y = y, a.cx = cx, a.cy = cy;
  a.id = id;
  // The frame data is passed by address, so fc has to stay in scope until CreateWindow returns.
  a.ctlData = uint32_t(uintptr_t(&fc));
  uint32_t frame = CreateWindow(a);
  if (!frame) return 0;
  {
    PmLock lock;
    Window *f = Find(frame);
    if (!f) return 0;
    // Laid out now, as a dialog is: its controls get their places.
    f->cx = 0;
    // The width was set to zero just before, so this asks for a size that differs from the stored
    // one.
    SetWindowPosition(frame, 0, x, y, cx, cy, SWP_SIZE | SWP_MOVE);
  }
  // Coordinates grow upward from the lower left corner: this is the upper edge of the text, just
  // below the title bar, and the buttons sit at the bottom.
  int32_t top = cy - by - SysValue(SV_CYTITLEBAR) - gap;
  if (icon) {
    uint32_t ptr = (style & 0xF0) == 0x10 ? SPTR_ICONQUESTION : (style & 0xF0) == 0x20 ? SPTR_ICONWARNING
                   : (style & 0xF0) == 0x30 ? SPTR_ICONINFORMATION : SPTR_ICONERROR;
    MakeControl(frame, WC_STATIC, 0xB, "#" + std::to_string(ptr), 0xFFFF, bx + gap, top - SysValue(SV_CYICON),
                SysValue(SV_CXICON), SysValue(SV_CYICON));
  }
  MakeControl(frame, WC_STATIC, 1 | 0x4000 | 0x100, text, 0xFFFE, bx + gap + icon, top - textH, textWidth, textH);
  int32_t bxPos = bx + (inner - rowW) / 2, byPos = by + gap;
  for (size_t i = 0; i < ids.size(); ++i) {
    // The default index stays within the button set and Help is appended after it, so Help never
    // becomes the default.
    uint32_t bs = (i == 0 ? uint32_t(WS_GROUP) : 0u) | WS_TABSTOP | (ids[i] == MBID_HELP ? 0x100u : 0u) |
                  (i == defaultIndex ? 0x400u : 0u);
    MakeControl(frame, WC_BUTTON, bs, ButtonText(ids[i]), ids[i], bxPos + int32_t(i) * (buttonW + gap), byPos,
                buttonW, buttonH);
  }
  return frame;
}

// The low nibble picks the set and bits 8 and 9 the button. Style 0x104 gives set 4 and index 1,
// which is No; 0x204 asks for a third button that set 4 lacks and falls back to Yes. An unknown
// set gives MBID_ERROR and leaves the index alone.
uint32_t DefaultOf(uint32_t style, uint32_t *index) {
  uint32_t set = style & 0xF;
  if (set >= sizeof kButtonSets / sizeof kButtonSets[0]) return MBID_ERROR;
  const ButtonSet &b = kButtonSets[set];
  uint32_t i = (style >> 8) & 3;
  if (i >= b.count) i = 0;
  *index = i;
  return b.ids[i];
}

}  // namespace

bool AnswerByName(const std::string &name, int32_t *id) {
  // The position in the table is the id itself, so the order matters; the empty entry at 0 is
  // skipped.
  static const char *const kNames[] = {"", "ok", "cancel", "abort", "retry", "ignore", "yes", "no", "help", "enter"};
  std::string n;
  for (char c : name) n += char(tolower(uint8_t(c)));
  for (int i = 1; i <= 9; ++i)
    if (n == kNames[i]) {
      *id = i;
      return true;
    }
  char *end = nullptr;
  // Base 0 also takes hexadecimal, so "0x10" is 16. Trailing characters as in "6x", zero, negative
  // numbers and values above 0xFFFF are refused, and the id stays untouched.
  long v = strtol(n.c_str(), &end, 0);
  if (n.empty() || *end || v <= 0 || v > 0xFFFF) return false;
  *id = int32_t(v);
  return true;
}

bool AnswerMessageBox(uint32_t id) {
  if (gBoxes.empty()) return false;
  OpenBox *b = gBoxes.back();
  if (b->done) return true;
  b->answer = id ? id : b->defaultId;
  b->done = true;
  // The box tests done only between messages, so an empty message is posted to get WinGetMsg to
  // return.
  if (Window *w = Find(b->frame)) PostToQueue(QueueOfWindow(w), 0, WM_NULL, 0, 0);
  return true;
}

OS2API uint32_t WinMessageBox(uint32_t parent, uint32_t owner, uint32_t pszText, uint32_t pszCaption, uint32_t id,
                              uint32_t style) {
  std::string text, caption = "Error";
  {
    PmLock lock;
    if ((pszText && !GuestString(pszText, text)) || (pszCaption && !GuestString(pszCaption, caption)))
      return MBID_ERROR;
  }
  uint32_t defaultIndex = 0;
  uint32_t defaultId = DefaultOf(style, &defaultIndex);
  // A bad style is refused before anything is printed or created; it also keeps the later uses of
  // kButtonSets within the table.
  if (defaultId == MBID_ERROR) return MBID_ERROR;
  std::string shown = text;
  for (char &ch : shown)
    if (ch == '\r') ch = '\n';
  WriteError(caption + "\n" + shown + "\n");
  uint32_t hab, frame, ownerMain = 0;
  {
    PmLock lock;
    // Checked after the text was written, so a thread without a queue still shows what it asked.
    if (!MyQueue()) return defaultId;
    hab = AnchorOf(CurrentTid());
    Window *o = owner && owner != HWND_DESKTOP ? Find(owner) : nullptr;
    owner = o ? o->hwnd : 0;
    ownerMain = owner ? MainWindowOf(owner) : 0;
    if (!gFrameProc) gFrameProc = ClassByName("#1")->proc;
  }
  frame = Build(owner, caption, text, id, style, kButtonSets[style & 0xF], defaultIndex);
  if (!frame) return MBID_ERROR;
  OpenBox box;
  box.frame = frame;
  box.defaultId = defaultId;
  for (uint32_t i = 0; i < kButtonSets[style & 0xF].count; ++i)
    box.hasCancel = box.hasCancel || kButtonSets[style & 0xF].ids[i] == MBID_CANCEL;
  bool ownerWasEnabled = false;
  {
    PmLock lock;
    // Registered before the procedure is replaced, so MessageBoxProc can find the record from its
    // first message on.
    gBoxes.push_back(&box);
    WinSubclassWindow(frame, PublicAddress(&MessageBoxProc));
    if (ownerMain) {
      // Remembers the state so that a window already disabled, for example by an outer box, is not
      // enabled when this one ends.
      ownerWasEnabled = !Find(ownerMain)->Disabled();
      EnableWindow(ownerMain, false);
    }
    SetWindowPosition(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    if (uint32_t b = ChildWithId(frame, defaultId)) SetFocus(b);
  }
  bool quit = false;
  // The lock is not held here, since dispatching runs window procedures, and these may open a
  // further box.
  while (!box.done) {
    QMSG m;
    if (!WinGetMsg(hab, &m, 0, 0, 0)) {
      // The program is to end: the box goes with the default answer.
      quit = true;
      break;
    }
    WinDispatchMsg(hab, &m);
  }
  uint32_t answer = box.done ? box.answer : defaultId;
  {
    PmLock lock;
    // Removed by address rather than popped, since boxes of different threads can end in another
    // order than they were opened.
    gBoxes.erase(std::remove(gBoxes.begin(), gBoxes.end(), &box), gBoxes.end());
    // Looked up again because the owner may have been destroyed while the loop ran. It is enabled
    // and activated before the box is destroyed, so the activation returns to it.
    if (ownerMain && Find(ownerMain)) {
      if (ownerWasEnabled) EnableWindow(ownerMain, true);
      SetActiveWindow(ownerMain);
    }
  }
  WinDestroyWindow(frame);
  // This loop took the WM_QUIT meant for the program, so it is posted again for the outer message
  // loop.
  if (quit) WinPostMsg(0, WM_QUIT, 0, 0);
  return answer;
}

// Never sounds (there is no speaker); OS2RUN_LOG notes it as DosBeep does.
OS2API uint32_t WinAlarm(uint32_t desktop, uint32_t type) {
  if (type > 2) return 0;  // WA_WARNING, WA_NOTE, WA_ERROR
  if (const char *log = getenv("OS2RUN_LOG"); log && *log) {
    char line[64];
    int n = snprintf(line, sizeof line, "os2run: alarm %u\n", type);
    WriteError(std::string(line, size_t(n)));
  }
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(789, WinMessageBox),
    OS2_ENTRY(701, WinAlarm),
    OS2_ENTRY(0, MessageBoxProc),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
