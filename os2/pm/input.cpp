// WinSetFocus, WinFocusChange, WinQueryFocus, WinSetActiveWindow,
// WinQueryActiveWindow, WinSetCapture, WinQueryCapture,
// WinQueryPointerPos, WinSetPointerPos, WinGetKeyState,
// WinGetPhysKeyState, WinSetKeyboardStateTable, WinWindowFromPoint,
// WinSetSysModalWindow, WinQuerySysModalWindow, and the delivery of mouse
// and keyboard input.
#include "pm/input.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "guest/api.h"
#include "pm/clock.h"
#include "pm/menu.h"
#include "pm/messages.h"
#include "pm/position.h"
#include "pm/sysvalues.h"

namespace os2::pm {
namespace {

// Mouse actions of the system values: the message in the low word.
constexpr int32_t kCxMotion = 73, kCyMotion = 74, kBeginDrag = 75, kEndDrag = 76, kContextMenu = 79;

// Move, Down, Up, DblClk and Key come straight from an injection. The others are derived from
// button state by InjectMouseMove and InjectButton and queued as events of their own.
enum class Ev { Move, Down, Up, DblClk, Click, MotionStart, MotionEnd, BeginDrag, EndDrag, ContextMenu, Key };

struct InputEvent {
  Ev kind = Ev::Move;
  int button = 0;
  POINTL pt{0, 0};
  uint32_t kc = 0;       // KC_ shift state at the time of the event
  uint32_t mp1 = 0, mp2 = 0;  // WM_CHAR parameters
  uint32_t time = 0;
  // Identifies the event. TakeInput compares it after sending WM_HITTEST to see whether its copy
  // is still the front of the queue.
  uint64_t seq = 0;
};

// One queue serves the threads together. TakeInput looks at the front only, so an event meant for
// one thread holds back those behind it until that thread takes it, which keeps the input in
// order.
std::deque<InputEvent> gInput;
uint64_t gSeq = 0;
POINTL gPointer{0, 0};
uint8_t gKeys[256] = {};      // synchronous state: follows retrieved messages
uint8_t gPhys[256] = {};      // physical state: follows the events
uint32_t gCaptureTid = 0;     // thread of a HWND_THREADCAPTURE capture
uint32_t gUpTarget = 0;       // the window that got the last button release

// Mouse gesture state of the event stream.
struct ButtonState {
  bool down = false;
  uint32_t downTime = 0;
  POINTL downAt{0, 0};
  bool moved = false;         // moved beyond the motion distance while down
  bool hadDown = false;       // a previous press, for double clicks
  uint32_t lastDownTime = 0;
  POINTL lastDownAt{0, 0};
  bool lastWasDbl = false;
};
// Indexed by button number, 1 to 3; slot 0 is not used.
ButtonState gButtons[4];
bool gLoneCandidate = false;  // a shift key pressed with nothing after it

uint32_t ShiftFlags() {
  uint32_t kc = 0;
  if (gPhys[VK_SHIFT] & 0x80) kc |= KC_SHIFT;
  if (gPhys[VK_CTRL] & 0x80) kc |= KC_CTRL;
  if (gPhys[VK_ALT] & 0x80) kc |= KC_ALT;
  return kc;
}

// Stamps time and sequence number, then wakes the waiting threads, since the target is not known
// until TakeInput works it out. A key event brings its own flags from InjectKey, which may hold
// KC_LONEKEY; the other kinds get the shift state of this moment.
void Push(InputEvent e) {
  e.time = Now();
  e.seq = ++gSeq;
  if (e.kind != Ev::Key) e.kc = ShiftFlags();
  gInput.push_back(e);
  WakeAll();
}

// The messages of one button lie three apart, so an up of button 2 is WM_BUTTON1UP + 3. Move has
// button 0, which makes b wrap, but its case does not use b.
uint32_t MouseMessage(const InputEvent &e) {
  uint32_t b = uint32_t(e.button - 1) * 3;
  switch (e.kind) {
    case Ev::Move: return WM_MOUSEMOVE;
    case Ev::Down: return WM_BUTTON1DOWN + b;
    case Ev::Up: return WM_BUTTON1UP + b;
    case Ev::DblClk: return WM_BUTTON1DBLCLK + b;
    case Ev::Click: return WM_BUTTON1CLICK + b;
    case Ev::MotionStart: return WM_BUTTON1MOTIONSTART + b;
    case Ev::MotionEnd: return WM_BUTTON1MOTIONEND + b;
    case Ev::BeginDrag: return WM_BEGINDRAG;
    case Ev::EndDrag: return WM_ENDDRAG;
    case Ev::ContextMenu: return WM_CONTEXTMENU;
    default: return 0;
  }
}

// The right and top edges are outside: a window at x 100 with width 50 holds 100 to 149.
// Neighbours that touch therefore never both claim a point.
bool Contains(const Window *w, POINTL screen) {
  POINTL o = ScreenOrigin(w);
  return screen.x >= o.x && screen.x < o.x + w->cx && screen.y >= o.y && screen.y < o.y + w->cy;
}

// Windows under the point, the deepest and topmost first, then those
// below them in z-order, then their parents.
void Candidates(const Window *parent, POINTL pt, std::vector<uint32_t> &out) {
  // A child that is hidden or does not hold the point is skipped with its whole subtree. The
  // parent passed in is not added itself, so a search from Desktop() comes back empty where only
  // the desktop lies under the point.
  for (uint32_t h : parent->children) {
    Window *c = Find(h);
    if (!c || !c->Visible() || !Contains(c, pt)) continue;
    Candidates(c, pt, out);
    out.push_back(h);
  }
}

// Without a system modal window, or when its handle no longer names a window, input is open to
// all. Otherwise the window must lie inside the modal one or reach it through its chain of owners,
// as a dialog owned by the modal window does.
bool SysModalAllows(const Window *w) {
  uint32_t modal = S().sysModal;
  if (!modal || !Find(modal)) return true;
  if (IsDescendant(w->hwnd, modal)) return true;
  for (const Window *o = w; o; o = o->owner ? Find(o->owner) : nullptr)
    if (o->hwnd == modal) return true;
  return false;
}

// Brings the frame of a window forward and sounds the alarm: a press on
// a window that does not take input.
void RefuseClick(uint32_t hwnd) {
  uint32_t main = MainWindowOf(hwnd);
  if (main) SetWindowPosition(main, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

// The focus comes before the active window, and handles of windows that are gone are passed over.
// With 0, TakeInput drops the key.
uint32_t KeyTarget() {
  // In menu mode the open menu takes the keys.
  if (uint32_t menu = MenuKeyTarget()) return menu;
  State &s = S();
  if (s.focus && Find(s.focus)) return s.focus;
  if (s.active && Find(s.active)) return s.active;
  return 0;
}

// Builds mp1 of WM_CHAR: flags in the low word, a repeat count of 1 above them, the scan code in
// the top byte. Pressing 'a' (scan 0x1E) gives 0x1E01 in the high word. A release also carries
// KC_PREVDOWN.
uint32_t WmCharFor(uint32_t vk, uint32_t ch, uint32_t scan, bool up, uint32_t kc) {
  uint32_t fs = KC_SCANCODE | kc;
  if (vk) fs |= KC_VIRTUALKEY;
  if (ch) fs |= KC_CHAR;
  if (up) fs |= KC_KEYUP | KC_PREVDOWN;
  return fs | (1u << 16) | ((scan & 0xFF) << 24);
}

bool IsModifier(uint32_t vk) { return vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT; }

}  // namespace

// ---- keys ----

namespace {

// A ch of 0 marks a key that types no character; WmCharFor then leaves out KC_CHAR.
struct NamedKey {
  const char *name;
  uint32_t vk, ch, scan;
};
// Scan codes of the PC keyboard as OS/2 reports them (the cursor block at
// 0x60 and up).
constexpr NamedKey kNamedKeys[] = {
    {"esc", VK_ESC, 0x1B, 0x01},     {"backspace", VK_BACKSPACE, 0x08, 0x0E}, {"tab", VK_TAB, 0x09, 0x0F},
    {"enter", VK_NEWLINE, 0x0D, 0x1C}, {"ctrl", VK_CTRL, 0, 0x1D},            {"shift", VK_SHIFT, 0, 0x2A},
    {"alt", VK_ALT, 0, 0x38},        {"space", VK_SPACE, 0x20, 0x39},       {"capslock", VK_CAPSLOCK, 0, 0x3A},
    {"f1", VK_F1, 0, 0x3B},          {"f2", VK_F2, 0, 0x3C},                {"f3", VK_F3, 0, 0x3D},
    {"f4", VK_F4, 0, 0x3E},          {"f5", VK_F5, 0, 0x3F},                {"f6", VK_F6, 0, 0x40},
    {"f7", VK_F7, 0, 0x41},          {"f8", VK_F8, 0, 0x42},                {"f9", VK_F9, 0, 0x43},
    {"f10", VK_F10, 0, 0x44},        {"numlock", VK_NUMLOCK, 0, 0x45},      {"scrolllock", VK_SCRLLOCK, 0, 0x46},
    {"f11", VK_F11, 0, 0x57},        {"f12", VK_F12, 0, 0x58},              {"padenter", VK_ENTER, 0x0D, 0x5A},
    {"home", VK_HOME, 0, 0x60},      {"up", VK_UP, 0, 0x61},                {"pageup", VK_PAGEUP, 0, 0x62},
    {"left", VK_LEFT, 0, 0x63},      {"right", VK_RIGHT, 0, 0x64},          {"end", VK_END, 0, 0x65},
    {"down", VK_DOWN, 0, 0x66},      {"pagedown", VK_PAGEDOWN, 0, 0x67},    {"insert", VK_INSERT, 0, 0x68},
    {"delete", VK_DELETE, 0, 0x69},  {"backtab", VK_BACKTAB, 0, 0x0F},
};

// The US keyboard: the scan code of each printable character, unshifted
// and shifted rows.
constexpr const char *kRows = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
constexpr const char *kShiftedRows = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
// Runs parallel to kRows and kShiftedRows: one index means one key in all three, so they must keep
// the same length and order. 'a' and 'A' are both at index 24 and give scan code 30.
constexpr uint8_t kRowScans[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37,
                                 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};

}  // namespace

// Blank, tab and line ends go through the name table because they have virtual keys; the other
// characters get vk 0. On failure *key is left as it was.
bool KeyForChar(char c, KeyStroke *key) {
  if (c == ' ') return KeyByName("space", key);
  if (c == '\t') return KeyByName("tab", key);
  if (c == '\r' || c == '\n') return KeyByName("enter", key);
  const char *p = strchr(kRows, c);
  bool shifted = false;
  if (!p || !c) {
    // strchr also finds the terminating zero, hence the test of c beside the one of p. '!' is
    // found here at index 0 and gets scan code 2, the key of '1', with shifted set.
    p = strchr(kShiftedRows, c);
    shifted = true;
    if (!p || !c) return false;
    *key = KeyStroke{0, uint32_t(uint8_t(c)), kRowScans[p - kShiftedRows], true};
    return true;
  }
  *key = KeyStroke{0, uint32_t(uint8_t(c)), kRowScans[p - kRows], shifted};
  return true;
}

// Names match in any case. A single character that is no name goes on to KeyForChar in lower case,
// so "A" gives the 'a' key without Shift. The two functions call each other, but the names
// KeyForChar asks for are in the table, so this ends.
bool KeyByName(const std::string &name, KeyStroke *key) {
  std::string n;
  for (char c : name) n += char(tolower(uint8_t(c)));
  for (const NamedKey &k : kNamedKeys)
    if (n == k.name) {
      *key = KeyStroke{k.vk, k.ch, k.scan, false};
      return true;
    }
  if (n.size() == 1) return KeyForChar(n[0], key);
  return false;
}

// ---- injection ----

void InjectMouseMove(int32_t x, int32_t y) {
  PmLock lock;
  gPointer = {x, y};
  for (int b = 1; b <= 3; ++b) {
    ButtonState &bs = gButtons[b];
    // Once moved is set the gesture is not reported again until the next press clears it.
    if (!bs.down || bs.moved) continue;
    int32_t dx = x - bs.downAt.x, dy = y - bs.downAt.y;
    if (std::abs(dx) >= SysValue(kCxMotion) || std::abs(dy) >= SysValue(kCyMotion)) {
      // The pointer moved far enough with the button down: a drag begins.
      bs.moved = true;
      // The motion start is queued ahead of the move that caused it and carries the place of the
      // press, so a drag begins on what was under the pointer when the button went down.
      Push({Ev::MotionStart, b, bs.downAt});
      // The low word of the system value names the message that starts a drag. If it is the motion
      // start of button 2, only b = 2 matches, at WM_BUTTON1MOTIONSTART + 3.
      if (uint32_t(SysValue(kBeginDrag) & 0xFFFF) == WM_BUTTON1MOTIONSTART + uint32_t(b - 1) * 3)
        Push({Ev::BeginDrag, b, bs.downAt});
    }
  }
  Push({Ev::Move, 0, gPointer});
}

void InjectButton(int button, bool down, int32_t x, int32_t y) {
  PmLock lock;
  if (button < 1 || button > 3) return;
  // A click while Shift, Ctrl or Alt is held means that key was not pressed alone, so its release
  // gets no KC_LONEKEY.
  gLoneCandidate = false;
  if (x != gPointer.x || y != gPointer.y) {
    gPointer = {x, y};
    Push({Ev::Move, 0, gPointer});
  }
  ButtonState &bs = gButtons[button];
  uint8_t vk = uint8_t(VK_BUTTON1 + button - 1);
  if (down) {
    // Bit 7 says down, bit 0 flips with each press. From 0x00, a press gives 0x81, the release
    // 0x01, the next press 0x80 and its release 0x00.
    gPhys[vk] = uint8_t((gPhys[vk] & 1) ^ 1) | 0x80;
    // A second press of the same button soon after and near the first.
    bool dbl = bs.hadDown && !bs.lastWasDbl && Now() - bs.lastDownTime <= uint32_t(SysValue(SV_DBLCLKTIME)) &&
               std::abs(x - bs.lastDownAt.x) <= SysValue(SV_CXDBLCLK) &&
               std::abs(y - bs.lastDownAt.y) <= SysValue(SV_CYDBLCLK);
    // A press of another button in between breaks a double click: left, right, left gives three
    // plain presses.
    for (int other = 1; other <= 3; ++other)
      if (other != button) gButtons[other].hadDown = false;
    bs.down = true;
    bs.moved = false;
    bs.downTime = Now();
    bs.downAt = {x, y};
    bs.hadDown = true;
    bs.lastDownTime = Now();
    bs.lastDownAt = {x, y};
    // A press after a double click starts afresh: four quick presses on one spot give Down,
    // DblClk, Down, DblClk.
    bs.lastWasDbl = dbl;
    Push({dbl ? Ev::DblClk : Ev::Down, button, gPointer});
  } else {
    gPhys[vk] &= 0x7F;
    bool wasDown = bs.down;
    bs.down = false;
    // The release must be queued before what is derived from it: TakeInput notes the release's
    // window in gUpTarget when it removes it, and sends the following click or drag end there.
    Push({Ev::Up, button, gPointer});
    // A release whose press was never seen gives the up message alone, with no click or motion
    // end.
    if (!wasDown) return;
    // A press that became a motion ends as one and yields no click; only a press that stayed
    // within the motion distance gives a click, and with it perhaps a context menu.
    if (bs.moved) {
      Push({Ev::MotionEnd, button, gPointer});
      if (uint32_t(SysValue(kEndDrag) & 0xFFFF) == WM_BUTTON1MOTIONEND + uint32_t(button - 1) * 3)
        Push({Ev::EndDrag, button, gPointer});
    } else {
      Push({Ev::Click, button, gPointer});
      if (uint32_t(SysValue(kContextMenu) & 0xFFFF) == WM_BUTTON1CLICK + uint32_t(button - 1) * 3)
        Push({Ev::ContextMenu, button, gPointer});
    }
  }
}

void InjectKey(const KeyStroke &key, bool up) {
  PmLock lock;
  uint32_t vk = key.vk;
  if (vk) {
    if (up)
      gPhys[vk] &= 0x7F;
    else
      gPhys[vk] = uint8_t((gPhys[vk] & 1) ^ 1) | 0x80;
  }
  // Taken after gPhys has been updated, so a release of Shift no longer counts Shift as held.
  uint32_t kc = ShiftFlags();
  if (IsModifier(vk)) {
    // Down of Shift, Ctrl or Alt sets its own flag; up has it cleared.
    if (!up) {
      gLoneCandidate = true;
    } else if (gLoneCandidate) {
      // Shift down, Shift up marks the release as a lone key. With an 'a' in between, the branch
      // for other keys has cleared the candidate and the release stays plain.
      kc |= KC_LONEKEY;
      gLoneCandidate = false;
    }
  } else {
    gLoneCandidate = false;
  }
  if (vk == VK_SHIFT && !up) kc |= KC_SHIFT;
  if (vk == VK_CTRL && !up) kc |= KC_CTRL;
  if (vk == VK_ALT && !up) kc |= KC_ALT;
  // A character key types its character as if Ctrl and Alt were not held;
  // Shift picks the shifted character.
  uint32_t ch = key.ch;
  // Only letters are raised here, 'a' to 'A'. A character such as '!' arrives from KeyForChar
  // already in its shifted form, with key.shifted set.
  if (!vk && ch && (kc & KC_SHIFT) && islower(int(ch))) ch = uint32_t(toupper(int(ch)));
  if (key.shifted) kc |= KC_SHIFT;
  // Only the message gets VK_BACKTAB. gPhys was updated above under VK_TAB, so the physical state
  // of the key stays in one place whatever Shift does.
  if (vk == VK_TAB && (kc & KC_SHIFT)) vk = VK_BACKTAB;
  InputEvent e;
  e.kind = Ev::Key;
  e.kc = kc;
  e.mp1 = WmCharFor(vk, ch, key.scan, up, kc);
  e.mp2 = Mp2(ch, vk);
  Push(e);
}

bool InputPending() { return !gInput.empty(); }

POINTL PointerPosition() { return gPointer; }

// ---- delivery ----

bool TakeInput(Queue *q, QMSG *out, uint32_t filter, uint32_t first, uint32_t last, bool remove, bool probe) {
  // Two zeros accept everything. With first above last the range is turned inside out: first 0x200
  // and last 0x100 accept messages up to 0x100 and from 0x200 on.
  auto inRange = [&](uint32_t msg) {
    if (first == 0 && last == 0) return true;
    if (first <= last) return msg >= first && msg <= last;
    return msg <= last || msg >= first;
  };
  // Each turn settles the front event: it becomes the message, it stays while false is returned,
  // or it is dropped and the next one is tried. A probe drops nothing and sends no message; it
  // just tells whether something is there.
  for (;;) {
    if (gInput.empty()) return false;
    // A copy, because the window procedure called for WM_HITTEST can cause the queue to change
    // under a reference.
    InputEvent e = gInput.front();
    if (e.kind == Ev::Key) {
      uint32_t target = KeyTarget();
      Window *w = Find(target);
      if (!w || (!probe && !SysModalAllows(w))) {
        if (probe) return false;
        gInput.pop_front();  // nobody takes keys now
        continue;
      }
      // The event belongs to another thread. It stays in front and that thread's queue is woken to
      // fetch it; the test comes before the filter, since this caller's filter says nothing about
      // the other thread.
      if (w->tid != q->tid) {
        if (Queue *other = QueueOfWindow(w)) WakeQueue(other);
        return false;
      }
      if (!inRange(WM_CHAR) || (filter && !IsDescendant(target, filter))) return false;
      *out = QMSG{target, WM_CHAR, e.mp1, e.mp2, e.time, e.pt, 0};
      if (remove) gInput.pop_front();
      return true;
    }
    uint32_t msg = MouseMessage(e);
    State &s = S();
    uint32_t target = 0;
    int32_t hit = HT_NORMAL;
    POINTL local = e.pt;
    if (s.capture == HWND_THREADCAPTURE) {
      if (gCaptureTid != q->tid) {
        if (Queue *other = QueueOfThread(gCaptureTid)) WakeQueue(other);
        return false;
      }
      // A thread capture names no window: the message goes out with handle 0 and screen
      // coordinates, and a caller that filters by window gets nothing.
      if (!inRange(msg) || filter) return false;
      uint32_t mp2 = e.kind == Ev::ContextMenu ? 1 : Mp2(0, e.kc);
      *out = QMSG{0, msg, Mp2(uint32_t(e.pt.x), uint32_t(e.pt.y)), mp2, e.time, e.pt, 0};
      if (remove) gInput.pop_front();
      // What follows this release once the capture has gone (a drag loop
      // that ended at the UP) goes to the window under the pointer.
      if (remove && e.kind == Ev::Up) gUpTarget = 0;
      return true;
    }
    // What follows a release (the click, the end of a drag) goes where the
    // release went.
    bool followsUp = e.kind == Ev::Click || e.kind == Ev::MotionEnd || e.kind == Ev::EndDrag ||
                     e.kind == Ev::ContextMenu;
    // Example: a window that captured the mouse gives the capture up while handling the button up.
    // The click behind it still goes to that window, though the pointer may be over another.
    if (followsUp && gUpTarget && Find(gUpTarget)) {
      target = gUpTarget;
    } else if (s.capture && Find(s.capture)) {
      target = s.capture;
      // No WM_HITTEST is sent to a capturing window, so the hit code in mp2 is 0. The pointer may
      // be outside it, which makes the local coordinates negative to the left of or below its
      // origin.
      hit = 0;
    } else {
      std::vector<uint32_t> cands;
      Candidates(Desktop(), e.pt, cands);
      bool resolved = false;
      for (uint32_t h : cands) {
        Window *w = Find(h);
        if (!w) continue;
        // The first window under the point decides. If the system modal window shuts it out, the
        // event is discarded below and not offered to a window further down.
        if (!SysModalAllows(w)) {
          hit = HT_DISCARD;
          target = h;
          resolved = true;
          break;
        }
        // Hit testing is left to the thread that owns the window: the search stops here and the
        // check below wakes that thread, which runs the same search for itself.
        if (w->tid != q->tid) {
          target = h;
          resolved = true;
          break;
        }
        int32_t r = InputDisabled(w) ? HT_ERROR : HT_NORMAL;
        if (w->cls && (w->cls->style & CS_HITTEST)) {
          // A probe may not send messages, so it takes the window as hit without asking. It can
          // therefore report input that the real hit test later passes on or discards.
          if (probe) {
            target = h;
            resolved = true;
            break;
          }
          POINTL o = ScreenOrigin(w);
          uint64_t seq = e.seq;
          r = int32_t(Send(h, WM_HITTEST, Mp2(uint32_t(e.pt.x - o.x), uint32_t(e.pt.y - o.y)), 0));
          // The procedure may have fetched input itself while answering. If the front is now
          // another event, the answer is void; nothing is resolved and the outer loop starts over
          // with the new front.
          if (gInput.empty() || gInput.front().seq != seq) break;  // the queue changed meanwhile
        }
        // The window lets the point through, so the next candidate is asked: a sibling below it,
        // or else its parent.
        if (r == HT_TRANSPARENT) continue;
        target = h;
        hit = r;
        resolved = true;
        break;
      }
      if (!resolved && !target) {
        if (gInput.empty() || gInput.front().seq != e.seq) continue;
        if (probe) return false;
        gInput.pop_front();  // over no window: the desktop's
        continue;
      }
    }
    Window *w = Find(target);
    if (!w) {
      if (probe) return false;
      gInput.pop_front();
      continue;
    }
    if (w->tid != q->tid) {
      if (Queue *other = QueueOfWindow(w)) WakeQueue(other);
      return false;
    }
    // Only a press on a refusing window raises its main window. Moves and releases there vanish
    // without effect.
    if (hit == HT_DISCARD || hit == HT_ERROR) {
      if (probe) return false;
      gInput.pop_front();
      if (hit == HT_ERROR && (e.kind == Ev::Down || e.kind == Ev::DblClk)) RefuseClick(target);
      continue;
    }
    if (!inRange(msg) || (filter && !IsDescendant(target, filter))) return false;
    // Only a real removal counts; a peek that leaves the release in the queue must not redirect
    // anything.
    if (remove && e.kind == Ev::Up) gUpTarget = target;
    POINTL o = ScreenOrigin(w);
    // A point at 130,220 on the screen is 30,20 in a window whose origin is 100,200.
    local = {e.pt.x - o.x, e.pt.y - o.y};
    uint32_t mp1 = Mp2(uint32_t(local.x), uint32_t(local.y));
    uint32_t mp2 = e.kind == Ev::ContextMenu || e.kind == Ev::BeginDrag || e.kind == Ev::EndDrag
                       ? 1u
                       : Mp2(uint32_t(uint16_t(int16_t(hit))), e.kc);
    *out = QMSG{target, msg, mp1, mp2, e.time, e.pt, 0};
    if (remove) gInput.pop_front();
    return true;
  }
}

// Peeks with probe set, so nothing is taken or sent. The result is 1 for a key, 4 for a move, 2
// for other mouse input, and 0 when the front event is not for this queue.
uint32_t InputStatus(Queue *q) {
  QMSG m;
  if (!TakeInput(q, &m, 0, 0, 0, false, true)) return 0;
  if (m.msg == WM_CHAR) return 1;
  return m.msg == WM_MOUSEMOVE ? 4 : 2;
}

// Keeps gKeys in step with the messages a program has retrieved, while gPhys may already be ahead.
// A down with KC_PREVDOWN is a repeat and must not flip the toggle bit again. Keys without a
// virtual key leave no trace.
void NoteKeyMessage(const QMSG &m) {
  uint32_t fs = Low(m.mp1), vk = High(m.mp2);
  if (!(fs & KC_VIRTUALKEY) || vk > 255) return;
  if (fs & KC_KEYUP)
    gKeys[vk] &= 0x7F;
  else if (!(fs & KC_PREVDOWN))
    gKeys[vk] = uint8_t((gKeys[vk] & 1) ^ 1) | 0x80;
}

void NoteMouseMessage(const QMSG &m) {
  if (m.msg < WM_BUTTON1DOWN || m.msg > WM_BUTTON3DBLCLK) return;
  // Three messages per button, in the order down, up, double click. WM_BUTTON2UP is 4 above
  // WM_BUTTON1DOWN, which gives b = 1 and kind = 1.
  uint32_t b = (m.msg - WM_BUTTON1DOWN) / 3, kind = (m.msg - WM_BUTTON1DOWN) % 3;
  uint8_t &k = gKeys[VK_BUTTON1 + b];
  if (kind == 1)
    k &= 0x7F;
  else
    k = uint8_t((k & 1) ^ 1) | 0x80;
}

void ForgetWindowInput(uint32_t hwnd) {}

// A disabled parent disables everything inside it; the root itself is not looked at. A null window
// counts as enabled.
bool InputDisabled(const Window *w) {
  for (; w && !IsRoot(w); w = Find(w->parent))
    if (w->Disabled()) return true;
  return false;
}

// ---- focus and activation ----

namespace {

void SetFrameFlag(uint32_t frame, uint16_t flag, bool on) {
  Window *f = Find(frame);
  if (!f || !f->cls || f->cls->wc != WC_FRAME) return;
  uint16_t v = f->Word16(QWS_FLAGS);
  f->SetWord16(QWS_FLAGS, on ? uint16_t(v | flag) : uint16_t(v & ~flag));
}

// The window a main window hands the focus to when it becomes active:
// the child that had it when it was deactivated, else its client, else
// itself.
uint32_t FocusWithin(uint32_t main) {
  // The saved window is used only if it still exists, still lies inside this frame and can take
  // input, for all that may have changed while the frame was inactive.
  Window *m = Find(main);
  if (!m) return 0;
  if (m->cls && m->cls->wc == WC_FRAME) {
    uint32_t saved = m->Word32(QWL_HWNDFOCUSSAVE);
    if (saved && Find(saved) && IsDescendant(saved, main) && !InputDisabled(Find(saved))) return saved;
    if (uint32_t client = ChildWithId(main, FID_CLIENT)) return client;
  }
  return main;
}

}  // namespace

namespace {
// A single slot, 0 when nothing waits: a later request during the same focus change replaces the
// earlier one.
uint32_t gDeferredFocus = 0;
}

void DeferFocus(uint32_t hwnd) {
  if (S().focusChanging)
    gDeferredFocus = RealHandle(hwnd);
  else
    SetFocus(hwnd);
}

bool FocusChange(uint32_t newFocus, uint32_t fl) {
  State &s = S();
  newFocus = RealHandle(newFocus);
  if (newFocus == s.desktop) newFocus = 0;
  // A focus change whose frame is no longer on the stack (a handler left
  // it by an exception) is over.
  volatile char here = 0;
  // The stack grows downwards, so a call nested in a running change has a lower address than the
  // saved frame and is refused. If the saved one was 0x9000 and this call is at 0xA000, that frame
  // has been left and the flag is stale.
  if (s.focusChanging && s.focusChangeFrame < uintptr_t(&here)) s.focusChanging = false;
  if (s.focusChanging) {
    SetError(PMERR_CANNOT_SET_FOCUS);
    return false;
  }
  uint32_t oldFocus = s.focus;
  uint32_t oldActive = s.active;
  uint32_t newActive = newFocus ? MainWindowOf(newFocus) : 0;
  if (newFocus && !newActive) newActive = oldActive;  // an object window
  if (oldFocus == newFocus && oldActive == newActive) return true;
  s.focusChanging = true;
  s.focusChangeFrame = uintptr_t(&here);
  uint32_t flags = fl & 0xFFFF;
  // The old window is told while s.focus still names it, the new one after the switch. A handler
  // may destroy windows, so the handles are looked up again before each later step.
  if (oldFocus && Find(oldFocus)) Send(oldFocus, WM_FOCUSCHANGE, newFocus, Mp2(0, flags));
  s.focus = newFocus;
  if (newFocus && Find(newFocus)) Send(newFocus, WM_FOCUSCHANGE, oldFocus, Mp2(1, flags));
  bool activeChanges = oldActive != newActive;
  if (oldFocus && Find(oldFocus) && oldFocus != newFocus && !(fl & FC_NOLOSEFOCUS))
    Send(oldFocus, WM_SETFOCUS, newFocus, 0);
  // The focus window is saved in the frame before the deactivation messages go out; FocusWithin
  // reads it when the frame becomes active again.
  if (activeChanges && oldActive && Find(oldActive)) {
    if (Window *oa = Find(oldActive); oa && oa->cls && oa->cls->wc == WC_FRAME && oldFocus &&
                                      IsDescendant(oldFocus, oldActive))
      oa->SetWord32(QWL_HWNDFOCUSSAVE, oldFocus);
    if (!(fl & FC_NOLOSESELECTION)) Send(oldActive, WM_SETSELECTION, 0, 0);
    SetFrameFlag(oldActive, FF_SELECTED, false);
    // From here until the new window is entered, no window counts as active, also while the old
    // one handles WM_ACTIVATE.
    s.active = 0;
    SetFrameFlag(oldActive, FF_ACTIVE, false);
    if (!(fl & FC_NOLOSEACTIVE)) Send(oldActive, WM_ACTIVATE, 0, oldActive);
  }
  if (activeChanges) {
    s.active = newActive;
    if (newActive && Find(newActive)) {
      // FF_ACTIVE is set before WM_ACTIVATE and FF_SELECTED after WM_SETSELECTION, so a handler
      // sees the frame already active but not yet selected.
      SetFrameFlag(newActive, FF_ACTIVE, true);
      if (!(fl & FC_NOBRINGTOTOP)) SetWindowPosition(newActive, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
      if (!(fl & FC_NOSETACTIVE)) Send(newActive, WM_ACTIVATE, 1, newActive);
      if (!(fl & FC_NOSETSELECTION)) Send(newActive, WM_SETSELECTION, 1, 0);
      SetFrameFlag(newActive, FF_SELECTED, true);
    }
  }
  if (newFocus && Find(newFocus) && oldFocus != newFocus && !(fl & FC_NOSETFOCUS))
    Send(newFocus, WM_SETFOCUS, oldFocus, 1);
  // Must be cleared before the deferred request runs, or the nested FocusChange would refuse it.
  // The slot is emptied first as well, so the request is not carried out twice.
  s.focusChanging = false;
  if (uint32_t next = gDeferredFocus) {
    gDeferredFocus = 0;
    if (Find(next)) FocusChange(next, 0);
  }
  // The window under the pointer hears of it (its shape may change).
  std::vector<uint32_t> under;
  Candidates(Desktop(), gPointer, under);
  // Added only when no input waits.
  if (!under.empty() && gInput.empty()) Push({Ev::Move, 0, gPointer});
  return true;
}

bool SetFocus(uint32_t hwnd) { return FocusChange(hwnd, 0); }

// Activation follows from the focus: FocusChange makes the main window of the new focus active.
// Nothing is done if the window is already active and holds the focus, so a focus on one of its
// controls stays there.
bool SetActiveWindow(uint32_t hwnd) {
  uint32_t main = MainWindowOf(hwnd);
  if (!main) main = RealHandle(hwnd);
  State &s = S();
  if (s.active == main && s.focus && IsDescendant(s.focus, main)) return true;
  return FocusChange(FocusWithin(main), 0);
}

// ---- entry points ----

OS2API uint32_t WinFocusChange(uint32_t desktop, uint32_t hwnd, uint32_t fl) {
  PmLock lock;
  if (hwnd && !FindOrFail(hwnd)) return 0;
  return FocusChange(hwnd, fl) ? 1 : 0;
}

OS2API uint32_t WinSetFocus(uint32_t desktop, uint32_t hwnd) {
  PmLock lock;
  if (hwnd && !FindOrFail(hwnd)) return 0;
  return SetFocus(hwnd) ? 1 : 0;
}

OS2API uint32_t WinQueryFocus(uint32_t desktop) {
  PmLock lock;
  return S().focus;
}

OS2API uint32_t WinSetActiveWindow(uint32_t desktop, uint32_t hwnd) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  return SetActiveWindow(hwnd) ? 1 : 0;
}

OS2API uint32_t WinQueryActiveWindow(uint32_t parent) {
  PmLock lock;
  if (RealHandle(parent) != S().desktop) {
    // The active child of another window: the child that holds the focus.
    Window *p = FindOrFail(parent);
    if (!p) return 0;
    for (uint32_t c : p->children)
      if (S().focus && IsDescendant(S().focus, c)) return c;
    return 0;
  }
  return S().active;
}

OS2API uint32_t WinSetCapture(uint32_t desktop, uint32_t hwnd) {
  PmLock lock;
  State &s = S();
  if (hwnd == HWND_THREADCAPTURE) {
    s.capture = HWND_THREADCAPTURE;
    // HWND_THREADCAPTURE does not tell whose capture it is, so the thread is kept beside it for
    // TakeInput.
    gCaptureTid = CurrentTid();
    return 1;
  }
  if (hwnd && !FindOrFail(hwnd)) return 0;
  uint32_t real = RealHandle(hwnd);
  if (real == s.desktop) real = 0;
  // Another thread's capture stays.
  if (s.capture && s.capture != HWND_THREADCAPTURE && real) {
    Window *holder = Find(s.capture);
    if (holder && holder->tid != CurrentTid()) return 0;
  }
  bool releasing = !real && s.capture;
  s.capture = real;
  // The window now under the pointer gets a move, although the mouse has not stirred, and so
  // learns that the pointer is over it.
  if (releasing) Push({Ev::Move, 0, gPointer});
  return 1;
}

OS2API uint32_t WinQueryCapture(uint32_t desktop) {
  PmLock lock;
  return S().capture == HWND_THREADCAPTURE ? HWND_THREADCAPTURE : S().capture;
}

OS2API uint32_t WinQueryPointerPos(uint32_t desktop, POINTL *pptl) {
  PmLock lock;
  return GuestWrite(uint32_t(uintptr_t(pptl)), gPointer) ? 1 : 0;
}

OS2API uint32_t WinSetPointerPos(uint32_t desktop, int32_t x, int32_t y) {
  InjectMouseMove(x, y);
  return 1;
}

OS2API int32_t WinGetKeyState(uint32_t desktop, int32_t vk) {
  PmLock lock;
  if (vk < 0 || vk > 255) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  // The first press of a key reads as 0x8001, after its release 1, during the second press 0x8000.
  return ((gKeys[vk] & 0x80) ? 0x8000 : 0) | (gKeys[vk] & 1);
}

OS2API int32_t WinGetPhysKeyState(uint32_t desktop, int32_t scan) {
  PmLock lock;
  if (scan < 0 || scan > 255) return 0;
  // The physical table is kept by virtual key; scan codes of the keys
  // that have one map onto it.
  for (const NamedKey &k : kNamedKeys)
    if (k.scan == uint32_t(scan)) return ((gPhys[k.vk] & 0x80) ? 0x8000 : 0) | (gPhys[k.vk] & 1);
  // Keys outside the name table, such as the letters, end here with 0. Scan code 0x0F is listed
  // twice; "tab" comes first and wins, which fits InjectKey's tracking under VK_TAB.
  return 0;
}

OS2API uint32_t WinSetKeyboardStateTable(uint32_t desktop, uint8_t *table, uint32_t set) {
  PmLock lock;
  // Copies the whole 256-byte table of the synchronous state; gPhys is not touched.
  if (set) return guest::Read(gKeys, table, 256) ? 1 : 0;
  return guest::Write(table, gKeys, 256) ? 1 : 0;
}

OS2API uint32_t WinWindowFromPoint(uint32_t parent, const POINTL *pptl, uint32_t children) {
  PmLock lock;
  Window *p = FindOrFail(parent);
  POINTL pt;
  if (!p || !GuestRead(uint32_t(uintptr_t(pptl)), pt)) return 0;
  POINTL o = ScreenOrigin(p);
  // The point comes in relative to the parent and is compared in screen coordinates, so the
  // descent needs no conversion at each level.
  POINTL screen{pt.x + o.x, pt.y + o.y};
  if (!IsRoot(p) && !Contains(p, screen)) return 0;
  Window *at = p;
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (uint32_t h : at->children) {
      Window *c = Find(h);
      if (c && c->Visible() && Contains(c, screen)) {
        at = c;
        // With children 0 the search stops at the first level. Otherwise it goes on down from the
        // window found, until no visible child holds the point; if none ever did, the parent
        // itself is the answer.
        deeper = children != 0;
        break;
      }
    }
  }
  return at->hwnd;
}

OS2API uint32_t WinSetSysModalWindow(uint32_t desktop, uint32_t hwnd) {
  PmLock lock;
  if (hwnd && !FindOrFail(hwnd)) return 0;
  // Set before the activation; a zero handle ends the modal state and leaves the active window
  // alone.
  S().sysModal = RealHandle(hwnd);
  if (hwnd) SetActiveWindow(hwnd);
  return 1;
}

OS2API uint32_t WinQuerySysModalWindow(uint32_t desktop) {
  PmLock lock;
  // A modal window that has been destroyed reads as none, the same rule SysModalAllows follows.
  return S().sysModal && Find(S().sysModal) ? S().sysModal : 0;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(746, WinFocusChange),      OS2_ENTRY(860, WinSetFocus),           OS2_ENTRY(817, WinQueryFocus),
    OS2_ENTRY(851, WinSetActiveWindow),  OS2_ENTRY(799, WinQueryActiveWindow),  OS2_ENTRY(852, WinSetCapture),
    OS2_ENTRY(804, WinQueryCapture),     OS2_ENTRY(823, WinQueryPointerPos),    OS2_ENTRY(867, WinSetPointerPos),
    OS2_ENTRY(752, WinGetKeyState),      OS2_ENTRY(758, WinGetPhysKeyState),    OS2_ENTRY(921, WinSetKeyboardStateTable),
    OS2_ENTRY(900, WinWindowFromPoint),  OS2_ENTRY(872, WinSetSysModalWindow),  OS2_ENTRY(827, WinQuerySysModalWindow),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
