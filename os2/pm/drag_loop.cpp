// DrgDrag, DrgSendTransferMsg, DrgGetPS, DrgReleasePS: the drag itself,
// a modal loop on the source's thread that the mouse (the input script's
// press, move and release) drives.
//
// The loop captures the mouse for its thread and reads the thread's
// messages.  Each pointer move (and each change of Shift, Ctrl or Alt)
// sends DM_DRAGOVER to the window under the pointer and DM_DRAGOVERNOTIFY
// with its answer to the source; a window the pointer leaves after a
// DM_DRAGOVER gets DM_DRAGLEAVE; DOR_NEVERDROP silences a window until the
// pointer comes back to it.  Releasing the terminating button (or, for
// VK_ENDDRAG, the end of the drag gesture, WM_ENDDRAG) over a window whose
// last answer was DOR_DROP sends it DM_DROP and returns it; Esc, F1 (which
// posts DM_DROPHELP) and a release anywhere else cancel and return 0.
//
// The stand-in writes hwndSource, xDrop and yDrop into the DRAGINFO
// itself, and usOperation follows the keys: Ctrl copy, Shift move, both
// link, none the source's own choice (or, when that is DO_DEFAULT or
// DO_UNKNOWN, the operation the target answered with when it drops).
#include <cstring>
#include <set>
#include <vector>

#include "pm/drag.h"
#include "pm/entries.h"
#include "pm/messages.h"
#include "pm/pm_state.h"
#include "pm/pointers.h"

namespace os2::pm {
namespace {

constexpr uint32_t DM_DRAGOVERNOTIFY = 0x321, DM_RENDERCOMPLETE = 0x328, DM_RENDER = 0x329, DM_DROPHELP = 0x32C,
                   DM_DRAGLEAVE = 0x32D, DM_DRAGOVER = 0x32E, DM_DROP = 0x32F;
constexpr uint32_t DOR_DROP = 1, DOR_NEVERDROP = 3;
constexpr uint16_t DO_DEFAULT = 0xBFFE, DO_UNKNOWN = 0xBFFF, DO_COPY = 0x10, DO_LINK = 0x18, DO_MOVE = 0x20;
constexpr uint32_t VK_ENDDRAG = 0x38, DRG_ICON = 1;
constexpr uint32_t PMERR_NOT_DRAGGING = 0x1F00, PMERR_ALREADY_DRAGGING = 0x1F01;

struct Drag {
  bool running = false;
  uint32_t source = 0, info = 0;
  uint16_t operation = DO_DEFAULT;  // the source's choice
  uint32_t target = 0;              // the window under the pointer
  bool toldTarget = false;          // it got DM_DRAGOVER since the pointer came
  bool neverDrop = false;
  uint32_t reply = 0;               // its last answer
  POINTL at{0, 0};
  std::set<uint32_t> spaces;        // DrgGetPS's
};
Drag gDrag;

drag::DRAGINFO *Info() { return reinterpret_cast<drag::DRAGINFO *>(uintptr_t(gDrag.info)); }

// The deepest visible window under a screen point, 0 over the bare desktop.
uint32_t WindowUnder(POINTL pt) {
  PmLock lock;
  Window *at = Desktop();
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (uint32_t h : at->children) {
      Window *c = Find(h);
      if (!c || !c->Visible()) continue;
      POINTL o = ScreenOrigin(c);
      if (pt.x >= o.x && pt.x < o.x + c->cx && pt.y >= o.y && pt.y < o.y + c->cy) {
        at = c;
        deeper = true;
        break;
      }
    }
  }
  return at == Desktop() ? 0 : at->hwnd;
}

bool KeyDown(int32_t vk) { return WinGetKeyState(HWND_DESKTOP, vk) & 0x8000; }

uint16_t OperationOfKeys() {
  bool ctrl = KeyDown(VK_CTRL), shift = KeyDown(VK_SHIFT);
  if (ctrl && shift) return DO_LINK;
  if (ctrl) return DO_COPY;
  if (shift) return DO_MOVE;
  return gDrag.operation;
}

void Leave() {
  if (gDrag.target && gDrag.toldTarget) Send(gDrag.target, DM_DRAGLEAVE, gDrag.info, 0);
  gDrag.toldTarget = false;
}

// The pointer is at pt: the window under it hears of the drag.
void Over(POINTL pt) {
  gDrag.at = pt;
  uint32_t w = WindowUnder(pt);
  if (w != gDrag.target) {
    Leave();
    gDrag.target = w;
    gDrag.neverDrop = false;
    gDrag.reply = 0;
  }
  if (!gDrag.target || gDrag.neverDrop) return;
  {
    PmLock lock;
    drag::DRAGINFO head;
    if (!guest::Load(Info(), head)) return;
    head.xDrop = int16_t(pt.x), head.yDrop = int16_t(pt.y);
    head.usOperation = OperationOfKeys();
    guest::Store(Info(), head);
  }
  gDrag.reply = Send(gDrag.target, DM_DRAGOVER, gDrag.info, Mp2(uint32_t(pt.x), uint32_t(pt.y)));
  gDrag.toldTarget = true;
  Send(gDrag.source, DM_DRAGOVERNOTIFY, gDrag.info, gDrag.reply);
  if (Low(gDrag.reply) == DOR_NEVERDROP) gDrag.neverDrop = true;
}

// Each image's offsets go to the item of its number (the last image's to
// the items beyond), and the operation the target chose when the source
// left it open.
void PrepareDrop(const std::vector<drag::DRAGIMAGE> &images) {
  PmLock lock;
  drag::DRAGINFO head;
  if (!guest::Load(Info(), head)) return;
  for (uint32_t i = 0; i < head.cditem && !images.empty(); ++i) {
    auto *p = reinterpret_cast<uint8_t *>(Info()) + sizeof head + size_t(head.cbDragitem) * i;
    drag::DRAGITEM item;
    if (!guest::Load(p, item)) break;
    const drag::DRAGIMAGE &img = images[std::min<size_t>(i, images.size() - 1)];
    item.cxOffset = img.cxOffset, item.cyOffset = img.cyOffset;
    guest::Store(p, item);
  }
  if (head.usOperation == DO_DEFAULT || head.usOperation == DO_UNKNOWN) head.usOperation = High(gDrag.reply);
  guest::Store(Info(), head);
}

enum class End { Drop, Cancel, Help };

// What a message does to the drag; false while it goes on.
bool Step(const QMSG &m, uint32_t vkTerminate, End *end) {
  bool moved = m.ptl.x != gDrag.at.x || m.ptl.y != gDrag.at.y;
  if (m.msg == WM_MOUSEMOVE) {
    if (moved) Over(m.ptl);
    return false;
  }
  bool released = vkTerminate == VK_ENDDRAG ? m.msg == WM_ENDDRAG
                  : vkTerminate >= VK_BUTTON1 && vkTerminate <= VK_BUTTON3
                      ? m.msg == WM_BUTTON1UP + (vkTerminate - VK_BUTTON1) * 3
                      : false;
  if (released) {
    if (moved) Over(m.ptl);
    *end = End::Drop;
    return true;
  }
  // F1 may have become WM_HELP on its way (the system's accelerators).
  if (m.msg == WM_HELP) return *end = End::Help, true;
  if (m.msg == WM_CHAR && (Low(m.mp1) & KC_VIRTUALKEY)) {
    uint32_t vk = High(m.mp2);
    bool up = Low(m.mp1) & KC_KEYUP;
    if (vk == VK_ESC && !up) return *end = End::Cancel, true;
    if (vk == VK_F1 && !up) return *end = End::Help, true;
    if (vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT) Over(gDrag.at);
    return false;
  }
  // The rest of the mouse's messages belong to the drag.
  if (m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) return false;
  if (m.msg >= WM_CHORD && m.msg <= WM_ENDSELECT) return false;
  WinDispatchMsg(AnchorOf(CurrentTid()), &m);
  return false;
}

// Checks the call and starts the drag record; false with the error set.
bool Begin(uint32_t source, uint32_t pdinfo, uint32_t pdimg, uint32_t cdimg, uint32_t vkTerminate,
           std::vector<drag::DRAGIMAGE> *images) {
  PmLock lock;
  if (!MyQueue()) return SetError(PMERR_NO_MSG_QUEUE), false;
  if (!FindOrFail(source)) return false;
  if (gDrag.running) return SetError(PMERR_ALREADY_DRAGGING), false;
  bool knownEnd = vkTerminate == VK_ENDDRAG || (vkTerminate >= VK_BUTTON1 && vkTerminate <= VK_BUTTON3);
  if (!knownEnd || !drag::IsDraginfo(reinterpret_cast<void *>(uintptr_t(pdinfo))) || cdimg > 256)
    return SetError(PMERR_INVALID_PARAMETERS), false;
  images->resize(cdimg);
  if (cdimg && !guest::Read(images->data(), reinterpret_cast<void *>(uintptr_t(pdimg)), cdimg * 24u))
    return SetError(PMERR_INVALID_PARAMETERS), false;
  auto *info = reinterpret_cast<drag::DRAGINFO *>(uintptr_t(pdinfo));
  drag::DRAGINFO head;
  if (!guest::Load(info, head)) return SetError(PMERR_INVALID_PARAMETERS), false;
  gDrag = Drag{};
  gDrag.running = true;
  gDrag.source = RealHandle(source);
  gDrag.info = pdinfo;
  gDrag.operation = head.usOperation;
  head.hwndSource = gDrag.source;
  guest::Store(info, head);
  drag::SetDragging(Info(), true);
  return true;
}

}  // namespace

OS2API uint32_t DrgDrag(uint32_t source, uint32_t pdinfo, uint32_t pdimg, uint32_t cdimg, uint32_t vkTerminate,
                        uint32_t reserved) {
  std::vector<drag::DRAGIMAGE> images;
  if (!Begin(source, pdinfo, pdimg, cdimg, vkTerminate, &images)) return 0;
  uint32_t capturedBefore = WinQueryCapture(HWND_DESKTOP);
  uint32_t shapeBefore;
  {
    PmLock lock;
    shapeBefore = PointerShape();
    gpi::PointerImage unused;
    if (!images.empty() && (images[0].fl & DRG_ICON) && PointerImageOf(images[0].hImage, &unused))
      SetPointerShape(images[0].hImage);
  }
  WinSetCapture(HWND_DESKTOP, HWND_THREADCAPTURE);
  POINTL start;
  WinQueryPointerPos(HWND_DESKTOP, &start);
  Over(start);
  End end = End::Cancel;
  for (;;) {
    QMSG m;
    if (!WinGetMsg(AnchorOf(CurrentTid()), &m, 0, 0, 0)) {
      WinPostMsg(0, WM_QUIT, 0, 0);  // for the loop outside
      break;
    }
    if (Step(m, vkTerminate, &end)) break;
  }
  WinSetCapture(HWND_DESKTOP, capturedBefore);
  uint32_t result = 0;
  if (end == End::Drop && gDrag.target && gDrag.toldTarget && Low(gDrag.reply) == DOR_DROP) {
    PrepareDrop(images);
    result = gDrag.target;
    Send(result, DM_DROP, gDrag.info, 0);
  } else {
    if (end == End::Help && gDrag.target && gDrag.toldTarget) WinPostMsg(gDrag.target, DM_DROPHELP, gDrag.info, 0);
    Leave();
  }
  PmLock lock;
  SetPointerShape(shapeBefore);
  for (uint32_t hps : gDrag.spaces) WinReleasePS(hps);
  drag::SetDragging(Info(), false);
  gDrag = Drag{};
  return result;
}

// DM_RENDER and DM_RENDERCOMPLETE carry a DRAGTRANSFER whose fsReply (at
// 26) starts clear.
OS2API uint32_t DrgSendTransferMsg(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  {
    PmLock lock;
    if (!FindOrFail(hwnd)) return 0;
    if ((msg == DM_RENDER || msg == DM_RENDERCOMPLETE) && mp1) GuestWrite(mp1 + 26, uint16_t(0));
  }
  return Send(hwnd, msg, mp1, mp2);
}

// A space of the window to show target emphasis in, while a drag runs.
OS2API uint32_t DrgGetPS(uint32_t hwnd) {
  PmLock lock;
  if (!gDrag.running) {
    SetError(PMERR_NOT_DRAGGING);
    return 0;
  }
  uint32_t hps = WinGetPS(hwnd);
  if (hps) gDrag.spaces.insert(hps);
  return hps;
}

OS2API uint32_t DrgReleasePS(uint32_t hps) {
  PmLock lock;
  if (!gDrag.spaces.erase(hps)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  return WinReleasePS(hps);
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(38, DrgDrag),
    OS2_ENTRY(41, DrgGetPS),
    OS2_ENTRY(53, DrgReleasePS),
    OS2_ENTRY(54, DrgSendTransferMsg),
};
const ApiRegistrar kRegistrar("PMDRAG", kEntries);
}  // namespace

}  // namespace os2::pm
