// DrgDrag between two windows of one program, driven by the input
// script: the source starts the drag on WM_BEGINDRAG (button 2 moved),
// the target sees DM_DRAGOVER, reads the items and takes the drop.
#include <cstring>
#include <string>

#include "pm/drag.h"
#include "pm_fixture.h"

OS2API uint32_t DrgAddStrHandle(const char *);
OS2API uint32_t DrgQueryStrName(uint32_t, uint32_t, char *);
OS2API void *DrgAllocDraginfo(uint32_t);
OS2API uint32_t DrgAccessDraginfo(void *);
OS2API uint32_t DrgFreeDraginfo(void *);
OS2API void *DrgQueryDragitemPtr(void *, uint32_t);
OS2API uint32_t DrgSetDragitem(void *, const void *, uint32_t, uint32_t);
OS2API uint32_t DrgDeleteDraginfoStrHandles(void *);
OS2API uint32_t DrgVerifyTrueType(const void *, const char *);
OS2API uint32_t DrgQueryNativeRMF(const void *, uint32_t, char *);
OS2API uint32_t DrgDrag(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
OS2API uint32_t DrgSendTransferMsg(uint32_t, uint32_t, uint32_t, uint32_t);
OS2API uint32_t DrgGetPS(uint32_t);
OS2API uint32_t DrgReleasePS(uint32_t);

namespace os2::pm::test {
namespace {

using drag::DRAGIMAGE;
using drag::DRAGINFO;
using drag::DRAGITEM;

enum : uint32_t {
  DM_DRAGOVERNOTIFY = 0x321, DM_ENDCONVERSATION = 0x32B, DM_DROPHELP = 0x32C, DM_DRAGLEAVE = 0x32D,
  DM_DRAGOVER = 0x32E, DM_DROP = 0x32F, DOR_NODROP = 0, DOR_DROP = 1, DOR_NEVERDROP = 3, DO_DEFAULT = 0xBFFE,
  DO_COPY = 0x10, DO_MOVE = 0x20, VK_ENDDRAG = 0x38,
};

// What the two windows saw and did.
struct Seen {
  uint32_t dropTarget = 0xFFFFFFFF;  // DrgDrag's result
  DRAGINFO atDrop{};                 // the DRAGINFO as DM_DROP found it
  DRAGITEM itemAtDrop{};
  std::string type, rmf, source;     // the item's texts read by the target
  bool verified = false;
  uint32_t freeDuringDrag = 1, errorOfFree = 0;
  uint32_t endConversation = 0;      // DM_ENDCONVERSATION's mp2 at the source
  uint32_t emphasisPs = 0;
};

class DragLoop : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    source = MakeWindow(HWND_DESKTOP, 100, 100, 200, 200, WS_VISIBLE, 1);
    target = MakeWindow(HWND_DESKTOP, 500, 100, 200, 200, WS_VISIBLE, 2);
    WinSetFocus(HWND_DESKTOP, source);  // the keys come to the dragging thread
  }
  // The source drags one item ("DRT_TEXT" by DRM_OS2FILE) with an image
  // whose offsets are (3, 4); the target answers DM_DRAGOVER with `reply`.
  void Answer(uint32_t reply) {
    SetAnswer([this, reply](uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2, uint32_t *r) {
      if (hwnd == source && msg == WM_BEGINDRAG) return StartDrag(r);
      if (hwnd == source && msg == DM_ENDCONVERSATION) seen.endConversation = mp2;
      if (hwnd != target) return false;
      if (msg == DM_DRAGOVER) {
        void *info = reinterpret_cast<void *>(uintptr_t(mp1));
        if (!DrgAccessDraginfo(info)) return false;
        const void *item = DrgQueryDragitemPtr(info, 0);
        seen.verified = DrgVerifyTrueType(item, "DRT_BINDATA,DRT_TEXT");
        seen.emphasisPs = DrgGetPS(hwnd);
        DrgReleasePS(seen.emphasisPs);
        *r = reply;
        return true;
      }
      if (msg == DM_DROP) {
        void *info = reinterpret_cast<void *>(uintptr_t(mp1));
        DrgAccessDraginfo(info);
        memcpy(&seen.atDrop, info, sizeof seen.atDrop);
        auto *item = static_cast<const DRAGITEM *>(DrgQueryDragitemPtr(info, 0));
        seen.itemAtDrop = *item;
        char text[64];
        DrgQueryStrName(item->hstrType, sizeof text, text);
        seen.type = text;
        DrgQueryNativeRMF(item, sizeof text, text);
        seen.rmf = text;
        DrgQueryStrName(item->hstrSourceName, sizeof text, text);
        seen.source = text;
        DrgSendTransferMsg(item->hwndItem, DM_ENDCONVERSATION, item->ulItemID, 1);
        seen.freeDuringDrag = DrgFreeDraginfo(info);
        seen.errorOfFree = WinGetLastError(hab_) & 0xFFFF;
        *r = 0;
        return true;
      }
      return false;
    });
  }
  bool StartDrag(uint32_t *r) {
    void *info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hwndItem = source;
    item.ulItemID = 42;
    item.hstrType = DrgAddStrHandle("DRT_TEXT");
    item.hstrRMF = DrgAddStrHandle("(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT)");
    item.hstrSourceName = DrgAddStrHandle("NOTES.TXT");
    item.fsSupportedOps = 3;
    DrgSetDragitem(info, &item, sizeof item, 0);
    DRAGIMAGE image{24, 0, WinQuerySysPointer(HWND_DESKTOP, 19 /* SPTR_FILE */, 0), 20, 20, 1, 3, 4};
    seen.dropTarget = DrgDrag(source, Ptr(info), Ptr(&image), 1, terminate, 0);
    DrgDeleteDraginfoStrHandles(info);
    EXPECT_TRUE(DrgFreeDraginfo(info));
    *r = 1;
    return true;
  }
  // The drag messages (DM_*) in the order the two windows got them.
  std::vector<std::pair<uint32_t, uint32_t>> DragMessages() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Received &m : Log())
      if (m.msg >= 0x320 && m.msg <= 0x32F) out.push_back({m.hwnd, m.msg});
    return out;
  }
  uint32_t source = 0, target = 0;
  uint32_t terminate = VK_ENDDRAG;
  Seen seen;
};

TEST_F(DragLoop, ADropOnAnotherWindowHandsOverTheItem) {
  Answer(Mp2(DOR_DROP, DO_COPY));
  Play("press @1 2\nmove @1 190 190\nmove 400 200\nmove @2\nrelease @2 2\n");
  EXPECT_EQ(seen.dropTarget, target);
  // The drag starts over the source's own window, crosses the bare
  // desktop and ends on the target.
  std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {source, DM_DRAGOVER}, {source, DM_DRAGOVERNOTIFY}, {source, DM_DRAGLEAVE}, {target, DM_DRAGOVER},
      {source, DM_DRAGOVERNOTIFY}, {target, DM_DROP}, {source, DM_ENDCONVERSATION}};
  EXPECT_EQ(DragMessages(), expected);
  EXPECT_EQ(seen.atDrop.hwndSource, source);
  EXPECT_EQ(seen.atDrop.xDrop, 600);
  EXPECT_EQ(seen.atDrop.yDrop, 200);
  EXPECT_EQ(seen.atDrop.usOperation, DO_COPY);  // the source left it to the target
  EXPECT_EQ(seen.itemAtDrop.cxOffset, 3);
  EXPECT_EQ(seen.itemAtDrop.cyOffset, 4);
  EXPECT_EQ(seen.itemAtDrop.ulItemID, 42u);
  EXPECT_EQ(seen.type, "DRT_TEXT");
  EXPECT_EQ(seen.rmf, "<DRM_OS2FILE,DRF_TEXT>");
  EXPECT_EQ(seen.source, "NOTES.TXT");
  EXPECT_TRUE(seen.verified);
  EXPECT_NE(seen.emphasisPs, 0u);
  EXPECT_EQ(seen.endConversation, 1u);
  // The target cannot free the block while the source's drag runs.
  EXPECT_EQ(seen.freeDuringDrag, 0u);
  EXPECT_EQ(seen.errorOfFree, 0x1502u);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  EXPECT_EQ(DrgGetPS(target), 0u);  // no drag runs now
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, 0x1F00u);
}

TEST_F(DragLoop, ADragMayEndAtTheButtonsRelease) {
  terminate = 2;  // VK_BUTTON2
  Answer(Mp2(DOR_DROP, DO_COPY));
  Play("click @1\npress @1 2\nmove @2\nrelease @2 2\n");
  EXPECT_EQ(seen.dropTarget, target);
  // The end of the drag gesture, after the loop took the release, goes
  // to the window under the pointer, not to the last one clicked.
  EXPECT_EQ(Got(source, WM_ENDDRAG, WM_ENDDRAG).size(), 0u);
  EXPECT_EQ(Got(target, WM_ENDDRAG, WM_ENDDRAG).size(), 1u);
}

TEST_F(DragLoop, ShiftMakesItAMove) {
  Answer(Mp2(DOR_DROP, DO_COPY));
  Play("press @1 2\nmove @2\nkeydown shift\nrelease @2 2\nkeyup shift\n");
  EXPECT_EQ(seen.dropTarget, target);
  EXPECT_EQ(seen.atDrop.usOperation, DO_MOVE);
}

TEST_F(DragLoop, ARefusedOrCancelledDragDropsNothing) {
  struct Case {
    uint32_t reply;
    const char *script;
    std::vector<uint32_t> targetGot;
  };
  const Case cases[] = {
      // A target that never takes drops hears of the drag once per visit.
      {Mp2(DOR_NEVERDROP, 0), "press @1 2\nmove @2\nmove @2 10 10\nrelease @2 10 10 2\n",
       {DM_DRAGOVER, DM_DRAGLEAVE}},
      // No drop here for now: each move asks again, the release leaves.
      {Mp2(DOR_NODROP, 0), "press @1 2\nmove @2\nmove @2 10 10\nrelease @2 10 10 2\n",
       {DM_DRAGOVER, DM_DRAGOVER, DM_DRAGLEAVE}},
      // Esc cancels.
      {Mp2(DOR_DROP, DO_COPY), "press @1 2\nmove @2\nkey esc\nrelease @2 2\n", {DM_DRAGOVER, DM_DRAGLEAVE}},
      // F1 asks the target for help.
      {Mp2(DOR_DROP, DO_COPY), "press @1 2\nmove @2\nkey f1\nrelease @2 2\n",
       {DM_DRAGOVER, DM_DRAGLEAVE, DM_DROPHELP}},
  };
  for (const Case &c : cases) {
    Log().clear();
    seen = Seen{};
    Answer(c.reply);
    Play(c.script);
    EXPECT_EQ(seen.dropTarget, 0u) << c.script;
    std::vector<uint32_t> got;
    for (auto [hwnd, msg] : DragMessages())
      if (hwnd == target) got.push_back(msg);
    EXPECT_EQ(got, c.targetGot) << c.script;
  }
}

TEST_F(DragLoop, BadCallsAreRefused) {
  void *info = DrgAllocDraginfo(1);
  char notInfo[20] = {};
  struct Case {
    uint32_t window, info, terminate, error;
  };
  const Case cases[] = {
      {source, Ptr(notInfo), VK_ENDDRAG, PMERR_INVALID_PARAMETERS},
      {source, Ptr(info), 0, PMERR_INVALID_PARAMETERS},  // no button ends it
      {0x80FFFFFF, Ptr(info), VK_ENDDRAG, PMERR_INVALID_HWND},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DrgDrag(c.window, c.info, 0, 0, c.terminate, 0), 0u);
    EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, c.error);
  }
  EXPECT_EQ(DrgSendTransferMsg(0x80FFFFFF, DM_ENDCONVERSATION, 1, 1), 0u);
  EXPECT_TRUE(DrgFreeDraginfo(info));
}

}  // namespace
}  // namespace os2::pm::test
